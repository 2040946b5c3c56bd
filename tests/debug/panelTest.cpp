// The debug panel over the real content: its pages, the episode jump, the decision labels, the
// shooter's counters, the log toggles and the achievements, through taps and keys as a developer gives them.

#include "../story/sceneFixture.hpp"
#include "../waitingroom/screenHelpers.hpp"

#include <cstdlib>

#include "core/hard.hpp"
#include "debug/panel.hpp"
#include "engine/platform/platform.hpp"
#include "service/gamecenter.hpp"
#include "service/localGameService.hpp"
#include "shell/menu.hpp"

namespace {

namespace fs = std::filesystem;
using Page = debug::Panel::Page;

class PanelTest : public scenetest::SceneFixture
{
  protected:
    explicit PanelTest(int width = 1280, int height = 720) : SceneFixture(false, width, height)
    {
        game.data.loadContent();
    }

    debug::Panel& panel()
    {
        if (!game.debug)
            debug::init(game);
        return *game.debug;
    }
    // A tap on the named object through the whole input path, as a finger gives it.
    void tap(const std::string& name)
    {
        ASSERT_TRUE(roomtest::injectTapOn(engine, name)) << name << " is not shown";
        engine.input().dispatchQueued();
    }
    bool shown(const std::string& name) { return roomtest::findVisible(engine.display().stage(), name) != nullptr; }
    // A key as the keyboard presses it: down, then up.
    void key(engine::KeyTarget target)
    {
        engine.input().pressKeyTarget(target, true);
        engine.input().pressKeyTarget(target, false);
        engine.input().dispatchQueued();
    }
    void openOn(const std::string& entry)
    {
        panel();
        tap("debugButton");
        tap(entry);
    }
    core::Json& episode() { return core::table(state(), "episode"); }
};

TEST_F(PanelTest, theCornerButtonAndTheKeysStepThroughThePagesAndEveryTouchEndsTheWait)
{
    panel();
    EXPECT_EQ(panel().page(), Page::closed);
    EXPECT_FALSE(shown("Episodes"));

    const std::int64_t now = game.data.now();
    // each row: what is pressed, the page it leads to
    struct Step
    {
        const char* what;
        Page then;
    };
    const Step steps[] = {
        {"F10", Page::main},         {"1", Page::episodes},     {"Esc", Page::main}, {"Esc", Page::closed},
        {"debugButton", Page::main}, {"4", Page::achievements}, {"F10", Page::main}, {"debugButton", Page::closed},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        episode()["time"] = now + 60000;
        episode()["realTime"] = now + 60000;
        episode()["bonusTime"] = 500;
        const std::string what = step.what;
        if (what == "F10")
            key(engine::KeyTarget::debugButton);
        else if (what == "Esc")
            key(engine::KeyTarget::menuButton);
        else if (what == "1")
            key(engine::KeyTarget::slot1);
        else if (what == "4")
            key(engine::KeyTarget::slot4);
        else
            tap(what);
        EXPECT_EQ(panel().page(), step.then);
        if (what == "F10" || what == "Esc" || what == "debugButton") {
            EXPECT_EQ(core::integer(episode(), "time"), now);
            EXPECT_EQ(core::integer(episode(), "realTime"), now);
            EXPECT_EQ(core::integer(episode(), "bonusTime"), 0);
        }
    }
    // closed, the keys are the console's again: the panel's entries are not pressed
    key(engine::KeyTarget::slot1);
    EXPECT_EQ(panel().page(), Page::closed);
}

TEST_F(PanelTest, jumpingToTheFinaleFromThePanelPlaysItsSecondScenesChoice)
{
    openOn("Episodes");
    tap("debug_s3e13");
    EXPECT_EQ(panel().position(), "Season 3, Episode 13, Scene 1");
    EXPECT_EQ(core::episodeFlag(state()), "s3e13");
    EXPECT_TRUE(core::completed(state(), "s3e12"));
    EXPECT_FALSE(state().contains("choices_strict") && state()["choices_strict"].contains("s3e12"));
    tap("debugButton");
    tap("debugButton");
    ASSERT_EQ(panel().page(), Page::closed);

    // The first scene, skipped to its last line from the panel; its end schedules the second.
    game.gfx.console->scene();
    ASSERT_TRUE(scene());
    nextLine();
    openOn("Episodes");
    tap("skipScene");
    tap("debugButton");
    tap("debugButton");
    for (int i = 0; i < 10 && scene() && core::sceneNumber(state()) == 1; ++i)
        nextLine();
    ASSERT_EQ(core::sceneNumber(state()), 2);
    EXPECT_GT(core::integer(episode(), "time"), game.data.now()); // a real wait before the next scene

    // The corner button ends the wait; the second scene opens on its finale choice.
    tap("debugButton");
    tap("debugButton");
    EXPECT_EQ(core::integer(episode(), "time"), game.data.now());
    game.gfx.removeAll();
    game.gfx.console->scene();
    playToChoice();
    ASSERT_TRUE(game.data.temp.flags.choosing);
    tapCrew("sarge");
    tapCrew("sarge");
    advance(200);
    EXPECT_EQ(core::choice(state(), "s3e13", 2), "sarge");
}

TEST_F(PanelTest, decisionLabelsCycleTheCrewAndLeaveAnUnsavedOrOutsideDecisionAlone)
{
    openOn("Episodes");
    tap("debug_s3e1"); // season 1's decisions are saved, season 3's are not yet
    const core::Json before = state()["choices"];
    tap("decision4"); // the finale: nothing saved
    EXPECT_EQ(state()["choices"], before);

    // each row: the saved Asteroid decision, what a tap leaves there
    const std::pair<const char*, const char*> cases[] = {
        {"ein", "rosie"}, {"rosie", "sarge"}, {"sarge", "lacie"}, {"lacie", "ein"}, {"null", "null"}};
    for (const auto& [saved, then] : cases) {
        SCOPED_TRACE(saved);
        core::setChoice(state(), "s1e2", 2, saved);
        key(engine::KeyTarget::slot1);
        EXPECT_EQ(core::choice(state(), "s1e2", 2), then);
    }
    // the label wears its decision's colour
    core::setChoice(state(), "s1e2", 2, "sarge");
    key(engine::KeyTarget::slot1);
    const core::Colour lacie = game.data.hard.color("lacie");
    const auto label = roomtest::findVisible(engine.display().stage(), "decision1");
    ASSERT_TRUE(label);
    EXPECT_FLOAT_EQ(label->fill.r, static_cast<float>(lacie.r));
    EXPECT_FLOAT_EQ(label->fill.g, static_cast<float>(lacie.g));
}

TEST_F(PanelTest, anEpisodeWithoutItsFileHasNoNumberInTheGrid)
{
    fs::remove(root / "resources" / "data" / "s3e6.json");
    fs::remove(root / "resources" / "data" / "s2e4a.json"); // s2e4 still has its other variants, not the first
    openOn("Episodes");
    EXPECT_FALSE(shown("debug_s3e6"));
    EXPECT_FALSE(shown("debug_s2e4"));
    EXPECT_TRUE(shown("debug_s3e7"));
    EXPECT_TRUE(shown("debug_s2e12")); // only its variants exist
    EXPECT_FALSE(shown("debug_s2e14"));
}

TEST_F(PanelTest, theShooterCountersRiseAndZeroTimerEndsTheWait)
{
    core::table(core::table(state(), "minigame"), "zizizOzod") = {{"combo", 4}, {"maxCombo", 4}, {"asteroids", 9}};
    openOn("Minigames");
    key(engine::KeyTarget::slot1);
    tap("comboPlus");
    tap("totalPlus");
    const core::Json& record = state()["minigame"]["zizizOzod"];
    EXPECT_EQ(record["combo"], 6);
    EXPECT_EQ(record["maxCombo"], 6);
    EXPECT_EQ(record["asteroids"], 10);

    episode()["time"] = game.data.now() + 90000;
    episode()["realTime"] = game.data.now() + 90000;
    key(engine::KeyTarget::textArea); // ZERO TIMER
    EXPECT_EQ(core::integer(episode(), "time"), game.data.now());
    EXPECT_EQ(core::integer(episode(), "realTime"), game.data.now() + 90000); // only the wait's end moves
}

TEST_F(PanelTest, togglingAnUnlockableShowsInTheLog)
{
    openOn("Unlockables");
    const auto& entry = game.data.unlockables.at(0);
    tap("unlockable1");
    EXPECT_EQ(panel().message(), "\"" + entry.unlocked + "\" unlocked.");
    EXPECT_TRUE(core::truthy(state()["unlocked"]["1"]));

    // The ship's log lists it open.
    shell::installMenu(*game.gfx.console);
    tap("debugButton");
    tap("debugButton");
    game.gfx.console->menu(nullptr);
    tap("Log");
    advance(600);
    ASSERT_TRUE(game.gfx.menu);
    const auto cell = game.gfx.menu->logPage.cells.at(0);
    ASSERT_TRUE(cell);
    const core::Colour open = game.data.hard.color(entry.color);
    EXPECT_FLOAT_EQ(cell->fill.r, static_cast<float>(open.r));
    EXPECT_FLOAT_EQ(cell->fill.b, static_cast<float>(open.b));
    game.gfx.console->menu(nullptr);

    openOn("Unlockables");
    tap("unlockable1");
    EXPECT_EQ(panel().message(), "\"" + entry.unlocked + "\" locked.");
    EXPECT_FALSE(core::truthy(state()["unlocked"]["1"]));
}

TEST_F(PanelTest, unlockablePagesTurnAndKeepTheirArrowCellsEmpty)
{
    const int count = static_cast<int>(game.data.unlockables.size());
    ASSERT_GT(count, 48);
    openOn("Unlockables");
    EXPECT_FALSE(shown("leftArrow"));
    EXPECT_TRUE(shown("rightArrow"));
    EXPECT_FALSE(shown("unlockable19"));
    EXPECT_FALSE(shown("unlockable24"));
    EXPECT_FALSE(shown("unlockable25"));
    tap("rightArrow");
    EXPECT_EQ(panel().unlockablesPage(), 2);
    EXPECT_TRUE(shown("unlockable25"));
    EXPECT_FALSE(shown("unlockable1"));
    EXPECT_FALSE(shown("unlockable43")); // the 19th cell of the second page
    EXPECT_TRUE(shown("leftArrow"));
    key(engine::KeyTarget::slot1); // the left arrow
    EXPECT_EQ(panel().unlockablesPage(), 1);
    // reopening starts on the first page with no message
    tap("rightArrow");
    tap("unlockable25");
    tap("debugButton");
    tap("debugButton");
    tap("debugButton");
    tap("Unlockables");
    EXPECT_EQ(panel().unlockablesPage(), 1);
    EXPECT_EQ(panel().message(), "");
}

TEST_F(PanelTest, unlockAllFillsTheAchievementsOfTheLocalServiceAndResetEmptiesThem)
{
    service::newGamecenter(game, engine.platform().systemInfo());
    advance(500); // signed in on a later frame
    ASSERT_TRUE(game.gamecenter->signedIn());
    auto& local = dynamic_cast<service::LocalGameService&>(game.gamecenter->backend());
    openOn("Achievements");
    tap("unlockAllAchievements");
    advance(500);
    EXPECT_EQ(local.achievements().size(), core::kAchievementCount);
    EXPECT_TRUE(std::all_of(local.achievements().begin(), local.achievements().end(),
                            [](const auto& entry) { return entry.second.completed; }));
    key(engine::KeyTarget::slot1); // Reset Achievements
    advance(500);
    EXPECT_TRUE(std::none_of(local.achievements().begin(), local.achievements().end(),
                             [](const auto& entry) { return entry.second.completed; }));
}

// The same panel opened on a 4:3 screen, whose visible area is the 512 units of the content.
class NarrowPanelTest : public PanelTest
{
  protected:
    NarrowPanelTest() : PanelTest(1024, 768) {}
};

// Every episode number stands apart from its neighbours in columns the three rows share, and the numbers,
// the decisions and SKIP SCENE lie on the visible screen.
void expectEpisodesPageFits(engine::Engine& engine)
{
    const engine::Bounds visible = engine.display().metrics().visibleBounds();
    const auto shown = [&engine](const std::string& name) {
        auto found = roomtest::findVisible(engine.display().stage(), name);
        EXPECT_TRUE(found) << name;
        return found ? found->contentBounds() : engine::Bounds{};
    };
    const auto cell = [&](int season, int number) { return shown("debug_" + core::makeEpisodeFlag(season, number)); };
    for (int number = 1; number < 15; ++number) {
        SCOPED_TRACE(number);
        const engine::Bounds left = cell(3, number), right = cell(3, number + 1);
        EXPECT_GE(right.xMin - left.xMax, 10) << "two-digit numbers need their own room too";
        EXPECT_NEAR(cell(1, std::min(number, 10)).centre().x, cell(3, std::min(number, 10)).centre().x, 0.5f)
            << "the rows share their columns";
    }
    for (const char* name : {"debug_s3e1", "debug_s3e15", "decision1", "decision4", "skipScene"}) {
        const engine::Bounds box = shown(name);
        EXPECT_TRUE(box.xMin >= visible.xMin && box.xMax <= visible.xMax && box.yMin >= visible.yMin &&
                    box.yMax <= visible.yMax)
            << name << " is not wholly on the screen";
    }
}

TEST_F(PanelTest, theEpisodeNumbersStandApartInColumnsThatFitTheScreen)
{
    openOn("Episodes");
    expectEpisodesPageFits(engine);
}

TEST_F(NarrowPanelTest, onA4by3ScreenTheEpisodesPageShrinksToFitAndItsNumbersStillTakeTheirTaps)
{
    openOn("Episodes");
    expectEpisodesPageFits(engine);
    tap("debug_s3e15");
    EXPECT_EQ(core::episodeFlag(state()), "s3e15");
}

// Draws every page; with VANTOREL_PANEL_SHOTS=DIR set the frames are kept there to be looked at.
TEST_F(PanelTest, everyPageDraws)
{
    const char* keep = std::getenv("VANTOREL_PANEL_SHOTS");
    const fs::path dir = keep ? fs::path(keep) : root / "shots";
    fs::create_directories(dir);
    core::setChoice(state(), "s1e2", 2, "rosie");
    core::table(state(), "unlocked")["2"] = true;
    game.gfx.console->scene();
    advance(500);
    panel();
    tap("debugButton");
    for (const char* page : {"main", "Episodes", "Minigames", "Unlockables", "Achievements"}) {
        SCOPED_TRACE(page);
        if (std::string(page) != "main")
            tap(page);
        const fs::path file = dir / (std::string("debug-") + page + ".png");
        ASSERT_TRUE(engine.screenshot(file));
        EXPECT_GT(fs::file_size(file), 1000u);
        if (std::string(page) != "main")
            tap("debugButton");
    }
}

} // namespace
