/*
 * Exercises the console: its button row, presses by touch and by key, the static that covers a
 * switch, and the hand-over to the menu, title, minigame and scene. The fixture copies the art and
 * sounds into its own resource folder before it makes the console, so a test may delete a file
 * there. Tests set flags first, then build a row, then advance time for fades and timers. Where
 * the console would open another screen, a test puts its own function into the constructors and
 * records the call. The last test types a line and counts bright pixels in the drawn frame.
 */
#include "../story/storyFixture.hpp"

#include "core/fields.hpp"
#include "engine/platform/platform.hpp"
#include "shell/console.hpp"
#include "waitingroom/minigame.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Phase;

// The console on the built art: buttons, console image, static, clicks; the fixture episode s1e1.
class ConsoleTest : public storytest::StoryFixture
{
  protected:
    // The files have to be in place and the platform set before the console is made. The episode
    // comes from the test fixtures, not from the built resources, so the lines the scene test
    // expects don't depend on the shipped script.
    ConsoleTest()
    {
        const fs::path built = VANTOREL_RESOURCES;
        fs::copy(built / "images" / "buttons", resources() / "images" / "buttons", fs::copy_options::recursive);
        for (const char* file :
             {"images/Console.png", "images/Console@2x.png", "images/static.png", "images/static@2x.png",
              "audio/clickOn.mp3", "audio/clickOff.mp3", "audio/static.mp3"}) {
            // Copying a file doesn't create its folder, and nothing before this has made the one
            // for audio; for a folder that already exists the call does nothing.
            fs::create_directories((resources() / file).parent_path());
            fs::copy_file(built / file, resources() / file);
        }
        fs::create_directories(resources() / "data");
        fs::copy_file(fs::path(VANTOREL_FIXTURES) / "data" / "s1e1.json", resources() / "data" / "s1e1.json");
        game.platform = platform.get();
        console = shell::newConsole(game);
        game.gfx.console = console;
    }

    // Replaces the whole flag table, so a flag from an earlier call is gone unless it is named
    // again. Call it before makeButtons, which decides from the flags which characters show.
    void setFlags(std::initializer_list<const char*> names)
    {
        game.data.state["flags"] = core::Json::object();
        for (const char* name : names)
            core::setFlag(game.data.state, name);
    }
    std::shared_ptr<core::ConsoleButton> button(const char* name) { return console->buttons->button(name); }
    /// A touch at a content point, through the whole input path.
    void touchAt(Phase phase, float x, float y)
    {
        // Dispatching at once handles the touch without moving the clock, so fades and sounds
        // stand still between the touches of a test.
        engine().input().injectTouch(phase, {x, y});
        engine().input().dispatchQueued();
    }
    // Button positions count from the middle of the content, at 256, so a button whose x is -160
    // stands at 96.
    engine::Point slot(int n) const { return {256 + shell::slotX(n), shell::kButtonRowY}; }
    /// Channels from 3 up that play the given click.
    int playing(const char* sound)
    {
        // Counts the channels that still hold the sound, not the clicks ever made. As touchAt lets
        // no time pass, clicks add up over a run of touches: a second press raises the count to 2.
        int count = 0;
        for (int channel = 3; channel <= 32; ++channel)
            if (auto s = engine().audio().soundOn(channel); s && s->path().ends_with(sound))
                ++count;
        return count;
    }

    // Made by its initialiser, before the constructor's body hands the bare pointer to the game;
    // the fixture keeps it alive from then on.
    std::shared_ptr<engine::platform::HeadlessPlatform> platform =
        std::make_shared<engine::platform::HeadlessPlatform>();
    std::shared_ptr<shell::Console> console;
};

