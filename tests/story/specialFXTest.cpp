// The third season's one-off effects on a whole game, played on the fixture episode s3e13 (three plain
// scenes): filters on the ship and the black hole, the crew-coloured endings, the jumps to another scene,
// the white void with its terminal, and the two epilogues.

#include "sceneFixture.hpp"

#include "core/sound.hpp"
#include "engine/display/image.hpp"
#include "story/commands/commandList.hpp"

namespace {

using engine::FilterKind;
using scenetest::SceneFixture;

// Runs the specialFX command on the text of a live scene, then steps the clock and checks what the
// effect has done by a given moment. The setup opens the first scene and taps once, so a line is
// already showing when an effect starts. Effects leave their marks in three places: filters and
// alpha on the scene's layers, the tint of the console's static, and the saved scene number. Those
// that take over the scene also raise the suspended flag. Waits often run about 20 ms past an
// effect's length, so that its end value has landed before an exact comparison.
class SpecialFXTest : public SceneFixture
{
  protected:
    void SetUp() override
    {
        openScene("s3e13");
        // A fatal failure here makes the test framework skip the test body, so the tests can count
        // on a scene at their start.
        ASSERT_TRUE(scene());
        advance(200);
        nextLine(); // "The first scene."
        advance(500);
    }
    void fx(const std::string& argument) { story::runCommand(text(), "specialFX", argument); }
    // Gives null when the layer is missing or is not an image, such as a rectangle or a group. The
    // shared pointer keeps an image readable after its scene has let go of it.
    std::shared_ptr<engine::Image> image(std::string_view name)
    {
        // The two backdrop tiles are fields of the scene, so they are fetched directly instead of
        // by layer name.
        if (name == "background1")
            return scene()->background1;
        if (name == "background2")
            return scene()->background2;
        return std::dynamic_pointer_cast<engine::Image>(scene()->layer(name));
    }
    bool suspended() const { return game.data.temp.flags.suspended; }
    bool staticShowing() const { return game.gfx.console->staticShowing(); }
    std::array<float, 3> staticTint() const
    {
        const auto& console = static_cast<shell::Console&>(*game.gfx.console);
        // Takes the first sprite as the sample for the whole group, so the group must not be
        // empty.
        const auto& fill = console.grpStatic->sprites.front()->fill;
        return {fill.r, fill.g, fill.b};
    }
    std::array<float, 3> colour(const char* crew) const
    {
        const core::Colour c = game.data.hard.color(crew);
        // Converted to float to match a fill's channels, so that whole arrays can be compared
        // exactly.
        return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
    }
    int sceneNumber() { return core::sceneNumber(state()); }
    // Empty when there is no scene or no text yet, so it can be called in the middle of a switch.
    std::string line() { return scene() && text().raw_text ? *text().raw_text : std::string(); }
};

TEST_F(SpecialFXTest, filterEffectsRunTheirFilterFromOneValueToTheOther)
{
    struct Row
    {
        const char* effect;
        const char* layer;
        FilterKind kind;
        float from, to;
        engine::Millis ms;
    };
    // effect, layer, filter, start value, end value, duration
    const Row rows[] = {
        {"s3e10", "ship", FilterKind::wobble, 0, 10, 5000},
        {"s3e10b", "ship", FilterKind::swirl, 0, 10, 900000},
        {"s3e13b", "blackhole", FilterKind::desaturate, 0, 1, 1000},
        {"s3e13c", "blackhole", FilterKind::hue, 0, 30, 1000},
        {"s3e13d", "blackhole", FilterKind::hue, 30, 250, 1000},
        {"s3e13e", "blackhole", FilterKind::hue, 250, 160, 1000},
    };
    // Brings in the black hole, which the last four rows need as their layer.
    fx("s3e13a");
    // The order of the rows matters to the hue effects, as each starts where the one before it
    // stopped: 0 to 30, 30 to 250, then 250 back to 160.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.effect);
        fx(row.effect);
        auto layer = image(row.layer);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->filter.kind, row.kind);
        EXPECT_FLOAT_EQ(layer->filter.parameter(), row.from);
        advance(row.ms / 2);
        // Halfway through, the value must be near the middle, within 5% of the range. For hue 30
        // to 250 that means 140, give or take 11.
        EXPECT_NEAR(layer->filter.parameter(), (row.from + row.to) / 2, std::abs(row.to - row.from) * 0.05f);
        advance(row.ms / 2 + 20);
        EXPECT_FLOAT_EQ(layer->filter.parameter(), row.to);
    }
}

