/*
 * Plays the season1 phone intro through taps and simulated time, from boot to the title cards.
 * Taps go through the engine's input and need a frame to arrive, and advancing the time moves the
 * banner, the log and the title cards along. What the phone remembers sits in the state's phoneos
 * table, so tests look both at the screen and at that table. boot has to run before phone() is
 * used, and the waits in a test build on each other, so changing one shifts the later checks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/platform.hpp"
#include "intro/intro.hpp"
#include "intro/phoneState.hpp"
#include "intro/season1.hpp"
#include "phoneFixture.hpp"
#include "shell/console.hpp"

namespace {

using core::Json;

class PhoneTest : public introtest::PhoneFixture
{
  protected:
    void boot()
    {
        game.gfx.console->intro("season1");
        advance(2900); // the progress bar fills in 2.8 s
        ASSERT_TRUE(game.gfx.intro);
    }
    // Use it only between boot and the moment game.gfx.intro is dropped: it dereferences that
    // pointer, and the unchecked cast relies on boot having started season1.
    intro::Season1Phone& phone() { return static_cast<intro::Season1Phone&>(*game.gfx.intro); }
    Json& phoneos() { return core::table(state(), "phoneos"); }

    int vibrations() { return static_cast<engine::platform::HeadlessPlatform&>(engine().platform()).vibrations; }
    std::string statusTime() { return phone().timeText->text(); }
    // The banner's top edge against the status bar's bottom: above it while tucked away.
    bool bannerDown() { return phone().notification && phone().notification->y > phone().statusBottom(); }
};

TEST_F(PhoneTest, bootsHomeWithTheDefaultsAndTheAmbience)
{
    boot();
    EXPECT_TRUE(shows("icon_messages"));
    EXPECT_EQ(statusTime(), "11:59 PM");
    EXPECT_EQ(phone().dateText->text(), "December 31, 2019");
    EXPECT_TRUE(engine().platform().keepAwake());
    EXPECT_TRUE(playing("campWind"));
    EXPECT_TRUE(playing("padloop"));
    // Nothing of the phone is saved before midnight.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "documents" / "save.json") &&
                 core::field(*game.data.load("save"), "phoneos").contains("time"));
}

TEST_F(PhoneTest, theThirdConversationFirstThenTwoMoreAppsStrikesMidnightOnTheSecond)
{
    boot();
    ASSERT_TRUE(tap("icon_messages"));
    ASSERT_TRUE(tap("inbox_tovi"));
    EXPECT_TRUE(shows("message_tovi"));
    EXPECT_FALSE(shows("message_mom"));
    ASSERT_TRUE(tap("button_HOME"));
    // The flags so far are messages and tovi; photos is the third, and clock below is the fourth
    // that midnight needs.
    ASSERT_TRUE(tap("icon_photos"));
    EXPECT_EQ(core::integer(phoneos(), "time"), 1); // three flags: not yet
    ASSERT_TRUE(tap("button_HOME"));
    ASSERT_TRUE(tap("icon_clock"));
    EXPECT_EQ(core::integer(phoneos(), "time"), 2);
    EXPECT_EQ(statusTime(), "12:00 AM");
    EXPECT_EQ(phone().dateText->text(), "January 1, 2020");
    EXPECT_EQ(core::integer(core::field(*game.data.load("save"), "phoneos"), "time"), 2); // saved at midnight

    const int before = vibrations();
    // Still hidden after 900 ms, down by 1600 ms: the two checks bracket the banner's delay and
    // slide.
    advance(900);
    EXPECT_FALSE(bannerDown());
    advance(200 + 500);
    EXPECT_TRUE(bannerDown());
    EXPECT_EQ(vibrations(), before + 1);
    EXPECT_TRUE(playing("fileUnlock"));
    advance(5500);
    EXPECT_FALSE(bannerDown()); // back up under the bar
    // The waits since midnight add up to 900 + 200 + 500 + 5500 = 7100 ms, so this one ends 600 ms
    // past the 30 s mark, when the banner has had time to slide down.
    advance(30000 - 7100 + 600);
    EXPECT_TRUE(bannerDown()); // and again every 30 s
    EXPECT_EQ(vibrations(), before + 2);

    roomtest::shoot(engine(), "phone-midnight-banner");
    ASSERT_TRUE(tap("notification"));
    EXPECT_TRUE(shows("rozazidir_2"));
}

TEST_F(PhoneTest, rozazidirTwiceBeforeMidnightGoesStraightToTheFinalSequence)
{
    boot();
    ASSERT_TRUE(tap("icon_rozazidir"));
    EXPECT_TRUE(shows("rozazidir_1"));
    EXPECT_TRUE(shows("logRow2"));
    advance(2000);
    EXPECT_FALSE(shows("logRow2"));
    EXPECT_TRUE(playing("clickOff"));
    advance(11000);
    EXPECT_FALSE(shows("logRow7"));
    EXPECT_TRUE(playing("error"));
    roomtest::shoot(engine(), "phone-rozazidir");

    ASSERT_TRUE(tap("button_HOME"));
    // One visit leaves the clock alone. The second strikes midnight although no conversation was
    // opened, so it does not go by the four flags.
    EXPECT_EQ(core::integer(phoneos(), "time"), 1);
    ASSERT_TRUE(tap("icon_rozazidir"));
    EXPECT_EQ(core::integer(phoneos(), "time"), 2);
    EXPECT_TRUE(shows("rozazidir_2"));
    EXPECT_TRUE(intro::visited(phoneos(), "final"));
    // A normal midnight has its banner down within 1.6 s, so after 2 s a missing banner is not
    // merely late.
    advance(2000);
    EXPECT_FALSE(phone().notification); // its timers were cancelled at once: no banner

    // The home button is dead from the final sequence on.
    ASSERT_TRUE(tap("button_HOME"));
    EXPECT_TRUE(shows("rozazidir_2"));

    // Row 7 at 13.5 s, Rozazidir 2 two seconds later, the title cards 27.9 s after that.
    advance(15500 - 2000 - 40);
    // The wait above leaves out the 2000 ms already spent and 20 ms for each of the two taps, so
    // the time is now 15.5 s after the icon was tapped.
    EXPECT_TRUE(shows("rozazidir_3"));
    advance(28000);
    EXPECT_FALSE(shows("rozazidir_3"));
    EXPECT_FALSE(shows("button_HOME"));
    advance(1000);
    EXPECT_TRUE(shows("titleCards"));
    roomtest::shoot(engine(), "phone-title-card-maker");
    advance(12000);
    EXPECT_TRUE(shows("vantorel"));
    advance(3000); // the wipe has uncovered the logo
    roomtest::shoot(engine(), "phone-title-card-logo");
    advance(4000);
    EXPECT_TRUE(core::flag(state(), "firstContact"));
    EXPECT_TRUE(core::flag(game.data.settings, "firstContact"));
    EXPECT_FALSE(game.gfx.intro); // the scene's switch dropped the phone
    EXPECT_FALSE(engine().platform().keepAwake());
}

TEST_F(PhoneTest, aSecondMidnightLeavesNoTimerBehindTheBanner)
{
    boot();
    phone().timers.cancelAll();
    // With the phone's own timers cancelled first, base counts just the timers of others. If the
    // second notify lost the handle of the first one's timer, cancelAll would miss it and the
    // count would end above base.
    const std::size_t base = engine().timers().activeCount();
    phone().notify(true);
    phone().notify(true); // Rozazidir seen before the banner is tapped
    phone().timers.cancelAll();
    EXPECT_EQ(engine().timers().activeCount(), base);
}

TEST_F(PhoneTest, tappingTheBannerAfterRozazidirPlaysToTheTitlesAndBeyond)
{
    boot();
    ASSERT_TRUE(tap("icon_rozazidir"));
    ASSERT_TRUE(tap("button_HOME"));
    phone().notify(true);
    advance(1600);
    ASSERT_TRUE(bannerDown());
    ASSERT_TRUE(tap("notification"));
    EXPECT_TRUE(shows("rozazidir_2"));
    advance(15500 + 28000 + 1000 + 12000 + 7000);
    EXPECT_FALSE(game.gfx.intro); // the phone is gone; the banner's repeat must not fire into it
    // A minute covers two rounds of the banner's 30 s repeat, so a timer left behind would fire in
    // it.
    advance(60000);
    EXPECT_TRUE(core::flag(state(), "firstContact"));
}

TEST_F(PhoneTest, phoneSoundsOffSilencesClicksAndTheBannerButNotTheVibrationOrRozazidir)
{
    boot();
    ASSERT_TRUE(tap("icon_settings"));
    ASSERT_TRUE(tap("settings_option3"));
    EXPECT_EQ(core::integer(phoneos(), "settingSounds"), 2);
    advance(1000); // let the clicks so far end
    ASSERT_TRUE(tap("button_HOME"));
    EXPECT_FALSE(playing("clickOn"));
    ASSERT_TRUE(roomtest::injectTapOn(engine(), "icon_rozazidir"));
    advance(20);
    // The icon itself must be silent in this frame; the clickOff heard two seconds later comes
    // from Rozazidir's page.
    EXPECT_FALSE(playing("clickOff"));
    advance(2000);
    EXPECT_TRUE(playing("clickOff")); // Rozazidir clicks whatever the setting

    phone().notify(true);
    // Read after notify and before the wait, so the one vibration counted is the banner's.
    const int before = vibrations();
    advance(1100);
    EXPECT_EQ(vibrations(), before + 1);
    EXPECT_FALSE(playing("fileUnlock"));
}

TEST_F(PhoneTest, theTwentyFourHourFormSurvivesARestartAfterMidnight)
{
    boot();
    ASSERT_TRUE(tap("icon_settings"));
    ASSERT_TRUE(tap("settings_option1"));
    EXPECT_EQ(statusTime(), "23:59");
    // Midnight writes the phone to the save, and with it the 24-hour setting that the restart
    // below depends on.
    phone().notify(true);
    EXPECT_EQ(statusTime(), "00:00");

    // A restart: the state as saved, a new phone.
    game.gfx.intro->clear();
    game.gfx.intro = nullptr;
    state() = *game.data.load("save");
    boot();
    EXPECT_EQ(statusTime(), "00:00");
    advance(1100 + 500);
    EXPECT_TRUE(bannerDown()); // a phone past midnight boots into a forced midnight
    ASSERT_TRUE(tap("icon_clock"));
    EXPECT_TRUE(shows("alarm_rozazidir"));
    // A second after the tap the blink is in its hidden phase; another blink period would need
    // another wait.
    advance(1000);
    EXPECT_FALSE(shows("alarm_rozazidir")); // blinking
}

TEST_F(PhoneTest, theMusicRowTogglesItsSongAndTheAmbience)
{
    boot();
    ASSERT_TRUE(tap("icon_music"));
    ASSERT_TRUE(tap("clairdelune"));
    EXPECT_EQ(core::text(phoneos(), "nowPlaying"), "clairdelune");
    // The song is expected on channel 1. Wind and pad keep their own channels and are paused, not
    // stopped, so they can go on when the song ends.
    EXPECT_TRUE(engine().audio().isPlaying(1));
    EXPECT_TRUE(engine().audio().isPaused(phone().wind.channel()));
    EXPECT_TRUE(engine().audio().isPaused(phone().padLoop.channel()));
    ASSERT_TRUE(tap("clairdelune"));
    EXPECT_FALSE(phoneos().contains("nowPlaying"));
    EXPECT_FALSE(engine().audio().isPlaying(1));
    EXPECT_FALSE(engine().audio().isPaused(phone().wind.channel()));
    ASSERT_TRUE(tap("clairdelune"));
    EXPECT_EQ(core::text(phoneos(), "nowPlaying"), "clairdelune");
    // Leaving the app stops the song and brings the ambience back.
    ASSERT_TRUE(tap("button_HOME"));
    EXPECT_FALSE(engine().audio().isPlaying(1));
    EXPECT_FALSE(engine().audio().isPaused(phone().padLoop.channel()));
    EXPECT_FALSE(phoneos().contains("nowPlaying"));
}

TEST_F(PhoneTest, aPressThatSlidesOffDoesNotAct)
{
    boot();
    auto icon = roomtest::findVisible(engine().display().stage(), "icon_photos");
    ASSERT_TRUE(icon);
    auto box = icon->contentBounds();
    engine::Point centre{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
    // The finger goes down on the icon's centre and comes up 200 units to its right. An icon that
    // acted on the press alone would mark photos as visited and fail below.
    engine().input().injectTouch(engine::Phase::began, centre);
    engine().input().injectTouch(engine::Phase::moved, {centre.x + 200, centre.y});
    engine().input().injectTouch(engine::Phase::ended, {centre.x + 200, centre.y});
    advance(20);
    EXPECT_FALSE(intro::visited(phoneos(), "photos"));
    EXPECT_TRUE(shows("icon_photos"));
}

TEST_F(PhoneTest, screenshotsOfHomeAndMessages)
{
    boot();
    roomtest::shoot(engine(), "phone-home");
    ASSERT_TRUE(tap("icon_messages"));
    roomtest::shoot(engine(), "phone-messages");
    ASSERT_TRUE(tap("button_HOME"));
    ASSERT_TRUE(tap("icon_photos"));
    ASSERT_TRUE(tap("thumbnail_peanut"));
    EXPECT_TRUE(shows("photo_peanut"));
    roomtest::shoot(engine(), "phone-photos");
    ASSERT_TRUE(tap("button_HOME"));
    ASSERT_TRUE(tap("icon_settings"));
    roomtest::shoot(engine(), "phone-settings");
    ASSERT_TRUE(tap("button_HOME"));
    ASSERT_TRUE(tap("icon_music"));
    roomtest::shoot(engine(), "phone-music");
}

} // namespace
