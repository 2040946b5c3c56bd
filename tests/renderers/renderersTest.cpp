// The OpenGL renderer draws the game's heavy screens as the software one does. Each screen is brought up
// twice in a real window, once per renderer, on the same virtual clock (frames of 1/60 s, a fixed wall
// clock, the same seed), and the two frames are compared pixel by pixel. What may differ is what the two
// rasterisers round their own way: linear filtering of scaled pictures, blending, the edges of warped
// meshes. tests/renderers/withXvfb.sh runs this under its own X server, where OpenGL is Mesa's llvmpipe;
// without an OpenGL context the tests are skipped with the reason.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "../support/frames.hpp"
#include "app/startup.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "debug/selectors.hpp"
#include "engine/engine.hpp"
#include "shell/console.hpp"
#include "story/commands/commandList.hpp"
#include "story/game.hpp"
#include "story/text.hpp"

namespace {

namespace fs = std::filesystem;

constexpr engine::Seconds kNow = 1704189600; // Tuesday 2024-01-02 10:00 UTC

// A channel differing by more than this many levels (of 255) counts as a different pixel: the two round
// blending and filtering apart by up to 7.
constexpr int kLevels = 8;
// The share of the frame that may differ so: next to none, except where a warp filter bends a picture
// over a mesh, whose edges fall on other pixels (about 1.3 % of the fire's frame).
constexpr double kFlat = 0.0005;
constexpr double kWarped = 0.02;
// And the mean difference over every channel of the frame stays below this many levels.
constexpr double kMostMean = 2;

// Whether an OpenGL context can be made here; why not, when it cannot.
bool openGlAvailable(std::string& why)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no video: ") + SDL_GetError();
        return false;
    }
    bool ok = false;
    if (SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
        if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
            ok = true;
            SDL_GL_DeleteContext(context);
        } else {
            why = std::string("no OpenGL context: ") + SDL_GetError();
        }
        SDL_DestroyWindow(probe);
    } else {
        why = std::string("no OpenGL window: ") + SDL_GetError();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

// The whole game in a 1280 x 720 window on one renderer, moved by frames of the virtual clock.
class WindowedGame
{
  public:
    WindowedGame(const std::string& renderer, const fs::path& documents)
        : engine(engine::EngineConfig{.headless = false,
                                      .width = 1280,
                                      .height = 720,
                                      .resourceDir = VANTOREL_RESOURCES,
                                      .documentsDir = documents,
                                      .renderer = renderer,
                                      .wallClock = std::make_unique<engine::FakeWallClock>(kNow),
                                      .seed = 7}),
          game{engine}
    {
        game.platform = &engine.platform();
        app::startup(game, {.system = game.platform->systemInfo(), .seed = 7});
    }
    void advance(engine::Millis ms) { testsupport::runFrames(engine, ms); }
    // Scene 1 of the first episode, as a player finds it after the static.
    void openScene()
    {
        console = app::makeConsole(game);
        std::string why;
        ASSERT_TRUE(debug::jump(game, {.flag = "s1e1", .scene = 1}, why)) << why;
        console->scene();
        advance(1500);
        ASSERT_TRUE(game.gfx.game && game.gfx.game->text);
    }
    // The waiting room an hour before the next episode.
    void openWait(bool summary)
    {
        console = app::makeConsole(game);
        auto& episode = core::table(game.data.state, "episode");
        episode["time"] = kNow + 3600;
        episode["realTime"] = kNow + 3600;
        if (summary)
            console->summary();
        else
            console->minigame();
    }
    void command(const char* name, const char* argument)
    {
        story::runCommand(*game.gfx.game->text, name, std::string(argument));
    }
    void tapOn(const std::string& name)
    {
        auto object = find(engine.display().stage(), name);
        ASSERT_TRUE(object) << name;
        const auto box = object->contentBounds();
        engine.input().injectTap({(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2});
    }

    engine::Engine engine;
    core::Game game;
    std::shared_ptr<shell::Console> console;

  private:
    static std::shared_ptr<engine::DisplayObject> find(const engine::Group& group, const std::string& name)
    {
        for (const auto& child : group.children()) {
            if (child->isVisible && child->name == name)
                return child;
            if (child->isGroup())
                if (auto found = find(static_cast<const engine::Group&>(*child), name))
                    return found;
        }
        return nullptr;
    }
};

struct Screen
{
    const char* name;
    double mostDiffering; // share of the frame
    std::function<void(WindowedGame&)> bringUp;
};

// How far two frames are apart.
struct Difference
{
    long differing = 0; // pixels with a channel more than kLevels apart
    long pixels = 0;
    double mean = 0; // levels, over every channel of every pixel
    int largest = 0;
};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr loadArgb(const fs::path& file)
{
    SurfacePtr loaded{IMG_Load(file.c_str()), SDL_FreeSurface};
    if (!loaded)
        return {nullptr, SDL_FreeSurface};
    return {SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface};
}

// Compares two frames; writes where they differ beyond kLevels (white) over the first, dimmed, to `diff`.
Difference compare(SDL_Surface& a, SDL_Surface& b, const fs::path& diff)
{
    Difference d;
    d.pixels = long(a.w) * a.h;
    SurfacePtr marks{SDL_ConvertSurfaceFormat(&a, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface};
    double sum = 0;
    for (int y = 0; y < a.h; ++y) {
        const auto* pa = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a.pixels) + y * a.pitch);
        const auto* pb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b.pixels) + y * b.pitch);
        auto* pm = reinterpret_cast<Uint32*>(static_cast<Uint8*>(marks->pixels) + y * marks->pitch);
        for (int x = 0; x < a.w; ++x) {
            int most = 0;
            for (int shift : {0, 8, 16}) {
                const int delta = std::abs(int((pa[x] >> shift) & 0xff) - int((pb[x] >> shift) & 0xff));
                sum += delta;
                most = std::max(most, delta);
            }
            d.largest = std::max(d.largest, most);
            if (most > kLevels) {
                ++d.differing;
                pm[x] = 0xffffffff;
            } else {
                pm[x] = 0xff000000 | ((pa[x] >> 2) & 0x3f3f3f);
            }
        }
    }
    d.mean = sum / (3.0 * double(d.pixels));
    IMG_SavePNG(marks.get(), diff.c_str());
    return d;
}

