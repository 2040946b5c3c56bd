/*
 * Checks the rules behind the episode summary as plain functions on hand-built JSON and strings,
 * without an engine or a screen. They cover replacing the summary texts, wrapping them into lines,
 * moving the bars, choosing discovery lines, filling in numbers and laying out the clock.
 * customize and gatherDiscoveries write their results into the state they are given, so cases
 * either work on a copy or, for the discoveries, depend on what earlier calls left there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/fields.hpp"
#include "core/hard.hpp"
#include "shell/summary.hpp"

namespace {

using core::Json;
namespace summary = shell::summary;

// The two fixed texts serve as markers: a test sees at once whether an override replaced them or
// left them alone.
Json stateAt(const std::string& rawFlag)
{
    return Json{{"episode", {{"rawFlag", rawFlag}, {"summary", "gathered in play"}, {"discovery", "own line"}}}};
}

// The override table as data/summaries.json writes it, with short texts.
const Json kOverrides = Json::parse(R"({
    "_about": "ignored",
    "s1e1": {"summary": "first"},
    "s2e5": {"flag": "xazanda", "variants": {
        "true": {"summary": "stays", "discovery": "Brian stays."},
        "false": {"summary": "leaves", "discovery": "Brian leaves."}}},
    "s3e3": {"choice": ["s3e3", "4"], "variants": {"kaking": {"summary": "bought"}, "ebuishi": {"summary": "sang"}}},
    "s3e13": {"summary": "opening. ", "choice": ["s3e13", "2"], "append": {"ein": "EIN reads. "}}
})");

// An override finds its variant by a flag, as "true" or "false", or by the decision stored under
// an episode and a number. Without a matching variant the gathered text stays. An "append" entry
// adds to the opening instead, so "opening. " and "EIN reads. " join into one text.
TEST(CustomizeTest, everyKindOfOverrideRow)
{
    struct Row
    {
        const char* name;
        Json state;
        const char* summary;
        const char* discovery;
    };
    // A merge patch adds nested keys and keeps the rest of the state. A JSON null would delete a
    // key, but the "null" decision below is a string and is stored like any other.
    auto with = [](Json state, const Json& patch) {
        state.merge_patch(patch);
        return state;
    };
    const Row rows[] = {
        {"no entry keeps the gathered summary", stateAt("s1e2"), "gathered in play", "own line"},
        {"a plain replacement", stateAt("s1e1"), "first", "own line"},
        {"flag set", with(stateAt("s2e5"), {{"flags", {{"xazanda", true}}}}), "stays", "Brian stays."},
        {"flag absent", stateAt("s2e5"), "leaves", "Brian leaves."},
        {"decision with a variant", with(stateAt("s3e3"), {{"choices", {{"s3e3", {{"4", "ebuishi"}}}}}}), "sang",
         "own line"},
        {"decision without a variant", with(stateAt("s3e3"), {{"choices", {{"s3e3", {{"4", "ein"}}}}}}),
         "gathered in play", "own line"},
        {"opening and closing", with(stateAt("s3e13"), {{"choices", {{"s3e13", {{"2", "ein"}}}}}}),
         "opening. EIN reads. ", "own line"},
        {"opening alone for another decision", with(stateAt("s3e13"), {{"choices", {{"s3e13", {{"2", "null"}}}}}}),
         "opening. ", "own line"},
    };
    // Taken by value, because customize changes the state and the rows are const.
    for (Row row : rows) {
        SCOPED_TRACE(row.name);
        summary::customize(row.state, kOverrides);
        EXPECT_EQ(row.state["episode"]["summary"], row.summary);
        EXPECT_EQ(row.state["episode"]["discovery"], row.discovery);
    }
}

// Runs the real table and asks that each case gets a text of its own. Episodes that depend on a
// flag or decision appear once per variant, with the patch that selects it.
TEST(CustomizeTest, theShippedOverridesCoverEveryBuiltInEpisode)
{
    std::ifstream in(std::filesystem::path(VANTOREL_RESOURCES) / "data" / "summaries.json");
    // With exceptions off, a missing or broken file gives a discarded value, which the next
    // assertion reports as not being an object.
    const Json overrides = Json::parse(in, nullptr, false);
    ASSERT_TRUE(overrides.is_object());
    const std::pair<const char*, Json> cases[] = {
        {"s1e1", {}},
        {"s2e5", {{"flags", {{"xazanda", true}}}}},
        {"s2e5", {}},
        {"s3e1", {}},
        {"s3e2", {}},
        {"s3e3", {{"choices", {{"s3e3", {{"4", "kaking"}}}}}}},
        {"s3e3", {{"choices", {{"s3e3", {{"4", "ebuishi"}}}}}}},
        {"s3e6", {{"choices", {{"s3e6", {{"2", "nano1"}}}}}}},
        {"s3e6", {{"choices", {{"s3e6", {{"2", "nano2"}}}}}}},
        {"s3e6", {{"choices", {{"s3e6", {{"2", "nano3"}}}}}}},
        {"s3e6", {{"choices", {{"s3e6", {{"2", "nano4"}}}}}}},
        {"s3e9", {}},
        {"s3e10", {}},
        {"s3e11", {}},
        {"s3e12", {}},
        {"s3e14a", {}},
        {"s3e14b", {}},
        {"s3e14c", {}},
        {"s3e14d", {}},
    };
    // Shared by both loops, so the s3e13 texts must differ from all the others as well as from
    // each other.
    std::set<std::string> texts;
    for (const auto& [rawFlag, patch] : cases) {
        SCOPED_TRACE(rawFlag);
        Json state = stateAt(rawFlag);
        if (patch.is_object()) // {} in the table is null, which would replace the whole state
            state.merge_patch(patch);
        summary::customize(state, overrides);
        const std::string text = state["episode"]["summary"];
        EXPECT_NE(text, "gathered in play");
        // insert reports false when the text is already in the set.
        EXPECT_TRUE(texts.insert(text).second) << "the same text twice: " << text;
    }
    // s3e13: the opening and one of four closings, each different.
    for (const char* crew : {"ein", "rosie", "sarge", "lacie"}) {
        SCOPED_TRACE(crew);
        Json state = stateAt("s3e13");
        core::setChoice(state, "s3e13", 2, crew);
        summary::customize(state, overrides);
        EXPECT_TRUE(texts.insert(state["episode"]["summary"].get<std::string>()).second);
    }
    // Two different s2e5 discovery lines.
    Json kept = stateAt("s2e5"), left = stateAt("s2e5");
    // Only one of the two states gets the flag, so they take different variants of the same
    // override.
    core::setFlag(kept, "xazanda");
    summary::customize(kept, overrides);
    summary::customize(left, overrides);
    EXPECT_NE(kept["episode"]["discovery"], left["episode"]["discovery"]);
    // Guards against a variant that leaves the discovery line untouched, which the comparison
    // above alone would accept.
    EXPECT_NE(left["episode"]["discovery"], "own line");
}

// Ten units a byte: easy widths to reason about.
float tenPerByte(const std::string& line)
{
    return 10.0f * static_cast<float>(line.size());
}

// Each word carries the blanks after it, and the first also those before it, so joining the pieces
// gives back the text unchanged. A line break does not split: "two" and "three" stay in one piece.
TEST(SummaryWrapTest, wordsKeepTheirBlanksAndLineBreaks)
{
    EXPECT_EQ(summary::summaryWords("  one two\n\nthree   four "),
              (std::vector<std::string>{"  one ", "two\n\nthree   ", "four "}));
    // No words at all here, whereas wrapSummary below turns the same empty text into one empty
    // line.
    EXPECT_EQ(summary::summaryWords(""), std::vector<std::string>{});
}

// Words are added while the line, trailing blank included, is no wider than the limit. At 80, "aaa
// bbb " fits exactly and "ccc" would make it 110, so it starts a new line. A word that is too wide
// is not cut; it closes the current line first, even an empty one.
TEST(SummaryWrapTest, greedyLinesWithinTheWidth)
{
    struct Row
    {
        const char* name;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {"empty text: one empty line", "", 496, {""}},
        {"everything fits", "a bb ccc", 496, {"a bb ccc"}},
        // "aaa bbb " is 80 units, exactly the width: it still fits
        {"a line may be exactly as wide", "aaa bbb ccc", 80, {"aaa bbb ", "ccc"}},
        {"a first word wider than the line leaves an empty first line",
         "aaaaaaaaaaaa b",
         80,
         {"", "aaaaaaaaaaaa ", "b"}},
        {"a later wide word gets a line of its own", "a aaaaaaaaaaaa b", 80, {"a ", "aaaaaaaaaaaa ", "b"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(summary::wrapSummary(row.text, tenPerByte, row.width), row.lines);
    }
}

// The stat is clamped to 0 to 100 first, then the sum with its change. The duration is 20 per
// point really moved, but at least 500: 50 - 30 moves 30 points and takes 600, while 10 - 40 stops
// at 0 after 10 points and is raised from 200 to 500.
TEST(SummaryBarTest, movementsClampAndTakeAtLeastHalfASecond)
{
    struct Row
    {
        double stat, change;
        int from, to;
        double duration;
    };
    const Row rows[] = {
        // stat, change: from, to, duration
        {95, 20, 95, 100, 500},                             // |95 - 100| x 20 = 100, raised to 500
        {60, 0, 60, 60, 500},                               // unchanged: the minimum, silently
        {50, -30, 50, 20, 600},    {10, -40, 10, 0, 500},   // never below 0
        {100, -100, 100, 0, 2000}, {140, 0, 100, 100, 500}, // a stat out of range is shown in range
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.stat << " + " << row.change);
        const summary::BarMove move = summary::barMove(row.stat, row.change);
        EXPECT_EQ(move.from, row.from);
        EXPECT_EQ(move.to, row.to);
        EXPECT_DOUBLE_EQ(move.duration, row.duration);
    }
    // The mask shifts 4.4 units per point, from -440 for an empty bar to 0 for a full one.
    EXPECT_FLOAT_EQ(summary::barMaskX(0), -440);
    EXPECT_FLOAT_EQ(summary::barMaskX(50), -220);
    EXPECT_FLOAT_EQ(summary::barMaskX(100), 0);
}

// Picks the lowest value: shuffles then leave lists in a fixed order that the test can predict.
int lowest(int m, int /*n*/)
{
    return m;
}

