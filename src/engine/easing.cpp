/*
 * Turns a progress value into a share of a change and converts between curves and their text
 * names. Progress is clamped once, so each curve's formula sees only 0 to 1. The name table is
 * indexed by the enum's numeric value in both directions. No state is kept, so calls may come in
 * any order.
 */
#include "engine/easing.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kBack = 1.70158f; // the usual overshoot of the back curves, about 10 %
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kPi = std::numbers::pi_v<float>;

// Must stay in the enum's order, since an entry's index is cast to and from Easing. A missing name
// would leave an empty entry that an empty string matches.
constexpr std::array<std::string_view, kEasingCount> kNames = {
    "linear",    "inQuad", "outQuad", "inOutQuad", "inCubic", "outCubic", "inOutCubic", "inSine",         "outSine",
    "inOutSine", "inExpo", "outExpo", "inOutExpo", "inBack",  "outBack",  "inOutBack",  "continuousLoop",
};

} // namespace

float ease(Easing easing, float t)
{
    if (!(t > 0))
        t = 0; // NaN too
    if (t > 1)
        t = 1;
    switch (easing) {
    case Easing::linear:
        return t;
    case Easing::inQuad:
        return t * t;
    case Easing::outQuad:
        return t * (2 - t);
    case Easing::inOutQuad:
        // The halves meet at 0.5: the second gives -1 + 3 * 0.5 = 0.5.
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Easing::inCubic:
        return t * t * t;
    case Easing::outCubic: {
        const float u = t - 1;
        return u * u * u + 1;
    }
    case Easing::inOutCubic: {
        if (t < 0.5f)
            return 4 * t * t * t;
        const float u = 2 * t - 2;
        return 0.5f * u * u * u + 1;
    }
    case Easing::inSine:
        // Pinned at 1 because the float cosine of a quarter turn is not exactly 0.
        return t >= 1 ? 1 : 1 - std::cos(t * kPi / 2);
    case Easing::outSine:
        return std::sin(t * kPi / 2);
    case Easing::inOutSine:
        return t >= 1 ? 1 : 0.5f * (1 - std::cos(kPi * t));
    // The exponential curves are pinned at both ends: 2^-10 is not quite 0.
    case Easing::inExpo:
        return t <= 0 ? 0 : t >= 1 ? 1 : std::exp2(10 * (t - 1));
    case Easing::outExpo:
        return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
    case Easing::inOutExpo:
        if (t <= 0 || t >= 1)
            return t;
        return t < 0.5f ? 0.5f * std::exp2(20 * t - 10) : 1 - 0.5f * std::exp2(-20 * t + 10);
    case Easing::inBack:
        // Negative until t passes kBack / (kBack + 1), about 0.63, so results can leave [0, 1].
        return t * t * ((kBack + 1) * t - kBack);
    case Easing::outBack: {
        const float u = t - 1;
        return t >= 1 ? 1 : u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Easing::inOutBack: {
        if (t >= 1)
            return 1;
        if (t < 0.5f) {
            const float u = 2 * t;
            return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
        }
        const float u = 2 * t - 2;
        return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
    }
    case Easing::continuousLoop:
        return t < 0.5f ? 2 * t : 2 - 2 * t;
    }
    // Reached only by a value outside the enum, which then acts as linear, matching easingName's
    // fallback.
    return t;
}

std::optional<Easing> easingNamed(std::string_view name)
{
    for (int i = 0; i < kEasingCount; ++i)
        if (kNames[i] == name)
            return static_cast<Easing>(i);
    return std::nullopt;
}

std::string_view easingName(Easing easing)
{
    const auto i = static_cast<std::size_t>(easing);
    return i < kNames.size() ? kNames[i] : "linear";
}

} // namespace engine
