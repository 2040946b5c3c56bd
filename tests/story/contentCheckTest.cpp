// The content checker on a small resource tree: one fault per case, each reported as one line.

#include "story/contentCheck.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Gives each test its own small resource tree that checks clean, so whatever the checker reports
// comes from what the test changed. The members are public because the case tables reach them
// through a ContentCheckTest reference, which protected access would refuse from the derived test
// classes.
class ContentCheckTest : public ::testing::Test
{
  public:
    // Can be run more than once in a test: it first removes the old tree and then writes
    // everything again. A change here must keep the tree free of problems and warnings, or the
    // tests that count reported lines fail.
    void SetUp() override
    {
        // The process number and the test name keep tests that run at the same time out of each
        // other's directories.
        root = fs::temp_directory_path() / ("vantorel-check-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // No font is listed and no font file is written. Tests about line width or glyphs copy the
        // real font data in themselves.
        json manifest = {{"images", json::array({{{"path", "images/Console.png"}, {"size", {700, 136}}}})},
                         {"sounds", json::array({{{"path", "audio/clickOn.mp3"}}})},
                         {"music", json::array()},
                         {"voices", {{"count", 8}, {"sets", {"ein"}}}},
                         {"fonts", json::object()},
                         {"characters",
                          {{"ein", {{"portrait", "ein"}, {"voice", "ein"}, {"color", "ein"}}},
                           {"rosie", {{"portrait", "rosie"}, {"voice", "ein"}}},
                           {"radio", {{"voice", "ein"}, {"picture", "transmission"}}}}},
                         {"ships", {{"1", "default"}}}};
        write("manifest.json", manifest.dump());
        // A single "x" is enough content for these files to pass. ein2.png is here for the "{ein
        // 2}" in the clean episode, while ein4.png is left out, which the portrait variant case
        // relies on.
        for (const char* f :
             {"images/Console.png", "audio/clickOn.mp3", "images/portraits/ein.png", "images/portraits/ein2.png",
              "images/portraits/rosie.png", "images/pictures/transmission.png", "images/backgrounds/stars.jpg",
              "images/ships/default.png", "audio/ping.mp3", "images/logStar.png"})
            write(f, "x");
        // Eight files, matching the voice count of 8 in the manifest.
        for (int i = 1; i <= 8; ++i)
            write("audio/voices/ein" + std::to_string(i) + ".wav", "x");
        write("data/greetings.json", R"(["{ein}EIN: Hello."])");
        write("data/chatter.json", "[]");
        json log = json::array();
        // Entries 19 and 24 are empty objects and still pass as clean; the other 22 carry the full
        // set of fields.
        for (int i = 1; i <= 24; ++i)
            log.push_back(i == 19 || i == 24 ? json::object()
                                             : json{{"icon", "Star"},
                                                    {"color", "ein"},
                                                    {"unlocked", "Entry"},
                                                    {"toUnlock", "Play on."},
                                                    {"text", {"{ein}EIN: A log line."}}});
        write("data/unlockables.json", log.dump());
        write("data/shop.json", R"({"text": {"intro": ["{shop choice-open}"], "banter": [["{shop choice-open}"]]},
                                    "choiceSummary": {"season2": "a", "season3": "b", "merch": "c", "exit": "d"}})");
        // the real constants and configuration, so their own checks stay quiet
        for (const char* f : {"data/constants.json", "data/config.json"})
            fs::copy_file(fs::path(VANTOREL_RESOURCES) / f, root / f, fs::copy_options::overwrite_existing);
        // All ten episodes of season 1 are needed: once a season has begun, a gap in it is a
        // problem. Seasons without any episode file only give notes.
        for (int e = 1; e <= 10; ++e)
            writeEpisode("s1e" + std::to_string(e), cleanEpisode());
    }
    void TearDown() override { fs::remove_all(root); }

