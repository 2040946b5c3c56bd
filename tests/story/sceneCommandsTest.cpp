// Crew choices and the story commands on a live scene: scripts loaded straight into the scene's text
// object, and the console's later screens replaced by recorders of their hand-overs.

#include "sceneFixture.hpp"

#include <fstream>

#include "engine/platform/platform.hpp"

namespace {

class SceneCommandsTest : public scenetest::SceneFixture
{
  protected:
    SceneCommandsTest()
    {
        auto& hooks = game.gfx.console->constructors;
        hooks.summary = [this](core::Switcher&) { handedTo.push_back("summary"); };
        hooks.minigame = [this](core::Switcher&, bool) { handedTo.push_back("minigame"); };
        hooks.shop = [this](core::Switcher&, const std::string& origin, const std::string& script) {
            handedTo.push_back("shop " + origin + " " + script);
        };
        hooks.intro = [this](const std::string& name) {
            handedTo.push_back("intro " + name);
            return true;
        };
    }

    // Opens a scene of the plain fixture episode and plays these lines in it instead.
    void play(const std::vector<std::string>& script, int scene = 1)
    {
        openScene("s1e3", scene);
        text().loadScript(script);
        text().advance(true);
    }
    // The same, then waits until the line is typed and a choice it opens takes taps.
    void playAndSettle(const std::vector<std::string>& script, int scene = 1)
    {
        play(script, scene);
        advance(500);
    }
    int effectsPlaying(const std::string& path)
    {
        int playing = 0;
        for (int channel = core::kFirstEffectChannel; channel <= core::kChannelCount; ++channel)
            if (auto sound = engine.audio().soundOn(channel); sound && sound->path().ends_with("/" + path + ".mp3"))
                ++playing;
        return playing;
    }
    std::string shownText() { return text().raw_text.value_or(""); }

