// The grey and white fades of the scene and the fire behind the white, on a whole game: the covers, the
// music that swells and goes, the taps held off while a cover creeps in, and what the frame shows.

#include "sceneFixture.hpp"

#include <SDL.h>

#include "core/sound.hpp"
#include "engine/display/image.hpp"
#include "engine/video.hpp"
#include "story/commands/commandList.hpp"

namespace {

using scenetest::SceneFixture;

// Drives a running game through script commands and moves its clock by hand in milliseconds. The
// tests look at the scene's layers, the music channel and the suspended flag at chosen moments, so
// their waits are tied to the lengths of the fades.
class FadesTest : public SceneFixture
{
  protected:
    void SetUp() override
    {
        openScene("s1e2");
        ASSERT_TRUE(scene());
        advance(200);
        // The music must be playing before a fade starts, since the tests follow its volume and
        // whether it stops.
        run("music", "heartstrings");
    }
    void run(const std::string& name, std::optional<std::string> argument = std::nullopt)
    {
        story::runCommand(text(), name, std::move(argument));
    }
    // Gives null when the scene has no layer of that name, which the tests use to see that a cover
    // has been taken away. A scene must be open.
    std::shared_ptr<engine::DisplayObject> layer(const char* name) { return scene()->layer(name); }
    float musicVolume() { return engine.audio().volume(core::kMusicChannel); }
    bool musicPlaying() { return engine.audio().isPlaying(core::kMusicChannel); }
    float fullMusic() { return static_cast<float>(game.sound.fullVolume(core::kMusicChannel)); }
    bool suspended() const { return game.data.temp.flags.suspended; }

    // The colour of the frame at a content point, as (r, g, b).
    std::array<int, 3> colourAt(float x, float y)
    {
        // Draws first, so that the pixels show the current state and not an earlier frame.
        engine.display().render();
        auto frame = engine.video().readPixels();
        const auto p = engine.display().metrics().contentToPixels().apply(engine::Point{x, y});
        // The pitch counts bytes, so the row is found on a byte pointer before the cast to 32-bit
        // pixels. Red sits in bits 16 to 23: 0x00FF8000 gives 255, 128, 0. The point is not
        // checked and must lie inside the frame.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(frame->pixels) +
                                                          static_cast<int>(p.y) * frame->pitch);
        const Uint32 c = row[static_cast<int>(p.x)];
        return {int((c >> 16) & 255), int((c >> 8) & 255), int(c & 255)};
    }
};

TEST_F(FadesTest, greyFadeDrainsTheSceneWhileTheMusicSwellsAndComesBack)
{
    run("fade", "in"); // nothing to come back from
    EXPECT_FALSE(layer("fader"));
    EXPECT_FALSE(hasLine("TRANSFORM"));

    run("fade", "out");
    auto fader = std::dynamic_pointer_cast<engine::Image>(layer("fader"));
    ASSERT_TRUE(fader);
    run("fade", "out"); // a second one makes no second copy
    EXPECT_EQ(layer("fader"), fader);
    EXPECT_EQ(fader->filter.kind, engine::FilterKind::desaturate);
    EXPECT_TRUE(suspended());
    EXPECT_LT(musicVolume(), 0.01f); // from silence

    advance(2000);
    // Half of a fade of about 4000 ms; the tolerance allows for the clock moving in frames.
    EXPECT_NEAR(fader->filter.intensity, 0.5f, 0.05f);
    EXPECT_TRUE(suspended());
    EXPECT_GT(musicVolume(), 0.0f);
    // Brings the total to 4100 ms, just past the end of the fade.
    advance(2100);
    EXPECT_FLOAT_EQ(fader->filter.intensity, 1.0f);
    EXPECT_FALSE(suspended());
    EXPECT_FLOAT_EQ(musicVolume(), fullMusic());

    run("fade", "in");
    EXPECT_TRUE(suspended()); // the transform holds taps
    advance(2100);
    EXPECT_FLOAT_EQ(fader->alpha, 0.0f);
    EXPECT_FALSE(suspended());
    // The cover is invisible by now but stays in the scene, and the music plays on. Both go within
    // the next 1000 ms.
    EXPECT_TRUE(layer("fader"));
    EXPECT_TRUE(musicPlaying());
    advance(1000);
    EXPECT_FALSE(layer("fader"));
    EXPECT_FALSE(fader->parent());
    EXPECT_FALSE(musicPlaying());
    // The volume returns to full although the music has stopped, so the next piece does not start
    // silent.
    EXPECT_FLOAT_EQ(musicVolume(), fullMusic());

    run("fade", "out"); // the fader was forgotten, so the scene can fade again
    EXPECT_TRUE(layer("fader"));
}