    // Creates the directories on the way and replaces an existing file. The stream is a temporary,
    // so it is flushed and closed at the end of the statement, before the checker reads the file.
    void write(const std::string& rel, const std::string& text)
    {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    // The flag is also the file name: "s1e3" goes to data/s1e3.json.
    void writeEpisode(const std::string& flag, const json& episode) { write("data/" + flag + ".json", episode.dump()); }

    // Scene 1 offers ein and rosie; scene 2 is keyed by that decision and ends the episode.
    static json cleanEpisode()
    {
        // nlohmann turns a braced list into an object when each element is a pair starting with a
        // string, and into an array otherwise. That makes scene 2 an object keyed by decision,
        // while scene 1 is a plain list of lines. The null entries stand for scene 2, which ends
        // the episode and so has no previews or chosen lines.
        return {{"text",
                 {json::array({"{ein}EIN: Choose.{choice}"}),
                  {{"ein", {"{ein 2}EIN: Me!{end}"}}, {"rosie", {"{rosie}ROSIE: Right.{end}"}}}}},
                {"choiceSummary", {{{"ein", "{ein}Me."}, {"rosie", "{rosie}Me."}}, nullptr}},
                {"chosenText", {{{"ein", "{ein}EIN: Yes."}, {"rosie", "{rosie}ROSIE: Yes."}}, nullptr}}};
    }

    // Runs the whole check again on each call, so it sees whatever the test has written since the
    // last one. Warnings and notes are dropped; tests that need them call checkContent directly.
    std::vector<std::string> problems() { return story::checkContent(root).problems; }

    fs::path root;
};

TEST_F(ContentCheckTest, cleanContentPassesAndLaterSeasonsAreOnlyNotes)
{
    story::ContentReport report = story::checkContent(root);
    // The streamed message is evaluated only when the check fails, and then the list has at least
    // one entry, so front() is valid.
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    // One note each for seasons 2 and 3, which have no episode files in this tree.
    EXPECT_EQ(report.notes.size(), 2u);
    // Guards against a check that passes because it read nothing. The ten episodes alone hold 3
    // script lines each, 30 in all.
    EXPECT_GT(report.lines, 20);
}

TEST_F(ContentCheckTest, eachFaultIsOneLineNamingItsPlace)
{
    // One row of the table: a way to damage the clean episode and the text the checker must answer
    // with. The name only serves the trace printed on a failure.
    struct Case
    {
        const char* name;
        std::function<void(json&)> spoil; // turns the clean s1e3 into the faulty one
        const char* expected;             // a part of the problem line
    };
    const Case cases[] = {
        {"unknown command", [](json& e) { e["text"][0][0] = "{ein}EIN: Choose.{sond ping}{choice}"; },
         "s1e3.json scene 1 line 1: unknown command or character key \"sond\""},
        {"unclosed group", [](json& e) { e["text"][0][0] = "{ein}EIN: Choose.{choice} {wait"; },
         "a group is not closed"},
        {"stray closing", [](json& e) { e["text"][0][0] = "{ein}EIN: Choose.} {choice}"; }, "closes no group"},
        {"missing picture", [](json& e) { e["text"][0][0] = "{picture nowhere}{ein}EIN: Choose.{choice}"; },
         "needs images/pictures/nowhere.png"},
        {"missing portrait variant", [](json& e) { e["text"][0][0] = "{ein 4}EIN: Choose.{choice}"; },
         "needs images/portraits/ein4.png"},
        {"missing sound", [](json& e) { e["text"][0][0] = "{ein}EIN: Choose.{sound thud}{choice}"; },
         "needs audio/thud.mp3"},
        {"no way out of the scene", [](json& e) { e["text"][1]["ein"] = {"{ein}EIN: And then?"}; },
         "scene 2 (after ein): does not end with a command that leaves the scene"},
        {"keyed scene missing a decision", [](json& e) { e["text"][1].erase("rosie"); },
         "scene 2: has no script for the decision \"rosie\""},
        {"end scene reaches a keyed scene with all",
         [](json& e) {
             // Scene 1 now leaves without a choice, so scene 2 is looked up under "all", and it
             // has scripts only for ein and rosie. The previews go together with the choice they
             // belonged to.
             e["text"][0][0] = "{ein}EIN: Later.{end scene}";
             e["choiceSummary"] = nullptr;
         },
         "has no script for the decision \"all\""},
        {"lock after the speaker prefix", [](json& e) { e["text"][0][0] = "{ein}EIN: Choose.{lock metRez}{choice}"; },
         "stands after the speaker prefix"},
        {"lock on a decision no choice records",
         [](json& e) { e["text"][0][0] = "{lock 1-2-3-Rosie}{ein}EIN: Choose.{choice}"; }, "which no choice records"},
        {"connect names a stranger", [](json& e) { e["text"][0][0] = "{connect ein/bob}{ein}EIN: Choose.{choice}"; },
         "\"bob\", which is not a crew key"},
        {"a number too large for a double",
         [](json& e) { e["text"][0][0] = "{wait 1" + std::string(308, '0') + "}{ein}EIN: Choose.{choice}"; },
         "\"wait\" cannot take the number 10000000000000000000... (309 digits); it is too large"},
        {"a hundred thousand digits",
         [](json& e) { e["text"][0][0] = "{lock 1-2-" + std::string(100000, '3') + "}{ein}EIN: Choose.{choice}"; },
         "\"lock\" cannot take the number 33333333333333333333... (100000 digits)"},
        {"variant on a speaker without portrait", [](json& e) { e["text"][0][0] = "{radio 2}RADIO: Choose.{choice}"; },
         "shows no portrait"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a clean episode each time and overwrites the same file, so the fault of one
        // case does not carry into the next.
        json episode = cleanEpisode();
        c.spoil(episode);
        writeEpisode("s1e3", episode);
        auto found = problems();
        // Exactly one line is required, so a fault must not set off follow-up reports. It has to
        // be an ASSERT: with an empty list the found[0] below would read past the end.
        ASSERT_EQ(found.size(), 1u) << (found.empty() ? "no problem" : found[0] + " / " + found.back());
        EXPECT_NE(found[0].find(c.expected), std::string::npos) << found[0];
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(found[0].rfind("CONTENT: ", 0), 0u);
    }
}

TEST_F(ContentCheckTest, aCreditsLineFromASeasonTheRollCannotReadIsAProblem)
{
    // Writes the credits file, which the fixture leaves out. The stream closes at the end of the
    // statement, so the next check reads the complete text.
    const auto writeCredits = [&](const json& ordinary) {
        std::ofstream(root / "data" / "credits.json") << json{{"ordinary", ordinary}, {"final", json::array()}}.dump();
    };
    // The good and the bad version differ only in "2" against "two", so the problem can come only
    // from the season group.
    writeCredits({"^Guest stars", "{season 2}Brian (chirp)", "^Thank you for playing!@"});
    EXPECT_TRUE(problems().empty());
    writeCredits({"^Guest stars", "{season two}Brian (chirp)", "^Thank you for playing!@"});
    auto found = problems();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("data/credits.json: line \"{season two}Brian (chirp)\" starts with a season"),
              std::string::npos)
        << found[0];
}

TEST_F(ContentCheckTest, aLineLongerThanTheTextWindowsTwoLinesIsAProblem)
{
    // Whether a line fits depends on glyph widths, so the real font data is copied in; the fixture
    // writes none.
    fs::create_directories(root / "fonts");
    fs::copy_file(fs::path(VANTOREL_RESOURCES) / "fonts/quicksandBold.json", root / "fonts/quicksandBold.json");
    json episode = cleanEpisode();
    // Two lines' worth passes; a third line's worth names the words left over.
    episode["text"][0][0] =
        "{ein}EIN: The jar hums at a new pitch now, Commander. I think it is a happier one.{choice}";
    writeEpisode("s1e3", episode);
    // Also shows that adding the font does not make any other text in the tree a problem.
    EXPECT_TRUE(problems().empty());
    episode["text"][0][0] = "{ein}EIN: The jar hums at a new pitch now, Commander. I think it is a happier one than "
                            "before, and I have measured it forty times.{choice}";
    writeEpisode("s1e3", episode);
    auto found = problems();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("s1e3.json scene 1 line 1: does not fit the text window's two lines"), std::string::npos)
        << found[0];
    EXPECT_NE(found[0].find("forty times."), std::string::npos) << found[0];
}

