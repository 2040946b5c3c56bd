/*
 * Checks how touches find their listeners: front to back, past hidden or clipped objects, to a
 * focused object, and on to taps and desktop keys. The scene adds two overlapping rectangles to
 * the headless engine and records each touch call as text, so a test reads as a list of points and
 * the calls they must cause. Each touch() injects one phase and runs one frame, so the order of
 * touch() calls is also the order in time.
 */
#include <gtest/gtest.h>

#include "engineFixture.hpp"

using namespace engine;
using enginetest::HeadlessEngine;

namespace {

// Two overlapping buttons on a 4:3 screen; every listener call is written down as "name:phase".
struct TouchScene : HeadlessEngine
{
    std::vector<std::string> calls;
    std::shared_ptr<Rect> back, front;

    TouchScene()
    {
        back = display().newRect(stage(), 200, 200, 100, 100);  // 150..250
        // Added after the other, so it is drawn over it and asked first. Only x 190..250 lies on
        // both: 220 hits the two, 160 only the back one and 280 only the front one.
        front = display().newRect(stage(), 240, 200, 100, 100); // 190..290, over back
        listen(back, "back", false);
        listen(front, "front", true);
    }
    void listen(const std::shared_ptr<DisplayObject>& object, std::string name, bool consume)
    {
        object->addTouchListener([this, name, consume](const TouchEvent& e) {
            // Indexed by the phase's numeric value, so these names must stay in the order of the
            // Phase enumerators.
            static const char* phases[] = {"began", "moved", "ended", "cancelled"};
            calls.push_back(name + ":" + phases[static_cast<int>(e.phase)]);
            return consume;
        });
    }
    void touch(Phase phase, float x, float y)
    {
        engine->input().injectTouch(phase, {x, y});
        engine->runFrame();
    }
};

} // namespace

TEST(Input, touchesGoFrontToBackUntilOneConsumes)
{
    TouchScene s;
    s.touch(Phase::began, 220, 200); // on both: the front one consumes
    s.touch(Phase::ended, 220, 200);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"front:began", "front:ended"}));

    s.calls.clear();
    s.front->removeAllListeners();
    // Clearing the listeners removed the recorder too, so it is put back with a different answer.
    s.listen(s.front, "front", false); // now it lets the touch through
    s.touch(Phase::began, 220, 200);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"front:began", "back:began"}));

    s.calls.clear();
    // Without focus a touch belongs to no object: the end goes to whatever lies under it now,
    // though the front one heard the beginning.
    s.touch(Phase::ended, 160, 200); // only on the back one
    EXPECT_EQ(s.calls, (std::vector<std::string>{"back:ended"}));
}

TEST(Input, hiddenAndTransparentObjectsAreSkippedUnlessHitTestable)
{
    TouchScene s;
    s.front->isVisible = false;
    s.touch(Phase::began, 220, 200);
    s.front->isVisible = true;
    // Fully transparent counts as absent for touches, until isHitTestable overrides it for the
    // last phase.
    s.front->alpha = 0;
    s.touch(Phase::moved, 220, 200);
    s.front->isHitTestable = true;
    s.touch(Phase::ended, 220, 200);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"back:began", "back:moved", "front:ended"}));

    // A tap area at alpha 0.01 is still touched; a hidden parent hides its children.
    s.calls.clear();
    s.front->alpha = 0.01f;
    s.front->isHitTestable = false;
    s.touch(Phase::began, 220, 200);
    auto group = s.display().newGroup(s.stage());
    // The front object itself stays visible; only its new parent is hidden, and that is enough to
    // let the touch through to the back one.
    group->insert(s.front);
    group->isVisible = false;
    s.touch(Phase::ended, 220, 200);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"front:began", "back:ended"}));
}

TEST(Input, watcherSeesTheSlideOffAButton)
{
    TouchScene s;
    std::vector<std::pair<Phase, bool>> seen; // phase, and whether the button was still under the touch
    // A watcher hears all four phases, on or off the button, which is how it can notice a finger
    // sliding away.
    s.engine->input().addTouchWatcher([&](const TouchEvent& e) {
        seen.emplace_back(e.phase, s.front->hitTest({e.x, e.y}));
        // The starting point stays with the touch through its later phases, while x and y follow
        // the finger.
        EXPECT_EQ(e.xStart, 280);
    });
    s.touch(Phase::began, 280, 200); // on the front button only
    s.touch(Phase::moved, 285, 200);
    s.touch(Phase::moved, 320, 200); // off it
    s.touch(Phase::ended, 330, 200);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].second);
    EXPECT_TRUE(seen[1].second);
    EXPECT_EQ(seen[2], std::make_pair(Phase::moved, false));
    EXPECT_EQ(seen[3], std::make_pair(Phase::ended, false));
    // The button heard only what happened over it.
    EXPECT_EQ(s.calls, (std::vector<std::string>{"front:began", "front:moved"}));
}

