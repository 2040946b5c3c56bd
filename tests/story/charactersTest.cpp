// The rows of the characters table.

#include <gtest/gtest.h>

#include "story/characters.hpp"

namespace {

// Samples a few telling rows besides the total. Delay and shake are kept as text, not numbers, and
// a field without a value is unset, like junker's frequency or illi's voice.
TEST(CharactersTest, rowsOfTheTable)
{
    const auto table = story::makeCharacters();
    EXPECT_EQ(table.size(), 48u);
    const auto& junker = table.at("junker");
    EXPECT_EQ(junker.delay, "50");
    EXPECT_EQ(junker.shake, "10");
    EXPECT_FALSE(junker.frequency);
    const auto& holo = table.at("holoSan");
    EXPECT_FALSE(holo.portrait);
    EXPECT_EQ(holo.picture, "san");
    EXPECT_EQ(holo.voice, "wagooRadio");
    EXPECT_FALSE(table.at("illi").voice);
    EXPECT_EQ(table.at("infinite").color, "black");
}

} // namespace
