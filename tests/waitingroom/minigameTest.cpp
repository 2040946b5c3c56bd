/*
 * Drives the waiting room through the console on a headless engine, moving frame time to just
 * before and just after a deadline. A test prepares the saved state, opens the room, runs frames,
 * then reads what the room shows or has written back into that state. The boot is taken as 2500
 * ms, hence the sums that start with that number.
 */
#include <gtest/gtest.h>

#include "gameFixture.hpp"
#include "screenHelpers.hpp"
#include "shell/console.hpp"
#include "story/text.hpp"
#include "waitingroom/minigame.hpp"

namespace {

using core::Json;

class MinigameTest : public roomtest::GameFixture
{
  protected:
    MinigameTest()
    {
        game.gfx.console = shell::newConsole(game);
        waitingroom::install(*game.gfx.console);
        // Counts the switches to a scene instead of building one, so a test can tell that the wait
        // led on to the story.
        game.gfx.console->constructors.scene = [this](core::Switcher&, const core::Script&) { ++scenes; };
    }

    void open(std::int64_t secondsLeft)
    {
        // The clock runs on time and the notifications on realTime. They start out equal here; a
        // test that needs them apart changes one afterwards.
        episode()["time"] = clock->now() + secondsLeft;
        episode()["realTime"] = clock->now() + secondsLeft;
        game.gfx.console->minigame();
        ASSERT_TRUE(game.gfx.minigame);
    }
    waitingroom::Minigame& room() { return *game.gfx.minigame; }
    bool shows(const std::string& name) { return roomtest::findVisible(engine().display().stage(), name) != nullptr; }
    core::ChatterItem item(const std::string& id, const char* episodeRange, std::vector<std::string> lines)
    {
        core::Problems problems;
        Json entry = {{"id", id}, {"season", "1"}, {"episode", episodeRange}, {"scene", "1-9"}, {"text", lines}};
        return core::parseChatter(Json::array({entry}), "data/chatter", problems).at(0);
    }

