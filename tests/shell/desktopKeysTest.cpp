/*
 * Drives the desktop keys and the window's focus handling by pushing hand-made SDL events into the
 * queue and then advancing the game, so the handlers run as they would for a player's input. The
 * key tests check what Escape, Enter, the arrows, digits and Q do on the title, in an alert and in
 * the waiting room. The focus tests record state, take the focus away, let time pass, and compare
 * before and after giving it back. One test calls the quit-time save directly and reads the files
 * it leaves.
 */
#include "screenFixture.hpp"

#include <SDL.h>

#include <fstream>
#include <iterator>

#include "../waitingroom/screenHelpers.hpp"
#include "app/startup.hpp"
#include "engine/physics/world.hpp"
#include "shell/desktopKeys.hpp"
#include "shell/title.hpp"
#include "story/game.hpp"
#include "story/text.hpp"
#include "waitingroom/minigame.hpp"
#include "waitingroom/ruzevuDuze.hpp"

namespace {

namespace fs = std::filesystem;

// The game in a window on SDL's dummy driver, with the real title and the desktop keys.
class DesktopKeysTest : public shelltest::ScreenFixture
{
  protected:
    DesktopKeysTest() : ScreenFixture(1280, 720, true)
    {
        app::installScreens(*console);
        // Set after installScreens so that this recorder is the one in place; an empty `switched`
        // then proves that Escape did not lead to the credits.
        console->constructors.credits = [this](core::Switcher&, std::function<void()>) {
            switched.push_back("credits");
        };
        shell::installDesktopKeys(*game);
        console->title();
        advance(1500);
    }
    void press(SDL_Keycode key, Uint16 mod = KMOD_NONE)
    {
        // Both halves of the keystroke are queued before the game advances. SDL_PushEvent does not
        // touch SDL's own keyboard state, so the modifier can be seen only in the event's keysym.
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event ev{};
            ev.type = type;
            ev.key.windowID = SDL_GetWindowID(engine->video().window());
            ev.key.keysym.sym = key;
            ev.key.keysym.mod = mod;
            SDL_PushEvent(&ev);
        }
        advance(200);
    }
    void focus(Uint8 change)
    {
        // Only the notification is sent; the window's real focus does not change.
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.windowID = SDL_GetWindowID(engine->video().window());
        ev.window.event = change;
        SDL_PushEvent(&ev);
        advance(100);
    }
};

TEST_F(DesktopKeysTest, escOnTheTitleAsksWhetherToQuitInsteadOfRollingTheCredits)
{
    ASSERT_FALSE(engine->isHeadless());
    ASSERT_TRUE(game->gfx.title);
    press(SDLK_ESCAPE);
    ASSERT_TRUE(engine->alerts().isShown());
    EXPECT_EQ(engine->alerts().title(), "Quit Vantorel");
    EXPECT_TRUE(switched.empty());
    press(SDLK_ESCAPE); // the alert's last button: keep playing
    EXPECT_FALSE(engine->alerts().isShown());
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_TRUE(game->gfx.title);

    // Asking again after a refusal shows that the first answer left the question usable. Here a
    // digit picks the button directly, without the focus ring.
    press(SDLK_ESCAPE);
    press(SDLK_1); // Quit
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_TRUE(switched.empty());
}

