#include "screenFixture.hpp"

#include "engine/display/text.hpp"
#include "shell/summary.hpp"

namespace {

using core::Json;
using shelltest::kNow;

// The summary of a finished s1e1, on the built resources.
class SummaryTest : public shelltest::ScreenFixture
{
  protected:
    explicit SummaryTest(int width = 640, int height = 360) : ScreenFixture(width, height)
    {
        shell::installSummary(*console);
        core::setFlag(state(), "firstContact");
        core::setChoice(state(), "s1e1", 1, "ein");
        state()["choices"]["s1e1"]["completed"] = true;
        core::setFlag(state(), "endEpisode");
        state()["episode"]["summary"] = "The crew woke the ship and flew out of the Throat together.";
        state()["stats"]["hull"] = 95;
        state()["stats"]["changeHull"] = 20;
        state()["stats"]["fuel"] = 60;
        state()["stats"]["changeFuel"] = 0;
    }
    void open()
    {
        console->summary();
        summary = game->gfx.summary.get();
        ASSERT_TRUE(summary);
    }
    std::string caption() const { return summary->caption ? summary->caption->text() : ""; }
    void tapTouch() { tap(summary->touch); }
    // Page 1 sped up and finished, then the tap to page 2 and its arrival with the 501 ms wait.
    void toPage2()
    {
        tapTouch();
        skip(1000);
        tapTouch();
        skip(1000 + 510);
    }
    void toPage3()
    {
        toPage2();
        tapTouch(); // hull done
        tapTouch(); // fuel done
        tapTouch(); // on
        ASSERT_EQ(summary->page, 3);
    }
    // Page 3 with everything shown, then exit to page 4, its arrival and the clock's sound coming on.
    void toPage4()
    {
        toPage3();
        skip(1100);
        tapTouch();
        skip(1100);
        tapTouch();
        ASSERT_EQ(summary->page, 4);
        advance(1500 + 150);
    }
    float barMask(const char* bar) const
    {
        auto group = std::dynamic_pointer_cast<engine::Group>(summary->screen->child(0))->findChild(bar);
        return std::dynamic_pointer_cast<engine::Group>(group)->child(1)->maskX;
    }