class DiscoveryTest : public ::testing::Test
{
  protected:
    DiscoveryTest()
    {
        // Three flags are set. "laciefake" stands in for the lacie group, "null" is explicitly
        // false and sarge has no flag, so the last two must contribute nothing.
        state = Json{{"flags", {{"ein", true}, {"rosie", true}, {"laciefake", true}, {"null", false}}},
                     {"colors",
                      {{"ein", {0.77, 0.8, 0.8}},
                       {"rosie", {1, 0.35, 0.4}},
                       {"lacie", {0.62, 0.8, 0.84}},
                       {"yellow", {1, 1, 0}},
                       {"gold", {0.75, 0.75, 0.2}}}}};
        groups = {
            {"ein", {"e1", "e2"}}, {"rosie", {"r1", "r2"}}, {"lacie", {"l1"}}, {"null", {"n1"}}, {"sarge", {"s1"}}};
    }
    std::vector<summary::DiscoveryLine> gather(const std::string& own = "own")
    {
        // Records the lines it hands out in state, so a second call within one test gives a
        // different page.
        return summary::gatherDiscoveries(state, own, groups, lowest);
    }
    static std::vector<std::string> texts(const std::vector<summary::DiscoveryLine>& page)
    {
        std::vector<std::string> out;
        for (const auto& line : page)
            out.push_back(line.text);
        return out;
    }
    // Skips index 0, the episode's own line. The unlock line is included when there is one, and as
    // a set the result ignores order.
    std::set<std::string> crewTexts(const std::vector<summary::DiscoveryLine>& page) const
    {
        std::set<std::string> out;
        for (std::size_t i = 1; i < page.size(); ++i)
            out.insert(page[i].text);
        return out;
    }

