/*
 * Runs the repair of old files against real documents on disk. fix brings the save and the copy
 * from 1.4.2 to 2.0.0 and on to 2.9.0, leaves a backup of each, and updates the state in memory,
 * which the test loads first. The first test then lets unlock, next, schedule and the achievements
 * read the repaired state, as further play would. The second makes sure that a current save is
 * left alone.
 */
#include <gtest/gtest.h>

#include "core/fields.hpp"
#include "progression/records.hpp"
#include "progression/season.hpp"
#include "progression/unlock.hpp"
#include "progression/update.hpp"
#include "service/achievements.hpp"
#include "storeFixture.hpp"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A save as release 1.4 wrote it, standing in season 2.
json oldSave()
{
    // In the old form finished episodes are marked in flags, and answers are arrays. After the
    // repair the position in the array is the key, so x, ein, rosie becomes 0: x, 1: ein, 2:
    // rosie, and the finished mark joins the record.
    json flags = {{"firstContact", true}, {"rosie", true}, {"null", true}, {"menu", true}, {"saying", "x"}};
    json choices = json::object();
    for (int episode = 1; episode <= 10; ++episode) {
        flags[progression::episodeFlag(1, episode)] = true;
        choices[progression::episodeFlag(1, episode)] = json::array({"ein", "rosie"});
    }
    choices["s1e2"] = json::array({"x", "ein", "rosie"});
    for (int episode = 1; episode <= 3; ++episode)
        flags[progression::episodeFlag(2, episode)] = true;
    choices["s2e1"] = json::array({"null", "null", "null", "rosie"});
    return {
        {"version", "1.4.2"},
        {"episode",
         {{"flag", "s2e4"},
          {"sceneNumber", 1},
          {"episodesToday", 1},
          {"today", 3},
          {"time", 0},
          {"seasonNumber", 2},
          {"episodeNumber", 4},
          {"content", {{"text", json::array()}}}}},
        {"flags", flags},
        {"choices", choices},
        {"stats",
         {{"ein", 4}, {"rosie", 3}, {"sarge", 1}, {"lacie", 2}, {"asteroids", 60}, {"combo", 1}, {"maxCombo", 12}}},
        {"chatter", {{"played", {{"c1", true}}}, {"line", 2}}},
        {"unlocked", {{"1", true}, {"19", true}}},
        {"readData", {{"1", true}}},
        {"colors", {{"ein", {0, 0, 0}}}},
        {"powerup", 1},
    };
}

class RepairStoreTest : public progressiontest::StoreTest
{
};

} // namespace

TEST_F(RepairStoreTest, anOldSaveWithACopyIsRepairedOnDiskAndPlaysOn)
{
    // The repaired s1e2 holds rosie under 2, which picks the b variant of s2e4, so the content is
    // added under that name; s2e5 is needed when the order moves on below.
    addEpisode("s2e4b", "The asteroid never left us.");
    addEpisode("s2e5", "Brian.");
    writeJson(documents() / "save.json", oldSave());
    writeJson(documents() / "copy.json", oldSave());
    data.state = *data.load("save");

    progression::fix(data);

    for (const char* name : {"save", "copy"}) {
        SCOPED_TRACE(name);
        const json file = readDocument(name);
        EXPECT_EQ(file["version"], "2.9.0");
        // The backup holds what stood before the last of the two steps, so 2.0.0 and not 1.4.2.
        EXPECT_EQ(readDocument(std::string(name) + "_backup")["version"], "2.0.0");
        EXPECT_EQ(file["choices"]["s1e2"], json({{"0", "x"}, {"1", "ein"}, {"2", "rosie"}, {"completed", true}}));
        // The old number 19 has become 20, while 1 keeps its place.
        EXPECT_EQ(file["unlocked"], json({{"1", true}, {"20", true}}));
    }
    // Two files went through two steps, yet each step is logged once for both.
    EXPECT_EQ(lines, (std::vector<std::string>{"Updating files from version 1.4.2 to version 2.0.0",
                                               "Updating files from version 2.0.0 to version 2.9.0"}));
    const json settings = readDocument("settings");
    for (const char* flag : {"firstContact", "finishedSeason1", "newGamePlus"})
        EXPECT_EQ(settings["flags"][flag], true) << flag;

    // the state in memory is the repaired save, and the old season-2 episode names its content file
    EXPECT_EQ(data.state["version"], "2.9.0");
    EXPECT_EQ(data.state["episode"]["rawFlag"], "s2e4b");
    EXPECT_EQ(data.state["flags"]["newGamePlus"], true);

    // ... and the rules read it without stumbling
    lines.clear();
    progression::unlock(data);
    EXPECT_EQ(data.state["unlocked"]["7"], true);  // rosie 3
    EXPECT_EQ(data.state["unlocked"]["2"], true);  // s1e4 done by the player
    EXPECT_EQ(data.state["unlocked"]["11"], true); // ZizizOzod best combo 12, moved from the statistics
    progression::season::next(data, lowest);
    EXPECT_EQ(data.state["episode"]["rawFlag"], "s2e4b");
    data.state["choices"]["s2e4"]["completed"] = true;
    data.state["choices_strict"]["s2e4"]["completed"] = true;
    progression::season::next(data, lowest);
    progression::season::schedule(data, lowest);
    EXPECT_EQ(data.state["episode"]["rawFlag"], "s2e5");
    EXPECT_GT(data.state["episode"]["time"], progressiontest::kTuesdayTen);
    const auto reports = service::evaluateAchievements(data.state, data.hard.achievements["apple"]);
    EXPECT_FALSE(reports.empty());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(RepairStoreTest, aCurrentSaveIsNeitherRewrittenNorBackedUp)
{
    data.init();
    // The write time also gives away a rewrite with the same content, which comparing states would
    // not show.
    const auto written = fs::last_write_time(documents() / "save.json");
    const json before = data.state;
    progression::fix(data);
    EXPECT_EQ(data.state, before);
    EXPECT_EQ(fs::last_write_time(documents() / "save.json"), written);
    EXPECT_FALSE(hasDocument("save_backup"));
    EXPECT_TRUE(lines.empty());
}
