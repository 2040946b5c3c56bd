#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// The easing curves the game names. Each maps progress t in [0, 1] to a share of the change:
/// 0 at t = 0 and 1 at t = 1, except continuousLoop, which goes out to 1 at t = 0.5 and back to 0.
enum class Easing : std::uint8_t {
    linear,
    inQuad,
    outQuad,
    inOutQuad,
    inCubic,
    outCubic,
    inOutCubic,
    inSine,
    outSine,
    inOutSine,
    inExpo,
    outExpo,
    inOutExpo,
    inBack,
    outBack,
    inOutBack,
    continuousLoop,
};
inline constexpr int kEasingCount = 17;

/// The share of the change at progress t (clamped to [0, 1]).
float ease(Easing easing, float t);

/// The easing of a name as content or scripts write it ("outSine", "inOutQuad", "continuousLoop");
/// nothing for an unknown name.
std::optional<Easing> easingNamed(std::string_view name);
std::string_view easingName(Easing easing);

} // namespace engine
