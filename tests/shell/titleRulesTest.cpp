/*
 * Checks the title screen's rules without showing the screen: which route play takes for a given
 * save, and what deleting the saved data or switching high contrast does to the state, the
 * settings and their files. The route test is a table of JSON states passed straight to the rule.
 * The other tests run on a fixture that sets up a data store over its own temporary directory.
 * They change the store, call one action, then compare both the values in memory and the files
 * read back from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "core/data.hpp"
#include "core/fields.hpp"
#include "engine/log.hpp"
#include "engine/platform/files.hpp"
#include "shell/title.hpp"

namespace {

namespace fs = std::filesystem;
using core::Json;
using shell::title::PlayRoute;

// The route table and the data store's clock share this one fixed time, so due times can be
// written as offsets from it and no result depends on the machine's clock.
constexpr std::int64_t kNow = 1704189600;

// Several rows satisfy more than one rule, which is how the order is pinned down. A finished
// season 3 wins over a missing first contact and a due scene, and a completed s3e15 wins over a
// due scene.
TEST(PlayRouteTest, theFirstRuleThatHoldsDecides)
{
    struct Row
    {
        const char* name;
        Json state;
        PlayRoute route;
    };
    const Json started = {{"flags", {{"firstContact", true}}}};
    // The state is taken by value, so the patch changes a copy and started stays the same for the
    // next row. merge_patch merges nested objects, so the firstContact flag survives when a row
    // adds episode or choices.
    auto with = [](Json state, const Json& patch) {
        state.merge_patch(patch);
        return state;
    };
    // The time comparison is strict: kNow - 1 is due, while kNow itself still leads to the waiting
    // room. Rows that give no episode count as time 0, which is why the unfinished s3e15 row leads
    // to a scene.
    const Row rows[] = {
        // a first launch: no first contact yet
        {"first launch", Json{{"episode", {{"time", kNow - 10}}}}, PlayRoute::season1Intro},
        {"due scene", with(started, {{"episode", {{"time", kNow - 1}}}}), PlayRoute::scene},
        {"scene due this very second still waits", with(started, {{"episode", {{"time", kNow}}}}),
         PlayRoute::waitingRoom},
        {"waiting", with(started, {{"episode", {{"time", kNow + 600}}}}), PlayRoute::waitingRoom},
        {"season 3 finished, even with a due scene and no contact",
         Json{{"flags", {{"finishedSeason3", true}}}, {"episode", {{"time", 0}}}}, PlayRoute::waitingRoom},
        {"s3e15 completed, season not marked finished",
         with(started, {{"choices", {{"s3e15", {{"1", "ein"}, {"completed", true}}}}}, {"episode", {{"time", 0}}}}),
         PlayRoute::finaleIntro},
        {"s3e15 started but not completed", with(started, {{"choices", {{"s3e15", {{"1", "ein"}}}}}}),
         PlayRoute::scene},
        {"a malformed save without episode has time 0, so its scene is due", started, PlayRoute::scene},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shell::title::playRoute(row.state, kNow), row.route);
    }
}

// A data store on a fresh documents directory and the real content.
class SettingsActionsTest : public ::testing::Test
{
  protected:
    // The directory name holds the process id and the test's name, so tests running side by side
    // don't write into each other's files.
    SettingsActionsTest()
        : documents(fs::temp_directory_path() / ("vantorel-title-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        // A directory left by an earlier run with the same name would bring its old saves into
        // this test, so it is emptied first.
        fs::remove_all(documents);
        fs::create_directories(documents);
        log.setSink([this](std::string_view line) { lines.emplace_back(line); });
        files = std::make_unique<engine::platform::Files>(documents, VANTOREL_RESOURCES, log);
        data.log = &log;
        data.files = files.get();
        data.now = [] { return kNow; };
        // The default settings come out of the hard data, so loadHard has to run before they are
        // assigned, and both are in place when init runs.
        data.loadHard("Linux");
        data.settings = data.hard.defaultSettings;
        data.init();
    }
    ~SettingsActionsTest() override { fs::remove_all(documents); }

    // With exceptions turned off in the parser, a missing or malformed file gives a discarded
    // value instead of throwing.
    Json readDocument(const std::string& file) const
    {
        std::ifstream in(documents / file);
        return Json::parse(in, nullptr, false);
    }

    fs::path documents;
    engine::Log log;
    std::vector<std::string> lines;
    std::unique_ptr<engine::platform::Files> files;
    // Holds plain pointers to log and files. Being declared after them, it is destroyed before
    // them.
    core::Data data;
};

TEST_F(SettingsActionsTest, deletingAllSavedDataKeepsWhatANewGameKeeps)
{
    // A playthrough well into season 2, with unlocked entries, read marks, achievements and a copy.
    data.state["episode"]["flag"] = "s2e4";
    data.state["episode"]["rawFlag"] = "s2e4a";
    core::setFlag(data.state, "firstContact");
    core::setChoice(data.state, "s1e1", 1, "ein");
    data.state["unlocked"] = {{"3", true}, {"7", true}};
    data.state["readData"] = {{"3", true}};
    data.state["achievements"] = {{"vnBeatSeasonOne", true}};
    data.state["minigame"]["zizizOzod"]["maxCombo"] = 12;
    // The first four flags must go from the settings, while metRez must stay, which shows that the
    // settings are not simply reset.
    for (const char* name : {"finishedSeason1", "finishedSeason2", "newGamePlus", "firstContact", "metRez"})
        core::setFlag(data.settings, name);
    data.saveState();
    // The copy exists twice, as copy.json and in memory. The file has to disappear, while the one
    // in memory stays set but becomes an empty object.
    data.save(data.state, "copy");
    data.copy = Json{{"choices", data.state["choices"]}, {"flags", data.state["flags"]}};

    shell::title::deleteAllSavedData(data);

    EXPECT_FALSE(fs::exists(documents / "copy.json"));
    ASSERT_TRUE(data.copy);
    EXPECT_EQ(*data.copy, Json::object());
    EXPECT_EQ(core::rawFlag(data.state), "s1e1");
    EXPECT_FALSE(core::flag(data.state, "firstContact")); // the next play leads to the season-1 phone
    EXPECT_EQ(shell::title::playRoute(data.state, kNow), PlayRoute::season1Intro);
    EXPECT_EQ(core::choice(data.state, "s1e1", 1), "");
    EXPECT_EQ(data.state["unlocked"], (Json{{"3", true}, {"7", true}}));
    EXPECT_EQ(data.state["readData"], (Json{{"3", true}}));
    EXPECT_EQ(data.state["achievements"], (Json{{"vnBeatSeasonOne", true}}));
    EXPECT_EQ(data.state["minigame"]["zizizOzod"]["maxCombo"], 12);

    // Read back from disk, so the checks below fail if the flags are cleared in memory but not
    // saved.
    const Json settings = readDocument("settings.json");
    for (const char* name : {"finishedSeason1", "finishedSeason2", "newGamePlus", "firstContact"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(core::flag(data.settings, name));
        EXPECT_FALSE(core::flag(settings, name));
    }
    EXPECT_TRUE(core::flag(settings, "metRez"));
    EXPECT_EQ(readDocument("save.json")["unlocked"], (Json{{"3", true}, {"7", true}}));
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// The label names what the next switch will do, so it reads "Enable" while the mode is off. One
// switch changes the setting and recolours the state, here rosie from 1, 0.35, 0.4 to white, and
// saves both files.
TEST_F(SettingsActionsTest, highContrastSwitchesTheStoryColoursAndBothFilesFollow)
{
    EXPECT_EQ(shell::title::highContrastLabel(data.settings), "Enable High Contrast Mode");
    shell::title::toggleHighContrast(data);
    EXPECT_EQ(shell::title::highContrastLabel(data.settings), "Disable High Contrast Mode");
    EXPECT_EQ(data.state["colors"]["rosie"], Json::array({1, 1, 1}));
    EXPECT_EQ(readDocument("settings.json")["highContrast"], true);
    EXPECT_EQ(readDocument("save.json")["colors"]["rosie"], Json::array({1, 1, 1}));

    // Deleting the saved data keeps the choice, and the fresh state's colours follow it.
    shell::title::deleteAllSavedData(data);
    EXPECT_EQ(data.state["colors"]["rosie"], Json::array({1, 1, 1}));

    shell::title::toggleHighContrast(data);
    EXPECT_FALSE(data.settings.contains("highContrast")); // removed, not set to false
    EXPECT_EQ(data.state["colors"]["rosie"], Json::array({1, 0.35, 0.4}));
    EXPECT_FALSE(readDocument("settings.json").contains("highContrast"));
}

} // namespace
