#include <gtest/gtest.h>

#include "engineFixture.hpp"

using namespace engine;
using enginetest::HeadlessEngine;

namespace {

// A sheet of eight 10 x 10 frames, four to a row; frame n is filled with grey level 20 n.
struct SpriteScene : HeadlessEngine
{
    std::shared_ptr<ImageSheet> sheet;
    SpriteScene() : HeadlessEngine(512, 384)
    {
        writeImage("images/sheet.png", 40, 20, [](int x, int y) {
            const Uint32 v = 20u * (1 + x / 10 + 4 * (y / 10));
            return 0xff000000u | (v << 16) | (v << 8) | v;
        });
        sheet = display().newImageSheet("images/sheet.png", {.frameWidth = 10, .frameHeight = 10, .numFrames = 8});
    }
    std::shared_ptr<Sprite> sprite(SequenceData sequence)
    {
        auto s = display().newSprite(stage(), sheet, {std::move(sequence)});
        s->x = 100;
        s->y = 100;
        return s;
    }
    /// Frames shown at each of the given moments (ms after play), advancing the whole engine.
    std::vector<int> framesAt(Sprite& s, std::vector<Millis> moments)
    {
        std::vector<int> out;
        const Millis start = engine->now();
        s.play();
        for (Millis m : moments) {
            engine->advance(start + m - engine->now());
            out.push_back(s.sheetFrame());
        }
        return out;
    }
};

} // namespace

TEST(Sprite, sequencesStepThroughTheirFramesOnFrameTime)
{
    struct Row
    {
        const char* what;
        SequenceData sequence;
        float timeScale;
        std::vector<Millis> moments;
        std::vector<int> frames;
    };
    // 60 fps frames land on multiples of 16.67 ms, so the moments sit inside frames, not on their edges
    const Row rows[] = {
        {"forward, forever",
         {.name = "run", .start = 2, .count = 4, .time = 400},
         1,
         {50, 110, 250, 370, 410, 850},
         {2, 3, 4, 5, 2, 2}},
        {"bounce",
         {.name = "b", .start = 1, .count = 3, .time = 300, .loopDirection = LoopDirection::bounce},
         1,
         {50, 150, 250, 350, 450, 550},
         {1, 2, 3, 2, 1, 2}},
        {"frame list", {.name = "list", .frames = {8, 1, 5}, .time = 300}, 1, {50, 150, 250, 350}, {8, 1, 5, 8}},
        {"once, then stays on the last",
         {.name = "once", .start = 1, .count = 4, .time = 200, .loopCount = 1},
         1,
         {20, 120, 210, 1000},
         {1, 3, 4, 4}},
        {"twice as fast",
         {.name = "fast", .start = 1, .count = 4, .time = 400},
         2,
         {30, 80, 130, 180, 230},
         {1, 2, 3, 4, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SpriteScene scene;
        auto s = scene.sprite(row.sequence);
        s->timeScale = row.timeScale;
        EXPECT_EQ(scene.framesAt(*s, row.moments), row.frames);
    }
}

TEST(Sprite, reportsBeganLoopAndEndedAndCanBePausedAndSet)
{
    SpriteScene scene;
    auto s = scene.sprite({.name = "two", .start = 1, .count = 2, .time = 200, .loopCount = 2});
    std::vector<SpritePhase> phases;
    s->onEvent = [&](const SpriteEvent& e) { phases.push_back(e.phase); };
    s->play();
    scene.engine->advance(1000);
    EXPECT_EQ(phases, (std::vector<SpritePhase>{SpritePhase::began, SpritePhase::next, SpritePhase::loop,
                                                SpritePhase::next, SpritePhase::ended}));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->frame(), 2);

    // Paused, it stands still; setFrame shows a frame without playing.
    auto still = scene.sprite({.name = "still", .start = 1, .count = 8, .time = 800});
    still->play();
    scene.engine->advance(250);
    still->pause();
    const int shown = still->frame();
    scene.engine->advance(500);
    EXPECT_EQ(still->frame(), shown);
    still->setFrame(7);
    EXPECT_EQ(still->sheetFrame(), 7);
    still->setSequence("no such sequence");
    EXPECT_EQ(still->sequence(), "still");
}

TEST(Sprite, drawsTheCurrentFrameOfTheSheet)
{
    SpriteScene scene;
    auto s = scene.sprite({.name = "run", .start = 1, .count = 8, .time = 800});
    EXPECT_EQ(s->width, 10);
    EXPECT_EQ(scene.at(100, 100), 0x141414u); // frame 1
    s->setFrame(6);
    scene.grab();
    EXPECT_EQ(scene.at(100, 100), 0x787878u); // frame 6: second row, second column
}

// The frame's animation step walks only the groups with a playing sprite somewhere under them; each
// group knows that from its children, through plays, pauses, ends, moves and removals.
TEST(Sprite, onlyGroupsHoldingAPlayingSpriteAreWalkedAndTheyKnowIt)
{
    SpriteScene s;
    Display& d = s.display();
    auto outer = d.newGroup(s.stage());
    auto inner = d.newGroup(*outer);
    auto other = d.newGroup(s.stage());
    auto runner = d.newSprite(*inner, s.sheet, {{.name = "run", .start = 1, .count = 8, .time = 800}});
    auto once = d.newSprite(*inner, s.sheet, {{.name = "once", .start = 1, .count = 2, .time = 100, .loopCount = 1}});
    auto animated = [&] {
        return std::vector<bool>{s.stage().isAnimated(), outer->isAnimated(), inner->isAnimated(), other->isAnimated()};
    };
    using V = std::vector<bool>;
    EXPECT_EQ(animated(), (V{false, false, false, false})); // groups of still pictures are not walked

    runner->play();
    EXPECT_EQ(animated(), (V{true, true, true, false}));
    once->play();
    runner->pause();
    EXPECT_EQ(animated(), (V{true, true, true, false}));
    s.engine->advance(200); // `once` runs its one loop and ends
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(animated(), (V{false, false, false, false}));

    runner->play();
    other->insert(inner); // moved, playing sprite and all
    EXPECT_EQ(animated(), (V{true, false, true, true}));
    const int before = runner->frame();
    s.engine->advance(250);
    EXPECT_NE(runner->frame(), before); // still advanced where it now is

    inner->removeSelf();
    EXPECT_EQ(animated(), (V{false, false, true, false})); // it still holds one, but hangs from nothing
    const int detached = runner->frame();
    s.engine->advance(250);
    EXPECT_EQ(runner->frame(), detached); // off the stage, not advanced

    outer->insert(inner);
    EXPECT_EQ(animated(), (V{true, true, true, false}));
    runner->setSequence("run"); // a new sequence starts stopped
    EXPECT_EQ(animated(), (V{false, false, false, false}));
    runner->play();
    outer->removeAll();
    EXPECT_EQ(animated(), (V{false, false, true, false}));
}
