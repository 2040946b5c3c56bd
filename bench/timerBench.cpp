// 10,000 timers and 10,000 transitions moved by one 60 fps frame: the cost of the frame loop's
// "timers due" and "transitions" steps at a load far above the game's (a few dozen of each).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/animatable.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"

namespace {

constexpr int kCount = 10000;
constexpr engine::Millis kFrame = 1000.0 / 60;

struct Sprite final : engine::Animatable
{
    std::array<float, engine::kPropertyCount> values{};
    float property(engine::Property p) const override { return values[static_cast<int>(p)]; }
    void setProperty(engine::Property p, float v) override { values[static_cast<int>(p)] = v; }
};

/// Every timer fires once a frame (period of one frame), the worst case for the scheduler's heap.
void timersDueEveryFrame(benchmark::State& state)
{
    engine::FrameClock clock;
    engine::Timers timers(clock);
    long fired = 0;
    for (int i = 0; i < kCount; ++i)
        timers.every(kFrame, [&fired] { ++fired; });
    for (auto _ : state)
        timers.advanceTo(clock.now() + kFrame);
    state.counters["firings/frame"] = benchmark::Counter(static_cast<double>(fired) / state.iterations());
    state.SetItemsProcessed(fired);
}
BENCHMARK(timersDueEveryFrame)->Unit(benchmark::kMicrosecond);

/// Timers waiting far ahead: a frame only looks at the earliest.
void timersWaiting(benchmark::State& state)
{
    engine::FrameClock clock;
    engine::Timers timers(clock);
    for (int i = 0; i < kCount; ++i)
        timers.after(1e12 + i, [] {});
    for (auto _ : state)
        timers.advanceTo(clock.now() + kFrame);
}
BENCHMARK(timersWaiting)->Unit(benchmark::kMicrosecond);

/// Starting and cancelling timers, as typewriter steps and screen clears do.
void timerStartAndCancel(benchmark::State& state)
{
    engine::FrameClock clock;
    engine::Timers timers(clock);
    std::vector<engine::Timer> handles(kCount);
    for (auto _ : state) {
        for (auto& h : handles)
            h = timers.after(100, [] {});
        for (auto& h : handles)
            h.cancel();
        timers.advanceTo(clock.now() + kFrame); // drops the stale entries
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(timerStartAndCancel)->Unit(benchmark::kMicrosecond);

/// 10,000 running tweens of three properties each, one frame per iteration.
void transitionsRunning(benchmark::State& state)
{
    engine::FrameClock clock;
    engine::Transitions transitions(clock);
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int i = 0; i < kCount; ++i) {
        sprites.push_back(std::make_shared<Sprite>());
        transitions.to(sprites.back(), {.time = 2000,
                                        .x = 100.0f,
                                        .y = 50.0f,
                                        .alpha = 0.0f,
                                        .easing = engine::Easing::inOutSine,
                                        .iterations = -1});
    }
    for (auto _ : state) {
        clock.advance(kFrame);
        transitions.update();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(transitionsRunning)->Unit(benchmark::kMicrosecond);

/// 10,000 short tweens started, run to their end and dropped, per iteration.
void transitionsStartToEnd(benchmark::State& state)
{
    engine::FrameClock clock;
    engine::Transitions transitions(clock);
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int i = 0; i < kCount; ++i)
        sprites.push_back(std::make_shared<Sprite>());
    for (auto _ : state) {
        for (auto& s : sprites)
            transitions.to(s, {.time = kFrame, .x = 10.0f, .delta = true});
        clock.advance(kFrame);
        transitions.update();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(transitionsStartToEnd)->Unit(benchmark::kMicrosecond);

} // namespace
