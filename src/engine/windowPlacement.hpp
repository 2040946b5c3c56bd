#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

class Log;

/// A rectangle in the desktop's coordinates (pixels of the screens as the window manager places them).
struct DesktopRect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const DesktopRect&) const = default;
};

/// Where the window was when the player last left it: the windowed size and position (kept while
/// fullscreen, so leaving fullscreen returns there), the display it was on and whether it was fullscreen.
/// Desktop only; kept in window.json in the documents directory, apart from the game's settings.
struct WindowPlacement
{
    DesktopRect bounds{};
    int display = 0;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

/// The smallest window the game is laid out for; a remembered one below it is not taken.
inline constexpr int kMinWindowWidth = 320;
inline constexpr int kMinWindowHeight = 240;

/// The placement made to fit the displays present (their usable bounds, by index): an unknown display
/// becomes the first; a size too small or larger than the display gives the default size (shrunk to fit,
/// same shape); a window mostly off its display, or with its title bar out of reach, is centred on it.
WindowPlacement fitToDisplays(const WindowPlacement& wanted, const std::vector<DesktopRect>& displays, int defaultWidth,
                              int defaultHeight);

/// The placement in window.json: nothing (no line) when there is none; a file that is not JSON or not a
/// table is kept aside with one "WINDOW:" line. Fields of the wrong type are left at their defaults.
std::optional<WindowPlacement> readWindowPlacement(const std::filesystem::path& file, std::int64_t moment, Log& log);
/// Writes window.json atomically; false and one line when it cannot.
bool writeWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement, Log& log);

} // namespace engine
