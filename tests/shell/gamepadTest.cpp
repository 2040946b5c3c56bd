#include "screenFixture.hpp"

#include <SDL.h>

#include "core/crew.hpp"
#include "core/switcher.hpp"
#include "engine/input/focusRing.hpp"
#include "shell/desktopKeys.hpp"
#include "story/game.hpp"
#include "story/text.hpp"

namespace {

// The game in a window on SDL's dummy driver with a virtual gamepad plugged in: SDL sees it as a game
// controller, so everything the pad does reaches the game as a real one's events would.
class GamepadTest : public shelltest::ScreenFixture
{
  protected:
    GamepadTest() : ScreenFixture(1280, 720, true)
    {
        app::installScreens(*console);
        shell::installDesktopKeys(*game);
        // The dummy driver's window never has the keyboard focus, and SDL holds pad events back from a
        // window without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        joystick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
        advance(100); // the pad's arrival
    }
    ~GamepadTest() override
    {
        if (joystick)
            SDL_JoystickClose(joystick);
        if (device >= 0)
            SDL_JoystickDetachVirtual(device);
    }
    void press(SDL_GameControllerButton button)
    {
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        advance(60);
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        advance(60);
    }
    void stick(float x)
    {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767));
        advance(60);
    }
    engine::FocusRing& ring() { return engine->focusRing(); }
    std::string focusedName()
    {
        auto focus = ring().focused();
        return focus ? focus->name : "";
    }
    void startScene()
    {
        core::table(state(), "episode")["flag"] = "s1e1";
        core::table(state(), "episode")["rawFlag"] = "s1e1";
        for (const core::CrewMember& crew : core::kCrew)
            core::setFlag(state(), std::string(crew.key));
        console->scene();
        advance(500);
    }

    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(GamepadTest, thePadAdvancesTheSceneMovesToACrewButtonAndTakesTheChoiceWithTwoTaps)
{
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_TRUE(joystick);
    startScene();
    ASSERT_TRUE(game->gfx.game);
    // A advances the story while nothing is in focus; the ring shows nowhere. (The scene's last lines
    // only: the typing of the whole scene would take long.)
    auto& text = *game->gfx.game->text;
    text.line = static_cast<int>(text.script.size()) - 4;
    for (int i = 0; i < 3000 && !game->data.temp.flags.choosing; ++i) {
        if (game->gfx.game->text->flags.saying)
            advance(100); // a line types out
        else
            press(SDL_CONTROLLER_BUTTON_A);
    }
    ASSERT_TRUE(game->data.temp.flags.choosing) << "the scene never reached its decision";
    EXPECT_FALSE(ring().ringShown());

    // The d-pad finds the lit crew buttons, left to right; the dimmed menu button is not among them.
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_TRUE(ring().ringShown());
    const std::string first = focusedName();
    EXPECT_TRUE(first.ends_with("_cr")) << first;
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    const std::string second = focusedName();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.ends_with("_cr")) << second;
    stick(-1); // the stick goes back left
    stick(0);
    EXPECT_EQ(focusedName(), first);
    const engine::Bounds box = ring().focused()->contentBounds();
    const engine::Bounds around = ring().ring()->contentBounds();
    EXPECT_TRUE(around.xMin < box.xMin && around.xMax > box.xMax && around.yMin < box.yMin && around.yMax > box.yMax);
    screenshot("gamepad-focus-on-crew");

    // Two taps with A: the first shows what the crew member would do, the second decides.
    const std::string key = first.substr(0, first.size() - 3);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(game->data.temp.selectedCharacter, key);
    EXPECT_EQ(focusedName(), first); // the chosen one blinks, still lit
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(core::field(core::field(state(), "choices"), "s1e1").value("1", ""), core::crewMember(key)->decision);
    advance(500);
    EXPECT_TRUE(game->data.temp.flags.suspended); // the banner holds the scene
    EXPECT_FALSE(ring().ringShown());             // every button is dim under the banner
}

TEST_F(GamepadTest, startAsksOnTheTitleTheAlertAnswersThePadAndTheMouseTakesTheRingAway)
{
    ASSERT_TRUE(joystick);
    console->title();
    advance(1500);
    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(engine->alerts().isShown());
    EXPECT_EQ(engine->alerts().title(), "Quit Vantorel");
    EXPECT_TRUE(switched.empty());   // not the credits
    ASSERT_TRUE(ring().ringShown()); // an alert takes the focus at once, on the button that changes nothing
    EXPECT_EQ(ring().focused(), engine->alerts().buttonObjects().back());
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(ring().focused(), engine->alerts().buttonObjects().front());
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(ring().focused(), engine->alerts().buttonObjects().back());
    screenshot("gamepad-focus-on-alert");
    press(SDL_CONTROLLER_BUTTON_A); // "Keep Playing"
    EXPECT_FALSE(engine->alerts().isShown());
    EXPECT_FALSE(engine->quitRequested());

    // On the title the d-pad walks the console's buttons; the mouse moving takes the ring away.
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    ASSERT_TRUE(ring().ringShown());
    screenshot("gamepad-focus-on-title");
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(engine->video().window());
    motion.motion.x = 40;
    motion.motion.y = 40;
    SDL_PushEvent(&motion);
    advance(60);
    EXPECT_FALSE(ring().ringShown());

    // B is the menu key as well: the question again; and unplugging the pad leaves nothing held.
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(engine->alerts().isShown());
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    advance(100);
    EXPECT_TRUE(engine->alerts().isShown());
    EXPECT_EQ(engine->input().steer(), 0);
}

} // namespace
