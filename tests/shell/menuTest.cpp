/*
 * Drives the menu the way a player does, by tapping named objects and letting time pass, and
 * checks both what it shows and what it does to the screen beneath. The fixture installs the menu
 * on the console; the same console call opens and closes it, and taking a null screen means
 * nothing lies beneath. Tests then compare state from before, during and after the menu: timers,
 * typed text, music, physics, saved files. The log and settings pages slide in, so a test must
 * advance past the slide before it taps there.
 */
#include "../story/sceneFixture.hpp"
#include "../waitingroom/screenHelpers.hpp"

#include "core/startup.hpp"
#include "engine/physics/world.hpp"
#include "engine/platform/platform.hpp"
#include "service/gamecenter.hpp"
#include "shell/menu.hpp"
#include "waitingroom/minigame.hpp"

namespace {

namespace fs = std::filesystem;

// The menu over the fixture episode's scene on the real content: 71 log entries, the built icons.
class MenuTest : public scenetest::SceneFixture
{
  protected:
    // The game keeps only a pointer to the platform member, so a test may change platform.info
    // afterwards; mainPageIconsPerPlatform depends on that.
    MenuTest()
    {
        game.platform = &platform;
        game.data.loadContent();
        shell::installMenu(*game.gfx.console);
    }

    // Null while no menu is open. The pointer does not own the menu, so ask again after anything
    // that may have closed it.
    shell::Menu* menu() { return game.gfx.menu ? game.gfx.menu.get().get() : nullptr; }
    // This is a toggle: with a menu already open, the same call closes it.
    void openMenu(core::Screen* below) { game.gfx.console->menu(below); }

    // A tap on the named object through the whole input path, as a finger (or the bot) gives it.
    void tap(const std::string& name)
    {
        // A failed ASSERT leaves only this helper. The test is marked failed but carries on with
        // its next line.
        ASSERT_TRUE(roomtest::injectTapOn(engine, name)) << name << " is not shown";
        // Dispatching here makes the effect of the tap visible to the next check without advancing
        // time.
        engine.input().dispatchQueued();
    }
    bool shown(const std::string& name) { return roomtest::findVisible(engine.display().stage(), name) != nullptr; }
    // Falls back to an empty string when the menu or its centred text is gone, so a comparison
    // fails readably instead of dereferencing null.
    std::string label() { return menu() && menu()->centeredText ? menu()->centeredText->text() : std::string(); }
    // Waits until the menu's text object has typed its line.
    void typed()
    {
        // At most 400 steps of 50 ms, 20 seconds in all, so a line that never finishes cannot hang
        // the test. The menu must be open.
        for (int i = 0; i < 400 && menu()->text->flags.saying; ++i)
            advance(50);
    }
    // Writes straight into the game state, under entry numbers as string keys. Entries count from
    // 1, so "entry1" is unlockables[0]. The tests call this before they open the log.
    void unlock(std::initializer_list<int> numbers, std::initializer_list<int> read = {})
    {
        for (int n : numbers)
            core::table(state(), "unlocked")[std::to_string(n)] = true;
        for (int n : read)
            core::table(state(), "readData")[std::to_string(n)] = true;
    }
    void openLog()
    {
        openMenu(nullptr);
        tap("Log");
        advance(300 + 200 + 50); // icons fold away, the grid slides in, taps are let in
    }
    // Tests delete this file and look for it again to learn whether a particular tap saved.
    fs::path saveFile() const { return root / "documents" / "save.json"; }

