#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string_view>

#include "engine/display/fonts.hpp"
#include "engineFixture.hpp"

using namespace engine;
using enginetest::blue;
using enginetest::green;
using enginetest::HeadlessEngine;
using enginetest::red;

TEST(DisplayMetrics, scaleModeAndScreenOriginFollowTheScreenShape)
{
    struct Row
    {
        int width, height;
        ScaleMode mode;
        float scale, originX, originY;
        LetterBoxAbove rule = kPhoneScreens;
    };
    // pixel size -> scale mode, pixels per unit, content x and y of the screen's top-left corner
    const Row rows[] = {
        {1280, 720, ScaleMode::letterBox, 1.875f, -85.333f, 0},   // 16:9: the visible area is 682.7 wide
        {1024, 768, ScaleMode::zoomEven, 2, 0, 0},                // 4:3: the content area's own shape
        {1152, 768, ScaleMode::zoomEven, 2.25f, 0, 21.333f},      // 3:2 is exactly 1.5: zoomed, top cropped
        {1510, 1000, ScaleMode::letterBox, 2.6042f, -33.92f, 0},  // 1.51: letterBox
        {720, 1280, ScaleMode::letterBox, 1.40625f, 0, -263.11f}, // held upright: the long side still counts
        // a desktop window letterboxes as soon as it is wider than 4:3, so nothing at the bottom is cut
        {1152, 768, ScaleMode::letterBox, 2, -32, 0, kDesktopWindows},
        {1025, 768, ScaleMode::letterBox, 2, -0.25f, 0, kDesktopWindows},
        {1024, 768, ScaleMode::zoomEven, 2, 0, 0, kDesktopWindows},
        {1280, 1024, ScaleMode::zoomEven, 2.6667f, 16, 0, kDesktopWindows}, // 5:4: a strip off each side
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        const DisplayMetrics m = computeMetrics(row.width, row.height, row.rule);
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
    struct Probe
    {
        int x, y;
        Uint32 colour;
    };
    struct Case
    {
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
        {1024,
         768,
         {{0, 0, 0x00ff00},
          {19, 0, 0x00ff00},
          {20, 0, 0xff0000},
          {199, 199, 0xff0000},
          {201, 201, 0x0000ff},
          {279, 279, 0x0000ff},
          {281, 281, 0xff0000},
          {1023, 767, 0xff0000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        HeadlessEngine h(c.width, c.height);
        buildScene(h);
        const auto file = h.dir.path / "frame.png";
        ASSERT_TRUE(h.engine->screenshot(file));
        SDL_Surface* png = IMG_Load(file.c_str());
        ASSERT_NE(png, nullptr);
        EXPECT_EQ(png->format->Amask, 0u) << "a screenshot holds the opaque picture the window showed";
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

TEST(Render, tapAreasTakeTouchesWithoutBeingDrawn)
{
    // alpha -> whether a white area over black shows; every one of them takes the tap
    struct Row
    {
        float alpha;
        bool hitOnly;
        bool drawn;
    };
    for (const Row row :
         {Row{0.01f, false, false}, Row{0.005f, false, false}, Row{1, true, false}, Row{0.02f, false, true}}) {
        SCOPED_TRACE(std::to_string(row.alpha) + (row.hitOnly ? " hit-only" : ""));
        HeadlessEngine h(512, 384);
        auto area = h.display().newRect(h.stage(), 256, 192, 200, 200);
        area->setFillColor(1, 1, 1);
        area->alpha = row.alpha;
        area->isHitOnly = row.hitOnly;
        int taps = 0;
        area->addTouchListener([&](const TouchEvent& e) {
            taps += e.phase == Phase::ended;
            return true;
        });
        h.grab();
        EXPECT_EQ(h.at(256, 192) != 0, row.drawn);
        h.engine->input().injectTap({256, 192});
        h.engine->runFrame();
        EXPECT_EQ(taps, 1);
    }
}

TEST(Render, aPictureDrawnAtAnotherSizeIsScaledOnceAndLooksTheSame)
{
    // A 1280 x 720 window shows @2x pictures at 0.9375 of their pixels.
    HeadlessEngine h(1280, 720);
    h.writeImage("images/stripes@2x.png", 300, 120, [](int x, int y) {
        return 0xff000000u | Uint32((x * 7) & 255) << 16 | Uint32((y * 5) & 255) << 8 | Uint32((x ^ y) & 255);
    });
    h.writeImage("images/glass@2x.png", 100, 100, [](int x, int) { return Uint32(x * 2) << 24 | 0xffffffu; });
    auto opaque = h.display().newImage(h.stage(), "images/stripes.png");
    opaque->x = 200;
    opaque->y = 150;
    auto glass = h.display().newImage(h.stage(), "images/glass.png");
    glass->x = 200;
    glass->y = 150;
    h.grab(); // decoded and scaled as it draws
    EXPECT_TRUE(opaque->texture()->isOpaque());
    EXPECT_FALSE(glass->texture()->isOpaque());
    const SurfacePtr first = std::move(h.frame);
    for (int i = 0; i < 3; ++i)
        h.grab(); // from the copies scaled once
    ASSERT_TRUE(first && h.frame);
    for (int y = 0; y < 720; ++y)
        ASSERT_EQ(0, std::memcmp(static_cast<const Uint8*>(first->pixels) + y * first->pitch,
                                 static_cast<const Uint8*>(h.frame->pixels) + y * h.frame->pitch, 1280 * 4))
            << "row " << y;
    // The glass, white at three quarters near its right edge, still blends over the opaque stripes.
    const Uint32 glassy = h.at(200 + 24, 150);
    EXPECT_GT(red(glassy), 180);
    EXPECT_GT(green(glassy), 180);
    EXPECT_GT(blue(glassy), 180);
}

TEST(Render, aPictureIsDecodedWhenFirstDrawnAndItsFullSizeGoesOnceACopyAtItsDrawnSizeExists)
{
    HeadlessEngine h(1280, 720); // @2x pictures show at 0.9375 of their pixels
    const auto paint = [](int x, int y) {
        return 0xff000000u | Uint32((x * 3) & 255) << 16 | Uint32((y * 7) & 255) << 8 | Uint32((x + y) & 255);
    };
    h.writeImage("images/ramp@2x.png", 320, 160, paint);
    auto scaled = h.display().newImage(h.stage(), "images/ramp.png");
    scaled->x = 200;
    scaled->y = 150;
    engine::Texture& texture = *scaled->texture();
    const long long full = 4ll * 320 * 160;
    EXPECT_EQ(texture.bytes(), 0); // loaded, measured, not decoded
    EXPECT_EQ(texture.pixelWidth(), 320);
    h.grab(); // decoded, and the copy at the drawn size made from the pixels, which stay until the next draw
    EXPECT_GT(texture.bytes(), full);
    const SurfacePtr first = std::move(h.frame);
    h.grab(); // drawn at that size again: the full-size pixels go
    EXPECT_GT(texture.bytes(), 0);
    EXPECT_LT(texture.bytes(), full);
    for (int i = 0; i < 3; ++i)
        h.grab();
    EXPECT_LT(texture.bytes(), full); // drawn from the copy alone
    for (int y = 0; y < 720; ++y)
        ASSERT_EQ(0, std::memcmp(static_cast<const Uint8*>(first->pixels) + y * first->pitch,
                                 static_cast<const Uint8*>(h.frame->pixels) + y * h.frame->pitch, 1280 * 4))
            << "row " << y;

    // Drawn pixel for pixel elsewhere, it needs the full size again: decoded from the file, unchanged.
    auto exact = h.display().newImage(h.stage(), "images/ramp.png");
    exact->width = 160 / 0.9375f;
    exact->height = 80 / 0.9375f;
    exact->x = 400;
    exact->y = 200;
    h.grab();
    EXPECT_GE(texture.bytes(), full);
    const auto p = h.display().metrics().contentToPixels().apply(engine::Point{exact->x, exact->y});
    const int x0 = static_cast<int>(std::lround(p.x)) - 160, y0 = static_cast<int>(std::lround(p.y)) - 80;
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{200, 33}, std::pair{319, 159}})
        EXPECT_EQ(h.pixel(x0 + x, y0 + y), paint(x, y) & 0xffffffu) << x << "," << y;
}

TEST(Render, aPictureScrollingOnFractionsOfAPixelKeepsItsTwoWidthsAndNotItsFullSize)
{
    HeadlessEngine h(1280, 720); // 330 px at 0.9375 is 309.375: its edges round to 309 or 310 px apart
    h.writeImage("images/stars@2x.png", 330, 160,
                 [](int x, int y) { return 0xff000000u | Uint32((x * 5) & 255) << 16 | Uint32((y * 3) & 255); });
    auto stars = h.display().newImage(h.stage(), "images/stars.png");
    stars->y = 150;
    engine::Texture& texture = *stars->texture();
    const long long full = 4ll * 330 * 160, copy = 4ll * 310 * 150;
    for (int i = 0; i < 24; ++i) {
        stars->x = 200 + 0.2f * float(i % 5);
        h.grab();
    }
    EXPECT_GT(texture.bytes(), copy);        // a copy at each width
    EXPECT_LT(texture.bytes(), full + copy); // and the full size gone
    for (int i = 0; i < 10; ++i) {
        stars->x = 300 + 0.2f * float(i % 5);
        h.grab(); // both widths again, from the copies alone
        EXPECT_LT(texture.bytes(), full + copy) << i;
    }
}

namespace {

engine::SurfacePtr frameOf(HeadlessEngine& h)
{
    return h.engine->video().readPixels();
}

bool samePixels(SDL_Surface* a, SDL_Surface* b, std::string& where)
{
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) {
            if ((ra[x] & 0xffffff) != (rb[x] & 0xffffff)) {
                where = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                return false;
            }
        }
    }
    return true;
}

long long redrawnArea(HeadlessEngine& h)
{
    long long total = 0;
    for (const SDL_Rect& r : h.display().lastRedrawn())
        total += static_cast<long long>(r.w) * r.h;
    return total;
}

} // namespace

TEST(Render, aPictureFirstDrawnScaledIsCopiedFromItsFileAsTheRendererWouldScaleIt)
{
    // The same pictures twice: from files, copied at their drawn size straight from the decoded pixels;
    // and made from pixels in memory, drawn scaled by the renderer first and from its own copy after.
    const auto stripes = [](int x, int y) {
        return 0xff000000u | Uint32((x * 7) & 255) << 16 | Uint32((y * 5) & 255) << 8 | Uint32((x ^ y) & 255);
    };
    const auto glass = [](int x, int y) {
        return Uint32((x * 2 + y) & 255) << 24 | Uint32((x * 3) & 255) << 8 | 0xc0u;
    };
    HeadlessEngine files(1280, 720), memory(1280, 720);
    files.writeImage("images/stripes@2x.png", 300, 120, stripes);
    files.writeImage("images/glass@2x.png", 120, 100, glass);
    for (const char* name : {"images/stripes", "images/glass"}) {
        auto fromFile = files.display().newImage(files.stage(), std::string(name) + ".png");
        const auto file = files.dir.path / "resources" / (std::string(name) + "@2x.png");
        SurfacePtr decoded{
            SDL_ConvertSurfaceFormat(SurfacePtr{IMG_Load(file.c_str())}.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
        ASSERT_TRUE(decoded);
        auto texture =
            std::make_shared<Texture>(memory.engine->video().renderer(), memory.engine->video().rendererLife(),
                                      std::move(decoded), 2.0f, Sampling::linear, std::string{}, false);
        auto inMemory = std::make_shared<Image>(texture);
        memory.stage().insert(inMemory);
        for (DisplayObject* o :
             {static_cast<DisplayObject*>(fromFile.get()), static_cast<DisplayObject*>(inMemory.get())}) {
            o->x = 200;
            o->y = 150;
        }
    }
    std::string where;
    files.grab();
    memory.grab(); // scaled as it draws
    EXPECT_TRUE(samePixels(files.frame.get(), memory.frame.get(), where)) << "first frame, at " << where;
    for (int i = 0; i < 3; ++i) {
        files.grab();
        memory.grab(); // from the renderer's copies
    }
    EXPECT_TRUE(samePixels(files.frame.get(), memory.frame.get(), where)) << "later frames, at " << where;
    EXPECT_TRUE(files.lines.empty());
}

TEST(Render, thePixelsThatMadeAFirstCopyServeAnotherSizeAskedNextWithoutDecodingAgain)
{
    HeadlessEngine h(1280, 720);
    const auto paint = [](int x, int y) {
        return 0xff000000u | Uint32((x * 3) & 255) << 16 | Uint32((y * 7) & 255) << 8 | Uint32((x + y) & 255);
    };
    h.writeImage("images/ramp@2x.png", 320, 160, paint);
    auto image = h.display().newImage(h.stage(), "images/ramp.png");
    image->x = 400;
    image->y = 200;
    h.grab(); // copied at 0.9375 from the decoded pixels
    std::filesystem::remove(h.dir.path / "resources" / "images" / "ramp@2x.png");
    image->width = 160 / 0.9375f; // now pixel for pixel: the full size, made from the pixels kept
    image->height = 80 / 0.9375f;
    h.grab();
    EXPECT_TRUE(h.lines.empty()) << h.lines.front();
    const auto p = h.display().metrics().contentToPixels().apply(engine::Point{image->x, image->y});
    const int x0 = static_cast<int>(std::lround(p.x)) - 160, y0 = static_cast<int>(std::lround(p.y)) - 80;
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{200, 33}, std::pair{319, 159}})
        EXPECT_EQ(h.pixel(x0 + x, y0 + y), paint(x, y) & 0xffffffu) << x << "," << y;
    EXPECT_LT(image->texture()->bytes(), 2 * 4ll * 320 * 160); // the full size and the copy, the pixels gone
}

TEST(Render, aFrameRedrawnInPartsEqualsTheFrameDrawnWhole)
{
    HeadlessEngine h(1280, 720);
    Display& d = h.display();
    h.writeImage("images/stripes@2x.png", 600, 300, [](int x, int y) {
        return 0xff000000u | Uint32((x * 7) & 255) << 16 | Uint32((y * 5) & 255) << 8 | Uint32((x ^ y) & 255);
    });
    h.writeImage("images/glass@2x.png", 100, 100,
                 [](int x, int y) { return Uint32(x * 2) << 24 | Uint32(y * 9) << 8 | 0xff; });
    auto back = d.newImage(d.stage(), "images/stripes.png");
    back->x = 256;
    back->y = 192;
    auto box = d.newContainer(d.stage(), 120, 80);
    box->x = 120;
    box->y = 100;
    auto inBox = d.newRect(*box, 30, 0, 100, 30);
    inBox->setFillColor(0.2f, 0.9f, 0.4f, 0.6f);
    auto turned = d.newRect(d.stage(), 380, 260, 60, 14);
    turned->setFillColor(1, 0.5f, 0);
    turned->rotation = 30;
    auto glass = d.newImage(d.stage(), "images/glass.png");
    glass->x = 300;
    glass->y = 150;
    auto dot = d.newCircle(d.stage(), 60, 320, 12);
    dot->setFillColor(0.3f, 0.3f, 1);
    auto shade = d.newRect(d.stage(), 256, 300, 512, 60);
    shade->setFillColor(0, 0, 0, 0.6f);

    // Each step changes the scene a little; the frame drawn in parts must be the one drawn whole.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"nothing", [] {}},
        {"a sub-pixel move", [&] { glass->x += 0.05f; }},
        {"a move", [&] { glass->x += 7; }},
        {"a fade", [&] { inBox->alpha = 0.4f; }},
        {"under the clip", [&] { inBox->x += 25; }},
        {"a turn", [&] { turned->rotation += 12; }},
        {"a tint", [&] { dot->setFillColor(1, 0.2f, 0.2f); }},
        {"to the front", [&] { back->toFront(); }},
        {"to the back again", [&] { back->toBack(); }},
        {"hidden", [&] { glass->isVisible = false; }},
        {"removed", [&] { dot->removeSelf(); }},
        {"added",
         [&] {
             auto extra = d.newRect(d.stage(), 200, 200, 30, 30);
             extra->setFillColor(1, 1, 1, 0.5f);
         }},
        {"the background moved", [&] { back->y += 3; }},
    };
    h.grab();
    h.grab(); // the pictures' scaled copies are made on the second frame
    for (const auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        change();
        const bool shown = d.render();
        const SurfacePtr parts = frameOf(h);
        const long long redrawn = redrawnArea(h);
        d.invalidate();
        EXPECT_TRUE(d.render());
        const SurfacePtr whole = frameOf(h);
        ASSERT_TRUE(parts && whole);
        std::string where;
        EXPECT_TRUE(samePixels(parts.get(), whole.get(), where)) << "first difference at " << where;
        if (std::string_view(name) == "nothing" || std::string_view(name) == "a sub-pixel move") {
            EXPECT_FALSE(shown);
            EXPECT_EQ(redrawn, 0);
        } else {
            EXPECT_TRUE(shown);
        }
        if (std::string_view(name) == "a tint") {
            EXPECT_LT(redrawn, 1280 * 720 / 50); // the circle's box, not the screen
        }
    }
    // A frame after a whole one with no change draws nothing.
    EXPECT_FALSE(d.render());
}

namespace {

const auto kRamp = [](int x, int y) {
    return 0xff000000u | Uint32((x * 3) & 255) << 16 | Uint32((y * 7) & 255) << 8 | Uint32((x + y) & 255);
};

} // namespace

TEST(Render, aPictureFadedOutBeforeItShowsIsDecodedAheadAndShowsTheSame)
{
    HeadlessEngine h(1280, 720); // @2x pictures show at 0.9375 of their pixels
    Display& d = h.display();
    h.writeImage("images/ramp@2x.png", 320, 160, kRamp);
    {
        // A file whose header is whole and whose pixels are not.
        h.writeImage("images/broken@2x.png", 64, 64, kRamp);
        const auto file = h.dir.path / "resources" / "images" / "broken@2x.png";
        std::filesystem::resize_file(file, 40);
    }
    auto ramp = d.newImage(d.stage(), "images/ramp.png");
    ramp->width = 160 / 0.9375f; // drawn pixel for pixel
    ramp->height = 80 / 0.9375f;
    ramp->x = 300;
    ramp->y = 200;
    ramp->alpha = 0; // to fade in
    auto broken = d.newImage(d.stage(), "images/broken.png");
    broken->alpha = 0;
    auto twice = d.newImage(d.stage(), "images/ramp.png"); // the same texture, faded out twice
    twice->alpha = 0;
    h.writeImage("images/hidden@2x.png", 64, 64, kRamp);
    auto hidden = d.newImage(d.stage(), "images/hidden.png"); // hidden, or loaded and never shown: left alone
    hidden->isVisible = false;
    h.grab(); // nothing drawn: the faded ones are handed to the decoder after the frame
    d.decoder().waitUntilIdle();
    EXPECT_TRUE(hidden->texture()->awaitsDecoding());
    EXPECT_EQ(d.decoder().heldBytes(), 4ll * 320 * 160);  // the broken file holds nothing
    EXPECT_EQ(ramp->texture()->bytes(), 4ll * 320 * 160); // the waiting pixels count in the cache's budget

    ramp->alpha = 1;
    broken->alpha = 1;
    h.grab();
    EXPECT_EQ(d.decoder().heldBytes(), 0);
    const auto p = d.metrics().contentToPixels().apply(engine::Point{ramp->x, ramp->y});
    const int x0 = static_cast<int>(std::lround(p.x)) - 160, y0 = static_cast<int>(std::lround(p.y)) - 80;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{10, 10}, std::pair{200, 33}, std::pair{319, 159}})
        EXPECT_EQ(h.pixel(x0 + x, y0 + y), kRamp(x, y) & 0xffffffu) << x << "," << y;
    int decodeErrors = 0;
    for (const auto& line : h.lines)
        decodeErrors += line.starts_with("ENGINE: Could not decode the image") ? 1 : 0;
    EXPECT_EQ(decodeErrors, 1);
    EXPECT_FALSE(broken->texture()->isValid());

    // Pictures drawn in the frame that shows them first are decoded there and never queued.
    h.writeImage("images/other@2x.png", 32, 32, kRamp);
    auto other = d.newImage(d.stage(), "images/other.png");
    h.grab();
    d.decoder().waitUntilIdle();
    EXPECT_EQ(d.decoder().heldBytes(), 0);
    EXPECT_FALSE(other->texture()->awaitsDecoding());
}