TEST_F(DesktopKeysTest, theArrowsAndEnterAnswerAnAlertButTheFirstEnterOnlyShowsTheFocus)
{
    press(SDLK_ESCAPE);
    ASSERT_TRUE(engine->alerts().isShown());
    EXPECT_FALSE(engine->focusRing().ringShown());
    press(SDLK_RETURN); // the focus shows on "Keep Playing"; nothing is pressed unseen
    ASSERT_TRUE(engine->alerts().isShown());
    // The buttons are kept in display order: back() is "Keep Playing" and front() is "Quit".
    EXPECT_EQ(engine->focusRing().focused(), engine->alerts().buttonObjects().back());
    press(SDLK_LEFT);
    EXPECT_EQ(engine->focusRing().focused(), engine->alerts().buttonObjects().front());
    press(SDLK_RIGHT);
    press(SDLK_RETURN); // "Keep Playing"
    EXPECT_FALSE(engine->alerts().isShown());
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_TRUE(game->gfx.title);

    press(SDLK_ESCAPE);
    // No Enter comes first this time. The arrow itself must both show the focus and move it to
    // "Quit", or the next Enter would only reveal the ring and the alert would stay.
    press(SDLK_LEFT);
    press(SDLK_RETURN); // "Quit"
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(DesktopKeysTest, ctrlQQuitsFromTheWaitingRoom)
{
    console->minigame();
    advance(500);
    press(SDLK_q, KMOD_LCTRL);
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(DesktopKeysTest, losingFocusHoldsTheWaitingRoomStillAndRegainingItCarriesOn)
{
    auto& record = core::table(state(), "episode");
    // The episode's times are put ahead of the wall clock before the room is built.
    const std::int64_t now = engine->wallClock().now();
    record["time"] = now + 3000;
    record["realTime"] = now + 3000;
    record["bonusTime"] = 120;
    console->minigame();
    advance(2600); // the boot
    // Started by hand so that there is a running world for the focus loss to stop.
    engine->physics().start();
    // Read after the boot instead of assuming 120, since the countdown may already have moved.
    const std::int64_t bonus = core::integer(core::episode(state()), "bonusTime");
    auto focus = [&](Uint8 change) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.windowID = SDL_GetWindowID(engine->video().window());
        ev.window.event = change;
        SDL_PushEvent(&ev);
        advance(100);
    };
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(game->gfx.menu);
    EXPECT_FALSE(engine->physics().isRunning());
    advance(5000);
    EXPECT_EQ(core::integer(core::episode(state()), "bonusTime"), bonus); // the countdown stands still
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(game->gfx.menu);
    EXPECT_TRUE(engine->physics().isRunning());
    advance(3000);
    // The drop after regaining focus shows that the countdown was live, so its standing still
    // earlier was the hold at work.
    EXPECT_LT(core::integer(core::episode(state()), "bonusTime"), bonus);
}

TEST_F(DesktopKeysTest, aPlainQQuitsFromTheTitle)
{
    press(SDLK_q);
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(DesktopKeysTest, quittingKeepsTheSettingsAndTheSaveButNotAHalfPlayedScene)
{
    const fs::path save = documents / "save.json";
    const fs::path settings = documents / "settings.json";
    // With both files gone, finding them afterwards proves that saveForQuit wrote them.
    fs::remove(save);
    fs::remove(settings);
    shell::saveForQuit(*game); // on the title
    EXPECT_TRUE(fs::exists(save));
    EXPECT_TRUE(fs::exists(settings));

    console->constructors = {};
    app::installScreens(*console);
    core::table(state(), "episode")["flag"] = "s1e1";
    core::table(state(), "episode")["rawFlag"] = "s1e1";
    console->scene();
    ASSERT_TRUE(game->gfx.game);
    // Only the settings are removed; the save stays so that its contents can be examined after the
    // second call.
    fs::remove(settings);
    // Set once the scene is under way, so it stands for progress made in the middle of it.
    core::setFlag(state(), "halfwayThroughTheScene");
    shell::saveForQuit(*game);
    EXPECT_TRUE(fs::exists(settings));
    std::ifstream in(save);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved.find("halfwayThroughTheScene"), std::string::npos); // the save stays at the scene's start
}

TEST_F(DesktopKeysTest, losingFocusHoldsARunningMinigameWhereItIsAndRegainingItCarriesOnExactly)
{
    core::table(state(), "episode")["time"] = engine->wallClock().now() + 3600;
    core::table(state(), "episode")["realTime"] = engine->wallClock().now() + 3600;
    console->minigame();
    advance(2600);
    ASSERT_TRUE(roomtest::injectTapOn(*engine, "xqRuzevuDuze"));
    advance(1500); // the ball has dropped and flies
    // The cast gives null if another game, or none, is running.
    auto* breaker = dynamic_cast<waitingroom::ruzevuDuze::RuzevuDuze*>(game->gfx.minigame->running().get());
    ASSERT_TRUE(breaker);
    ASSERT_EQ(breaker->countBalls(), 1);
    // A reference, so later reads follow the live ball, while `velocity` and `at` are copies to
    // compare with. It holds only as long as this ball stays in `balls`.
    const auto& ball = breaker->balls.begin()->second;
    const auto velocity = ball.body->linearVelocity();
    // A ball at rest would make the checks for holding and resuming meaningless.
    ASSERT_NE(velocity.y, 0);

    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(game->gfx.menu);
    // Taken after the focus loss, because focus() itself advances the game a little.
    const auto at = ball.body->position();
    const float paddle = breaker->paddle->x;
    engine->input().injectHover({400, 200}); // the mouse over the window's television does nothing now
    advance(3000);
    EXPECT_FLOAT_EQ(ball.body->position().x, at.x);
    EXPECT_FLOAT_EQ(ball.body->position().y, at.y);
    EXPECT_FLOAT_EQ(breaker->paddle->x, paddle);

    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(game->gfx.menu);
    // Resuming must give back the speed and direction from before the hold, not launch the ball
    // afresh.
    EXPECT_FLOAT_EQ(ball.body->linearVelocity().x, velocity.x);
    EXPECT_FLOAT_EQ(ball.body->linearVelocity().y, velocity.y);
    advance(100);
    EXPECT_NE(ball.body->position().y, at.y);
}

TEST_F(DesktopKeysTest, losingFocusHoldsTheTypingLineInASceneAndTheMusicOnTheTitle)
{
    // The title: its music holds and comes back.
    game->sound.music("swan");
    advance(100);
    ASSERT_TRUE(engine->audio().isPlaying(core::kMusicChannel));
    const std::string music = playing(core::kMusicChannel);
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    // Unlike the waiting room and a scene, the title opens no menu when the focus goes; the hold
    // shows only in the paused music.
    EXPECT_FALSE(game->gfx.menu);
    EXPECT_TRUE(engine->audio().isPaused(core::kMusicChannel));
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(engine->audio().isPaused(core::kMusicChannel));
    EXPECT_EQ(playing(core::kMusicChannel), music);

    // A scene: the line stops typing at its letter and goes on from there.
    app::installScreens(*console);
    core::table(state(), "episode")["flag"] = "s1e1";
    core::table(state(), "episode")["rawFlag"] = "s1e1";
    console->scene();
    ASSERT_TRUE(game->gfx.game);
    auto& text = *game->gfx.game->text;
    // Waits at most 100 × 50 = 5000 for a line that has begun to show letters, so that the hold
    // falls in the middle of typing.
    for (int i = 0; i < 100 && !(text.flags.saying && !text.text.empty()); ++i)
        advance(50);
    ASSERT_TRUE(text.flags.saying);
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(game->gfx.menu);
    const std::size_t typed = text.text.size();
    const int line = text.line;
    advance(3000);
    EXPECT_EQ(text.line, line);
    EXPECT_EQ(text.text.size(), typed);
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(game->gfx.menu);
    advance(300);
    EXPECT_TRUE(text.line > line || text.text.size() > typed) << "the typing goes on";
}

} // namespace
