/*
 * Drives the title screen through taps and stepped time, and checks its greetings, music, play
 * button, settings page, alerts, speech and layout. The fixture shows a title at once, on a fresh
 * save. Calling console->title() again replaces it, so a test that does so must fetch the title
 * anew from game->gfx.title before looking at it. Timed steps are checked shortly before and after
 * the moment they are due, and screen changes are read from the list in switched.
 */
#include "screenFixture.hpp"

#include <algorithm>
#include <fstream>

#include "../support/recordingRunner.hpp"
#include "engine/alerts.hpp"
#include "engine/platform/speech.hpp"
#include "shell/title.hpp"
#include "story/text.hpp"

namespace {

using core::Json;
using shelltest::kNow;

class TitleTest : public shelltest::ScreenFixture
{
  protected:
    // The size is a parameter so that derived fixtures can run the same title in other windows.
    explicit TitleTest(int width = 640, int height = 360) : ScreenFixture(width, height)
    {
        shell::installTitle(*console);
        console->title();
        title = game->gfx.title.get();
    }
    // Searches whichever page is showing, the picture or the settings, so the result depends on
    // the last tap on settings. It gives null when there is no screen.
    std::shared_ptr<engine::DisplayObject> onPage(const char* name) const
    {
        return title->screen ? title->screen->findChild(name) : nullptr;
    }
    std::string greeting() const { return title->text->raw_text.value_or(""); }

    // Shares ownership, so after another console->title() it would still hold the replaced title
    // until it is assigned again.
    std::shared_ptr<shell::Title> title;
};

TEST_F(TitleTest, greetingsComeAtFiveSecondsThenEveryNineAndReshuffleAfterTheLast)
{
    // Three greetings, so a whole round is short.
    game->data.greetings = {"{ein}EIN: one.", "{rosie}ROSIE: two.", "{sarge}SARGE: three."};
    // The fixture's title was made before the list was shortened, so a new one is shown to pick up
    // the three greetings.
    console->title();
    title = game->gfx.title.get();
    ASSERT_TRUE(title->text);
    // The order is shuffled, so a sorted copy is compared: it proves that each greeting is there
    // once without fixing the order.
    auto sorted = title->text->script;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"{ein}EIN: one.", "{rosie}ROSIE: two.", "{sarge}SARGE: three."}));

    // Frames are 1/60 s, so each moment is checked a few frames either side.
    skip(4950);
    EXPECT_EQ(title->text->line, 0);
    skip(100);
    EXPECT_EQ(title->text->line, 1);
    EXPECT_FALSE(greeting().empty());
    skip(8900);
    EXPECT_EQ(title->text->line, 1);
    skip(100);
    EXPECT_EQ(title->text->line, 2);
    skip(9000);
    EXPECT_EQ(title->text->line, 3);
    // After the last greeting: a fresh shuffle of all three, starting at its first line.
    skip(9000);
    EXPECT_EQ(title->text->line, 1);
    sorted = title->text->script;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.size(), 3u);
    EXPECT_TRUE(title->text->mute);
    EXPECT_TRUE(title->text->textOnly);
    // The title made by the fixture went when this one came: one title, one greeting text.
    int titles = 0;
    // Each comparison adds 1 or 0, so this counts the children named "title". A second one would
    // mean that the old title had stayed on screen.
    for (const auto& child : console->contents->children())
        titles += child->name == "title";
    EXPECT_EQ(titles, 1);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// The start of the music is bracketed: silent at 1750 ms, playing by 1850 ms.
TEST_F(TitleTest, theMusicStartsWhenThePlanetHasRisenAndNotAgainOnAReplay)
{
    advance(1750);
    EXPECT_EQ(playing(core::kMusicChannel), "");
    advance(100);
    EXPECT_EQ(playing(core::kMusicChannel), "swan.mp3");
    EXPECT_TRUE(title->musicPlaying);
    // The file name would be the same after a restart, so the play's id is kept to tell a
    // continued play from a new one.
    const auto play = engine->audio().playId(core::kMusicChannel);

    tapButton("settings");
    EXPECT_TRUE(title->showsSettings);
    EXPECT_TRUE(onPage("deleteData"));
    tapButton("settings");
    EXPECT_FALSE(title->showsSettings);
    // The picture plays again from the start: the logo is hidden, the planet down.
    ASSERT_TRUE(onPage("title_logo"));
    EXPECT_FLOAT_EQ(onPage("title_logo")->alpha, 0);
    EXPECT_FLOAT_EQ(onPage("title_planet")->y, 0);
    // Longer than the 1850 ms by which the music had started the first time, so a replay that
    // started it again would show up in the id.
    advance(2000);
    EXPECT_FLOAT_EQ(onPage("title_planet")->y, -60);
    EXPECT_EQ(engine->audio().playId(core::kMusicChannel), play); // the same play goes on
}

