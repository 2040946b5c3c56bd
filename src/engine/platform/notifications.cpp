/*
 * Keeps a list of pending notifications, saves it as JSON when it changes, and fires entries whose
 * moment has come on each update(). Changes to m_pending or the badge go through store(), which a
 * living Batch postpones. fireDue() takes due entries out of the list, saves, and only then calls
 * the notifier and the listener. A desktop schedule, when set, is handed what is left after firing
 * and again on destruction. On the desktop, showing means starting notify-send as a child process
 * that must later be collected.
 */
#include "engine/platform/notifications.hpp"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/log.hpp"
#include "engine/numbers.hpp"
#include "engine/platform/desktopSchedule.hpp"
#include "engine/platform/files.hpp"

// posix_spawnp() takes the environment as an argument, and POSIX leaves declaring this variable to
// the program.
extern char** environ;

namespace engine::platform {

namespace {

/// notify-send started without a shell: the text is one argument after "--", so nothing in it can become
/// an option or a command.
class DesktopNotifier final : public Notifier
{
  public:
    // Waits for children still running, so destruction lasts until they have exited.
    ~DesktopNotifier() override { reap(false); }

    void show(const Notification& n) override
    {
        // Collects finished children without waiting, so they do not pile up as zombies while the
        // game runs.
        reap(true);
        if (m_missing)
            return;
        std::string app = "--app-name=Vantorel";
        std::string icon = "--icon=vantorel";
        std::string title = "Vantorel";
        std::string separator = "--";
        std::string body = notificationBody(n.alert);
        std::string program = "notify-send";
        char* argv[] = {program.data(), app.data(), icon.data(), separator.data(), title.data(), body.data(), nullptr};
        pid_t pid = 0;
        // The error is returned, not put in errno. Only ENOENT turns the notifier off for good;
        // after another error the next show() tries again.
        const int error = posix_spawnp(&pid, "notify-send", nullptr, nullptr, argv, environ);
        if (error == ENOENT)
            m_missing = true; // not installed: notifications stay in-game only
        else if (error == 0)
            m_children.push_back(pid);
    }

