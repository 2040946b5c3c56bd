// A scene drawn frame by frame, each frame redrawn only where it changed, shows the same pixels as the
// same frame drawn whole: while lines type, on a tap, through the static between screens.

#include "../support/pixels.hpp"
#include "sceneFixture.hpp"

namespace {

using testsupport::differingPixels;

class RetainedFrameTest : public scenetest::SceneFixture
{
  protected:
    RetainedFrameTest() : SceneFixture(false) {}
};

TEST_F(RetainedFrameTest, aSceneDrawnInPartsMatchesTheFrameDrawnWhole)
{
    game.data.hard.defaultDelay = 30;
    openScene("s1e1");
    int compared = 0, unchanged = 0;
    for (int frame = 0; frame < 720; ++frame) {
        if (frame % 150 == 149)
            tapScreen();
        engine.runFrame();
        if (engine.display().lastRedrawn().empty())
            ++unchanged;
        if (frame % 9 != 0)
            continue;
        const engine::SurfacePtr parts = engine.video().readPixels();
        engine.display().invalidate();
        engine.display().render();
        const engine::SurfacePtr whole = engine.video().readPixels();
        ASSERT_TRUE(parts && whole);
        ASSERT_EQ(differingPixels(parts.get(), whole.get()), 0) << "frame " << frame;
        ++compared;
    }
    EXPECT_EQ(compared, 80);
    EXPECT_GT(unchanged, 0); // some frames changed nothing and drew nothing
}

} // namespace
