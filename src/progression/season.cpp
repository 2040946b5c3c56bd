/*
 * Decides when the next scene may play and which episode follows. `next` asks `findNext` for the
 * first step of the order that still has something to play, applies that step's effect and loads
 * the episode into the state at scene 1. `schedule` turns the scene number, the day's counters and
 * the travel flags into a time. The two meet in the state's `episode` record: an effect may set
 * its `episodesToday`, which the next first-scene schedule counts up, so for a new episode `next`
 * has to run before `schedule`.
 */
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

// Keyed by the plain episode flag, as `scheduleState` looks up `flag` and not `rawFlag`: s3e15
// gives 900, while s3e15a would find nothing.
constexpr std::array<std::pair<std::string_view, int>, 7> kFixedWaits = {{
    {"s1e2", 900},
    {"s2e2", 3600},
    {"s2e3", 3600},
    {"s2e13", 86400},
    {"s3e2", 3600},
    {"s3e10", 3600},
    {"s3e15", 900},
}};

// State flags that `scheduleState` erases when it starts a new day's count.
constexpr std::array<const char*, 4> kDailyCodes = {"sc242131", "sc123142", "sc341122", "sc224413"};

std::int64_t whole(const json& table, std::string_view key)
{
    return static_cast<std::int64_t>(number(table, key));
}

} // namespace

