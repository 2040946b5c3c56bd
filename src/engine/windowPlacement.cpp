// The remembered window. Checklist:
//  [x] size, position, display and fullscreen in window.json, written atomically
//  [x] fitted to the displays present: unknown display, too small, too large, off-screen
//  [x] a damaged file kept aside with one line; fields of the wrong type ignored
#include "engine/windowPlacement.hpp"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/numbers.hpp"
#include "engine/platform/files.hpp"

namespace engine {

namespace {

/// Enough of the top edge to grab the window by its title bar.
constexpr std::int64_t kGrabHeight = 48;
constexpr std::int64_t kGrabWidth = 64;

bool reachable(const DesktopRect& window, const DesktopRect& area)
{
    // 64-bit: a hostile file may hold numbers near the ends of int.
    const std::int64_t x = window.x, y = window.y, w = window.w, h = window.h;
    const std::int64_t left = std::max<std::int64_t>(x, area.x);
    const std::int64_t right = std::min<std::int64_t>(x + w, std::int64_t{area.x} + area.w);
    const std::int64_t top = std::max<std::int64_t>(y, area.y);
    const std::int64_t bottom = std::min<std::int64_t>(y + h, std::int64_t{area.y} + area.h);
    const std::int64_t shown = std::max<std::int64_t>(0, right - left) * std::max<std::int64_t>(0, bottom - top);
    const bool titleBarOnScreen = y >= area.y && y + kGrabHeight <= std::int64_t{area.y} + area.h &&
                                  x + w >= std::int64_t{area.x} + kGrabWidth &&
                                  x + kGrabWidth <= std::int64_t{area.x} + area.w;
    return titleBarOnScreen && shown * 2 >= w * h;
}

} // namespace

WindowPlacement fitToDisplays(const WindowPlacement& wanted, const std::vector<DesktopRect>& displays, int defaultWidth,
                              int defaultHeight)
{
    WindowPlacement fitted = wanted;
    if (displays.empty())
        return fitted;
    if (fitted.display < 0 || fitted.display >= static_cast<int>(displays.size()))
        fitted.display = 0;
    const DesktopRect& area = displays[static_cast<std::size_t>(fitted.display)];
    DesktopRect& b = fitted.bounds;
    bool centre = false;
    if (b.w < kMinWindowWidth || b.h < kMinWindowHeight || b.w > area.w || b.h > area.h) {
        // The default shape, shrunk to nine tenths of the display when it is a small one.
        const double scale = std::min({1.0, area.w * 0.9 / defaultWidth, area.h * 0.9 / defaultHeight});
        b.w = std::max(kMinWindowWidth, static_cast<int>(defaultWidth * scale));
        b.h = std::max(kMinWindowHeight, static_cast<int>(defaultHeight * scale));
        centre = true;
    }
    if (centre || !reachable(b, area)) {
        b.x = area.x + (area.w - b.w) / 2;
        b.y = area.y + (area.h - b.h) / 2;
    }
    return fitted;
}

std::optional<WindowPlacement> readWindowPlacement(const std::filesystem::path& file, std::int64_t moment, Log& log)
{
    const auto json = platform::readPlayerTable(file, moment, log, "WINDOW");
    if (!json)
        return std::nullopt;
    const auto whole = [&](const char* key, int fallback) {
        const auto found = json->find(key);
        return found != json->end() && found->is_number() ? jsonInteger(*found, fallback) : fallback;
    };
    WindowPlacement placement;
    placement.bounds = {whole("x", 0), whole("y", 0), whole("width", 0), whole("height", 0)};
    placement.display = whole("display", 0);
    const auto full = json->find("fullscreen");
    placement.fullscreen = full != json->end() && full->is_boolean() && full->get<bool>();
    return placement;
}

bool writeWindowPlacement(const std::filesystem::path& file, const WindowPlacement& p, Log& log)
{
    const nlohmann::json json = {{"x", p.bounds.x},      {"y", p.bounds.y},      {"width", p.bounds.w},
                                 {"height", p.bounds.h}, {"display", p.display}, {"fullscreen", p.fullscreen}};
    return platform::writeJsonAtomic(file, json, log, "WINDOW", 1);
}

} // namespace engine
