// The wait reaches the desktop. Checklist:
//  [x] one transient user timer per pending notification, at its moment on the wall clock (UTC)
//  [x] stopped when no longer wanted; an earlier run's leftovers stopped before the first is made
//  [x] the text travels as hex; the paths are checked; no shell anywhere
//  [x] the notifier: notify-send with a Play action that starts the game, unless it already runs
#include "engine/platform/desktopSchedule.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/log.hpp"
#include "engine/platform/notifications.hpp"
#include "engine/platform/utf8.hpp"

namespace engine::platform {

namespace {

constexpr std::size_t kLongestText = 300;
constexpr const char* kMarkName = "running.lock";

std::string calendarUtc(Seconds moment)
{
    const CalendarTime t = civilFromSeconds(moment);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

/// A path the timer may carry: absolute, and free of what the service manager would expand ($, %), of
/// escapes and of control characters.
bool carriable(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return false;
    return std::none_of(path.begin(), path.end(), [](unsigned char c) {
        return c < 0x20 || c == 0x7F || c == '$' || c == '%' || c == '\\' || c == '"' || c == '\'';
    });
}

} // namespace

std::string desktopUnitPrefix(const std::filesystem::path& documents)
{
    // FNV-1a of the documents folder: two players (or a test's folder) never share timers.
    std::uint32_t h = 2166136261u;
    for (const unsigned char c : documents.string()) {
        h ^= c;
        h *= 16777619u;
    }
    char text[20];
    std::snprintf(text, sizeof text, "vantorel-%08x", h);
    return text;
}

DesktopSchedule::DesktopSchedule(std::unique_ptr<CommandRunner> runner, std::string unitPrefix, Command launcher,
                                 std::string runTag)
    : m_runner(std::move(runner)), m_prefix(std::move(unitPrefix)), m_launcher(std::move(launcher)),
      m_runTag(std::move(runTag))
{
}

DesktopSchedule::~DesktopSchedule() = default;

bool DesktopSchedule::covers(const Notification& n) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.at == n.at && t.alert == n.alert; });
}

void DesktopSchedule::update(const std::vector<Notification>& pending, Seconds now)
{
    m_runner->poll();
    apply(pending, now, false);
}

void DesktopSchedule::finish(const std::vector<Notification>& pending, Seconds now)
{
    apply(pending, now, true);
    m_runner->finish();
}

void DesktopSchedule::apply(const std::vector<Notification>& pending, Seconds now, bool force)
{
    // A timer whose moment has come has fired (or is firing) by itself; it unloads when done.
    std::erase_if(m_timers, [now](const Timer& t) { return t.at <= now; });
    std::vector<const Notification*> wanted;
    for (const auto& n : pending)
        if (n.at > now)
            wanted.push_back(&n);
    const auto isWanted = [&](const Timer& t) {
        return std::any_of(wanted.begin(), wanted.end(),
                           [&](const Notification* n) { return n->at == t.at && n->alert == t.alert; });
    };
    std::vector<const Notification*> toStart;
    for (const Notification* n : wanted)
        if (!covers(*n))
            toStart.push_back(n);
    const bool toStop = !std::all_of(m_timers.begin(), m_timers.end(), isWanted);
    if (m_started && toStart.empty() && !toStop)
        return;
    if (!m_started && wanted.empty() && !force)
        return; // nothing to hand over yet; the leftovers are stopped with the first timer or at quit
    // New timers wait for the pace, unless none is set yet, or an old one would fire before the pace is up.
    const bool paced = m_lastApplied && now - *m_lastApplied < kPaceSeconds;
    const bool staleSoon = std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& t) {
        return !isWanted(t) && m_lastApplied && t.at <= *m_lastApplied + kPaceSeconds;
    });
    if (!force && !toStart.empty() && !m_timers.empty() && paced && !staleSoon)
        return;

    if (!m_started) {
        // Whatever an earlier run left (it may have crashed before stopping its own): the service manager
        // matches the pattern itself, against the loaded units.
        m_runner->run({"systemctl", "--user", "stop", m_prefix + "-*.timer"});
        m_started = true;
    }
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (isWanted(*it)) {
            ++it;
            continue;
        }
        m_runner->run({"systemctl", "--user", "stop", it->unit + ".timer"});
        it = m_timers.erase(it);
    }
    for (const Notification* n : toStart) {
        const std::string unit = m_prefix + "-" + std::to_string(n->id) + m_runTag;
        Command command{"systemd-run",
                        "--user",
                        "--quiet",
                        "--collect",
                        "--unit=" + unit,
                        "--description=Vantorel: a scene is ready",
                        "--on-calendar=" + calendarUtc(n->at),
                        "--timer-property=AccuracySec=1s",
                        "--timer-property=RemainAfterElapse=no",
                        "--"};
        command.insert(command.end(), m_launcher.begin(), m_launcher.begin() + 1);
        command.push_back("--desktop-notification");
        command.push_back(hexEncode(displayableText(n->alert)));
        command.insert(command.end(), m_launcher.begin() + 1, m_launcher.end());
        m_runner->run(std::move(command));
        m_timers.push_back({unit, n->at, n->alert});
    }
    m_lastApplied = now;
}