TEST_F(ConsoleTest, rowWithOnlyEinAndSargeConnected)
{
    setFlags({"ein", "sarge"});
    console->makeButtons({"ein", "rosie", "sarge", "lacie", "menu"});
    // Time for the dim to finish, which takes the coloured buttons to opacity 0 and leaves the
    // grey ones showing.
    advance(200);
    struct Row
    {
        const char* name;
        bool visible;
        // Visibility and opacity are separate: ROSIE, whose flag is missing, is hidden yet keeps
        // opacity 1, so opacity alone doesn't tell whether a button is shown.
        float alpha;
    };
    // name → shown, opacity after the dim
    const Row rows[] = {
        {"ein_bw", true, 1},    {"ein_cr", true, 0},    {"sarge_bw", true, 1}, {"sarge_cr", true, 0},
        {"rosie_bw", false, 1}, {"lacie_bw", false, 1}, {"menu_bw", true, 1},  {"menu_cr", true, 0},
        {"blank1", true, 1},    {"blank2", true, 1},    {"blank3", true, 1},   {"blank4", true, 1},
        {"blank5", true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto b = button(row.name);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->isVisible, row.visible);
        EXPECT_FLOAT_EQ(b->alpha, row.alpha);
    }
    EXPECT_FLOAT_EQ(button("ein_bw")->x, -160);
    EXPECT_FLOAT_EQ(button("lacie_bw")->x, 80);
    EXPECT_FLOAT_EQ(button("menu_bw")->y, 340);
    // The grey and the coloured button of a pair differ by filter: "_bw" is desaturated and "_cr"
    // is drawn as it is. Lighting a character means raising the opacity of the coloured one.
    EXPECT_EQ(button("ein_bw")->up->filter.kind, engine::FilterKind::desaturate);
    EXPECT_EQ(button("ein_cr")->up->filter.kind, engine::FilterKind::none);
    EXPECT_FALSE(console->buttons->has("noSuchButton"));
    // No error lines means that the images for the whole row were found.
    EXPECT_TRUE(errors().empty());
}

TEST_F(ConsoleTest, noFourthSlotLeavesSlotFourEmpty)
{
    setFlags({"ein", "noFourthSlot"});
    // A name the console doesn't know must not stop the row from being built. The flag takes away
    // only the blank of slot four; its neighbours stay.
    console->makeButtons({"ein", "nonsense"});
    EXPECT_FALSE(console->buttons->has("blank4"));
    EXPECT_TRUE(console->buttons->has("blank3"));
    EXPECT_TRUE(console->buttons->has("blank5"));
}

TEST_F(ConsoleTest, lightingTheCharactersLeavesHiddenOnesHidden)
{
    setFlags({"ein"});
    console->makeButtons({"ein", "rosie", "menu"});
    // "characters" stands for a group of buttons. Lighting works on opacity alone, so it must not
    // bring out ROSIE, who hasn't been met.
    console->buttons->light({"characters"});
    advance(200);
    EXPECT_FLOAT_EQ(button("ein_cr")->alpha, 1);
    EXPECT_FALSE(button("rosie_cr")->isVisible);
    EXPECT_FLOAT_EQ(button("menu_cr")->alpha, 0); // not a character
    console->buttons->blink({"menu"});
    // One swing of the blink takes 1500 ms: at 750 the opacity is still about 0, at 1500 about 1.
    // The tolerance allows for a fade caught at its very end.
    advance(750);
    EXPECT_NEAR(button("menu_cr")->alpha, 0, 0.01); // half a blink
    advance(750);
    EXPECT_NEAR(button("menu_cr")->alpha, 1, 0.01);
    // The dim has to win over the blink that is still running on the menu button, and be complete
    // after 100 ms.
    console->buttons->dim({"all"});
    advance(100);
    EXPECT_FLOAT_EQ(button("menu_cr")->alpha, 0);
    EXPECT_FLOAT_EQ(button("ein_cr")->alpha, 0);
}

