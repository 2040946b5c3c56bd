/*
 * Checks one-shot and repeating timers on a clock that moves only when a test advances it.
 * Callbacks push the clock's reading into a shared list, so a test compares moments rather than
 * just counting calls. Some tests step through the fixture; others jump the scheduler in one call
 * to show that due moments do not depend on step size. Registry tests pause, resume and cancel
 * groups of timers by name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/registry.hpp"
#include "serviceFixture.hpp"

using engine::Millis;
using engine::Registry;
using engine::Timer;

namespace {

struct TimerTest : ::testing::Test
{
    enginetest::Services s;
    std::vector<Millis> fired; ///< clock moments the callbacks saw
    engine::Timers::Callback record()
    {
        return [this] { fired.push_back(s.clock.now()); };
    }
};

TEST_F(TimerTest, oneShotFiresOnceAtItsMoment)
{
    Timer t = s.timers.after(100, record());
    // One short of 100, so nothing may fire; the next step ends at 149, yet the callback must see
    // 100, its due moment.
    s.advance(99);
    EXPECT_TRUE(fired.empty());
    s.advance(50);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_DOUBLE_EQ(fired[0], 100);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(t.count(), 1);
}

TEST_F(TimerTest, repeatingTimersFireOnTheirOwnMomentsInOrderEvenInOneLongStep)
{
    s.timers.every(30, record(), 3);
    s.timers.after(45, record());
    s.timers.advanceTo(1000); // one long jump
    // The two timers are merged by due time: 45 falls between the first and second repeat, and the
    // limit of 3 ends the repeats at 90.
    EXPECT_EQ(fired, (std::vector<Millis>{30, 45, 60, 90}));
    EXPECT_DOUBLE_EQ(s.clock.now(), 1000);
    EXPECT_EQ(s.timers.activeCount(), 0u);
}

TEST_F(TimerTest, foreverTimerRunsUntilCancelledFromItsOwnCallback)
{
    // Declared before the callback that captures it by reference, because the handle is assigned
    // only once every() returns.
    Timer t;
    int ticks = 0;
    t = s.timers.every(20, [&] {
        if (++ticks == 5)
            t.cancel(); // the rumble's way of stopping itself
    });
    s.advance(1000);
    EXPECT_EQ(ticks, 5);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TimerTest, timerStartedInACallbackCountsFromThatCallbacksMoment)
{
    s.timers.after(100, [&] { s.timers.after(50, record()); });
    s.timers.advanceTo(500);
    // 100 + 50, although the jump was already heading for 500 when the inner timer was created.
    EXPECT_EQ(fired, (std::vector<Millis>{150}));
}

TEST_F(TimerTest, pausedRegistryResumesAndFiresAtTheRightVirtualMoment)
{
    Registry<Timer> timers;
    timers.add("banner", s.timers.after(1000, record()));
    timers.add("tick", s.timers.every(100, record(), 2));
    s.advance(400); // tick fired at 100 and 200; banner has 600 left
    ASSERT_EQ(fired.size(), 2u);

    std::vector<Timer> paused = timers.pauseAll();
    EXPECT_EQ(paused.size(), 1u) << "the ended tick is not paused again";
    s.advance(5000); // the menu is open
    EXPECT_EQ(fired.size(), 2u);

    engine::resumeAll(paused);
    // Paused at 400 with 600 left and resumed at 5400, the banner is due at 6000; the two steps
    // end at 5999 and 6001.
    s.advance(599);
    EXPECT_EQ(fired.size(), 2u);
    s.advance(2);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_DOUBLE_EQ(fired[2], 400 + 5000 + 600);
}

TEST_F(TimerTest, pauseAllLeavesWhatWasPausedBeforeAloneOnResume)
{
    Registry<Timer> timers;
    Timer scroll = timers.add("scroll", s.timers.every(20, record()));
    Timer clock = timers.add("clock", s.timers.every(1000, record()));
    scroll.pause(); // a still backdrop
    auto paused = timers.pauseAll();
    // The list holds just what this call paused, so resuming it cannot wake the scroll that was
    // already still.
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0], clock);
    engine::resumeAll(paused);
    EXPECT_TRUE(scroll.isPaused());
    EXPECT_FALSE(clock.isPaused());
}

TEST_F(TimerTest, registryCancelAllStopsEverythingAndAddingUnderATakenNameKeepsTheOldRunning)
{
    Registry<Timer> timers;
    Timer first = timers.add("static", s.timers.after(100, record()));
    Timer second = timers.add("static", s.timers.after(200, record()));
    EXPECT_EQ(timers.get("static"), second);
    timers.add("other", s.timers.every(10, record()));
    s.advance(150);
    EXPECT_FALSE(first.isActive());
    EXPECT_EQ(fired.front(), 10); // "other" first

    fired.clear();
    timers.cancelAll();
    EXPECT_TRUE(timers.empty());
    s.advance(1000);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(s.timers.activeCount(), 0u);
}

TEST_F(TimerTest, handlesOutlivingTheSchedulerDoNothing)
{
    Timer t;
    {
        // Declared before the scheduler built on it, so it is destroyed after it.
        engine::FrameClock clock;
        engine::Timers timers(clock);
        t = timers.every(10, [] {});
    }
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(t.pause());
    t.cancel();
}

TEST_F(TimerTest, pausingAndCancellingFromInsideACallbackIsSafe)
{
    Timer a, b;
    // Both timers are due at 10 and this one was made first, so it cancels the other before that
    // can add a second 10.
    a = s.timers.every(10, [&] {
        fired.push_back(s.clock.now());
        b.cancel();
        a.pause();
    });
    b = s.timers.every(10, record());
    s.advance(100);
    EXPECT_EQ(fired, (std::vector<Millis>{10}));
    EXPECT_TRUE(a.isPaused());
    // The pause came after this firing, so a whole period is left; resuming at 100 fires next at
    // 110.
    EXPECT_DOUBLE_EQ(a.remaining(), 10);
    a.resume();
    s.advance(10);
    EXPECT_EQ(fired.size(), 2u);
}

} // namespace
