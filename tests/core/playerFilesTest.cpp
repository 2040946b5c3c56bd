// Every player's file the game reads at start-up, damaged every way we know of: the game never crashes,
// a file it cannot use is kept aside byte for byte with one line, the other files stay as they were,
// and play goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <unistd.h>

#include "app/startup.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"

namespace {

namespace fs = std::filesystem;
using core::Json;

// The fixed wall-clock time, in seconds since 1970. It becomes part of the name of a file kept
// aside, so the tests can work that name out beforehand.
constexpr engine::Seconds kNow = 1704189600;

// Names without the extension. Each must also be a key of goodFiles(), because the loop below
// looks its text up with at().
const char* const kFiles[] = {"settings", "save", "copy", "gameservice", "notifications"};

// What each file holds before the damage: a game in progress.
std::map<std::string, std::string> goodFiles()
{
    // The times are chosen around kNow: the save's episode time lies 600 seconds before it, and
    // the pending notification is due 9400 seconds after it, so it is still pending when the two
    // seconds a test plays are over and its file can be expected unchanged.
    return {
        {"settings", R"({"music": true, "sound": true, "voice": true, "flags": {"firstContact": true}})"},
        {"save", R"({"episode": {"flag": "s1e3", "rawFlag": "s1e3", "seasonNumber": 1, "episodeNumber": 3,)"
                 R"( "sceneNumber": 1, "time": 1704189000}, "choices": {"s1e1": {"1": "ein", "completed": true},)"
                 R"( "s1e2": {"1": "sarge", "completed": true}}, "flags": {"ein": true}, "version": "3.1.0"})"},
        {"copy", R"({"choices": {"s1e1": {"1": "ein"}}, "flags": {"nano": true}})"},
        {"gameservice", R"({"achievements": {"firstSteps": {"percent": 100, "completed": true}},)"
                        R"( "leaderboards": {"zizizOzod": 4200}})"},
        {"notifications", R"({"badge": 1, "nextId": 3, "pending": [{"id": 2, "at": 1704199000, "alert": "Hi",)"
                          R"( "badge": 1, "sound": "", "custom": {}}]})"},
    };
}

// Binary mode keeps every byte as it is on disk. A file that cannot be opened gives an empty
// string.
std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One way to spoil a file. By the time write is called the good file has been removed, so it may
// create a regular file, a directory or a link at that path; it also gets the good text, for
// damages that start from it.
struct Damage
{
    const char* name;
    std::function<void(const fs::path& file, const std::string& good)> write;
    bool kept; // moved aside as NAME.corrupt-<moment>.json; otherwise read and mended in place
};

void put(const fs::path& file, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // function returns.
    std::ofstream(file, std::ios::binary) << bytes;
}

// A depth of 2 gives {"a":[[]]}. The brackets balance, so nothing but the depth can make a reader
// refuse the text.
std::string nested(int depth)
{
    return "{\"a\":" + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}";
}

