/*
 * Builds a JSON map of the story from the episode order, the unlock rules and the content files,
 * and writes it out whole, by season or as Graphviz text. writeStoryMap drives the run: storyMap
 * gathers the data, seasonOf may cut it down, and either the JSON itself or the text from
 * storyMapDot goes to the file. Inside storyMap each file goes through mapEpisode, a second pass
 * marks the decisions that routes read, and orderEdges adds the arrows. The later stages see only
 * the JSON, so its keys and the node names ("s2e8a", "route s2e4", "end") must stay the same in
 * all of them.
 */
#include "debug/storyMap.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/content.hpp"
#include "progression/season.hpp"
#include "progression/unlock.hpp"
#include "story/markup.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace debug {

namespace {

namespace season = progression::season;

std::string lower(std::string s)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// "s2e8" of "s2e8a".
std::string episodeOf(std::string_view rawFlag)
{
    // A name that does not split into season and episode comes back unchanged, so the caller gets
    // some name to compare in every case.
    const auto parts = season::splitRawFlag(rawFlag);
    return parts ? progression::episodeFlag(parts->season, parts->episode) : std::string(rawFlag);
}

// Words one condition of a route's branch. A set flag name wins over the other fields; otherwise
// the values are alternatives, so scene 3 of s2e1 with values A and B gives "s2e1/3 is A or B".
std::string describe(const season::RouteCondition& condition)
{
    if (!condition.flag.empty())
        return "flag " + std::string(condition.flag) + " is true";
    std::string values;
    for (const auto value : condition.values)
        values += (values.empty() ? "" : " or ") + std::string(value);
    return std::string(condition.episode) + "/" + std::string(condition.scene) + " is " + values;
}

// Words one condition of an unlock rule for the "needs" list. Amounts are cut to whole numbers by
// the cast, so 2.9 would read as 2.
std::string describe(const progression::Condition& condition)
{
    using progression::ConditionKind;
    const std::string subject(condition.subject);
    switch (condition.kind) {
    case ConditionKind::episode:
        return subject + " completed";
    case ConditionKind::flag:
        return "flag " + subject;
    case ConditionKind::statistic:
        return subject + " followed " + std::to_string(static_cast<int>(condition.amount)) + " times";
    case ConditionKind::minigame:
        return subject + " " + std::string(condition.field) + " " + std::to_string(static_cast<int>(condition.amount));
    case ConditionKind::choice:
        return subject + "/" + std::string(condition.field) + " decided";
    case ConditionKind::choiceValue:
        return subject + "/" + std::string(condition.field) + " is " + std::string(condition.value);
    }
    // Reached only if the kind holds a value outside the cases above; the bare subject is then the
    // text.
    return subject;
}

// Gives the words for what a step does beside playing files. An empty string means there is
// nothing to tell, and storyMap then leaves the "effect" key out.
const char* effectName(season::Effect effect)
{
    switch (effect) {
    case season::Effect::none:
        return "";
    case season::Effect::countZero:
        return "the day's episode count starts again at 0";
    case season::Effect::countOne:
        return "the day's episode count becomes 1";
    case season::Effect::prepareSeason1:
        return "season 1 is completed (simulated where skipped)";
    case season::Effect::prepareSeason2:
        return "season 2 is completed (simulated where skipped)";
    }
    return "";
}

// Tells whether any command in the lines is a choice, and raises `back` if one of them has the
// argument "back". `back` is never lowered here, so one variable can gather the answer over
// several calls; the caller must start it at false.
bool opensChoice(const core::Script& lines, bool& back)
{
    bool choice = false;
    for (const auto& line : lines)
        for (const auto& [position, group] : story::parseMarkup(line).commands)
            for (const auto& command : story::splitCommands(group))
                if (command.name == "choice") {
                    // The loops go on after the first hit, because a later choice command may be
                    // the one that carries "back".
                    choice = true;
                    back = back || command.argument == "back";
                }
    return choice;
}

// The log entries whose rules read the episode (`scene` empty) or the decision at `scene`.
json unlocksOf(const std::string& episode, const std::string& scene, const std::vector<core::Unlockable>& log)
{
    json entries = json::array();
    for (const auto& rule : progression::unlockRules()) {
        // One matching condition is enough to list the rule. With an empty scene only episode
        // conditions count; with scene "3" only choice and choiceValue conditions whose field is
        // "3" do.
        const bool reads = std::any_of(rule.conditions.begin(), rule.conditions.end(), [&](const auto& c) {
            using progression::ConditionKind;
            const bool decision = c.kind == ConditionKind::choice || c.kind == ConditionKind::choiceValue;
            return c.subject == episode &&
                   (scene.empty() ? c.kind == ConditionKind::episode : decision && c.field == scene);
        });
        if (!reads)
            continue;
        // All the rule's conditions are listed, not only the one that matched, so the reader sees
        // what else the entry still needs.
        json needs = json::array();
        for (const auto& c : rule.conditions)
            needs.push_back(describe(c));
        // Entries count from 1 and the log from 0, so entry 5 takes its title from log[4]. An
        // entry of 0 wraps to a huge index and, like any entry past the log's end, gets an empty
        // title.
        const auto index = static_cast<std::size_t>(rule.entry - 1);
        entries.push_back({{"entry", rule.entry},
                           {"title", index < log.size() ? log[index].unlocked : std::string()},
                           {"needs", needs}});
    }
    return entries;
}

// Describes the waits before an episode's scenes. A fixed wait replaces the list by day; the
// limits for later scenes are the same for every episode.
json waitsOf(const std::string& episode)
{
    json first;
    if (const auto fixed = season::fixedWait(episode))
        first = {{"fixedSeconds", *fixed}};
    else {
        // The place in the list gives the count: index 0 holds the base wait for a count of 1,
        // index 3 the one for 4.
        json byDay = json::array();
        for (int count = 1; count <= 4; ++count)
            byDay.push_back(season::baseWait(count));
        first = {{"secondsByEpisodesToday", byDay}, {"giveOrTake", season::kFirstSceneJitter}};
    }
    return {{"beforeFirstScene", first},
            {"beforeLaterScenes", {{"least", season::kSceneWaitLeast}, {"most", season::kSceneWaitMost}}}};
}

// Maps one content file. The fields taken from the name and the rules are filled in before the
// file is opened, so even a missing file yields an entry with its season, waits and unlocks.
json mapEpisode(const fs::path& resources, const std::string& rawFlag, const std::vector<core::Unlockable>& log,
                std::vector<std::string>& problems)
{
    const std::string file = "data/" + rawFlag + ".json";
    const std::string episode = episodeOf(rawFlag);
    json out = {{"rawFlag", rawFlag},
                {"episode", episode},
                {"file", file},
                {"waits", waitsOf(episode)},
                {"unlocks", unlocksOf(episode, "", log)}};
    // Season 0 stands for a name that does not split; the later stages also fall back to 0 when
    // they read this key.
    out["season"] = season::splitRawFlag(rawFlag) ? season::splitRawFlag(rawFlag)->season : 0;
    std::ifstream in(resources / file);
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw. A
    // file that cannot be opened gives null, and both are kept away from parseEpisode below.
    const json raw = in ? json::parse(in, nullptr, false) : json();
    core::Problems parsing;
    const auto parsed =
        raw.is_discarded() || raw.is_null() ? std::nullopt : core::parseEpisode(raw, "data/" + rawFlag, parsing);
    out["present"] = parsed.has_value();
    json scenes = json::array();
    if (!parsed) {
        // Whether the stream opened picks the wording: a file that is there but does not decode is
        // told apart from one that is missing. The entry keeps an empty scene list, so code that
        // walks the scenes needs no special case.
        problems.push_back("STORYMAP: " + file + (in ? " is not an episode file" : " is missing"));
        out["scenes"] = scenes;
        return out;
    }
    // Reads the undecoded JSON, so the map shows preview and chosen lines just as the file has
    // them. Scenes count from 1, so scene 1 is list[0]; a missing key, a value that is not an
    // array or a list that is too short gives null. `n` must be at least 1.
    auto rawAt = [&](const char* key, int n) {
        const json& list = raw.contains(key) ? raw[key] : json();
        return list.is_array() && static_cast<std::size_t>(n) <= list.size() ? list[n - 1] : json();
    };
    for (int n = 1; n <= parsed->sceneCount(); ++n) {
        json scene = {{"scene", n}};
        const core::SceneText* text = parsed->text.at(n);
        bool choice = false, back = false;
        if (text) {
            if (text->plain)
                choice = opensChoice(*text->plain, back);
            json keys = json::array();
            for (const auto& [key, lines] : text->byDecision) {
                keys.push_back(key);
                // opensChoice stands first in the `||` so that it runs for every key. The other
                // way round, the first choice found would stop the calls, and a "back" in a later
                // variant would be missed.
                choice = opensChoice(lines, back) || choice;
            }
            scene["script"] = text->plain ? json("plain") : json{{"keyedBy", keys}};
        } else {
            scene["script"] = nullptr;
        }
        // The "choice" key exists only for scenes whose script opens one; the route pass and
        // storyMapDot test for the key itself.
        if (choice) {
            const json previews = rawAt("choiceSummary", n);
            // A set, because the same key can turn up under several nested tables; it is listed
            // once, and the keys come out sorted.
            std::set<std::string> offered;
            if (const core::SceneLines* lines = parsed->choiceSummary.at(n))
                for (const auto& [key, entry] : lines->entries) {
                    // A nested entry offers its inner keys, not its own: x holding p and q offers
                    // p and q, while a plain entry y offers y.
                    if (const auto* nested = std::get_if<core::SceneLines::Nested>(&entry))
                        for (const auto& [inner, line] : *nested)
                            offered.insert(inner);
                    else
                        offered.insert(key);
                }
            scene["choice"] = {{"offered", offered},
                               {"back", back},
                               {"previews", previews},
                               {"chosen", rawAt("chosenText", n)},
                               {"unlocks", unlocksOf(episode, std::to_string(n), log)}};
        }
        scenes.push_back(std::move(scene));
    }
    out["scenes"] = scenes;
    return out;
}

// The edges between files as the order walks them. A route is a node of its own ("route s2e4"): the
// files before it lead into it, and its branches leave it labelled with their conditions; a branch that
// passes its episodes over leads on to the next step with its label.
json orderEdges(const std::vector<season::OrderStep>& order)
{
    // A loose end of the graph: the node the next arrow starts from, and the label that arrow will
    // carry.
    struct Open
    {
        std::string node;
        std::string label;
    };
    // The loose ends left by the steps walked so far. It starts empty, so nothing leads into the
    // first step.
    std::vector<Open> frontier;
    json edges = json::array();
    auto edge = [&](const std::string& from, const std::string& to, const std::string& label) {
        edges.push_back({{"from", from}, {"to", to}, {"label", label}});
    };
    auto lead = [&](const std::string& to) {
        for (const Open& open : frontier)
            edge(open.node, to, open.label);
    };
    // Say s2e3 is followed by a route over s2e4 that plays s2e4a if X holds and otherwise plays
    // nothing. The edges are s2e3 to "route s2e4", then the route to s2e4a labelled X. The loose
    // ends are now s2e4a with no label and the route with "otherwise: passed over", and both lead
    // into the step that follows.
    for (const auto& step : order) {
        if (step.branches.empty()) {
            // A step without branches plays the file named like its first episode, so its episode
            // list must not be empty.
            lead(step.episodes.front());
            frontier = {{step.episodes.front(), ""}};
            continue;
        }
        // The first episode follows a space and the others a slash, as in "route s2e4/s2e5".
        // seasonOf and storyMapDot build the same name from "route " and the route's own name, so
        // all three have to change together.
        std::string route = "route";
        for (const auto& e : step.episodes)
            route += (route == "route" ? " " : "/") + e;
        lead(route);
        std::vector<Open> next;
        for (const auto& branch : step.branches) {
            std::string label;
            for (const auto& condition : branch.all)
                label += (label.empty() ? "" : "\nand ") + describe(condition);
            // A branch without conditions holds whatever was decided before.
            if (label.empty())
                label = "otherwise";
            if (branch.rawFlags.empty()) {
                next.push_back({route, label + ": passed over"});
                continue;
            }
            // Only the arrow into the branch's first file carries the condition. The files after
            // it are chained with "then", and the last one becomes the loose end.
            edge(route, branch.rawFlags.front(), label);
            for (std::size_t i = 1; i < branch.rawFlags.size(); ++i)
                edge(branch.rawFlags[i - 1], branch.rawFlags[i], "then");
            next.push_back({branch.rawFlags.back(), ""});
        }
        // Replaced only after all the branches are done, since each branch starts from the route
        // and not from the branch before it.
        frontier = std::move(next);
    }
    lead("end");
    return edges;
}

// Quotes a text as a Graphviz string. A line break becomes a backslash and an n, which Graphviz
// draws as a new line; quotes and backslashes get a backslash in front so they do not end the
// string or start an escape.
std::string dotText(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

// Puts the whole map together in two passes over the order: the first maps the files and routes,
// the second links decisions to the routes that read them.
json storyMap(const fs::path& resources, std::vector<std::string>& problems)
{
    std::vector<core::Unlockable> log;
    // Without this file the log stays empty; unlock entries are still listed, but with empty
    // titles.
    if (std::ifstream in(resources / "data/unlockables.json"); in) {
        core::Problems ignored; // the content check reports the log's faults
        log = core::parseUnlockables(json::parse(in, nullptr, false), "data/unlockables", ignored);
    }
    json episodes = json::array();
    json steps = json::array();
    json routes = json::array();
    const auto& order = season::episodeOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto& step = order[i];
        std::vector<std::string> files;
        json branches = json::array();
        if (step.branches.empty())
            files.push_back(step.episodes.front());
        for (const auto& branch : step.branches) {
            json when = json::array();
            for (const auto& condition : branch.all)
                when.push_back(describe(condition));
            branches.push_back({{"when", when}, {"plays", branch.rawFlags}});
            // Two branches can play the same file. Plays of a, b and of b, c give the files a, b,
            // c, so b is mapped, and reported if missing, only once per step.
            for (const auto& rawFlag : branch.rawFlags)
                if (std::find(files.begin(), files.end(), rawFlag) == files.end())
                    files.push_back(rawFlag);
        }
        json row = {{"step", i + 1}, {"episodes", step.episodes}, {"files", files}};
        if (const std::string effect = effectName(step.effect); !effect.empty())
            row["effect"] = effect;
        if (!step.branches.empty()) {
            std::string name;
            for (const auto& e : step.episodes)
                name += (name.empty() ? "" : "/") + e;
            row["route"] = name;
            routes.push_back({{"name", name},
                              {"about", std::string(step.about)},
                              {"eitherOrder", step.eitherOrder},
                              {"branches", branches}});
        }
        steps.push_back(std::move(row));
        for (const auto& file : files) {
            json episode = mapEpisode(resources, file, log, problems);
            // storyMapDot groups files by this number to set the variants of a step side by side.
            // Steps count from 1, as in the "order" list.
            episode["step"] = i + 1;
            episodes.push_back(std::move(episode));
        }
    }
    // Each decision the routes read says which routes read it.
    for (const auto& step : order) {
        // This needs all the episodes mapped first, as it writes into their scenes. The name is
        // built like the route's name above, so the two can be matched.
        std::string name;
        for (const auto& e : step.episodes)
            name += (name.empty() ? "" : "/") + e;
        for (const auto& branch : step.branches)
            for (const auto& condition : branch.all)
                for (auto& episode : episodes) {
                    // The comparison uses the episode without its variant letter, so a condition
                    // on s2e8 marks both s2e8a and s2e8b where that scene opens a choice.
                    // Conditions on a flag name no scene and are passed by.
                    if (condition.flag.empty() && episode.at("episode") == condition.episode)
                        for (auto& scene : episode.at("scenes"))
                            if (std::to_string(scene.value("scene", 0)) == condition.scene &&
                                scene.contains("choice")) {
                                // Indexing creates the key as null on first use, and the check
                                // below turns it into a list. A route with several branches on the
                                // same decision is still named once.
                                json& readBy = scene["choice"]["readByRoutes"];
                                if (!readBy.is_array())
                                    readBy = json::array();
                                if (std::find(readBy.begin(), readBy.end(), name) == readBy.end())
                                    readBy.push_back(name);
                            }
                }
    }
    return {{"episodes", episodes}, {"order", steps}, {"routes", routes}, {"edges", orderEdges(order)}};
}

// Copies out the parts of a finished map that belong to one season. Episodes go by their "season"
// value, steps and routes by the first episode they name.
json seasonOf(const json& map, int season)
{
    const auto inSeason = [season](const std::string& rawFlag) {
        // Route names can join episodes with slashes; "s2e4/s2e5" is judged by "s2e4". Without a
        // slash, find gives npos and substr keeps the whole name.
        const auto parts = season::splitRawFlag(rawFlag.substr(0, rawFlag.find('/')));
        return parts && parts->season == season;
    };
    json part = {{"episodes", json::array()},
                 {"order", json::array()},
                 {"routes", json::array()},
                 {"edges", json::array()},
                 {"season", season}};
    // Collects the node names that may appear in the part, and must be full before the edges are
    // filtered. An edge needs both ends in it, so the arrow from one season's last file into the
    // next season is dropped. "end" is there from the start to keep the arrows that close the
    // story.
    std::set<std::string> nodes{"end"};
    for (const auto& episode : map.at("episodes"))
        if (episode.value("season", 0) == season) {
            part["episodes"].push_back(episode);
            nodes.insert(episode.at("rawFlag").get<std::string>());
        }
    for (const auto& step : map.at("order"))
        if (inSeason(step.at("episodes").at(0).get<std::string>()))
            part["order"].push_back(step);
    for (const auto& route : map.at("routes"))
        if (inSeason(route.at("name").get<std::string>())) {
            part["routes"].push_back(route);
            nodes.insert("route " + route.at("name").get<std::string>());
        }
    for (const auto& edge : map.at("edges"))
        if (nodes.count(edge.at("from").get<std::string>()) && nodes.count(edge.at("to").get<std::string>()))
            part["edges"].push_back(edge);
    return part;
}

std::string storyMapDot(const json& map)
{
    std::ostringstream dot;
    dot << "digraph story {\n"
           "  graph [rankdir=TB, fontname=\"Helvetica\", nodesep=0.3, ranksep=0.45, newrank=true];\n"
           "  node [shape=box, style=\"rounded,filled\", fillcolor=\"#eef2f8\", fontname=\"Helvetica\", "
           "fontsize=10];\n"
           "  edge [fontname=\"Helvetica\", fontsize=9, color=\"#55606e\"];\n";
    // Holds pointers into `map`, which stays unchanged for the whole call. The std::map puts the
    // clusters in order of season.
    std::map<int, std::vector<const json*>> bySeason;
    for (const auto& episode : map.at("episodes"))
        bySeason[episode.value("season", 0)].push_back(&episode);
    for (const auto& [number, episodes] : bySeason) {
        dot << "  subgraph cluster_season" << number << " {\n    label=\"Season " << number
            << "\"; fontsize=14; style=rounded; color=\"#8894a4\";\n";
        std::map<int, std::vector<std::string>> byStep;
        for (const json* episode : episodes) {
            const std::string flag = episode->at("rawFlag");
            std::string label = flag;
            int scenes = 0;
            for (const auto& scene : episode->at("scenes")) {
                ++scenes;
                if (!scene.contains("choice"))
                    continue;
                std::string keys;
                for (const auto& key : scene["choice"]["offered"])
                    keys += (keys.empty() ? "" : " ") + lower(key.get<std::string>());
                // Adds one line per decision: scene 3 offering Ann and Bob, read by route s2e4 and
                // opening entry 12, gives "3: ann bob > s2e4 (log 12)".
                label += "\n" + std::to_string(scene.value("scene", 0)) + ": " + keys;
                for (const auto& route : scene["choice"].value("readByRoutes", json::array()))
                    label += " > " + route.get<std::string>();
                std::string entries;
                for (const auto& entry : scene["choice"].value("unlocks", json::array()))
                    entries += " " + std::to_string(entry.value("entry", 0));
                if (!entries.empty())
                    label += " (log" + entries + ")";
            }
            if (const auto& unlocks = episode->at("unlocks"); !unlocks.empty()) {
                std::string entries;
                for (const auto& entry : unlocks)
                    entries += (entries.empty() ? "" : " ") + std::to_string(entry.value("entry", 0));
                label += "\nlog " + entries;
            }
            // The scene count is known only after the loop, so it is slipped in behind the name:
            // "s2e8a" and its lines become "s2e8a (5 scenes)" and the same lines.
            label = flag + " (" + std::to_string(scenes) + " scenes)" + label.substr(flag.size());
            const bool present = episode->value("present", false);
            dot << "    " << dotText(flag) << " [label=" << dotText(label)
                << (present ? "" : ", fillcolor=\"#f6d0d0\", style=\"rounded,filled,dashed\"") << "];\n";
            byStep[episode->value("step", 0)].push_back(flag);
        }
        // The routes that pick among this season's files sit with them.
        for (const auto& route : map.at("routes")) {
            const std::string name = route.at("name");
            // The first episode of the route decides the cluster, by the same rule as in seasonOf.
            const auto parts = season::splitRawFlag(name.substr(0, name.find('/')));
            if (parts && parts->season == number)
                dot << "    " << dotText("route " + name) << " [label=" << dotText(name)
                    << ", shape=diamond, fillcolor=\"#fbe8c0\", fontsize=9];\n";
        }
        // The variants of one step side by side.
        for (const auto& [step, flags] : byStep)
            if (flags.size() > 1) {
                // Only steps with more than one file need the rank; a single file has nothing to
                // line up with.
                dot << "    { rank=same;";
                for (const auto& flag : flags)
                    dot << " " << dotText(flag) << ";";
                dot << " }\n";
            }
        dot << "  }\n";
    }
    const auto& edges = map.at("edges");
    // The end node is declared only if an arrow reaches it, so the graph of a season that does not
    // close the story has no stray ellipse.
    if (std::any_of(edges.begin(), edges.end(), [](const json& edge) { return edge.value("to", "") == "end"; }))
        dot << "  \"end\" [label=\"the story ends\", shape=ellipse, fillcolor=\"#dde8d8\"];\n";

    for (const auto& edge : map.at("edges")) {
        const std::string label = edge.value("label", "");
        dot << "  " << dotText(edge.at("from")) << " -> " << dotText(edge.at("to"));
        if (!label.empty())
            dot << " [label=" << dotText(label) << ", fontcolor=\"#20405f\"]";
        dot << ";\n";
    }
    dot << "}\n";
    return dot.str();
}

// Returns 2 for a wrong file name before any content is read, 1 if the map could not be written or
// has problems, and 0 otherwise.
int writeStoryMap(const fs::path& resources, const fs::path& file, std::FILE* err, int season)
{
    const std::string extension = lower(file.extension().string());
    if (extension != ".json" && extension != ".dot") {
        std::fprintf(err, "STORYMAP: %s needs to end in .json or .dot\n", file.string().c_str());
        return 2;
    }
    std::vector<std::string> problems;
    const json whole = storyMap(resources, problems);
    // Problems come from the whole map even when one season is asked for, so a missing file in
    // season 3 is printed and gives status 1 for a map of season 1 as well.
    const json map = season > 0 ? seasonOf(whole, season) : whole;
    for (const auto& problem : problems)
        std::fprintf(err, "%s\n", problem.c_str());
    // Binary mode keeps the line ends as written on every platform.
    std::ofstream out(file, std::ios::binary);
    out << (extension == ".json" ? map.dump(2) + "\n" : storyMapDot(map));
    // Closing flushes the buffer, so a write that fails only at that point still shows in the test
    // below.
    out.close();
    if (!out) {
        std::fprintf(err, "STORYMAP: could not write %s\n", file.string().c_str());
        return 1;
    }
    // The file has been written by now, problems or not; the status only tells that the map has
    // gaps.
    return problems.empty() ? 0 : 1;
}

} // namespace debug
