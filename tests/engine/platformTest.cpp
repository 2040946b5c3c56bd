/*
 * Checks the services between the game and its host: atomic file writes, confined paths, UTF-8
 * decoding, clocks, stored notifications, web links, random numbers and the search for resources.
 * Tests that touch the disk share a fixture with a fresh folder and a log captured as lines, so
 * they can assert both the result and how much was reported. Time comes from a fake clock advanced
 * by hand, so notification tests never wait. A restart is imitated by building a second object on
 * the same file.
 */
#include <gtest/gtest.h>

#include <limits>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/notifications.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/utf8.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"

namespace fs = std::filesystem;
using namespace engine::platform;

namespace {

/// A fresh temporary folder per test, and a log whose lines the test can read.
struct PlatformTest : ::testing::Test
{
    // Named after the running test, so tests with different names do not see each other's files.
    fs::path dir;
    engine::Log log;
    std::vector<std::string> lines;

    PlatformTest()
    {
        dir = fs::temp_directory_path() /
              ("vantorel-platform-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before its destructor may have left; old files would change
        // the results.
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.setSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~PlatformTest() override { fs::remove_all(dir); }
};

TEST_F(PlatformTest, atomicWriteLeavesTheWholeNewFileOrTheOldOneAndNoTemporary)
{
    const fs::path save = dir / "save.json";
    // The first write creates the file and the second replaces it, so both the new and the
    // existing target are covered.
    ASSERT_TRUE(writeJsonAtomic(save, {{"version", "3.1.0"}}, log));
    ASSERT_TRUE(writeJsonAtomic(save, {{"version", "3.1.0"}, {"flags", {{"metRez", true}}}}, log));
    EXPECT_FALSE(fs::exists(dir / "save.json.tmp"));
    auto back = readJson(save, log);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["flags"]["metRez"], true);

    // The rename fails (a folder stands in the way): the old contents stay, the temporary goes.
    const fs::path blocked = dir / "copy.json";
    // A file cannot be renamed over a directory, which makes the last stage fail after the
    // temporary has been written.
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(writeJsonAtomic(blocked, {{"a", 1}}, log, "DATA"));
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_FALSE(fs::exists(dir / "copy.json.tmp"));
    // One line in total: the two successful writes were silent, and the failure was reported once
    // under the given tag.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("DATA: Could not rename")) << lines[0];
}

TEST_F(PlatformTest, theSameBytesAgainAreNotWrittenAgainButAnyChangeIs)
{
    // Identifies the file behind a name. Replacing it by rename brings a new inode, whereas
    // rewriting it in place keeps the old one; 0 means that stat failed.
    const auto inode = [](const fs::path& file) {
        struct stat st
        {
        };
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const fs::path save = dir / "save.json";
    ASSERT_TRUE(writeFileAtomic(save, "{\"a\":1}", log));
    const auto first = inode(save);
    // A second name keeps the first file's inode taken, so a new file cannot be given the same number.
    fs::create_hard_link(save, dir / "first.json");
    ASSERT_TRUE(writeFileAtomic(save, "{\"a\":1}", log)); // nothing changed: the file is left as it is
    EXPECT_EQ(inode(save), first);
    // Both texts are 7 bytes long, so a check by size alone, or trust in what was last written,
    // would wrongly skip the next write.
    std::ofstream(save, std::ios::trunc) << "{\"a\":2}"; // changed under us, same size
    ASSERT_TRUE(writeFileAtomic(save, "{\"a\":1}", log));
    EXPECT_EQ(readFile(save), "{\"a\":1}");
    ASSERT_TRUE(writeFileAtomic(save, "{\"a\":3}", log));
    EXPECT_EQ(readFile(save), "{\"a\":3}");
    EXPECT_NE(inode(save), first); // a new file renamed into place, not the old one rewritten
    EXPECT_TRUE(lines.empty());
}

TEST_F(PlatformTest, readJsonOfAMalformedFileGivesNothingAndOneLine)
{
    std::ofstream(dir / "settings.json") << "{\"music\": tru";
    EXPECT_FALSE(readJson(dir / "settings.json", log, "DATA"));
    EXPECT_FALSE(readJson(dir / "absent.json", log, "DATA")) << "a missing file says nothing";
    // Two failed reads but one line: only the malformed file is reported, so callers can probe for
    // optional files quietly.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("DATA: Could not decode ")) << lines[0];
}

TEST_F(PlatformTest, pathsStayInsideTheirDirectoriesAndFoldersListSorted)
{
    fs::create_directories(dir / "res" / "data");
    // Created in reverse order, so a listing in order of creation would not pass as sorted.
    std::ofstream(dir / "res" / "data" / "s1e2.json") << "{}";
    std::ofstream(dir / "res" / "data" / "s1e1.json") << "{}";
    Files files(dir / "docs", dir / "res", log);
    EXPECT_EQ(files.documentPath("save.json"), dir / "docs" / "save.json");
    // The path comes back normalised, without the "./" step.
    EXPECT_EQ(files.resourcePath("data/./s1e1.json"), dir / "res" / "data" / "s1e1.json");
    EXPECT_TRUE(files.resourceExists("data/s1e1.json"));
    EXPECT_EQ(files.listResourceFolder("data"), (std::vector<std::string>{"s1e1.json", "s1e2.json"}));
    EXPECT_TRUE(files.listResourceFolder("nothing").empty());

    // A refused path comes back empty and logs one line, which accounts for the three counted
    // below; the absent folder above added none.
    EXPECT_TRUE(files.documentPath("../escape.json").empty());
    EXPECT_TRUE(files.resourcePath("/etc/passwd").empty());
    // Starts inside the resources but climbs one level too far: data, back to res, then out of it.
    EXPECT_TRUE(files.resourcePath("data/../../x").empty());
    EXPECT_EQ(lines.size(), 3u);
}

TEST(Utf8, multibyteTextSplitsIntoCharactersAndCodePoints)
{
    // Holds sequences of one, two, three and four bytes: 21 bytes in all, but 11 characters.
    const std::string text = "Zo\u00eb \u2014 \u65e5\u672c \U0001F680!";
    EXPECT_EQ(utf8Characters(text), (std::vector<std::string>{"Z", "o", "\u00eb", " ", "\u2014", " ", "\u65e5",
                                                              "\u672c", " ", "\U0001F680", "!"}));
    EXPECT_EQ(utf8CodePoints(text),
              (std::vector<char32_t>{'Z', 'o', 0xEB, ' ', 0x2014, ' ', 0x65E5, 0x672C, ' ', 0x1F680, '!'}));
    EXPECT_EQ(utf8Length(text), 11u);
    std::string back;
    // Encoding the code points again must restore the exact bytes, which checks the encoder
    // against the decoder.
    for (char32_t c : utf8CodePoints(text))
        back += utf8Encode(c);
    EXPECT_EQ(back, text);
}

TEST(Utf8, malformedBytesComeOutOneAtATimeAsReplacements)
{
    // input, code points
    const std::pair<std::string, std::vector<char32_t>> rows[] = {
        {"a\x80"
         "b",
         {'a', 0xFFFD, 'b'}},                       // stray continuation byte
        {"\xC3", {0xFFFD}},                         // cut off at the end
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},             // overlong "/"
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // a surrogate
        {"\xE2\x82"
         "x",
         {0xFFFD, 0xFFFD, 'x'}}, // three-byte form broken off
    };
    // A bad byte yields one U+FFFD and decoding resumes at the next byte, so "\xE2\x82" followed
    // by x gives two replacements and the x survives. The literal "a\x80" is kept apart from "b"
    // because a hex escape would otherwise swallow the b.
    for (const auto& [input, codes] : rows) {
        SCOPED_TRACE(input);
        EXPECT_EQ(utf8CodePoints(input), codes);
        std::string joined;
        // Unlike the code points, the characters keep malformed bytes as they were, so joining
        // them gives back the input.
        for (const auto& c : utf8Characters(input))
            joined += c;
        EXPECT_EQ(joined, input) << "no byte is lost";
    }
}

TEST(WallClock, fakeClockStandsAtTenOnATuesdayAndConvertsCalendarTimes)
{
    engine::FakeWallClock clock;
    EXPECT_EQ(clock.weekday(), 3); // 1 = Sunday
    EXPECT_EQ(clock.localHour(), 10);
    clock.setUtcOffset(3600);
    EXPECT_EQ(clock.localHour(), 11);
    // Local time is one hour ahead of UTC here, so 23:59 is 22:59 UTC. The minute added below
    // crosses the day, month and year at once.
    clock.setLocal({.year = 2019, .month = 12, .day = 31, .hour = 23, .minute = 59});
    EXPECT_EQ(clock.utc(clock.now()).hour, 22);
    EXPECT_EQ(clock.local(clock.now()).weekday, 3);
    clock.advance(60);
    const auto t = clock.local(clock.now());
    EXPECT_EQ(t.year, 2020);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    // Days of the year count from 1, not from 0 as in the C library's tm_yday.
    EXPECT_EQ(t.yearDay, 1);
    EXPECT_EQ(engine::civilFromSeconds(951782400).day, 29); // 2000-02-29, a leap day

    engine::SystemWallClock system;
    const engine::Seconds now = system.now();
    // The real time and zone are unknown to the test, so it checks only that converting to local
    // time and back returns the same second.
    EXPECT_EQ(system.fromLocal(system.local(now)), now);
}

TEST_F(PlatformTest, notificationsAreKeptOnDiskAndFireWhileTheGameRuns)
{
    engine::FakeWallClock clock;
    const fs::path file = dir / "notifications.json";
    const engine::Seconds realTime = clock.now() + 600;
    {
        // This object lives only inside the braces; the one built after them has nothing but the
        // file to learn the schedule from.
        Notifications notes(file, clock, log, std::make_unique<RecordingNotifier>());
        notes.schedule(realTime, "Ready when you are.", 1, "fileUnlock.wav", {{"dummy", true}});
        notes.schedule(realTime + 7200, "Still there?", 1);
        const auto id = notes.schedule(clock.now() + 99999999, "never");
        EXPECT_TRUE(notes.cancel(id));
        // The id is already gone, so a second cancel reports false.
        EXPECT_FALSE(notes.cancel(id));
    }
    auto recorder = std::make_unique<RecordingNotifier>();
    // Ownership moves into the notifications object below; this reference stays usable for as long
    // as that object lives.
    RecordingNotifier& shown = *recorder;
    Notifications notes(file, clock, log, std::move(recorder));
    // Three were scheduled and one cancelled, so the cancellation reached the file too.
    ASSERT_EQ(notes.pending().size(), 2u) << "the schedule survived a restart";
    std::vector<std::string> heard;
    notes.setListener([&](const Notification& n) { heard.push_back(n.alert); });

    // Brackets the due time: nothing at 599 s, delivery at exactly 600 s. The second notification
    // is due 7200 s later and must stay pending.
    clock.advance(599);
    notes.update();
    EXPECT_TRUE(shown.shown.empty());
    clock.advance(1);
    notes.update();
    ASSERT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(shown.shown[0].sound, "fileUnlock.wav");
    EXPECT_EQ(shown.shown[0].custom["dummy"], true);
    EXPECT_EQ(heard, (std::vector<std::string>{"Ready when you are."}));
    // The badge takes the number carried by the notification that fired.
    EXPECT_EQ(notes.badge(), 1);

    notes.setBadge(0);
    notes.cancelAll();
    // Goes far beyond the second notification's due time, so the count of 1 shows that cancelAll
    // dropped it.
    clock.advance(100000);
    notes.update();
    EXPECT_EQ(shown.shown.size(), 1u);
    EXPECT_TRUE(lines.empty());
}

TEST_F(PlatformTest, aBatchWritesTheScheduleOnceAtItsEnd)
{
    engine::FakeWallClock clock;
    const fs::path file = dir / "notifications.json";
    Notifications notes(file, clock, log, nullptr);
    notes.schedule(clock.now() + 60, "old");
    // Scheduling outside a batch writes at once, so this holds the schedule with "old" in it.
    const std::optional<std::string> before = readFile(file);
    {
        // The batch has to stay in a named variable: its lifetime holds the writes back, and
        // leaving the braces releases them.
        const auto batch = notes.batch();
        notes.setBadge(0);
        notes.cancelAll();
        for (const char* alert : {"one", "two", "three"})
            notes.schedule(clock.now() + 600, alert);
        EXPECT_EQ(readFile(file), before) << "nothing written while the batch lives";
    }
    // Read while the first object is still alive, so the write came from the end of the batch and
    // not from that object's destructor.
    Notifications reread(file, clock, log, nullptr);
    // Three and not four: the cancelled "old" is gone, and the new ones keep the order in which
    // they were scheduled.
    ASSERT_EQ(reread.pending().size(), 3u);
    EXPECT_EQ(reread.pending()[2].alert, "three");
    {
        const auto nothing = notes.batch(); // a batch that changed nothing writes nothing
    }
    EXPECT_TRUE(lines.empty());
}

TEST_F(PlatformTest, notificationsAtACalendarTimeInUtcAndAMalformedScheduleIsIgnored)
{
    engine::FakeWallClock clock;
    clock.setUtcOffset(-5 * 3600);
    // The id is text instead of a number. The bad entry costs the schedule but not the object,
    // which accepts new entries afterwards.
    std::ofstream(dir / "notifications.json") << "{\"pending\": [{\"id\": \"x\"}]}";
    Notifications notes(dir / "notifications.json", clock, log, nullptr);
    EXPECT_TRUE(notes.pending().empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("NOTIFICATIONS: Ignored the malformed schedule"));

    // With local time five hours behind, reading these calendar fields as local would put the
    // result 18000 s too late.
    notes.scheduleUtc(clock.utc(clock.now() + 3600), "in an hour");
    EXPECT_EQ(notes.pending()[0].at, clock.now() + 3600);
}

TEST_F(PlatformTest, numbersTooLargeForTheScheduleSaturate)
{
    engine::FakeWallClock clock;
    // Converting a double that is out of an integer's range is undefined in C++, so values like
    // 1e300 must be clamped to the type's limits before the cast.
    std::ofstream(dir / "notifications.json")
        << R"({"badge": 1e300, "nextId": 1e300, "pending": [{"id": 1e300, "at": 1e300, "badge": -1e300}]})";
    Notifications notes(dir / "notifications.json", clock, log, nullptr);
    EXPECT_EQ(notes.badge(), std::numeric_limits<int>::max());
    ASSERT_EQ(notes.pending().size(), 1u);
    EXPECT_EQ(notes.pending()[0].at, std::numeric_limits<engine::Seconds>::max());
    EXPECT_EQ(notes.pending()[0].badge, std::numeric_limits<int>::min());
    // The stored next id is far beyond any integer, so simply counting on from the clamped value
    // would overflow.
    EXPECT_GT(notes.schedule(clock.now() + 60, "later"), 0) << "a fresh id, not an overflow";
    EXPECT_TRUE(lines.empty());
}

TEST(HeadlessPlatform, recordsWhatWasAskedAndOpensOnlyWebAddresses)
{
    HeadlessPlatform platform;
    EXPECT_TRUE(platform.openUrl("https://example.org/vantorel"));
    EXPECT_FALSE(platform.openUrl("file:///etc/passwd"));
    EXPECT_FALSE(platform.openUrl("https://example.org/a b"));
    EXPECT_FALSE(platform.openUrl("javascript:alert(1)"));
    platform.vibrate();
    platform.setKeepAwake(true);
    // Only the accepted address is recorded; those refused for their scheme or for the space in
    // them leave no trace.
    EXPECT_EQ(platform.openedUrls, (std::vector<std::string>{"https://example.org/vantorel"}));
    EXPECT_EQ(platform.vibrations, 1);
    EXPECT_TRUE(platform.keepAwake());
    EXPECT_EQ(platform.systemInfo().targetStore, "apple");
}

TEST(Random, rangesAreInclusiveAndFractionsStayBelowOne)
{
    engine::Random random(42);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 5000; ++i) {
        const int r = random.range(-1, 3);
        ASSERT_GE(r, -1);
        ASSERT_LE(r, 3);
        // Shifts -1..3 to the indexes 0..4. With 5000 draws over five values about 1000 are
        // expected for each, so the limit of 800 leaves ample room for chance.
        ++seen[r + 1];
        const double f = random.fraction();
        ASSERT_GE(f, 0);
        ASSERT_LT(f, 1);
    }
    for (int count : seen)
        EXPECT_GT(count, 800) << "every value comes up about equally often";
    EXPECT_EQ(random.range(7, 7), 7);
    // An upper bound of 0 still gives 1, the lowest value, instead of failing on an empty range.
    EXPECT_EQ(random.upTo(0), 1);
    // Two separate generators with one seed must agree, so no state is shared between them.
    engine::Random a(9), b(9);
    EXPECT_EQ(a.range(1, 1000000), b.range(1, 1000000)) << "one seed, one sequence";
}

} // namespace

TEST_F(PlatformTest, theGameFindsItsResourcesBesideItOrWhereItWasInstalled)
{
    // Built: build/vantorel and build/resources. Installed: PREFIX/bin/vantorel and PREFIX/share/vantorel.
    fs::create_directories(dir / "build" / "resources");
    fs::create_directories(dir / "prefix" / "bin");
    fs::create_directories(dir / "prefix" / "share" / "vantorel" / "data");
    fs::create_directories(dir / "bare");
    // The folder passed in is the one that holds the program. With no resources folder in
    // prefix/bin, the search moves to share/vantorel under its parent.
    EXPECT_EQ(resourcesBeside(dir / "build"), dir / "build" / "resources");
    EXPECT_EQ(resourcesBeside(dir / "prefix" / "bin"), dir / "prefix" / "share" / "vantorel");
    // Neither: the place beside it, so the error names where the resources were looked for.
    EXPECT_EQ(resourcesBeside(dir / "bare"), dir / "bare" / "resources");
}