    Json state;
    std::map<std::string, std::vector<std::string>> groups;
};

// The groups' lines start with different letters, so the first character tells which group a line
// came from.
TEST_F(DiscoveryTest, oneLinePerCountingGroupInItsColour)
{
    const auto page = gather();
    ASSERT_EQ(page.size(), 4u); // own + ein + rosie + lacie (through laciefake); null and sarge do not count
    EXPECT_EQ(page[0].text, "own");
    EXPECT_EQ(page[0].top, (core::Colour{1, 1, 1}));
    std::set<std::string> groupsSeen;
    for (std::size_t i = 1; i < page.size(); ++i) {
        groupsSeen.insert(page[i].text.substr(0, 1));
        EXPECT_FALSE(page[i].unlock);
        if (page[i].text[0] == 'r') {
            EXPECT_EQ(page[i].top, (core::Colour{1, 0.35, 0.4}));
        }
    }
    EXPECT_EQ(groupsSeen, (std::set<std::string>{"e", "r", "l"}));
    // The own line is on the page but is not recorded.
    EXPECT_EQ(state["discoveries"].size(), 3u);
}

// The counting groups hold five lines: two for ein, two for rosie, one for lacie. The first page
// uses three, the second the remaining two, and the third has only the own line left.
TEST_F(DiscoveryTest, aLineIsNeverShownTwiceAcrossEpisodes)
{
    const auto first = gather();
    const auto second = gather();
    const auto third = gather();
    // Lacie has one line: after the first summary she adds nothing; Ein and Rosie each have a second.
    EXPECT_EQ(crewTexts(first).size(), 3u);
    EXPECT_EQ(crewTexts(second).size(), 2u);
    EXPECT_EQ(texts(third), std::vector<std::string>{"own"});
    std::set<std::string> all = crewTexts(first);
    for (const auto& line : crewTexts(second))
        EXPECT_TRUE(all.insert(line).second) << line << " shown twice";
    EXPECT_EQ(state["discoveries"].size(), 5u);
}

