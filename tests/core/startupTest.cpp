/*
 * Runs the game's start-up on a headless engine with a fixed wall clock, then checks the files it
 * leaves in the documents directory and the state it builds. A test writes the documents it wants,
 * calls start(), and reads back the JSON files, the game's data or the logged lines. A second
 * start() in the same test acts as a relaunch, because the new game loads what the last one saved.
 * The last test runs the built binary through the shell instead.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/startup.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/startup.hpp"
#include "engine/engine.hpp"

namespace {

namespace fs = std::filesystem;
using core::Json;

constexpr engine::Seconds kNow = 1704189600; // Tuesday 2024-01-02 10:00 UTC

fs::path freshDirectory(const std::string& name)
{
    // The pid keeps runs of the suite in other checkouts out of each other's way.
    fs::path dir = fs::temp_directory_path() / ("vantorel-startup-" + std::to_string(::getpid()) + "-" + name);
    // Clears what an earlier run with the same pid may have left; it does nothing when the
    // directory is absent.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A game started on a headless engine of the given pixel size, with the fixture content and whatever
// documents the test wrote first.
class StartupTest : public ::testing::Test
{
  protected:
    // The running test's name goes into the path, so each test gets a directory of its own.
    StartupTest() : documents(freshDirectory(::testing::UnitTest::GetInstance()->current_test_info()->name())) {}
    ~StartupTest() override { fs::remove_all(documents); }

    void start(int width = 1280, int height = 720)
    {
        game.reset(); // the game goes before the engine it runs on
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{
            .headless = true,
            .width = width,
            .height = height,
            .resourceDir = VANTOREL_FIXTURES,
            .documentsDir = documents,
            .wallClock = std::make_unique<engine::FakeWallClock>(kNow),
        });
        // The sink can be set only once the engine exists, so lines logged while it is being built
        // do not reach lines.
        engine->log().setSink([this](std::string_view line) { lines.emplace_back(line); });
        game = std::make_unique<core::Game>(*engine);
        app::startup(*game,
                     {.system = {.platformName = "Linux", .platformVersion = "6", .targetStore = "apple"}, .seed = 7});
    }
    // Call it before start(), which is when the game reads its documents.
    void writeDocument(const std::string& file, const Json& value) const
    {
        std::ofstream(documents / file) << value.dump();
    }
    // A missing or broken file gives a discarded value and no exception, so the test fails at its
    // own comparison.
    Json readDocument(const std::string& file) const
    {
        std::ifstream in(documents / file);
        return Json::parse(in, nullptr, false);
    }
    Json& state() { return game->data.state; }

    // Destroyed in reverse order: the game before the engine, and the engine before the lines its
    // sink writes to.
    fs::path documents;
    std::vector<std::string> lines;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<core::Game> game;
};

TEST_F(StartupTest, firstLaunchWritesDefaultsAndAFreshSave)
{
    start();
    Json settings = readDocument("settings.json");
    Json expected = game->data.hard.defaultSettings;
    // The wall clock is fixed, so the moment stamped into the file is known and the whole object
    // can be compared.
    expected["_time"] = kNow;
    EXPECT_EQ(settings, expected);
    Json save = readDocument("save.json");
    EXPECT_EQ(core::episodeFlag(save), "s1e1");
    EXPECT_EQ(save["version"], "3.1.0");
    EXPECT_FALSE(game->data.copy);
    EXPECT_FALSE(fs::exists(documents / "copy.json"));
    // Each of the three files is missing on a first launch, and each must be reported by exactly
    // this line.
    for (const char* file : {"settings", "save", "copy"})
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "DATA: DATA.LOAD() Failed to load file \"" + std::string(file) + "\"."),
                  lines.end())
            << file;
}

TEST_F(StartupTest, aGarbageSaveIsKeptAndReplacedByAFreshOne)
{
    std::ofstream(documents / "save.json") << "\x01\x02 not json";
    start();
    std::string kept = "save.corrupt-" + std::to_string(kNow) + ".json";
    EXPECT_TRUE(fs::exists(documents / kept));
    EXPECT_EQ(core::episodeFlag(readDocument("save.json")), "s1e1");
    // One and the same line has to name both the bad file and the name it was kept under, so a
    // player can find it.
    auto named = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("save.json") != std::string::npos && line.find(kept) != std::string::npos;
    });
    EXPECT_NE(named, lines.end());
}

TEST_F(StartupTest, bonusSecondsAreGrantedAndASceneSkipForgotten)
{
    start();
    // The episode's time is 900 seconds ahead and 120 bonus seconds are waiting, so the next start
    // must bring the time from 1704190500 to 1704190380. The bonus then has to be 0, or each
    // further start would grant it again. metRez is an ordinary flag, set to show that skipToScene
    // alone is dropped.
    state()["episode"]["time"] = kNow + 900;
    state()["episode"]["bonusTime"] = 120;
    core::setFlag(state(), "skipToScene");
    core::setFlag(state(), "metRez");
    // The second start() builds a new game that knows just what is on disk, so the changes have to
    // be saved first.
    ASSERT_TRUE(game->data.saveState());

    start();
    EXPECT_EQ(state()["episode"]["time"], kNow + 900 - 120);
    EXPECT_EQ(state()["episode"]["bonusTime"], 0);
    EXPECT_FALSE(state()["flags"].contains("skipToScene"));
    EXPECT_TRUE(core::flag(state(), "metRez"));
}

TEST_F(StartupTest, theCopyKeepsOnlyItsChoicesAndFlags)
{
    writeDocument(
        "copy.json",
        Json{{"choices", {{"s1e1", {{"1", "ein"}}}}}, {"flags", {{"nano", true}}}, {"episode", {{"flag", "s1e10"}}}});
    start();
    ASSERT_TRUE(game->data.copy);
    // Comparing the whole object shows that the episode written above is gone.
    EXPECT_EQ(*game->data.copy, (Json{{"choices", {{"s1e1", {{"1", "ein"}}}}}, {"flags", {{"nano", true}}}}));
}

TEST_F(StartupTest, contentAndConstantsAreLoaded)
{
    start();
    const core::Data& data = game->data;
    EXPECT_EQ(data.greetings.size(), 2u);
    EXPECT_EQ(data.unlockables.size(), 24u);
    EXPECT_EQ(data.shop.banterCounter, 1); // one banter script: always the first
    EXPECT_EQ(data.hard.system, "other");
    EXPECT_EQ(data.hard.portraitOffsets.count("nano"), 1u);
    EXPECT_EQ(state()["colors"], data.hard.colorsJson());
}

TEST_F(StartupTest, highContrastFromTheSettingsColoursTheState)
{
    writeDocument("settings.json", Json{{"highContrast", true}, {"flags", Json::object()}});
    start();
    // White takes the place of rosie's usual 1, 0.35, 0.4, and of black as well.
    EXPECT_EQ(state()["colors"]["rosie"], Json::array({1, 1, 1}));
    EXPECT_EQ(state()["colors"]["black"], Json::array({1, 1, 1}));
}

TEST_F(StartupTest, theScreenOriginIsClampedToMinus85)
{
    // screen size in pixels, screen origin x afterwards (16:9 would be -85.3; 1.5417 : 1 gives -40)
    const struct
    {
        int width, height;
        float origin;
    } rows[] = {{1280, 720, -85}, {2560, 1080, -85}, {1184, 768, -40}, {1024, 768, 0}};
    for (auto row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        start(row.width, row.height);
        // The tolerance of 0.01 is small enough to tell the clamped -85 from -85.3.
        EXPECT_NEAR(engine->display().screenOriginX(), row.origin, 0.01);
    }
}

// Versions from 4.4 on get immersiveSticky, and so does a version that holds no number. "10.0" is
// there because it has to be compared as a number: as text it would sort before "4.4".
TEST(Startup, androidSystemBars)
{
    // version string, visibility
    const std::pair<const char*, const char*> rows[] = {
        {"4.3.1", "lowProfile"}, {"4.4", "immersiveSticky"}, {"4.4.2", "immersiveSticky"}, {"10.0", "immersiveSticky"},
        {"2.3.7", "lowProfile"}, {"", "immersiveSticky"},    {"Q", "immersiveSticky"},
    };
    for (auto [version, visibility] : rows)
        EXPECT_EQ(core::systemUiVisibility(version), visibility) << version;
}

// The game itself, as a player's first launch runs it.
TEST(Startup, headlessFirstRunWritesSettingsAndSave)
{
    fs::path documents = freshDirectory("binary");
    // Both output streams go to a file in the same directory, which keeps the game's messages out
    // of the test's own output.
    std::string command = std::string(VANTOREL_BINARY) + " --headless --frames 10 --documents " + documents.string() +
                          " > " + (documents / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream settingsFile(documents / "settings.json");
    Json settings = Json::parse(settingsFile, nullptr, false);
    EXPECT_TRUE(settings["flags"].is_object());
    // The command sets no clock, so the stamp's value is unknown here and its type alone is
    // checked.
    EXPECT_TRUE(settings["_time"].is_number_integer());
    std::ifstream saveFile(documents / "save.json");
    Json save = Json::parse(saveFile, nullptr, false);
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["episode"]["flag"], "s1e1");
    EXPECT_EQ(save["version"], "3.1.0");
    EXPECT_EQ(save["colors"].size(), 21u);
    EXPECT_EQ(save["flags"], (Json{{"ein", true}, {"rosie", true}, {"sarge", true}, {"lacie", true}}));
    EXPECT_EQ(save["stats"]["hull"], 100);
    EXPECT_EQ(save["stats"]["fuel"], 100);
    EXPECT_EQ(save["minigame"]["ruzevuDuze"], (Json{{"cans", 0}, {"combo", 0}, {"maxCombo", 0}, {"maxLevel", 0}}));
    EXPECT_FALSE(fs::exists(documents / "copy.json"));
    // This test has no fixture to clean up after it, so it removes its directory itself.
    fs::remove_all(documents);
}

} // namespace