TEST_F(ConsoleTest, aPressThatSlidesOffLetsGoAtTheEdge)
{
    setFlags({"ein"});
    console->makeButtons({"ein"});
    advance(200);
    touchAt(Phase::began, slot(1).x, slot(1).y);
    EXPECT_TRUE(button("ein_bw")->down->isVisible);
    EXPECT_FALSE(button("blank1")->down->isVisible); // the button behind stays quiet
    // The press is claimed by name, so the later moves and the lift belong to this button wherever
    // the finger goes.
    EXPECT_EQ(game.data.temp.touchTarget, "ein_bw");
    EXPECT_EQ(playing("clickOn.mp3"), 1);
    touchAt(Phase::moved, slot(1).x + 10, slot(1).y); // still on it
    EXPECT_TRUE(button("ein_bw")->down->isVisible);
    EXPECT_EQ(playing("clickOff.mp3"), 0);
    // Ten points to the side is still on the button and sixty is past its edge. Leaving it
    // releases the button and plays the off click straight away, which also ends the press.
    touchAt(Phase::moved, slot(1).x + 60, slot(1).y); // off the edge
    EXPECT_FALSE(button("ein_bw")->down->isVisible);
    EXPECT_EQ(playing("clickOff.mp3"), 1);
    touchAt(Phase::ended, slot(2).x, slot(2).y); // lifted over another button: nothing more
    EXPECT_EQ(playing("clickOff.mp3"), 1);
    EXPECT_EQ(playing("clickOn.mp3"), 1);

    touchAt(Phase::began, slot(1).x, slot(1).y); // a press released on the button clicks once each way
    touchAt(Phase::ended, slot(1).x, slot(1).y);
    // Both totals include the first press, hence 2 and not 1.
    EXPECT_EQ(playing("clickOn.mp3"), 2);
    EXPECT_EQ(playing("clickOff.mp3"), 2);
    EXPECT_FALSE(button("ein_bw")->down->isVisible);
}

