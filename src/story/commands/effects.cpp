// The scene effect commands: backdrop and its speed, the ship, the shake, explosions, and the full-area
// overlays (alert, darkness, brightness, flicker, emergency) with the console's static.

#include "story/commands/effects.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "story/commands/presentation.hpp"

namespace story {

namespace {

constexpr float kWide = 750;
constexpr float kStrip = 88;
constexpr float kFull = 275;

constexpr std::array<Backdrop, 14> kBackdrops{{
    {"baratood", false, true, kWide, kFull},
    {"bazaar", false, false, kWide, kStrip},
    {"blackhole", true, false, kWide, kStrip},
    {"desert", false, true, kWide, kStrip},
    {"earth", false, true, kWide, kStrip},
    {"fullStars", true, false, kWide, kFull},
    {"fullWosabarika", false, true, kWide, kFull},
    {"museum", false, true, kWide, kStrip},
    {"ocean", false, true, kWide, kStrip},
    {"stars", true, false, kWide, kStrip},
    {"sky", true, false, kWide, kStrip},
    {"nightSky", false, false, kWide, kStrip},
    {"wormhole", true, false, kWide, kStrip},
    {"wosabarika", false, true, kWide, kStrip},
}};

int wholeOr(std::optional<std::string_view> argument, int fallback)
{
    if (!argument)
        return fallback;
    const auto number = firstNumber(*argument);
    return number ? static_cast<int>(std::lround(std::fabs(*number))) : fallback;
}

} // namespace

const Backdrop* backdrop(std::string_view name)
{
    for (const auto& row : kBackdrops)
        if (row.name == name)
            return &row;
    return nullptr;
}

std::optional<double> backdropSpeed(std::string_view argument)
{
    if (argument.empty() || argument.find_first_not_of("0123456789.") != std::string_view::npos)
        return std::nullopt;
    return firstNumber(argument).value_or(0);
}

RumbleTimer rumbleCommand(Rumble& rumble, std::optional<std::string_view> argument)
{
    if (argument && argument->find("on") != std::string_view::npos) {
        rumble.min = wholeOr(argument, 20);
        rumble.max = std::max(rumble.min, rumble.max);
        return RumbleTimer::keep;
    }
    if (argument && argument->find("off") != std::string_view::npos) {
        rumble = {};
        return RumbleTimer::stop;
    }
    rumble.max = wholeOr(argument, 40);
    return RumbleTimer::keep;
}

std::optional<int> rumbleTick(Rumble& rumble, const std::function<int(int, int)>& pick)
{
    if (rumble.max <= 0) {
        rumble.max = 0;
        return std::nullopt;
    }
    const int sign = rumble.max % 2 == 0 ? 1 : -1;
    const int offset = sign * pick(0, rumble.max);
    rumble.max = std::max(rumble.max - 1, rumble.min);
    return offset;
}

Explosion explosion(std::optional<std::string_view> argument)
{
    Explosion out;
    if (!argument)
        return out;
    out.picture = argument->find('p') != std::string_view::npos;
    out.vibrate = argument->find('v') != std::string_view::npos;
    out.laser = argument->find('l') != std::string_view::npos;
    out.rumble = wholeOr(argument, 40);
    return out;
}

} // namespace story