// Play is tapped at 1000 ms, before the music is due. The further 3000 ms go well past its usual
// start, so a start that was still pending would be heard.
TEST_F(TitleTest, playBeforeThePlanetHasRisenMeansNoMusic)
{
    advance(1000);
    tapButton("play");
    EXPECT_TRUE(title->isExiting);
    EXPECT_FALSE(console->buttons->parent()); // the row is gone
    advance(3000);
    EXPECT_EQ(playing(core::kMusicChannel), "");
    EXPECT_EQ(switched, std::vector<std::string>{"intro season1"}); // a first launch
}

TEST_F(TitleTest, playLeadsWhereThePlaythroughStands)
{
    struct Row
    {
        const char* name;
        Json patch;
        std::vector<std::string> switched;
    };
    const Row rows[] = {
        {"first launch", Json::object(), {"intro season1"}},
        {"a scene is due", {{"flags", {{"firstContact", true}}}, {"episode", {{"time", kNow - 60}}}}, {"scene"}},
        {"still waiting", {{"flags", {{"firstContact", true}}}, {"episode", {{"time", kNow + 600}}}}, {"minigame"}},
        {"finale",
         {{"flags", {{"firstContact", true}}}, {"choices", {{"s3e15", {{"completed", true}}}}}},
         {"intro finale"}},
        {"season 3 finished", {{"flags", {{"finishedSeason3", true}}}, {"episode", {{"time", 0}}}}, {"minigame"}},
    };
    // Playing can change the save, so each row begins again from this copy with only its own patch
    // merged in. The list of switches is cleared and a new title shown for the same reason.
    const Json fresh = state();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        state() = fresh;
        state().merge_patch(row.patch);
        switched.clear();
        console->title();
        title = game->gfx.title.get();
        advance(100);
        tapButton("play");
        // The switch comes about a second after the tap: nothing at 950 ms, done by 1050 ms.
        advance(950);
        EXPECT_TRUE(switched.empty()); // the static still shows
        advance(100);
        EXPECT_EQ(switched, row.switched);
    }
}

// The save is changed after the fixture has already shown the title, so this also needs play to
// read the save at the tap and not when the title was made.
TEST_F(TitleTest, aDueSceneMovesTheSaveOnBeforeTheScene)
{
    // s1e1 is done: play calls next, which moves the save to s1e2, then opens its scene.
    core::setFlag(state(), "firstContact");
    core::setChoice(state(), "s1e1", 1, "ein");
    state()["choices"]["s1e1"]["completed"] = true;
    core::setFlag(state(), "endEpisode");
    state()["episode"]["time"] = kNow - 1;
    tapButton("play");
    advance(1100);
    EXPECT_EQ(switched, std::vector<std::string>{"scene"});
    // The switch to "scene" alone would not show which episode opens, so the save's own flag is
    // checked as well.
    EXPECT_EQ(core::episodeFlag(state()), "s1e2");
}

