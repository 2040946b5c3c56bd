#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/accessibility.hpp"
#include "core/data.hpp"
#include "core/fields.hpp"
#include "engine/log.hpp"
#include "engine/platform/files.hpp"

namespace {

namespace fs = std::filesystem;
using core::Json;

constexpr std::int64_t kNow = 1704189600; // Tuesday 2024-01-02 10:00 UTC

// A data store on a fresh documents directory and the fixture content, with the printed lines captured.
class DataTest : public ::testing::Test
{
  protected:
    DataTest()
        : documents(fs::temp_directory_path() / ("vantorel-data-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::remove_all(documents);
        fs::create_directories(documents);
        log.setSink([this](std::string_view line) { lines.emplace_back(line); });
        files = std::make_unique<engine::platform::Files>(documents, VANTOREL_FIXTURES, log);
        data.log = &log;
        data.files = files.get();
        data.now = [this] { return now; };
        data.weekday = [] { return 3; };
        data.loadHard("Linux");
        lines.clear();
    }
    ~DataTest() override { fs::remove_all(documents); }

    Json readDocument(const std::string& file) const
    {
        std::ifstream in(documents / file);
        return Json::parse(in, nullptr, false);
    }
    void writeDocument(const std::string& file, const std::string& text) const
    {
        std::ofstream(documents / file) << text;
    }

    fs::path documents;
    engine::Log log;
    std::vector<std::string> lines;
    std::unique_ptr<engine::platform::Files> files;
    core::Data data;
    std::int64_t now = kNow;
};

TEST_F(DataTest, saveOfANonTablePrintsAndWritesNothing)
{
    Json number = 42;
    EXPECT_FALSE(data.save(number, "save"));
    EXPECT_EQ(lines, std::vector<std::string>{"DATA: Parameter passed to DATA.SAVE() was not a table."});
    EXPECT_FALSE(fs::exists(documents / "save.json"));
    EXPECT_EQ(number, 42);
}

TEST_F(DataTest, saveStampsTheTableAndTheFile)
{
    data.settings = data.hard.defaultSettings;
    EXPECT_TRUE(data.save(data.settings, "settings"));
    EXPECT_EQ(data.settings["_time"], kNow);
    EXPECT_EQ(readDocument("settings.json")["_time"], kNow);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(fs::exists(documents / "settings.json.tmp"));
}

TEST_F(DataTest, saveIntoAMissingDirectoryFailsWithItsLine)
{
    fs::remove_all(documents);
    Json value = Json::object();
    EXPECT_FALSE(data.save(value, "save"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "DATA: DATA.SAVE() failed to write file \"" + (documents / "save.json").string() + "\".");
}

TEST_F(DataTest, loadOfAMissingFileNamesIt)
{
    EXPECT_FALSE(data.load("data/s9e9", core::Dir::resources));
    EXPECT_FALSE(data.load("save"));
    EXPECT_EQ(lines, (std::vector<std::string>{"DATA: DATA.LOAD() Failed to load file \"data/s9e9\".",
                                               "DATA: DATA.LOAD() Failed to load file \"save\"."}));
    // Only the missing resource counts as an error; a save not made yet is a first launch.
    EXPECT_EQ(log.errorCount(), 1u);
}

TEST_F(DataTest, aGarbageDocumentIsKeptAsACorruptCopy)
{
    writeDocument("save.json", "{\"episode\": {\"flag\": \"s1e4\"");
    EXPECT_FALSE(data.load("save"));
    std::string kept = "save.corrupt-" + std::to_string(kNow) + ".json";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("save.json"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(kept), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(documents / "save.json"));
    std::ifstream in(documents / kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"episode\": {\"flag\": \"s1e4\"");

    // A second bad file in the same second keeps the first copy too.
    writeDocument("save.json", "nonsense");
    EXPECT_FALSE(data.load("save"));
    EXPECT_TRUE(fs::exists(documents / kept));
    EXPECT_TRUE(fs::exists(documents / ("save.corrupt-" + std::to_string(kNow) + "-2.json")));
}

TEST_F(DataTest, aDocumentThatHoldsNoTableIsKeptToo)
{
    writeDocument("settings.json", "[1, 2]");
    EXPECT_TRUE(data.load("settings")); // decodes: load itself hands it over
    EXPECT_FALSE(data.loadTable("settings"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "DATA: settings.json holds no table; kept it as settings.corrupt-" + std::to_string(kNow) +
                            ".json and going on without it.");
    EXPECT_FALSE(fs::exists(documents / "settings.json"));
}

TEST_F(DataTest, mendTypesGivesWrongFormsTheirFreshValues)
{
    data.state = Json::parse(R"({
        "episode": "s1e4",
        "stats": {"hull": "full", "fuel": 55},
        "minigame": {"zizizOzod": {"maxCombo": 12, "combo": []}},
        "choices": {"s1e1": ["sarge"], "s1e2": {"1": "ein"}},
        "flags": {"nano": "yes", "metRez": true},
        "colors": "bright",
        "custom": 5
    })");
    data.mendTypes();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "DATA: save.json held fields of the wrong form (colors, episode, minigame.zizizOzod.combo, "
                        "stats.hull, choices.s1e1); they start fresh.");
    const Json& state = data.state;
    EXPECT_EQ(core::episodeFlag(state), "s1e1");
    EXPECT_EQ(state["episode"]["time"], kNow);
    EXPECT_EQ(state["stats"]["hull"], 100);
    EXPECT_EQ(state["stats"]["fuel"], 55);
    EXPECT_EQ(state["stats"]["rosie"], 0); // missing parts are filled in silently
    EXPECT_EQ(state["minigame"]["zizizOzod"]["maxCombo"], 12);
    EXPECT_EQ(state["minigame"]["zizizOzod"]["combo"], 0);
    EXPECT_FALSE(state["choices"].contains("s1e1"));
    EXPECT_EQ(core::choice(state, "s1e2", 1), "ein");
    EXPECT_EQ(state["flags"], Json::parse(R"({"nano": "yes", "metRez": true})")); // story flags stay as they are
    EXPECT_EQ(state["custom"], 5);
    EXPECT_EQ(state["colors"].size(), 21u);

    lines.clear();
    data.mendTypes(); // a mended save is quiet
    EXPECT_TRUE(lines.empty());
}

TEST_F(DataTest, aMalformedResourceIsReportedAndLeftAlone)
{
    auto broken = documents / "resources";
    fs::create_directories(broken / "data");
    std::ofstream(broken / "data" / "shop.json") << "[1, 2";
    engine::platform::Files brokenFiles(documents, broken, log);
    data.files = &brokenFiles;
    data.loadContent();
    EXPECT_TRUE(fs::exists(broken / "data" / "shop.json"));
    EXPECT_TRUE(data.shop.banter.empty());
    EXPECT_TRUE(data.greetings.empty());
    ASSERT_EQ(lines.size(), 4u); // one line per file; none crashes the start
    EXPECT_EQ(lines[3], "DATA: DATA.LOAD() Could not decode file \"data/shop\"; it is not JSON.");
    fs::remove_all(broken);
}

TEST_F(DataTest, contentTablesLoadFromTheResources)
{
    data.loadContent();
    ASSERT_EQ(lines.size(), 1u); // the chatter fixture's broken item, named and skipped
    EXPECT_NE(lines[0].find("\"broken\""), std::string::npos) << lines[0];
    EXPECT_EQ(data.greetings.size(), 2u);
    EXPECT_EQ(data.chatter.size(), 2u);
    EXPECT_EQ(data.unlockables.size(), 24u);
    EXPECT_EQ(data.shop.banter.size(), 1u);
    auto episode = data.loadEpisode("s1e1");
    ASSERT_TRUE(episode);
    EXPECT_EQ(episode->sceneCount(), 4);
    EXPECT_FALSE(data.loadEpisode("../../data/s1e1")); // a save's raw flag never leaves the resources
}

TEST_F(DataTest, initOnFirstLaunchWritesTheFreshLayout)
{
    data.init();
    // The whole fresh state, as save.json holds it.
    Json expected = Json::parse(R"({
        "achievements": {},
        "chatter": {"played": {}, "next": 5000},
        "choices": {},
        "choices_strict": {},
        "discoveries": [],
        "episode": {"flag": "s1e1", "rawFlag": "s1e1", "seasonNumber": 1, "episodeNumber": 1, "sceneNumber": 1,
                    "summary": "", "time": 1704189600, "realTime": 1704189600, "today": 3, "episodesToday": 0,
                    "bonusTime": 0},
        "flags": {"ein": true, "rosie": true, "sarge": true, "lacie": true},
        "minigame": {"zizizOzod": {"asteroids": 0, "combo": 0, "maxCombo": 0},
                     "zerUdav": {"combo": 0, "maxCombo": 0},
                     "ruzevuDuze": {"cans": 0, "combo": 0, "maxCombo": 0, "maxLevel": 0}},
        "phoneos": {}, "phoneos2": {}, "phoneos3": {},
        "readData": {},
        "stats": {"ein": 0, "rosie": 0, "sarge": 0, "lacie": 0, "null": 0, "kaking": 0, "ebuishi": 0,
                  "nano0": 0, "nano1": 0, "nano2": 0, "nano3": 0, "nano4": 0,
                  "apexA": 0, "apexP": 0, "apexE": 0, "apexX": 0,
                  "hull": 100, "fuel": 100, "changeHull": 0, "changeFuel": 0, "episodesToday": 0},
        "unlocked": {},
        "version": "3.1.0"
    })");
    Json saved = readDocument("save.json");
    EXPECT_EQ(saved, data.state);
    Json& episode = saved["episode"];
    EXPECT_EQ(episode["discovery"], "The Throat breathes once every nine minutes.");
    EXPECT_EQ(episode["rawSummary"].size(), 2u);
    EXPECT_EQ(episode["choiceSummary"][1]["rosie"]["ein"], "{ein}EIN: Now me.");
    EXPECT_EQ(episode["chosenText"].size(), 1u);
    for (const char* fromContent : {"discovery", "rawSummary", "choiceSummary", "chosenText"})
        episode.erase(fromContent);
    EXPECT_EQ(saved["colors"].size(), 21u);
    EXPECT_EQ(saved["colors"]["sarge-1"], Json::array({0.58, 0.8, 0.6}));
    saved.erase("colors");
    EXPECT_EQ(saved, expected);
    EXPECT_FALSE(data.state.contains("_time"));
}

TEST_F(DataTest, initKeepsAchievementsRecordsUnlocksAndReadMarks)
{
    data.state = Json::parse(R"({
        "episode": {"flag": "s2e4", "rawFlag": "s2e4b", "seasonNumber": 2, "episodeNumber": 4},
        "achievements": {"vnStardust": true, "zizizOzodCombo5": true},
        "minigame": {"zizizOzod": {"asteroids": 400, "combo": 3, "maxCombo": 12}},
        "unlocked": {"3": true, "7": true},
        "readData": {"3": true},
        "flags": {"metRez": true}
    })");
    Json before = data.state;
    data.init();
    EXPECT_EQ(core::episodeFlag(data.state), "s1e1");
    EXPECT_EQ(core::rawFlag(data.state), "s1e1");
    for (const char* kept : {"achievements", "minigame", "unlocked", "readData"})
        EXPECT_EQ(data.state[kept], before[kept]) << kept;
    EXPECT_FALSE(core::flag(data.state, "metRez"));
    EXPECT_EQ(readDocument("save.json"), data.state);
}