    int scenes = 0;
};

TEST_F(MinigameTest, aWaitThatHasEndedShowsTheTransmissionAtTheFirstClockUpdateAfterTheBoot)
{
    open(-30);
    EXPECT_TRUE(game.data.temp.flags.suspended); // the boot keeps taps out
    advance(2400);
    EXPECT_FALSE(shows("transmission"));
    advance(200);
    ASSERT_TRUE(shows("transmission"));
    EXPECT_FALSE(game.data.temp.flags.suspended);
    roomtest::shoot(engine(), "waitingroom-transmission");

    // Planted so that the tap has something to clear; with nothing pending and no badge the checks
    // below would prove nothing.
    engine().notifications().schedule(clock->now() + 500, "pending");
    engine().notifications().setBadge(1);
    ASSERT_TRUE(roomtest::injectTapOn(engine(), "transmission"));
    advance(20);
    EXPECT_TRUE(game.data.temp.flags.suspended);
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(engine().notifications().badge(), 0);
    advance(1000);
    EXPECT_EQ(scenes, 1); // the static, then the scene's switch
    EXPECT_FALSE(game.gfx.minigame);
}

TEST_F(MinigameTest, bonusSecondsRunOffTheClockAndTheEndStaysPut)
{
    episode()["bonusTime"] = 700;
    open(1000);
    // The bonus is included in time, so the real end of the wait is time less the 700 bonus
    // seconds.
    const auto end = core::integer(episode(), "time") - 700;
    advance(2500 + 1000); // 59 ticks: 11 of 10 (down to 590), then 48 of 3
    // 59 ticks leave 590 - 144 = 446; the margin of 6 allows for two ticks of 3 either way.
    EXPECT_NEAR(static_cast<double>(core::integer(episode(), "bonusTime")), 590 - 48 * 3, 6);
    EXPECT_EQ(core::integer(episode(), "time") - core::integer(episode(), "bonusTime"), end);
    // From about 446 there remain 69 threes and 239 ones, some 308 ticks or a little over 5 s, so
    // 20 s is ample.
    advance(20000);
    EXPECT_EQ(core::integer(episode(), "bonusTime"), 0);
    EXPECT_EQ(core::integer(episode(), "time"), end);
}

TEST_F(MinigameTest, aKeyItemTypesTenSecondsAfterTheBootAndIsHeardOnlyAfterItsLastLine)
{
    // The common item stands first in the list, yet the one bound to a single episode has to be
    // the one that plays.
    game.data.chatter = {item("common", "1-9", {"{ein}EIN: Common."}),
                         item("key", "1", {"{ein}EIN: One.", "{ein}EIN: Two."})};
    state()["chatter"]["next"] = 10000; // a fresh schedule
    open(3600);
    // Stops at 12.4 s, 100 ms short of the boot plus the 10 s schedule; the next advance crosses
    // that moment.
    advance(2500 + 9900);
    EXPECT_EQ(room().chatterText()->line, 0);
    advance(200);
    EXPECT_EQ(room().chatterText()->line, 1);
    EXPECT_EQ(room().chatterState().id, "key");
    EXPECT_TRUE(room().chattering());

    // The unlock notice waits while the item types.
    core::setFlag(state(), "unlocked");
    advance(1500);
    EXPECT_FALSE(shows("unlockNotice"));

    advance(4500 + 3000); // the first line typed, 4.5 s, then the second
    EXPECT_EQ(room().chatterText()->line, 2);
    // Heard only once its last line has typed; the notice waits until then.
    auto heard = [&] { return core::truthy(core::field(state()["chatter"]["played"], "key")); };
    // Waits at most 10 s in steps of 100 ms, checking before each that the notice has not come up
    // ahead of the item being marked as heard.
    for (int i = 0; i < 100 && !heard(); ++i) {
        ASSERT_FALSE(shows("unlockNotice"));
        advance(100);
    }
    ASSERT_TRUE(heard());
    EXPECT_FALSE(room().chattering());
    // 1.1 s is enough for the notice once nothing types, so its absence during the 1.5 s above
    // came from the chatter holding it back.
    advance(1100);
    EXPECT_TRUE(shows("unlockNotice"));
    // Showing the notice uses up the flag, so one unlock is not announced twice.
    EXPECT_FALSE(core::flag(state(), "unlocked"));
    advance(4000);
    EXPECT_FALSE(shows("unlockNotice"));
}

TEST_F(MinigameTest, notificationsFollowTheLatestRealTime)
{
    open(3600);
    ASSERT_EQ(pending().size(), 3u);
    episode()["realTime"] = clock->now() + 1800; // a game pulled it earlier
    advance(3100);
    ASSERT_EQ(pending().size(), 3u);
    // The clock is read again after the frames, so this relies on the fake wall clock standing
    // still while frame time passes.
    EXPECT_EQ(pending()[0].at, clock->now() + 1800);
}

TEST_F(MinigameTest, theFinishedFormHasNoClockNoChatterAndNoNotification)
{
    core::setFlag(state(), "finishedSeason3");
    game.data.chatter = {item("key", "1", {"{ein}EIN: One."})};
    episode()["realTime"] = clock->now() + 600;
    game.gfx.console->minigame();
    advance(2500 + 11000);
    EXPECT_FALSE(room().clock());
    EXPECT_EQ(room().chatterText()->line, 0);
    EXPECT_TRUE(pending().empty());
}

TEST_F(MinigameTest, clearTearsDownAndAllowsASecondCall)
{
    open(3600);
    advance(3000);
    auto held = game.gfx.minigame.get();
    game.gfx.console->title();
    EXPECT_FALSE(game.gfx.minigame);
    held->clear();
    EXPECT_EQ(held->numChildren(), 0u);
    // The default sampling belongs to the display, so a value left behind would outlast the room
    // and reach the next screen.
    EXPECT_EQ(engine().display().defaultSampling(), engine::Sampling::linear);
}

} // namespace