  private:
    void reap(bool onlyFinished)
    {
        std::erase_if(m_children, [onlyFinished](pid_t pid) {
            int status = 0;
            // waitpid() gives 0 only under WNOHANG for a child still running, which stays listed.
            // A collected child (its pid) or an error (-1) drops the entry.
            return waitpid(pid, &status, onlyFinished ? WNOHANG : 0) != 0;
        });
    }
    std::vector<pid_t> m_children;
    bool m_missing = false;
};

// The keys must match those load() reads back.
nlohmann::json toJson(const Notification& n)
{
    return {{"id", n.id},       {"at", n.at},       {"alert", n.alert},
            {"badge", n.badge}, {"sound", n.sound}, {"custom", n.custom}};
}

} // namespace

std::unique_ptr<Notifier> makeDesktopNotifier(Log&)
{
    return std::make_unique<DesktopNotifier>();
}

Notifications::Notifications(std::filesystem::path file, const WallClock& clock, Log& log,
                             std::unique_ptr<Notifier> notifier)
    : m_file(std::move(file)), m_clock(clock), m_log(log), m_notifier(std::move(notifier))
{
    load();
}

Notifications::~Notifications()
{
    if (m_desktop)
        m_desktop->finish(m_pending, m_clock.now());
}

void Notifications::setDesktopSchedule(std::unique_ptr<DesktopSchedule> schedule, std::string whyNot)
{
    m_desktop = std::move(schedule);
    // A non-empty reason doubles as the flag that schedule() still has a line to log.
    m_noDesktopWhy = m_desktop ? std::string{} : std::move(whyNot);
}

std::int64_t Notifications::schedule(Seconds at, const std::string& alert, int badge, const std::string& sound,
                                     nlohmann::json custom)
{
    // Custom data that is not an object is replaced by an empty one. A moment already past is
    // accepted and fires on the next update().
    Notification n{m_nextId++, at,    alert,
                   badge,      sound, custom.is_object() ? std::move(custom) : nlohmann::json::object()};
    m_pending.push_back(std::move(n));
    store();
    if (!m_noDesktopWhy.empty()) {
        m_log.info("NOTIFICATIONS: They show only while the game runs: " + m_noDesktopWhy + ".");
        m_noDesktopWhy.clear();
    }
    return m_pending.back().id;
}

std::int64_t Notifications::scheduleUtc(const CalendarTime& utc, const std::string& alert, int badge,
                                        const std::string& sound, nlohmann::json custom)
{
    return schedule(secondsFromCivil(utc), alert, badge, sound, std::move(custom));
}

bool Notifications::cancel(std::int64_t id)
{
    if (std::erase_if(m_pending, [id](const Notification& n) { return n.id == id; }) == 0)
        return false;
    // The desktop schedule is not told here; it gets the shorter list on the next update().
    store();
    return true;
}

void Notifications::cancelAll()
{
    if (m_pending.empty())
        return;
    m_pending.clear();
    store();
}

void Notifications::setBadge(int badge)
{
    // Clamping comes before the comparison, so -3 on a badge of 0 causes no write.
    if (badge < 0)
        badge = 0;
    if (badge == m_badge)
        return;
    m_badge = badge;
    store();
}

void Notifications::update()
{
    // Firing comes first, so the desktop schedule receives a list without the entries that just
    // fired.
    fireDue();
    if (m_desktop)
        m_desktop->update(m_pending, m_clock.now());
}

void Notifications::fireDue()
{
    const Seconds now = m_clock.now();
    // Without this early return every update() would reach store(), even with nothing due.
    if (std::none_of(m_pending.begin(), m_pending.end(), [now](const Notification& n) { return n.at <= now; }))
        return;
    // Due entries move to a local list, so a listener that changes m_pending does not disturb the
    // loop calling it.
    std::vector<Notification> due;
    std::erase_if(m_pending, [&](Notification& n) {
        if (n.at > now)
            return false;
        due.push_back(std::move(n));
        return true;
    });
    // After a long pause the oldest comes first; entries for the same moment keep their order.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    // The latest positive badge wins: badges 2, 5 and 0 in firing order leave 5.
    for (const auto& n : due)
        if (n.badge > 0)
            m_badge = n.badge;
    store(); // first: a listener may schedule or cancel
    for (const auto& n : due) {
        // A desktop timer shows this one by itself; the game does not show it twice.
        if (m_notifier && !(m_desktop && m_desktop->covers(n)))
            m_notifier->show(n);
        if (m_listener)
            m_listener(n);
    }
}

void Notifications::load()
{
    auto json = readPlayerTable(m_file, m_clock.now(), m_log, "NOTIFICATIONS");
    if (!json)
        return;
    try {
        // Numbers saturate: a badge of 1e300 is a big badge, not undefined behaviour.
        const auto whole = [](const nlohmann::json& table, const char* key, auto fallback) {
            const auto found = table.find(key);
            return found == table.end() ? fallback : jsonInteger(*found, fallback);
        };
        m_badge = std::max(0, whole(*json, "badge", 0));
        // Capping at half the range leaves room for m_nextId++ and for n.id + 1 below without
        // overflow.
        m_nextId = std::clamp<std::int64_t>(whole(*json, "nextId", std::int64_t{1}), 1,
                                            std::numeric_limits<std::int64_t>::max() / 2);
        for (const auto& item : json->value("pending", nlohmann::json::array())) {
            Notification n;
            // at() throws for a missing key, and this check throws the same exception family, so
            // one handler below covers both.
            if (!item.at("id").is_number() || !item.at("at").is_number())
                throw nlohmann::json::other_error::create(501, "an id or moment is not a number", &item);
            n.id = std::clamp<std::int64_t>(jsonInteger<std::int64_t>(item.at("id")), 0,
                                            std::numeric_limits<std::int64_t>::max() / 2);
            n.at = jsonInteger<Seconds>(item.at("at"));
            n.alert = item.value("alert", "");
            n.badge = whole(item, "badge", 0);
            n.sound = item.value("sound", "");
            n.custom = item.value("custom", nlohmann::json::object());
            // Keeps new ids clear of loaded ones even if the saved counter lags: with nextId 3 and
            // ids 4 and 7, the next is 8.
            m_nextId = std::max(m_nextId, n.id + 1);
            m_pending.push_back(std::move(n));
        }
    } catch (const nlohmann::json::exception& e) {
        // One bad entry drops the whole list, including those already read, but a badge and
        // counter read before it are kept. The file stays as it is until the next store().
        m_log.error("NOTIFICATIONS: Ignored the malformed schedule in " + m_file.string() + ": " + e.what());
        m_pending.clear();
    }
}

Notifications::Batch::~Batch()
{
    // Batches nest: going from depth 2 to 1 writes nothing, and the outermost one writes only if a
    // store() was held.
    if (--m_owner.m_batchDepth == 0 && m_owner.m_storeHeld)
        m_owner.store();
}

void Notifications::store()
{
    if (m_batchDepth > 0) {
        m_storeHeld = true;
        return;
    }
    m_storeHeld = false;
    nlohmann::json pending = nlohmann::json::array();
    for (const auto& n : m_pending)
        pending.push_back(toJson(n));
    // A failed write is logged by the callee and not passed on. The list in memory stays valid,
    // and the next change writes it whole again.
    writeJsonAtomic(m_file, {{"badge", m_badge}, {"nextId", m_nextId}, {"pending", pending}}, m_log, "NOTIFICATIONS");
}

} // namespace engine::platform
