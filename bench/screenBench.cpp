// Each heavy screen of the real game, headless at 1280 x 720, against a raw SDL replay of the same
// picture drawn the cheap way in the same process: the frame's own drawing calls, issued straight to
// SDL over the parts of the screen that changed, into a kept frame, which is copied to the output.
// The engine copies only the changed parts where the output keeps its pixels (a software renderer's, as
// here), so the replay is also timed that way: `raw_parts`. The two replays take turns going first, so
// that neither always finds the frame's textures warm.
// Counters: engine and raw CPU microseconds a frame; `ratio` is the engine's cost over the replay that
// copies the whole kept frame, `ratio_parts` over the one that copies only the changed parts.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <ctime>

#include "engine/display/composer.hpp"
#include "figures/screens.hpp"

namespace {

double threadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void screen(benchmark::State& state, const char* name)
{
    figures::ScreenRun run(name, true);
    engine::Engine& e = run.engine();
    SDL_Renderer* renderer = e.video().renderer();
    const int w = e.video().pixelWidth(), h = e.video().pixelHeight();
    SDL_Texture* kept = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    // The same calls over the same parts, nothing recorded or compared; then the kept frame to the output.
    auto replay = [&](bool onlyParts) {
        const double t0 = threadCpuUs();
        const auto& parts = e.display().lastRedrawn();
        if (parts.empty())
            return 0.0;
        SDL_SetRenderTarget(renderer, kept);
        engine::redrawParts(renderer, e.display().lastFrame(), parts);
        SDL_SetRenderTarget(renderer, nullptr);
        if (onlyParts) {
            for (const SDL_Rect& part : parts)
                SDL_RenderCopy(renderer, kept, &part, &part);
        } else {
            SDL_RenderCopy(renderer, kept, nullptr, nullptr);
        }
        return threadCpuUs() - t0;
    };
    double engineUs = 0, rawUs = 0, rawPartsUs = 0;
    long frames = 0;
    for (auto _ : state) {
        const double t0 = threadCpuUs();
        run.frame();
        engineUs += threadCpuUs() - t0;
        if (frames % 2 == 0) {
            rawUs += replay(false);
            rawPartsUs += replay(true);
        } else {
            rawPartsUs += replay(true);
            rawUs += replay(false);
        }
        ++frames;
    }
    SDL_DestroyTexture(kept);
    state.counters["engine_us"] = engineUs / double(frames);
    state.counters["raw_us"] = rawUs / double(frames);
    state.counters["raw_parts_us"] = rawPartsUs / double(frames);
    state.counters["ratio"] = rawUs > 0 ? engineUs / rawUs : 0;
    state.counters["ratio_parts"] = rawPartsUs > 0 ? engineUs / rawPartsUs : 0;
}

} // namespace

BENCHMARK_CAPTURE(screen, typing, "typing")->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(screen, title, "title")->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(screen, waiting, "waiting")->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(screen, zizizozod, "zizizozod")->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(screen, ruzevuduze, "ruzevuduze")->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(screen, summary, "summary")->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(screen, summarybars, "summarybars")->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(screen, banner, "banner")->Iterations(600)->Unit(benchmark::kMicrosecond);