TEST_F(ConsoleTest, staticCoversTheSwitchAndKeepsTheMusicWhenAsked)
{
    auto& mixer = engine().audio();
    auto music = mixer.loadStream((fs::path(VANTOREL_FIXTURES) / "audio/music/padloop.mp3").string());
    mixer.play(1, music, {.loops = -1});
    console->makeButtons({"ein"});
    int done = 0;
    // The last argument asks for the audio to be kept; the second call below leaves it out and the
    // music stops.
    console->staticTransition(
        1000, [&] { ++done; }, true);
    EXPECT_TRUE(console->grpStatic->isVisible);
    EXPECT_TRUE(game.gfx.isPaused());
    EXPECT_TRUE(mixer.isPlaying(1)); // kept under the noise
    ASSERT_TRUE(console->grpStatic->sound);
    // The noise has channel 31 to itself here, apart from the music on channel 1, so either can be
    // checked or stopped alone.
    EXPECT_EQ(console->grpStatic->sound->channel(), 31);
    EXPECT_TRUE(console->grpStatic->sprites[5]->isPlaying());

    touchAt(Phase::began, slot(1).x, slot(1).y); // buttons ignore touches under the static
    EXPECT_FALSE(button("blank1")->down->isVisible);
    EXPECT_EQ(playing("clickOn.mp3"), 0);

    // Pins the end to the millisecond: nothing at 999, the completion at 1000. Hiding the noise,
    // stopping its sound and lifting the pause have all happened by the time that step returns.
    advance(999);
    EXPECT_EQ(done, 0);
    advance(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(console->grpStatic->isVisible);
    EXPECT_FALSE(mixer.isPlaying(31));
    EXPECT_FALSE(game.gfx.isPaused());
    advance(200);
    // Hiding the group is not enough: its sprites must stop as well, and are given 200 ms to do
    // so.
    EXPECT_FALSE(console->grpStatic->sprites[5]->isPlaying());

    console->staticTransition(500); // without keeping the audio, and without a completion
    EXPECT_FALSE(mixer.isPlaying(1));
    advance(500);
    // The list is compared as a whole, so the first transition, which had a completion, must have
    // logged nothing.
    EXPECT_EQ(errors(), (std::vector<std::string>{"CONSOLE: No onComplete function for static"}));
}

TEST_F(ConsoleTest, fourStaticTurnsThroughTheCrewColours)
{
    int done = 0;
    console->fourStatic([&] { ++done; });
    // The checks fall at 240, 260, 860 and 1000 ms. The first finds EIN's colour and no noise yet,
    // the second finds the noise started, the third finds LACIE's colour, and the last finds the
    // turn over and its completion called once.
    advance(240);
    EXPECT_FALSE(engine().audio().isPlaying(31));
    const auto ein = game.data.hard.color("ein");
    EXPECT_FLOAT_EQ(console->grpStatic->sprites[0]->fill.r, static_cast<float>(ein.r));
    EXPECT_FLOAT_EQ(console->grpStatic->sprites[0]->fill.b, static_cast<float>(ein.b));
    advance(20);
    EXPECT_TRUE(engine().audio().isPlaying(31));
    advance(600);
    const auto lacie = game.data.hard.color("lacie");
    EXPECT_FLOAT_EQ(console->grpStatic->sprites[15]->fill.g, static_cast<float>(lacie.g));
    advance(140);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(console->grpStatic->isVisible);
}

TEST_F(ConsoleTest, menuTogglesButRefusesWhileSuspended)
{
    int opened = 0;
    console->constructors.menu = [&](core::Switcher&, core::Screen*) { ++opened; };
    // The menu returns true whether it opens or refuses, so the return value doesn't tell the two
    // apart; the counter does.
    game.data.temp.flags.suspended = true;
    EXPECT_TRUE(console->menu(nullptr));
    EXPECT_EQ(opened, 0);
    game.data.temp.flags.suspended = false;
    EXPECT_TRUE(console->menu(nullptr));
    EXPECT_EQ(opened, 1);
}

TEST_F(ConsoleTest, titleRowShowsTheGameServiceExceptOnAndroid)
{
    struct Row
    {
        const char* platformName;
        bool gamecenter, twitter;
    };
    const Row rows[] = {{"iPhone OS", true, false}, {"Android", false, true}, {"Linux", true, false}};
    int titles = 0;
    console->constructors.title = [&](core::Switcher&) { ++titles; };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.platformName);
        // The platform is changed between calls on the same console, so title has to read its name
        // afresh and not remember the first answer.
        platform->info.platformName = row.platformName;
        console->title();
        for (const char* name : {"rez_bw", "rez_cr", "settings", "play", "credits"})
            EXPECT_TRUE(console->buttons->has(name)) << name;
        // Both buttons exist on the three platforms, and only their visibility changes; code that
        // looks one up by name still finds it.
        EXPECT_EQ(button("gamecenter")->isVisible, row.gamecenter);
        EXPECT_EQ(button("twitter")->isVisible, row.twitter);
    }
    EXPECT_EQ(titles, 3);
}