    engine::platform::HeadlessPlatform platform;
};

// The menu must stop what was running and, on closing, start again only that. The probe timer, the
// half-typed line and the music stand for what ran; the "scroll" timer stands for what was already
// still.
TEST_F(MenuTest, overTheSceneItFreezesExactlyWhatRanAndThawsIt)
{
    openScene("s1e2");
    nextLine(); // the first line only sets the scene up
    nextLine(); // "EIN: Hello, Commander." starts typing
    advance(3);
    ASSERT_TRUE(text().flags.saying);
    int probe = 0;
    // Would fire about 25 times in the 2500 ms spent under the menu if it were not frozen.
    scene()->timers.add("probe", engine.timers().every(100, [&probe] { ++probe; }));
    scene()->timers.pause("scroll"); // already still before the menu: it must stay so
    // Kept so that closing is checked against the value before the menu, not against a fixed one.
    const float touchAlpha = scene()->touchscreen->alpha;

    openMenu(scene());
    ASSERT_TRUE(menu());
    // Glyph count and line number together pin the typing position: a running timer would raise
    // the first, a tap reaching the scene could change the second.
    const std::size_t glyphs = text().text.size();
    const int line = text().line;
    EXPECT_FALSE(text().isVisible);
    EXPECT_EQ(scene()->touchscreen->alpha, 0);
    EXPECT_TRUE(engine.audio().isPaused(core::kMusicChannel));
    advance(2000);
    engine.input().injectTap({256, 100}); // on the scene: the menu's background takes it
    engine.input().dispatchQueued();
    advance(500);
    EXPECT_EQ(probe, 0);
    EXPECT_EQ(text().text.size(), glyphs);
    EXPECT_EQ(text().line, line);
    EXPECT_EQ(label(), "Mission Computer");

    tap("Back");
    EXPECT_FALSE(menu());
    EXPECT_TRUE(text().isVisible);
    EXPECT_EQ(scene()->touchscreen->alpha, touchAlpha);
    EXPECT_FALSE(engine.audio().isPaused(core::kMusicChannel));
    // A thaw that resumed every timer would fail here.
    EXPECT_TRUE(scene()->timers.get("scroll").isPaused());
    advance(1000);
    // A 100 ms timer has room for about ten shots in 1000 ms; asking for more than five leaves
    // slack for frame steps.
    EXPECT_GT(probe, 5);
    EXPECT_GT(text().text.size(), glyphs); // the line types on from where it stood
    EXPECT_EQ(text().line, line);
}

TEST_F(MenuTest, theMenuSwitchRefusesWhileSuspendedAndTheMenuRefusesShopRestartAndMorvane)
{
    openScene("s1e2");
    game.data.temp.flags.suspended = true;
    // The call returns true although no menu opens, so its result does not tell whether one is
    // open.
    EXPECT_TRUE(game.gfx.console->menu(scene()));
    EXPECT_FALSE(menu());
    EXPECT_TRUE(text().isVisible);

    game.data.temp.flags.suspended = false;
    openMenu(scene());
    ASSERT_TRUE(menu());
    // None of the three may take effect under the menu: the scene and the menu must both survive
    // and no alert may appear.
    game.gfx.console->shop("title");
    game.gfx.console->restart();
    game.gfx.console->morvane();
    EXPECT_TRUE(game.gfx.game);
    EXPECT_TRUE(menu());
    EXPECT_FALSE(engine.alerts().isShown());
    // While the static or an effect runs, the menu's own toggle cannot close it either.
    game.data.temp.flags.suspended = true;
    game.gfx.console->menu(scene());
    EXPECT_TRUE(menu());
    game.data.temp.flags.suspended = false;
    // The same call that was refused two lines earlier now closes the menu, so the suspended flag
    // alone made the difference.
    game.gfx.console->menu(scene());
    EXPECT_FALSE(menu());
}

// Visible icons stand 102.4 apart, counted from the left, and a hidden one leaves no gap. Without
// GameCenter on Android, Settings moves from 307.2 to 204.8 and Back from 409.6 to 307.2.
TEST_F(MenuTest, mainPageIconsPerPlatform)
{
    struct Row
    {
        const char* platform;
        float log, gameCenter, settings, back; // content x of each icon; 0 = hidden
    };
    const Row rows[] = {
        {"iPhone OS", 102.4f, 204.8f, 307.2f, 409.6f},
        {"Linux", 102.4f, 204.8f, 307.2f, 409.6f}, // the desktop's own game service follows iOS
        {"Android", 102.4f, 0, 204.8f, 307.2f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.platform);
        // Changed while no menu is open; each row then opens a menu of its own.
        platform.info.platformName = row.platform;
        openMenu(nullptr);
        ASSERT_TRUE(menu());
        const std::pair<const char*, float> icons[] = {
            {"Log", row.log}, {"GameCenter", row.gameCenter}, {"Settings", row.settings}, {"Back", row.back}};
        for (const auto& [name, x] : icons) {
            SCOPED_TRACE(name);
            auto icon = roomtest::findVisible(engine.display().stage(), name);
            ASSERT_EQ(icon != nullptr, x != 0);
            if (icon) {
                auto box = icon->contentBounds();
                EXPECT_NEAR((box.xMin + box.xMax) / 2, x, 0.01);
                EXPECT_NEAR(box.xMax - box.xMin, 96, 0.01);
            }
        }
        EXPECT_FALSE(menu()->returnButton); // nothing beneath to leave
        // The second call closes the menu, so the next row starts without one.
        openMenu(nullptr);
        EXPECT_FALSE(menu());
    }
}

// A page has 24 cells, so pages start at entries 1, 25 and 49. The 24th cell belongs to the right
// arrow, which is why page 1 ends at 23 and page 2 at 47; page 3 ends with the last entry, 71.
TEST_F(MenuTest, logPagesHaveTheirArrowsOnTheNineteenthAndTwentyFourthCells)
{
    ASSERT_EQ(game.data.unlockables.size(), 71u);
    openLog();
    EXPECT_EQ(label(), "Ship Log");
    struct Row
    {
        int page;
        int firstShown, lastShown; // entry numbers of the page
        bool left, right;
    };
    const Row rows[] = {{1, 1, 23, false, true}, {2, 25, 47, true, true}, {3, 49, 71, true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        // The log opens on page 1, so only the later rows turn a page.
        if (row.page > 1) {
            tap("rightArrow");
            advance(20);
        }
        EXPECT_EQ(menu()->logPage.number, row.page);
        EXPECT_EQ(shown("leftArrow"), row.left);
        EXPECT_EQ(shown("rightArrow"), row.right);
        // Goes through every entry, not just those of the page, so one left over from the previous
        // page is caught too.
        for (int i = 1; i <= 71; ++i) {
            const bool onPage = i >= row.firstShown && i <= row.lastShown && !shell::isArrowCell(i);
            EXPECT_EQ(shown("entry" + std::to_string(i)), onPage) << i;
        }
    }
    auto left = roomtest::findVisible(engine.display().stage(), "leftArrow");
    // A negative scale mirrors the image, so the arrow points the other way.
    EXPECT_EQ(left->xScale, -1);
    const auto box = left->contentBounds();
    // the 19th cell: first column, last row
    EXPECT_NEAR((box.xMin + box.xMax) / 2, 256 - 64, 0.01);
    // Four rows 52.8 apart are centred on 128, which puts the last one 1.5 steps below: 128 + 79.2
    // = 207.2.
    EXPECT_NEAR((box.yMin + box.yMax) / 2, 128 + 1.5 * 52.8, 0.01);
    tap("leftArrow");
    advance(20);
    EXPECT_EQ(menu()->logPage.number, 2);
}

// On an unlocked entry the first tap selects and the second starts the reading. On a locked one
// the hint must stay through further taps, and the entry must not be marked read.
TEST_F(MenuTest, aLockedEntryShowsItsHintAndNeverOpens)
{
    openLog();
    // Index 2 is entry 3, because entry numbers start at 1.
    const auto& entry = game.data.unlockables[2];
    tap("entry3");
    EXPECT_EQ(label(), entry.toUnlock);
    tap("entry3");
    advance(500);
    tap("logArea");
    advance(500);
    EXPECT_EQ(label(), entry.toUnlock);
    EXPECT_FALSE(menu()->text->raw_text);
    EXPECT_FALSE(core::truthy(core::field(core::field(state(), "readData"), "3")));
}

TEST_F(MenuTest, readingAnUnreadEntryMarksItReadAndSavesOnce)
{
    unlock({1, 2}, {2});
    openLog();
    const auto& entry = game.data.unlockables[0];
    // Entries 1 and 2 are unlocked and 2 is already read, so only 1 counts as unread.
    EXPECT_EQ(menu()->logPage.unread.size(), 1u);
    EXPECT_TRUE(menu()->logPage.unread.contains(1));

    tap("entry1");
    EXPECT_EQ(label(), entry.unlocked);
    // Removed between the two taps, so the file found below can only come from the second one.
    fs::remove(saveFile());
    tap("entry1"); // the selected entry again: read it
    EXPECT_TRUE(menu()->logPage.unread.empty());
    // The centred title gives way to the entry's text.
    EXPECT_FALSE(menu()->centeredText);
    ASSERT_TRUE(fs::exists(saveFile()));
    auto saved = game.data.load("save");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(core::truthy(core::field(core::field(*saved, "readData"), "1")));

    // every tap on the page moves one line on; after the last the text goes and so do the marks
    std::size_t lines = 1;
    // The guard ends the loop after 40 taps should the reading never finish.
    for (int guard = 0; guard < 40 && menu()->logPage.reading; ++guard) {
        typed();
        const char* where[] = {"entry1", "logArea", "logConsole"}; // the cell, the page, the text window
        tap(where[guard % 3]);
        if (menu()->logPage.reading)
            ++lines;
    }
    EXPECT_EQ(lines, entry.text.size());
    EXPECT_EQ(menu()->logPage.selected, 0);
    EXPECT_FALSE(menu()->text->raw_text);

    // Cleared again so that a second save would show.
    fs::remove(saveFile());
    tap("entry1");
    tap("entry1");
    EXPECT_EQ(menu()->logPage.reading, 1);
    EXPECT_FALSE(fs::exists(saveFile())); // read before: nothing new to save
}

// Everything tied to the selected entry goes at once with the tap on the arrow: reading,
// selection, text and title. No time is advanced before the checks.
TEST_F(MenuTest, turningThePageStopsTheReading)
{
    unlock({1});
    openLog();
    tap("entry1");
    tap("entry1");
    ASSERT_EQ(menu()->logPage.reading, 1);
    tap("rightArrow");
    EXPECT_EQ(menu()->logPage.reading, 0);
    EXPECT_EQ(menu()->logPage.selected, 0);
    EXPECT_FALSE(menu()->text->raw_text);
    EXPECT_FALSE(menu()->centeredText);
    tap("logArea"); // nothing selected: nothing happens
    EXPECT_FALSE(menu()->text->raw_text);
}

// While the pages slide, flags.waiting keeps taps from acting. After 300 ms the main page is in
// place, but the flag falls only within the following 250 ms.
TEST_F(MenuTest, leavingTheLogSlidesBackToTheMainPage)
{
    openLog();
    tap("Back");
    EXPECT_TRUE(menu()->flags.waiting);
    EXPECT_FALSE(shown("logConsole"));
    EXPECT_FALSE(shown("logConsoleAreas"));
    // The cell is still visible during the slide, so the tap does land on it; it just must not
    // select anything.
    tap("entry1"); // still sliding: ignored
    EXPECT_EQ(menu()->logPage.selected, 0);
    advance(300);
    EXPECT_EQ(menu()->screen, shell::Menu::Page::main);
    EXPECT_EQ(label(), "Mission Computer");
    advance(250);
    EXPECT_FALSE(menu()->flags.waiting);
}

// Each switch must change four things together: the label, the setting in memory, the icon's
// colour and the saved settings file.
TEST_F(MenuTest, audioSwitchesAndSpeechless)
{
    openMenu(nullptr);
    tap("Settings");
    advance(300 + 250);
    EXPECT_EQ(label(), "Audio Settings");
    struct Row
    {
        const char* icon;
        const char* key;
        const char* muted;
        const char* unmuted;
        const char* colour;
    };
    const Row rows[] = {
        {"Music", "music", "Music muted.", "Music unmuted.", "rosie"},
        {"Sound", "sound", "Sound effects muted.", "Sound effects unmuted.", "sarge"},
        {"Voice", "voice", "Character voices muted.", "Character voices unmuted.", "lacie"},
    };
    auto colourOf = [&](const char* name) {
        auto c = game.data.hard.color(name);
        return engine::Color{float(c.r), float(c.g), float(c.b), 1};
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.icon);
        tap(row.icon);
        EXPECT_EQ(label(), row.muted);
        EXPECT_FALSE(core::truthy(core::field(game.data.settings, row.key)));
        // A muted icon takes the "ein" colour, an unmuted one its own. Comparing the green channel
        // is enough to tell which was applied.
        EXPECT_EQ(menu()->icons.at(row.icon)->fill.g, colourOf("ein").g);
        auto saved = game.data.load("settings");
        ASSERT_TRUE(saved);
        EXPECT_FALSE(core::truthy(core::field(*saved, row.key)));
        // Voice is left muted on purpose: the speechless checks below need it off when the page is
        // left.
        if (std::string_view(row.key) != "voice") {
            tap(row.icon);
            EXPECT_EQ(label(), row.unmuted);
            EXPECT_EQ(menu()->icons.at(row.icon)->fill.g, colourOf(row.colour).g);
        }
    }
    tap("Back");
    // The flag follows the voice setting as Back is tapped, before the slide has finished.
    EXPECT_TRUE(core::flag(state(), "speechless"));
    advance(300 + 250);
    tap("Settings");
    advance(300 + 250);
    EXPECT_EQ(menu()->icons.at("Voice")->fill.g, colourOf("ein").g); // still off
    tap("Voice");
    tap("Back");
    EXPECT_FALSE(core::flag(state(), "speechless"));
}

// Leaving for the title takes the bonus off the episode time, so 10000 with 90 pending becomes
// 9910 with 0. The skip flag and the chosen character are dropped, but the Game Center login
// survives.
TEST_F(MenuTest, returningToTheTitleDropsTheSceneAndFoldsPendingBonusSeconds)
{
    openScene("s1e2");
    auto& record = core::table(state(), "episode");
    record["time"] = 10000;
    record["bonusTime"] = 90;
    core::setFlag(state(), "skipToScene");
    game.data.temp.selectedCharacter = "ein";
    game.data.temp.loggedIntoGamecenter = true;
    advance(500); // the first line's wait
    openMenu(scene());
    ASSERT_TRUE(menu());
    ASSERT_TRUE(menu()->returnButton);
    const auto box = menu()->returnButton->contentBounds();
    // Measured from the screen's origin, not the content's, so the button keeps to the corner of
    // the whole screen.
    EXPECT_NEAR(box.xMin, engine.display().screenOriginX() + 8, 0.01);
    EXPECT_NEAR(box.yMin, engine.display().screenOriginY() + 8, 0.01);

    tap("returnButton");
    ASSERT_TRUE(engine.alerts().isShown());
    EXPECT_EQ(engine.alerts().title(), "Exit To Title Screen");
    EXPECT_EQ(engine.alerts().message(), "Are you sure you want to exit to the title screen? All progress since the "
                                         "start of this scene will be lost.");
    // Button 2 must leave the menu as it was; button 1 confirms.
    engine.alerts().press(2); // Cancel
    EXPECT_TRUE(menu());
    tap("returnButton");
    engine.alerts().press(1);
    EXPECT_FALSE(menu());
    EXPECT_FALSE(game.gfx.game);
    EXPECT_EQ(core::integer(core::episode(state()), "time"), 10000 - 90);
    EXPECT_EQ(core::integer(core::episode(state()), "bonusTime"), 0);
    EXPECT_FALSE(core::flag(state(), "skipToScene"));
    EXPECT_TRUE(game.data.temp.selectedCharacter.empty());
    EXPECT_TRUE(game.data.temp.loggedIntoGamecenter);
    EXPECT_FALSE(engine.audio().isPaused(core::kMusicChannel));
}

// The countdown lowers time and bonusTime together, so their difference holds. If 5 of the bonus
// run off, time has dropped by 5 too, and folding in the rest still gives the same end.
TEST_F(MenuTest, overTheWaitingRoomTheClockAndPhysicsStandStillAndTheTitleTakesThePendingBonus)
{
    waitingroom::install(*game.gfx.console);
    auto& record = core::table(state(), "episode");
    const std::int64_t now = engine.wallClock().now();
    record["time"] = now + 3000;
    record["realTime"] = now + 3000;
    record["bonusTime"] = 120;
    game.gfx.console->minigame();
    ASSERT_TRUE(game.gfx.minigame);
    advance(2600); // the boot
    // Started by the test so that the menu has running physics to stop and, on Back, to start
    // again.
    engine.physics().start();
    // Read after the boot, because the countdown may already have moved by then.
    const std::int64_t bonus = core::integer(core::episode(state()), "bonusTime");
    const std::int64_t end = core::integer(core::episode(state()), "time") - bonus;

    openMenu(game.gfx.minigame.get().get());
    ASSERT_TRUE(menu());
    EXPECT_FALSE(engine.physics().isRunning());
    ASSERT_TRUE(menu()->returnButton);
    advance(5000);
    EXPECT_EQ(core::integer(core::episode(state()), "bonusTime"), bonus); // the countdown stands still
    tap("Back");
    EXPECT_TRUE(engine.physics().isRunning());
    advance(3000);
    EXPECT_LT(core::integer(core::episode(state()), "bonusTime"), bonus);

    openMenu(game.gfx.minigame.get().get());
    tap("returnButton");
    // Over the waiting room the question comes without the warning about lost progress.
    EXPECT_EQ(engine.alerts().message(), "Are you sure you want to exit to the title screen?");
    engine.alerts().press(1);
    EXPECT_FALSE(game.gfx.minigame);
    EXPECT_EQ(core::integer(core::episode(state()), "bonusTime"), 0);
    EXPECT_EQ(core::integer(core::episode(state()), "time"), end);
}

// The button is hidden through its alpha, so the test also taps the spot where it stands: neither
// the menu nor the suspended flag may react.
TEST_F(MenuTest, overTheSelectionScreenTheEjectButtonGoesAndComesBackWithTheMenu)
{
    waitingroom::install(*game.gfx.console);
    auto& record = core::table(state(), "episode");
    record["time"] = engine.wallClock().now() + 3000;
    record["realTime"] = engine.wallClock().now() + 3000;
    game.gfx.console->minigame();
    ASSERT_TRUE(game.gfx.minigame);
    advance(2600); // the boot
    auto& room = *game.gfx.minigame.get();
    ASSERT_TRUE(room.ejectButton() && room.ejectButton()->isVisible);
    const float alpha = room.ejectButton()->alpha;
    ASSERT_GT(alpha, 0);

    openMenu(&room);
    ASSERT_TRUE(menu());
    EXPECT_EQ(room.ejectButton()->alpha, 0);
    const engine::Bounds box = room.ejectButton()->contentBounds();
    engine.input().injectTap({(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2});
    // The tap was only queued; the frames run here deliver it.
    advance(100);
    EXPECT_TRUE(menu());
    EXPECT_FALSE(game.data.temp.flags.suspended) << "no switch-off under the menu";
    roomtest::shoot(engine, "menuOverSelection");

    tap("Back");
    EXPECT_EQ(room.ejectButton()->alpha, alpha);
}

// The service is created and given time to sign in before the menu opens. The leaderboards lie
// over the menu, and the tap that closes them must not reach it.
TEST_F(MenuTest, theGameCenterIconOpensTheLeaderboardsOverTheMenu)
{
    service::newGamecenter(game, {.platformName = "Linux", .platformVersion = "1", .targetStore = "apple"});
    advance(100); // signed in
    openMenu(nullptr);
    tap("GameCenter");
    EXPECT_EQ(label(), "Leaderboards and Achievements");
    advance(100);
    auto board = engine.display().stage().findChild("leaderboards");
    ASSERT_TRUE(board);
    EXPECT_EQ(engine.display().stage().children().back(), board); // in front of the menu and the console
    roomtest::shoot(engine, "menuLeaderboards");
    engine.input().injectTap({256, 128});
    engine.input().dispatchQueued();
    advance(100);
    EXPECT_FALSE(engine.display().stage().findChild("leaderboards"));
    EXPECT_TRUE(menu());
}

// Makes pictures to look at and compares none of them; it fails only when an object to tap or the
// menu itself is absent.
TEST_F(MenuTest, screenshotsOfTheMainPageAndTheLog)
{
    // Gives the log page all three kinds of entry: locked, unlocked but unread, and read (2).
    unlock({1, 2, 3, 7, 20}, {2});
    openScene("s1e2");
    nextLine();
    nextLine();
    advance(2000);
    roomtest::shoot(engine, "menuBeneath");
    openMenu(scene());
    ASSERT_TRUE(menu());
    advance(100);
    roomtest::shoot(engine, "menuMain");
    tap("Log");
    advance(600);
    tap("entry7");
    roomtest::shoot(engine, "menuLog");
    // The second tap on the selected entry starts the reading, and the wait after it gives the
    // text time to type.
    tap("entry7");
    advance(3000);
    roomtest::shoot(engine, "menuLogReading");
    SUCCEED();
}

} // namespace