TEST_F(SpecialFXTest, theBlackHoleAndTheShipsBulgeSwingForeverUntilKilledOrCleared)
{
    fx("s3e13a");
    auto hole = image("blackhole");
    ASSERT_TRUE(hole);
    EXPECT_FLOAT_EQ(hole->contentBounds().yMin, 0.0f); // the top of the screen
    EXPECT_FLOAT_EQ(hole->contentBounds().centre().x, story::kSceneX);
    auto tile = image("background1");
    EXPECT_EQ(tile->filter.kind, FilterKind::bulge);
    EXPECT_FLOAT_EQ(tile->filter.parameter(), 1.05f);
    // The swing takes 6 s from 1.05 down to 0.95 and 6 s back, so a full round is 12 s.
    advance(6000);
    EXPECT_NEAR(tile->filter.parameter(), 0.95f, 0.002f);
    advance(6000);
    EXPECT_NEAR(tile->filter.parameter(), 1.05f, 0.002f);

    fx("s3e10c");
    auto ship = image("ship");
    EXPECT_EQ(ship->filter.kind, FilterKind::bulge);
    EXPECT_FLOAT_EQ(ship->filter.parameter(), 1.2f);
    advance(10500);
    EXPECT_NEAR(ship->filter.parameter(), 0.8f, 0.01f);
    fx("kill");
    EXPECT_EQ(ship->filter.kind, FilterKind::none);
    // If the swing were still running after the kill, it could write its filter back during this
    // wait.
    advance(300);
    EXPECT_EQ(ship->filter.kind, FilterKind::none);
    // The tile is 10.8 s into its next 12 s round here, so it is away from its peak value.
    EXPECT_NE(tile->filter.parameter(), 1.05f) << "kill leaves the backdrop alone";

    game.gfx.removeAll();
    // Read after the removal. The test's own pointer keeps the tile alive, so a swing that had not
    // been stopped would still change this value.
    const float frozen = tile->filter.parameter();
    advance(3000);
    EXPECT_FLOAT_EQ(tile->filter.parameter(), frozen);
}

TEST_F(SpecialFXTest, unknownEffectsAndMissingLayersDoNothing)
{
    fx("s3e13b"); // no black hole yet
    EXPECT_FALSE(scene()->layer("blackhole"));
    // Takes away the layer that the next two effects work on, so both have to cope with finding
    // nothing.
    scene()->dropLayer("ship");
    fx("s3e10");
    fx("kill");
    fx("noSuchEffect");
    fx("");
    story::runCommand(text(), "specialFX");
    advance(100);
    // The suspended flag and the static are what a scene-ending effect leaves behind; a call with
    // nothing to do must not start either.
    EXPECT_FALSE(suspended());
    EXPECT_FALSE(staticShowing());
}