int baseWait(int episodesToday)
{
    // The count starts at 1 and the table at 0: counts 0 and 1 give 5400, 3 gives 21600 and 9
    // gives 28800.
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

// Builds the wait in stages whose order matters: a drawn wait, the travel modifier, the cap, and
// last a fixed wait that replaces the result. For the day's second episode with a draw of 200 and
// `fasterTravel` set, 10800 + 200 = 11000 is halved to 5500, which `maxWait` may still cut.
void scheduleState(json& state, const json& settings, Moment moment, int maxWait, const Draw& draw)
{
    // These references stay valid while further members are added, because a JSON object is a
    // std::map here.
    json& episode = table(state, "episode");
    json& stats = table(state, "stats");
    json& flags = table(state, "flags");
    const bool firstScene = number(episode, "sceneNumber") == 1;
    const std::int64_t now = moment.now;

    std::int64_t time = 0;
    // Under NEW GAME+ a first scene takes the short wait of a later scene and leaves both day
    // counters as they are.
    if (firstScene && !flagSet(settings, "newGamePlus")) {
        // The fallback of -1 matches no weekday, so a record without `today` starts a new day.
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
        // Reads the episode's counter, not the one in `stats`, because the effects in `next` and
        // `resetSeason` set just the episode's. After `countZero`, s1e3 counts as 1 and waits 5400
        // give or take 600.
        const auto count = static_cast<int>(std::clamp<std::int64_t>(whole(episode, "episodesToday"), 1, 4));
        time = now + baseWait(count) + draw(-kFirstSceneJitter, kFirstSceneJitter);
    } else {
        time = now + draw(kSceneWaitLeast, kSceneWaitMost);
    }

    const bool faster = isSet(flags, "fasterTravel");
    const bool slower = isSet(flags, "slowerTravel");
    // Rounded down: half of 5401 is 2700, so faster travel leaves 2701 and slower travel gives
    // 8101.
    const auto half = static_cast<std::int64_t>(std::floor(static_cast<double>(time - now) * 0.5));
    // With both flags set neither applies and both stay stored. A single one is used up even when
    // the cap or a fixed wait then decides the time.
    if (faster && !slower) {
        time -= half;
        flags["fasterTravel"] = false;
    } else if (slower && !faster) {
        time += half; // one and a half times the wait, not double
        flags["slowerTravel"] = false;
    }

    time = std::min(time, now + maxWait);

    const json* flag = member(episode, "flag");
    // Has to follow the cap, or a small `maxWait` would shorten the 86400 of s2e13.
    if (firstScene && flag && flag->is_string()) {
        if (auto fixed = fixedWait(flag->get_ref<const std::string&>()))
            time = now + *fixed;
    }

    episode["time"] = time;
    episode["realTime"] = time;
    table(state, "chatter")["next"] = 10000;
}

// Built once on the first call and shared by reference afterwards. `findNext` walks it from the
// front, so a step's place decides when it plays. Within a step, a branch without conditions must
// stand last: placed earlier, it would hold at once and hide those after it.
const std::vector<OrderStep>& episodeOrder()
{
    using V = std::vector<std::string_view>;
    auto single = [](std::string flag, Effect effect = Effect::none) {
        return OrderStep{.episodes = {std::move(flag)}, .effect = effect};
    };
    // Both ends are included: 4 to 10 adds seven steps.
    auto run = [&](std::vector<OrderStep>& steps, int season, int from, int to) {
        for (int e = from; e <= to; ++e)
            steps.push_back(single(episodeFlag(season, e)));
    };
    static const std::vector<OrderStep> order = [&] {
        std::vector<OrderStep> steps;
        run(steps, 1, 1, 2);
        steps.push_back(single("s1e3", Effect::countZero));
        run(steps, 1, 4, 10);
        steps.push_back(single("s2e1", Effect::prepareSeason1));
        // The text "null" is a stored decision that plays s2e3 first; a JSON null would be read as
        // no decision and pass both episodes over.
        steps.push_back({.episodes = {"s2e2", "s2e3"},
                         .branches = {{{{"s2e1", "3", V{"rosie"}}}, {"s2e2", "s2e3"}},
                                      {{{"s2e1", "3", V{"null"}}}, {"s2e3", "s2e2"}},
                                      {{}, {}}},
                         .eitherOrder = true,
                         .about = "s2e1's third decision sets the order of s2e2 and s2e3, or passes both over"});
        // The last branch gives s2e4b for rosie as well as for a missing or unlisted decision.
        steps.push_back({.episodes = {"s2e4"},
                         .branches = {{{{"s1e2", "2", V{"ein"}}}, {"s2e4a"}},
                                      {{{"s1e2", "2", V{"sarge"}}}, {"s2e4c"}},
                                      {{{"s1e2", "2", V{"lacie"}}}, {"s2e4d"}},
                                      {{}, {"s2e4b"}}},
                         .effect = Effect::countOne,
                         .about = "s2e4 is played in the version of the crew member followed at s1e2's second "
                                  "decision"});
        run(steps, 2, 5, 7);
        // The letter follows the place in the order, a for the first played and b for the second:
        // ein gives s2e8a then s2e9b, rosie gives s2e9a then s2e8b.
        steps.push_back({.episodes = {"s2e8", "s2e9"},
                         .branches = {{{{"s2e7", "3", V{"ein", "null"}}}, {"s2e8a", "s2e9b"}},
                                      {{{"s2e7", "3", V{"rosie", "lacie"}}}, {"s2e9a", "s2e8b"}},
                                      {{}, {}}},
                         .eitherOrder = true,
                         .about = "s2e7's third decision sets the order of s2e8 and s2e9, or passes both over"});
        run(steps, 2, 10, 11);
        // The three conditions must hold together; a single different decision falls through to
        // s2e12a.
        steps.push_back(
            {.episodes = {"s2e12"},
             .branches = {{{{"s2e7", "2", V{"rosie"}}, {"s2e8", "2", V{"ein"}}, {"s2e9", "2", V{"lacie"}}}, {"s2e12b"}},
                          {{}, {"s2e12a"}}},
             .about = "s2e12b when Rosie was followed at s2e7, EIN at s2e8 and Lacie at s2e9, each second decision"});
        steps.push_back({.episodes = {"s2e13"},
                         .branches = {{{{"s2e12", "5", V{"sarge"}}}, {"s2e13"}}, {{}, {}}},
                         .about = "s2e13 is played only when Sarge was followed at s2e12's fifth decision"});
        steps.push_back(single("s3e1", Effect::prepareSeason2));
        run(steps, 3, 2, 5);
        // Only a real true counts: a flag set to a number or a text by an old release does not.
        steps.push_back({.episodes = {"s3e6"},
                         .branches = {{{{.flag = "nano"}}, {"s3e6"}}, {{}, {}}},
                         .about = "s3e6 is played only when the story branch nano was taken"});
        run(steps, 3, 7, 13);
        // One decision settles both episodes: sarge gives s3e14c and, once that is done, s3e15c.
        steps.push_back({.episodes = {"s3e14", "s3e15"},
                         .branches = {{{{"s3e13", "2", V{"ein"}}}, {"s3e14a", "s3e15a"}},
                                      {{{"s3e13", "2", V{"rosie"}}}, {"s3e14b", "s3e15b"}},
                                      {{{"s3e13", "2", V{"sarge"}}}, {"s3e14c", "s3e15c"}},
                                      {{{"s3e13", "2", V{"lacie"}}}, {"s3e14d", "s3e15d"}},
                                      {{}, {}}},
                         .about = "the finale is played in the version of the crew member followed at s3e13's "
                                  "second decision"});
        return steps;
    }();
    return order;
}

bool holds(const RouteCondition& condition, const json& state)
{
    // A condition with `flag` set ignores its decision fields. One with neither a flag nor values
    // cannot hold, as any_of over nothing is false.
    if (!condition.flag.empty()) {
        const json* value = member(orEmpty(member(state, "flags")), condition.flag);
        return value && *value == true;
    }
    const json& choices = orEmpty(member(state, "choices"));
    return std::any_of(condition.values.begin(), condition.values.end(), [&](std::string_view value) {
        return choiceIs(choices, condition.episode, condition.scene, value);
    });
}

std::optional<NextEpisode> findNext(const json& state)
{
    const json& choices = orEmpty(member(state, "choices"));
    // The variant letter is dropped, so a completed s2e4 settles s2e4a to s2e4d alike. A text that
    // does not parse counts as not done.
    auto done = [&](std::string_view rawFlag) {
        const auto parts = splitRawFlag(rawFlag);
        return parts && isDone(choices, episodeFlag(parts->season, parts->episode));
    };
    for (const OrderStep& step : episodeOrder()) {
        if (std::all_of(step.episodes.begin(), step.episodes.end(), done))
            continue;
        if (step.branches.empty())
            return NextEpisode{step.episodes.front(), step.effect};
        // Has to come before the decision is weighed: with s2e9 done, the branch starting with
        // s2e9a names s2e8b, whatever s2e7 stored. The step is not finished, so the other episode
        // is known to be open. The size test skips the branch without files.
        if (step.eitherOrder) {
            // One of the two played already: the other follows, named as in the order that starts with it.
            for (const RouteBranch& branch : step.branches)
                if (branch.rawFlags.size() == 2 && done(branch.rawFlags[0]))
                    return NextEpisode{branch.rawFlags[1], step.effect};
        }
        // A branch without conditions passes all_of and so serves as the fallback. Episodes passed
        // over stay undone, so their step is weighed again on later calls with the decisions
        // stored by then.
        for (const RouteBranch& branch : step.branches) {
            if (!std::all_of(branch.all.begin(), branch.all.end(),
                             [&](const RouteCondition& c) { return holds(c, state); }))
                continue;
            for (const std::string& rawFlag : branch.rawFlags)
                if (!done(rawFlag))
                    return NextEpisode{rawFlag, step.effect};
            break; // the branch taken is played out, or passes its episodes over
        }
    }
    return std::nullopt;
}

// Reads from left to right with one shared position: an s, digits, an e, digits, then nothing but
// letters. s2e4 gives an empty variant, while s2e and s2e4-1 give nothing.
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
    // A name that does not parse leaves the state untouched.
    const auto parts = splitRawFlag(rawFlag);
    if (!parts)
        return;
    json& episode = table(state, "episode");
    core::copyEpisodeContent(episode, content);
    // `rawFlag` keeps the variant and names the content, while `flag` is the key of the choice
    // record: s2e4a and s2e4.
    episode["rawFlag"] = rawFlag;
    episode["flag"] = episodeFlag(parts->season, parts->episode);
    episode["episodeNumber"] = parts->episode;
    episode["seasonNumber"] = parts->season;
    episode["summary"] = "";
    // Scene 1 makes the next `scheduleState` treat this as a first scene.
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
        // The episode is already picked, so the choices a season preparation fills in cannot
        // change which one is loaded below.
        switch (found->effect) {
        case Effect::none:
            break;
        case Effect::countZero:
            table(data.state, "episode")["episodesToday"] = 0;
            break;
        // The next first scene on the same weekday counts up to 2, so s2e4 waits around 10800; on
        // another weekday the count restarts at 1.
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
        // An episode already loaded under this name is left alone, or its scene number would go
        // back to 1. Comparing the raw flag lets a changed variant, such as s2e4b to s2e4a, load
        // anew.
        const json* current = member(orEmpty(member(data.state, "episode")), "rawFlag");
        if (!current || *current != found->rawFlag) {
            const auto content = data.loadEpisode(found->rawFlag);
            loadEpisode(data.state, found->rawFlag, content ? content->raw : json::object());
        }
    }
    // Runs even when no episode follows, and before the save, so that what it changes in the state
    // is written too.
    unlock(data);
    data.saveState();
}

void next(core::Game& game)
{
    next(game.data, drawOf(game));
}

} // namespace progression::season