    std::shared_ptr<shell::Summary> summary;
};

TEST_F(SummaryTest, pageOneMovesTheSaveOnAndScrollsFastOnATap)
{
    open();
    EXPECT_EQ(caption(), "Summary Of Events");
    EXPECT_EQ(core::episodeFlag(state()), "s1e2"); // next and schedule ran
    EXPECT_GT(core::integer(core::episode(state()), "time"), kNow);
    EXPECT_TRUE(summary->window->mask);

    advance(1000);
    tapTouch(); // fast: 2 ms a unit left
    EXPECT_EQ(effectsPlaying("click.mp3"), 1);
    advance(100);
    tapTouch(); // ignored while the fast scroll runs
    EXPECT_EQ(summary->page, 1);
    advance(600);
    EXPECT_EQ(caption(), "Tap to continue.");
    EXPECT_FALSE(summary->window->mask);
    tapTouch();
    EXPECT_EQ(summary->page, 2);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(SummaryTest, aSummaryTallerThanTheWindowStillEndsCentred)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "The crew woke the ship and flew out of the Throat together, one system at a time. ";
    state()["episode"]["summary"] = text;
    state()["episode"]["flag"] = state()["episode"]["rawFlag"] = "s1e2"; // s1e1 has a built-in summary
    open();
    auto block = summary->screen->findChild("summaryText");
    ASSERT_TRUE(block);
    const engine::Bounds box = block->localBounds();
    const float height = box.yMax - box.yMin;
    ASSERT_GT(height, 256); // its first lines pass out of the top edge
    EXPECT_FLOAT_EQ(block->y, 128);
    skip(14900);
    EXPECT_EQ(caption(), "Summary Of Events");
    skip(200);
    EXPECT_EQ(caption(), "Tap to continue."); // the 15-second scroll ended by itself
    EXPECT_FLOAT_EQ(block->y, -height / 2);
}

TEST_F(SummaryTest, hullNinetyFivePlusTwentyEndsAtAHundredOverHalfASecond)
{
    open();
    toPage2();
    // The save holds the new values at once; the bars start at the old ones.
    EXPECT_EQ(state()["stats"]["hull"], 100);
    EXPECT_EQ(state()["stats"]["changeHull"], 0);
    EXPECT_EQ(caption(), "Ship Status");
    EXPECT_FLOAT_EQ(barMask("hull"), shell::summary::barMaskX(95));

    advance(450); // the 500 ms delay
    EXPECT_FLOAT_EQ(barMask("hull"), shell::summary::barMaskX(95));
    advance(100);
    EXPECT_EQ(effectsPlaying("pointsUp.mp3"), 1); // looping while it moves
    advance(400);
    EXPECT_EQ(effectsPlaying("pointsUp.mp3"), 1);
    advance(100); // the hull has arrived: the fuel bar waits its delay, silently
    EXPECT_FLOAT_EQ(barMask("hull"), 0);
    EXPECT_EQ(effectsPlaying("pointsUp.mp3"), 0);
    // Fuel has no change: still 500 ms of delay and 500 ms of movement, without a sound.
    advance(900);
    EXPECT_EQ(caption(), "Ship Status");
    EXPECT_EQ(effectsPlaying("pointsUp.mp3") + effectsPlaying("pointsDown.mp3"), 0);
    advance(200);
    EXPECT_EQ(caption(), "Tap to continue.");
    tapTouch();
    EXPECT_EQ(summary->page, 3);
}

TEST_F(SummaryTest, aTapCompletesTheMovingBarAtOnce)
{
    state()["stats"]["changeFuel"] = -50;
    open();
    toPage2();
    advance(600);
    tapTouch();
    EXPECT_FLOAT_EQ(barMask("hull"), 0);
    EXPECT_EQ(effectsPlaying("pointsUp.mp3"), 0);
    advance(600);
    EXPECT_EQ(effectsPlaying("pointsDown.mp3"), 1);
    tapTouch();
    EXPECT_FLOAT_EQ(barMask("fuel"), shell::summary::barMaskX(10));
    EXPECT_EQ(effectsPlaying("pointsDown.mp3"), 0);
    EXPECT_EQ(caption(), "Tap to continue.");
}

TEST_F(SummaryTest, threeLinesAndTheUnlockLineWithItsStar)
{
    core::setFlag(state(), "unlocked");
    open();
    toPage3();
    ASSERT_EQ(summary->discoveries.size(), 4u);
    EXPECT_TRUE(summary->discoveries[3].unlock);
    EXPECT_FALSE(core::flag(state(), "unlocked"));
    skip(1000 + 750 + 100); // arrival, then the first reveal
    EXPECT_EQ(caption(), "Discoveries");
    EXPECT_EQ(effectsPlaying("checkmark.mp3"), 1);
    skip(1500 * 3);
    EXPECT_EQ(effectsPlaying("fileUnlock.mp3"), 1);
    EXPECT_EQ(caption(), "Tap to continue.");
    tapTouch();
    EXPECT_EQ(summary->page, 4);
}

TEST_F(SummaryTest, withOnlyItsOwnLineThePageWaitsForATap)
{
    state()["flags"] = Json{{"firstContact", true}};
    open();
    toPage3();
    ASSERT_EQ(summary->discoveries.size(), 1u);
    skip(1000 + 750 + 3000);
    EXPECT_EQ(caption(), "Discoveries"); // no prompt by itself
    tapTouch();
    EXPECT_EQ(caption(), "Tap to continue.");
    tapTouch(); // exit is not attached yet
    EXPECT_EQ(summary->page, 3);
    skip(1050);
    tapTouch();
    EXPECT_EQ(summary->page, 4);
}

TEST_F(SummaryTest, aBonusShortensTheCountdownAtOnceAndTheClockBeeps)
{
    open();
    toPage4();
    const auto time = core::integer(core::episode(state()), "time");
    state()["episode"]["bonusTime"] = 120;
    advance(20);
    EXPECT_EQ(core::integer(core::episode(state()), "time"), time - 120);
    EXPECT_EQ(core::integer(core::episode(state()), "bonusTime"), 0);
    wallClock().advance(1);
    advance(20);
    EXPECT_GE(effectsPlaying("beep1.mp3"), 1);
}

TEST_F(SummaryTest, aClockAtZeroNeverBeeps)
{
    open();
    state()["episode"]["time"] = kNow - 5;
    toPage4();
    for (int i = 0; i < 3; ++i) {
        wallClock().advance(1);
        advance(300);
        EXPECT_EQ(effectsPlaying("beep1.mp3"), 0);
    }
}

TEST_F(SummaryTest, aTapRightAfterPageFourArrivesSwitchesOffAtOnce)
{
    open();
    toPage4();
    tapTouch();
    EXPECT_EQ(summary->page, 5);
    ASSERT_TRUE(summary->screenCap);
    EXPECT_FALSE(summary->backdrop);
    advance(1100);
    EXPECT_EQ(switched, std::vector<std::string>{"minigame"});
    advance(5000); // the 5-second timer is gone with the rest
    EXPECT_EQ(switched, std::vector<std::string>{"minigame"});
}

TEST_F(SummaryTest, withoutATapStandbySwitchesOffAfterFiveSeconds)
{
    open();
    toPage4();
    EXPECT_EQ(caption(), "Entering Standby Mode...");
    advance(4700); // 150 ms of it went by in toPage4
    EXPECT_EQ(summary->page, 4);
    advance(300);
    EXPECT_EQ(summary->page, 5);
    advance(1100);
    EXPECT_EQ(switched, std::vector<std::string>{"minigame"});
    EXPECT_TRUE(lines.empty()) << lines.front();
}

class SummaryScreenshotTest : public SummaryTest
{
  protected:
    SummaryScreenshotTest() : SummaryTest(1280, 720) {}
};

TEST_F(SummaryScreenshotTest, everyPage)
{
    core::setFlag(state(), "unlocked");
    state()["episode"]["summary"] =
        "LACIE, first log. Commander acquired. Species: human. Location: unknown, and a little in the past. Reply "
        "time: thirty-one years. We woke the ship one system at a time and burned clear of the Throat.";
    open();
    skip(7000);
    screenshot("summary-1-events");
    tapTouch();
    skip(1000);
    tapTouch();
    skip(1000 + 510 + 700);
    screenshot("summary-2-status");
    tapTouch();
    tapTouch();
    tapTouch();
    skip(1000 + 750 + 1500 * 3 + 300);
    screenshot("summary-3-discoveries");
    tapTouch();
    advance(1600);
    screenshot("summary-4-standby");
    tapTouch();
    advance(50);
    screenshot("summary-5-switch-off");
}

} // namespace
