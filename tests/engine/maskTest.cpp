// Masked objects drawn the quick way (the fully covered part straight into the frame, only the soft bands
// through a layer) against the slow way (the whole box through one layer read back), frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engineFixture.hpp"

using namespace engine;
using enginetest::HeadlessEngine;

namespace {

// 640 x 480: 1.25 pixels a content unit, so edges fall between pixels as they do in the game.
// With a renderer named, a real window drawn by that renderer.
struct Twin : HeadlessEngine
{
    Twin(bool whole, const std::string& renderer) : HeadlessEngine(640, 480)
    {
        if (!renderer.empty()) {
            engine.reset();
            engine = std::make_unique<Engine>(EngineConfig{.headless = false,
                                                           .width = 640,
                                                           .height = 480,
                                                           .resourceDir = dir.path / "resources",
                                                           .documentsDir = dir.path / "documents",
                                                           .renderer = renderer});
        }
        display().setWholeMasks(whole);
        // Soft top and bottom edges over a fully shown middle, like the summary's window.
        writeImage("images/soft.png", 200, 100, [](int, int y) {
            const float edge = std::min(float(y), 100.0f - float(y));
            const auto v = static_cast<Uint32>(std::clamp((edge - 4) / 20.0f, 0.0f, 1.0f) * 255);
            return 0xff000000u | v << 16 | v << 8 | v;
        });
        // A hard-edged window, like the summary's bars.
        writeImage("images/hard.png", 120, 30,
                   [](int x, int y) { return x >= 4 && x < 116 && y >= 4 && y < 26 ? 0xffffffffu : 0xff000000u; });
        // A round soft spot: partial coverage all around, nothing in full at the corners.
        writeImage("images/spot.png", 64, 64, [](int x, int y) {
            const float d = std::hypot(float(x) - 31.5f, float(y) - 31.5f);
            const auto v = static_cast<Uint32>(std::clamp((30 - d) / 12.0f, 0.0f, 1.0f) * 255);
            return 0xff000000u | v << 16 | v << 8 | v;
        });
        // An opaque picture with detail in every pixel, and a see-through one.
        writeImage("images/stars.png", 160, 90, [](int x, int y) {
            return 0xff000000u | Uint32(x * 37 % 256) << 16 | Uint32(y * 53 % 256) << 8 | Uint32((x ^ y) & 255);
        });
        writeImage("images/glass.png", 40, 40, [](int x, int y) {
            return Uint32((x * 6 + y) % 256) << 24 | Uint32(x * 6) << 16 | 0x40u << 8 | Uint32(y * 6);
        });
        auto floor = display().newRect(stage(), 256, 192, 512, 384); // something behind to blend over
        floor->setFillColor(0.3f, 0.5f, 0.2f);
    }
};

struct Case
{
    const char* name;
    // Builds the scene into the engine and returns what moves it on to frame `i`.
    std::function<std::function<void(int)>(Twin&)> build;
};

std::function<void(int)> summaryWindow(Twin& t)
{
    Display& d = t.display();
    auto window = d.newContainer(t.stage(), 300, 150);
    window->x = 250;
    window->y = 180;
    auto backdrop = d.newGroup(*window);
    auto left = d.newImageRect(*backdrop, "images/stars.png", 160, 180);
    auto right = d.newImageRect(*backdrop, "images/stars.png", 160, 180);
    left->anchorX = right->anchorX = 0;
    auto dark = d.newRect(*backdrop, 0, 0, 300, 180);
    dark->setFillColor(0, 0, 0, 0.7f);
    auto glass = d.newImageRect(*window, "images/glass.png", 50, 50);
    auto text = d.newRect(*window, 0, 0, 90, 12);
    text->setFillColor(1, 1, 0.9f, 0.8f);
    window->mask = d.newMask("images/soft.png");
    window->maskScaleX = 1.5f;
    window->maskScaleY = 1.5f;
    return [=](int i) {
        left->x = -160 - float(i) * 0.5f; // the backdrop drifts, the page scrolls through the soft edges
        right->x = -float(i) * 0.5f;
        text->y = 70 - float(i) * 9;
        glass->x = -120 + float(i) * 13.3f;
        glass->y = 40 - float(i) * 7;
    };
}

std::function<void(int)> bar(Twin& t)
{
    Display& d = t.display();
    auto fill = d.newImageRect(t.stage(), "images/stars.png", 120, 30);
    fill->x = 200;
    fill->y = 300;
    fill->mask = d.newMask("images/hard.png");
    return [=](int i) { fill->maskX = -110 + float(i) * 13.7f; };
}

std::function<void(int)> movingSoftMask(Twin& t)
{
    Display& d = t.display();
    auto picture = d.newImageRect(t.stage(), "images/stars.png", 220, 120);
    picture->x = 300;
    picture->y = 200;
    picture->mask = d.newMask("images/soft.png");
    return [=](int i) {
        picture->maskX = float(i) * 7.3f - 20;
        picture->maskY = float(i) * 3.1f - 10;
    };
}

std::function<void(int)> turnedAndScaled(Twin& t)
{
    Display& d = t.display();
    auto picture = d.newImageRect(t.stage(), "images/stars.png", 160, 90);
    picture->x = 250;
    picture->y = 190;
    picture->mask = d.newMask("images/soft.png");
    auto spot = d.newImageRect(t.stage(), "images/stars.png", 100, 100);
    spot->x = 120;
    spot->y = 100;
    spot->mask = d.newMask("images/spot.png");
    spot->maskScaleX = spot->maskScaleY = 1.4f;
    picture->rotation = 17;
    picture->xScale = 1.3f;
    picture->yScale = 0.9f;
    return [=](int i) {
        picture->x = 250 + float(i) * 4.7f;
        spot->x = 120 + float(i) * 3.3f;
    };
}

std::function<void(int)> maskedGroup(Twin& t)
{
    Display& d = t.display();
    auto group = d.newGroup(t.stage());
    group->x = 260;
    group->y = 200;
    auto back = d.newImageRect(*group, "images/stars.png", 240, 140);
    auto glass = d.newImageRect(*group, "images/glass.png", 60, 60);
    auto inner = d.newImageRect(*group, "images/stars.png", 80, 80); // a masked object inside a masked one
    inner->mask = d.newMask("images/spot.png");
    group->mask = d.newMask("images/soft.png");
    group->maskScaleX = 1.2f;
    return [=](int i) {
        glass->x = -100 + float(i) * 21;
        glass->y = -60 + float(i) * 11;
        inner->x = 60 - float(i) * 9;
        group->x = 260 + float(i % 3);    // the whole group moves now and then, its mask with it
        group->alpha = i == 5 ? 0.6f : 1; // a fade goes through one layer either way
    };
}

} // namespace

