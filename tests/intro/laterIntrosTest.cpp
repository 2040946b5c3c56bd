/*
 * Plays the season title cards, the twisted phone with its letter hunt, and the finale phone from
 * start to hand-off. Each test starts an intro through the console, advances time, taps named
 * objects and reads texts, sounds, saved data and the intro pointer. The scene and waiting-room
 * constructors are replaced by counters, so a hand-off is seen as a number going up. The finale
 * uses the real credits, which lead on to the waiting room.
 */
#include <gtest/gtest.h>

#include "engine/platform/platform.hpp"
#include "intro/finale.hpp"
#include "intro/intro.hpp"
#include "intro/twisted.hpp"
#include "phoneFixture.hpp"
#include "shell/console.hpp"
#include "shell/credits.hpp"

namespace {

using core::Json;

// The season cards, the twisted phone and the finale phone on a console whose scene and waiting-room
// switches only record that they ran.
class LaterIntrosTest : public introtest::PhoneFixture
{
  protected:
    LaterIntrosTest()
    {
        game.gfx.console->constructors.scene = [this](core::Switcher&, const core::Script& script) {
            ++scenes;
            sceneScript = script;
        };
        game.gfx.console->constructors.minigame = [this](core::Switcher&, bool) { ++rooms; };
    }

    // Loads the save afresh on each call, so it shows what was written rather than the state in
    // memory. A save must exist, as the result of the load is dereferenced unchecked.
    Json saved(const char* key) { return core::field(*game.data.load("save"), key); }