TEST_F(TitleTest, deletingAllSavedDataAsksTwiceAndKeepsTheLog)
{
    core::setFlag(state(), "firstContact");
    state()["unlocked"] = {{"2", true}, {"5", true}};
    // With first contact made and a scene due, play would lead to "scene". The season 1 intro at
    // the end therefore shows that the deletion reached the save.
    state()["episode"]["time"] = kNow - 1;
    game->data.saveState();
    tapButton("settings");
    tap(onPage("deleteData"));
    engine::Alerts& alerts = engine->alerts();
    ASSERT_TRUE(alerts.isShown());
    EXPECT_EQ(alerts.title(), "Delete All Saved Data");
    EXPECT_EQ(alerts.buttons(), (std::vector<std::string>{"Yes, I'm sure!", "No, get me out of here!"}));
    EXPECT_EQ(effectsPlaying("uiConfirm.mp3"), 1);

    // "No" leaves everything.
    alerts.press(2);
    EXPECT_FALSE(alerts.isShown());
    EXPECT_TRUE(core::flag(state(), "firstContact"));

    tap(onPage("deleteData"));
    screenshot("title-delete-alert");
    // Confirming closes the question and brings up a second alert at once, so isShown stays true
    // and the title tells the two apart.
    alerts.press(1);
    ASSERT_TRUE(alerts.isShown());
    EXPECT_EQ(alerts.title(), "Saved Data Deleted");
    EXPECT_EQ(alerts.message(), "Saved data was successfully deleted.");
    EXPECT_EQ(alerts.buttons(), std::vector<std::string>{"OK!"});
    alerts.press(1);

    EXPECT_EQ(state()["unlocked"], (Json{{"2", true}, {"5", true}}));
    EXPECT_FALSE(core::flag(state(), "firstContact"));
    tapButton("play");
    advance(1100);
    EXPECT_EQ(switched, std::vector<std::string>{"intro season1"});
}

// The same text object is read after each tap without being looked up again, so the line has to
// change its words in place. Two taps return to the start, with the setting removed from the
// settings.
TEST_F(TitleTest, theHighContrastLineSaysWhatATapWillDo)
{
    tapButton("settings");
    auto line = std::dynamic_pointer_cast<engine::Text>(onPage("highContrast"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), "Enable High Contrast Mode");
    tap(line);
    EXPECT_EQ(line->text(), "Disable High Contrast Mode");
    EXPECT_EQ(state()["colors"]["sarge"], Json::array({1, 1, 1}));
    tap(line);
    EXPECT_EQ(line->text(), "Enable High Contrast Mode");
    EXPECT_FALSE(game->data.settings.contains("highContrast"));
}

TEST_F(TitleTest, readingAloudIsOffUntilTheSettingsTurnItOnThenSpeaksTheShownWordsOfLinesAndAlerts)
{
    using engine::platform::Command;
    std::vector<Command> said;
    int cut = 0;
    // The runner records each command in said instead of starting a speech program, and cut counts
    // how often running speech is cut off.
    game->engine.speech().setRunner(std::make_unique<testsupport::RecordingRunner>(said, &cut));
    // A failed ASSERT leaves the test early, so the runner is taken out by a destructor. This
    // object is declared after said and cut and so is destroyed before them, while the lists the
    // runner writes to still exist.
    struct Unhook // the list goes before the game does
    {
        engine::platform::Speech& speech;
        ~Unhook() { speech.setRunner(nullptr); }
    } unhook{game->engine.speech()};
    // Builds the full command expected for some words. The "--" ends the options, so text that
    // begins with a dash is still read as text.
    const auto speaking = [](std::string words) {
        return Command{"spd-say", "--application-name", "Vantorel", "--", std::move(words)};
    };
    // Parses the file anew at each call, so the checks see what was saved and not what is in
    // memory.
    const auto settingsFile = [this] { return Json::parse(std::ifstream(documents / "settings.json")); };
    const auto greet = [&] {
        // The script holds a character tag, a sound command and delay marks, so the spoken text
        // "EIN: Hello, Commander." shows that they are all stripped.
        game->data.greetings = {"{ein}EIN: Hello,@ [sound ping]Commander^."};
        console->title();
        title = game->gfx.title.get();
        // Just past the 5 seconds at which the first greeting appears.
        skip(5100);
    };
    greet();
    EXPECT_TRUE(said.empty()) << "off until the player turns it on";

    tapButton("settings");
    auto line = std::dynamic_pointer_cast<engine::Text>(onPage("selfVoicing"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), "Read Lines Aloud");
    tap(line);
    EXPECT_EQ(line->text(), "Stop Reading Aloud");
    EXPECT_EQ(settingsFile()["selfVoicing"], true);
    // Turning the setting on is itself announced aloud.
    EXPECT_EQ(said, std::vector<Command>{speaking("Lines are read aloud.")});

    // An alert: its title, message and buttons, cutting off what was being said.
    said.clear();
    tap(onPage("deleteData"));
    ASSERT_TRUE(game->engine.alerts().isShown());
    // The one cut is the "Lines are read aloud." announcement, stopped by the alert. Clearing said
    // does not reset this counter.
    EXPECT_EQ(cut, 1);
    EXPECT_EQ(said, (std::vector<Command>{{"spd-say", "--cancel"},
                                          speaking("Delete All Saved Data. WHAT!? You want to delete ALL of your "
                                                   "saved data!? I feel nervous just thinking about it! Are you "
                                                   "sure? Yes, I'm sure! No, get me out of here!")}));
    game->engine.alerts().press(2);

    // A typed line: the words shown, without the commands and delays of the script.
    said.clear();
    greet();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[1], speaking("EIN: Hello, Commander."));

    // Off again: what is being said stops, and nothing more is.
    tapButton("settings");
    said.clear();
    tap(onPage("selfVoicing"));
    EXPECT_EQ(said, (std::vector<Command>{{"spd-say", "--cancel"}}));
    EXPECT_FALSE(settingsFile().contains("selfVoicing"));
    greet();
    // Still only the cancel from switching off: the new greeting has added no command.
    EXPECT_EQ(said.size(), 1u);
}