TEST(Render, theDecoderKeepsWithinItsBudgetAndWhatItHasNotBegunIsDecodedWhereAsked)
{
    HeadlessEngine h;
    h.writeImage("images/a.png", 100, 50, kRamp);
    h.writeImage("images/b.png", 80, 40, kRamp);
    const std::string dir = (h.dir.path / "resources" / "images").string();
    const long long a = 4ll * 100 * 50, b = 4ll * 80 * 40;
    Decoder decoder(a + b - 1); // room for one at a time
    auto jobA = decoder.request(dir + "/a.png", a);
    auto jobB = decoder.request(dir + "/b.png", b);
    auto missing = decoder.request(dir + "/none.png", 1000);
    decoder.waitUntilIdle();
    EXPECT_EQ(decoder.heldBytes(), a); // b waits for room
    EXPECT_EQ(jobB->heldBytes(), 0);

    const SurfacePtr pixelsA = jobA->take();
    ASSERT_TRUE(pixelsA);
    EXPECT_EQ(pixelsA->w, 100);
    EXPECT_EQ(pixelsA->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(static_cast<const Uint32*>(pixelsA->pixels)[3], kRamp(3, 0));
    EXPECT_FALSE(jobA->take()); // once only
    decoder.waitUntilIdle();    // now b is decoded, and the missing file fails
    EXPECT_EQ(decoder.heldBytes(), b);
    EXPECT_FALSE(missing->take());
    jobB.reset(); // dropped with its pixels
    EXPECT_EQ(decoder.heldBytes(), 0);

    // Asked for while the budget is full, a picture is decoded by whoever needs it.
    auto big = decoder.request(dir + "/a.png", a);
    auto queued = decoder.request(dir + "/b.png", b);
    decoder.waitUntilIdle();
    const SurfacePtr here = queued->take();
    ASSERT_TRUE(here);
    EXPECT_EQ(here->w, 80);
    EXPECT_EQ(decoder.heldBytes(), a);
}

TEST(Render, aFrameInWhichNothingChangedIsNotDrawnAndEveryChangeIsSeen)
{
    HeadlessEngine h(512, 384);
    Display& d = h.display();
    d.fonts().registerFont("Quicksand Bold", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf");
    h.writeImage("images/ramp.png", 64, 48, kRamp);
    h.writeImage("images/sheet.png", 40, 20, [](int x, int y) {
        return 0xff000000u | Uint32(20 * (1 + x / 10 + 4 * (y / 10))) << 8 | Uint32(x * 6);
    });
    h.writeImage("images/veiled.png", 64, 48, kRamp);
    h.writeImage("images/soft.png", 32, 32, [](int x, int) { return 0xff000000u | Uint32(x * 8) * 0x010101u; });
    auto group = d.newGroup(d.stage());
    auto picture = d.newImageRect(*group, "images/ramp.png", 96, 72); // drawn at another size: a kept copy
    picture->x = 80;
    picture->y = 60;
    auto sheet = d.newImageSheet("images/sheet.png", {.frameWidth = 10, .frameHeight = 10, .numFrames = 8});
    auto sprite = d.newSprite(*group, sheet, {{.name = "a", .start = 1, .count = 8}});
    sprite->x = 200;
    sprite->y = 60;
    auto box = d.newRect(*group, 300, 60, 60, 40);
    box->setFillColor(0.8f, 0.3f, 0.1f);
    auto dot = d.newCircle(*group, 400, 60, 20);
    auto text = d.newText(*group, {.text = "Vantorel", .x = 120, .y = 200, .font = "Quicksand Bold", .fontSize = 24});
    auto frame = d.newContainer(*group, 80, 60);
    frame->x = 300;
    frame->y = 200;
    auto inFrame = d.newRect(*frame, 0, 0, 120, 20);
    auto veiled = d.newImage(*group, "images/veiled.png");
    veiled->x = 420;
    veiled->y = 220;
    veiled->mask = d.newMask("images/soft.png");

    // Every field that changes what is drawn, of every kind of object: none may leave the frame as it was
    // (the ones that stop an object being drawn come last).
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"x", [&] { picture->x += 1; }},
        {"y", [&] { box->y += 1; }},
        {"xScale", [&] { dot->xScale = 1.5f; }},
        {"yScale", [&] { dot->yScale = 0.5f; }},
        {"rotation", [&] { box->rotation = 20; }},
        {"alpha", [&] { text->alpha = 0.5f; }},
        {"anchorX", [&] { box->anchorX = 0; }},
        {"anchorY", [&] { picture->anchorY = 0; }},
        {"fill", [&] { picture->setFillColor(1, 0.5f, 0.5f); }},
        {"maskX", [&] { veiled->maskX = 6; }},
        {"maskY", [&] { veiled->maskY = 5; }},
        {"maskScaleX", [&] { veiled->maskScaleX = 1.5f; }},
        {"maskScaleY", [&] { veiled->maskScaleY = 0.7f; }},
        {"the group moved", [&] { group->x += 3; }},
        {"the group faded", [&] { group->alpha = 0.7f; }},
        {"a child added", [&] { d.newRect(*group, 40, 300, 20, 20); }},
        {"a child to the front", [&] { picture->toFront(); }},
        {"a picture's width", [&] { picture->width = 80; }},
        {"a picture's height", [&] { picture->height = 50; }},
        {"a filter", [&] { picture->setFilter(FilterKind::desaturate); }},
        {"a filter's parameter", [&] { picture->filter.intensity = 0.5f; }},
        {"a sprite's frame", [&] { sprite->setFrame(3); }},
        {"a rect's width", [&] { box->width = 70; }},
        {"a rect's height", [&] { box->height = 30; }},
        {"a gradient",
         [&] {
             box->setFillGradient({1, 0, 0, 1}, {0, 0, 1, 1});
         }},
        {"a stroke", [&] { box->strokeWidth = 2; }},
        {"a stroke's colour",
         [&] {
             box->strokeColor = {0, 1, 0, 1};
         }},
        {"a radius", [&] { dot->radius = 25; }},
        {"a text", [&] { text->setText("Console"); }},
        {"a text's size", [&] { text->setFontSize(30); }},
        {"a text's gradient",
         [&] {
             text->setFillGradient({1, 1, 0, 1}, {0, 1, 1, 1});
         }},
        {"a container's width", [&] { frame->width = 100; }},
        {"a container's height", [&] { frame->height = 40; }},
        {"inside a container", [&] { inFrame->x += 4; }},
        {"mask", [&] { box->mask = d.newMask("images/soft.png"); }},
        {"isHitOnly", [&] { box->isHitOnly = true; }},
        {"isVisible", [&] { dot->isVisible = false; }},
        {"a child removed", [&] { dot->removeSelf(); }},
    };
    d.setCheckUnchanged(true);
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Drawn until it settles (copies at their drawn size are made at the second frame).
        for (int i = 0; i < 3; ++i)
            d.render();
        const long before = d.framesUnchanged();
        d.render();
        ASSERT_EQ(d.framesUnchanged(), before + 1) << "a settled frame is taken for unchanged";
        ASSERT_EQ(d.missedChanges(), 0) << "and it was";
        change();
        d.render();
        EXPECT_EQ(d.framesUnchanged(), before + 1) << "the change was not seen";
        const SurfacePtr parts = frameOf(h);
        d.invalidate();
        d.render();
        const SurfacePtr whole = frameOf(h);
        std::string where;
        ASSERT_TRUE(parts && whole);
        EXPECT_TRUE(samePixels(parts.get(), whole.get(), where)) << "first difference at " << where;
    }
    EXPECT_EQ(d.missedChanges(), 0);

    // Setting a field to the value it has changes nothing; a picture that waves with the clock always does.
    for (int i = 0; i < 3; ++i)
        d.render();
    long before = d.framesUnchanged();
    text->setText("Console");
    box->x = box->x;
    d.render();
    EXPECT_EQ(d.framesUnchanged(), before + 1);
    picture->filter = Filter{.kind = FilterKind::wobble, .amplitude = 8};
    for (int i = 0; i < 5; ++i) {
        h.engine->runFrame(16);
    }
    before = d.framesUnchanged();
    h.engine->runFrame(16);
    EXPECT_EQ(d.framesUnchanged(), before);
    EXPECT_EQ(d.missedChanges(), 0);
}

