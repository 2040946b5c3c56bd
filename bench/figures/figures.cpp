// Whole-process figures of one screen of the real game in a window: the time from the launch to the
// first frame, the CPU the process spends on the screen (cores: CPU seconds per second), the frames
// presented and the peak resident memory. scripts/perf-figures.sh runs it once per screen.
//
//   vantorel_figures SCREEN [SECONDS] [--headless]
//   SCREEN: title, typing, finished, waiting, zizizozod, ruzevuduze, summary
//
// VANTOREL_FIGURES_T0 (nanoseconds of CLOCK_REALTIME at the launch, as `date +%s%N` gives) makes it
// count the first frame from the launch rather than from main; VANTOREL_FIGURES_SHOT=FILE saves the
// last frame measured.
#include <sys/resource.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "app/startup.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "debug/selectors.hpp"
#include "engine/engine.hpp"
#include "shell/console.hpp"
#include "story/game.hpp"
#include "story/text.hpp"
#include "waitingroom/minigame.hpp"

namespace {

double nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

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

// The frontmost visible object of that name under a group.
std::shared_ptr<engine::DisplayObject> findShown(const engine::Group& group, const std::string& name)
{
    const auto& children = group.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const auto& c = *it;
        if (!c->isVisible)
            continue;
        if (c->name == name)
            return c;
        if (c->isGroup())
            if (auto found = findShown(static_cast<const engine::Group&>(*c), name))
                return found;
    }
    return nullptr;
}

bool tapOn(engine::Engine& engine, const std::string& name)
{
    auto object = findShown(engine.display().stage(), name);
    if (!object)
        return false;
    const auto box = object->contentBounds();
    engine.input().injectTap({(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2});
    return true;
}

void runFor(engine::Engine& engine, engine::Millis ms, const std::function<void()>& eachFrame = {})
{
    // As the game's own loop paces: a frame, then a sleep for what is left of the 1/60 s.
    const double end = nowNs() + ms * 1e6;
    while (nowNs() < end && !engine.quitRequested()) {
        const double begun = nowNs();
        if (eachFrame)
            eachFrame();
        engine.runFrame();
        const double spentMs = (nowNs() - begun) / 1e6;
        if (!engine.isHeadless() && spentMs < engine::kFrameMs)
            SDL_Delay(static_cast<Uint32>(engine::kFrameMs - spentMs));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const double start = nowNs();
    const char* t0 = std::getenv("VANTOREL_FIGURES_T0");
    const double launched = t0 ? std::atof(t0) : start;
    const std::string screen = argc > 1 ? argv[1] : "title";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    const bool headless = argc > 3 && std::string(argv[3]) == "--headless";
    const auto documents =
        std::filesystem::temp_directory_path() / ("vantorel-figures-" + std::to_string(::getpid()));
    std::filesystem::remove_all(documents);

    // The resource tree of the build: beside the game, one folder up from here.
    const auto resources = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "resources";
    engine::Engine engine(
        engine::EngineConfig{.headless = headless, .resourceDir = resources, .documentsDir = documents, .seed = 7});
    if (engine.isHeadless() != headless)
        std::fprintf(stderr, "figures: no window could be opened\n");
    core::Game game{engine};
    game.platform = &engine.platform();
    app::startup(game, {.system = game.platform->systemInfo(), .seed = 7});
    std::shared_ptr<shell::Console> console;
    if (screen == "title") {
        console = app::launch(game);
    } else if (screen == "typing" || screen == "finished") {
        console = app::makeConsole(game);
        std::string why;
        if (!debug::jump(game, {.flag = "s1e1", .scene = 1}, why)) {
            std::fprintf(stderr, "figures: %s\n", why.c_str());
            return 1;
        }
        console->scene();
    } else {
        console = app::makeConsole(game);
        auto& episode = core::table(game.data.state, "episode");
        episode["time"] = engine.wallClock().now() + 3600;
        episode["realTime"] = engine.wallClock().now() + 3600;
        if (screen == "summary")
            console->summary();
        else
            console->minigame();
    }
    engine.runFrame();
    const double firstFrameMs = (nowNs() - launched) / 1e6;

    auto text = [&]() -> story::TextObject* {
        auto scene = game.gfx.game ? game.gfx.game.get() : nullptr;
        return scene && scene->text ? scene->text.get() : nullptr;
    };
    // Settle: let the screen come up (the static, the room's boot, the game's start).
    std::function<void()> each;
    if (screen == "typing") {
        // A tap as soon as a line has typed out, so that lines keep typing.
        each = [&] {
            if (auto* t = text(); t && !t->flags.saying)
                tapOn(engine, "touchRect1");
        };
        runFor(engine, 1500, each);
    } else if (screen == "finished") {
        runFor(engine, 1500);
        for (int i = 0; i < 600 && text() && text()->flags.saying; ++i)
            runFor(engine, 50);
        runFor(engine, 500);
    } else if (screen == "zizizozod" || screen == "ruzevuduze") {
        runFor(engine, 3000);
        tapOn(engine, screen == "zizizozod" ? "xqZizizOzod" : "xqRuzevuDuze");
        runFor(engine, 3000);
        // In play: a tap now and then (a shot, a throw).
        long frame = 0;
        each = [&] {
            if (++frame % 20 == 0)
                engine.input().injectTap({256.0f + float((frame * 37) % 200) - 100, 200});
        };
    } else {
        runFor(engine, 3000);
    }

    const double cpu0 = cpuSeconds();
    const double wall0 = nowNs();
    const long frames0 = engine.frameCount();
    long presented = 0;
    double redrawn = 0;
    auto measured = [&] {
        if (each)
            each();
#if __has_include("engine/display/composer.hpp")
        // What the last frame redrew (the builds before retained frames redraw everything).
        const auto& parts = engine.display().lastRedrawn();
        presented += parts.empty() ? 0 : 1;
        if (std::getenv("VANTOREL_FIGURES_PARTS") && engine.frameCount() % 30 == 0)
            for (const SDL_Rect& r : parts)
                std::printf("part %d %d %d %d\n", r.x, r.y, r.w, r.h);
        for (const SDL_Rect& r : parts)
            redrawn += double(r.w) * r.h / (double(engine.video().pixelWidth()) * engine.video().pixelHeight());
#else
        ++presented;
        redrawn += 1;
#endif
    };
    runFor(engine, seconds * 1000, measured);
    const double cpu = cpuSeconds() - cpu0;
    const double wall = (nowNs() - wall0) / 1e9;
    const long frames = engine.frameCount() - frames0;
    std::printf("FIGURES: %s cores %.4f over %.1f s, %ld frames, %ld presented, %.1f %% of the screen redrawn a "
                "frame, first frame %.1f ms, peak RSS %.1f MB\n",
                screen.c_str(), cpu / wall, wall, frames, presented, frames > 0 ? 100 * redrawn / double(frames) : 0,
                firstFrameMs, double(peakRssKb()) / 1024);
    if (const char* shot = std::getenv("VANTOREL_FIGURES_SHOT"))
        engine.screenshot(shot);
    std::filesystem::remove_all(documents);
    return 0;
}