class Renderers : public ::testing::TestWithParam<Screen>
{
  protected:
    void SetUp() override
    {
        unsetenv("VANTOREL_RENDERER"); // the test names the renderer itself
        static std::string why;
        static const bool available = openGlAvailable(why);
        if (!available)
            GTEST_SKIP() << "the OpenGL renderer is not checked: " << why;
    }

    // The screen's frame on one renderer, saved as PNG.
    fs::path shoot(const Screen& screen, const std::string& renderer)
    {
        const fs::path documents = fs::temp_directory_path() / ("vantorel-renderers-" + std::to_string(::getpid()) +
                                                                "-" + screen.name + "-" + renderer);
        fs::remove_all(documents);
        const fs::path file = folder() / (std::string(screen.name) + "-" + renderer + ".png");
        {
            WindowedGame run(renderer, documents);
            EXPECT_EQ(run.engine.video().rendererName(), renderer);
            screen.bringUp(run);
            EXPECT_TRUE(run.engine.screenshot(file));
        }
        fs::remove_all(documents);
        return file;
    }
    static fs::path folder()
    {
        // Beside the resource tree of the build, for a person to look at.
        const fs::path f = fs::path(VANTOREL_RESOURCES).parent_path() / "screenshots" / "renderers";
        fs::create_directories(f);
        return f;
    }
};

TEST_P(Renderers, openGlDrawsTheScreenAsSoftwareDoes)
{
    const Screen& screen = GetParam();
    const fs::path software = shoot(screen, "software");
    const fs::path openGl = shoot(screen, "opengl");
    SurfacePtr a = loadArgb(software), b = loadArgb(openGl);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    const fs::path diff = folder() / (std::string(screen.name) + "-diff.png");
    const Difference d = compare(*a, *b, diff);
    std::printf("%s: %ld of %ld pixels more than %d levels apart, mean %.3f levels, largest %d\n", screen.name,
                d.differing, d.pixels, kLevels, d.mean, d.largest);
    EXPECT_LE(double(d.differing), screen.mostDiffering * double(d.pixels)) << "see " << diff;
    EXPECT_LT(d.mean, kMostMean) << "see " << diff;
}

