// One frame of 500 animated sprites and 100 glyphs, drawn by SDL's software renderer at 1280 x 720
// (the desktop window's size): the cost of the frame loop's "render" step on a machine without a GPU.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/display/fonts.hpp"
#include "engine/engine.hpp"

namespace {

constexpr int kSprites = 500;
constexpr int kGlyphs = 100;
const char* kFontFile = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

/// A headless engine on a 16:9 screen with a sprite sheet and a glyph sheet in a temporary resource folder.
struct Bench
{
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vantorel-bench-" + std::to_string(::getpid()));
    std::unique_ptr<engine::Engine> engine;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;

    Bench()
    {
        writeSheet("images/sheet@2x.png", 256, 64);  // eight 32 x 32 frames at 2x
        writeSheet("images/glyphs@2x.png", 320, 32); // twenty 8 x 16 glyphs at 2x
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{
            .headless = true, .width = 1280, .height = 720, .resourceDir = dir, .documentsDir = dir / "documents"});
    }
    ~Bench()
    {
        sprites.clear();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void writeSheet(const std::string& name, int w, int h)
    {
        std::filesystem::create_directories((dir / name).parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                    (x + y) % 7 == 0 ? 0u : 0xff000000u | Uint32(x * 40503u) ^ Uint32(y * 2654435761u);
        IMG_SavePNG(s, (dir / name).c_str());
        SDL_FreeSurface(s);
    }
    void addSprites()
    {
        engine::Display& d = engine->display();
        auto sheet = d.newImageSheet("images/sheet.png", {.frameWidth = 32, .frameHeight = 32});
        for (int i = 0; i < kSprites; ++i) {
            auto s = d.newSprite(d.stage(), sheet, {{.name = "spin", .start = 1, .count = 8, .time = 400}});
            s->x = float(-80 + (i * 37) % 680);
            s->y = float(10 + (i * 53) % 360);
            s->rotation = (i % 5 == 0) ? float(i % 90) : 0; // a fifth of them turned
            s->play();
            sprites.push_back(s);
        }
    }
    void addGlyphSprites()
    {
        engine::Display& d = engine->display();
        auto glyphs = d.newImageSheet("images/glyphs.png", {.frameWidth = 8, .frameHeight = 16});
        auto line = d.newGroup(d.stage());
        for (int i = 0; i < kGlyphs; ++i) {
            auto g = d.newSprite(*line, glyphs, {});
            g->setFrame(1 + i % 20);
            g->anchorX = g->anchorY = 0;
            g->x = float(20 + (i % 50) * 9);
            g->y = float(300 + (i / 50) * 18);
            g->setFillColor(0.64f, 0.68f, 0.5f);
        }
    }
    void addTtfGlyphs()
    {
        engine::Display& d = engine->display();
        d.fonts().registerFont("Quicksand Bold", kFontFile);
        for (int i = 0; i < kGlyphs; ++i) {
            const std::string letter(1, char('A' + i % 26));
            d.newText(d.stage(), {.text = letter,
                                  .x = float(20 + (i % 50) * 9),
                                  .y = float(340 + (i / 50) * 18),
                                  .font = "Quicksand Bold",
                                  .fontSize = 14});
        }
    }
};

void frame(benchmark::State& state, Bench& bench)
{
    bench.engine->runFrame(); // first frame uploads and renders texts
    for (auto _ : state)
        bench.engine->runFrame();
    state.SetLabel(bench.engine->video().rendererName() + " 1280x720");
}

void spritesAndBitmapGlyphs(benchmark::State& state)
{
    Bench bench;
    bench.addSprites();
    bench.addGlyphSprites();
    frame(state, bench);
}
BENCHMARK(spritesAndBitmapGlyphs)->Unit(benchmark::kMillisecond);

void spritesAndTtfGlyphs(benchmark::State& state)
{
    Bench bench;
    bench.addSprites();
    bench.addTtfGlyphs();
    frame(state, bench);
}
BENCHMARK(spritesAndTtfGlyphs)->Unit(benchmark::kMillisecond);

/// The same frame without drawing: what the loop costs besides the renderer.
void spritesAndGlyphsWithoutRender(benchmark::State& state)
{
    Bench bench;
    bench.addSprites();
    bench.addGlyphSprites();
    for (auto _ : state)
        bench.engine->display().stage().advanceAnimations(engine::kFrameMs);
}
BENCHMARK(spritesAndGlyphsWithoutRender)->Unit(benchmark::kMicrosecond);

} // namespace