TEST_F(ContentCheckTest, aMissingEpisodeOfAStartedSeasonAndAMissingManifestFileAreProblems)
{
    // The other nine episodes stay, so season 1 counts as started and the gap is a problem and not
    // a note.
    fs::remove(root / "data/s1e7.json");
    fs::remove(root / "images/Console.png");
    auto found = problems();
    ASSERT_EQ(found.size(), 2u);
    // Depends on the order of the report: the manifest's files come before the episodes. Changing
    // the order in which the checker works breaks these two lines.
    EXPECT_NE(found[0].find("images/Console.png is missing"), std::string::npos) << found[0];
    EXPECT_NE(found[1].find("s1e7.json: is missing"), std::string::npos) << found[1];
}

TEST_F(ContentCheckTest, theRunPrintsEveryProblemAndASummaryAndFailsWhenAnythingIsWrong)
{
    json episode = cleanEpisode();
    episode["text"][0][0] = "{ein}EIN: Choose.{sond}{choice}";
    writeEpisode("s1e5", episode);
    // A temporary file takes the printed report so that the test can read it back; it disappears
    // when it is closed.
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // The return value serves as the result of the run: 1 when there is a problem, 0 for a tree
    // with warnings only, unless the check is strict.
    EXPECT_EQ(story::runContentCheck(root, out), 1);
    // C requires repositioning between writing to a stream and reading from it, and the reading
    // has to start at the beginning.
    std::rewind(out);
    std::string text;
    // The variable is an int because EOF lies outside the range of byte values; in a char it could
    // be confused with a real byte.
    for (int c; (c = std::fgetc(out)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(out);
    EXPECT_NE(text.find("unknown command or character key \"sond\""), std::string::npos);
    // Covers the wording of the counts too: "1 problem" in the singular, "0 warnings" in the
    // plural.
    EXPECT_NE(text.find("CONTENT: 1 problem and 0 warnings in"), std::string::npos) << text;
}

} // namespace

namespace {

// A manifest whose names are of the wrong kind (a hand edit, a half-written build) gives problems, never an
// exception that ends the check.
TEST_F(ContentCheckTest, aManifestWithValuesOfTheWrongKindIsAProblemNotACrash)
{
    // Replaces the whole manifest. Each entry breaks a different expectation: a number, a bare
    // string, a string in place of a list, an array, a boolean and a null where a file name
    // belongs.
    json manifest = {{"images", json::array({{{"path", 7}}, "loose"})},
                     {"sounds", "audio/clickOn.mp3"},
                     {"music", json::array()},
                     {"voices", {{"sets", {42}}}},
                     {"fonts", {{"quicksandBold", json::array()}}},
                     {"characters", {{"ein", {{"portrait", false}}}}},
                     {"ships", {{"1", nullptr}}}};
    write("manifest.json", manifest.dump());
    json episode = cleanEpisode();
    // The script itself uses ein and ship 1, so the check also meets the two bad names while
    // following a line and not only while reading the manifest.
    episode["text"][0][0] = "{ein}{ship 1}EIN: Choose.{choice}";
    writeEpisode("s1e3", episode);
    std::vector<std::string> found;
    // The result is declared outside because the macro runs its statement in a scope of its own.
    ASSERT_NO_THROW(found = problems());
    // Searches the whole list, because one bad manifest gives several problems and this test fixes
    // neither their number nor their order.
    auto has = [&](const std::string& text) {
        return std::any_of(found.begin(), found.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("manifest.json: a path of images is number, not a file name"));
    // A bare string has no "path" to look up, which is why the message speaks of null and not of a
    // string.
    EXPECT_TRUE(has("manifest.json: a path of images is null, not a file name")); // the loose "loose"
    EXPECT_TRUE(has("manifest.json: sounds is string, not a list"));
    EXPECT_TRUE(has("manifest.json: a voice set is number, not a file name"));
    EXPECT_TRUE(has("manifest.json: the font quicksandBold is array, not a file name"));
    EXPECT_TRUE(has("manifest.json: the portrait of ein is boolean, not a file name"));
    EXPECT_TRUE(has("manifest.json: ship 1 is null, not a file name"));
}

} // namespace

namespace {

// The content an outside author wrote from the forms: what is legal but likely unmeant is a warning, what
// loses text in play or can never happen is a problem. Each case spoils the clean tree in one way.
TEST_F(ContentCheckTest, anAuthorsSlipsAreWarningsOrProblemsEachNamingItsPlace)
{
    // Chooses which list of the report must hold the lines; the other list must then stay empty.
    enum Kind { warning, problem };
    // Unlike the table above, the spoiler also receives the fixture, so a case can damage files
    // other than the episode.
    struct Case
    {
        const char* name;
        std::function<void(ContentCheckTest&, json&)> spoil; // the clean s1e3 and the tree
        Kind kind;
        const char* expected;  // a part of the first line reported
        // Most rows leave this out and get 1. Removing chosenText gives 2, one line for ein and
        // one for rosie, since scene 1 offers both.
        std::size_t count = 1; // lines reported
    };
    // Replaces the only line of scene 1. The inner function keeps just the pointer, so pass string
    // literals, which last as long as the program.
    const auto line = [](const char* text) { return [text](ContentCheckTest&, json& e) { e["text"][0][0] = text; }; };
    // Wraps one item in brackets to make a complete chatter list. The episode is left alone, so
    // the only damage is in chatter.json.
    const auto chatter = [](const char* item) {
        return [item](ContentCheckTest& t, json&) { t.write("data/chatter.json", std::string("[") + item + "]"); };
    };
    // Warnings come first, then problems. A lock such as "1-3-1-ein" names season, episode, scene
    // and decision, and the message shortens it to "s1e3/1". Placed in scene 1 of s1e3 it asks for
    // a decision that this very scene has yet to make, and "1-5-1-ein" asks for one from a later
    // episode.
    const Case cases[] = {
        // legal, with a meaning of its own
        {"a choice without chosen lines", [](ContentCheckTest&, json& e) { e.erase("chosenText"); }, warning,
         "s1e3.json scene 1: warning: offers ein but has no chosenText line for ein", 2},
        {"a choice without previews", [](ContentCheckTest&, json& e) { e.erase("choiceSummary"); }, warning,
         "opens a choice but has no choiceSummary previews"},
        {"a ship number with no ship", line("{ship 9}{ein}EIN: Choose.{choice}"), warning, "it removes the ship"},
        {"a wait without a number", line("{wait abc}{ein}EIN: Choose.{choice}"), warning, "waits 2000 ms"},
        {"an unknown backdrop", line("{background mars}{ein}EIN: Choose.{choice}"), warning,
         "backdrop \"mars\" is not in the backdrop table"},
        {"an unknown colour", line("{color plaid}{ein}EIN: Choose.{choice}"), warning,
         "colour \"plaid\" is not in the colour table"},
        {"words after the argument", line("{sound ping loud}{ein}EIN: Choose.{choice}"), warning,
         "\"loud\" is ignored"},
        {"a transform of no layer", line("{transform wobble/0/0/1/1/1/n/n}{ein}EIN: Choose.{choice}"), warning,
         "moves \"wobble\", which is no layer"},
        {"chatter scene as a number",
         chatter(R"({"id": "a", "season": "1", "episode": "1-9", "scene": 3, "text": ["{ein}EIN: Hi."]})"), warning,
         "data/chatter.json item \"a\": warning: \"scene\" is the number 3"},
        // what loses text in play, or can never happen
        {"a nested preview table missing a key",
         [](ContentCheckTest&, json& e) {
             // Scene 2 now opens a choice of its own instead of ending the episode, so it needs a
             // third scene to lead to. Assigning text[2] extends the two-element array.
             e["text"][1] = {{"ein", {"{ein}EIN: Again.{choice}"}}, {"rosie", {"{rosie}ROSIE: Again.{choice}"}}};
             e["text"][2] = json::array({"{ein}EIN: Done.{end}"});
             // Keyed first by the decision of scene 1 and then by the one on offer. After ein both
             // lines exist; after rosie only ein has one, which is the missing line reported.
             e["choiceSummary"][1] = {{"ein", {{"ein", "{ein}A."}, {"rosie", "{rosie}B."}}},
                                      {"rosie", {{"ein", "{ein}C."}}}};
             // This table is not nested by the earlier decision, and that is accepted: the preview
             // gap stays the only problem.
             e["chosenText"][1] = {{"ein", "{ein}EIN: Yes."}, {"rosie", "{rosie}ROSIE: Yes."}};
         },
         problem, "scene 2: after rosie, the previews have no line for rosie"},
        {"chatter flags without the space",
         chatter(R"({"id": "b", "season": "1", "episode": "1", "scene": "1", "flags": "metRez,nano",
                     "text": ["{ein}EIN: Hi."]})"),
         problem, "data/chatter.json item \"b\": the flags \"metRez,nano\" need \", \""},
        {"a chosen line without its speaker",
         [](ContentCheckTest&, json& e) { e["chosenText"][0]["ein"] = "EIN: Yes."; }, problem,
         "scene 1 chosenText ein: does not begin with its speaker's group"},
        {"a character outside the font",
         [](ContentCheckTest& t, json& e) {
             // The glyph check needs the real font data, just as the width check does.
             fs::create_directories(t.root / "fonts");
             fs::copy_file(fs::path(VANTOREL_RESOURCES) / "fonts/quicksandBold.json",
                           t.root / "fonts/quicksandBold.json");
             // The é is one character but two bytes in UTF-8, C3 A9, which the expected text
             // spells out as escapes.
             e["text"][0][0] = "{ein}EIN: A café.{choice}";
         },
         problem, "shows \"\xC3\xA9\", which the font has no glyph for"},
        {"a group replaced by the next", line("{ein}EIN: Choose.[sound ping]{choice}"), problem,
         "the group \"sound ping\" is replaced by the group right after it"},
        {"an empty line",
         [](ContentCheckTest&, json& e) {
             // Two plain strings in braces become an array of two lines, not an object, because
             // the elements are not pairs.
             e["text"][0] = {"", "{ein}EIN: Choose.{choice}"};
         },
         problem, "scene 1 line 1: is empty"},
        {"lines after a mid-scene choice",
         [](ContentCheckTest&, json& e) {
             e["text"][0] = {"{ein}EIN: Choose.{choice}", "{ein}EIN: Lost.{end}"};
         },
         problem, "scene 1 line 2: can never play: line 1 opens the choice"},
        {"a transform with an unknown name", line("{transform wobble}{ein}EIN: Choose.{choice}"), problem,
         "\"transform\" takes a preset or eight fields"},
        {"a keyed script no decision reaches",
         [](ContentCheckTest&, json& e) { e["text"][1]["sarge"] = {"{ein}EIN: Never.{end}"}; }, problem,
         "scene 2 (after sarge): can never play: no decision of scene 1 leads to it"},
        {"a lock on a decision not made yet", line("{lock 1-3-1-ein}{ein}EIN: Choose.{choice}"), problem,
         "reads s1e3/1, a decision this episode has not made yet"},
        {"a lock on a later episode", line("{lock 1-5-1-ein}{ein}EIN: Choose.{choice}"), problem,
         "reads s1e5/1, from an episode played after this one"},
        {"invalid JSON",
         [](ContentCheckTest& t, json&) { t.write("data/s1e3.json", "{\"text\": [\n  [\"a\"],\n  x\n]}"); }, problem,
         "data/s1e3.json line 3 column 3: is not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the whole tree for each case, because a case may have changed the chatter or
        // added a font, which rewriting s1e3 would not undo.
        SetUp();
        json episode = cleanEpisode();
        writeEpisode("s1e3", episode);
        c.spoil(*this, episode);
        if (std::string(c.name) != "invalid JSON")
            writeEpisode("s1e3", episode);
        // Kept in a variable because the two references below point into it.
        const story::ContentReport report = story::checkContent(root);
        const auto& found = c.kind == warning ? report.warnings : report.problems;
        const auto& other = c.kind == warning ? report.problems : report.warnings;
        ASSERT_EQ(found.size(), c.count) << (found.empty() ? "nothing" : found[0] + " / " + found.back());
        // A slip must be reported as one kind only: a warning must not bring a problem with it,
        // nor the other way round.
        EXPECT_TRUE(other.empty()) << other.front();
        EXPECT_NE(found[0].find(c.expected), std::string::npos) << found[0];
        // Only a strict check fails on a warning.
        std::FILE* out = std::tmpfile();
        EXPECT_EQ(story::runContentCheck(root, out), c.kind == warning ? 0 : 1);
        // Strict gives 1 for each row: problems fail in both modes, and warnings fail here.
        EXPECT_EQ(story::runContentCheck(root, out, {.strict = true}), 1);
        std::fclose(out);
    }
}

// Route coverage on a copy of the real content: an episode the order cannot reach any more is named.
TEST_F(ContentCheckTest, anEpisodeNoNewGameReachesAndAFileNoRulePlaysAreNamed)
{
    // Throws away the small tree and puts the real content in the same place, so the fixture's
    // clean-up still removes it.
    fs::remove_all(root);
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(VANTOREL_RESOURCES)) {
        // Only data is copied, because the test edits it. The rest is linked, so writing through
        // those links would change the real resources. Removing the tree deletes the links and not
        // what they point to.
        if (entry.path().filename() == "data")
            fs::copy(entry.path(), root / "data", fs::copy_options::recursive);
        else
            fs::create_symlink(entry.path(), root / entry.path().filename());
    }
    // The real content has to start without problems, or the two lines expected at the end could
    // not be put down to the edits below.
    ASSERT_TRUE(problems().empty()) << problems().front();
    // Nobody offers EIN at the Asteroid any more: s2e4a, EIN's version of s2e4, can never be played.
    std::ifstream in(root / "data/s1e2.json");
    json s1e2 = json::parse(in);
    in.close();
    // The offer leaves scene 2 in all its parts: the preview, the chosen line and the script of
    // scene 3 keyed by it. Leaving that script behind would add a problem of its own, since no
    // decision would lead to it.
    s1e2["choiceSummary"][1].erase("ein");
    s1e2["chosenText"][1].erase("ein");
    s1e2["text"][2].erase("ein");
    writeEpisode("s1e2", s1e2);
    // A valid copy under a number past the season's ten episodes, so the only thing wrong with it
    // is that nothing plays it.
    fs::copy_file(root / "data/s1e1.json", root / "data/s1e11.json");
    // A line of season 2 that reads a decision a skipped season 1 leaves out is a warning.
    std::ifstream second(root / "data/s2e1.json");
    json s2e1 = json::parse(second);
    second.close();
    s2e1["text"][0].insert(s2e1["text"][0].begin() + 1, "{lock 1-3-2-ein}{ein}EIN: About the jar...");
    writeEpisode("s2e1", s2e1);
    const auto warnings = story::checkContent(root).warnings;
    // Looks for the full line anywhere in the list, so other warnings from the real content do not
    // disturb the test.
    EXPECT_NE(
        std::find(warnings.begin(), warnings.end(),
                  "CONTENT: data/s2e1.json scene 1 line 2: warning: the lock \"1-3-2-ein\" reads s1e3/2, which "
                  "a skipped season leaves without a decision: a player who skipped season 1 never sees the line"),
        warnings.end());
    const auto found = problems();
    // The lock added to s2e1 must not show up here: it counts as a warning only.
    ASSERT_EQ(found.size(), 2u) << found.front();
    EXPECT_EQ(found[0], "CONTENT: data/s2e4a.json: no new game reaches it: s1e2 scene 2 never offers ein");
    EXPECT_EQ(found[1], "CONTENT: data/s1e11.json: no rule of the episode order plays it");
}

} // namespace