// An entry marked true leaves something that cannot be taken as a JSON object within the reader's
// limits. An entry marked false still reads as an object, however odd its values, so the file must
// stay under its own name. A new entry has to pass for all the files in kFiles, since each damage
// is applied to each of them.
const Damage kDamages[] = {
    {"empty", [](const fs::path& f, const std::string&) { put(f, ""); }, true},
    {"truncated", [](const fs::path& f, const std::string& good) { put(f, good.substr(0, good.size() / 2)); }, true},
    {"junk", [](const fs::path& f, const std::string&) { put(f, std::string("\x01\x02\xff not json\0x", 15)); }, true},
    {"wrongRoot", [](const fs::path& f, const std::string&) { put(f, "[1, 2, {\"episode\": 3}]"); }, true},
    {"wrongFieldTypes",
     [](const fs::path& f, const std::string&) {
         // The same text is written over whichever file is under test, so it carries fields of all
         // five, with types other than those the good files use.
         put(f, R"({"episode": 7, "flags": "x", "choices": [1], "achievements": [1], "leaderboards": "x",)"
                R"( "badge": "x", "nextId": [], "pending": {"a": 1}, "music": "loud", "stats": 3})");
     },
     false},
    {"hugeNumbers",
     [](const fs::path& f, const std::string&) {
         // These numbers fit a double, whose limit is about 1.8e308, but 1e300 fits no integer
         // type, and 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer. Code
         // that reads them has to check the range before converting. The 1e999 of the next entry
         // does not even fit a double, which is why that file is kept aside instead.
         put(f,
             R"({"episode": {"time": 1e300, "bonusTime": 1e308, "sceneNumber": 1e300, "episodeNumber": -1e300,)"
             R"( "seasonNumber": 18446744073709551615}, "badge": 1e300, "nextId": 1e300,)"
             R"( "pending": [{"id": 1e300, "at": 1e300, "badge": 1e300}], "achievements": {"a": {"percent": 1e300}},)"
             R"( "leaderboards": {"b": 1e300}, "stats": {"hull": 1e300}, "flags": {}})");
     },
     false},
    {"numberBeyondDouble", [](const fs::path& f, const std::string&) { put(f, R"({"badge": 1e999})"); }, true},
    {"deepNesting", [](const fs::path& f, const std::string&) { put(f, nested(100000)); }, true},
    {"hugeString",
     [](const fs::path& f, const std::string&) {
         // Well-formed JSON whose string alone is 16 bytes over the limit, so size is the one
         // reason to refuse it.
         put(f, "{\"x\": \"" + std::string(engine::platform::kMaxPlayerFileBytes + 16, 'a') + "\"}");
     },
     true},
    {"badUtf8", [](const fs::path& f, const std::string&) { put(f, "{\"flags\": {\"\xc3\x28\": true}}"); }, true},
    {"byteOrderMark", [](const fs::path& f, const std::string& good) { put(f, "\xef\xbb\xbf" + good); }, false},
    {"directory", [](const fs::path& f, const std::string&) { fs::create_directories(f / "inside"); }, true},
    {"symlinkToJunk",
     [](const fs::path& f, const std::string&) {
         // The link's target lies in root, next to the documents directory and not in it, so it is
         // wiped along with root before the next round.
         put(f.parent_path().parent_path() / "elsewhere.txt", "not json");
         fs::create_symlink(f.parent_path().parent_path() / "elsewhere.txt", f);
     },
     true},
    {"danglingSymlink", [](const fs::path& f, const std::string&) { fs::create_symlink("/nonexistent/x.json", f); },
     true},
};

// Owns a temporary directory and a game that start() runs on the files found in it. A test writes
// its files first, then calls start(), then looks at the directory, the game and the collected
// lines.
class PlayerFilesTest : public ::testing::Test
{
  protected:
    PlayerFilesTest()
        : root(fs::temp_directory_path() / ("vantorel-playerfiles-" + std::to_string(::getpid()))),
          documents(root / "documents")
    {
        fs::remove_all(root);
        fs::create_directories(documents);
    }
    ~PlayerFilesTest() override { fs::remove_all(root); }

    void start()
    {
        // The game was built on the old engine, so it has to go before the assignment below
        // destroys that engine.
        game.reset();
        // The engine reads the notification schedule before a sink can be set: its line goes to stdout.
        ::testing::internal::CaptureStdout();
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{
            .headless = true,
            .width = 1280,
            .height = 720,
            .resourceDir = VANTOREL_FIXTURES,
            .documentsDir = documents,
            .wallClock = std::make_unique<engine::FakeWallClock>(kNow),
        });
        // The captured text is cut into lines and put in front of what the sink collects later, so
        // a check on lines sees the messages from both stages.
        std::istringstream early(::testing::internal::GetCapturedStdout());
        for (std::string line; std::getline(early, line);)
            lines.push_back(line);
        engine->log().setSink([this](std::string_view line) { lines.emplace_back(line); });
        game = std::make_unique<core::Game>(*engine);
        app::startup(*game,
                     {.system = {.platformName = "Linux", .platformVersion = "6", .targetStore = "apple"}, .seed = 7});
    }
    void stop()
    {
        game.reset();
        engine.reset();
    }

    // The order of these members matters. root comes first because documents is built from it, and
    // destruction runs in reverse: the game goes before its engine, and the engine before the
    // lines its log sink writes to.
    fs::path root;
    fs::path documents;
    std::vector<std::string> lines;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<core::Game> game;
};

