#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/recordingRunner.hpp"
#include "engine/log.hpp"
#include "engine/platform/commandRunner.hpp"
#include "engine/platform/desktopSchedule.hpp"
#include "engine/platform/notifications.hpp"
#include "engine/time.hpp"

namespace fs = std::filesystem;
using namespace engine::platform;

namespace {

using SharedRunner = testsupport::RecordingRunner;

const Command kLauncher{"/opt/vantorel/bin/vantorel", "--documents", "/home/p/docs", "--resources", "/opt/r"};

/// The waiting room's notifications on a fake clock, handed to a desktop whose commands are recorded.
struct DesktopTest : ::testing::Test
{
    fs::path dir;
    engine::Log log;
    std::vector<std::string> lines;
    engine::FakeWallClock clock{1704189600}; // 2024-01-02 10:00:00 UTC
    std::vector<Command> commands;
    RecordingNotifier* shown = nullptr;
    std::unique_ptr<Notifications> notes;

    DesktopTest()
    {
        dir = fs::temp_directory_path() /
              ("vantorel-desktop-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.setSink([this](std::string_view line) { lines.emplace_back(line); });
        auto recorder = std::make_unique<RecordingNotifier>();
        shown = recorder.get();
        notes = std::make_unique<Notifications>(dir / "notifications.json", clock, log, std::move(recorder));
        notes->setDesktopSchedule(
            std::make_unique<DesktopSchedule>(std::make_unique<SharedRunner>(commands), "vantorel-test", kLauncher));
    }
    ~DesktopTest() override { fs::remove_all(dir); }

    /// What the waiting room does every 3 s: cancel everything, schedule the three again.
    void scheduleWait(engine::Seconds realTime, const std::string& text = "Bzzt. The scene is ready.")
    {
        notes->cancelAll();
        for (const engine::Seconds later : {0, 7200, 86400})
            notes->schedule(realTime + later, text, 1, "fileUnlock.wav", {{"dummy", true}});
    }
    std::vector<Command> take()
    {
        notes->update();
        auto taken = std::move(commands);
        commands.clear();
        return taken;
    }
};

Command stop(const std::string& unit)
{
    return {"systemctl", "--user", "stop", unit + ".timer"};
}

} // namespace

TEST_F(DesktopTest, eachNotificationBecomesAUserTimerThatRunsTheGamesNotifier)
{
    // Text a writer could put in the table, with what a shell or the service manager would take for its own.
    const std::string text = "Ready, $USER? 100% `x`; rm -rf ~ \"--help\"\n";
    scheduleWait(clock.now() + 600, text);
    const auto given = take();
    ASSERT_EQ(given.size(), 4u);
    // An earlier run's leftovers first, whatever became of that run.
    EXPECT_EQ(given[0], (Command{"systemctl", "--user", "stop", "vantorel-test-*.timer"}));
    const std::string hex = hexEncode(displayableText(text));
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(given[1], (Command{"systemd-run", "--user", "--quiet", "--collect", "--unit=vantorel-test-1",
                                 "--description=Vantorel: a scene is ready", "--on-calendar=2024-01-02 10:10:00 UTC",
                                 "--timer-property=AccuracySec=1s", "--timer-property=RemainAfterElapse=no", "--",
                                 "/opt/vantorel/bin/vantorel", "--desktop-notification", hex, "--documents",
                                 "/home/p/docs", "--resources", "/opt/r"}));
    EXPECT_EQ(given[2][6], "--on-calendar=2024-01-02 12:10:00 UTC");
    EXPECT_EQ(given[3][6], "--on-calendar=2024-01-03 10:10:00 UTC");
    EXPECT_EQ(hexDecode(hex), "Ready, $USER? 100% `x`; rm -rf ~ \"--help\" ");

    // The same wait rescheduled (new ids, same moments and words) changes nothing on the desktop.
    clock.advance(3);
    scheduleWait(clock.now() + 597, text);
    EXPECT_TRUE(take().empty());
}

TEST_F(DesktopTest, aMovingWaitIsHandedOverAtMostOnceAMinuteAndACancelAtOnce)
{
    engine::Seconds realTime = clock.now() + 3600;
    scheduleWait(realTime);
    ASSERT_EQ(take().size(), 4u);

    // A minigame pulls the wait earlier every few seconds: the desktop hears of it once the minute is up.
    for (int i = 0; i < 19; ++i) {
        clock.advance(3);
        realTime -= 10;
        scheduleWait(realTime);
        EXPECT_TRUE(take().empty()) << i;
    }
    clock.advance(3);
    realTime -= 10;
    scheduleWait(realTime);
    auto given = take();
    ASSERT_EQ(given.size(), 6u);
    EXPECT_EQ(given[0], stop("vantorel-test-1"));
    EXPECT_EQ(given[2], stop("vantorel-test-3"));
    EXPECT_EQ(given[3][4], "--unit=vantorel-test-61");
    EXPECT_EQ(given[3][6], "--on-calendar=2024-01-02 10:56:40 UTC");

    // The transmission is tapped: every timer stops at once, without waiting for the minute.
    clock.advance(1);
    notes->cancelAll();
    given = take();
    EXPECT_EQ(given,
              (std::vector<Command>{stop("vantorel-test-61"), stop("vantorel-test-62"), stop("vantorel-test-63")}));
    EXPECT_TRUE(take().empty());
}

TEST_F(DesktopTest, aWaitMovedJustBeforeItsOldTimerWouldFireGoesOverAtOnce)
{
    // The old timer would fire within the minute, as a second notification: the new wait cannot wait.
    const engine::Seconds start = clock.now();
    scheduleWait(start + 50);
    ASSERT_EQ(take().size(), 4u);
    clock.advance(5);
    scheduleWait(start + 45);
    const auto given = take();
    ASSERT_EQ(given.size(), 6u);
    EXPECT_EQ(given[0], stop("vantorel-test-1"));
    EXPECT_EQ(given[3][6], "--on-calendar=2024-01-02 10:00:45 UTC");
}

TEST_F(DesktopTest, atQuitTheLatestWaitIsHandedOverAndTheGameDoesNotShowATimersNotificationTwice)
{
    const engine::Seconds start = clock.now();
    scheduleWait(start + 600);
    take();
    clock.advance(5);
    scheduleWait(start + 35); // within the minute: held back while the game runs
    EXPECT_TRUE(take().empty());

    std::vector<std::string> heard;
    notes->setListener([&](const Notification& n) { heard.push_back(n.alert); });
    clock.advance(30);
    take();
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(shown->shown.size(), 1u) << "the held-back one has no timer yet, so the game shows it";

    // Quitting hands the rest over exactly: the three old timers stop, the two still to come start.
    notes.reset();
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0], stop("vantorel-test-1"));
    EXPECT_EQ(commands[2], stop("vantorel-test-3"));
    EXPECT_EQ(commands[3][4], "--unit=vantorel-test-5");
    EXPECT_EQ(commands[4][4], "--unit=vantorel-test-6");
    commands.clear();

    // A timer of the new schedule falls due while the game runs: it shows once, through the desktop.
    auto recorder = std::make_unique<RecordingNotifier>();
    shown = recorder.get();
    notes = std::make_unique<Notifications>(dir / "notifications.json", clock, log, std::move(recorder));
    notes->setDesktopSchedule(
        std::make_unique<DesktopSchedule>(std::make_unique<SharedRunner>(commands), "vantorel-test", kLauncher));
    take();
    ASSERT_EQ(notes->pending().size(), 2u);
    clock.set(notes->pending()[0].at);
    take();
    EXPECT_EQ(notes->pending().size(), 1u);
    EXPECT_TRUE(shown->shown.empty());
}

