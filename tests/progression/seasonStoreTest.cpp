/*
 * Follows next, schedule and the season change through the whole store: state, settings, copy and
 * the files on disk. A test marks episodes as finished, sets where the player stands and calls
 * next, which applies the rule of the episode found, loads it if it is a new one, runs the unlocks
 * and saves. schedule comes after next, because it reads the count that the rule may have set. On
 * entering a season the one before is completed in layers: this run's finished records stay, the
 * copy fills in others, and simulation supplies what is still missing.
 */
#include <gtest/gtest.h>

#include "core/fields.hpp"
#include "progression/records.hpp"
#include "progression/season.hpp"
#include "progression/simulate.hpp"
#include "progression/unlock.hpp"
#include "storeFixture.hpp"

using nlohmann::json;
using progressiontest::kTuesday;
using progressiontest::kTuesdayTen;
namespace fs = std::filesystem;

namespace {

class SeasonStoreTest : public progressiontest::StoreTest
{
  protected:
    SeasonStoreTest()
    {
        data.init();
        // Tests expect lines to hold just what their own calls log.
        lines.clear();
    }
    void finish(int season, int from, int to, const char* records = "choices")
    {
        for (int episode = from; episode <= to; ++episode)
            data.state[records][progression::episodeFlag(season, episode)]["completed"] = true;
    }
    void standIn(const std::string& rawFlag, int scene)
    {
        json& episode = data.state["episode"];
        episode["rawFlag"] = rawFlag;
        // Cuts after the last digit: s2e4a gives s2e4, and s1e10 stays whole.
        episode["flag"] = rawFlag.substr(0, rawFlag.find_last_of("0123456789") + 1);
        episode["sceneNumber"] = scene;
    }
    void next() { progression::season::next(data, lowest); }
    void schedule() { progression::season::schedule(data, lowest); }
    std::int64_t wait() const { return data.state["episode"]["time"].get<std::int64_t>() - kTuesdayTen; }
};

} // namespace

