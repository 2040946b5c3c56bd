// The characters table and the presentation commands on a story screen: speaker tags, portraits,
// pictures, transform, loops and a muted text object.

#include <gtest/gtest.h>

#include "story/characters.hpp"
#include "story/storyScreen.hpp"
#include "storyFixture.hpp"

namespace {

namespace fs = std::filesystem;

class PresentationTest : public storytest::StoryFixture
{
  protected:
    PresentationTest()
    {
        auto& display = engine().display();
        screen = std::make_shared<story::StoryScreen>(game);
        display.stage().insert(screen);
        screen->makeView();
        screen->overlay = display.newContainer(*screen, 700, 256);
        screen->text = story::newText(game, std::static_pointer_cast<core::Screen>(screen));
        for (const char* image : {"images/portraits/ein2.png", "images/portraits/junker.png", "images/pictures/san.png",
                                  "images/pictures/explosion.png"})
            he.writeImage(image, 4, 4, [](int, int) { return 0xff808080u; });
        fs::create_directories(resources() / "audio");
        for (const char* sound : {"alarm", "bigscreen", "bigscreenOff", "beep1"})
            fs::copy_file(fs::path(VANTOREL_FIXTURES) / "audio" / "tone500ms.mp3",
                          resources() / "audio" / (std::string(sound) + ".mp3"));
        game.data.hard.portraitOffsets["ein"] = {10, -5, 0.5};
    }
    ~PresentationTest() override { screen->clear(); }

    void run(const std::string& group) { screen->text->runGroup(group); }
    int playingEffects()
    {
        int playing = 0;
        for (int channel = core::kFirstEffectChannel; channel <= core::kChannelCount; ++channel)
            playing += engine().audio().isPlaying(channel) ? 1 : 0;
        return playing;
    }

    std::shared_ptr<story::StoryScreen> screen;
};

TEST_F(PresentationTest, aTagWithAVariantShowsThatPortraitWithTheOffsetsOfItsLetters)
{
    run("ein");
    EXPECT_FALSE(screen->portrait); // there is no plain ein.png here
    EXPECT_EQ(screen->text->character, "ein");
    run("ein 2");
    ASSERT_TRUE(screen->portrait);
    EXPECT_EQ(screen->text->character, "ein 2");
    EXPECT_FLOAT_EQ(screen->portrait->xScale, 0.5f);
    // right edge at content width + 64 + half the left margin (85 on a 16:9 screen), less the offset
    const float margin = -engine().display().screenOriginX();
    EXPECT_NEAR(screen->portrait->x, 512 + 64 + margin / 2 - 175 - story::kSceneX + 10, 0.01);
    EXPECT_NEAR(screen->portrait->y, 164 - 128 - 5, 0.01);
    // the speaker's colour comes from the state's table; white when it has none
    game.data.state["colors"] = {{"ein", {0.5, 0.25, 1}}};
    run("ein 2");
    EXPECT_DOUBLE_EQ(screen->text->fillColor.g, 0.25);
    run("color nosuch");
    EXPECT_DOUBLE_EQ(screen->text->fillColor.g, 1);
}

TEST_F(PresentationTest, theNextLinesPortraitAndPictureAreDecodedWhileALineTypes)
{
    auto& display = engine().display();
    screen->text->loadScript(
        std::vector<std::string>{"The first line.", "{ein 2}EIN: Two.[picture san]", "[portrait nosuch]Three."});
    screen->text->advance(true);
    display.render(); // the frame does not draw them: they go to the decoder
    display.decoder().waitUntilIdle();
    EXPECT_EQ(display.decoder().heldBytes(), 2 * 4 * 4 * 4);
    advance(5000);
    screen->text->advance(true);
    advance(5000); // typed out, the picture shown at its end
    ASSERT_TRUE(screen->portrait && screen->picture);
    EXPECT_EQ(screen->portrait->texture()->path(), (resources() / "images/portraits/ein2.png").string());
    display.render();
    EXPECT_EQ(display.decoder().heldBytes(), 0); // drawn from what was decoded ahead
    for (const auto& line : he.lines)
        EXPECT_EQ(line.find("ENGINE"), std::string::npos) << line; // the missing portrait is not looked for
}

TEST_F(PresentationTest, picturesStayForSpeakersWithoutOneAndDelaysResetToTheBase)
{
    run("holoSan");
    ASSERT_TRUE(screen->picture);
    EXPECT_FALSE(screen->portrait);
    auto san = screen->picture;
    run("junker");
    EXPECT_EQ(screen->picture, san);
    EXPECT_DOUBLE_EQ(screen->text->delay, 50);
    EXPECT_DOUBLE_EQ(screen->text->voiceRumble, 10);
    run("delay normal");
    EXPECT_DOUBLE_EQ(screen->text->delay, kDelay);
    run("junker");
    run("ein 2"); // a row without a delay resets it to the base
    EXPECT_DOUBLE_EQ(screen->text->delay, kDelay);

    run("picture off");
    advance(310);
    EXPECT_FALSE(screen->picture);
    run("picture off"); // nothing to close: nothing happens
    run("picture nosuch");
    EXPECT_FALSE(screen->picture);
}

TEST_F(PresentationTest, transformHugeAtOnceAndShrinkBackWhileTapsWait)
{
    run("ein 2");
    const float x = screen->portrait->x;
    const float y = screen->portrait->y;
    run("transform huge");
    EXPECT_FLOAT_EQ(screen->portrait->xScale, 2);
    EXPECT_FLOAT_EQ(screen->portrait->x, x + 150);
    EXPECT_FLOAT_EQ(screen->portrait->y, y - 150);
    EXPECT_FALSE(game.data.temp.flags.suspended);

    run("ein 2");            // a fresh portrait at its place
    run("transform shrink"); // from huge back to its place
    EXPECT_TRUE(game.data.temp.flags.suspended);
    advance(20);
    EXPECT_GT(screen->portrait->xScale, 1.9f);
    EXPECT_GT(screen->portrait->x, x + 140);
    advance(500);
    EXPECT_FALSE(game.data.temp.flags.suspended);
    EXPECT_NEAR(screen->portrait->x, x, 0.01);
    EXPECT_NEAR(screen->portrait->xScale, 0.5, 0.01); // the offsets' scale it had

    he.lines.clear();
    run("transform fire/1/1/n/n/n/n/n");
    ASSERT_EQ(he.lines.size(), 1u);
    EXPECT_EQ(he.lines[0], "STORY: Invalid arguments supplied for the TRANSFORM command.");
}

TEST_F(PresentationTest, aLoopPlaysOnceUntilStoppedAndAMutedTextIsSilent)
{
    run("loop alarm");
    run("loop alarm");
    EXPECT_EQ(playingEffects(), 1);
    advance(2000); // it loops
    EXPECT_EQ(playingEffects(), 1);
    run("loop -alarm");
    EXPECT_EQ(playingEffects(), 0);
    run("loop alarm");
    EXPECT_EQ(playingEffects(), 1);
    run("loop -alarm");

    run("mute");
    run("sound beep1");
    run("loop alarm");
    run("music anything");
    EXPECT_EQ(playingEffects(), 0);
    EXPECT_FALSE(engine().audio().isPlaying(core::kMusicChannel));
}

} // namespace