// The page holds four lines, so the unlock line costs a crew line its place. The group left out is
// not recorded either, which is why only two discoveries are stored.
TEST_F(DiscoveryTest, threeLinesAndTheUnlockLineFourth)
{
    core::setFlag(state, "unlocked");
    const auto page = gather();
    ASSERT_EQ(page.size(), 4u);
    EXPECT_EQ(crewTexts(page).size(), 3u); // two crew lines and the unlock line
    const auto& last = page.back();
    EXPECT_TRUE(last.unlock);
    EXPECT_EQ(last.text, "New data unlocked.");
    EXPECT_EQ(last.top, (core::Colour{1, 1, 0}));
    EXPECT_EQ(last.bottom, (core::Colour{0.75, 0.75, 0.2}));
    // Gathering clears the flag, so the next summary does not announce the same unlock again.
    EXPECT_FALSE(core::flag(state, "unlocked"));
    EXPECT_EQ(state["discoveries"].size(), 2u); // the unlock line is not a discovery
}

// With no flags no group counts, yet the page still has its first line, even though that is empty.
TEST_F(DiscoveryTest, anEmptyOwnLineStillLeadsThePage)
{
    state["flags"] = Json::object();
    const auto page = gather("");
    EXPECT_EQ(texts(page), std::vector<std::string>{""});
}

// Every hash gets the same number, and text without one passes through unchanged.
TEST(SummaryTextTest, hashesBecomeOneNumber)
{
    EXPECT_EQ(summary::fillHashes("EIN ran # tests. # of them passed.", 17), "EIN ran 17 tests. 17 of them passed.");
    EXPECT_EQ(summary::fillHashes("none", 3), "none");
}

// Negative times read as zero. A digit's frame is its value plus one, so 0 is frame 1 and 9 is
// frame 10; the colon is frame 11.
TEST(SummaryClockTest, readingsAndGlyphs)
{
    EXPECT_EQ(summary::clockReading(3600 + 5 * 60 + 9), "01:05:09");
    EXPECT_EQ(summary::clockReading(8 * 3600), "08:00:00");
    EXPECT_EQ(summary::clockReading(59), "00:00:59");
    EXPECT_EQ(summary::clockReading(0), "00:00:00");
    EXPECT_EQ(summary::clockReading(-30), "00:00:00");

    const auto glyphs = summary::clockGlyphs("01:05:09");
    ASSERT_EQ(glyphs.size(), 8u);
    const int frames[] = {1, 2, 11, 1, 6, 11, 1, 10};
    // A digit advances the position by 42 and a colon by 11, with the colon itself drawn 15 to the
    // left. After two digits the position is 84, so the colon stands at 69 and the next digit at
    // 95.
    const float xs[] = {0, 42, 84 - 15, 95, 137, 179 - 15, 190, 232};
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(glyphs[i].frame, frames[i]);
        EXPECT_FLOAT_EQ(glyphs[i].x, xs[i]);
    }
}

} // namespace
