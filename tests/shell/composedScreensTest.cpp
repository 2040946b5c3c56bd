// The real screens drawn frame by frame, each frame redrawn only where its drawing calls changed, show
// the same pixels as the same frame drawn whole: the title, a typing line, the waiting room and a
// minigame in play. And the comparison is one that sees a change the frame missed.

#include <gtest/gtest.h>

#include <SDL.h>

#include "../support/pixels.hpp"
#include "figures/screens.hpp"

namespace {

using testsupport::differingPixels;

// The drawing calls of the last frame, as the composer tells them apart.
std::vector<std::size_t> callsOf(engine::Engine& e)
{
    std::vector<std::size_t> keys;
    for (const engine::DrawOp& op : e.display().lastFrame())
        keys.push_back(op.key);
    return keys;
}

// The frame as composed, against the same frame drawn whole: the pixels that differ; -1 when the whole
// frame drew other calls (drawing it made a copy of a picture at its size, which later frames use).
int composedAgainstWhole(engine::Engine& e)
{
    const engine::SurfacePtr composed = e.video().readPixels();
    const std::vector<std::size_t> calls = callsOf(e);
    e.display().invalidate();
    e.display().render();
    const engine::SurfacePtr whole = e.video().readPixels();
    if (!composed || !whole || callsOf(e) != calls)
        return -1;
    return differingPixels(composed.get(), whole.get());
}

// A picture in front whose pixels change where the frame cannot see it: the same calls, other pixels.
bool plantMissedChange(engine::Engine& e)
{
    const auto& calls = e.display().lastFrame();
    for (auto op = calls.rbegin(); op != calls.rend(); ++op) {
        if (op->kind != engine::DrawOp::Kind::copy || !op->texture || op->src.w < 16 || op->src.h < 16 ||
            op->color.a != 255 || op->bounds.x < 0 || op->bounds.y < 0 || op->clip.w < 1280)
            continue;
        const std::vector<Uint32> magenta(16 * 16, 0xffff00ffu);
        const SDL_Rect patch{op->src.x, op->src.y, 16, 16};
        return SDL_UpdateTexture(op->texture, &patch, magenta.data(), 16 * 4) == 0;
    }
    return false;
}

TEST(ComposedScreensTest, eachRealScreenComposedInPartsMatchesTheFrameDrawnWhole)
{
    for (const char* screen : {"title", "typing", "waiting", "zizizozod"}) {
        SCOPED_TRACE(screen);
        figures::ScreenRun run(screen, true);
        engine::Engine& e = run.engine();
        e.display().setCheckUnchanged(true); // frames taken for unchanged are drawn anyway, and compared
        const long unchangedBefore = e.display().framesUnchanged();
        int compared = 0, unchanged = 0, presented = 0, other = 0;
        for (int frame = 0; frame < 240; ++frame) {
            run.frame();
            if (e.display().lastRedrawn().empty())
                ++unchanged;
            else
                ++presented;
            if (frame % 8 != 0)
                continue;
            const int differing = composedAgainstWhole(e);
            if (differing < 0) {
                ++other;
                continue;
            }
            ASSERT_EQ(differing, 0) << "frame " << frame;
            ++compared;
        }
        EXPECT_EQ(compared + other, 30);
        EXPECT_GE(compared, 15); // the copies a sprite's frames need are made in its first rounds
        EXPECT_GT(presented, 0); // the screen moves
        EXPECT_EQ(e.display().missedChanges(), 0) << "a frame taken for unchanged was drawn differently";
        if (std::string_view(screen) == "title") {
            EXPECT_GT(unchanged, 0);                                   // and some of its frames change nothing
            EXPECT_GT(e.display().framesUnchanged(), unchangedBefore); // and are known for that unseen
        }

        e.display().render(); // a frame that changes nothing
        ASSERT_TRUE(plantMissedChange(e));
        EXPECT_FALSE(e.display().render()); // the same calls: nothing to redraw, as far as the frame can tell
        EXPECT_GT(composedAgainstWhole(e), 0) << "a change the frame missed goes unseen";
    }
}

} // namespace