TEST_F(SpecialFXTest, crewEndingsBurnOutInTheirColourAndEndTheSceneAt7500)
{
    struct Row
    {
        const char* effect;
        const char* crew;
        std::vector<std::pair<const char*, float>> exposures; // layer, exposure it settles at
        engine::Millis ms;
    };
    const std::vector<Row> rows = {
        {"s3e2a", "ein", {{"ship", 3.8f}}, 4000},
        {"s3e2b", "rosie", {{"background1", 4}, {"background2", 4}, {"sun", 4}, {"bigBrother", 6}}, 5000},
        {"s3e2c", "sarge", {{"ship", 4}, {"background1", 4}, {"background2", 4}}, 4000},
        {"s3e2d", "lacie", {{"ship", 4}, {"background1", 2}}, 4000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.effect);
        // Each ending uses up its scene and moves on to scene 2, so every row opens the episode
        // afresh.
        openScene("s3e13");
        advance(200);
        nextLine();
        advance(500);
        ASSERT_TRUE(scene()->portrait);
        auto portrait = scene()->portrait;
        story::runCommand(text(), "picture", "dreamLetters");
        auto picture = scene()->picture;
        ASSERT_TRUE(picture);
        // Something must be playing first, or the check that the ending keeps its audio would have
        // nothing to find.
        game.sound.music("vantorelTheme");

        fx(row.effect);
        EXPECT_TRUE(suspended());
        EXPECT_TRUE(staticShowing());
        EXPECT_EQ(staticTint(), colour(row.crew));
        EXPECT_TRUE(engine.audio().isPlaying(core::kMusicChannel)) << "the ending keeps its audio";
        auto veil = std::dynamic_pointer_cast<engine::Rect>(scene()->layer("colorFilter"));
        ASSERT_TRUE(veil);
        EXPECT_EQ((std::array<float, 3>{veil->fill.r, veil->fill.g, veil->fill.b}), colour(row.crew));
        EXPECT_FLOAT_EQ(veil->alpha, 0.6f);
        for (const auto& [layer, to] : row.exposures) {
            ASSERT_TRUE(image(layer)) << layer;
            EXPECT_EQ(image(layer)->filter.kind, FilterKind::exposure) << layer;
            EXPECT_FLOAT_EQ(image(layer)->filter.parameter(), 10.0f) << layer;
        }
        // Remembers the line on screen, so that the tap made during the ending can be shown to
        // change nothing.
        const std::string shown = line();
        advance(row.ms + 20);
        for (const auto& [layer, to] : row.exposures)
            EXPECT_FLOAT_EQ(image(layer)->filter.parameter(), to) << layer;
        if (std::string_view(row.effect) != "s3e2b") {
            EXPECT_EQ(portrait->filter.kind, FilterKind::exposure);
        }
        // The dream on the big screen burns out with the rest, whoever wakes.
        EXPECT_EQ(picture->filter.kind, FilterKind::exposure);
        EXPECT_FLOAT_EQ(picture->filter.parameter(), 4.0f);

        tapScreen(); // taps do nothing until the scene ends
        advance(2000);
        EXPECT_EQ(line(), shown);
        EXPECT_TRUE(suspended());
        EXPECT_EQ(sceneNumber(), 1);
        // Brings the total to 7520 ms whatever the row's length. With 4000 ms, 6020 have passed
        // and 1500 remain; with 5000 ms, 7020 have passed and 500 remain.
        advance(7500 - row.ms - 2020 + 20);
        for (const char* crew : {"ein", "rosie", "sarge", "lacie"})
            EXPECT_TRUE(core::flag(state(), crew)) << crew;
        advance(1100); // the end's static
        EXPECT_FALSE(scene());
        EXPECT_EQ(sceneNumber(), 2);
        // The flag would still block taps in the next row, whose first line needs one, so it is
        // cleared by hand.
        game.data.temp.flags.suspended = false;
    }
}

TEST_F(SpecialFXTest, skipSceneShowsTintedStaticAndStartsTheNextSceneAtOnce)
{
    // Started so that there is music for the effect to stop.
    game.sound.music("vantorelTheme");
    fx("skipScene-sarge");
    EXPECT_TRUE(staticShowing());
    EXPECT_EQ(staticTint(), colour("sarge"));
    EXPECT_FALSE(engine.audio().isPlaying(core::kMusicChannel)) << "all audio stops";
    // A weak pointer does not keep the old scene alive, so its expiry proves that the scene was
    // destroyed and not reused.
    std::weak_ptr<story::Scene> before = game.gfx.game.get();
    advance(1020);
    ASSERT_TRUE(scene());
    EXPECT_TRUE(before.expired()) << "the console built a new scene";
    EXPECT_EQ(sceneNumber(), 2);
    EXPECT_EQ(state()["episode"]["choice"], "all");
    advance(500);
    EXPECT_EQ(line(), "EIN: The second scene.");

    fx("skipScene"); // plain white
    EXPECT_EQ(staticTint(), (std::array<float, 3>{1, 1, 1}));
    advance(1020);
    EXPECT_EQ(sceneNumber(), 3);
}