    int scenes = 0;
    int rooms = 0;
    core::Script sceneScript;
};

TEST_F(LaterIntrosTest, seasonThreeCardsStopTheShopsMusicThenOpenTheSeasonsFirstScene)
{
    game.sound.music("vantorelTheme");
    ASSERT_TRUE(engine().audio().isPlaying(1));
    core::table(state(), "episode")["rawFlag"] = "s3e1";
    game.gfx.console->intro("season3");
    ASSERT_TRUE(game.gfx.intro);
    // Checked before any time passes: the music stops with the call itself, not with the first
    // card.
    EXPECT_FALSE(engine().audio().isPlaying(1)); // before card 1's static

    advance(1100);
    EXPECT_TRUE(shows("titleCards"));
    advance(6000);
    roomtest::shoot(engine(), "intro-season3-card");
    EXPECT_EQ(scenes, 0);
    // Brings the total to 20.1 s, past the last card; at 7.1 s the scene had not yet opened.
    advance(13000);
    EXPECT_EQ(scenes, 1);
    EXPECT_FALSE(game.gfx.intro);
    EXPECT_FALSE(engine().platform().keepAwake());
    EXPECT_TRUE(game.data.load("save")); // written at the last card
}

TEST_F(LaterIntrosTest, seasonTwoCardsShowTheirOwnCardBetweenTheLogos)
{
    game.gfx.console->intro("season2");
    advance(7100); // card 2: the season's own
    roomtest::shoot(engine(), "intro-season2-card");
    EXPECT_TRUE(shows("titleCards"));
    advance(13000);
    EXPECT_EQ(scenes, 1);
}

TEST_F(LaterIntrosTest, theHuntRecordsEachLetterShowsProgressAndJittersOnlyWhileXIsMissing)
{
    game.gfx.console->intro("twisted");
    advance(1100); // the bar empties in 1 s
    // The cast holds because this intro was started as "twisted". The reference is good only while
    // the intro lives, so nothing reads it after the last letter ends the hunt.
    auto& phone = static_cast<intro::TwistedPhone&>(*game.gfx.intro);
    EXPECT_EQ(phone.dateText->text(), "January 4, 2020");
    EXPECT_EQ(phone.timeText->text(), "00:00 AM");
    EXPECT_TRUE(shows("icon_rozazidir"));

    ASSERT_TRUE(tap("icon_messages"));
    roomtest::shoot(engine(), "intro-twisted-messages");
    ASSERT_TRUE(tap("apex_a"));
    EXPECT_EQ(phone.dateText->text(), "[1/4] A___");
    EXPECT_EQ(saved("phoneos2")["apexA"], true); // every call writes the save
    advance(1000);
    EXPECT_TRUE(playing("apex"));

    // A only answers while the first conversation shows.
    ASSERT_TRUE(tap("inbox_gamebot2"));
    EXPECT_FALSE(shows("apex_a"));
    ASSERT_TRUE(tap("inbox_lacie"));
    EXPECT_TRUE(shows("apex_a"));

    // Found again: no flash, no sound, still saved and redrawn.
    advance(3000);
    ASSERT_TRUE(tap("apex_a"));
    advance(1000);
    EXPECT_FALSE(playing("apex"));
    EXPECT_EQ(phone.dateText->text(), "[1/4] A___");

    ASSERT_TRUE(tap("button_HOME"));
    ASSERT_TRUE(tap("icon_music"));
    ASSERT_TRUE(tap("apex_p"));
    ASSERT_TRUE(tap("button_HOME"));
    ASSERT_TRUE(tap("icon_rozazidir"));
    advance(7100);
    roomtest::shoot(engine(), "intro-twisted-rozazidir");
    const float before = phone.signal->x;
    ASSERT_TRUE(tap("apex_e"));
    EXPECT_EQ(phone.dateText->text(), "[3/4] APE_");
    bool moved = false;
    // Looks every 100 ms for up to 2 s, since a single look could catch the signal at its old
    // place.
    for (int i = 0; i < 20 && !moved; ++i) {
        advance(100);
        moved = phone.signal->x != before;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(scenes, 0);

    // The fourth letter completes the hunt: the scene opens and the save points to the episode it
    // continues with.
    ASSERT_TRUE(tap("apex_x"));
    advance(600);
    EXPECT_EQ(scenes, 1);
    // The reference keeps the returned temporary alive to the end of the test.
    const Json& episode = saved("episode");
    EXPECT_EQ(episode["rawFlag"], "s3e9");
    EXPECT_EQ(episode["sceneNumber"], 2);
    EXPECT_EQ(episode["choice"], "all");
    EXPECT_FALSE(game.gfx.intro);
}

TEST_F(LaterIntrosTest, aRestartShowsTheLettersFoundAtOnceAndThreeWithXDoNotJitter)
{
    // Puts two letters into the state before the phone starts, as if found in an earlier session.
    core::table(state(), "phoneos2") = Json{{"apexA", true}, {"apexE", true}};
    game.gfx.console->intro("twisted");
    advance(1100);
    auto& phone = static_cast<intro::TwistedPhone&>(*game.gfx.intro);
    EXPECT_EQ(phone.dateText->text(), "[2/4] A_E_");

    // Called directly rather than tapped, so no screen has to be opened. That makes three letters
    // with P missing, the same count that jitters in the hunt above, but here X is among them.
    phone.apex('x');
    const float home = phone.signal->x;
    advance(1000);
    EXPECT_EQ(phone.dateText->text(), "[3/4] A_EX");
    EXPECT_EQ(phone.signal->x, home);
}

TEST_F(LaterIntrosTest, theFinaleAttachmentOnlyOpensOnTheFirstConversationAndEndsInTheWaitingRoom)
{
    // Needed before the attachment can open the credits; the fixture replaces just the scene and
    // the waiting room.
    shell::installCredits(*game.gfx.console);
    game.gfx.console->intro("finale");
    advance(1500); // the bar fills in 1.4 s
    auto& phone = static_cast<intro::FinalePhone&>(*game.gfx.intro);
    EXPECT_EQ(phone.dateText->text(), "January 14, 2020");
    EXPECT_EQ(phone.timeText->text(), "8:02 AM");
    EXPECT_FALSE(shows("icon_rozazidir"));
    EXPECT_TRUE(shows("icon_music"));
    EXPECT_TRUE(playing("campWind"));
    EXPECT_FALSE(playing("padloop"));

    ASSERT_TRUE(tap("icon_messages"));
    EXPECT_TRUE(shows("message_ending"));
    ASSERT_TRUE(tap("inbox_mom"));
    ASSERT_TRUE(roomtest::injectTapOn(engine(), "attachment"));
    // Longer than the 1100 ms that is enough further down, so the credits staying closed is not a
    // matter of waiting too briefly.
    advance(1200);
    EXPECT_FALSE(game.gfx.credits);

    ASSERT_TRUE(tap("inbox_ending"));
    roomtest::shoot(engine(), "intro-finale-messages");
    ASSERT_TRUE(tap("attachment"));
    // Opening the attachment alone does not finish the season; the flag is still unset until the
    // credits start.
    EXPECT_FALSE(core::flag(state(), "finishedSeason3"));
    advance(1100);
    ASSERT_TRUE(game.gfx.credits);
    EXPECT_TRUE(core::flag(state(), "finishedSeason3")); // the roll marks it as it starts
    EXPECT_EQ(rooms, 0);
    advance(12000);
    roomtest::shoot(engine(), "final-roll");
    // The roll scrolls frame by frame; it ends, six seconds later the static, then the waiting room.
    engine().setHeadlessDrawing(false);
    // Stops as soon as the waiting room opens. The limit of 18000 frames, 300 s at 60 a second,
    // makes a roll that never ends fail the check below instead of hanging.
    for (int i = 0; i < 60 * 300 && rooms == 0; ++i)
        engine().runFrame();
    EXPECT_EQ(rooms, 1);
    EXPECT_FALSE(game.gfx.intro);
}

} // namespace
