/*
 * Drives the achievement and leaderboard screens and the achievement banner through a whole
 * headless engine, then checks the rows behind those screens without one. The fixture starts the
 * service, and its tests change game state, let engine time run so that timers and input are
 * handled, and look for the outcome by name on the stage or by text inside a group. The row tests
 * feed texts and a service's records straight to the row functions. One of them reads the shipped
 * texts, whose count also explains the page numbers the screen test expects.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "engine/engine.hpp"
#include "engine/platform/platform.hpp"
#include "service/gamecenter.hpp"
#include "service/localGameService.hpp"
#include "service/serviceScreens.hpp"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The game's service on a headless engine over the built resources, as start-up makes it.
class ServiceScreensTest : public testing::Test
{
  protected:
    // Order matters: the engine comes first because the game is built on it, and the data needs
    // its log and files before loadHard runs. The state holds just the two tables these tests
    // write and read. The last 100 ms let the sign-in finish, which the first test relies on.
    ServiceScreensTest()
    {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // Process id and test name together keep tests that run side by side out of one another's
        // folder; removing it first means no save from an earlier run is picked up.
        documents = fs::temp_directory_path() / ("vantorel-screens-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(documents);
        engine = std::make_unique<engine::Engine>(
            engine::EngineConfig{.headless = true, .resourceDir = VANTOREL_RESOURCES, .documentsDir = documents});
        engine->log().setSink([this](std::string_view line) { lines.emplace_back(line); });
        game.reset(new core::Game{*engine});
        game->data.log = &engine->log();
        game->data.files = &engine->files();
        game->data.loadHard("Linux");
        game->data.state = {{"flags", json::object()}, {"achievements", json::object()}};
        engine::platform::SystemInfo system;
        system.platformName = "Linux";
        system.targetStore = "apple";
        service::newGamecenter(*game, system);
        engine->advance(100);
    }
    ~ServiceScreensTest() override
    {
        // The game goes before the engine, since it was built on the engine and its data points at
        // the engine's log and files.
        game.reset();
        engine.reset();
        fs::remove_all(documents);
    }

    // Gives an empty pointer when nothing of that name is on the stage, which is how the tests
    // tell that a screen has closed.
    std::shared_ptr<engine::DisplayObject> onStage(const char* name) const
    {
        return engine->display().stage().findChild(name);
    }
    // Whether a text of the group or its groups reads `text`.
    static bool shows(const engine::Group& group, const std::string& text)
    {
        // Searches depth first and compares a label's whole text, so "12" is not found inside a
        // longer label.
        for (const auto& child : group.children()) {
            if (auto label = std::dynamic_pointer_cast<engine::Text>(child); label && label->text() == text)
                return true;
            if (auto inner = std::dynamic_pointer_cast<engine::Group>(child); inner && shows(*inner, text))
                return true;
        }
        return false;
    }
    // Taps at a content point, then runs 50 ms so that the tap is delivered and the screen has
    // reacted before the caller checks it.
    void tap(float x, float y)
    {
        engine->input().injectTap({x, y});
        engine->advance(50);
    }

    fs::path documents;
    std::vector<std::string> lines;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<core::Game> game;
};

} // namespace

TEST_F(ServiceScreensTest, theDesktopIsSignedInShortlyAfterStart)
{
    EXPECT_TRUE(game->data.temp.loggedIntoGamecenter);
}

TEST_F(ServiceScreensTest, theAchievementScreenListsAllAndClosesWithATap)
{
    // The cast holds only while newGamecenter picks the local service for the system the fixture
    // describes; another backend here would make it undefined behaviour.
    auto& local = static_cast<service::LocalGameService&>(game->gamecenter->backend());
    local.reportAchievement("vnChooseEIN", 33.0, false, {});
    game->gamecenter->achievements();
    engine->advance(100);

    auto screen = std::dynamic_pointer_cast<engine::Group>(onStage("achievements"));
    ASSERT_TRUE(screen);
    // With the 42 shipped achievements, seven pages means six to a page.
    EXPECT_TRUE(shows(*screen, "1 / 7"));
    EXPECT_TRUE(shows(*screen, "Hello, Commander"));
    EXPECT_TRUE(shows(*screen, "33 %"));
    // page through: the arrows turn the page and keep the screen up
    tap(256 + 240 - 40, 332);
    EXPECT_TRUE(onStage("achievements"));
    // The group found before the tap is searched again, so turning the page has to refill that
    // group rather than put up a new one.
    EXPECT_TRUE(shows(*screen, "2 / 7"));
    EXPECT_TRUE(shows(*screen, "Yes, Commander"));
    tap(256, 200);
    EXPECT_FALSE(onStage("achievements"));
}

TEST_F(ServiceScreensTest, theLeaderboardScreenOpensFromTheMenusEntry)
{
    game->gamecenter->updateScore("zizizOzodCombo", 12);
    service::gamecenter::leaderboards(*game);
    engine->advance(100);
    auto screen = std::dynamic_pointer_cast<engine::Group>(onStage("leaderboards"));
    ASSERT_TRUE(screen);
    EXPECT_TRUE(shows(*screen, "Ziziz Ozod: best combo"));
    EXPECT_TRUE(shows(*screen, "12"));
    EXPECT_FALSE(shows(*screen, "1 / 1")); // one page, no arrows
}

TEST_F(ServiceScreensTest, aCompletedAchievementShowsItsBannerForThreeSeconds)
{
    // The flag alone earns the achievement: unlockAchievements reads it, records vnSpeechless in
    // the state and puts up the banner.
    game->data.state["flags"]["speechless"] = true;
    game->gamecenter->unlockAchievements();
    engine->advance(100);
    EXPECT_TRUE(onStage("achievementBanner"));
    EXPECT_EQ(game->data.state["achievements"]["vnSpeechless"], true);
    // By now 3100 ms have passed since the unlock, just beyond the banner's three seconds.
    engine->advance(3000);
    EXPECT_FALSE(onStage("achievementBanner"));
}

TEST(ServiceRows, rowsShowLockedProgressAndUnlocked)
{
    engine::FrameClock clock;
    engine::Timers timers{clock};
    engine::Log log;
    log.setSink([](std::string_view) {});
    const fs::path file = fs::temp_directory_path() / ("vantorel-service-rows-" + std::to_string(::getpid()) + ".json");
    fs::remove(file);
    service::LocalGameService local(file, timers, log);
    // The three identifiers cover the three states: "a" has no record, "b" has a percentage, and
    // "c" is reported without one, which counts as complete.
    local.reportAchievement("b", 40.0, false, {});
    local.reportAchievement("c", std::nullopt, false, {});
    local.reportScore("zerUdavCombo", 88);

    // The bare 3 is no achievement entry, and the parser has to get past it; "b" lacks a name and
    // "c" has no text at all.
    const auto texts = service::parseServiceTexts(
        {{"achievements", {{{"id", "a"}, {"name", "First"}, {"description", "Do it."}}, {{"id", "b"}}, 3}},
         {"leaderboards", {{{"id", "zerUdavCombo"}, {"name", "Zer Udav"}}, {{"id", "zizizOzodTotal"}}}}});
    const std::vector<std::string> ids = {"a", "b", "c"};
    const auto rows = service::achievementRows(texts, ids, local);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "First");
    EXPECT_EQ(rows[0].status, "Locked");
    EXPECT_EQ(rows[1].name, "b"); // no name written: the identifier
    EXPECT_EQ(rows[1].status, "40 %");
    EXPECT_EQ(rows[2].status, "Unlocked");
    EXPECT_TRUE(rows[2].done);

    // No identifiers are passed here, so the boards come from the texts; a board without a score
    // shows a dash.
    const auto boards = service::leaderboardRows(texts, local);
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0].status, "88");
    EXPECT_EQ(boards[1].status, "-");
    fs::remove(file);
}

TEST(ServiceRows, theShippedTextsNameEveryAchievementInOrder)
{
    std::ifstream in(fs::path(VANTOREL_RESOURCES) / "data" / "achievements.json");
    // With exceptions turned off, unreadable JSON yields a discarded value instead of throwing,
    // and the count below then decides the test.
    const auto texts = service::parseServiceTexts(json::parse(in, nullptr, false));
    ASSERT_EQ(texts.achievements.size(), 42u);
    EXPECT_EQ(texts.achievements.front().id, "vnBeatSeasonOne");
    EXPECT_EQ(texts.achievements.back().id, "revuRizidTotal100");
    // A missing name would otherwise pass unnoticed on the screen, because a row falls back to the
    // identifier.
    for (const auto& entry : texts.achievements) {
        SCOPED_TRACE(entry.id);
        EXPECT_FALSE(entry.name.empty());
        EXPECT_FALSE(entry.description.empty());
    }
    EXPECT_EQ(texts.leaderboards.size(), 4u);
}