TEST_F(SpecialFXTest, oneColourJumpsGoBackToSceneTwoAfterThreeSecondsOfStatic)
{
    // effect, crew colour of the static
    const std::pair<const char*, const char*> rows[] = {
        {"builders", "rosie"}, {"sarge", "sarge"}, {"oldEarth", "lacie"}};
    for (const auto& [effect, crew] : rows) {
        SCOPED_TRACE(effect);
        // Starts in scene 3, so arriving in scene 2 can only be a jump back and not the normal
        // step forward.
        openScene("s3e13", 3);
        advance(200);
        fx(effect);
        EXPECT_EQ(staticTint(), colour(crew));
        // Stops 100 ms short of the three seconds: the static is still up and the scene number has
        // not changed. The next 200 ms cross the mark.
        advance(2900);
        EXPECT_TRUE(staticShowing());
        EXPECT_EQ(sceneNumber(), 3);
        advance(200);
        EXPECT_FALSE(suspended());
        EXPECT_EQ(sceneNumber(), 2);
        advance(500);
        EXPECT_EQ(line(), "EIN: The second scene.");
    }
}

TEST_F(SpecialFXTest, theWhiteVoidThenTheTerminalReadOutThenSceneTwo)
{
    fx("s3e13a");
    fx("god");
    EXPECT_FALSE(scene()->layer("blackhole"));
    EXPECT_FALSE(scene()->background1);
    EXPECT_FALSE(scene()->background2);
    auto white = std::dynamic_pointer_cast<engine::Rect>(scene()->layer("godBackground"));
    ASSERT_TRUE(white);
    // The void hangs on the console and not on the scene, so it needs its own removal, which is
    // checked after the fade.
    EXPECT_EQ(white->parent(), game.gfx.console.get().get());
    EXPECT_FLOAT_EQ(text().background->contentBounds().yMin, 192 - 16);
    advance(2100);
    EXPECT_FLOAT_EQ(white->alpha, 1.0f);

    // touching the void advances the text
    const std::string first = line();
    advance(500);
    // Sends just the end of a touch straight to the rectangle, which is enough to move the text
    // on.
    engine::TouchEvent touch;
    touch.phase = engine::Phase::ended;
    white->dispatchTouch(touch);
    advance(1500);
    EXPECT_NE(line(), first);

    fx("commandLine");
    EXPECT_TRUE(suspended());
    advance(1000);
    // Half gone after 1 s, so the fade takes 2 s; the wait below completes it.
    EXPECT_NEAR(white->alpha, 0.5f, 0.05f);
    advance(1020);
    EXPECT_FALSE(scene()->layer("godBackground"));
    EXPECT_FALSE(white->parent());
    auto terminal = image("commandLine");
    ASSERT_TRUE(terminal);
    const auto box = terminal->contentBounds();
    EXPECT_FLOAT_EQ(box.xMin, engine.display().screenOriginX() + 12);
    EXPECT_FLOAT_EQ(box.yMin, 24);
    EXPECT_TRUE(engine.audio().isPlaying(core::kMusicChannel)) << "the titles play";
    auto covers = std::dynamic_pointer_cast<engine::Group>(scene()->layer("rect"));
    ASSERT_TRUE(covers);
    EXPECT_EQ(covers->numChildren(), 6u) << "line 1 shows at once";
    // One cover goes every 2 s: five are left after 2 s, one after 10 s, and the last goes at 12
    // s.
    for (std::size_t left = 5; left > 0; --left) {
        advance(2000);
        EXPECT_EQ(covers->numChildren(), left);
    }
    advance(2000);
    EXPECT_EQ(covers->numChildren(), 0u);
    // Ends 50 ms before the 9 s are up, and the next 100 ms pass them, which pins the start of the
    // static between the two checks.
    advance(8950); // 9 s after the last line
    EXPECT_FALSE(staticShowing());
    advance(100);
    EXPECT_TRUE(staticShowing());
    EXPECT_EQ(staticTint(), colour("ein"));
    advance(3020);
    EXPECT_FALSE(suspended());
    EXPECT_EQ(sceneNumber(), 2);
    ASSERT_TRUE(scene());
    EXPECT_FALSE(scene()->layer("commandLine"));
    // The void had moved the text box; the new scene has it back in its usual place.
    EXPECT_FLOAT_EQ(text().y, story::kTextBoxY);
    EXPECT_FALSE(terminal->parent()) << "the terminal went with the old scene";
}