    std::vector<std::string> handedTo;
};

TEST_F(SceneCommandsTest, aCrewTapWithoutAChoiceAdvancesLikeAScreenTap)
{
    playAndSettle({"First line.", "Second line."});
    EXPECT_EQ(shownText(), "First line.");
    tapCrew("ein");
    EXPECT_EQ(shownText(), "Second line.");
}

TEST_F(SceneCommandsTest, laciefakeIsRecordedAsItselfCountedForLacieAndShownAsLacie)
{
    core::setFlag(state(), "laciefake");
    playAndSettle({"{choice}"});
    tapCrew("laciefake");
    tapCrew("laciefake");
    EXPECT_EQ(state()["choices"]["s1e3"]["1"], "laciefake");
    EXPECT_EQ(state()["stats"]["lacie"], 1);
    EXPECT_FALSE(state()["stats"].contains("laciefake"));
    ASSERT_TRUE(scene()->centeredText);
    EXPECT_EQ(scene()->centeredText->text(), "Language and Communication Interface");
}

TEST_F(SceneCommandsTest, backRecordsUnderThePreviousSceneAndReplaysTheCurrentOne)
{
    playAndSettle({"{choice back}"}, 2);
    tapCrew("ein");
    tapCrew("ein");
    EXPECT_EQ(state()["choices"]["s1e3"]["1"], "ein");
    EXPECT_FALSE(state()["choices"]["s1e3"].contains("2"));
    EXPECT_EQ(state()["episode"]["sceneNumber"], 2);
    EXPECT_EQ(state()["episode"]["choice"], "ein");
}

TEST_F(SceneCommandsTest, aConfirmedChoiceHandsOverAfterTheBannerAndTheStatic)
{
    struct Row
    {
        bool endEpisode;
        const char* screen;
    };
    for (const Row row : {Row{false, "minigame"}, Row{true, "summary"}}) {
        SCOPED_TRACE(row.screen);
        handedTo.clear();
        core::clearFlag(state(), "endEpisode");
        playAndSettle({row.endEpisode ? "{end choice}" : "{choice}"});
        if (row.endEpisode) {
            EXPECT_TRUE(state()["choices"]["s1e3"]["completed"]);
        }
        tapCrew("rosie");
        tapCrew("rosie");
        advance(7400);
        EXPECT_TRUE(scene()) << "the banner is still up";
        EXPECT_TRUE(handedTo.empty());
        advance(1200);
        EXPECT_EQ(handedTo, std::vector<std::string>{row.screen});
        EXPECT_FALSE(scene());
    }
}

TEST_F(SceneCommandsTest, aBannerTheScriptShowsLeavesAfterSevenAndAHalfSeconds)
{
    play({"{selection rosie}", "{rosie}ROSIE: I am on the banner."});
    ASSERT_TRUE(scene()->selection);
    EXPECT_TRUE(game.data.temp.flags.suspended);
    ASSERT_TRUE(scene()->portrait); // the next line's speaker
    advance(2400);
    EXPECT_EQ(shownText(), "");
    advance(200);
    EXPECT_EQ(shownText(), "ROSIE: I am on the banner.");
    advance(4800);
    EXPECT_TRUE(scene()->selection);
    EXPECT_EQ(effectsPlaying("woosh"), 1);
    advance(600);
    EXPECT_FALSE(scene()->selection);
    EXPECT_FALSE(game.data.temp.flags.suspended);
    EXPECT_TRUE(state()["choices"].empty()); // no decision
}

TEST_F(SceneCommandsTest, endSceneRecordsNothingAndSchedulesTheNextScene)
{
    const double before = state()["episode"]["time"].get<double>();
    play({"{end scene}"});
    EXPECT_TRUE(game.data.temp.flags.suspended);
    advance(1100);
    EXPECT_EQ(handedTo, std::vector<std::string>{"minigame"});
    EXPECT_EQ(state()["episode"]["sceneNumber"], 2);
    EXPECT_EQ(state()["episode"]["choice"], "all");
    EXPECT_TRUE(state()["choices"].empty());
    EXPECT_GT(state()["episode"]["time"].get<double>(), before);
    EXPECT_EQ(game.data.load("save").value_or(core::Json())["episode"]["sceneNumber"], 2);
}

TEST_F(SceneCommandsTest, plainEndMarksTheEpisodeAndLeadsToTheSummary)
{
    core::setFlag(state(), "skipToScene");
    play({"{end}"});
    EXPECT_TRUE(core::flag(state(), "endEpisode"));
    EXPECT_FALSE(state()["flags"].contains("skipToScene"));
    EXPECT_TRUE(state()["choices_strict"]["s1e3"]["completed"]);
    advance(1100);
    EXPECT_EQ(handedTo, std::vector<std::string>{"summary"});
}

TEST_F(SceneCommandsTest, creditsOfSeasonOneKeepTheCopyOfALaterPlaythrough)
{
    for (bool later : {true, false}) {
        SCOPED_TRACE(later ? "a copy that reached season 2" : "no copy");
        handedTo.clear();
        const auto copyFile = engine.files().documentPath("copy.json");
        std::filesystem::remove(copyFile);
        const core::Json earlier = {{"choices", {{"s2e1", {{"1", "sarge"}}}}}, {"flags", core::Json::object()}};
        if (later)
            std::ofstream(copyFile) << earlier.dump();
        game.data.copy.reset();
        play({"{credits season1}"});
        EXPECT_TRUE(core::flag(state(), "finishedSeason1"));
        EXPECT_TRUE(core::flag(game.data.settings, "finishedSeason1"));
        EXPECT_TRUE(state()["choices"]["s1e10"]["completed"]);
        const auto copy = game.data.load("copy");
        ASSERT_TRUE(copy);
        if (later) {
            EXPECT_EQ(*copy, earlier);
            EXPECT_FALSE(game.data.copy);
        } else {
            EXPECT_TRUE((*copy)["choices"]["s1e10"]["completed"]);
            ASSERT_TRUE(game.data.copy);
            EXPECT_EQ((*game.data.copy)["choices"], state()["choices"]);
        }
        advance(1100); // no roll is installed: the static, then Rez's shop
        EXPECT_EQ(handedTo, std::vector<std::string>{"shop minigame justFinishedSeason1"});
        EXPECT_FALSE(game.data.temp.flags.suspended);
    }
}

TEST_F(SceneCommandsTest, theEndsOfTheLaterSeasonsAndThePhones)
{
    play({"{end season2}"});
    EXPECT_TRUE(core::flag(state(), "finishedSeason2"));
    EXPECT_TRUE(core::flag(game.data.settings, "finishedSeason2"));
    EXPECT_EQ(state()["flags"]["endEpisode"], false);
    EXPECT_TRUE(game.data.load("copy"));
    advance(1100);
    EXPECT_EQ(handedTo.back(), "shop minigame justFinishedSeason2");

    state()["phoneos2"] = {{"apexA", true}, {"apexP", true}, {"apexE", true}, {"apexX", true}};
    play({"{phoneos2}"});
    EXPECT_TRUE(state()["phoneos2"].empty());
    advance(1100);
    EXPECT_EQ(handedTo.back(), "intro twisted");

    play({"{finalPhoneOS rosie}"});
    EXPECT_TRUE(state()["choices"]["s3e15"]["completed"]);
    EXPECT_TRUE(state()["choices_strict"]["s3e15"]["completed"]);
    advance(1100);
    EXPECT_EQ(handedTo.back(), "intro finale");
}

TEST_F(SceneCommandsTest, connectSetsTheFlagsWithOneSoundAndHoldsTapsFor350ms)
{
    core::clearFlag(state(), "ein");
    core::clearFlag(state(), "rosie");
    play({"{connect ein/rosie}Connected."});
    EXPECT_TRUE(core::flag(state(), "ein"));
    EXPECT_TRUE(core::flag(state(), "rosie"));
    EXPECT_EQ(effectsPlaying("lightsOn"), 1);
    advance(300);
    EXPECT_TRUE(game.data.temp.flags.suspended);
    advance(60);
    EXPECT_FALSE(game.data.temp.flags.suspended);
    EXPECT_TRUE(game.gfx.console->buttons->button("ein_bw")->isVisible);

    play({"{disconnectQuietly ein}"});
    EXPECT_FALSE(state()["flags"].contains("ein"));
    advance(200);
    EXPECT_FALSE(game.gfx.console->buttons->button("ein_bw")->isVisible);
}

TEST_F(SceneCommandsTest, rumbleShakesTheViewOnlyAndDiesDownCentred)
{
    play({"{rumble 20}Shake."});
    // The frame that cuts the scene at the console's edges stays where it is; the view shakes inside it.
    const auto viewX = [this] { return scene()->frame->x + scene()->view->x; };
    bool moved = false;
    for (int tick = 0; tick < 18; ++tick) {
        advance(20);
        moved = moved || viewX() != story::kSceneX;
        EXPECT_FLOAT_EQ(scene()->frame->x, story::kSceneX);
    }
    EXPECT_TRUE(moved);
    EXPECT_FLOAT_EQ(scene()->overlay->x, story::kSceneX);
    advance(200);
    EXPECT_FLOAT_EQ(viewX(), story::kSceneX);
    EXPECT_FALSE(scene()->timers.isActive("rumble"));

    text().runGroup("rumble on10");
    advance(3000);
    EXPECT_TRUE(scene()->timers.isActive("rumble"));
    EXPECT_EQ(scene()->vars.rumble.max, 10);
    text().runGroup("rumble off");
    EXPECT_FLOAT_EQ(viewX(), story::kSceneX);
    EXPECT_FALSE(scene()->timers.isActive("rumble"));
}

TEST_F(SceneCommandsTest, explosionAlertAndDarkness)
{
    auto& platform = dynamic_cast<engine::platform::HeadlessPlatform&>(engine.platform());
    const int vibrations = platform.vibrations;
    play({"{explosion pv}Boom."});
    EXPECT_TRUE(scene()->picture);
    EXPECT_EQ(platform.vibrations, vibrations + 1);
    EXPECT_EQ(effectsPlaying("explosion"), 1);
    EXPECT_EQ(scene()->vars.rumble.max, 40);

    text().runGroup("alert on, alert on");
    advance(100);
    EXPECT_EQ(effectsPlaying("alarm"), 1);
    EXPECT_EQ(scene()->overlay->numChildren(), 1u);
    text().runGroup("alert off");
    EXPECT_FALSE(scene()->alert);
    EXPECT_EQ(effectsPlaying("alarm"), 0);
    text().runGroup("alert on");
    advance(100);
    EXPECT_EQ(effectsPlaying("alarm"), 1);
    text().runGroup("alert visualOff");
    EXPECT_FALSE(scene()->alert);
    EXPECT_EQ(effectsPlaying("alarm"), 1);

    text().runGroup("darkness off"); // without a layer: shown at 0.6, then faded out with its sound
    ASSERT_TRUE(scene()->darkness);
    EXPECT_FLOAT_EQ(scene()->darkness->alpha, 0.6f);
    EXPECT_EQ(effectsPlaying("lightsOn"), 1);
    advance(350);
    EXPECT_FALSE(scene()->darkness);
}

TEST_F(SceneCommandsTest, backgroundSpeedsAndStillBackdrops)
{
    play({"{background 0.5}Faster."});
    EXPECT_DOUBLE_EQ(scene()->vars.backgroundSpeed, 0.5);
    const float x = scene()->background1->x;
    advance(200);
    EXPECT_LT(scene()->background1->x, x);
    text().runGroup("background desert");
    EXPECT_DOUBLE_EQ(scene()->vars.backgroundSpeed, 0);
    EXPECT_FALSE(scene()->background2);
    const float still = scene()->background1->x;
    advance(200);
    EXPECT_FLOAT_EQ(scene()->background1->x, still);
    text().runGroup("background nowhere");
    EXPECT_TRUE(scene()->background1);

    text().runGroup("ship 9");
    EXPECT_FALSE(scene()->ship);
    text().runGroup("ship 6");
    ASSERT_TRUE(scene()->ship);
    EXPECT_FLOAT_EQ(scene()->ship->height, 550);
}

} // namespace
