// The crew table: every list of the crew reads it, so its columns must agree with each other.

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "core/crew.hpp"

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

TEST(Crew, keysAreUniqueAndEveryColumnFollowsFromTheKey)
{
    std::set<std::string_view> keys;
    for (const core::CrewMember& crew : core::kCrew) {
        EXPECT_TRUE(keys.insert(crew.key).second) << crew.key;
        EXPECT_EQ(crew.decision, lower(crew.key)) << crew.key;
        EXPECT_GE(crew.slot, 1) << crew.key;
        EXPECT_LE(crew.slot, 4) << crew.key; // slot 5 is the menu's
        EXPECT_EQ(crew.greyButton(), std::string(crew.key) + "_bw");
        EXPECT_EQ(crew.colourButton(), std::string(crew.key) + "_cr");
    }
    EXPECT_EQ(core::kCrewKeys.size(), core::kCrew.size());
    EXPECT_EQ(core::kCrewKeys.front(), "ein");
}

TEST(Crew, aFakeStandsForTheRealMemberAndKeysAndDecisionsFindTheirRow)
{
    const core::CrewMember* fake = core::crewByKey("laciefake");
    ASSERT_TRUE(fake);
    EXPECT_EQ(fake->member, "lacie");
    EXPECT_EQ(fake->banner, "LACIE");
    EXPECT_FALSE(fake->skipModeOnly);

    EXPECT_EQ(core::crewMember("apexA"), core::crewMember("apexa"));
    EXPECT_TRUE(core::crewMember("apexa")->skipModeOnly);
    EXPECT_EQ(core::crewByKey("apexa"), nullptr); // a decision is no button key
    EXPECT_EQ(core::crewMember("menu"), nullptr);
    EXPECT_EQ(core::greyButton("menu"), "menu_bw");
    EXPECT_EQ(core::colourButton("rez"), "rez_cr");
}

} // namespace