TEST(Render, aPictureDrawnEnlargedAtTwoWidthsInOneFrameKeepsACopyAtEachAndTheFrameSettles)
{
    // 401 px at 1.875 is 751.875: placed on fractions of a pixel, the two bands round to 751 and 752 px,
    // and one copy at either size is more than twice the picture (a scrolling backdrop's two tiles).
    HeadlessEngine h(1280, 720);
    Display& d = h.display();
    h.writeImage("images/band.png", 401, 100, kRamp);
    auto upper = d.newImage(d.stage(), "images/band.png");
    upper->x = 220;
    upper->y = 100;
    auto lower = d.newImage(d.stage(), "images/band.png");
    lower->x = 220.25f;
    lower->y = 300;
    d.setCheckUnchanged(true);
    for (int i = 0; i < 4; ++i)
        d.render();
    std::set<int> widths;
    for (const DrawOp& op : d.lastFrame())
        widths.insert(op.dst.w);
    ASSERT_EQ(widths, (std::set<int>{751, 752}));

    const long before = d.framesUnchanged();
    for (int i = 0; i < 3; ++i)
        d.render();
    EXPECT_EQ(d.framesUnchanged(), before + 3);
    EXPECT_EQ(d.missedChanges(), 0) << "a copy the frame before made went, so the frame drew otherwise";
}

