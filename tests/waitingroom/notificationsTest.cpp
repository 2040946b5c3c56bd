/*
 * Covers the notifications for the end of a wait in two layers. The pure functions choose the
 * texts and plan three alerts, at the end, two hours later and a day later, using a fake clock and
 * a fixed picker. The fixture tests then run createNotification on a whole game, where realTime
 * compared with the current moment decides whether the old alerts are dropped and new ones
 * scheduled.
 */
#include <gtest/gtest.h>

#include "gameFixture.hpp"
#include "waitingroom/notifications.hpp"

namespace {

using core::Json;

std::vector<std::string> alerts(const std::vector<waitingroom::PlannedNotification>& planned)
{
    std::vector<std::string> out;
    for (const auto& p : planned)
        out.push_back(p.alert);
    return out;
}

TEST(Notifications, rotatingCursorOverTheMessages)
{
    engine::FakeWallClock clock;
    using V = std::vector<std::string>;
    // messages, the three alerts
    const std::pair<V, V> cases[] = {
        {{"1"}, {"1", "1", "1"}},
        {{"1", "2"}, {"2", "1", "2"}},
        {{"1", "2", "3"}, {"2", "3", "1"}},
        {{"1", "2", "3", "4", "5"}, {"2", "3", "4"}},
    };
    // Alert i, counted from 0, takes the message at index (i + 1) modulo the number of messages:
    // three messages give indexes 1, 2, 0, and a single one repeats. With five, the first and the
    // last go unused.
    for (const auto& [messages, expected] : cases)
        EXPECT_EQ(alerts(waitingroom::planNotifications(5000, messages, clock)), expected) << messages.size();
}

TEST(Notifications, firingTimesAndTheSoundByLocalHour)
{
    engine::FakeWallClock clock;
    clock.setUtcOffset(3600); // local = UTC+1
    // A wait ending at 21:30 UTC = 22:30 local: chimes; two hours later (00:30 local) silent; a day later chimes.
    engine::Seconds realTime = engine::secondsFromCivil({.year = 2024, .month = 1, .day = 2, .hour = 21, .minute = 30});
    auto planned = waitingroom::planNotifications(realTime, {"a"}, clock);
    ASSERT_EQ(planned.size(), 3u);
    EXPECT_EQ(planned[0].at, realTime);
    EXPECT_EQ(planned[1].at, realTime + 7200);
    EXPECT_EQ(planned[2].at, realTime + 86400);
    EXPECT_EQ(planned[0].sound, "fileUnlock.wav");
    // The quiet hours still name a sound, a silent file, instead of leaving the field empty.
    EXPECT_EQ(planned[1].sound, "audio/silence.wav");
    EXPECT_EQ(planned[2].sound, "fileUnlock.wav");

    // 07:59 local is silent, 08:00 chimes, 22:59 chimes, 23:00 is silent.
    for (auto [hour, minute, chimes] : {std::tuple{6, 59, false}, {7, 0, true}, {21, 59, true}, {22, 0, false}}) {
        // The hours in the list are UTC and the clock is an hour ahead, so 6:59 here is 07:59
        // local.
        auto at = engine::secondsFromCivil({.year = 2024, .month = 1, .day = 3, .hour = hour, .minute = minute});
        EXPECT_EQ(waitingroom::planNotifications(at, {"a"}, clock)[0].sound == "fileUnlock.wav", chimes) << hour;
    }
}

TEST(Notifications, oneRandomTextPerSetFlagElseTheAutomatedOne)
{
    std::map<std::string, std::vector<std::string>> table = {
        {"ein", {"e1", "e2"}}, {"rosie", {"r1"}}, {"null", {"n1"}}};
    Json state = {{"flags", {{"ein", true}, {"rosie", true}}}};
    // Picks the high end of a range, which makes the random choice predictable: ein, with two
    // texts, yields e2.
    auto last = [](int, int n) { return n; };
    EXPECT_EQ(waitingroom::notificationMessages(table, state, last), (std::vector<std::string>{"e2", "r1"}));
    // With no flags set the fixed automated text is used, not the table's own "null" entry.
    EXPECT_EQ(waitingroom::notificationMessages(table, Json::object(), last),
              (std::vector<std::string>{waitingroom::kAutomatedNotification}));
}

class CreateNotification : public roomtest::GameFixture
{
};

TEST_F(CreateNotification, schedulesThreeInUtcWithBadgeAndCustomData)
{
    // One text for each flag leaves the random pick no choice, so the alerts can be compared
    // exactly.
    game.data.hard.notifications = {{"ein", {"EIN: back"}}, {"rosie", {"ROSIE: back"}}};
    core::setFlag(state(), "ein");
    core::setFlag(state(), "rosie");
    // A leftover badge and alert, to show that scheduling starts by clearing both; otherwise four
    // alerts would be pending.
    engine().notifications().setBadge(3);
    engine().notifications().schedule(clock->now() + 50, "stale");
    episode()["realTime"] = clock->now() + 600;

    waitingroom::createNotification(game);

    ASSERT_EQ(pending().size(), 3u);
    EXPECT_EQ(engine().notifications().badge(), 0);
    EXPECT_EQ(pending()[0].at, clock->now() + 600);
    EXPECT_EQ(pending()[1].at, clock->now() + 600 + 7200);
    EXPECT_EQ(pending()[2].at, clock->now() + 600 + 86400);
    // Two messages: the second, the first, the second.
    EXPECT_EQ(pending()[0].alert, "ROSIE: back");
    EXPECT_EQ(pending()[1].alert, "EIN: back");
    EXPECT_EQ(pending()[2].alert, "ROSIE: back");
    for (const auto& n : pending()) {
        EXPECT_EQ(n.badge, 1);
        EXPECT_EQ(n.custom, (Json{{"dummy", true}}));
    }
    // The save was written.
    EXPECT_TRUE(std::filesystem::exists(dir.path / "documents" / "save.json"));
}

TEST_F(CreateNotification, aPassedRealTimeTouchesNothing)
{
    engine().notifications().setBadge(2);
    engine().notifications().schedule(clock->now() + 50, "kept");
    // One second in the past is enough to return before anything is cancelled, so both the alert
    // and the badge survive.
    episode()["realTime"] = clock->now() - 1;
    waitingroom::createNotification(game);
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_EQ(pending()[0].alert, "kept");
    EXPECT_EQ(engine().notifications().badge(), 2);
}

TEST_F(CreateNotification, realTimeNowCancelsButSchedulesNothing)
{
    engine().notifications().schedule(clock->now() + 50, "old");
    // The boundary between the two cases: an end at this very second still clears the old alert,
    // but not even the later two of the three are scheduled.
    episode()["realTime"] = clock->now();
    waitingroom::createNotification(game);
    EXPECT_TRUE(pending().empty());
}

} // namespace