namespace {

void compareTheWays(const std::string& renderer)
{
    const Case cases[] = {{"summary window", summaryWindow},
                          {"bar with a moving mask", bar},
                          {"soft mask moving", movingSoftMask},
                          {"turned and scaled", turnedAndScaled},
                          {"masked group", maskedGroup}};
    constexpr int kFrames = 9;
    // Frames 3 and 4 are the same: a masked object that did not change draws from what it kept.
    auto state = [](int frame) { return frame == 4 ? 3 : frame; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One engine after the other (two windows' read-backs disturb each other under OpenGL).
        std::vector<SurfacePtr> slowFrames;
        {
            Twin slow(true, renderer);
            const auto step = c.build(slow);
            for (int i = 0; i < kFrames; ++i) {
                step(state(i));
                slow.grab();
                slowFrames.push_back(std::move(slow.frame));
            }
        }
        Twin quick(false, renderer);
        const auto step = c.build(quick);
        for (int i = 0; i < kFrames; ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            step(state(i));
            quick.grab();
            // A picture's copy at the size (or turn) it is drawn at is made the second time it is drawn so;
            // until then SDL scales or turns it on the way, and samples differently where it is clipped
            // differently.
            if (i < 2)
                continue;
            ASSERT_TRUE(slowFrames[i] && quick.frame);
            const SDL_Surface& slow = *slowFrames[i];
            int differ = 0, most = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    const Uint32 a =
                        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(slow.pixels) + y * slow.pitch)[x] &
                        0xffffff;
                    const Uint32 b = quick.pixel(x, y);
                    if (a == b)
                        continue;
                    ++differ;
                    for (int shift = 0; shift < 24; shift += 8)
                        most = std::max(most, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
                }
            EXPECT_LE(most, 2) << differ << " pixels differ";
        }
    }
}

} // namespace

TEST(Mask, theQuickWayDrawsWhatTheWholeLayerDrew)
{
    compareTheWays({});
}

// On the GPU the soft bands are multiplied by blending, not read back: run under X (ctest runs it on an Xvfb
// of its own as renderers.masks; Mesa will do).
TEST(Mask, theQuickWayDrawsWhatTheWholeLayerDrewInOpenGl)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display";
    setenv("SDL_AUDIODRIVER", "dummy", 1); // nothing to hear, and no device to wait for
    {
        Twin probe(false, "opengl");
        if (probe.engine->video().rendererName() != "opengl")
            GTEST_SKIP() << "no OpenGL renderer here";
    }
    compareTheWays("opengl");
}
