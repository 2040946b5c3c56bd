/*
 * Checks the game service module between the save's data and a local service that stands behind
 * it. Achievements and scores go from the module to the service, and the service's answers come
 * back on a later frame of a virtual clock and are recorded in the save. A test therefore builds
 * the module, usually signs in, acts, and moves the clock before it looks at the answers. The save
 * data and the service's file belong to the fixture, so a test that builds several modules has to
 * reset what they share.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../progression/storeFixture.hpp"
#include "engine/time.hpp"
#include "engine/timer.hpp"
#include "service/gamecenter.hpp"
#include "service/localGameService.hpp"

using nlohmann::json;
using service::Gamecenter;
using service::LocalGameService;

namespace {

// The game service module over the desktop's local service, on a virtual frame clock.
class GamecenterTest : public progressiontest::StoreTest
{
  protected:
    GamecenterTest()
    {
        // Initialises the save first and then empties the collected lines, so that a test sees
        // only what is logged after the set-up.
        data.init();
        lines.clear();
    }

    // Builds a module with its own service and replaces the one before. Every service made in one
    // test uses the same file, so what an earlier one stored there can be loaded by a later one.
    Gamecenter& make(std::string store = "apple", std::string platform = "Linux")
    {
        auto backend = std::make_unique<LocalGameService>(documents() / "gameservice.json", timers, log);
        // The pointer has to be taken before the backend is moved into the module. It does not own
        // the service and is good only until the next make().
        local = backend.get();
        local->setScreenHandler([this](service::ServiceScreen screen) { screens.push_back(screen); });
        // The map gives only zerUdavCombo a Google identifier; the score test relies on
        // zizizOzodTotal having none.
        Gamecenter::Setup setup{std::move(store), std::move(platform), {{"zerUdavCombo", "CgkIzerUdav"}}};
        gamecenter = std::make_unique<Gamecenter>(data, std::move(backend), std::move(setup));
        return *gamecenter;
    }
    // Builds a module and waits out the sign-in answer, so the test starts with the player signed
    // in.
    Gamecenter& signedIn(std::string store = "apple", std::string platform = "Linux")
    {
        Gamecenter& made = make(std::move(store), std::move(platform));
        made.initialize();
        frames();
        return made;
    }
    // Moves the clock by just the service's answer delay, which brings in the answers to requests
    // made before the call. What those answers set off in turn may need another call.
    void frames() { timers.advanceTo(clock.now() + LocalGameService::kAnswerDelay); }
    // Reads the percentage from the service, not from the save. It returns -1 when the service has
    // no record, which keeps that apart from a recorded 0.
    double progress(const std::string& identifier) const
    {
        auto found = local->achievements().find(identifier);
        return found == local->achievements().end() ? -1 : found->second.percent;
    }

    engine::FrameClock clock;
    // Declared before the module so that it is destroyed after it: the service inside the module
    // was given these timers.
    engine::Timers timers{clock};
    LocalGameService* local = nullptr;
    std::unique_ptr<Gamecenter> gamecenter;
    std::vector<service::ServiceScreen> screens;
};

} // namespace

TEST_F(GamecenterTest, appleBuildsSignInAtStartOnALaterFrame)
{
    Gamecenter& gamecenter = make();
    gamecenter.initialize();
    // The answer must not arrive inside initialize() itself.
    EXPECT_FALSE(data.temp.loggedIntoGamecenter);
    frames();
    EXPECT_TRUE(data.temp.loggedIntoGamecenter);
}

TEST_F(GamecenterTest, achievementProgressIsReportedAndRecordedFromTheAnswers)
{
    Gamecenter& gamecenter = signedIn();
    // A combo of 1 is 50 % of 2 and, cut down, 2 % of 40; 130 cans pass the 100 of
    // revuRizidTotal100.
    data.state["minigame"]["zizizOzod"]["combo"] = 1;
    data.state["minigame"]["ruzevuDuze"]["cans"] = 130;

    gamecenter.unlockAchievements();
    EXPECT_FALSE(data.state["achievements"].contains("revuRizidTotal100")); // answers come later
    frames();

    EXPECT_EQ(progress("zizizOzodCombo2"), 50);
    EXPECT_EQ(progress("zizizOzodCombo40"), 2);
    EXPECT_EQ(progress("revuRizidTotal100"), 100);
    EXPECT_EQ(data.state["achievements"]["revuRizidTotal100"], true);
    // An unfinished achievement is recorded as false, which leaves it open to be reported again.
    EXPECT_EQ(data.state["achievements"]["zizizOzodCombo2"], false);
    EXPECT_EQ(progress("vnChooseEIN"), 0); // a statistic of 0 still reports
    EXPECT_EQ(progress("vnBeatSeasonOne"), -1);
}

TEST_F(GamecenterTest, anAchievementRecordedCompleteIsNotReportedAgain)
{
    Gamecenter& gamecenter = signedIn();
    data.state["flags"]["speechless"] = true;
    gamecenter.unlockAchievements();
    frames();
    EXPECT_EQ(data.state["achievements"]["vnSpeechless"], true);

    // The reset empties the service but leaves the true in the save, and that record is what the
    // evaluation looks at.
    gamecenter.resetAchievements();
    gamecenter.unlockAchievements();
    frames();
    EXPECT_EQ(progress("vnSpeechless"), -1); // the save's record keeps it skipped after a reset
}

TEST_F(GamecenterTest, nothingIsReportedWithoutASignInOrAStoreList)
{
    struct Row
    {
        const char* name;
        const char* store;
        bool initialize;
    };
    const Row rows[] = {
        {"not signed in yet", "apple", false},
        {"a store without a list never signs in", "amazon", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The sign-in flag lives in the save data, which all rows share, so each row has to start
        // it at false.
        data.temp.loggedIntoGamecenter = false;
        Gamecenter& gamecenter = make(row.store);
        if (row.initialize)
            gamecenter.initialize();
        // Gives a sign-in answer time to arrive; without it the second row would pass merely
        // because the answer was still pending.
        frames();
        data.state["flags"]["speechless"] = true;
        gamecenter.unlockAchievements();
        gamecenter.updateScore("zizizOzodCombo", 40);
        frames();
        EXPECT_TRUE(local->achievements().empty());
        EXPECT_FALSE(local->bestScore("zizizOzodCombo"));
        EXPECT_FALSE(data.state["achievements"].contains("vnSpeechless"));
    }
}

TEST_F(GamecenterTest, scoresGoUnderTheirNameOrTheirGoogleIdentifier)
{
    struct Row
    {
        const char* name;
        const char* store;
        const char* platform;
        const char* leaderboard;
        const char* reportedAs; // nullptr: not reported
    };
    // The name is swapped for the mapped identifier only in the Android rows, and there a name
    // without one is dropped.
    const Row rows[] = {
        {"desktop reports under the name", "apple", "Linux", "zizizOzodTotal", "zizizOzodTotal"},
        {"Android maps the name", "google", "Android", "zerUdavCombo", "CgkIzerUdav"},
        {"Android without an identifier", "google", "Android", "zizizOzodTotal", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Gamecenter& gamecenter = make(row.store, row.platform);
        // Sets the flag directly instead of signing in, as these rows are only about the name a
        // score goes under.
        data.temp.loggedIntoGamecenter = true;
        gamecenter.updateScore(row.leaderboard, 17);
        // An empty score must neither replace the 17 nor cause a report.
        gamecenter.updateScore(row.leaderboard, std::nullopt);
        if (row.reportedAs) {
            EXPECT_EQ(local->bestScore(row.reportedAs), 17);
        } else {
            EXPECT_FALSE(local->bestScore(row.leaderboard));
        }
        // Without this the 17 stored under zizizOzodTotal in the first row could be loaded by the
        // service of the third row, which must find no score under that name.
        std::filesystem::remove(documents() / "gameservice.json");
    }
}

TEST_F(GamecenterTest, theServiceScreensOpenOnceSignedIn)
{
    Gamecenter& gamecenter = make();
    gamecenter.achievements(); // signs in; the screen waits for the next tap
    frames();
    EXPECT_TRUE(data.temp.loggedIntoGamecenter);
    EXPECT_TRUE(screens.empty());
    gamecenter.achievements();
    gamecenter.leaderboards();
    frames();
    EXPECT_EQ(screens, (std::vector<service::ServiceScreen>{service::ServiceScreen::achievements,
                                                            service::ServiceScreen::leaderboards}));
}

TEST_F(GamecenterTest, checkAndUnlockAllRecordTheServicesAnswers)
{
    Gamecenter& gamecenter = signedIn();
    // These go straight to the service, past the module, so the save learns of them only through
    // checkAchievements().
    local->reportAchievement("vnNano", 100.0, false, {});
    local->reportAchievement("vnStardust", 40.0, false, {});
    gamecenter.checkAchievements();
    frames();
    EXPECT_EQ(data.state["achievements"]["vnNano"], true);
    EXPECT_EQ(data.state["achievements"]["vnStardust"], false);

    lines.clear();
    gamecenter.unlockAllAchievements();
    frames();
    // All 42 names end up recorded, and each gives a line, even vnNano, which the save already
    // held as complete.
    EXPECT_EQ(data.state["achievements"].size(), 42u);
    EXPECT_EQ(lines.size(), 42u);
    EXPECT_EQ(lines.front(), "Achievement vnBeatSeasonOne unlocked.");
}

// Both desktop names count as iOS, so of the names checked only Android takes the other branch.
TEST(GamecenterBranches, desktopFollowsTheIosBranch)
{
    EXPECT_TRUE(service::followsIos("iPhone OS"));
    EXPECT_TRUE(service::followsIos("Linux"));
    EXPECT_TRUE(service::followsIos("Mac OS X"));
    EXPECT_FALSE(service::followsIos("Android"));
}
