/*
 * Brings the save to the point where season 1 or 2 counts as finished, ready for the season after
 * it. `prepareSeason` first takes over records from the copy of an earlier playthrough; `simulate`
 * then draws a table of decisions, resets flags, stats and the day's count, and fills in what is
 * still undecided. Finished episodes thus keep their own decisions, copied records come next and
 * drawn values last. When no copy file exists yet, `simulate` writes one for later playthroughs.
 */
#include "progression/simulate.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "core/game.hpp"
#include "progression/context.hpp"

namespace progression {

namespace {

// One scene of a season table: a fixed value (a single name, or the number 0) or a name drawn from several.
struct Pick
{
    // The scene number as text, the same key a choice record uses.
    std::string_view scene;
    std::vector<std::string_view> oneOf;
    bool zero = false;
};

// The list may be empty, as for s2e5: the episode then adds no decisions and is just marked
// completed.
struct EpisodePicks
{
    std::string_view episode;
    std::vector<Pick> picks;
};

const std::vector<EpisodePicks>& seasonPicks(int season)
{
    static const std::vector<std::string_view> crew = {"ein", "rosie", "sarge", "lacie"};
    static const std::vector<EpisodePicks> season1 = {
        {"s1e1", {{"1", crew}}},
        {"s1e2", {{"1", crew}, {"2", {"rosie"}}}},
        {"s1e3", {{"1", crew}, {"2", {}, true}}},
        {"s1e4", {{"1", crew}, {"2", {}, true}}},
        {"s1e5", {{"1", crew}, {"2", {}, true}}},
        {"s1e6", {{"1", crew}, {"2", {}, true}}},
        {"s1e7", {{"1", crew}, {"2", {}, true}}},
        {"s1e8", {{"1", crew}}},
        {"s1e9", {{"1", crew}}},
        {"s1e10", {{"1", crew}, {"3", {"sarge"}}}},
    };
    static const std::vector<std::string_view> four = {"ein", "rosie", "null", "lacie"};
    static const std::vector<std::string_view> three = {"ein", "rosie", "lacie"};
    // s2e13 has no entry. Where s2e12 has no fifth decision stored, the fixed lacie makes
    // `findNext` pass s2e13 over, so it does not hold up s3e1.
    static const std::vector<EpisodePicks> season2 = {
        {"s2e1", {{"1", {"null"}}, {"2", {"null"}}, {"3", {"rosie"}}}},
        {"s2e2", {{"1", {"rosie", "null"}}, {"2", {"rosie", "null"}}}},
        {"s2e3", {{"1", {"rosie", "null", "laciefake"}}, {"2", {"rosie", "null", "laciefake"}}}},
        {"s2e4", {{"1", {"ein", "rosie", "null", "laciefake"}}, {"2", {"ein", "rosie", "null", "laciefake"}}}},
        {"s2e5", {}},
        {"s2e6", {{"1", {"laciefake"}}, {"2", {"ein", "rosie", "null", "kaking"}}}},
        {"s2e7", {{"1", {"ein", "rosie", "null", "kaking"}}, {"2", {"rosie"}}, {"3", {"ein"}}}},
        {"s2e8", {{"1", four}, {"2", {"ein"}}}},
        {"s2e9", {{"1", four}, {"2", {"lacie"}}}},
        {"s2e10", {{"1", four}, {"3", four}}},
        {"s2e11", {{"1", four}}},
        {"s2e12", {{"1", three}, {"2", three}, {"3", three}, {"4", three}, {"5", {"lacie"}}}},
    };
    // A season other than 1 gets the second table.
    return season == 1 ? season1 : season2;
}

const char* const kSeason1Crew[] = {"ein", "rosie", "sarge", "lacie"};
const char* const kSeason2Crew[] = {"ein", "rosie", "sarge", "lacie", "null", "laciefake", "kaking"};

} // namespace

// Draws for the whole table, including scenes that `fillChoices` will leave alone, so the number
// of draws depends on the season and not on the save.
json seasonTable(int season, const Draw& draw)
{
    json result = json::object();
    for (const EpisodePicks& episode : seasonPicks(season)) {
        json& record = result[std::string(episode.episode)] = json::object();
        for (const Pick& pick : episode.picks) {
            // A zero pick is tested first because its list is empty, and a single name uses up no
            // draw. Other picks need at least one name; four names draw an index from 0 to 3.
            json value;
            if (pick.zero)
                value = 0;
            else if (pick.oneOf.size() == 1)
                value = pick.oneOf.front();
            else
                value = pick.oneOf[static_cast<std::size_t>(draw(0, static_cast<int>(pick.oneOf.size()) - 1))];
            record[std::string(pick.scene)] = std::move(value);
        }
    }
    return result;
}

void resetSeason(int season, json& state, json& settings, const json* copyFlags, int weekday)
{
    json& flags = table(state, "flags");
    json& settingsFlags = table(settings, "flags");
    if (season == 1) {
        for (const char* crew : kSeason1Crew)
            flags[crew] = false;
    } else {
        // A branch carried into season 3 survives only from a copy, and only when this run never decided it.
        for (const char* carried : {"nano", "xazanda"}) {
            // A missing or null flag is undecided. A stored false is a decision, so the copy is
            // not consulted for it.
            const bool absent = !member(flags, carried) || flags[carried].is_null();
            if (absent && copyFlags && isSet(*copyFlags, carried))
                flags[carried] = (*copyFlags)[carried];
            else
                flags[carried] = false;
        }
        for (const char* crew : kSeason2Crew)
            flags[crew] = false;
    }

    json& stats = table(state, "stats");
    stats["hull"] = 100;
    stats["fuel"] = 100;
    stats["changeHull"] = 0;
    stats["changeFuel"] = 0;

    for (const char* finished : {"firstContact", "finishedSeason1"}) {
        flags[finished] = true;
        settingsFlags[finished] = true;
    }
    if (season == 1) {
        // Cleared in the state alone: the settings keep theirs, which `prepareSeason` reads
        // afterwards to decide whether NEW GAME+ goes on.
        flags["finishedSeason2"] = false;
    } else {
        flags["finishedSeason2"] = true;
        settingsFlags["finishedSeason2"] = true;
    }
    for (const char* gone : {"skipToScene", "endEpisode", "slowerTravel", "fasterTravel"})
        flags.erase(gone);

    if (season == 2) {
        state["phoneos2"] = json::object();
        state["phoneos3"] = json::object();
    }

    json& episode = table(state, "episode");
    // With `today` set as well, the next first scene on this weekday counts from 0 to 1 and gets
    // the shortest base wait, 5400.
    episode["episodesToday"] = 0;
    episode["today"] = weekday;
}

// Fills gaps without replacing decisions. With sarge stored at scene 1 of s1e2 and nothing at
// scene 2, sarge stays and rosie is added at scene 2. The episode is marked completed even if it
// was played halfway or not at all.
void fillChoices(json& state, const json& seasonChoices)
{
    json& choices = table(state, "choices");
    for (const auto& [flag, values] : seasonChoices.items()) {
        json& record = table(choices, flag);
        for (const auto& [scene, value] : values.items()) {
            if (!choiceAt(choices, flag, scene))
                record[scene] = value;
        }
        record["completed"] = true;
    }
}

void takeFromCopy(int season, json& state, const json& copyChoices)
{
    // Season 2 goes up to 13 although the drawn table ends at 12, so a copied s2e13 is taken over
    // too.
    const int last = season == 1 ? 10 : 13;
    json& choices = table(state, "choices");
    for (int number = 1; number <= last; ++number) {
        const std::string flag = episodeFlag(season, number);
        // The record is replaced whole, not merged: decisions of an unfinished episode give way to
        // the copied ones, while a finished episode keeps its own.
        const json* copied = member(copyChoices, flag);
        if (copied && !isDone(choices, flag))
            choices[flag] = *copied;
    }
}

void simulate(core::Data& data, int season, const Draw& draw)
{
    if (!data.state.is_object())
        return;
    const json seasonChoices = seasonTable(season, draw);
    // Points into `data.copy`, so it must not be used after the copy is reassigned at the end.
    const json* copyFlags = data.copy ? member(*data.copy, "flags") : nullptr;
    resetSeason(season, data.state, data.settings, copyFlags, momentOf(data).weekday);
    fillChoices(data.state, seasonChoices);
    data.saveState();
    data.saveSettings();

    // The first season ever finished (or skipped) becomes the copy a later playthrough reuses.
    if (!loadIfPresent(data, core::kCopyFile)) {
        // Written after the choices are filled, so the copy holds a complete season. The file gets
        // the whole state, the copy in memory just the two tables; both exist by now, as
        // `resetSeason` and `fillChoices` create them.
        data.save(data.state, core::kCopyFile);
        data.copy = json{{"choices", data.state["choices"]}, {"flags", data.state["flags"]}};
    }
}

void simulate(core::Game& game, int season)
{
    simulate(game.data, season, drawOf(game));
}

void prepareSeason(core::Data& data, int season, const Draw& draw)
{
    if (!data.state.is_object())
        return;
    if (data.copy) {
        if (const json* copied = member(*data.copy, "choices"))
            takeFromCopy(season, data.state, *copied);
    }
    // Has to follow `takeFromCopy`: the drawn values mark their episodes completed, which would
    // shut the copied records out.
    simulate(data, season, draw);
    // NEW GAME+ only lasts into a season the player has finished before.
    if (!flagSet(data.settings, season == 1 ? "finishedSeason2" : "finishedSeason3")) {
        // Preparing season 1 leads into season 2, so without `finishedSeason2` in the settings NEW
        // GAME+ ends here. The settings are saved again because `simulate` wrote them before this
        // change.
        table(data.settings, "flags")["newGamePlus"] = false;
        data.saveSettings();
    }
}

void prepareSeason(core::Game& game, int season)
{
    prepareSeason(game.data, season, drawOf(game));
}

} // namespace progression