TEST(Input, focusKeepsATouchOnOneObject)
{
    TouchScene s;
    s.front->removeAllListeners();
    s.front->addTouchListener([&](const TouchEvent& e) {
        // Focus is tied to this touch's id, so it is taken when the touch begins, from inside the
        // listener.
        if (e.phase == Phase::began)
            s.engine->input().setFocus(e.target, e.id);
        // Consumes nothing, so it is the focus alone that brings the later phases here.
        return false;
    });
    s.listen(s.front, "front", false);
    s.touch(Phase::began, 280, 200);
    // Outside both rectangles: without focus nobody would hear it.
    s.touch(Phase::moved, 400, 50);
    s.touch(Phase::ended, 160, 200); // over the back button, but the front one has the focus
    EXPECT_EQ(s.calls, (std::vector<std::string>{"front:began", "front:moved", "front:ended"}));
}

TEST(Input, groupsHearTouchesOnTheirChildrenAfterThem)
{
    TouchScene s;
    auto group = s.display().newGroup(s.stage());
    auto child = s.display().newRect(*group, 240, 200, 20, 20);
    s.listen(child, "child", false);
    s.listen(group, "group", false);
    // The child lets it through, then its group hears it, then the front rectangle consumes it.
    // The back one also covers x = 240 but is never reached.
    s.touch(Phase::began, 240, 200);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"child:began", "group:began", "front:began"}));
}

TEST(Input, containersClipWhatCanBeTouched)
{
    TouchScene s;
    auto box = s.display().newContainer(s.stage(), 40, 40);
    box->x = 400;
    box->y = 200;
    auto wide = s.display().newRect(*box, 0, 0, 200, 20); // reaches 300..500, shown only 380..420
    s.listen(wide, "wide", true);
    s.touch(Phase::began, 410, 200);
    // Still on the wide rectangle but outside the container's 380..420, so it is not heard.
    s.touch(Phase::ended, 440, 200);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"wide:began"}));
}

TEST(Input, tapsComeFromShortTouchesAndCountRepeats)
{
    TouchScene s;
    std::vector<int> taps;
    s.back->addTapListener([&](const TapEvent& e) {
        taps.push_back(e.numTaps);
        return true;
    });
    s.engine->input().injectTap({160, 200});
    s.engine->runFrame();
    // The count goes up because the second tap is close in both time and place: one frame later
    // and about two units away.
    s.engine->input().injectTap({162, 201}); // a frame later, nearby: a double tap
    s.engine->runFrame();
    s.touch(Phase::began, 160, 200);
    // Moved 40 units each way, about 57 in all.
    s.touch(Phase::ended, 200, 240); // dragged away: no tap
    // A second's pause ends the run of taps, so the next one counts as 1 again.
    s.engine->advance(1000);
    s.engine->input().injectTap({160, 200});
    s.engine->runFrame();
    EXPECT_EQ(taps, (std::vector<int>{1, 2, 1}));
}

TEST(Input, removingTheObjectInsideItsListenerIsSafe)
{
    TouchScene s;
    s.front->addTouchListener([](const TouchEvent& e) {
        e.target->removeSelf();
        return true;
    });
    s.front->removeListener(1); // the scene's recorder: this one must run
    s.listen(s.front, "front", false);
    // Watches the object without keeping it alive.
    std::weak_ptr<Rect> gone = s.front;
    // Drops the test's own reference. From here only the engine holds the object, and its listener
    // removes it from the stage while the touch is still being delivered.
    s.front.reset();
    s.touch(Phase::began, 280, 200);
    // Nothing may hold on to the object once the frame is over.
    EXPECT_TRUE(gone.expired());
    s.touch(Phase::ended, 280, 200); // nothing left to hear it
    // The recorder added after the removing listener stays silent, and x = 280 is not on the back
    // rectangle.
    EXPECT_EQ(s.calls, (std::vector<std::string>{}));
}

TEST(Input, desktopKeysTapTheRegisteredPoints)
{
    TouchScene s;
    std::vector<std::string> tapped;
    s.back->addTapListener([&](const TapEvent&) {
        tapped.push_back("back");
        return true;
    });
    s.front->addTapListener([&](const TapEvent&) {
        tapped.push_back("front");
        return true;
    });
    Input& input = s.engine->input();
    // A key target can be a fixed point or, as on the next line, a function that is asked for the
    // point and may have none to give.
    input.setKeyTarget(KeyTarget::textArea, Point{160, 200});
    input.setKeyTarget(KeyTarget::slot3, [] { return std::optional<Point>(Point{280, 200}); });
    for (KeyTarget key : {KeyTarget::textArea, KeyTarget::slot3, KeyTarget::menuButton}) {
        // Down and up fall in separate frames, so each key makes a began and an ended at its
        // point, and the pair makes the tap.
        input.pressKeyTarget(key, true);
        s.engine->runFrame();
        input.pressKeyTarget(key, false);
        s.engine->runFrame();
    }
    EXPECT_EQ(tapped, (std::vector<std::string>{"back", "front"})); // the menu button has no point: nothing
    EXPECT_EQ(s.calls, (std::vector<std::string>{"back:began", "back:ended", "front:began", "front:ended"}));
}
