#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/time.hpp"

namespace engine {

namespace detail {
struct TimerState;
struct TimerQueue;
} // namespace detail

/// A handle to a scheduled timer; copies refer to the same timer, an empty handle does nothing.
/// Every operation may be called from inside any timer or transition callback, the timer's own included.
class Timer
{
  public:
    Timer() = default;

    /// Stops the timer for good; its callback never runs again. Harmless when already finished.
    void cancel();
    /// Freezes the time left to the next firing. Returns true when it was running and is now paused.
    bool pause();
    /// Continues a paused timer: it fires when the time left at pause() has passed again.
    bool resume();

    bool isPaused() const;
    /// Scheduled (running or paused): neither cancelled nor through its iterations.
    bool isActive() const;
    /// How often it has fired.
    int count() const;
    /// Milliseconds to the next firing (frozen while paused); 0 when inactive.
    Millis remaining() const;

    explicit operator bool() const { return m_state != nullptr; }
    bool operator==(const Timer& other) const { return m_state == other.m_state; }

  private:
    friend class Timers;
    explicit Timer(std::shared_ptr<detail::TimerState> state) : m_state(std::move(state)) {}
    std::shared_ptr<detail::TimerState> m_state;
};

/// One-shot and repeating timers on the frame clock. A timer fires at its own virtual moment: when the
/// frame loop moves the clock over several due moments, they fire in order, each with the clock set to
/// its moment, so a timer started from a callback counts from the moment that callback was due.
class Timers
{
  public:
    using Callback = std::function<void()>;

    explicit Timers(FrameClock& clock);
    ~Timers();
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    /// Fires once, delay ms from now.
    Timer after(Millis delay, Callback callback);
    /// Fires every period ms, iterations times (-1 or 0: forever).
    Timer every(Millis period, Callback callback, int iterations = -1);

    /// Advances the clock to target, firing every timer due on the way in order of its moment (ties in
    /// order of creation). Called by the frame loop ("timers due"); tests call it to move time.
    void advanceTo(Millis target);
    /// The timer whose callback is running, or an empty handle.
    Timer current() const;

    void cancelAll();
    std::size_t activeCount() const;
    FrameClock& clock() const;

  private:
    std::shared_ptr<detail::TimerQueue> m_queue; ///< handles hold it weakly, so they may outlive this
};

} // namespace engine