TEST_F(TitleTest, theOtherButtons)
{
    // Android shows the makers' social page where other systems show the game service.
    platform.info.platformName = "Android";
    // The platform name is changed first and the title shown again, because the fixture's title
    // was made under the old name.
    console->title();
    tapButton("twitter");
    ASSERT_EQ(platform.openedUrls.size(), 1u);
    EXPECT_TRUE(platform.openedUrls[0].starts_with("https://"));
    tapButton("credits");
    // Credits switch at once, without any time passing, while the shop below is given 1100 ms. The
    // list is not cleared in between, so the last check expects both entries in order.
    EXPECT_EQ(switched, std::vector<std::string>{"credits"});
    tapButton("rez_bw");
    advance(1100);
    EXPECT_EQ(switched, (std::vector<std::string>{"credits", "shop title"}));
}

// At the size the game opens its window.
class TitleScreenshotTest : public TitleTest
{
  protected:
    TitleScreenshotTest() : TitleTest(1280, 720) {}
};

TEST_F(TitleScreenshotTest, thePictureAtFiveSecondsAndTheSettingsPage)
{
    advance(5000);
    screenshot("title-5s");
    tapButton("settings");
    advance(500);
    screenshot("title-settings");
    // Nothing may have been logged while the picture and the settings page were shown.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// The keys line of the settings page, at 4:3, 16:9 and 21:9: on screen, whole, and clear of the header.
class KeysLineTest : public TitleTest, public ::testing::WithParamInterface<std::pair<int, int>>
{
  protected:
    // GoogleTest sets the parameter before it builds the fixture, so GetParam can already be used
    // here to choose the window size.
    KeysLineTest() : TitleTest(GetParam().first, GetParam().second) {}
};

// Compares the line's box with the visible area on the left, right and top, and with the header
// below. The text is searched for Ctrl+Q so that an empty line can't pass.
TEST_P(KeysLineTest, theSettingsPageListsTheKeysAboveItsHeader)
{
    tapButton("settings");
    advance(500);
    auto keys = onPage("keysLine");
    auto header = onPage("header");
    ASSERT_TRUE(keys && header);
    const engine::Bounds box = keys->contentBounds();
    const engine::Bounds visible = engine->display().metrics().visibleBounds();
    EXPECT_GE(box.xMin, visible.xMin);
    EXPECT_LE(box.xMax, visible.xMax);
    EXPECT_GE(box.yMin, visible.yMin);
    EXPECT_LT(box.yMax, header->contentBounds().yMin + 12); // the header's own line space begins above its letters
    EXPECT_NE(static_cast<engine::Text&>(*keys).text().find("Ctrl+Q"), std::string::npos);
    // The size is part of the name, as in title-settings-keys-1024x768, so the three runs don't
    // overwrite each other's picture.
    screenshot("title-settings-keys-" + std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second));
}

INSTANTIATE_TEST_SUITE_P(Aspects, KeysLineTest,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1280, 720}, std::pair{2520, 1080}));

} // namespace