TEST_F(FadesTest, theGreyCopyShowsTheSceneInGreyBehindAColourPortrait)
{
    run("background", "desert");
    run("character", "ein 2");
    advance(100);
    ASSERT_TRUE(scene()->portrait);
    const auto portraitBox = scene()->portrait->contentBounds();
    const float px = portraitBox.centre().x;
    // A point 40 percent down the middle of the portrait, measured before the fade. The other
    // sample at (20, 40) shows the backdrop.
    const float py = portraitBox.yMin + portraitBox.height() * 0.4f;
    // Counts as grey when neighbouring channels differ by at most 2, which leaves room for
    // rounding.
    auto grey = [](const std::array<int, 3>& c) { return std::abs(c[0] - c[1]) <= 2 && std::abs(c[1] - c[2]) <= 2; };
    const auto before = colourAt(20, 40);
    ASSERT_FALSE(grey(before)) << "the desert backdrop is coloured";
    const auto speaker = colourAt(px, py);

    run("fade", "out");
    advance(4100);
    const auto after = colourAt(20, 40);
    EXPECT_TRUE(grey(after)) << after[0] << " " << after[1] << " " << after[2];
    EXPECT_EQ(colourAt(px, py), speaker) << "the portrait stays in colour above the grey";
}

TEST_F(FadesTest, theWhiteClearsToRevealTheFireAndTheFireGoesWithTheMusic)
{
    run("fade2", "out");
    auto white = layer("fader");
    ASSERT_TRUE(std::dynamic_pointer_cast<engine::Rect>(white));
    EXPECT_FLOAT_EQ(white->alpha, 0.0f);
    advance(4100);
    EXPECT_FLOAT_EQ(white->alpha, 1.0f);
    EXPECT_FALSE(suspended());

    // The fire can only be seen as the white clears, and taps are held until the white is gone.
    run("fade2", "fire");
    auto fire = std::dynamic_pointer_cast<engine::Image>(layer("fire"));
    ASSERT_TRUE(fire);
    EXPECT_EQ(fire->filter.kind, engine::FilterKind::wobble);
    EXPECT_TRUE(suspended());
    const auto box = fire->contentBounds();
    EXPECT_FLOAT_EQ(box.yMin, 0.0f); // the top of the screen
    EXPECT_FLOAT_EQ(box.xMin, story::kSceneX - 375);
    advance(4100);
    EXPECT_FALSE(layer("fader"));
    // The first check asks the scene's list of layers, this one the display tree; the cover has to
    // leave both.
    EXPECT_FALSE(white->parent());
    EXPECT_FALSE(suspended());
    ASSERT_TRUE(layer("fire"));
    const float a = fire->filter.amplitude;
    // The white has already gone, so a change of amplitude now comes from the fire itself and not
    // from the fade.
    advance(250);
    EXPECT_NE(fire->filter.amplitude, a) << "the fire keeps burning";
    EXPECT_GE(fire->filter.amplitude, -100.0f);
    EXPECT_LE(fire->filter.amplitude, 100.0f);

    // With the white gone, the same command now clears the fire: invisible by 2100 ms, then
    // removed together with the music within another 1000.
    run("fade2", "in");
    advance(2100);
    EXPECT_FLOAT_EQ(fire->alpha, 0.0f);
    EXPECT_TRUE(musicPlaying());
    advance(1000);
    EXPECT_FALSE(layer("fire"));
    EXPECT_FALSE(musicPlaying());
    EXPECT_FLOAT_EQ(musicVolume(), fullMusic());
}

TEST_F(FadesTest, theFastWayBackLeavesTheMusicOfTheWhiteAlone)
{
    run("fade2", "inFast"); // nothing to clear
    run("fade2", "out");
    advance(4100);
    run("fade2", "inFast");
    // Unlike the ordinary way back, this one does not hold taps at all, not even while the white
    // is still visible.
    EXPECT_FALSE(suspended());
    advance(600);
    ASSERT_TRUE(layer("fader"));
    EXPECT_FLOAT_EQ(layer("fader")->alpha, 0.0f);
    // The white is transparent after 600 ms but its layer is taken away later, so the wait runs
    // well past the visible part.
    advance(2500);
    EXPECT_FALSE(layer("fader"));
    EXPECT_TRUE(musicPlaying());
    EXPECT_FLOAT_EQ(musicVolume(), fullMusic());
}

TEST_F(FadesTest, clearingTheSceneStopsTheBurningAndTheFades)
{
    run("fade2", "out");
    advance(1000);
    // Starts while the white is still coming in, so both effects are under way when the scene is
    // removed.
    run("fade2", "fire");
    advance(500);
    auto fire = std::dynamic_pointer_cast<engine::Image>(layer("fire"));
    ASSERT_TRUE(fire);
    game.gfx.removeAll();
    const float amplitude = fire->filter.amplitude;
    advance(5000); // nothing left to run on a removed scene
    // The pointer held by the test keeps the image alive after its removal, so an unchanged
    // amplitude shows that the burning really stopped.
    EXPECT_FLOAT_EQ(fire->filter.amplitude, amplitude);
    EXPECT_FALSE(fire->parent());
}

} // namespace