// Where OpenGL cannot be loaded, the game asked for it draws with the software renderer and says so once.
TEST(RenderersWithoutOpenGl, theGameFallsBackToSoftwareWithOneLine)
{
    unsetenv("VANTOREL_RENDERER");
    setenv("SDL_OPENGL_LIBRARY", "/nonexistent/libGL.so.1", 1);
    const fs::path documents =
        fs::temp_directory_path() / ("vantorel-renderers-" + std::to_string(::getpid()) + "-none");
    fs::remove_all(documents);
    testing::internal::CaptureStdout();
    std::string renderer;
    {
        WindowedGame run("opengl", documents);
        renderer = run.engine.video().rendererName();
        run.console = app::launch(run.game);
        run.advance(500);
        EXPECT_TRUE(run.engine.screenshot(documents / "title.png"));
    }
    const std::string out = testing::internal::GetCapturedStdout();
    unsetenv("SDL_OPENGL_LIBRARY");
    fs::remove_all(documents);
    EXPECT_EQ(renderer, "software");
    long engineLines = 0;
    for (std::size_t at = out.find("ENGINE: "); at != std::string::npos; at = out.find("ENGINE: ", at + 1))
        ++engineLines;
    EXPECT_EQ(engineLines, 1) << out;
    EXPECT_NE(out.find("ENGINE: The opengl renderer could not start"), std::string::npos) << out;
}

// The software renderer's window keeps its pixels from one present to the next, so a frame copies there
// only the parts that changed: over a typing line, a resize and an exposure, what the window shows stays
// the frame the game composed.
TEST(SoftwareWindow, showsTheComposedFrameWhenOnlyTheChangedPartsAreCopied)
{
    unsetenv("VANTOREL_RENDERER");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video: " << SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const fs::path documents =
        fs::temp_directory_path() / ("vantorel-renderers-" + std::to_string(::getpid()) + "-window");
    fs::remove_all(documents);
    {
        WindowedGame run("software", documents);
        ASSERT_TRUE(run.engine.video().outputKeepsPixels());
        run.openScene();
        const auto shown = [&](const char* when) {
            SCOPED_TRACE(when);
            const fs::path file = documents / "composed.png";
            ASSERT_TRUE(run.engine.screenshot(file)); // the kept frame, as composed
            SurfacePtr composed = loadArgb(file);
            const engine::SurfacePtr window = run.engine.video().readPixels(); // what the window holds
            ASSERT_TRUE(composed && window);
            ASSERT_EQ(composed->w, window->w);
            const Difference d = compare(*composed, *window, documents / "diff.png");
            EXPECT_EQ(d.differing, 0) << "largest " << d.largest;
        };
        for (int i = 0; i < 4; ++i) {
            run.advance(400);
            shown("typing");
        }
        EXPECT_GT(run.engine.display().framesUnchanged(), 0);
        SDL_SetWindowSize(run.engine.video().window(), 1024, 640);
        run.advance(300);
        shown("after a resize");
        run.advance(400);
        shown("typing at the new size");
    }
    fs::remove_all(documents);
}

const Screen kScreens[] = {
    {"title", kFlat,
     [](WindowedGame& g) {
         g.console = app::launch(g.game);
         g.advance(3000);
     }},
    {"typing", kFlat, [](WindowedGame& g) { g.openScene(); }},
    // The grey fade: a capture of the scene, desaturated by its filter as it drains.
    {"greyFade", kFlat,
     [](WindowedGame& g) {
         g.openScene();
         g.command("fade", "out");
         g.advance(700);
     }},
    // The fire behind the white: a picture warped by its wobble filter.
    {"fire", kWarped,
     [](WindowedGame& g) {
         g.openScene();
         g.command("fade2", "fire");
         g.advance(1200);
     }},
    {"banner", kFlat,
     [](WindowedGame& g) {
         g.openScene();
         g.game.gfx.game->showSelection("rosie");
         g.advance(3000);
     }},
    // The summary's window is drawn through masks.
    {"summary", kFlat,
     [](WindowedGame& g) {
         g.openWait(true);
         g.advance(3000);
     }},
    {"zizizozod", kFlat,
     [](WindowedGame& g) {
         g.openWait(false);
         g.advance(3000);
         g.tapOn("xqZizizOzod");
         g.advance(3000);
     }},
};

INSTANTIATE_TEST_SUITE_P(Screens, Renderers, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