TEST_F(ConsoleTest, finishedWaitingRoomOffersRezTheMakersAndNewGamePlus)
{
    setFlags({"ein", "finishedSeason3"});
    bool finished = false;
    // The second argument tells the waiting room to take its finished form; it follows from the
    // finishedSeason3 flag set above. The row is built by this function, so the checks below cover
    // the buttons of that form.
    console->constructors.minigame = [&](core::Switcher& owner, bool form) {
        finished = form;
        if (form)
            waitingroom::finishedButtons(owner); // the waiting room's own row
    };
    console->minigame();
    advance(200);
    EXPECT_TRUE(finished);
    for (const char* name : {"rez_bw", "rez_cr", "morvane", "restart", "menu_bw", "blank4"})
        EXPECT_TRUE(console->buttons->has(name)) << name;
    EXPECT_FALSE(console->buttons->has("ein_bw"));
    EXPECT_FLOAT_EQ(button("rez_cr")->alpha, 1); // lit

    // the makers' alert opens the store page
    console->morvane();
    ASSERT_TRUE(engine().alerts().isShown());
    EXPECT_EQ(engine().alerts().title(), "Morvane");
    EXPECT_EQ(engine().alerts().buttons(),
              (std::vector<std::string>{"Rate & Review Vantorel", "Morvane Twitter", "Back to DidarudEvivaz"}));
    engine().alerts().press(1);
    // Only the number of opened pages is checked, not which page it was.
    EXPECT_EQ(platform->openedUrls.size(), 1u);

    // NEW GAME+: static, a fresh save, the flag, the title
    int titles = 0;
    console->constructors.title = [&](core::Switcher&) { ++titles; };
    // Filled in before the restart, so that the checks at the end can tell what was carried over
    // from what was wiped.
    game.data.state["unlocked"] = {{"5", true}, {"40", true}};
    game.data.state["achievements"] = {{"vnBeatSeasonThree", true}};
    game.data.state["readData"] = {{"5", true}};
    console->restart();
    EXPECT_EQ(engine().alerts().title(), "NEW GAME+");
    // The restart waits for this answer; the 1000 ms after it cover the static, behind which the
    // new game is made.
    engine().alerts().press(1);
    advance(1000);
    EXPECT_EQ(titles, 1);
    // The new flag lives in the settings and not in the state, so replacing the save doesn't lose
    // it. The finished season, kept in the state, is gone.
    EXPECT_TRUE(core::flag(game.data.settings, "newGamePlus"));
    EXPECT_FALSE(core::flag(game.data.state, "finishedSeason3"));
    EXPECT_TRUE(fs::exists(engine().documentsDir() / "save.json"));
    // what a new game never takes away: the log's entries and read marks, and the achievements
    EXPECT_EQ(game.data.state["unlocked"], (core::Json{{"5", true}, {"40", true}}));
    EXPECT_EQ(game.data.state["readData"], (core::Json{{"5", true}}));
    EXPECT_EQ(game.data.state["achievements"]["vnBeatSeasonThree"], true);
    // The new game starts back at the first episode.
    EXPECT_EQ(core::rawFlag(game.data.state), "s1e1");
}

TEST_F(ConsoleTest, sceneReadsTheEpisodeAndHandsOverTheScriptOfTheScene)
{
    struct Row
    {
        int scene;
        const char* previous; // choice of the scene before
        const char* firstLine;
    };
    const Row rows[] = {{1, "", "{ein}EIN: Commander? The link is open."},
                        {2, "rosie", "{rosie}ROSIE: Kettle's on."},
                        {4, "all", "{ein}EIN: Whatever came before, this is the end. {end}"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scene);
        // The scene number and the choice made before it together select the script: scene 2 after
        // "rosie" opens with her line, while scene 1 has no choice before it.
        game.data.state["episode"]["sceneNumber"] = row.scene;
        game.data.state["episode"]["choice"] = row.previous;
        // Fresh for each row, so a scene that is not handed over fails at the check for emptiness
        // instead of passing on the lines of the row before.
        core::Script script;
        console->constructors.scene = [&](core::Switcher&, const core::Script& lines) { script = lines; };
        console->scene();
        ASSERT_FALSE(script.empty());
        EXPECT_EQ(script[0], row.firstLine);
    }
    // Besides handing over the script, the scene leaves the episode's discovery and summaries in
    // the state, where later screens can read them.
    const auto& episode = game.data.state["episode"];
    EXPECT_EQ(episode["discovery"], "The Throat breathes once every nine minutes.");
    EXPECT_TRUE(episode["rawSummary"].is_array());
    EXPECT_TRUE(episode["choiceSummary"].is_array());
    EXPECT_TRUE(console->buttons->has("lacie2_bw"));
    EXPECT_TRUE(console->buttons->has("menu_cr"));
}

