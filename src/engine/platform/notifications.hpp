#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/time.hpp"

namespace engine {
class Log;
}

namespace engine::platform {

class DesktopSchedule;

/// A local notification: shown at a moment with text, badge and sound.
struct Notification
{
    std::int64_t id = 0;
    Seconds at = 0;                                   ///< firing moment
    std::string alert;                                ///< the text
    int badge = 0;                                    ///< the icon's badge number it sets when it fires (0: leaves it)
    std::string sound;                                ///< e.g. "fileUnlock.wav"; empty for none
    nlohmann::json custom = nlohmann::json::object(); ///< custom data ({"dummy": true})
};

/// Shows a notification that has fired. Desktop: notify-send when installed; headless: records it.
class Notifier
{
  public:
    virtual ~Notifier() = default;
    virtual void show(const Notification& notification) = 0;
};

/// Runs `notify-send` (found on PATH) with the text as a plain argument, never through a shell; does
/// nothing where it is not installed.
std::unique_ptr<Notifier> makeDesktopNotifier(Log& log);

class RecordingNotifier final : public Notifier
{
  public:
    void show(const Notification& notification) override { shown.push_back(notification); }
    std::vector<Notification> shown;
};

/// The local notifications and the icon's badge. The schedule is kept on disk (a JSON file in the documents
/// directory, written atomically on every change), so it survives a restart; notifications fall due while
/// the game runs, checked on every update() against the wall clock.
class Notifications
{
  public:
    Notifications(std::filesystem::path file, const WallClock& clock, Log& log, std::unique_ptr<Notifier> notifier);
    ~Notifications();

    /// Schedules at a moment; returns its id.
    std::int64_t schedule(Seconds at, const std::string& alert, int badge = 0, const std::string& sound = {},
                          nlohmann::json custom = nlohmann::json::object());
    /// Schedules at a calendar time in UTC (how the game hands over the firing time).
    std::int64_t scheduleUtc(const CalendarTime& utc, const std::string& alert, int badge = 0,
                             const std::string& sound = {}, nlohmann::json custom = nlohmann::json::object());
    /// False when no such notification was pending.
    bool cancel(std::int64_t id);
    void cancelAll();
    const std::vector<Notification>& pending() const { return m_pending; }

    int badge() const { return m_badge; }
    void setBadge(int badge);

    /// Fires every pending notification whose moment has come: shown, badge set, listener called.
    void update();
    /// The game's handler for notifications that fire while it runs.
    void setListener(std::function<void(const Notification&)> listener) { m_listener = std::move(listener); }

    /// Hands the schedule to the desktop as well, so it shows while the game is closed (null: it cannot be,
    /// and `whyNot` says why, once in the log, the first time a notification is scheduled).
    void setDesktopSchedule(std::unique_ptr<DesktopSchedule> schedule, std::string whyNot = {});

    /// Holds the file's writes while it lives and writes it once at its end, if anything changed: a
    /// schedule replaced whole (cancel all, then three new ones) costs one durable write, not four.
    class Batch
    {
      public:
        explicit Batch(Notifications& owner) : m_owner(owner) { ++m_owner.m_batchDepth; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        Notifications& m_owner;
    };
    Batch batch() { return Batch{*this}; }

  private:
    void fireDue();
    void load();
    void store();

    std::filesystem::path m_file;
    const WallClock& m_clock;
    Log& m_log;
    std::unique_ptr<Notifier> m_notifier;
    std::unique_ptr<DesktopSchedule> m_desktop;
    std::string m_noDesktopWhy; ///< said once, then cleared
    std::function<void(const Notification&)> m_listener;
    std::vector<Notification> m_pending;
    std::int64_t m_nextId = 1;
    int m_badge = 0;
    int m_batchDepth = 0;
    bool m_storeHeld = false; ///< a write held by a batch
};

} // namespace engine::platform