TEST_F(DataTest, initReplacesWrongTypedPartsAndFailsSafely)
{
    data.state = Json{{"unlocked", "3,7"}, {"minigame", 12}, {"achievements", Json::array()}};
    data.init();
    EXPECT_TRUE(data.state["unlocked"].is_object());
    EXPECT_EQ(data.state["minigame"]["zerUdav"]["maxCombo"], 0);

    // A documents directory that cannot be written leaves the state it had.
    Json before = data.state;
    fs::remove_all(documents);
    data.init();
    EXPECT_EQ(data.state, before);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(DataTest, highContrastOnAndOffRestoresEveryStoryColour)
{
    data.init();
    data.state["colors"]["custom"] = Json::array({0.1, 0.2, 0.3});
    data.settings["highContrast"] = true;
    accessibility::highContrast(data);
    for (const auto& [name, rgb] : data.state["colors"].items()) {
        if (name != "custom") {
            EXPECT_EQ(rgb, Json::array({1, 1, 1})) << name;
        }
    }
    EXPECT_EQ(data.state["colors"]["custom"], Json::array({0.1, 0.2, 0.3})); // not a constant colour
    EXPECT_EQ(data.hard.color("rosie"), (core::Colour{1, 0.35, 0.4}));       // the constants stay

    data.settings.erase("highContrast");
    accessibility::highContrast(data);
    Json expected = data.hard.colorsJson();
    expected["custom"] = Json::array({0.1, 0.2, 0.3});
    EXPECT_EQ(data.state["colors"], expected);
}

TEST_F(DataTest, choiceRecordsReadBackWithTextSceneKeys)
{
    data.init();
    core::setChoice(data.state, "s1e2", 2, "ein");
    ASSERT_TRUE(data.saveState());
    auto loaded = data.load("save");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE((*loaded)["choices"]["s1e2"].contains("2"));
    EXPECT_EQ(core::choice(*loaded, "s1e2", 2), "ein");
    EXPECT_EQ((*loaded)["_time"], kNow);
}

} // namespace
