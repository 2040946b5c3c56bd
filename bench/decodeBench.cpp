// Decoding a portrait of the game (700 x 700 with alpha) into the ARGB8888 pixels the display draws from,
// against the loader's own picture converted into a second buffer (what it cost before the pixels were
// swapped where they are). Each a thread's CPU time, on the thread that decodes.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/display/decoder.hpp"

namespace {

std::string portrait()
{
    // The resource tree of the build, as the screen benchmarks find it.
    std::filesystem::path tree = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "resources";
    if (const char* other = std::getenv("VANTOREL_FIGURES_RESOURCES"); other && *other)
        tree = other;
    return (tree / "images" / "portraits" / "lacie5@2x.png").string();
}

void decodeFile(benchmark::State& state)
{
    const std::string file = portrait();
    for (auto _ : state) {
        bool opaque = false;
        engine::SurfacePtr pixels = engine::Decoder::decodeFile(file, &opaque);
        if (!pixels) {
            state.SkipWithError("the portrait could not be decoded");
            break;
        }
        benchmark::DoNotOptimize(pixels->pixels);
    }
}
BENCHMARK(decodeFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void loadAndConvert(benchmark::State& state)
{
    const std::string file = portrait();
    for (auto _ : state) {
        engine::SurfacePtr loaded{IMG_Load(file.c_str())};
        engine::SurfacePtr pixels{loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0)
                                         : nullptr};
        if (!pixels) {
            state.SkipWithError("the portrait could not be decoded");
            break;
        }
        benchmark::DoNotOptimize(pixels->pixels);
    }
}
BENCHMARK(loadAndConvert)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