TEST_F(SpecialFXTest, theFirstEpilogueBringsDownTheStarsSinksTheShipAndCallsTheFinalePhone)
{
    auto ship = scene()->ship;
    ASSERT_TRUE(ship);
    const float shipY = ship->y;
    fx("epilogueEIN");
    EXPECT_FALSE(scene()->background1);
    auto stars = std::dynamic_pointer_cast<engine::Group>(scene()->layer("aiStars"));
    ASSERT_TRUE(stars);
    ASSERT_EQ(stars->numChildren(), 4u);
    auto logo = image("logo");
    ASSERT_TRUE(logo);
    EXPECT_FLOAT_EQ(logo->alpha, 0.0f);
    const char* crews[] = {"ein", "rosie", "sarge", "lacie"};
    const float xs[] = {-165, -70, 50, 150};
    for (std::size_t i = 0; i < 4; ++i) {
        auto dot = stars->child(i);
        EXPECT_FLOAT_EQ(dot->x, xs[i]);
        // The dots start 137 above their resting height of -20, at -157. The ship sinks by the
        // same 137 while they come down.
        EXPECT_FLOAT_EQ(dot->y, -20 - 137) << "from higher up";
        EXPECT_EQ((std::array<float, 3>{dot->fill.r, dot->fill.g, dot->fill.b}), colour(crews[i]));
    }
    advance(12020);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(stars->child(i)->y, -20);
        // The stars change size as they shine, so the scale is checked against its range of 1 to 2
        // and not against one value.
        EXPECT_GE(stars->child(i)->xScale, 1.0f);
        EXPECT_LE(stars->child(i)->xScale, 2.0f);
    }
    EXPECT_FLOAT_EQ(ship->y, shipY + 137);
    // The logo holds back until the stars have landed at 12 s, and is fully shown 5 s later.
    EXPECT_NEAR(logo->alpha, 0.0f, 0.01f);
    advance(5000);
    EXPECT_FLOAT_EQ(logo->alpha, 1.0f);
    // Asks for the type because there is no true or false here yet; the mark appears during the
    // next 3 s, about 20 s into the epilogue.
    EXPECT_FALSE(state()["choices"]["s3e15"]["completed"].is_boolean());
    advance(3000);
    EXPECT_EQ(state()["choices"]["s3e15"]["completed"], true); // finalPhoneOS ran
    EXPECT_TRUE(staticShowing());
    EXPECT_EQ(staticTint(), colour("ein"));
}

TEST_F(SpecialFXTest, theSecondEpilogueCrossesTheSunDimsAndCallsTheFinalePhone)
{
    fx("epilogueROSIE");
    auto sun = image("sun");
    auto ship = image("bigBrother");
    auto dimmer = scene()->layer("dimmer");
    auto logo = image("logo");
    ASSERT_TRUE(sun && ship && dimmer && logo);
    EXPECT_FLOAT_EQ(sun->x, 0);
    // The ship's x counts from the scene's own origin, so kSceneX is taken off to place it 199
    // from the left edge of the screen.
    const float start = engine.display().screenOriginX() - story::kSceneX + 199;
    EXPECT_FLOAT_EQ(ship->x, start);
    advance(5000);
    // Nothing has dimmed after 5 s; both the dimmer and the logo reach their end values by 10 s.
    EXPECT_FLOAT_EQ(dimmer->alpha, 0.0f);
    EXPECT_FLOAT_EQ(logo->alpha, 0.0f);
    advance(5020);
    EXPECT_FLOAT_EQ(dimmer->alpha, 0.25f);
    EXPECT_FLOAT_EQ(logo->alpha, 1.0f);
    // A quarter of the way to 350 after 10 s, so at a steady pace the whole crossing would take 40
    // s. The phone is called long before that, by 16 s.
    EXPECT_NEAR(ship->x, start + (350 - start) / 4, 1.0f);
    advance(6000);
    EXPECT_EQ(state()["choices"]["s3e15"]["completed"], true);
    EXPECT_EQ(staticTint(), colour("rosie"));
}

} // namespace
