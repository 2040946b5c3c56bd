#pragma once

#include <array>
#include <memory>

#include "engine/animatable.hpp"
#include "engine/time.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"

namespace enginetest {

/// A display object stand-in with every property as a plain value.
struct Box final : engine::Animatable
{
    std::array<float, engine::kPropertyCount> values{};
    float property(engine::Property p) const override { return values[static_cast<int>(p)]; }
    void setProperty(engine::Property p, float v) override { values[static_cast<int>(p)] = v; }
    float& operator[](engine::Property p) { return values[static_cast<int>(p)]; }
};

/// The frame loop's timer and transition steps on a virtual clock, 60 frames a second.
struct Services
{
    engine::FrameClock clock;
    engine::Timers timers{clock};
    engine::Transitions transitions{clock};

    void frameTo(engine::Millis target)
    {
        timers.advanceTo(target);
        transitions.update();
    }
    /// Runs 60 fps frames until ms have passed, the last one shortened to land exactly.
    void advance(engine::Millis ms)
    {
        const engine::Millis end = clock.now() + ms;
        while (clock.now() < end)
            frameTo(std::min(clock.now() + 1000.0 / 60, end));
    }
};

} // namespace enginetest