TEST_F(ConsoleTest, aMissingButtonImagePrintsItsLineAndLeavesTheButtonOut)
{
    // Has to go before makeButtons, which looks for the image. One missing picture costs its own
    // button and one log line; the rest of the row is still made.
    fs::remove(resources() / "images/buttons/button_play_up.png");
    console->makeButtons({"play", "settings"});
    EXPECT_FALSE(console->buttons->has("play"));
    EXPECT_TRUE(console->buttons->has("settings"));
    EXPECT_EQ(errors(), (std::vector<std::string>{"CONSOLE: Could not find button_playup.png"}));
}

TEST_F(ConsoleTest, theKeysPressTheSlotsTheMenuAndTheText)
{
    setFlags({"ein"});
    console->makeButtons({"ein", "menu"});
    advance(200);
    // A key acts as a finger on its slot: down while held, released when let go. Slot one presses
    // EIN's button, as a touch there does.
    engine().input().pressKeyTarget(engine::KeyTarget::slot1, true);
    engine().input().dispatchQueued();
    EXPECT_TRUE(button("ein_bw")->down->isVisible);
    engine().input().pressKeyTarget(engine::KeyTarget::slot1, false);
    engine().input().dispatchQueued();
    EXPECT_FALSE(button("ein_bw")->down->isVisible);
    engine().input().pressKeyTarget(engine::KeyTarget::menuButton, true);
    engine().input().dispatchQueued();
    EXPECT_TRUE(button("menu_bw")->down->isVisible);
}

} // namespace

namespace {

// Bright pixels (all channels above 200) in a band of content y, across the text box.
int brightPixels(enginetest::HeadlessEngine& he, float top, float bottom)
{
    int count = 0;
    // Steps of half a point give two samples across and two down for one content point, so the
    // result counts samples. A band 15 points high and 454 wide has 30 × 908 = 27240 of them. The
    // lower and right edges are left out.
    for (float y = top; y < bottom; y += 0.5f)
        for (float x = story::kTextBoxX - 227; x < story::kTextBoxX + 227; x += 0.5f) {
            const auto c = he.at(x, y);
            if (enginetest::red(c) > 200 && enginetest::green(c) > 200 && enginetest::blue(c) > 200)
                ++count;
        }
    return count;
}

TEST_F(ConsoleTest, aTypedTwoLineLineShowsInTheTextWindow)
{
    setFlags({"ein", "rosie", "sarge", "lacie"});
    console->makeButtons({"ein", "rosie", "sarge", "lacie", "laciefake", "null", "menu"});
    auto text = story::newText(game, {});
    // Long enough to need a second line at the box's width. The wrap puts a line break into
    // raw_text, which is what the count of one below checks.
    text->loadScript(std::vector<std::string>{
        "EIN: Commander, the link is open and the Throat is breathing again. Rosie wants the engines warm."});
    text->advance(true);
    // This is the fixture's clock, unlike the text's own advance above. Twenty seconds is ample
    // for the typing, and the check that follows stops the test if the line is still being
    // written.
    advance(20000);
    ASSERT_FALSE(text->flags.saying);
    ASSERT_EQ(std::count(text->raw_text->begin(), text->raw_text->end(), '\n'), 1);
    EXPECT_EQ(text->script.size(), 1u); // nothing was carried over

    // The pixels are read from the grabbed frame, so the grab must come after the typing has
    // ended.
    he.grab();
    // The two bands are 15 points high with one point between them, so each line of text must show
    // in its own band. At four samples to a square point, 200 samples make 50 square points of
    // bright text.
    const float top = story::kTextBoxY - 19.5f;
    EXPECT_GT(brightPixels(he, top, top + 15), 200);      // the first line
    EXPECT_GT(brightPixels(he, top + 16, top + 31), 200); // the second
    EXPECT_EQ(brightPixels(he, top - 12, top - 2), 0);    // nothing above the box
    // VANTOREL_SHOTS names a folder that keeps the frame for a look
    if (const char* shots = std::getenv("VANTOREL_SHOTS")) {
        EXPECT_TRUE(engine().screenshot(fs::path(shots) / "console-two-line-text.png"));
    }
}

} // namespace
