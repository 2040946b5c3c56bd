/*
 * Checks the helpers for splitting strings, making random text and shuffling. The random ones take
 * a picker, a callable that gets a lowest and a highest number and returns one between them, so
 * most tests pass a fixed rule and know the exact result. The test with the real generator checks
 * just the range of the characters.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/utility.hpp"

namespace {

using Pieces = std::vector<std::string>;

// Pieces between separators are kept even when empty, so n separators give n + 1 pieces and an
// empty text gives one empty piece. An empty separator leaves the text whole.
TEST(Utility, splitStringCases)
{
    struct Case
    {
        const char* text;
        const char* separator;
        Pieces pieces;
    };
    // text, separator, pieces
    const Case cases[] = {
        {"a, b, , c", ", ", {"a", "b", "", "c"}},
        {"1-3", "-", {"1", "3"}},
        {"", "-", {""}},
        {"plain", "/", {"plain"}},
        {"a/", "/", {"a", ""}},
        {"/a", "/", {"", "a"}},
        {"x y  z", " ", {"x", "y", "", "z"}},
        {"a.b", ".", {"a", "b"}}, // matched literally, not as a pattern
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' by '" + c.separator + "'");
        EXPECT_EQ(utility::splitString(c.text, c.separator), c.pieces);
    }
}

TEST(Utility, splitStringOfANonStringIsEmptyAndOutputIsAppended)
{
    EXPECT_TRUE(utility::splitString(nlohmann::json(42), "-").empty());
    // A value that is not a string drops even the pieces passed in, while a string's pieces are
    // added after them.
    EXPECT_TRUE(utility::splitString(nlohmann::json(), "-", {"kept"}).empty());
    EXPECT_EQ(utility::splitString(nlohmann::json("1-2"), "-"), (Pieces{"1", "2"}));
    EXPECT_EQ(utility::splitString("b-c", "-", {"a"}), (Pieces{"a", "b", "c"}));
}

TEST(Utility, hashLengthsAndCharacterRange)
{
    int calls = 0;
    auto counting = [&](int m, int n) {
        ++calls;
        EXPECT_EQ(m, 32);
        EXPECT_EQ(n, 126);
        // Odd calls return 32, a space, and even calls 126, a tilde, so the default length of 8
        // gives four such pairs. A length of zero or less must return nothing without calling the
        // picker.
        return calls % 2 ? m : n;
    };
    EXPECT_FALSE(utility::hash(counting, 0));
    EXPECT_FALSE(utility::hash(counting, -3));
    EXPECT_EQ(calls, 0);
    auto eight = utility::hash(counting);
    ASSERT_TRUE(eight);
    EXPECT_EQ(*eight, " ~ ~ ~ ~");
    EXPECT_EQ(utility::hash(counting, 3)->size(), 3u);
}

TEST(Utility, theEngineGeneratorPicksPrintableCharacters)
{
    engine::Random random(3);
    auto text = utility::hash(utility::picker(random), 200);
    ASSERT_TRUE(text);
    for (char c : *text)
        EXPECT_TRUE(c >= 32 && c <= 126) << int(c);
}

TEST(Utility, shuffleTableIsAFisherYatesCopy)
{
    const std::vector<int> list{1, 2, 3, 4};
    // Always drawing 1 swaps element i with the first: [1,2,3,4] -> [4,2,3,1] -> [3,2,4,1] -> [2,3,4,1]
    auto first = [](int m, int) { return m; };
    EXPECT_EQ(utility::shuffleTable(list, first), (std::vector<int>{2, 3, 4, 1}));
    // Always drawing i leaves the order alone.
    auto same = [](int, int n) { return n; };
    EXPECT_EQ(utility::shuffleTable(list, same), list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(utility::shuffleTable(std::vector<int>{}, first).empty());
    EXPECT_EQ(utility::shuffleTable(std::vector<int>{7}, first), std::vector<int>{7});
}

TEST(Utility, shuffleKeyTableSharesTheEntries)
{
    const std::map<std::string, int> stats{{"ein", 1}, {"rosie", 2}, {"sarge", 3}};
    auto first = [](int m, int) { return m; };
    auto entries = utility::shuffleKeyTable(stats, first);
    ASSERT_EQ(entries.size(), 3u);
    std::set<std::string> keys;
    for (const auto* entry : entries) {
        keys.insert(entry->first);
        EXPECT_EQ(entry, &*stats.find(entry->first)); // the input's own entry, not a copy
    }
    EXPECT_EQ(keys.size(), 3u);
    // The map lists ein, rosie, sarge. Drawing 1 swaps the third with the first, giving sarge,
    // rosie, ein, then the second with the first, giving rosie, sarge, ein.
    EXPECT_EQ(entries.front()->first, "rosie");
}

} // namespace
