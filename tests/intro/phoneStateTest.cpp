/*
 * Checks the phone's saved state as plain JSON, with no engine or console running. One object
 * carries the settings, the clock and the visit flags: setDefaults fills it, visit adds flags, and
 * midnightDue reads flags and clock together. The clock is 1 before midnight and 2 after.
 */
#include <gtest/gtest.h>

#include "intro/phoneState.hpp"

namespace {

using nlohmann::json;

TEST(PhoneState, defaultsOnlyOnTheFirstBoot)
{
    json phone = json::object();
    EXPECT_TRUE(intro::setDefaults(phone));
    EXPECT_EQ(phone["wallpaper"], "images/Starfield.jpg");
    EXPECT_EQ(phone["settingTime"], 1);
    EXPECT_EQ(phone["settingWall"], 2);
    EXPECT_EQ(phone["settingSounds"], 1);
    EXPECT_EQ(phone["time"], 1);
    EXPECT_TRUE(phone["progress"].empty());
    EXPECT_TRUE(intro::phoneSounds(phone));

    // This phone has booted before, so its 24-hour setting of 2 and its visit must come through
    // untouched.
    json booted = {{"time", 2}, {"settingTime", 2}, {"progress", {{"messages", true}}}};
    EXPECT_FALSE(intro::setDefaults(booted));
    EXPECT_EQ(booted["settingTime"], 2);
    EXPECT_TRUE(intro::visited(booted, "messages"));
}

TEST(PhoneState, statusTexts)
{
    EXPECT_EQ(intro::dateText(1), "December 31, 2019");
    EXPECT_EQ(intro::dateText(2), "January 1, 2020");
    // The first argument is the clock, the second the form: 1 for 12 hours, 2 for 24.
    EXPECT_EQ(intro::timeText(1, 1), "11:59 PM");
    EXPECT_EQ(intro::timeText(1, 2), "23:59");
    EXPECT_EQ(intro::timeText(2, 1), "12:00 AM");
    EXPECT_EQ(intro::timeText(2, 2), "00:00");
}

TEST(PhoneState, midnightNeedsTheThirdConversationAndFourFlags)
{
    // progress flags, clock, due
    struct Case
    {
        std::vector<const char*> flags;
        int time;
        bool due;
    };
    // The first row is one flag short; the second adds clock as the fourth, and midnight falls
    // due.
    const Case cases[] = {
        {{"messages", "tovi", "photos"}, 1, false},
        {{"messages", "tovi", "photos", "clock"}, 1, true},
        {{"messages", "photos", "clock", "music"}, 1, false}, // four flags but no tovi
        {{"messages", "tovi", "music", "rozazidir"}, 1, true},
        {{"messages", "tovi", "photos", "clock"}, 2, false}, // already past midnight
    };
    for (const auto& c : cases) {
        json phone = {{"time", c.time}, {"progress", json::object()}};
        for (const char* f : c.flags)
            intro::visit(phone, f);
        EXPECT_EQ(intro::midnightDue(phone), c.due) << c.flags.size() << " " << c.time;
    }
}

} // namespace
