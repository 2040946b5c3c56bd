#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Log;
}

namespace engine::platform {

/// A program and its arguments, each one element: started without a shell, so no element can become a
/// second command, a redirection or an expansion.
using Command = std::vector<std::string>;

/// Starts the desktop's helper programs (the service manager's tools, the speech service). Commands run one
/// after another in the order given, in the background, with their output discarded; the game never waits
/// for one except at quit.
class CommandRunner
{
  public:
    virtual ~CommandRunner() = default;
    /// Queues a command.
    virtual void run(Command command) = 0;
    /// Starts the next queued command once the one before has ended; called every frame.
    virtual void poll() {}
    /// At quit: waits, for at most a few seconds, until every queued command has run.
    virtual void finish() {}
    /// Ends the command running now and drops those queued (speech that is no longer wanted).
    virtual void interrupt() {}
};

/// posix_spawnp with the output sent to /dev/null.
std::unique_ptr<CommandRunner> makeProcessRunner(Log& log);

/// The full path of a program on PATH, when it is there and executable.
std::optional<std::filesystem::path> findProgram(const std::string& name);

/// Runs a command to its end and returns its exit status (-1 when it could not start), with what it
/// printed on its standard output in `output` (at most 4 KB).
int runAndRead(const Command& command, std::string& output);

/// Starts a command and leaves it running on its own (the game started from a notification).
bool startDetached(const Command& command);

} // namespace engine::platform