TEST_F(SeasonStoreTest, nextInTheMiddleOfAnEpisodeKeepsItButRunsItsRuleAndTheUnlocks)
{
    // With s1e1 and s1e2 done the order names s1e3, where the player already is, so the episode
    // must not be loaded afresh.
    finish(1, 1, 2);
    standIn("s1e3", 2);
    data.state["episode"]["summary"] = "The crew asked where you go. ";
    data.state["episode"]["episodesToday"] = 3;
    data.state["episode"]["choice"] = "sarge";
    data.state["stats"]["rosie"] = 3;

    next();

    const json& episode = data.state["episode"];
    EXPECT_EQ(episode["rawFlag"], "s1e3");
    EXPECT_EQ(episode["sceneNumber"], 2);
    EXPECT_EQ(episode["summary"], "The crew asked where you go. ");
    EXPECT_EQ(episode["choice"], "sarge");
    EXPECT_EQ(episode["episodesToday"], 0); // rule 3 ran again
    EXPECT_EQ(data.state["unlocked"]["7"], true);
    EXPECT_EQ(readDocument("save")["unlocked"]["7"], true);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(SeasonStoreTest, movingToTheNextEpisodeLoadsItsContentAndStartsIt)
{
    addEpisode("s1e3", "Ziziz Ozod is a gunnery trainer, and someone keeps score.");
    finish(1, 1, 2);
    // The player stands in a finished s1e2, so the episode found differs from the current one and
    // is loaded from its first scene.
    standIn("s1e2", 3);
    data.state["episode"]["summary"] = "Something knocked. ";
    data.state["episode"]["choice"] = "lacie";
    data.state["flags"]["endEpisode"] = true;

    next();

    const json& episode = data.state["episode"];
    EXPECT_EQ(episode["rawFlag"], "s1e3");
    EXPECT_EQ(episode["flag"], "s1e3");
    EXPECT_EQ(episode["episodeNumber"], 3);
    EXPECT_EQ(episode["sceneNumber"], 1);
    EXPECT_EQ(episode["summary"], "");
    EXPECT_EQ(episode["discovery"], "Ziziz Ozod is a gunnery trainer, and someone keeps score.");
    EXPECT_FALSE(episode.contains("choice"));
    EXPECT_FALSE(data.state["flags"].contains("endEpisode"));
    EXPECT_EQ(readDocument("save")["episode"]["rawFlag"], "s1e3");
}

TEST_F(SeasonStoreTest, theFirstWaitOfAnEpisodeFollowsTheRulesThatLedThere)
{
    struct Row
    {
        const char* name;
        int seasonDone, lastDone; // episodes finished before
        int today;                // weekday the count was last taken
        int episodesToday;
        std::int64_t wait; // first wait of the new episode (lowest draws)
    };
    // The rule of s1e3 sets the count to 0 and that of s2e4 sets it to 1, whatever stood there.
    // schedule then adds one, so s1e3 is the day's first at 5400 s and s2e4 the second at 10800 s,
    // less 600 for the lowest draw. A new weekday clears the count after the rule, which brings
    // s2e4 back to 5400 s. s1e5 has no such rule, so its count of 1 makes it the second.
    const Row rows[] = {
        {"s1e3 always waits the 5400 s base", 1, 2, kTuesday, 3, 5400 - 600},
        {"s2e4 on the same weekday waits 10800 s", 2, 3, kTuesday, 3, 10800 - 600},
        {"s2e4 on a new weekday waits 5400 s", 2, 3, kTuesday - 1, 3, 5400 - 600},
        {"s1e5 on the same weekday counts on", 1, 4, kTuesday, 1, 10800 - 600},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        data.init();
        // Season 2 rows need all of season 1 finished, or the order would still name an episode
        // there.
        if (row.seasonDone == 2)
            finish(1, 1, 10);
        finish(row.seasonDone, 1, row.lastDone);
        data.state["episode"]["today"] = row.today;
        data.state["episode"]["episodesToday"] = row.episodesToday;
        // what the summary does at an episode's end
        next();
        schedule();
        EXPECT_EQ(wait(), row.wait);
    }
}

TEST_F(SeasonStoreTest, enteringSeasonTwoCompletesSeasonOneByCopyAndSimulation)
{
    addEpisode("s2e1", "The ship's null process was awake all along.");
    finish(1, 1, 10);
    data.state["choices"]["s1e2"]["2"] = "ein";
    data.state["choices"]["s1e10"]["1"] = "lacie";
    // Both sets of records start alike, so the checks below show which of them the simulation
    // fills.
    data.state["choices_strict"] = data.state["choices"];
    data.state["flags"]["nano"] = true;
    // an earlier playthrough's copy: finished records of this run are kept over it
    data.copy = json{{"choices", {{"s1e10", {{"1", "rosie"}, {"3", "rosie"}, {"completed", true}}}}},
                     {"flags", json::object()}};
    data.settings["flags"]["newGamePlus"] = true;

    next();

    const json& choices = data.state["choices"];
    // lacie is this run's answer. The copy's rosie under 3 is not taken, because the record is
    // finished; the gap is filled by the simulation's sarge.
    EXPECT_EQ(choices["s1e10"], json({{"1", "lacie"}, {"3", "sarge"}, {"completed", true}}));
    EXPECT_EQ(choices["s1e2"], json({{"1", "ein"}, {"2", "ein"}, {"completed", true}}));
    EXPECT_EQ(choices["s1e4"], json({{"1", "ein"}, {"2", 0}, {"completed", true}}));
    // The strict record gets no simulated answers.
    EXPECT_EQ(data.state["choices_strict"]["s1e4"], json({{"completed", true}}));
    EXPECT_EQ(data.state["episode"]["rawFlag"], "s2e1");
    EXPECT_EQ(data.state["flags"]["ein"], false);
    EXPECT_EQ(data.state["flags"]["nano"], true); // season 1's reset leaves the season-3 branches alone
    // Season 2 was not finished before, so NEW GAME+ ends on entering it.
    EXPECT_EQ(data.settings["flags"]["newGamePlus"], false);
    EXPECT_EQ(readDocument("settings")["flags"]["newGamePlus"], false);
    // no copy.json existed: this state becomes it
    ASSERT_TRUE(hasDocument("copy"));
    EXPECT_EQ(readDocument("copy")["choices"]["s1e10"]["3"], "sarge");
    ASSERT_TRUE(data.copy);
    EXPECT_EQ((*data.copy)["choices"], data.state["choices"]);
    EXPECT_TRUE(lines.empty()) << lines.front(); // a missing copy is the normal case, not an error
}

TEST_F(SeasonStoreTest, aSeasonSkippedFromTheShopTakesTheCopysUnfinishedRecords)
{
    finish(1, 1, 3);
    // Begun but not finished, so the copy's record replaces it: sarge gives way to rosie.
    data.state["choices"]["s1e4"] = {{"1", "sarge"}};
    data.copy = json{{"choices",
                      {{"s1e3", {{"1", "lacie"}, {"completed", true}}},
                       {"s1e4", {{"1", "rosie"}, {"2", 0}, {"completed", true}}},
                       {"s1e9", {{"1", "rosie"}, {"completed", true}}}}},
                     {"flags", json::object()}};
    data.settings["flags"]["newGamePlus"] = true;
    data.settings["flags"]["finishedSeason2"] = true;
    progression::prepareSeason(data, 1, lowest);

    const json& choices = data.state["choices"];
    EXPECT_EQ(choices["s1e3"], json({{"1", "ein"}, {"2", 0}, {"completed", true}})); // done: kept
    EXPECT_EQ(choices["s1e4"]["1"], "rosie");
    EXPECT_EQ(choices["s1e9"]["1"], "rosie");
    // Neither this run nor the copy has s1e8, so the simulation answers it.
    EXPECT_EQ(choices["s1e8"]["1"], "ein");
    EXPECT_EQ(data.settings["flags"]["newGamePlus"], true); // season 2 was finished before
}

TEST_F(SeasonStoreTest, newGamePlusLastsIntoASeasonFinishedBefore)
{
    addEpisode("s3e1", "Four crew members are dreaming the same dream.");
    finish(1, 1, 10);
    // Twelve are enough: s2e13 is played only after sarge was chosen in s2e12, so s3e1 comes next.
    finish(2, 1, 12);
    data.settings["flags"]["newGamePlus"] = true;
    data.settings["flags"]["finishedSeason3"] = true;
    next();
    EXPECT_EQ(data.state["episode"]["rawFlag"], "s3e1");
    EXPECT_EQ(data.settings["flags"]["newGamePlus"], true);
    EXPECT_EQ(data.state["flags"]["finishedSeason2"], true);
}

TEST_F(SeasonStoreTest, simulateLeavesAnExistingCopyUntouched)
{
    const json copy = {{"choices", {{"s1e1", {{"1", "sarge"}, {"completed", true}}}}}, {"version", "3.1.0"}};
    writeJson(documents() / "copy.json", copy);
    const auto written = fs::last_write_time(documents() / "copy.json");

    progression::simulate(data, 1, lowest);

    EXPECT_EQ(readDocument("copy"), copy);
    EXPECT_EQ(fs::last_write_time(documents() / "copy.json"), written);
    // simulate leaves the file's copy out of memory, and the file's sarge does not reach the save,
    // which gets the simulated ein.
    EXPECT_FALSE(data.copy);
    EXPECT_EQ(readDocument("save")["choices"]["s1e1"]["1"], "ein");
    EXPECT_EQ(readDocument("settings")["flags"]["finishedSeason1"], true);
}

TEST_F(SeasonStoreTest, unlockSharpensTheHintsOfTheLoadedLog)
{
    // The checks read entries 11 and 16, so the list must reach past them.
    data.unlockables.resize(24);
    data.state["choices_strict"]["s1e3"]["2"] = 0;
    progression::unlock(data);
    EXPECT_EQ(data.unlockables[11].toUnlock, "Get a combo of 20 in Ziziz Ozod.");
    EXPECT_EQ(data.unlockables[16].toUnlock, "Shoot 300 asteroids.");
    // A 0 is a value of its own here and has to come through the unlock and the save unchanged.
    EXPECT_EQ(readDocument("save")["choices_strict"]["s1e3"]["2"], 0);
}