TEST(Decoder, everyKindOfPictureComesOutInArgbAsTheConverterWouldMakeIt)
{
    enginetest::TempDir dir;
    const auto paint = [](int x, int y) {
        return Uint32((x * 9 + y) & 255) << 24 | Uint32((x * 3) & 255) << 16 | Uint32((y * 7) & 255) << 8 |
               Uint32((x + 2 * y) & 255);
    };
    struct Kind
    {
        const char* name;
        Uint32 format; // of the surface saved, which sets the file's colour type
    };
    for (const Kind& kind : {Kind{"alpha", SDL_PIXELFORMAT_ARGB8888}, Kind{"rgb", SDL_PIXELFORMAT_RGB24},
                             Kind{"palette", SDL_PIXELFORMAT_INDEX8}}) {
        SurfacePtr argb{SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_ARGB8888)};
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x)
                static_cast<Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x] = paint(x, y);
        SurfacePtr saved;
        if (kind.format == SDL_PIXELFORMAT_INDEX8) {
            saved.reset(SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 8, SDL_PIXELFORMAT_INDEX8));
            SDL_Color colours[256];
            for (int i = 0; i < 256; ++i)
                colours[i] = {Uint8(i), Uint8(255 - i), Uint8(i * 5), 255};
            SDL_SetPaletteColors(saved->format->palette, colours, 0, 256);
            for (int y = 0; y < saved->h; ++y)
                for (int x = 0; x < saved->w; ++x)
                    static_cast<Uint8*>(saved->pixels)[y * saved->pitch + x] = Uint8(x * 7 + y);
        } else {
            saved.reset(SDL_ConvertSurfaceFormat(argb.get(), kind.format, 0));
        }
        const auto file = dir.path / (std::string(kind.name) + ".png");
        ASSERT_EQ(IMG_SavePNG(saved.get(), file.c_str()), 0) << kind.name;

        SurfacePtr loaded{IMG_Load(file.c_str())};
        ASSERT_TRUE(loaded) << kind.name;
        SurfacePtr expected{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
        bool opaque = true;
        SurfacePtr decoded = Decoder::decodeFile(file.string(), &opaque);
        ASSERT_TRUE(decoded && expected) << kind.name;
        ASSERT_EQ(decoded->format->format, SDL_PIXELFORMAT_ARGB8888) << kind.name;
        ASSERT_EQ(decoded->w, expected->w);
        ASSERT_EQ(decoded->h, expected->h);
        for (int y = 0; y < decoded->h; ++y)
            ASSERT_EQ(0, std::memcmp(static_cast<const Uint8*>(decoded->pixels) + y * decoded->pitch,
                                     static_cast<const Uint8*>(expected->pixels) + y * expected->pitch,
                                     static_cast<std::size_t>(decoded->w) * 4))
                << kind.name << ", row " << y;
        EXPECT_EQ(opaque, kind.format != SDL_PIXELFORMAT_ARGB8888) << kind.name;
        // Still a surface of its own: drawn, filtered and freed like any other.
        SurfacePtr copy{SDL_DuplicateSurface(decoded.get())};
        EXPECT_TRUE(copy) << kind.name;
    }
}
