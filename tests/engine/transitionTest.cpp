/*
 * Checks easing curves on their own, then tweens that move the properties of a shared box along
 * them. Tests set start values, start a tween, advance the fixture's time and compare the box with
 * the value worked out for that moment. Callbacks append names to an event list, which shows which
 * of them ran and in what order. Later tests cover cancelling, skipping, pausing, losing the
 * target, and tweening a plain value through a proxy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/easing.hpp"
#include "engine/registry.hpp"
#include "serviceFixture.hpp"

using engine::Easing;
using engine::Property;
using engine::Transition;
using engine::TweenParams;
using enginetest::Box;

namespace {

struct TransitionTest : ::testing::Test
{
    enginetest::Services s;
    std::shared_ptr<Box> box = std::make_shared<Box>();
    std::vector<std::string> events;
    auto note(std::string what)
    {
        // The text is captured by value, as the callback runs long after the argument is gone.
        return [this, what] { events.push_back(what); };
    }
};

TEST(Easing, everyCurveStartsAtZeroAndEndsAtOne)
{
    // The cast from the index relies on the easing values running from 0 without gaps up to the
    // count.
    for (int i = 0; i < engine::kEasingCount; ++i) {
        const auto easing = static_cast<Easing>(i);
        SCOPED_TRACE(std::string(engine::easingName(easing)));
        EXPECT_EQ(engine::easingNamed(engine::easingName(easing)), easing);
        EXPECT_FLOAT_EQ(engine::ease(easing, 0), 0);
        // This curve goes out and back: it reaches 1 halfway and is at 0 again at the end.
        if (easing == Easing::continuousLoop) {
            EXPECT_FLOAT_EQ(engine::ease(easing, 0.5f), 1);
            EXPECT_FLOAT_EQ(engine::ease(easing, 1), 0);
        } else {
            EXPECT_FLOAT_EQ(engine::ease(easing, 1), 1);
            // Just before the end the curve must already be close to 1, so one that merely jumps
            // there at t = 1 fails.
            EXPECT_NEAR(engine::ease(easing, 0.999f), 1, 0.01f);
        }
    }
    // A name that belongs to no curve gives an empty result instead of some default easing.
    EXPECT_FALSE(engine::easingNamed("outBounce"));
}

TEST(Easing, curvesHaveTheirShape)
{
    // easing, value at t = 0.5
    const std::pair<Easing, float> rows[] = {
        {Easing::linear, 0.5f},    {Easing::inQuad, 0.25f},    {Easing::outQuad, 0.75f},  {Easing::inOutQuad, 0.5f},
        {Easing::inCubic, 0.125f}, {Easing::outCubic, 0.875f}, {Easing::inOutSine, 0.5f}, {Easing::inOutExpo, 0.5f},
    };
    // The halves follow from the formulas: in-quad is 0.5 squared, 0.25, and out-quad mirrors it
    // as 1 - 0.25 = 0.75; the cubic pair gives 0.125 and 0.875 the same way.
    for (auto [easing, half] : rows) {
        SCOPED_TRACE(std::string(engine::easingName(easing)));
        EXPECT_NEAR(engine::ease(easing, 0.5f), half, 1e-5f);
    }
    EXPECT_LT(engine::ease(Easing::inBack, 0.2f), 0) << "in-back first pulls back";
    EXPECT_GT(engine::ease(Easing::outBack, 0.8f), 1) << "out-back overshoots";
    EXPECT_GT(engine::ease(Easing::outSine, 0.5f), 0.7f);
    EXPECT_LT(engine::ease(Easing::inExpo, 0.5f), 0.05f);
}

TEST_F(TransitionTest, everyEasingPutsTheObjectAtItsEndValues)
{
    for (int i = 0; i < engine::kEasingCount; ++i) {
        const auto easing = static_cast<Easing>(i);
        SCOPED_TRACE(std::string(engine::easingName(easing)));
        (*box)[Property::x] = 10;
        (*box)[Property::alpha] = 1;
        bool done = false;
        // The box is set back to 10 and 1 on each pass, because the previous easing left it at its
        // own end values.
        s.transitions.to(
            box, {.time = 300, .x = 50.0f, .alpha = 0.25f, .easing = easing, .onComplete = [&] { done = true; }});
        s.advance(400);
        EXPECT_TRUE(done);
        // A loop ends where it began, so its end values are the start values 10 and 1, not the
        // targets.
        const bool loop = easing == Easing::continuousLoop;
        EXPECT_FLOAT_EQ((*box)[Property::x], loop ? 10 : 50);
        EXPECT_FLOAT_EQ((*box)[Property::alpha], loop ? 1 : 0.25f);
    }
}

TEST_F(TransitionTest, delayReadsTheStartValuesWhenItEnds)
{
    Transition t = s.transitions.to(box, {.time = 100, .delay = 200, .y = 100.0f, .onStart = note("start")});
    s.advance(100);
    (*box)[Property::y] = 50; // moved while the tween waits
    s.advance(100);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    s.advance(50);
    // The delay ends at 200 and reads y as 50, the value set while waiting. At 250 the tween is
    // half done: 50 + (100 - 50) / 2 = 75.
    EXPECT_NEAR((*box)[Property::y], 75, 0.01);
    s.advance(60);
    EXPECT_FLOAT_EQ((*box)[Property::y], 100);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TransitionTest, cancellingRunsOnCancelAndNotOnComplete)
{
    Transition t =
        s.transitions.to(box, {.time = 1000, .x = 100.0f, .onComplete = note("complete"), .onCancel = note("cancel")});
    s.advance(500);
    t.cancel();
    t.cancel(); // a second cancel does nothing
    s.advance(1000);
    EXPECT_EQ(events, (std::vector<std::string>{"cancel"}));
    EXPECT_NEAR((*box)[Property::x], 50, 1) << "stays where it stood";

    // The tween ends at 10 and is cancelled at 20, so its cancel callback must stay silent and the
    // event count stays at 1.
    Transition finished = s.transitions.to(box, {.time = 10, .x = 0.0f, .onCancel = note("late cancel")});
    s.advance(20);
    finished.cancel();
    EXPECT_EQ(events.size(), 1u) << "an ended tween has nothing to cancel";
}

TEST_F(TransitionTest, relativeValuesAddToTheStartAndIterationsRestartFromIt)
{
    (*box)[Property::y] = 100;
    (*box)[Property::alpha] = 1;
    int repeats = 0;
    // With delta set, the values are offsets from the start: y ends at 100 - 32 = 68 and alpha at
    // 1 - 1 = 0. It runs beside the rotation tween on the same box, which works as they touch
    // different properties.
    s.transitions.to(box, {.time = 2000, .y = -32.0f, .alpha = -1.0f, .delta = true});
    s.transitions.to(box,
                     {.time = 100, .rotation = 90.0f, .iterations = 3, .onComplete = note("complete"), .onRepeat = [&] {
                          ++repeats;
                      }});
    s.advance(150);
    EXPECT_NEAR((*box)[Property::rotation], 45, 0.01) << "the second iteration starts from 0 again";
    s.advance(200);
    EXPECT_FLOAT_EQ((*box)[Property::rotation], 90);
    // The repeat callback runs between iterations, so three iterations give two repeats, and
    // completion is reported once, after the last.
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    s.advance(2000);
    EXPECT_FLOAT_EQ((*box)[Property::y], 68);
    EXPECT_FLOAT_EQ((*box)[Property::alpha], 0);
}

TEST_F(TransitionTest, foreverContinuousLoopBouncesUntilCancelled)
{
    (*box)[Property::y] = -96;
    // Iterations of -1 repeat without end, so only the cancel below stops this tween.
    Transition t = s.transitions.to(box, {.time = 2000, .y = 0.0f, .easing = Easing::continuousLoop, .iterations = -1});
    s.advance(1000);
    EXPECT_NEAR((*box)[Property::y], 0, 0.01);
    // Finishes the first loop and adds fifty whole ones, which must bring y back to -96 without
    // drift. The further 500 is a quarter of a loop, halfway up: -48.
    s.advance(1000 + 2000 * 50);
    EXPECT_NEAR((*box)[Property::y], -96, 0.01);
    s.advance(500);
    EXPECT_NEAR((*box)[Property::y], -48, 0.01);
    EXPECT_TRUE(t.isActive());
    t.cancel();
    EXPECT_EQ(s.transitions.activeCount(), 0u);
}

TEST_F(TransitionTest, fromStartsAtTheGivenValuesAndEndsWhereTheObjectWas)
{
    (*box)[Property::x] = 64;
    (*box)[Property::rotation] = 0;
    // With delta, the given values are offsets from where the box stands: x starts at 64 - 5 = 59
    // and travels back to 64, so halfway it is at 61.5.
    s.transitions.from(box, {.time = 240, .x = -5.0f, .rotation = -10.0f, .delta = true});
    EXPECT_FLOAT_EQ((*box)[Property::x], 59) << "put in place at once";
    EXPECT_FLOAT_EQ((*box)[Property::rotation], -10);
    s.advance(120);
    EXPECT_NEAR((*box)[Property::x], 61.5, 0.01);
    s.advance(200);
    EXPECT_FLOAT_EQ((*box)[Property::x], 64);
    EXPECT_FLOAT_EQ((*box)[Property::rotation], 0);
}

TEST_F(TransitionTest, skipToEndJumpsAndEndsWithoutCallbacks)
{
    Transition recoil =
        s.transitions.to(box, {.time = 240, .x = 64.0f, .onComplete = note("complete"), .onCancel = note("cancel")});
    s.advance(60);
    recoil.skipToEnd();
    EXPECT_FLOAT_EQ((*box)[Property::x], 64);
    EXPECT_FALSE(recoil.isActive());
    // The skip has already ended the tween, so this must not bring up the cancel callback either.
    recoil.cancel();
    s.advance(500);
    EXPECT_TRUE(events.empty());
}

TEST_F(TransitionTest, tweenOfAnObjectThatIsGoneEndsQuietly)
{
    Transition t =
        s.transitions.to(box, {.time = 100, .x = 1.0f, .onComplete = note("complete"), .onCancel = note("cancel")});
    s.advance(50);
    // Drops the fixture's hold on the box in the middle of the tween. The next step goes past 100,
    // where completion would otherwise be due, so the empty event list shows that the tween ended
    // by losing its target.
    box.reset();
    s.advance(100);
    EXPECT_FALSE(t.isActive());
    EXPECT_TRUE(events.empty());
}

TEST_F(TransitionTest, pausedTweensStandStillAndContinueWhereTheyWere)
{
    engine::Registry<Transition> transitions;
    transitions.add("slide", s.transitions.to(box, {.time = 1000, .x = 100.0f, .onComplete = note("complete")}));
    s.advance(250);
    auto paused = transitions.pauseAll();
    s.advance(10000);
    EXPECT_NEAR((*box)[Property::x], 25, 0.01);
    engine::resumeAll(paused);
    // The long pause does not count: 250 before it and 500 after make 750 of 1000, so x is 75. The
    // last 300 go past the end.
    s.advance(500);
    EXPECT_NEAR((*box)[Property::x], 75, 0.01);
    s.advance(300);
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
}

TEST_F(TransitionTest, callbacksMayStartAndCancelTweens)
{
    // Declared outside the callback that assigns it, so the reference stays valid when the first
    // tween completes.
    Transition second;
    s.transitions.to(box, {.time = 100, .x = 10.0f, .onComplete = [&] {
                               second = s.transitions.to(box, {.time = 100, .x = 20.0f, .onComplete = note("second")});
                           }});
    Transition victim = s.transitions.to(box, {.time = 1000, .y = 10.0f, .onCancel = note("victim cancelled")});
    s.transitions.to(box, {.time = 100, .alpha = 1.0f, .onComplete = [&] { victim.cancel(); }});
    s.advance(250);
    // The victim is cancelled at 100, when the alpha tween completes. The second x tween also
    // starts at 100, from within a callback, and ends at 200, hence the order.
    EXPECT_EQ(events, (std::vector<std::string>{"victim cancelled", "second"}));
    EXPECT_FLOAT_EQ((*box)[Property::x], 20);
}

TEST_F(TransitionTest, proxyTweensAValueThatIsNoDisplayObject)
{
    float volume = 1;
    auto proxy = std::make_shared<engine::AnimatableProxy>();
    // The getter supplies the start value and the setter receives each step, so the tween works on
    // volume without knowing it. Both capture it by reference, so it has to outlive the tween.
    proxy->bind(
        Property::alpha, [&] { return volume; }, [&](float v) { volume = v; });
    s.transitions.to(proxy, {.time = 100, .alpha = 0.0f});
    s.advance(50);
    EXPECT_NEAR(volume, 0.5f, 0.01f);
    s.advance(60);
    EXPECT_FLOAT_EQ(volume, 0);
}

} // namespace
