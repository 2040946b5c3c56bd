// Whole-process figures of one screen of the real game in a window: the time from the launch to the
// first frame, the CPU the process spends on the screen (cores: CPU seconds per second), the frames
// drawn and presented, the share of the screen redrawn and the peak resident memory.
// scripts/perf-figures.sh runs it once per screen.
//
//   vantorel_figures SCREEN [SECONDS] [--headless]
//   SCREEN: title, typing, finished, waiting, zizizozod, ruzevuduze, summary, summarybars, banner
//
// VANTOREL_FIGURES_T0 (nanoseconds of CLOCK_REALTIME at the launch, as `date +%s%N` gives) makes it
// count the first frame from the launch rather than from main; VANTOREL_FIGURES_SHOT=FILE saves the
// last frame measured.
#include <sys/resource.h>

#include <cstdlib>

#include "figures/screens.hpp"

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long peakRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    const double start = figures::nowNs();
    const char* t0 = std::getenv("VANTOREL_FIGURES_T0");
    const double launched = t0 ? std::atof(t0) : start;
    const std::string screen = argc > 1 ? argv[1] : "title";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    const bool headless = argc > 3 && std::string(argv[3]) == "--headless";

    figures::ScreenRun run(screen, headless);
    engine::Engine& engine = run.engine();
    if (engine.isHeadless() != headless)
        std::fprintf(stderr, "figures: no window could be opened\n");
    const double firstFrameMs = (run.firstFrameNs - launched) / 1e6;

    const double cpu0 = cpuSeconds();
    const double wall0 = figures::nowNs();
    const long frames0 = engine.frameCount();
    long presented = 0;
    double redrawn = 0;
    run.runFor(seconds * 1000, [&] {
#if __has_include("engine/display/composer.hpp")
        // What the frame redrew (the builds before retained frames redraw everything).
        const auto& parts = engine.display().lastRedrawn();
        presented += parts.empty() ? 0 : 1;
        for (const SDL_Rect& r : parts)
            redrawn += double(r.w) * r.h / (double(engine.video().pixelWidth()) * engine.video().pixelHeight());
#else
        ++presented;
        redrawn += 1;
#endif
    });
    const double cpu = cpuSeconds() - cpu0;
    const double wall = (figures::nowNs() - wall0) / 1e9;
    const long frames = engine.frameCount() - frames0;
    std::printf("FIGURES: %s cores %.4f over %.1f s, %ld frames, %ld presented, %.1f %% of the screen redrawn a "
                "frame, first frame %.1f ms, peak RSS %.1f MB\n",
                screen.c_str(), cpu / wall, wall, frames, presented, frames > 0 ? 100 * redrawn / double(frames) : 0,
                firstFrameMs, double(peakRssKb()) / 1024);
    if (const char* shot = std::getenv("VANTOREL_FIGURES_SHOT"))
        engine.screenshot(shot);
    return 0;
}
