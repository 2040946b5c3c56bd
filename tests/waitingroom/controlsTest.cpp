#include <gtest/gtest.h>

#include "arcadeFixture.hpp"
#include "shell/desktopKeys.hpp"
#include "story/text.hpp"
#include "story/wrap.hpp"
#include "waitingroom/ruzevuDuze.hpp"
#include "waitingroom/zerUdav.hpp"

// The minigames and the transmission notice played with the mouse hovering, the keys and a gamepad's
// controls (what the arrows, Space, Enter and Backspace and the pad's d-pad, stick, A and Back become).

namespace {

using engine::Control;

class ArcadeControls : public roomtest::ArcadeFixture
{
  protected:
    ArcadeControls()
    {
        game.gfx.console->constructors.scene = [this](core::Switcher&, const core::Script&) { ++scenes; };
        shell::installDesktopKeys(game); // what the focus ring may go to
    }
    void press(Control control, engine::Millis hold = 20)
    {
        engine().input().pressControl(control, true);
        play(hold);
        engine().input().pressControl(control, false);
        play(20);
    }
    void hover(float x, float y)
    {
        engine().input().injectHover({x, y});
        play(20);
    }
    // The television's visible right edge, in its own coordinates.
    float visibleRight() { return std::min(engine().display().metrics().visibleBounds().xMax - 256, 350.0f); }

    int scenes = 0;
};

TEST_F(ArcadeControls, theBreakerPaddleFollowsTheHoveringMouseOverTheTelevisionOnly)
{
    openRoom();
    tapOn("xqRuzevuDuze");
    auto& breaker = dynamic_cast<waitingroom::ruzevuDuze::RuzevuDuze&>(*room().running());
    play(100);
    hover(300, 200);
    EXPECT_FLOAT_EQ(breaker.paddle->x, 50); // as a finger: 6 right of the pointer on screen
    hover(120, 40);
    EXPECT_FLOAT_EQ(breaker.paddle->x, -130);
    hover(300, 340); // over the console's buttons
    EXPECT_FLOAT_EQ(breaker.paddle->x, -130);
    game.data.temp.flags.suspended = true; // the menu, the static
    hover(300, 200);
    EXPECT_FLOAT_EQ(breaker.paddle->x, -130);
    game.data.temp.flags.suspended = false;
    // The mouse held down still drags it, as before.
    engine().input().injectTouch(engine::Phase::began, {200, 200});
    engine().input().injectTouch(engine::Phase::moved, {260, 200});
    engine().input().injectTouch(engine::Phase::ended, {260, 200});
    play(20);
    EXPECT_FLOAT_EQ(breaker.paddle->x, 10);
}

TEST_F(ArcadeControls, heldArrowsSteerThePaddleAtAnEvenSpeedAndKeepItOnScreen)
{
    openRoom();
    tapOn("xqRuzevuDuze");
    auto& breaker = dynamic_cast<waitingroom::ruzevuDuze::RuzevuDuze&>(*room().running());
    play(100);
    breaker.paddle->x = 0;
    press(Control::right, 500);
    const float speed = waitingroom::ruzevuDuze::RuzevuDuze::kSteerSpeed;
    EXPECT_NEAR(breaker.paddle->x, speed / 2, speed * 0.03f); // half a second at full speed
    const float stopped = breaker.paddle->x;
    play(500);
    EXPECT_FLOAT_EQ(breaker.paddle->x, stopped); // let go, it stays
    press(Control::right, 3000);
    EXPECT_FLOAT_EQ(breaker.paddle->x, visibleRight() - 34);
    press(Control::left, 8000);
    EXPECT_FLOAT_EQ(breaker.paddle->x, -visibleRight() + 34);

    // Half the stick, half the speed; the menu holds the paddle where it is.
    breaker.paddle->x = 0;
    engine().input().setStick(0.6f, 0);
    play(500);
    EXPECT_NEAR(breaker.paddle->x, speed / 2 * 0.5f, speed * 0.03f);
    game.data.temp.flags.suspended = true;
    const float held = breaker.paddle->x;
    play(500);
    EXPECT_FLOAT_EQ(breaker.paddle->x, held);
    engine().input().setStick(0, 0);
}

TEST_F(ArcadeControls, confirmFiresTheUfoOnceWhileItsShotFlies)
{
    openRoom();
    auto& shooter = startShooter();
    play(100);
    ASSERT_TRUE(shooter.bullets.empty());
    engine().input().pressControl(Control::confirm, true);
    play(20);
    ASSERT_EQ(shooter.bullets.size(), 1u);
    const std::string first = shooter.bullets.begin()->first;
    engine().input().pressControl(Control::confirm, false);
    play(20);
    press(Control::confirm);
    ASSERT_EQ(shooter.bullets.size(), 1u);
    EXPECT_EQ(shooter.bullets.begin()->first, first);
    EXPECT_FALSE(engine().focusRing().ringShown()); // the game took the controls, the ring stayed away
}

TEST_F(ArcadeControls, theArrowsMoveThePotLaneByLaneAndBackEjectsTheGame)
{
    openRoom();
    tapOn("xqZerUdav");
    auto& kitchen = dynamic_cast<waitingroom::zerUdav::ZerUdav&>(*room().running());
    play(100);
    ASSERT_EQ(kitchen.vars.potLane, 4);
    press(Control::left);
    EXPECT_EQ(kitchen.vars.potLane, 3);
    press(Control::left); // the first open lane
    EXPECT_EQ(kitchen.vars.potLane, 3);
    for (int i = 0; i < 3; ++i)
        press(Control::right);
    EXPECT_EQ(kitchen.vars.potLane, 5);
    EXPECT_FALSE(kitchen.grpArrows->isVisible);

    press(Control::back);
    EXPECT_FALSE(room().running());
    play(4000);
    EXPECT_TRUE(shows("xqZerUdav")); // the selection screen is back
}

TEST_F(ArcadeControls, theTransmissionAnswersTheWholeTextWindowAndTheConfirmKeys)
{
    const float left = story::kTextBoxX - static_cast<float>(story::kTextBoxWidth) / 2;
    const struct
    {
        const char* how;
        bool key;
        engine::Point at;
    } cases[] = {
        {"the window's left end, far from the words", false, {left + 6, story::kTextBoxY + 12}},
        {"the window's right end", false, {left + static_cast<float>(story::kTextBoxWidth) - 6, story::kTextBoxY}},
        {"Space, Enter or the pad's A", true, {}},
    };
    // With the focus ring: the notice's window is one of the places it goes to.
    openRoom(-30);
    ASSERT_TRUE(shows("transmission"));

    for (int i = 0;
         i < 6 && !(engine().focusRing().focused() && engine().focusRing().focused()->name == "transmission"); ++i)
        press(Control::down);
    ASSERT_TRUE(engine().focusRing().focused());
    EXPECT_EQ(engine().focusRing().focused()->name, "transmission");
    press(Control::confirm);
    play(1100);
    EXPECT_EQ(scenes, 1);
    game.data.temp.flags.suspended = false;
    engine().input().injectHover({0, 0}); // the mouse is back: the ring goes
    play(20);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        scenes = 0;
        openRoom(-30);
        ASSERT_TRUE(shows("transmission"));
        if (c.key)
            press(Control::confirm);
        else
            engine().input().injectTap(c.at);
        play(1100);
        EXPECT_EQ(scenes, 1);
        game.data.temp.flags.suspended = false;
    }
}

} // namespace
