#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// The one path for the game's single-line errors ("DATA: Could not ...", "SOUND: ...").
/// Every line goes to stdout (one write, newline added) and is counted, so the autoplay bot can
/// report whether any error was printed. A test installs a capture sink to read the lines instead.
/// Owned by the Engine; tests may make their own. Call from the main thread only.
class Log
{
  public:
    using Sink = std::function<void(std::string_view line)>;

    /// Prints one line. The text should start with the module in capitals ("PHYSICS: ...").
    void error(std::string_view line);
    /// Prints an informational line (progress of the autoplay bot, start-up notes); not counted.
    void info(std::string_view line);

    /// Error lines printed since construction (or since resetCount()).
    std::size_t errorCount() const { return m_errors; }
    void resetCount() { m_errors = 0; }

    /// Replaces stdout as the destination of both kinds of line; an empty sink restores stdout.
    void setSink(Sink sink) { m_sink = std::move(sink); }

  private:
    void write(std::string_view line);

    Sink m_sink;
    std::size_t m_errors = 0;
};

} // namespace engine
