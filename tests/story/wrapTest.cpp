#include <gtest/gtest.h>

#include "story/markup.hpp"
#include "story/wrap.hpp"

namespace {

using Groups = std::map<int, std::string>;

// Every character 10 units wide: a four-letter word with its space measures 50, plus one space of room,
// so nine such words fill a line of 455.
double tenPerCharacter(std::string_view text)
{
    return 10.0 * static_cast<double>(text.size());
}

std::string words(int from, int to)
{
    std::string out;
    for (int i = from; i <= to; ++i)
        out.append("w").append(i < 10 ? "0" : "").append(std::to_string(i)).append(i < to ? " " : "");
    return out;
}

TEST(Wrap, shortLineKeepsItsTextAndGroups)
{
    auto wrapped = story::wrapLine(story::parseMarkup("{ein}EIN: Hello^ there{sound ping2}"), tenPerCharacter);
    EXPECT_EQ(wrapped.raw_text, "EIN: Hello there");
    EXPECT_EQ(wrapped.commands, (Groups{{1, "ein"}, {11, "delay slow"}, {17, "sound ping2"}}));
    EXPECT_FALSE(wrapped.remainder);
}

TEST(Wrap, leadingSeparatorsAreDroppedAndTheirGroupsKept)
{
    auto wrapped = story::wrapLine(story::parseMarkup("{ein} - {color gold}Hi"), tenPerCharacter);
    EXPECT_EQ(wrapped.raw_text, "Hi");
    EXPECT_EQ(wrapped.commands, (Groups{{1, "ein, color gold"}}));
}

TEST(Wrap, hyphensEndWords)
{
    // "w01-" is one word; nine words of 50 fill the line, the tenth goes down
    auto wrapped = story::wrapLine(story::parseMarkup("w01-w02 w03 w04 w05 w06 w07 w08 w09 w10"), tenPerCharacter);
    EXPECT_EQ(wrapped.raw_text, "w01-w02 w03 w04 w05 w06 w07 w08 w09 \nw10");
}

TEST(Wrap, longLineShowsTwoLinesAndWritesItsGroupsBackIntoTheRemainder)
{
    // groups: in line 1, at the start of line 2, in line 2, at the start of the remainder, inside it, at the end
    const std::string line =
        "{ein}" + words(1, 9) + " {a}" + words(10, 12) + "{b} " + words(13, 18) + " {c}w19 w{d}20{e}";
    auto wrapped = story::wrapLine(story::parseMarkup(line), tenPerCharacter);
    EXPECT_EQ(wrapped.raw_text, words(1, 9) + " \n" + words(10, 18) + " ");
    const int line1 = 36, shown = 73; // characters of line 1, of both lines with the line feed
    EXPECT_EQ(wrapped.commands, (Groups{{1, "ein"}, {line1 + 2, "a"}, {line1 + 1 + 12, "b"}, {shown + 1, "c"}}));
    EXPECT_EQ(wrapped.remainder, "w19 w{d}20{e}");
}

TEST(Wrap, remainderOfTheRemainderWrapsAgain)
{
    auto first = story::wrapLine(story::parseMarkup(words(1, 30)), tenPerCharacter);
    ASSERT_TRUE(first.remainder);
    EXPECT_EQ(*first.remainder, words(19, 30));
    auto second = story::wrapLine(story::parseMarkup(*first.remainder), tenPerCharacter);
    EXPECT_EQ(second.raw_text, words(19, 27) + " \n" + words(28, 30));
    EXPECT_FALSE(second.remainder);
}

TEST(Wrap, groupsOnlyAndEmptyLinesShowNothing)
{
    auto tagOnly = story::wrapLine(story::parseMarkup("{ein}"), tenPerCharacter);
    EXPECT_EQ(tagOnly.raw_text, "");
    EXPECT_EQ(tagOnly.commands, (Groups{{1, "ein"}}));
    auto empty = story::wrapLine(story::parseMarkup(""), tenPerCharacter);
    EXPECT_EQ(empty.raw_text, "");
    EXPECT_TRUE(empty.commands.empty());
    EXPECT_FALSE(empty.remainder);
}

TEST(Wrap, aWordWiderThanTheBoxStaysOnTheFirstLine)
{
    auto wrapped = story::wrapLine(story::parseMarkup(std::string(60, 'x') + " y"), tenPerCharacter);
    EXPECT_EQ(wrapped.raw_text, std::string(60, 'x') + " \ny");
}

} // namespace

namespace {

// A stray "}" beside a group in the part carried to the next tap: the group written back into the rest
// must still be a group when the rest is parsed, not its commands shown as text.
TEST(Wrap, aStrayClosingBraceBesideACarriedGroupLeavesTheGroupAGroup)
{
    for (const char* stray : {"w30}{sound ping2} w31", "w30{sound ping2}} w31", "w30} {sound ping2} w31"}) {
        SCOPED_TRACE(stray);
        auto wrapped = story::wrapLine(story::parseMarkup(words(1, 29) + " " + stray), tenPerCharacter);
        ASSERT_TRUE(wrapped.remainder);
        const auto rest = story::parseMarkup(*wrapped.remainder);
        EXPECT_EQ(rest.text.find("sound"), std::string::npos) << rest.text;
        bool found = false;
        for (const auto& [position, group] : rest.commands)
            found = found || group.find("sound ping2") != std::string::npos;
        EXPECT_TRUE(found) << *wrapped.remainder;
    }
}

} // namespace