// Runs every pair of file and damage as a separate first start in a fresh directory, with one file
// spoiled and the other four good.
TEST_F(PlayerFilesTest, everyDamageOfEveryFileIsKeptAsideOrMendedAndPlayGoesOn)
{
    const auto good = goodFiles();
    for (const char* file : kFiles) {
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(file) + " " + damage.name);
            // The previous round's game and engine go before the directory they worked in is wiped
            // and filled again.
            stop();
            fs::remove_all(root);
            fs::create_directories(documents);
            lines.clear();
            for (const auto& [name, bytes] : good)
                put(documents / (name + ".json"), bytes);
            const fs::path target = documents / (std::string(file) + ".json");
            // The path has to be free, since create_symlink fails on a name that exists and a
            // directory cannot replace a file.
            fs::remove(target);
            damage.write(target, good.at(file));
            // symlink_status looks at the link itself, so a link is reported as a link even when
            // its target is missing. Bytes are compared for regular files alone.
            const auto damagedType = fs::symlink_status(target).type();
            const std::string damagedBytes = damagedType == fs::file_type::regular ? bytesOf(target) : "";

            start();
            engine->advance(2000); // the game service's answers and writes, the notification check

            // For the save this is save.corrupt-1704189600.json.
            const fs::path kept = documents / (std::string(file) + ".corrupt-" + std::to_string(kNow) + ".json");
            // A line counts when it has both the file's name and the words about keeping it, so
            // other messages about the same file do not disturb the count.
            const auto mentions = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find(std::string(file) + ".json") != std::string::npos &&
                       line.find("kept it as") != std::string::npos;
            });
            if (damage.kept) {
                EXPECT_EQ(mentions, 1) << ::testing::PrintToString(lines);
                // The type must match too: a link has to be moved as a link and a directory as a
                // directory, not turned into a copy of what they hold or point to.
                ASSERT_EQ(fs::symlink_status(kept).type(), damagedType) << "the bad file is kept as it was";
                if (damagedType == fs::file_type::regular) {
                    EXPECT_EQ(bytesOf(kept), damagedBytes);
                }
            } else {
                EXPECT_EQ(mentions, 0) << ::testing::PrintToString(lines);
                EXPECT_FALSE(fs::exists(kept));
            }
            // The other files are as they were (a save's `_time` aside: nothing was played).
            for (const auto& [name, bytes] : good) {
                if (name == file)
                    continue;
                SCOPED_TRACE(name);
                // With false as the last argument a parse error gives a discarded value and no
                // exception, and the is_object check then stops the test.
                Json now = Json::parse(bytesOf(documents / (name + ".json")), nullptr, false);
                ASSERT_TRUE(now.is_object());
                now.erase("_time");
                Json before = Json::parse(bytes);
                if (name == "save") {
                    // the repair and mending that every start runs on a good save
                    EXPECT_EQ(core::episodeFlag(now), "s1e3");
                    EXPECT_EQ(now["choices"]["s1e2"], before["choices"]["s1e2"]);
                } else {
                    EXPECT_EQ(now, before);
                }
            }
            // Play goes on: the state is a table the game can write, and the file it rewrites parses.
            EXPECT_TRUE(game->data.state.is_object());
            EXPECT_TRUE(game->data.saveState());
            EXPECT_TRUE(game->data.saveSettings());
            std::string why;
            EXPECT_TRUE(engine::platform::parseJsonBounded(bytesOf(documents / "save.json"), why)) << why;
        }
    }
}

TEST_F(PlayerFilesTest, aSaveNestedTooDeepIsKeptAsideBeforeAnythingWritesIt)
{
    // The start of this save is fine and the brackets balance, so the depth of 100000 is all that
    // is wrong. The bad file must have been moved by the time start() returns, because saveState()
    // writes to the same name.
    put(documents / "save.json",
        "{\"episode\": {\"flag\": \"s1e1\"}, \"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    start();
    EXPECT_TRUE(fs::exists(documents / ("save.corrupt-" + std::to_string(kNow) + ".json")));
    EXPECT_TRUE(game->data.saveState());
    EXPECT_EQ(core::episodeFlag(game->data.state), "s1e1");
}

TEST_F(PlayerFilesTest, aDamagedGameServiceFileKeepsItsProgressAsideInsteadOfOverwritingIt)
{
    // The text breaks off inside a key, so it does not parse although the progress before it is
    // readable. The two seconds of play give the game service time to write its own file, and the
    // bytes kept aside must still be the whole original.
    put(documents / "gameservice.json", "{\"achievements\": {\"firstSteps\": {\"percent\": 100}}, \"lead");
    start();
    engine->advance(2000);
    const fs::path kept = documents / ("gameservice.corrupt-" + std::to_string(kNow) + ".json");
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(bytesOf(kept), "{\"achievements\": {\"firstSteps\": {\"percent\": 100}}, \"lead");
}

} // namespace
