// The story map on the real content: every episode file and every route is in it, and the graph draws.

#include "debug/storyMap.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>

#include "../engine/engineFixture.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Returns the first row whose key holds the value, or nullptr. A row without the key counts as
// holding an empty string instead of throwing. The pointer leads into the list itself, so it is
// good only while that list lives unchanged.
const json* findRow(const json& list, const char* key, const std::string& value)
{
    for (const auto& row : list)
        if (row.value(key, "") == value)
            return &row;
    return nullptr;
}

} // namespace

TEST(StoryMap, theJsonWrittenForTheRealContentHoldsEveryEpisodeFileAndEveryRoute)
{
    enginetest::TempDir dir;
    const auto file = dir.path / "map.json";
    const std::string command =
        std::string(VANTOREL_BINARY) + " --story-map " + file.string() + " --resources " + VANTOREL_RESOURCES + " 2>&1";
    ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
    std::ifstream in(file);
    const json map = json::parse(in);

    // Every episode file of the content is mapped, with its scenes.
    const std::regex episodeFile(R"(s[0-9]+e[0-9]+[a-d]?\.json)");
    // The whole file name must match, so other JSON files in the directory are passed over and not
    // counted.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VANTOREL_RESOURCES) / "data")) {
        const std::string name = entry.path().filename().string();
        if (!std::regex_match(name, episodeFile))
            continue;
        ++files;
        // The file name without its extension is the rawFlag, letter included, so s2e4a.json must
        // have a row of its own.
        const json* episode = findRow(map["episodes"], "rawFlag", entry.path().stem().string());
        ASSERT_TRUE(episode) << name;
        EXPECT_TRUE((*episode)["present"].get<bool>()) << name;
        EXPECT_FALSE((*episode)["scenes"].empty()) << name;
        EXPECT_TRUE((*episode)["waits"].contains("beforeFirstScene")) << name;
    }
    // Also keeps the loop from passing on an empty directory. Season 1 has 10 files. Season 2 has
    // 19: 9 single ones, four for s2e4 and two each for s2e8, s2e9 and s2e12. Season 3 has 21: 13
    // single ones and four each for s3e14 and s3e15.
    EXPECT_EQ(files, 50);

    // Each route, and the files its branches lead to.
    const std::map<std::string, std::set<std::string>> routes{
        {"s2e2/s2e3", {"s2e2", "s2e3"}},
        {"s2e4", {"s2e4a", "s2e4b", "s2e4c", "s2e4d"}},
        {"s2e8/s2e9", {"s2e8a", "s2e8b", "s2e9a", "s2e9b"}},
        {"s2e12", {"s2e12a", "s2e12b"}},
        {"s2e13", {"s2e13"}},
        {"s3e6", {"s3e6"}},
        {"s3e14/s3e15", {"s3e14a", "s3e14b", "s3e14c", "s3e14d", "s3e15a", "s3e15b", "s3e15c", "s3e15d"}},
    };
    // Comparing the sizes first catches a route in the map that the table does not list; the loop
    // alone would miss it.
    ASSERT_EQ(map["routes"].size(), routes.size());
    for (const auto& [name, leadsTo] : routes) {
        SCOPED_TRACE(name);
        const json* route = findRow(map["routes"], "name", name);
        ASSERT_TRUE(route);
        // Gathered over all branches as a set, since several branches may play the same file.
        // Equality then fails both on a missing file and on an unexpected one.
        std::set<std::string> played;
        for (const auto& branch : (*route)["branches"])
            for (const auto& rawFlag : branch["plays"])
                played.insert(rawFlag.get<std::string>());
        EXPECT_EQ(played, leadsTo);
    }
    // s2e4's variant is read from s1e2's second decision; the decision there offers the crew and its lines.
    const json& s2e4 = (*findRow(map["routes"], "name", "s2e4"))["branches"];
    EXPECT_EQ(s2e4[0]["when"][0], "s1e2/2 is ein");
    EXPECT_EQ(s2e4[0]["plays"][0], "s2e4a");
    // Scene names count from 1 and the array from 0, so the decision called s1e2/2 is found at
    // index 1.
    const json& asteroid = (*findRow(map["episodes"], "rawFlag", "s1e2"))["scenes"][1]["choice"];
    EXPECT_EQ(asteroid["offered"], json({"ein", "lacie", "rosie", "sarge"}));
    EXPECT_TRUE(asteroid["previews"]["ein"].is_string());
    EXPECT_TRUE(asteroid["chosen"]["ein"].is_string());
    // Completing s1e4 opens log entry 2.
    const json& unlocks = (*findRow(map["episodes"], "rawFlag", "s1e4"))["unlocks"];
    // Stops the test here if the list is empty, because reading element 0 of a constant empty
    // array is undefined.
    ASSERT_FALSE(unlocks.empty());
    EXPECT_EQ(unlocks[0]["entry"], 2);
}

