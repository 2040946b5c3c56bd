// Helper programs without a shell. Checklist:
//  [x] argument vectors only (posix_spawnp), output to /dev/null
//  [x] one command at a time, in order, polled from the frame loop
//  [x] at quit: the queue runs out, for at most a few seconds
//  [x] interrupt: the running command ends, the queue is dropped
#include "engine/platform/commandRunner.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/log.hpp"

// Starts helper programs through posix_spawnp and collects their exit status. Everything passes
// through spawn(), which sets up the child's standard streams. The queueing runner keeps one child
// at a time: poll() reaps it without blocking and starts the next queued command, so progress
// depends on poll() being called repeatedly. runAndRead() instead blocks until its command has
// ended, and startDetached() does not wait at all.
extern char** environ;

namespace engine::platform {

namespace {

constexpr int kFinishMs = 3000;

// The pointers refer to the strings inside command, so it must outlive the vector and stay
// unchanged until the spawn call is done.
std::vector<char*> argvOf(Command& command)
{
    std::vector<char*> argv;
    for (auto& arg : command)
        argv.push_back(arg.data());
    // The exec family finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    return argv;
}

/// Spawns with stdin and stderr on /dev/null and stdout on `out` (-1: /dev/null too). 0 or errno.
int spawn(Command command, pid_t& pid, int out = -1, int closeInChild = -1, bool detach = false)
{
    if (command.empty())
        return EINVAL;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The child performs these actions in the order they were added, so the pipe end is already
    // duplicated onto stdout before closeInChild is closed.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (closeInChild >= 0)
        posix_spawn_file_actions_addclose(&actions, closeInChild);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
#ifdef POSIX_SPAWN_SETSID
    // A new session separates the child from the caller's terminal and process group.
    if (detach)
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
#else
    (void)detach;
#endif
    auto argv = argvOf(command);
    // The error number is the return value itself; errno is not consulted.
    const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

void pause10ms()
{
    timespec wait{0, 10'000'000};
    nanosleep(&wait, nullptr);
}

class ProcessRunner final : public CommandRunner
{
  public:
    explicit ProcessRunner(Log& log) : m_log(log) {}
    ~ProcessRunner() override
    {
        if (m_child > 0)
            waitpid(m_child, nullptr, WNOHANG);
    }

    void run(Command command) override
    {
        m_queue.push_back(std::move(command));
        poll();
    }

    void poll() override
    {
        // Zero means the child has not changed state; any other result frees the slot.
        if (m_child > 0 && waitpid(m_child, nullptr, WNOHANG) == 0)
            return; // still running
        m_child = 0;
        // A command that cannot start leaves m_child at 0, so the loop moves on to the next one
        // instead of stalling the queue.
        while (!m_queue.empty() && m_child == 0) {
            Command next = std::move(m_queue.front());
            m_queue.pop_front();
            // Copied first, because next is moved away before the error message needs the name.
            const std::string program = next.front();
            pid_t pid = 0;
            if (const int error = spawn(std::move(next), pid); error != 0)
                m_log.error("PLATFORM: Could not start " + program + ": " + std::strerror(error));
            else
                m_child = pid;
        }
    }

    void finish() override
    {
        // At most 3000 / 10 = 300 rounds; commands still queued after that are not started.
        for (int waited = 0; waited < kFinishMs && (m_child > 0 || !m_queue.empty()); waited += 10) {
            poll();
            if (m_child > 0 || !m_queue.empty())
                pause10ms();
        }
    }

    void interrupt() override
    {
        m_queue.clear();
        if (m_child > 0) {
            kill(m_child, SIGTERM);
            // Reaps the ended child, so it does not linger as a zombie and the slot is free for
            // the next run().
            waitpid(m_child, nullptr, 0);
        }
        m_child = 0;
    }

  private:
    Log& m_log;
    std::deque<Command> m_queue;
    pid_t m_child = 0;
};

} // namespace

std::unique_ptr<CommandRunner> makeProcessRunner(Log& log)
{
    return std::make_unique<ProcessRunner>(log);
}

std::optional<std::filesystem::path> findProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos)
        return std::nullopt;
    std::string_view rest = path;
    while (!rest.empty()) {
        // With "/usr/bin:/bin", the first round takes "/usr/bin" and leaves "/bin"; the second
        // finds no colon, takes the remainder and empties rest.
        const auto colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (dir.empty())
            continue; // an empty entry means the current folder, which is never where a desktop tool lives
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

int runAndRead(const Command& command, std::string& output)
{
    output.clear();
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    pid_t pid = 0;
    const int error = spawn(command, pid, fds[1], fds[0]);
    // The parent must drop its write end, or read() would never report end of file.
    close(fds[1]);
    if (error != 0) {
        close(fds[0]);
        return -1;
    }
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        // Reading continues once the limit is reached, discarding the data, so the child cannot
        // block on a full pipe.
        if (output.size() < 4096)
            output.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A command ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool startDetached(const Command& command)
{
    pid_t pid = 0;
    // True means only that the program was started; its exit status is not collected here.
    return spawn(command, pid, -1, -1, true) == 0;
}

} // namespace engine::platform
