/*
 * Checks the waiting room around its games: the boot to the selection screen, starting and
 * ejecting games, the six-digit codes and the jukebox. Each test opens the room through the shared
 * fixture, acts by taps or by feeding digits straight to the code window, and runs frames for
 * whatever is timed. Outcomes are read from the saved state, the episode's times and what is
 * visible. A code that takes effect empties the window, while one whose condition fails leaves its
 * digits there, and many checks rest on that difference.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "arcadeFixture.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/platform/files.hpp"
#include "waitingroom/zerUdav.hpp"

namespace {

using waitingroom::ZizizOzod;

// Adds short cuts for typing codes, naming the current track and reading the test clock.
class SelectionTest : public roomtest::ArcadeFixture
{
  protected:
    // Hands each digit to the room directly, without taps or frames, so a code takes effect before
    // this returns. The string may hold digits only.
    void enter(const std::string& digits)
    {
        for (char c : digits)
            room().secret(c - '0');
    }
    // The file name, without folder or extension, of the track on channel 1, or an empty string
    // when there is none.
    std::string music()
    {
        auto sound = engine().audio().soundOn(1);
        return sound ? std::filesystem::path(sound->path()).stem().string() : "";
    }
    std::int64_t now() { return clock->now(); }
};

TEST_F(SelectionTest, theSelectionScreenComesAtTheEndOfTheBootWithItsPreviewsAndTheEject)
{
    episode()["time"] = now() + 600;
    game.gfx.console->minigame();
    // The boot is checked on both sides of its end: nothing selectable after 2400 ms, everything
    // after 2600.
    play(2400);
    EXPECT_FALSE(shows("grpSelect"));
    play(200);
    for (const char* name : {"grpSelect", "xqZizizOzod", "xqZerUdav", "xqRuzevuDuze", "eject"})
        EXPECT_TRUE(shows(name)) << name;
    EXPECT_FALSE(room().clock()->isVisible) << "the selection screen shows no clock";
    tapOn("xqZerUdav");
    EXPECT_TRUE(dynamic_cast<waitingroom::zerUdav::ZerUdav*>(room().running().get()));
    EXPECT_FALSE(room().selectScreen()->isVisible);
    EXPECT_TRUE(shows("eject"));
}

TEST_F(SelectionTest, theKitchenCodeNeedsZerUdavAndItsBestOfAHundredAndEjectKeepsItsCombo)
{
    openRoom();
    tapOn("xqZerUdav"); // a new kitchen starts from 0
    core::Json& kitchen = core::table(core::table(state(), "minigame"), "zerUdav");
    kitchen["combo"] = 40;
    // One below the limit of 100, so the code is refused and the combo of 40 stays. With a best of
    // 120 the same code lifts it to 100.
    kitchen["maxCombo"] = 99;
    enter("123142");
    EXPECT_EQ(core::integer(kitchen, "combo"), 40) << "a best below 100";
    EXPECT_EQ(room().typedCode(), "123142");
    kitchen["maxCombo"] = 120;
    room().clearTypedCode();
    enter("123142");
    EXPECT_EQ(core::integer(kitchen, "combo"), 100);
    EXPECT_TRUE(core::flag(state(), "sc123142"));
    tapOn("eject");
    EXPECT_FALSE(room().running());
    EXPECT_EQ(core::integer(kitchen, "combo"), 100) << "only ZizizOzod's combo goes back to 0";
}

TEST_F(SelectionTest, theLogoBobsAndAVegetableDropsEveryHundredTicks)
{
    openRoom();
    auto& select = *room().selectScreen();
    const float start = select.xqLogoBright->y;
    float lowest = start, highest = start;
    int drops = 0;
    bool wasShown = select.ycVeg->isVisible;
    // 400 ticks of 17 ms are 6.8 seconds, enough for several drops and for both ends of the logo's
    // movement.
    for (int tick = 0; tick < 400; ++tick) {
        play(17);
        lowest = std::min(lowest, select.xqLogoBright->y);
        highest = std::max(highest, select.xqLogoBright->y);
        // Adds one only when the vegetable goes from hidden to shown, so a drop lasting many ticks
        // counts once.
        drops += select.ycVeg->isVisible && !wasShown;
        wasShown = select.ycVeg->isVisible;
    }
    EXPECT_NEAR(highest - lowest, 2.5, 0.6);
    // Two is a loose minimum: a drop every hundred ticks would give up to four in this time.
    EXPECT_GE(drops, 2);
}

TEST_F(SelectionTest, ejectSwitchesTheShooterOffResetsItsComboAndRebootsToTheSelection)
{
    openRoom();
    ZizizOzod& shooter = startShooter();
    std::weak_ptr<core::Screen> running = room().running();
    // The kitchen's combo is set as well, to show that ejecting the shooter resets only the
    // shooter's own.
    core::table(core::table(state(), "minigame"), "zerUdav")["combo"] = 7;
    shooterRecord()["combo"] = 12;
    EXPECT_TRUE(shows("eject")) << "the eject button stays free during a game";
    EXPECT_TRUE(shooter.touchscreen);
    tapOn("eject");
    EXPECT_FALSE(room().running());
    EXPECT_TRUE(running.expired()) << "the game is gone, not kept alive somewhere";
    EXPECT_EQ(savedCombo(), 0);
    EXPECT_EQ(core::integer(core::table(core::table(state(), "minigame"), "zerUdav"), "combo"), 7);
    EXPECT_EQ(room().clock()->parent(), room().screen().get());
    EXPECT_FALSE(room().clock()->isVisible);
    EXPECT_FALSE(roomtest::findVisible(console(), "touchRect1")) << "the touch layer left with the game";
    EXPECT_TRUE(game.data.temp.flags.suspended);
    EXPECT_TRUE(room().switchOffPicture());
    // The reboot is followed from the eject: the shrinking picture at 50 ms, gone by 600, the boot
    // picture at 1600 and the selection screen at 3600. The suspended flag stays set until the
    // end.
    play(50);
    roomtest::shoot(engine(), "waitingroom-eject"); // the game's last picture shrinking to a line
    play(550);
    EXPECT_FALSE(room().switchOffPicture()) << "the switch-off picture is gone after 500 ms";
    play(1000);
    EXPECT_TRUE(room().bootPicture()->isVisible);
    EXPECT_FALSE(room().selectScreen()->isVisible);
    play(2000);
    EXPECT_FALSE(game.data.temp.flags.suspended);
    EXPECT_TRUE(shows("grpSelect"));
    EXPECT_TRUE(shows("eject"));

    // Again with no game running: the same reboot.
    tapOn("eject");
    play(3600);
    EXPECT_TRUE(shows("grpSelect"));
    EXPECT_FALSE(game.data.temp.flags.suspended);
}

TEST_F(SelectionTest, theEjectHidesOnTheSelectionScreenWhenItMeetsTheLogo)
{
    openRoom();
    auto& select = *room().selectScreen();
    select.xqLogoDark->x += 200; // as a narrow screen brings the button over the logo
    // Whether the button shows is worked out anew at each call, so the test calls it again after
    // every change. The overlap with the logo matters only while the selection screen is visible.
    room().showEject();
    EXPECT_FALSE(room().ejectButton()->isVisible);
    select.isVisible = false; // during a game
    room().showEject();
    EXPECT_TRUE(room().ejectButton()->isVisible);
}

TEST_F(SelectionTest, theCodeWindowKeepsTheLastSixDigitsAndAFailedGuardKeepsThem)
{
    openRoom();
    // Seven digits go into a window of six, so the first one falls out: 1234123 leaves 234123.
    enter("1234123");
    EXPECT_EQ(room().typedCode(), "234123");
    room().clearTypedCode();
    enter("341122"); // a ZizizOzod code on the selection screen
    EXPECT_EQ(room().typedCode(), "341122");
    EXPECT_FALSE(core::flag(state(), "sc341122"));
    // The refused digits still take part in the window: 341122 followed by 3 becomes 411223.
    enter("3");
    EXPECT_EQ(room().typedCode(), "411223");
}

TEST_F(SelectionTest, theBlankButtonsAreThePad)
{
    openRoom();
    for (const char* name : {"blank1", "blank2", "blank3", "blank4"}) {
        auto button = console().buttons->button(name);
        ASSERT_TRUE(button) << name;
        auto box = button->contentBounds();
        engine().input().injectTap({(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2});
        // Runs a frame after each tap, so that the four digits arrive separately and in order.
        play(20);
    }
    EXPECT_EQ(room().typedCode(), "1234");
}

TEST_F(SelectionTest, theBonusCodeEndsTheWaitOncePerDayAndNotAfterTheWait)
{
    // The wait ended ten seconds ago, so there is nothing left to shorten.
    openRoom(-10);
    enter("242131");
    EXPECT_FALSE(core::flag(state(), "sc242131")) << "the wait is over: nothing, and the code stays available";
    EXPECT_EQ(room().typedCode(), "242131");

    room().clearTypedCode();
    episode()["time"] = now() + 900;
    episode()["realTime"] = now() + 900;
    episode()["bonusTime"] = 0;
    // With 900 seconds left, the code puts all 900 into bonusTime and brings realTime to the
    // present.
    enter("242131");
    EXPECT_TRUE(core::flag(state(), "sc242131"));
    EXPECT_EQ(core::integer(episode(), "bonusTime"), 900);
    EXPECT_EQ(core::integer(episode(), "realTime"), now());
    EXPECT_EQ(room().typedCode(), "");

    // Cleared so that a second grant would show up as a value other than 0.
    episode()["bonusTime"] = 0;
    enter("242131");
    EXPECT_EQ(core::integer(episode(), "bonusTime"), 0) << "once a day";
    EXPECT_EQ(room().typedCode(), "242131");
}

TEST_F(SelectionTest, theEndOfWaitCodeNeedsArmingEachTime)
{
    openRoom(1800);
    // Without the arming code this one changes nothing. Once armed it moves the end of the wait
    // itself to the present, instead of adding bonus seconds, and uses the arming up.
    enter("221344");
    EXPECT_GT(core::integer(episode(), "time"), now()) << "not armed";
    enter("432411");
    EXPECT_TRUE(game.data.temp.flags.sc432411);
    EXPECT_EQ(room().typedCode(), "");
    enter("221344");
    EXPECT_EQ(core::integer(episode(), "time"), now());
    EXPECT_EQ(core::integer(episode(), "realTime"), now());
    EXPECT_FALSE(game.data.temp.flags.sc432411);
    play(100);
    EXPECT_TRUE(shows("transmission")) << "the clock shows zero and the notice follows";

    episode()["time"] = now() + 600;
    enter("221344");
    EXPECT_EQ(core::integer(episode(), "time"), now() + 600) << "used up: it needs arming again";
}

TEST_F(SelectionTest, theShooterCodesWorkOnlyWhileItRuns)
{
    openRoom();
    ZizizOzod& shooter = startShooter();
    enter("341122");
    EXPECT_EQ(shooter.vars.powerup, "splitter");
    EXPECT_TRUE(core::flag(state(), "sc341122"));
    enter("224413");
    EXPECT_TRUE(shooter.vars.sillyMode);
    EXPECT_TRUE(core::flag(state(), "sc224413"));
    // A code meant for another game is ignored: its flag stays unset although all six digits are
    // right.
    enter("123142"); // Zer Udav's code, with ZizizOzod running
    EXPECT_FALSE(core::flag(state(), "sc123142"));
}

TEST_F(SelectionTest, theJukeboxStartsAtEitherEndAndWraps)
{
    const auto listing = engine::platform::listFolder(engine().files().resourcePath("audio/music"));
    // With a single track, wrapping round could not be told from staying put.
    ASSERT_GE(listing.size(), 2u);
    // Cuts the last four characters, a dot and a three-letter extension, so the name compares with
    // what music() returns.
    auto stem = [](const std::string& name) { return name.substr(0, name.size() - 4); };
    openRoom();
    enter("323224");
    EXPECT_EQ(music(), stem(listing.back())) << "previous first: the last track";
    enter("323221");
    EXPECT_EQ(music(), stem(listing.front())) << "next from the last wraps to the first";
    enter("323224");
    EXPECT_EQ(music(), stem(listing.back())) << "previous from the first wraps to the last";
    EXPECT_EQ(room().typedCode(), "");
}

TEST_F(SelectionTest, theFinishedFormHostsTheGamesWithoutAClock)
{
    // Replaces the room the fixture made with the form that has no clock. The game and the eject
    // must then work without one, and the boot and reboot take the same times as before.
    game.gfx.minigame = waitingroom::newDidarudevivaz(game, console(), true);
    play(2600);
    ASSERT_FALSE(room().clock());
    ZizizOzod& shooter = startShooter();
    EXPECT_EQ(shooter.asteroids.size(), 1u);
    engine().input().injectTap({256, 150});
    play(4000);
    tapOn("eject");
    EXPECT_FALSE(room().running());
    play(3600);
    EXPECT_TRUE(shows("grpSelect"));
}

} // namespace