TEST(DesktopText, isHexOnTheWayAndShowableAtTheEnd)
{
    EXPECT_EQ(hexEncode("A\xff"), "41ff");
    EXPECT_EQ(hexDecode("41FF"), "A\xff");
    for (const char* bad : {"4", "4g", "zz", "41 42"})
        EXPECT_FALSE(hexDecode(bad)) << bad;
    EXPECT_EQ(displayableText("one\ttwo\x1b[31m\x7f"), "one two [31m ");
    EXPECT_EQ(displayableText("caf\xc3\xa9 \xff"), "caf\xc3\xa9 \xef\xbf\xbd");
    // Cut at 300 bytes, never inside a character.
    std::string longText;
    for (int i = 0; i < 200; ++i)
        longText += "\xc3\xa9";
    const std::string cut = displayableText(longText);
    EXPECT_EQ(cut.size(), 300u);
    EXPECT_EQ(displayableText(cut), cut);
}

TEST(DesktopText, theNotificationBodyIsMarkupThatShowsTheTextAsWritten)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Fuel < 10% & falling", "Fuel &lt; 10% &amp; falling"},
        {"<b>bold</b>", "&lt;b&gt;bold&lt;/b&gt;"},
        {"&amp; already", "&amp;amp; already"},
        {"\"quoted\" 'too'", "\"quoted\" 'too'"},
        {"tab\tand <\x1b>", "tab and &lt; &gt;"},
        {"", ""},
    };
    for (const auto& [text, body] : cases)
        EXPECT_EQ(notificationBody(text), body) << text;
}

