/*
 * Schedules callbacks on the frame clock with a heap ordered by due moment. Handles and heap
 * entries share a timer's state, and the state points back to the queue weakly, so a handle can
 * outlive its Timers. Cancelling or pausing doesn't search the heap: it makes the entry stale, and
 * advanceTo drops stale entries when they reach the top. Paused timers wait in a separate list
 * until they are resumed with a new entry.
 */
#include "engine/timer.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::detail {

struct TimerState
{
    std::weak_ptr<TimerQueue> queue;
    Timers::Callback callback;
    Millis period = 0;
    Millis due = 0;
    Millis left = 0;    ///< time left while paused
    int iterations = 1; ///< < 1: forever
    int fired = 0;
    std::uint64_t generation = 0; ///< bumped whenever its queue entry goes stale
    bool paused = false;
    bool ended = false;
    bool running = false; ///< its callback is on the stack: ending it must not destroy the callback
};

struct TimerQueue
{
    struct Entry
    {
        Millis due;
        // Grows with each push and breaks ties between equal due moments, so the entry pushed
        // first fires first.
        std::uint64_t order;
        std::uint64_t generation;
        std::shared_ptr<TimerState> state;
    };
    // std heap functions keep the greatest on top; "greater" here means later.
    static bool later(const Entry& a, const Entry& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }

    explicit TimerQueue(FrameClock& c) : clock(c) {}

    void push(const std::shared_ptr<TimerState>& state)
    {
        heap.push_back(Entry{state->due, nextOrder++, state->generation, state});
        std::push_heap(heap.begin(), heap.end(), later);
    }
    void popTop()
    {
        std::pop_heap(heap.begin(), heap.end(), later);
        heap.pop_back();
    }
    // The generation check matters after a pause and resume: the timer is running again, but its
    // older entry must not fire too.
    bool live(const Entry& e) const
    {
        return !e.state->ended && !e.state->paused && e.generation == e.state->generation;
    }

    FrameClock& clock;
    std::vector<Entry> heap;
    std::uint64_t nextOrder = 0;
    std::size_t active = 0;
    std::shared_ptr<TimerState> current;
    std::vector<std::shared_ptr<TimerState>> paused; ///< out of the heap until resumed
    void unpark(const TimerState* state)
    {
        std::erase_if(paused, [state](const auto& p) { return p.get() == state; });
    }
};

} // namespace engine::detail

namespace engine {

using detail::TimerQueue;
using detail::TimerState;

namespace {

// Safe to repeat, since a second call returns before the count is touched. A null queue means the
// Timers object is gone and there is no bookkeeping left to do.
void endTimer(TimerState& state, TimerQueue* queue)
{
    if (state.ended)
        return;
    state.ended = true;
    ++state.generation;
    if (!state.running)
        state.callback = nullptr; // drops what the lambda captured right away
    if (!queue)
        return;
    if (queue->active > 0)
        --queue->active;
    if (state.paused)
        queue->unpark(&state);
}

} // namespace

void Timer::cancel()
{
    if (!m_state)
        return;
    auto queue = m_state->queue.lock();
    endTimer(*m_state, queue.get());
}

bool Timer::pause()
{
    if (!m_state || m_state->ended || m_state->paused)
        return false;
    auto queue = m_state->queue.lock();
    if (!queue)
        return false;
    m_state->paused = true;
    // Due at 500 and paused at 300 leaves 200; resumed at 1000, the timer is due at 1200.
    m_state->left = std::max<Millis>(0, m_state->due - queue->clock.now());
    ++m_state->generation;
    // Off the heap's live entries, the timer is kept alive by this list even if no handle remains.
    // It still counts as active.
    queue->paused.push_back(m_state);
    return true;
}

bool Timer::resume()
{
    if (!m_state || m_state->ended || !m_state->paused)
        return false;
    auto queue = m_state->queue.lock();
    if (!queue)
        return false;
    m_state->paused = false;
    queue->unpark(m_state.get());
    m_state->due = queue->clock.now() + m_state->left;
    ++m_state->generation;
    queue->push(m_state);
    return true;
}

bool Timer::isPaused() const
{
    return m_state && !m_state->ended && m_state->paused;
}

bool Timer::isActive() const
{
    return m_state && !m_state->ended && !m_state->queue.expired();
}

int Timer::count() const
{
    return m_state ? m_state->fired : 0;
}

Millis Timer::remaining() const
{
    if (!isActive())
        return 0;
    if (m_state->paused)
        return m_state->left;
    auto queue = m_state->queue.lock();
    return std::max<Millis>(0, m_state->due - queue->clock.now());
}

Timers::Timers(FrameClock& clock) : m_queue(std::make_shared<TimerQueue>(clock)) {}

Timers::~Timers()
{
    cancelAll();
}

Timer Timers::after(Millis delay, Callback callback)
{
    return every(delay, std::move(callback), 1);
}

Timer Timers::every(Millis period, Callback callback, int iterations)
{
    auto state = std::make_shared<TimerState>();
    state->queue = m_queue;
    state->callback = std::move(callback);
    // A repeating timer needs some length, or it would fire without end within one frame.
    state->period = std::max<Millis>(period, iterations == 1 ? 0 : 1);
    state->iterations = iterations;
    state->due = m_queue->clock.now() + state->period;
    ++m_queue->active;
    m_queue->push(state);
    return Timer(state);
}

void Timers::advanceTo(Millis target)
{
    TimerQueue& q = *m_queue;
    while (!q.heap.empty()) {
        const TimerQueue::Entry& top = q.heap.front();
        if (!q.live(top)) {
            q.popTop();
            continue;
        }
        if (top.due > target)
            break;
        // Copied before popTop, because top refers into the heap and is no longer valid after the
        // pop.
        std::shared_ptr<TimerState> state = top.state;
        q.popTop();

        q.clock.set(state->due);
        ++state->fired;
        const bool last = state->iterations >= 1 && state->fired >= state->iterations;
        // The next firing is queued before the callback runs, so the callback can cancel or pause
        // it. Adding the period to the due moment, not to the target, avoids drift: a period of
        // 100 started at 0 and advanced to 350 fires at 100, 200 and 300, and is next due at 400.
        if (!last) {
            state->due += state->period;
            q.push(state);
        }
        // The callback may cancel, pause or start timers, this one included: `running` keeps the
        // callback alive until it returns, `state` the timer.
        state->running = true;
        // Ended before its last callback, so the timer already reads as inactive inside it.
        if (last)
            endTimer(*state, &q);
        // The previous value is put back afterwards, so current() stays right when a callback
        // itself calls advanceTo.
        auto outer = std::exchange(q.current, state);
        if (state->callback)
            state->callback();
        q.current = std::move(outer);
        state->running = false;
        if (state->ended)
            state->callback = nullptr;
    }
    q.clock.set(target);
}

Timer Timers::current() const
{
    return Timer(m_queue->current);
}

void Timers::cancelAll()
{
    // Both lists are moved out first, because endTimer erases paused timers from the queue's list,
    // which would upset a loop over it. A timer with several heap entries is ended just once.
    auto heap = std::move(m_queue->heap);
    auto paused = std::move(m_queue->paused);
    m_queue->heap.clear();
    m_queue->paused.clear();
    for (auto& entry : heap)
        endTimer(*entry.state, m_queue.get());
    for (auto& state : paused)
        endTimer(*state, m_queue.get());
}

std::size_t Timers::activeCount() const
{
    return m_queue->active;
}

FrameClock& Timers::clock() const
{
    return m_queue->clock;
}

} // namespace engine
