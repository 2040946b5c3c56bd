#include <gtest/gtest.h>

#include "story/markup.hpp"

using story::parseMarkup;

namespace {

using Groups = std::map<int, std::string>;

TEST(Markup, workedExampleFilesGroupsAtOneElevenAndSeventeen)
{
    auto line = parseMarkup("{ein}EIN: Hello^ there{sound ping2}{wait 500}");
    EXPECT_EQ(line.text, "EIN: Hello there");
    EXPECT_EQ(line.commands, (Groups{{1, "ein"}, {11, "delay slow"}, {17, "sound ping2, wait 500"}}));
}

TEST(Markup, tableOfLines)
{
    struct Row
    {
        const char* line;
        const char* text;
        Groups commands;
    };
    // script line → visible text, groups by position
    const Row rows[] = {
        {"a@b^c_d", "abcd", {{2, "delay verySlow"}, {3, "delay slow"}, {4, "delay normal"}}},
        {"@ ^ _", "  ", {{1, "delay verySlow"}, {2, "delay slow"}, {3, "delay normal"}}},
        {"Hi{a}[b] there", "Hi there", {{3, "b"}}},    // brace then square at one position: the square wins
        {"Hi[a]{b} there", "Hi there", {{3, "b"}}},    // and the other way round
        {"Hi{a}{b} there", "Hi there", {{3, "a, b"}}}, // brace groups merge
        {"{a]x[b}", "x", {{1, "a"}, {2, "b"}}},        // the two styles mix
        {"x[a[b]y", "xy", {{2, "a[b"}}},               // square brackets inside a group
        {"[a{b}", "[a", {{3, "b"}}},                   // an opener that meets a brace starts nothing
        {"é{a}x", "éx", {{2, "a"}}},                   // positions count characters, not bytes
        {"", "", {}},
        {"{ein}", "", {{1, "ein"}}},
        {"no groups", "no groups", {}},
        {"open { only", "open { only", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        auto line = parseMarkup(row.line);
        EXPECT_EQ(line.text, row.text);
        EXPECT_EQ(line.commands, row.commands);
    }
}

TEST(Markup, splitCommandsTakesTheFirstTwoWordsOfEachCommand)
{
    auto commands = story::splitCommands("sound ping2, wait 500, ein 2 extra, ein , mute");
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].name, "sound");
    EXPECT_EQ(commands[0].argument, "ping2");
    EXPECT_EQ(commands[1].argument, "500");
    EXPECT_EQ(commands[2].argument, "2");
    EXPECT_EQ(commands[3].name, "ein");
    EXPECT_EQ(commands[3].argument, ""); // a tag set as "ein " has an empty variant
    EXPECT_EQ(commands[4].name, "mute");
    EXPECT_FALSE(commands[4].argument);
}

} // namespace