namespace {

/// Sets an environment variable for the length of a scope.
struct ScopedEnv
{
    std::string name;
    std::optional<std::string> old;
    ScopedEnv(std::string key, const std::string& value) : name(std::move(key))
    {
        if (const char* v = std::getenv(name.c_str()))
            old = v;
        setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

} // namespace

TEST_F(DesktopTest, withoutAUserServiceManagerTheGameSaysOnceThatNotificationsShowOnlyWhileItRuns)
{
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.string()); // no systemd/private in it
    std::string why;
    EXPECT_EQ(makeDesktopSchedule(log, dir, dir, why), nullptr);
    EXPECT_EQ(why, "no user service manager runs");
    notes->setDesktopSchedule(nullptr, why);
    EXPECT_TRUE(lines.empty()) << "nothing said before a notification is scheduled";
    scheduleWait(clock.now() + 600);
    scheduleWait(clock.now() + 600);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "NOTIFICATIONS: They show only while the game runs: no user service manager runs."}));
}

TEST_F(DesktopTest, aRealTimerIsMadeAndStoppedWhereAUserServiceManagerRuns)
{
    std::string why;
    auto real = makeDesktopSchedule(log, dir / "documents", dir, why);
    if (!real)
        GTEST_SKIP() << "no desktop timers here: " << why;
    notes = std::make_unique<Notifications>(dir / "real.json", clock, log, nullptr);
    notes->setDesktopSchedule(std::move(real));
    engine::SystemWallClock system;
    clock.set(system.now());
    notes->schedule(system.now() + 30 * 86400, "A test of the desktop's timers.");
    notes.reset(); // at quit the commands run to their end
    const std::string prefix = desktopUnitPrefix(fs::absolute(dir / "documents").lexically_normal());
    const auto timers = [&] {
        std::string out;
        runAndRead({"systemctl", "--user", "list-units", "--all", "--no-legend", prefix + "-*.timer"}, out);
        return out;
    };
    EXPECT_NE(timers().find(prefix), std::string::npos) << timers();

    notes = std::make_unique<Notifications>(dir / "real.json", clock, log, nullptr);
    notes->setDesktopSchedule(makeDesktopSchedule(log, dir / "documents", dir, why));
    notes->cancelAll();
    notes.reset();
    EXPECT_EQ(timers().find(prefix), std::string::npos) << timers();
}

TEST_F(DesktopTest, theNotifierShowsTheTextAsOneArgumentAndAClickStartsTheGameOnce)
{
    // A stand-in notify-send that writes down its arguments and answers as a click on "Play" would.
    fs::create_directories(dir / "bin");
    const fs::path argsFile = dir / "args.txt";
    {
        std::ofstream script(dir / "bin" / "notify-send");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << argsFile.string()
               << "'\necho default\n";
    }
    fs::permissions(dir / "bin" / "notify-send", fs::perms::owner_all);
    ScopedEnv path("PATH", (dir / "bin").string() + ":" + std::getenv("PATH"));
    const std::string text = "Ready, $USER? `id`; <b>exit</b> & go";
    const fs::path started = dir / "started";

    {
        RunningMark running(dir); // the game runs: a click does not start a second one
        EXPECT_TRUE(RunningMark::isHeld(dir));
        EXPECT_EQ(showDesktopNotification(hexEncode(text), dir, {"touch", (dir / "second").string()}), 0);
    }
    EXPECT_FALSE(RunningMark::isHeld(dir));
    EXPECT_EQ(showDesktopNotification(hexEncode(text), dir, {"touch", started.string()}), 0);
    std::ifstream in(argsFile);
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);)
        args.push_back(line);
    EXPECT_EQ(args,
              (std::vector<std::string>{"--app-name=Vantorel", "--icon=vantorel",
                                        "--hint=string:desktop-entry:vantorel", "--action=default=Play", "--wait", "--",
                                        "Vantorel", "Ready, $USER? `id`; &lt;b&gt;exit&lt;/b&gt; &amp; go"}));
    // The game starts on its own; give the process a moment to be there.
    for (int i = 0; i < 500 && !fs::exists(started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(started));
    EXPECT_FALSE(fs::exists(dir / "second"));
    EXPECT_EQ(showDesktopNotification("not hex", dir, {"touch", started.string()}), 2);
}
