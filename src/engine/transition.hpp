#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "engine/animatable.hpp"
#include "engine/easing.hpp"
#include "engine/time.hpp"

namespace engine {

namespace detail {
struct TweenState;
struct TweenList;
} // namespace detail

/// What a tween changes and how. Unset properties are left alone. Aggregate, for designated initialisers:
/// TweenParams{.time = 300, .alpha = 0.6f, .easing = Easing::outSine}.
struct TweenParams
{
    Millis time = 500; ///< length of one iteration
    Millis delay = 0;  ///< before the start; the start values are read when it ends
    std::optional<float> x{}, y{}, xScale{}, yScale{}, rotation{}, alpha{}, width{}, height{}, maskX{}, maskY{},
        filter{};
    Easing easing = Easing::linear;
    int iterations = 1;                 ///< -1 or 0: forever; every iteration runs from the same start values
    bool delta = false;                 ///< the values are changes added to the start values (relative)
    std::function<void()> onStart{};    ///< when the delay has passed, before the first change
    std::function<void()> onComplete{}; ///< after the last iteration, with the end values in place
    std::function<void()> onCancel{};   ///< on cancel() of a tween that had not ended
    std::function<void()> onRepeat{};   ///< at the end of each iteration but the last
};

/// A handle to a running tween; copies refer to the same tween, an empty handle does nothing.
/// Callable from inside any callback. A tween whose object is gone ends quietly, with no callback.
class Transition
{
  public:
    Transition() = default;

    /// Stops the tween where it stands and runs onCancel (not onComplete). Harmless when it has ended.
    void cancel();
    /// Stops it where it stands without onCancel, as if it had never been (used when forgetting).
    void discard();
    /// Puts every property at its end value (as after the last iteration) and ends the tween with no
    /// callback; the recoil that "jumps to its end" before a new one starts.
    void skipToEnd();
    bool pause();
    bool resume();

    bool isPaused() const;
    /// Not yet ended: waiting for its delay, running or paused.
    bool isActive() const;

    explicit operator bool() const { return m_state != nullptr; }
    bool operator==(const Transition& other) const { return m_state == other.m_state; }

  private:
    friend class Transitions;
    explicit Transition(std::shared_ptr<detail::TweenState> state) : m_state(std::move(state)) {}
    std::shared_ptr<detail::TweenState> m_state;
};

/// All running tweens, updated once a frame after the timers ("transitions" in the frame order), in the
/// order they were started. A tween started from a callback starts at the clock's moment of that call.
class Transitions
{
  public:
    explicit Transitions(FrameClock& clock);
    ~Transitions();
    Transitions(const Transitions&) = delete;
    Transitions& operator=(const Transitions&) = delete;

    /// From the object's values when the delay ends to the given ones.
    Transition to(std::weak_ptr<Animatable> target, TweenParams params);
    /// From the given values, put in place at once, to the object's values at this call.
    Transition from(std::weak_ptr<Animatable> target, TweenParams params);

    /// Moves every tween to the clock's moment; ended ones run their callbacks and are dropped.
    void update();

    void cancelAll();
    std::size_t activeCount() const;

  private:
    std::shared_ptr<detail::TweenList> m_list; ///< handles hold it weakly, so they may outlive this
};

} // namespace engine
