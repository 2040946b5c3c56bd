#include "progression/season.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include "core/game.hpp"
#include "progression/context.hpp"
#include "progression/simulate.hpp"
#include "progression/unlock.hpp"

namespace progression::season {

namespace {

constexpr std::array<int, 4> kBaseWaits = {5400, 10800, 21600, 28800};

constexpr std::array<std::pair<std::string_view, int>, 7> kFixedWaits = {{
    {"s1e2", 900},
    {"s2e2", 3600},
    {"s2e3", 3600},
    {"s2e13", 86400},
    {"s3e2", 3600},
    {"s3e10", 3600},
    {"s3e15", 900},
}};

constexpr std::array<const char*, 4> kDailyCodes = {"sc242131", "sc123142", "sc341122", "sc224413"};

std::int64_t whole(const json& table, std::string_view key)
{
    return static_cast<std::int64_t>(number(table, key));
}

// Rules that walk a run of episodes in order: the first one not done is next.
std::optional<NextEpisode> firstNotDone(const json& choices, int season, int from, int to, Effect effect = Effect::none)
{
    for (int episode = from; episode <= to; ++episode) {
        std::string flag = episodeFlag(season, episode);
        if (!isDone(choices, flag))
            return NextEpisode{std::move(flag), effect};
    }
    return std::nullopt;
}

} // namespace

int baseWait(int episodesToday)
{
    return kBaseWaits[static_cast<std::size_t>(std::clamp(episodesToday, 1, 4) - 1)];
}

std::optional<int> fixedWait(std::string_view flag)
{
    for (const auto& [episode, wait] : kFixedWaits) {
        if (episode == flag)
            return wait;
    }
    return std::nullopt;
}

void scheduleState(json& state, const json& settings, Moment moment, int maxWait, const Draw& draw)
{
    json& episode = table(state, "episode");
    json& stats = table(state, "stats");
    json& flags = table(state, "flags");
    const bool firstScene = number(episode, "sceneNumber") == 1;
    const std::int64_t now = moment.now;

    std::int64_t time = 0;
    if (firstScene && !flagSet(settings, "newGamePlus")) {
        if (number(episode, "today", -1) == moment.weekday) {
            stats["episodesToday"] = whole(stats, "episodesToday") + 1;
            episode["episodesToday"] = whole(episode, "episodesToday") + 1;
        } else {
            stats["episodesToday"] = 1;
            episode["episodesToday"] = 1;
            episode["today"] = moment.weekday;
            for (const char* code : kDailyCodes)
                flags.erase(code);
        }
        const auto count = static_cast<int>(std::clamp<std::int64_t>(whole(episode, "episodesToday"), 1, 4));
        time = now + baseWait(count) + draw(-600, 600);
    } else {
        time = now + draw(600, 900);
    }

    const bool faster = isSet(flags, "fasterTravel");
    const bool slower = isSet(flags, "slowerTravel");
    const auto half = static_cast<std::int64_t>(std::floor(static_cast<double>(time - now) * 0.5));
    if (faster && !slower) {
        time -= half;
        flags["fasterTravel"] = false;
    } else if (slower && !faster) {
        time += half; // one and a half times the wait, not double
        flags["slowerTravel"] = false;
    }

    time = std::min(time, now + maxWait);

    const json* flag = member(episode, "flag");
    if (firstScene && flag && flag->is_string()) {
        if (auto fixed = fixedWait(flag->get_ref<const std::string&>()))
            time = now + *fixed;
    }

    episode["time"] = time;
    episode["realTime"] = time;
    table(state, "chatter")["next"] = 10000;
}

std::optional<NextEpisode> findNext(const json& state)
{
    const json& choices = orEmpty(member(state, "choices"));
    auto done = [&](std::string_view flag) { return isDone(choices, flag); };
    auto chose = [&](std::string_view flag, std::string_view scene, std::string_view crew) {
        return choiceIs(choices, flag, scene, crew);
    };

    if (auto found = firstNotDone(choices, 1, 1, 2))
        return found;
    if (!done("s1e3"))
        return NextEpisode{"s1e3", Effect::countZero};
    if (auto found = firstNotDone(choices, 1, 4, 10))
        return found;
    if (!done("s2e1"))
        return NextEpisode{"s2e1", Effect::prepareSeason1};

    // s2e1's third decision sets the order of s2e2 and s2e3, or passes both over.
    if ((!done("s2e2") && chose("s2e1", "3", "rosie")) || (!done("s2e2") && done("s2e3")))
        return NextEpisode{"s2e2"};
    if ((!done("s2e2") && chose("s2e1", "3", "null")) || (!done("s2e3") && done("s2e2")))
        return NextEpisode{"s2e3"};

    // s2e4 is played in the version of the crew member followed at s1e2's second decision.
    if (!done("s2e4")) {
        const char* variant = chose("s1e2", "2", "ein")     ? "s2e4a"
                              : chose("s1e2", "2", "sarge") ? "s2e4c"
                              : chose("s1e2", "2", "lacie") ? "s2e4d"
                                                            : "s2e4b";
        return NextEpisode{variant, Effect::countOne};
    }
    if (auto found = firstNotDone(choices, 2, 5, 7))
        return found;

    if (!done("s2e8") && !done("s2e9")) {
        if (chose("s2e7", "3", "ein") || chose("s2e7", "3", "null"))
            return NextEpisode{"s2e8a"};
        if (chose("s2e7", "3", "rosie") || chose("s2e7", "3", "lacie"))
            return NextEpisode{"s2e9a"};
    }
    if (!done("s2e8") && done("s2e9"))
        return NextEpisode{"s2e8b"};
    if (!done("s2e9") && done("s2e8"))
        return NextEpisode{"s2e9b"};

    if (auto found = firstNotDone(choices, 2, 10, 11))
        return found;
    if (!done("s2e12")) {
        const bool b = chose("s2e7", "2", "rosie") && chose("s2e8", "2", "ein") && chose("s2e9", "2", "lacie");
        return NextEpisode{b ? "s2e12b" : "s2e12a"};
    }
    if (!done("s2e13") && chose("s2e12", "5", "sarge"))
        return NextEpisode{"s2e13"};
    if (!done("s3e1"))
        return NextEpisode{"s3e1", Effect::prepareSeason2};
    if (auto found = firstNotDone(choices, 3, 2, 5))
        return found;
    // s3e6 is only played when the story branch `nano` was taken, and only a real true counts.
    const json* nano = member(orEmpty(member(state, "flags")), "nano");
    if (!done("s3e6") && nano && *nano == true)
        return NextEpisode{"s3e6"};
    if (auto found = firstNotDone(choices, 3, 7, 13))
        return found;

    // The finale is played in the version of the crew member followed at s3e13's second decision.
    constexpr std::array<std::pair<std::string_view, char>, 4> kFinale = {
        {{"ein", 'a'}, {"rosie", 'b'}, {"sarge", 'c'}, {"lacie", 'd'}}};
    for (const char* last : {"s3e14", "s3e15"}) {
        if (done(last))
            continue;
        for (const auto& [crew, letter] : kFinale) {
            if (chose("s3e13", "2", crew))
                return NextEpisode{std::string(last) + letter};
        }
    }
    return std::nullopt;
}

std::optional<RawFlag> splitRawFlag(std::string_view rawFlag)
{
    auto digits = [&](std::size_t& at) {
        int value = 0;
        const std::size_t start = at;
        while (at < rawFlag.size() && std::isdigit(static_cast<unsigned char>(rawFlag[at])))
            value = value * 10 + (rawFlag[at++] - '0');
        return at > start ? std::optional<int>(value) : std::nullopt;
    };
    std::size_t at = 0;
    if (at >= rawFlag.size() || rawFlag[at++] != 's')
        return std::nullopt;
    const auto season = digits(at);
    if (!season || at >= rawFlag.size() || rawFlag[at++] != 'e')
        return std::nullopt;
    const auto episode = digits(at);
    if (!episode)
        return std::nullopt;
    RawFlag result{*season, *episode, std::string(rawFlag.substr(at))};
    for (char letter : result.variant) {
        if (!std::isalpha(static_cast<unsigned char>(letter)))
            return std::nullopt;
    }
    return result;
}

void loadEpisode(json& state, std::string_view rawFlag, const json& content)
{
    const auto parts = splitRawFlag(rawFlag);
    if (!parts)
        return;
    json& episode = table(state, "episode");
    core::copyEpisodeContent(episode, content);
    episode["rawFlag"] = rawFlag;
    episode["flag"] = episodeFlag(parts->season, parts->episode);
    episode["episodeNumber"] = parts->episode;
    episode["seasonNumber"] = parts->season;
    episode["summary"] = "";
    episode["sceneNumber"] = 1;
    episode.erase("choice");
    table(state, "flags").erase("endEpisode");
}

void schedule(core::Data& data, const Draw& draw)
{
    if (!data.state.is_object())
        return;
    scheduleState(data.state, data.settings, momentOf(data), static_cast<int>(data.hard.maxWait), draw);
    data.saveState();
}

void schedule(core::Game& game)
{
    schedule(game.data, drawOf(game));
}

void next(core::Data& data, const Draw& draw)
{
    if (!data.state.is_object())
        return;
    if (const auto found = findNext(data.state)) {
        switch (found->effect) {
        case Effect::none:
            break;
        case Effect::countZero:
            table(data.state, "episode")["episodesToday"] = 0;
            break;
        case Effect::countOne:
            table(data.state, "episode")["episodesToday"] = 1;
            break;
        case Effect::prepareSeason1:
            progression::prepareSeason(data, 1, draw);
            break;
        case Effect::prepareSeason2:
            progression::prepareSeason(data, 2, draw);
            break;
        }
        const json* current = member(orEmpty(member(data.state, "episode")), "rawFlag");
        if (!current || *current != found->rawFlag) {
            const auto content = data.loadEpisode(found->rawFlag);
            loadEpisode(data.state, found->rawFlag, content ? content->raw : json::object());
        }
    }
    unlock(data);
    data.saveState();
}

void next(core::Game& game)
{
    next(game.data, drawOf(game));
}

} // namespace progression::season
