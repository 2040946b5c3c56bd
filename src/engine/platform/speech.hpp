#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/commandRunner.hpp"

namespace engine {
class Log;
}

namespace engine::platform {

/// Self-voicing: the typed lines and the alerts spoken through the desktop's speech service
/// (speech-dispatcher's spd-say). Off until the player turns it on; silent where no service is installed.
/// A new line cuts off the one being spoken, so the voice keeps up with a player who taps ahead.
class Speech
{
  public:
    /// No runner: there is no speech service, and speaking does nothing.
    explicit Speech(std::unique_ptr<CommandRunner> runner = nullptr);
    ~Speech();

    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }
    /// True when there is a service to speak through.
    bool available() const { return m_runner != nullptr; }

    /// Speaks the text (already free of script markup) when on; blank text says nothing.
    void speak(std::string_view text);
    /// Stops what is being said.
    void stop();
    /// Moves the queued commands along; called every frame.
    void update();

    /// Tests: another runner in place of the service's.
    void setRunner(std::unique_ptr<CommandRunner> runner) { m_runner = std::move(runner); }

  private:
    std::unique_ptr<CommandRunner> m_runner;
    bool m_enabled = false;
    bool m_speaking = false;
};

/// spd-say when it is installed, else no runner.
std::unique_ptr<CommandRunner> makeSpeechRunner(Log& log);

} // namespace engine::platform