TEST(StoryMap, theDotFileDrawsWhereGraphvizIsInstalledAndAMissingFileIsNamed)
{
    enginetest::TempDir dir;
    // A tree with a single episode: the others are named as missing and drawn dashed.
    fs::create_directories(dir.path / "data");
    std::ofstream(dir.path / "data/s1e1.json") << R"({"text": [["{ein}EIN: Hello.{end}"]]})";
    // Missing files do not stop the mapping: each is reported here by name and the map is still
    // built.
    std::vector<std::string> problems;
    const json map = debug::storyMap(dir.path, problems);
    EXPECT_FALSE(problems.empty());
    EXPECT_NE(std::find(problems.begin(), problems.end(), "STORYMAP: data/s1e2.json is missing"), problems.end());
    EXPECT_TRUE((*findRow(map["episodes"], "rawFlag", "s1e1"))["present"].get<bool>());
    const std::string dot = debug::storyMapDot(map);
    EXPECT_NE(dot.find("subgraph cluster_season3"), std::string::npos);
    // The route's edge is drawn although s2e4a has no file in this tree, so the routes do not
    // depend on which files are present.
    EXPECT_NE(dot.find("\"route s2e4\" -> \"s2e4a\" [label=\"s1e2/2 is ein\""), std::string::npos) << dot;
    // One season's part: its own files and routes, and the edges among them.
    const json second = debug::seasonOf(map, 2);
    // 13 episode numbers give 19 files, because s2e4 has four variants and s2e8, s2e9 and s2e12
    // have two each. Of the seven routes, five belong to season 2.
    EXPECT_EQ(second["episodes"].size(), 19u);
    EXPECT_EQ(second["routes"].size(), 5u);
    // s1e10 is the last episode of season 1, so an edge starting there would cross into this part
    // from outside.
    for (const auto& edge : second["edges"])
        EXPECT_NE(edge["from"], "s1e10");
    EXPECT_EQ(debug::storyMapDot(second).find("cluster_season1"), std::string::npos);

    // Skipping ends the test at this point, but the checks above have already run and still count.
    if (std::system("command -v dot > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "Graphviz is not installed; the map's drawing is not tried";
    const auto file = dir.path / "map.dot";
    // The command differs from the first test's only in the file name and the discarded output: a
    // name ending in .dot gives a graph, one ending in .json gives JSON.
    const std::string write = std::string(VANTOREL_BINARY) + " --story-map " + file.string() + " --resources " +
                              VANTOREL_RESOURCES + " > /dev/null 2>&1";
    ASSERT_EQ(WEXITSTATUS(std::system(write.c_str())), 0);
    const auto svg = dir.path / "map.svg";
    const std::string draw = "dot -Tsvg " + file.string() + " -o " + svg.string() + " 2>&1";
    ASSERT_EQ(WEXITSTATUS(std::system(draw.c_str())), 0);
    std::ifstream in(svg);
    const std::string drawn((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(drawn.find("<svg"), std::string::npos);
    // A variant's name in the finished picture shows that the nodes came through the drawing, not
    // just an empty frame.
    EXPECT_NE(drawn.find("s2e4a"), std::string::npos);
}
