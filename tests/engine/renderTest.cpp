#include <gtest/gtest.h>

#include <cmath>

#include "engineFixture.hpp"

using namespace engine;
using enginetest::HeadlessEngine;

TEST(DisplayMetrics, scaleModeAndScreenOriginFollowTheScreenShape)
{
    struct Row {
        int width, height;
        ScaleMode mode;
        float scale, originX, originY;
    };
    // pixel size -> scale mode, pixels per unit, content x and y of the screen's top-left corner
    const Row rows[] = {
        {1280, 720, ScaleMode::letterBox, 1.875f, -85.333f, 0},  // 16:9: the visible area is 682.7 wide
        {1024, 768, ScaleMode::zoomEven, 2, 0, 0},               // 4:3: the content area's own shape
        {1152, 768, ScaleMode::zoomEven, 2.25f, 0, 21.333f},     // 3:2 is exactly 1.5: zoomed, top cropped
        {1510, 1000, ScaleMode::letterBox, 2.6042f, -33.92f, 0}, // 1.51: letterBox
        {720, 1280, ScaleMode::letterBox, 1.40625f, 0, -263.11f}, // held upright: the long side still counts
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        const DisplayMetrics m = computeMetrics(row.width, row.height);
        EXPECT_EQ(m.scaleMode, row.mode);
        EXPECT_NEAR(m.scale, row.scale, 1e-3);
        EXPECT_NEAR(m.screenOriginX, row.originX, 1e-2);
        EXPECT_NEAR(m.screenOriginY, row.originY, 1e-2);
    }
}

TEST(DisplayMetrics, imageDensityFromTheContentScale)
{
    EXPECT_EQ(computeMetrics(512, 384).imageDensity(), 1);
    EXPECT_EQ(computeMetrics(767, 575).imageDensity(), 1); // scale 1.497
    EXPECT_EQ(computeMetrics(768, 576).imageDensity(), 2); // 1.5
    EXPECT_EQ(computeMetrics(1535, 1151).imageDensity(), 2);
    EXPECT_EQ(computeMetrics(1536, 1152).imageDensity(), 4); // 3
}

TEST(DisplayMetrics, screenOriginClampRaisesOnlyWhatIsBeyondIt)
{
    // raw -128 on a 2:1 screen is used as -85; -40 stays -40
    for (auto [width, raw, used] : {std::tuple{1440, -128.0f, -85.0f}, std::tuple{1110, -40.0f, -40.0f}}) {
        HeadlessEngine h(width, 720);
        h.display().clampScreenOriginX(-85);
        EXPECT_NEAR(h.display().rawScreenOriginX(), raw, 1e-3);
        EXPECT_NEAR(h.display().screenOriginX(), used, 1e-3);
    }
}

namespace {

// The test scene: a red content area, a green strip at the clamped left edge of the screen, a
// blue square at content (100, 100) - (140, 140).
void buildScene(HeadlessEngine& h)
{
    Display& d = h.display();
    d.clampScreenOriginX(-85);
    auto content = d.newRect(d.stage(), 256, 192, 512, 384);
    content->setFillColor(1, 0, 0);
    auto strip = d.newRect(d.stage(), d.screenOriginX(), 192, 10, 384);
    strip->anchorX = 0;
    strip->setFillColor(0, 1, 0);
    auto square = d.newRect(d.stage(), 100, 100, 40, 40);
    square->anchorX = 0;
    square->anchorY = 0;
    square->setFillColor(0, 0, 1);
}

Uint32 pngPixel(SDL_Surface* png, int x, int y)
{
    Uint8 r, g, b;
    SDL_GetRGB(static_cast<const Uint32*>(png->pixels)[y * (png->pitch / 4) + x], png->format, &r, &g, &b);
    return (Uint32(r) << 16) | (Uint32(g) << 8) | b;
}

} // namespace

TEST(Render, headlessFrameSavedAsPngHasTheSceneInPlace)
{
    struct Probe {
        int x, y;
        Uint32 colour;
    };
    struct Case {
        int width, height;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        // 16:9 letterBox: content x 0 at pixel 160, 1.875 pixels a unit; the strip covers -85..-75, so
        // pixel 0 (content -85.3) stays black and pixels 1..18 are green
        {1280,
         720,
         {{0, 360, 0x000000},
          {5, 360, 0x00ff00},
          {18, 360, 0x00ff00},
          {20, 360, 0x000000},
          {161, 1, 0xff0000},
          {160 + 188, 188, 0x0000ff},
          {160 + 262, 262, 0x0000ff},
          {160 + 264, 264, 0xff0000},
          {1119, 719, 0xff0000},
          {1125, 360, 0x000000}}},
        // 4:3 zoomEven: the content fills the screen at 2 pixels a unit; the screen's edge is content 0,
        // so the strip covers pixels 0..19
        {1024, 768, {{0, 0, 0x00ff00}, {19, 0, 0x00ff00}, {20, 0, 0xff0000}, {199, 199, 0xff0000}, {201, 201, 0x0000ff}, {279, 279, 0x0000ff},
                     {281, 281, 0xff0000}, {1023, 767, 0xff0000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        HeadlessEngine h(c.width, c.height);
        buildScene(h);
        const auto file = h.dir.path / "frame.png";
        ASSERT_TRUE(h.engine->screenshot(file));
        SDL_Surface* png = IMG_Load(file.c_str());
        ASSERT_NE(png, nullptr);
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(png);
        ASSERT_EQ(rgb->w, c.width);
        ASSERT_EQ(rgb->h, c.height);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE("pixel " + std::to_string(p.x) + "," + std::to_string(p.y));
            EXPECT_EQ(pngPixel(rgb, p.x, p.y), p.colour);
        }
        SDL_FreeSurface(rgb);
    }
}
