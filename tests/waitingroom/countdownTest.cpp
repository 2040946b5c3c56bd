/*
 * Checks the countdown's arithmetic on plain values, with no engine: the text for the time left,
 * the spending of bonus seconds and the frame for a clock character. One updateTime call takes a
 * step off both the episode's time and its bonusTime and returns that step, so a caller repeats it
 * until it gets 0.
 */
#include <gtest/gtest.h>

#include "core/fields.hpp"
#include "waitingroom/countdown.hpp"

namespace {

using core::Json;

TEST(Countdown, remainingTimeText)
{
    // seconds left, text
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00:00"},    {-5, "00:00:00"},   {1, "00:00:01"},     {59, "00:00:59"},    {60, "00:01:00"},
        {3599, "00:59:59"}, {3600, "01:00:00"}, {28800, "08:00:00"}, {36061, "10:01:01"},
    };
    // The current moment is fixed at 1000, so -5 stands for an end already passed, which reads as
    // zero and not as a negative time.
    for (auto [left, text] : cases)
        EXPECT_EQ(waitingroom::remainingTime(1000 + left, 1000), text) << left;
}

TEST(Countdown, sevenHundredSecondsOfBonusRunDownInTensThenThreesThenOnes)
{
    Json state = {{"episode", {{"time", 5000}, {"bonusTime", 700}}}};
    std::vector<std::int64_t> steps;
    while (std::int64_t step = waitingroom::updateTime(state)) {
        // The end of the wait never moves.
        ASSERT_EQ(core::integer(state["episode"], "time") - core::integer(state["episode"], "bonusTime"), 4300);
        steps.push_back(step);
    }
    // 700 → 590 in tens (11 steps), 590 → 239 in threes (117 steps), then ones.
    ASSERT_EQ(steps.size(), 11u + 117u + 239u);
    EXPECT_TRUE(std::all_of(steps.begin(), steps.begin() + 11, [](auto s) { return s == 10; }));
    EXPECT_TRUE(std::all_of(steps.begin() + 11, steps.begin() + 128, [](auto s) { return s == 3; }));
    EXPECT_TRUE(std::all_of(steps.begin() + 128, steps.end(), [](auto s) { return s == 1; }));
    EXPECT_EQ(core::integer(state["episode"], "time"), 4300);
    EXPECT_EQ(core::integer(state["episode"], "bonusTime"), 0);
}

TEST(Countdown, neitherFieldGoesBelowZero)
{
    Json state = {{"episode", {{"time", 4}, {"bonusTime", 700}}}};
    // The first step is 10: bonusTime drops to 690, while time, with only 4 left, stops at 0
    // instead of -6.
    waitingroom::updateTime(state);
    EXPECT_EQ(core::integer(state["episode"], "time"), 0);
    EXPECT_EQ(core::integer(state["episode"], "bonusTime"), 690);
    Json none = {{"episode", {{"time", 100}}}};
    // A missing bonusTime counts as no bonus, so the step is 0 and time keeps its 100.
    EXPECT_EQ(waitingroom::updateTime(none), 0);
    EXPECT_EQ(core::integer(none["episode"], "time"), 100);
}

TEST(Countdown, clockFrames)
{
    EXPECT_EQ(waitingroom::clockFrame('0'), 1);
    EXPECT_EQ(waitingroom::clockFrame('9'), 10);
    EXPECT_EQ(waitingroom::clockFrame(':'), 11);
}

} // namespace
