// Each heavy screen of the real game, headless at 1280 x 720, against a raw SDL replay of the same
// picture drawn the cheap way in the same process: the frame's own drawing calls, issued straight to
// SDL over the parts of the screen that changed, into a kept frame whose changed parts are copied to the
// output (which keeps the rest, as a software renderer's does).
// Counters: engine and raw CPU microseconds a frame, and their ratio (the engine's cost over raw SDL's).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <ctime>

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
    double engineUs = 0, rawUs = 0;
    long frames = 0;
    for (auto _ : state) {
        const double t0 = threadCpuUs();
        run.frame();
        const double t1 = threadCpuUs();
        // The raw replay: the same calls over the same parts, nothing recorded or compared.
        const auto& parts = e.display().lastRedrawn();
        if (!parts.empty()) {
            SDL_SetRenderTarget(renderer, kept);
            for (const SDL_Rect& part : parts) {
                SDL_RenderSetClipRect(renderer, &part);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                SDL_RenderFillRect(renderer, &part);
                for (const engine::DrawOp& op : e.display().lastFrame()) {
                    SDL_Rect within;
                    if (SDL_HasIntersection(&op.bounds, &part) && SDL_IntersectRect(&op.clip, &part, &within))
                        op.run(renderer, within);
                }
            }
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderSetClipRect(renderer, nullptr);
            // The output keeps its pixels here, as the engine's does: only the parts are copied to it.
            for (const SDL_Rect& part : parts)
                SDL_RenderCopy(renderer, kept, &part, &part);
        }
        const double t2 = threadCpuUs();
        engineUs += t1 - t0;
        rawUs += t2 - t1;
        ++frames;
    }
    SDL_DestroyTexture(kept);
    state.counters["engine_us"] = engineUs / double(frames);
    state.counters["raw_us"] = rawUs / double(frames);
    state.counters["ratio"] = rawUs > 0 ? engineUs / rawUs : 0;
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