std::unique_ptr<DesktopSchedule> makeDesktopSchedule(Log& log, const std::filesystem::path& documents,
                                                     const std::filesystem::path& resources, std::string& why)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    if (!runtime || !*runtime ||
        !std::filesystem::exists(std::filesystem::path(runtime) / "systemd" / "private", error)) {
        why = "no user service manager runs";
        return nullptr;
    }
    if (!findProgram("systemd-run") || !findProgram("systemctl")) {
        why = "systemd-run or systemctl is not installed";
        return nullptr;
    }
    const std::string game = runningExecutable();
    const std::string docs = std::filesystem::absolute(documents, error).lexically_normal().string();
    const std::string res = std::filesystem::absolute(resources, error).lexically_normal().string();
    if (error || !carriable(game) || !carriable(docs) || !carriable(res)) {
        why = "the game's or its files' folder has characters a timer cannot carry";
        return nullptr;
    }
    // The run's own tag: a unit of the last run may not be unloaded yet when this one makes its twin.
    return std::make_unique<DesktopSchedule>(makeProcessRunner(log), desktopUnitPrefix(docs),
                                             Command{game, "--documents", docs, "--resources", res},
                                             "-r" + std::to_string(getpid()));
}

std::string runningExecutable()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string{} : self.string();
}

std::string hexEncode(std::string_view text)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(text.size() * 2);
    for (const unsigned char c : text) {
        hex.push_back(kDigits[c >> 4]);
        hex.push_back(kDigits[c & 15]);
    }
    return hex;
}

std::optional<std::string> hexDecode(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string text;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        text.push_back(static_cast<char>(high * 16 + low));
    }
    return text;
}

std::string displayableText(std::string_view text)
{
    std::string out;
    Utf8Iterator it(text);
    for (Utf8Char c; it.next(c);) {
        std::string piece;
        if (c.codePoint < 0x20 || c.codePoint == 0x7F || (c.codePoint >= 0x80 && c.codePoint < 0xA0))
            piece = " ";
        else if (c.codePoint == 0xFFFD)
            piece = utf8Encode(0xFFFD); // a malformed byte too
        else
            piece = std::string(c.text);
        if (out.size() + piece.size() > kLongestText)
            break;
        out += piece;
    }
    return out;
}

std::string notificationBody(std::string_view text)
{
    const std::string shown = displayableText(text);
    std::string out;
    out.reserve(shown.size());
    for (const char c : shown) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

int showDesktopNotification(const std::string& hexText, const std::filesystem::path& documents, Command launcher)
{
    const auto decoded = hexDecode(hexText);
    if (!decoded)
        return 2;
    const std::string text = notificationBody(*decoded);
    Command notify{"notify-send", "--app-name=Vantorel", "--icon=vantorel", "--hint=string:desktop-entry:vantorel"};
    Command asking = notify;
    asking.insert(asking.end(), {"--action=default=Play", "--wait", "--", "Vantorel", text});
    std::string chosen;
    const int status = runAndRead(asking, chosen);
    if (status != 0 && chosen.empty()) {
        // An older notify-send without actions: the notification alone.
        notify.insert(notify.end(), {"--", "Vantorel", text});
        return runAndRead(notify, chosen) == 0 ? 0 : 1;
    }
    while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r'))
        chosen.pop_back();
    if (chosen == "default" && !RunningMark::isHeld(documents) && !launcher.empty())
        startDetached(launcher);
    return 0;
}

RunningMark::RunningMark(const std::filesystem::path& documents)
{
    m_fd = open((documents / kMarkName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd >= 0 && flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        close(m_fd); // another game holds it: it is that one's mark
        m_fd = -1;
    }
}

RunningMark::~RunningMark()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool RunningMark::isHeld(const std::filesystem::path& documents)
{
    const int fd = open((documents / kMarkName).c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

} // namespace engine::platform
