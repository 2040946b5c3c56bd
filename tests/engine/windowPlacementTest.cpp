/*
 * Checks how a window's place and size are fitted to the displays present, saved to a JSON file
 * and restored at the next start. The fitting is tested as a plain function on a table of
 * rectangles. The rest starts real engines on SDL's dummy drivers, one after another over the same
 * temporary folder, so closing one and opening the next acts as a restart. Damaged files are
 * written before the start, and the resulting window, log lines and folder contents are compared.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "engine/platform/files.hpp"
#include "engine/windowPlacement.hpp"
#include "engineFixture.hpp"

using namespace engine;

TEST(WindowPlacement, isFittedToTheDisplaysPresent)
{
    // Two displays side by side; the second has a panel along its top.
    const std::vector<DesktopRect> displays{{0, 0, 1920, 1080}, {1920, 40, 1280, 984}};
    struct Case
    {
        const char* what;
        WindowPlacement wanted;
        WindowPlacement fitted;
    };
    // A placement that cannot be kept is centred on its display, keeping its size if that is
    // usable: 800x600 on the first gives x = (1920 - 800) / 2 = 560 and y = 240. An unusable size
    // falls back to the 1280x720 default. On the second display that becomes 1152x648, nine tenths
    // of it, at x = 1920 + 64 and y = 40 + 168. In the last row x + w would overflow if added as
    // int.
    const Case cases[] = {
        {"kept", {{100, 80, 1280, 720}, 0, false}, {{100, 80, 1280, 720}, 0, false}},
        {"kept on the second display", {{2000, 100, 800, 600}, 1, true}, {{2000, 100, 800, 600}, 1, true}},
        {"a display that is gone", {{100, 80, 1280, 720}, 3, false}, {{100, 80, 1280, 720}, 0, false}},
        {"larger than its display", {{0, 40, 1600, 1000}, 1, false}, {{1984, 208, 1152, 648}, 1, false}},
        {"too small to lay out", {{10, 10, 100, 50}, 0, false}, {{320, 180, 1280, 720}, 0, false}},
        {"off the left edge", {{-1250, 80, 1280, 720}, 0, false}, {{320, 180, 1280, 720}, 0, false}},
        {"below the screen", {{100, 1060, 800, 600}, 0, false}, {{560, 240, 800, 600}, 0, false}},
        {"title bar above the panel", {{2000, 10, 800, 600}, 1, false}, {{2160, 232, 800, 600}, 1, false}},
        {"mostly on the neighbour", {{1800, 100, 1280, 720}, 0, false}, {{320, 180, 1280, 720}, 0, false}},
        {"numbers at the ends of int",
         {{INT_MAX, INT_MIN, INT_MAX, INT_MAX}, INT_MIN, false},
         {{320, 180, 1280, 720}, 0, false}},
    };
    for (const auto& c : cases) {
        const WindowPlacement got = fitToDisplays(c.wanted, displays, 1280, 720);
        EXPECT_EQ(got, c.fitted) << c.what << ": " << got.bounds.x << "," << got.bounds.y << " " << got.bounds.w << "x"
                                 << got.bounds.h << " on " << got.display;
    }
    // No display known: nothing to fit against.
    EXPECT_EQ(fitToDisplays(cases[0].wanted, {}, 1280, 720), cases[0].wanted);
}

namespace {

// One documents folder shared by successive engines, with the log lines they write. It must
// outlive each engine it opens, as the log sink points back to it.
struct WindowRun
{
    enginetest::TempDir dir;
    std::vector<std::string> lines;
    WindowRun()
    {
        // SDL reads these when it starts its subsystems, so they are set before the first engine
        // opens. The dummy driver gives a window without needing a screen.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::filesystem::path file() const { return dir.path / "documents" / "window.json"; }
    std::unique_ptr<Engine> open(bool remember = true)
    {
        // Not headless, because a headless engine would leave no window to place.
        auto e = std::make_unique<Engine>(EngineConfig{.headless = false,
                                                       .width = 640,
                                                       .height = 480,
                                                       .resourceDir = dir.path,
                                                       .documentsDir = dir.path / "documents",
                                                       .rememberWindow = remember});
        // Attached after construction, so lines logged while the engine starts do not reach this
        // list.
        e->log().setSink([this](std::string_view line) { lines.emplace_back(line); });
        return e;
    }
};

// Moves and resizes the window, then queues a moved event carrying its ID, so that the next frame
// finds one to handle.
void moveWindow(Engine& e, int x, int y, int w, int h)
{
    SDL_Window* window = e.video().window();
    SDL_SetWindowPosition(window, x, y);
    SDL_SetWindowSize(window, w, h);
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = SDL_GetWindowID(window);
    ev.window.event = SDL_WINDOWEVENT_MOVED;
    SDL_PushEvent(&ev);
}

DesktopRect windowBounds(Engine& e)
{
    DesktopRect r;
    SDL_GetWindowPosition(e.video().window(), &r.x, &r.y);
    SDL_GetWindowSize(e.video().window(), &r.w, &r.h);
    return r;
}

} // namespace

TEST(WindowPlacement, isWrittenOnceTheWindowRestsAndRestoredAtTheNextStart)
{
    WindowRun run;
    {
        auto e = run.open();
        ASSERT_FALSE(e->isHeadless());
        EXPECT_EQ(windowBounds(*e).w, 640); // nothing remembered yet: the default size
        moveWindow(*e, 30, 40, 700, 500);
        e->runFrame(16);
        EXPECT_FALSE(std::filesystem::exists(run.file())) << "written while the window still moves";
        // After one 16 ms frame nothing was written; 600 ms with no further move counts as rest.
        e->advance(600);
        const auto written = readWindowPlacement(run.file(), 0, e->log());
        ASSERT_TRUE(written);
        EXPECT_EQ(written->bounds, (DesktopRect{30, 40, 700, 500}));
        EXPECT_FALSE(written->fullscreen);
        // Fullscreen at quit: the windowed bounds stay the ones to come back to.
        e->video().toggleFullscreen();
    }
    // The engine and its log are gone by now, so this read needs a log of its own.
    Log quiet;
    const auto atQuit = readWindowPlacement(run.file(), 0, quiet);
    ASSERT_TRUE(atQuit);
    EXPECT_TRUE(atQuit->fullscreen);
    EXPECT_EQ(atQuit->bounds, (DesktopRect{30, 40, 700, 500}));
    {
        // Opened where it was, then made fullscreen; leaving fullscreen comes back to those bounds.
        auto e = run.open();
        EXPECT_TRUE(SDL_GetWindowFlags(e->video().window()) & SDL_WINDOW_FULLSCREEN);
        const auto now = e->video().placement();
        ASSERT_TRUE(now);
        EXPECT_EQ(now->bounds, (DesktopRect{30, 40, 700, 500}));
        EXPECT_TRUE(now->fullscreen);
    }
    {
        // A size given for the run: the remembered window is neither used nor changed.
        const std::string before = *platform::readFile(run.file());
        // With remembering off, the window takes the 640 default although the file holds 700.
        auto e = run.open(false);
        EXPECT_EQ(windowBounds(*e).w, 640);
        moveWindow(*e, 10, 10, 400, 300);
        e->advance(600);
        // Closes the engine before comparing, so a write at quit would show up as well as one
        // after the move.
        e.reset();
        EXPECT_EQ(*platform::readFile(run.file()), before);
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(run.lines.empty()) << run.lines.front();
}

TEST(WindowPlacement, aHostileFileGivesASaneWindow)
{
    struct Case
    {
        const char* what;
        const char* bytes;
        // Whether the file is set aside under another name and reported in one log line. That
        // holds for content that is not a JSON table; a table with unusable values is corrected
        // silently.
        bool keptAside;
    };
    const Case cases[] = {
        {"not JSON", "{\"width\": 800,", true},
        {"not a table", "[800, 600]", true},
        {"nested without end",
         "{\"x\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
         "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
         true},
        {"wrong types and huge numbers",
         "{\"x\": 1e300, \"y\": -1e300, \"width\": \"big\", \"height\": null, \"display\": 99, \"fullscreen\": "
         "\"yes\"}",
         false},
        {"far off the screen", "{\"x\": -90000, \"y\": 90000, \"width\": 800, \"height\": 600}", false},
    };
    for (const auto& c : cases) {
        WindowRun run;
        // No engine has run yet to create the folder, and the stream does not create it.
        std::filesystem::create_directories(run.file().parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the engine reads them.
        std::ofstream(run.file()) << c.bytes;
        {
            testing::internal::CaptureStdout(); // the file is read before the log can be redirected
            auto e = run.open();
            std::istringstream said(testing::internal::GetCapturedStdout());
            // Adds what was printed during the start to the list the sink fills later, so the
            // count below covers the whole run.
            for (std::string line; std::getline(said, line);)
                run.lines.push_back(line);
            ASSERT_FALSE(e->isHeadless());
            int displayW = 0, displayH = 0;
            SDL_Rect area{};
            // Asked after the engine has opened, since SDL needs its video running to know the
            // displays.
            SDL_GetDisplayUsableBounds(0, &area);
            displayW = area.w;
            displayH = area.h;
            const DesktopRect b = windowBounds(*e);
            EXPECT_GE(b.w, kMinWindowWidth) << c.what;
            EXPECT_LE(b.w, displayW) << c.what;
            EXPECT_LE(b.h, displayH) << c.what;
            EXPECT_GE(b.x, area.x) << c.what;
            EXPECT_GE(b.y, area.y) << c.what;
            EXPECT_LE(b.x + b.w, area.x + area.w) << c.what;
            EXPECT_LE(b.y + b.h, area.y + area.h) << c.what;
            // The text "yes" is not a boolean and must not switch to fullscreen.
            EXPECT_FALSE(SDL_GetWindowFlags(e->video().window()) & SDL_WINDOW_FULLSCREEN) << c.what;
        }
        bool corruptKept = false;
        for (const auto& entry : std::filesystem::directory_iterator(run.file().parent_path()))
            corruptKept = corruptKept || entry.path().filename().string().starts_with("window.json.corrupt-") ||
                          entry.path().filename().string().starts_with("window.corrupt-");
        // Either naming of the set-aside copy is accepted; what matters is whether one exists.
        EXPECT_EQ(corruptKept, c.keptAside) << c.what;
        EXPECT_EQ(run.lines.size(), c.keptAside ? 1u : 0u) << c.what;
        if (c.keptAside && !run.lines.empty()) {
            EXPECT_TRUE(run.lines[0].starts_with("WINDOW: window.json ")) << run.lines[0];
        }
        // What is written at quit is a sane placement again.
        Log quiet;
        // The engine has closed by now, so this reads what it wrote at quit, also where the
        // damaged file had been moved away.
        const auto written = readWindowPlacement(run.file(), 0, quiet);
        ASSERT_TRUE(written) << c.what;
        EXPECT_GE(written->bounds.w, kMinWindowWidth) << c.what;
    }
}
