#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/commandRunner.hpp"
#include "engine/time.hpp"

namespace engine {
class Log;
}

namespace engine::platform {

struct Notification;

/// Hands the pending notifications to the desktop's user service manager, so they show at their time even
/// when the game is closed: each one a transient user timer (systemd-run --user) that runs the game's own
/// small notifier (`vantorel --desktop-notification`), which shows it and starts the game when clicked.
/// Timers follow the schedule: those no longer wanted are stopped, new ones started. A wait that keeps
/// moving (every hit in a minigame pulls it earlier) is handed over at most once a minute; a cancelled
/// schedule at once; everything at quit.
class DesktopSchedule
{
  public:
    /// `launcher` is the game and the arguments that find its files again (--documents, --resources);
    /// `unitPrefix` names this player's timers ("vantorel-1a2b3c4d"), each unit PREFIX-ID followed by `runTag`.
    DesktopSchedule(std::unique_ptr<CommandRunner> runner, std::string unitPrefix, Command launcher,
                    std::string runTag = {});
    ~DesktopSchedule();

    /// Brings the timers in line with the schedule as far as the pace above allows; called every frame.
    void update(const std::vector<Notification>& pending, Seconds now);
    /// At quit: the timers match the schedule exactly, and the commands have run.
    void finish(const std::vector<Notification>& pending, Seconds now);
    /// True when a desktop timer shows this notification (the running game need not show it as well).
    bool covers(const Notification& notification) const;

    /// Seconds between two hand-overs of a moving wait.
    static constexpr Seconds kPaceSeconds = 60;

  private:
    struct Timer
    {
        std::string unit;
        Seconds at;
        std::string alert;
    };
    void apply(const std::vector<Notification>& pending, Seconds now, bool force);

    std::unique_ptr<CommandRunner> m_runner;
    std::string m_prefix;
    Command m_launcher;
    std::string m_runTag;
    std::vector<Timer> m_timers;
    bool m_started = false; ///< the leftovers of an earlier run have been stopped
    std::optional<Seconds> m_lastApplied;
};

/// Where a user service manager runs (systemd --user with systemd-run and systemctl on PATH), the schedule
/// that uses it; otherwise nothing, and `why` says what is missing.
std::unique_ptr<DesktopSchedule> makeDesktopSchedule(Log& log, const std::filesystem::path& documents,
                                                     const std::filesystem::path& resources, std::string& why);

/// The names of the timers of one documents directory (an absolute path): "vantorel-" and 8 hex digits.
std::string desktopUnitPrefix(const std::filesystem::path& documents);

/// The notification text as it travels through the timer: hex digits only, so neither the service manager
/// (which expands $ and % in commands) nor anything else reads meaning into it.
std::string hexEncode(std::string_view text);
/// Nothing when the text is not hex digits in pairs.
std::optional<std::string> hexDecode(std::string_view hex);
/// A notification text fit to show: control characters become spaces, malformed UTF-8 its replacement
/// character, and it is cut to 300 bytes on a character boundary.
std::string displayableText(std::string_view text);
/// The body notify-send hands the notification server, which reads it as markup: the displayable text with
/// `&`, `<` and `>` written as entities, so "Fuel < 10% & falling" shows as written and "<b>" is no tag.
std::string notificationBody(std::string_view text);

/// The notifier the timer runs (`vantorel --desktop-notification HEX ...`): shows the text through
/// notify-send with a "Play" action and, when the player clicks it, starts the game unless it already
/// runs. Returns the process's exit status.
int showDesktopNotification(const std::string& hexText, const std::filesystem::path& documents, Command launcher);

/// The full path of the running game's executable; empty when the system does not say.
std::string runningExecutable();

/// The running game's mark in the documents directory, held for the life of the process (the kernel lets
/// go of it when the process ends, even when it crashes).
class RunningMark
{
  public:
    explicit RunningMark(const std::filesystem::path& documents);
    ~RunningMark();
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
    /// True when a game holds the mark of that documents directory.
    static bool isHeld(const std::filesystem::path& documents);

  private:
    int m_fd = -1;
};

} // namespace engine::platform
