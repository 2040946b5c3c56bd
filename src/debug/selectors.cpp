/*
 * Moves a save to a chosen episode by rebuilding its past. Each entry of one table names the entry
 * to run before it, the episode record it writes and further changes, so selecting an episode
 * replays the chain from s1e1, which empties choices, discoveries and flags, up to the one asked
 * for. A jump starts from a parsed target, runs that chain, overlays the decisions for a variant
 * and only then lets the episode order move the save. It goes on to fill in earlier scenes, stamps
 * the time and saves only once the order has reached the target. Random picks come through the
 * caller's draw function.
 */
#include "debug/selectors.hpp"

#include <algorithm>
#include <cctype>
#include <functional>
#include <tuple>
#include <vector>

#include "core/content.hpp"
#include "core/crew.hpp"
#include "core/data.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "progression/context.hpp"
#include "progression/season.hpp"

namespace debug {

using nlohmann::json;

namespace {

using Names = std::vector<const char*>;
const Names kCrew = {"ein", "rosie", "sarge", "lacie"};

// One decision of the completed episode: the scene and the names one is drawn from.
struct Pick
{
    // Each scene listed gets its own draw, so {1, 2} can end with two different names.
    std::vector<int> scenes;
    // Must not be empty: the index is drawn from 0 to size - 1.
    Names from;
};

// One step of the chain. The picks describe the episode just completed, while the other changes
// describe the state in which the flagged episode begins.
struct Selector
{
    const char* flag;
    const char* before;    // the selector run first ("" for none)
    const char* completes; // the episode whose record is replaced by a completed one
    std::vector<Pick> picks;
    // Runs last, after the record is written; left empty where the episode changes nothing else.
    std::function<void(json& state, json& settings, const progression::Draw& draw)> other;
};

// Merges into the flags: those not listed keep the value an earlier step of the chain gave them.
void setFlags(json& state, std::initializer_list<std::pair<const char*, bool>> flags)
{
    json& table = core::table(state, "flags");
    for (const auto& [name, value] : flags)
        table[name] = value;
}

void freshStats(json& state)
{
    json& stats = core::table(state, "stats");
    stats["hull"] = 100;
    stats["fuel"] = 100;
    stats["changeHull"] = 0;
    stats["changeFuel"] = 0;
}

// Turns off the four names of kCrew only; flags such as null, laciefake or nano stay as they were.
void crewOff(json& state)
{
    for (const char* crew : kCrew)
        core::table(state, "flags")[crew] = false;
}

// The bounds of a draw are inclusive, so 0 and 1 are the two outcomes.
bool coin(const progression::Draw& draw)
{
    return draw(0, 1) == 1;
}

const std::vector<Selector>& selectors()
{
    using S = json&;
    using D = const progression::Draw&;
    // Built once on first use and never changed, so pointers that find() returns into it stay
    // valid.
    static const std::vector<Selector> table = {
        {"s1e1",
         "",
         "",
         {},
         [](S state, S, D) {
             // Every chain starts here, so nothing from the save's earlier choices, discoveries or
             // flags leaks into the selected episode.
             core::table(state, "chatter")["played"] = json::object();
             state["choices"] = json::object();
             state["discoveries"] = json::array();
             state["flags"] = json::object();
             setFlags(state,
                      {{"firstContact", true}, {"ein", true}, {"rosie", true}, {"sarge", true}, {"lacie", true}});
             freshStats(state);
         }},
        {"s1e2", "s1e1", "s1e1", {}, {}},
        {"s1e3", "s1e2", "s1e2", {{{1, 2}, kCrew}}, {}},
        {"s1e4", "s1e3", "s1e3", {{{1, 2}, kCrew}}, {}},
        {"s1e5", "s1e4", "s1e4", {{{1, 2}, kCrew}}, {}},
        {"s1e6", "s1e5", "s1e5", {{{1, 2}, kCrew}}, {}},
        {"s1e7", "s1e6", "s1e6", {{{1, 2}, kCrew}}, {}},
        {"s1e8", "s1e7", "s1e7", {{{1, 2}, kCrew}}, {}},
        {"s1e9", "s1e8", "s1e8", {{{1}, kCrew}}, {}},
        {"s1e10", "s1e9", "s1e9", {{{1}, kCrew}}, {}},
        {"s2e1",
         "s1e10",
         "s1e10",
         {{{1, 3}, kCrew}},
         [](S state, S settings, D) {
             crewOff(state);
             freshStats(state);
             setFlags(
                 state,
                 {{"endingData", true}, {"finishedSeason1", true}, {"finishedSeason2", false}, {"noChatter", true}});
             // Written to the settings as well as the state. The s1e1 step does not touch
             // settings, so this mark remains after a later selection of an earlier episode.
             core::setFlag(settings, "finishedSeason1");
         }},
        {"s2e2",
         "s2e1",
         "s2e1",
         {{{1}, {"null"}}, {{2}, {"null"}}, {{3}, {"rosie"}}},
         [](S state, S, D) {
             // Takes back endingData and noChatter, which the s2e1 step has just set to true.
             setFlags(state, {{"null", true},
                              {"rosie", true},
                              {"endingData", false},
                              {"noChatter", false},
                              {"waitingForSeason2", false}});
         }},
        {"s2e3",
         "s2e2",
         "s2e2",
         {{{1, 2}, {"rosie", "null"}}},
         [](S state, S, D) {
             setFlags(state, {{"laciefake", true}});
         }},
        {"s2e4",
         "s2e3",
         "s2e3",
         {{{1, 2}, {"rosie", "null", "laciefake"}}},
         [](S state, S, D) {
             setFlags(state, {{"ein", true}});
         }},
        {"s2e5",
         "s2e4",
         "s2e4",
         {{{1, 2}, {"ein", "rosie", "null", "laciefake"}}},
         [](S state, S, D draw) {
             // Holds through s3e5 at the latest: the s3e6 step sets nano to true and s3e7 to
             // false, whatever was drawn here.
             setFlags(state, {{"nano", coin(draw)}});
         }},
        {"s2e6",
         "s2e5",
         "s2e5",
         {},
         [](S state, S, D draw) {
             // No later step writes this flag, so the drawn value carries through to s3e15.
             setFlags(state, {{"xazanda", coin(draw)}});
         }},
        {"s2e7",
         "s2e6",
         "s2e6",
         {{{1}, {"ein", "rosie", "null", "laciefake"}}, {{2}, {"ein", "rosie", "null", "kaking"}}},
         [](S state, S, D) {
             // Applied after the s2e6 record is drawn, which is why laciefake can still be picked
             // for its first scene although the flag goes off here.
             setFlags(state, {{"laciefake", false}, {"kaking", true}});
         }},
        {"s2e8",
         "s2e7",
         "s2e7",
         {{{1}, {"ein", "rosie", "null", "kaking"}}, {{2}, {"rosie"}}, {{3}, {"ein"}}},
         [](S state, S, D) {
             setFlags(state, {{"lacie", true}, {"kaking", false}});
         }},
        {"s2e9", "s2e8", "s2e8", {{{1}, {"ein", "rosie", "null", "lacie"}}, {{2}, {"ein"}}}, {}},
        {"s2e10", "s2e9", "s2e9", {{{1}, {"ein", "rosie", "null", "lacie"}}, {{2}, {"lacie"}}}, {}},
        {"s2e11", "s2e10", "s2e10", {{{1, 2}, {"ein", "rosie", "null", "lacie"}}}, {}},
        {"s2e12",
         "s2e11",
         "s2e11",
         {{{1}, {"ein", "rosie", "null", "lacie"}}},
         [](S state, S, D) {
             setFlags(state, {{"null", false}});
         }},
        {"s2e13",
         "s2e12",
         "s2e12",
         {{{1, 2, 3, 4}, {"ein", "rosie", "lacie"}}, {{5}, {"sarge"}}},
         [](S state, S, D) { crewOff(state); }},
        {"s3e1",
         "s2e12",
         "s2e12",
         {{{1, 2, 3, 4}, {"ein", "rosie", "lacie"}}, {{5}, {"ein"}}},
         [](S state, S settings, D) {
             // This step follows s2e12, not s2e13, so a season 3 save has no s2e13 record. It
             // replaces the s2e12 record with one whose fifth decision is ein, where the s2e13
             // step uses sarge.
             crewOff(state);
             freshStats(state);
             setFlags(
                 state,
                 {{"endingData", true}, {"finishedSeason1", true}, {"finishedSeason2", true}, {"noChatter", true}});
             core::setFlag(settings, "finishedSeason2");
         }},
        {"s3e2", "s3e1", "s3e1", {}, {}},
        {"s3e3", "s3e2", "s3e2", {{{3}, kCrew}}, {}},
        {"s3e4", "s3e3", "s3e3", {{{2}, {"ebuishi", "kaking"}}, {{4}, {"ebuishi"}}}, {}},
        {"s3e5", "s3e4", "s3e4", {{{1, 2}, kCrew}}, {}},
        {"s3e6",
         "s3e5",
         "s3e5",
         {{{1, 2}, kCrew}},
         [](S state, S, D) {
             setFlags(state, {{"nano", true}});
         }},
        {"s3e7",
         "s3e6",
         "s3e6",
         {{{1}, {"nano0"}}, {{2}, {"nano1", "nano2", "nano3", "nano4"}}},
         [](S state, S, D) {
             setFlags(state, {{"nano", false}});
         }},
        {"s3e8", "s3e7", "s3e7", {{{1, 2}, {"ebuishi", "kaking"}}}, {}},
        {"s3e9", "s3e8", "s3e8", {{{1, 2}, kCrew}}, {}},
        {"s3e10", "s3e9", "s3e9", {}, {}},
        {"s3e11", "s3e10", "s3e10", {}, {}},
        {"s3e12", "s3e11", "s3e11", {{{2}, kCrew}}, {}},
        {"s3e13", "s3e12", "s3e12", {}, {}},
        {"s3e14", "s3e13", "s3e13", {{{2}, kCrew}}, {}},
        {"s3e15", "s3e14", "s3e14", {}, {}},
    };
    return table;
}

// Exact match on the flag; null when no entry has it, a variant letter included.
const Selector* find(std::string_view flag)
{
    for (const auto& s : selectors())
        if (flag == s.flag)
            return &s;
    return nullptr;
}

// Recurses to the start of the chain before writing anything, so steps apply in story order and
// later ones override earlier ones. For s1e3 the order is s1e1, s1e2, s1e3, leaving completed
// records for s1e1 and s1e2.
void run(const Selector& selector, json& state, json& settings, const progression::Draw& draw)
{
    // The result of find() is dereferenced unchecked, so every non-empty `before` must name an
    // entry of the table, and the links must not form a loop.
    if (*selector.before)
        run(*find(selector.before), state, settings, draw);
    if (*selector.completes) {
        json record = {{"completed", true}};
        for (const auto& pick : selector.picks)
            for (int scene : pick.scenes)
                record[std::to_string(scene)] =
                    pick.from[static_cast<std::size_t>(draw(0, static_cast<int>(pick.from.size()) - 1))];
        // Replaces the whole record, so decisions for scenes outside the picks do not survive.
        core::table(state, "choices")[selector.completes] = std::move(record);
    }
    // Calling an empty std::function would throw.
    if (selector.other)
        selector.other(state, settings, draw);
}

// The earlier decisions that make the episode order pick a variant file: (episode, scene, decision)
// triples, and the episodes to mark completed (the "Revisited" variants come second).
struct VariantDecisions
{
    std::vector<std::tuple<const char*, const char*, const char*>> decisions;
    // A leading '-' means the opposite: the episode's record is removed.
    std::vector<const char*> completed;
};

std::optional<VariantDecisions> variantDecisions(std::string_view flag, char variant)
{
    // Wraps to a huge value for a character below 'a', so it must not be used as an index before
    // the range check that follows.
    const auto which = static_cast<std::size_t>(variant - 'a');
    if (variant < 'a' || variant > 'd')
        return std::nullopt;
    // The order maps the letters: 'c' - 'a' is 2, so s2e4c needs sarge at the second scene of
    // s1e2.
    static const char* const kCrew[] = {"ein", "rosie", "sarge", "lacie"};
    if (flag == "s2e4")
        return VariantDecisions{{{"s1e2", "2", kCrew[which]}}, {}};
    if (flag == "s3e14" || flag == "s3e15")
        return VariantDecisions{{{"s3e13", "2", kCrew[which]}}, {}};
    // The episodes below have two variants, a and b.
    if (variant > 'b')
        return std::nullopt;
    const bool a = variant == 'a';
    // The s2e8 chain already records ein at s2e7's third scene, as variant a needs. Variant b also
    // needs an s2e9 record, which that chain does not create.
    if (flag == "s2e8") // first after EIN's lead; second after the countdown
        return a ? VariantDecisions{{{"s2e7", "3", "ein"}}, {}}
                 : VariantDecisions{{{"s2e7", "3", "rosie"}, {"s2e9", "2", "lacie"}}, {"s2e9"}};
    // The s2e9 chain has completed s2e8, so variant a must remove that record again, while b keeps
    // it.
    if (flag == "s2e9")
        return a ? VariantDecisions{{{"s2e7", "3", "rosie"}}, {"-s2e8"}} : VariantDecisions{{{"s2e7", "3", "ein"}}, {}};
    // The s2e12 chain already yields all three decisions of b, since their pools hold a single
    // name; a differs by ein at s2e7's second scene.
    if (flag == "s2e12")
        return a ? VariantDecisions{{{"s2e7", "2", "ein"}}, {}}
                 : VariantDecisions{{{"s2e7", "2", "rosie"}, {"s2e8", "2", "ein"}, {"s2e9", "2", "lacie"}}, {}};
    return std::nullopt;
}

} // namespace

// Must run after the selector, whose s1e1 step empties the choices. It overwrites single decisions
// and leaves the rest of each record in place.
void applyVariant(json& state, std::string_view flag, char variant)
{
    const auto decisions = variantDecisions(flag, variant);
    if (!decisions)
        return;
    json& choices = core::table(state, "choices");
    for (const char* done : decisions->completed) {
        if (*done == '-')
            choices.erase(done + 1); // not played yet
        else
            core::table(choices, done)["completed"] = true;
    }
    for (const auto& [episode, scene, decision] : decisions->decisions)
        core::table(choices, episode)[scene] = decision;
}

// Looks the flag up before writing. It neither moves the save to the episode nor stores it; jump()
// does both.
bool selectEpisode(json& state, json& settings, std::string_view flag, const progression::Draw& draw)
{
    const Selector* selector = find(flag);
    if (!selector)
        return false;
    run(*selector, state, settings, draw);
    return true;
}

std::optional<JumpTarget> parseJumpTarget(std::string_view text, std::string& error)
{
    JumpTarget target;
    // Without a slash this is npos, and substr(0, npos) then takes the whole text.
    const auto slash = text.find('/');
    // The raw flag's own reading: "s2e4c" is episode s2e4, variant c.
    const auto parts = progression::season::splitRawFlag(text.substr(0, slash));
    // Unreadable text or a variant of several letters leaves the flag empty, which the table
    // lookup below refuses.
    if (parts && parts->variant.size() <= 1) {
        target.flag = progression::episodeFlag(parts->season, parts->episode);
        target.variant = parts->variant.empty() ? 0 : parts->variant.front();
    }
    if (target.variant && !variantDecisions(target.flag, target.variant)) {
        error = "--jump: " + target.flag + " has no variant " + target.variant;
        return std::nullopt;
    }
    if (!find(target.flag)) {
        error = "--jump needs an episode from s1e1 to s3e15, such as s2e8 or s2e8/2, not \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    if (slash != std::string_view::npos) {
        const std::string_view scene = text.substr(slash + 1);
        // Two digits at most keep the number within 1 to 99, so stoi cannot overflow; "02" is read
        // as 2. The cast matters because isdigit is undefined for negative values.
        if (scene.empty() || scene.size() > 2 ||
            !std::all_of(scene.begin(), scene.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
            scene == "0" || scene == "00") {
            error = "--jump takes a scene number after the slash, such as s2e8/2, not \"" + std::string(text) + "\"";
            return std::nullopt;
        }
        target.scene = std::stoi(std::string(scene));
    }
    return target;
}

// Works on the live state from its first step, so a false return leaves the rewritten state in
// memory, without reaching the saves at the end.
bool jump(core::Game& game, const JumpTarget& target, std::string& error)
{
    core::Data& data = game.data;
    const progression::Draw draw = progression::drawOf(game);
    selectEpisode(data.state, data.settings, target.flag, draw);
    if (target.variant)
        applyVariant(data.state, target.flag, target.variant);
    progression::season::next(game);
    json& episode = core::table(data.state, "episode");
    // The target's flag has no variant letter, so this compares the episode alone.
    const std::string reached = core::episodeFlag(data.state);
    if (reached != target.flag) {
        error = "the episode order leads from these decisions to " + reached + ", not " + target.flag;
        return false;
    }
    if (target.scene > 1) {
        const std::string raw = core::rawFlag(data.state);
        auto content = data.loadEpisode(raw);
        if (!content || !content->text.at(target.scene)) {
            error = raw + " has no scene " + std::to_string(target.scene);
            return false;
        }
        // A decision for every scene before: one the content previews there, or "all" after a scene that
        // ends without a choice.
        json& record = core::table(core::table(data.state, "choices"), target.flag);
        // Stands for the decision before scene 1, and for any scene that offers none.
        std::string last = "all";
        for (int scene = 1; scene < target.scene; ++scene) {
            // The keys previewed there; a nested table is keyed first by the decision before.
            const json& all = core::field(content->raw, "choiceSummary");
            // Static so that the pointer below stays valid; being null, it counts as offering
            // nothing.
            static const json none;
            const json* previews = all.is_array() && static_cast<int>(all.size()) >= scene
                                       ? &all[static_cast<std::size_t>(scene - 1)]
                                       : &none;
            // The emptiness test is needed because all_of is true for an empty range.
            const bool nested =
                previews->is_object() && !previews->empty() &&
                std::all_of(previews->begin(), previews->end(), [](const json& v) { return v.is_object(); });
            if (nested)
                previews = &core::field(*previews, last);
            std::vector<std::string> offered;
            if (previews->is_object())
                for (const auto& [key, value] : previews->items())
                    offered.push_back(key);
            if (offered.empty()) {
                last = "all";
                continue;
            }
            const std::string& key = offered[static_cast<std::size_t>(draw(0, static_cast<int>(offered.size()) - 1))];
            // stored as the crew table stores a confirmed choice ("apexA" as "apexa")
            const core::CrewMember* member = core::crewByKey(key);
            // Copied out, because `offered` ends with this pass of the loop while `last` selects
            // the nested table in the next.
            const std::string decision = member ? std::string(member->decision) : key;
            record[std::to_string(scene)] = decision;
            last = decision;
        }
        // For scene 3 the loop has covered scenes 1 and 2, and the choice is scene 2's decision,
        // or "all" if it offered none.
        episode["sceneNumber"] = target.scene;
        episode["choice"] = last;
    }
    // Read once so that both stamps hold the same moment.
    const std::int64_t now = data.now();
    episode["time"] = now;
    episode["realTime"] = now;
    episode["bonusTime"] = 0;
    data.saveState();
    // The season steps may have set finishedSeason1 or finishedSeason2 in the settings, so these
    // are stored too.
    data.saveSettings();
    return true;
}

} // namespace debug
