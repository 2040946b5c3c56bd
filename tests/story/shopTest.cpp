// Rez's shop on a whole game: which script a visit plays, the two-tap choice of the shop buttons, the season
// skips with their alerts, leaving the shop, and the way in after the first season's credits.

#include "sceneFixture.hpp"

#include <fstream>

#include "engine/alerts.hpp"
#include "engine/platform/platform.hpp"
#include "intro/intro.hpp"
#include "shell/credits.hpp"
#include "story/commands/commandList.hpp"
#include "story/shop.hpp"

namespace {

// Opens the shop through the console and drives it from both sides: button taps go through the
// console's named buttons, and story commands run on the shop's text as a scripted line would run
// them. The results are read back from the script now playing, the save state, the settings and
// the screen that takes over. The shop, the credits and the intro are all installed on one
// console, so a test can follow a switch from one to the next. Typing, fades and static move on as
// a test advances the clock, while alerts wait for a press.
class ShopTest : public scenetest::SceneFixture
{
  protected:
    ShopTest()
    {
        game.platform = &engine.platform();
        game.data.loadContent();
        story::shop::installShop(*game.gfx.console);
        shell::installCredits(*game.gfx.console);
        intro::install(*game.gfx.console);
    }

    // Null while no shop is up, so it doubles as a yes-or-no check. The raw pointer does not keep
    // the shop alive, so ask again after anything that may switch screens.
    story::Shop* shop() { return game.gfx.shop ? game.gfx.shop.get().get() : nullptr; }
    // Needs a shop on screen, as nothing here checks for null. The result refers to the live
    // script, so a test that compares before with after must copy it first.
    const core::Script& playing() { return shop()->text->script; }
    // The lookup is dereferenced unchecked, so the key must name a script that the content has.
    const core::Script& content(const std::string& key) { return *game.data.shop.script(key); }
    void tapButton(const std::string& name)
    {
        auto button = game.gfx.console->buttons->button(name + "_bw");
        // A failed assertion in a helper leaves just the helper; the calling test carries on with
        // its next line.
        ASSERT_TRUE(button) << name;
        EXPECT_EQ(button->name, name + "_bw"); // the autoplay bot finds it by this name
        button->dispatchTap({});
    }
    // Runs a `shop` command on the shop's text, as one of Rez's lines would.
    void command(const std::string& argument) { story::runCommand(*shop()->text, "shop", argument); }
    std::string preview() { return shop() && shop()->centeredText ? shop()->centeredText->text() : ""; }
    void waitForTyping()
    {
        // Waits at most 400 steps of 50 ms, 20 s in all, and then returns without a failure. The
        // shop is looked up again in each round because it may be gone after an advance.
        for (int i = 0; i < 400 && shop() && shop()->text->flags.saying; ++i)
            advance(50);
    }
    core::Json& settings() { return game.data.settings; }
};

TEST_F(ShopTest, theFirstVisitIntroducesRezAndLaterVisitsTakeTheBanterInTurnWrappingAtTheEnd)
{
    // This local name hides the helper content(), which is why the intro check below goes through
    // this->.
    auto& content = game.data.shop;
    ASSERT_GE(content.banter.size(), 2u);
    const int count = static_cast<int>(content.banter.size());
    game.gfx.console->shop("title");
    ASSERT_TRUE(shop());
    EXPECT_EQ(playing(), this->content("intro"));
    EXPECT_EQ(shop()->calledBy, "title");

    command("choice-open"); // the intro's question meets Rez
    EXPECT_TRUE(core::flag(settings(), "metRez"));

    // Starts one short of the end, so three visits cross the wrap: with five pieces of banter the
    // counter goes from 4 to 5, then to 1, then to 2.
    content.banterCounter = count - 1;
    for (int expected : {count, 1, 2}) {
        SCOPED_TRACE(expected);
        game.gfx.console->shop("title");
        EXPECT_EQ(content.banterCounter, expected);
        // The counter counts from 1 and the list from 0, so counter 1 stands for banter[0].
        EXPECT_EQ(playing(), content.banter[static_cast<std::size_t>(expected - 1)]);
    }

    // a script the content lacks falls back to the banter
    game.gfx.console->shop("title", "noSuchScript");
    EXPECT_EQ(playing(), content.banter[2]);
}

TEST_F(ShopTest, theShopButtonsPreviewOnTheFirstTapAndPlayTheirScriptOnTheSecond)
{
    game.gfx.console->shop("title");
    waitForTyping();
    tapButton("season3"); // no choice yet: a tap only moves the text on
    EXPECT_EQ(shop()->text->line, 2);
    EXPECT_TRUE(game.data.temp.selectedDecision.empty());

    command("choice-open");
    // Gives the darkness time to fade in to its 0.6.
    advance(400);
    EXPECT_TRUE(game.data.temp.flags.choosing);
    ASSERT_TRUE(shop()->choiceDarkness);
    EXPECT_FLOAT_EQ(shop()->choiceDarkness->alpha, 0.6f);
    waitForTyping();

    tapButton("merch");
    EXPECT_EQ(preview(), game.data.shop.choiceSummary.at("merch"));
    tapButton("season2"); // another button moves the preview on
    EXPECT_EQ(preview(), game.data.shop.choiceSummary.at("season2"));
    EXPECT_EQ(game.data.temp.selectedDecision, "season2");
    // This tap confirms because selectedDecision already holds the same name. The tap before it
    // found merch there, so it just replaced the preview.
    tapButton("season2");
    EXPECT_EQ(playing(), content("season2"));
    EXPECT_EQ(preview(), "");
    EXPECT_FALSE(shop()->choiceDarkness);
    EXPECT_FALSE(game.data.temp.flags.choosing);
    EXPECT_TRUE(game.data.temp.selectedDecision.empty());
    EXPECT_TRUE(shop()->text->flags.saying); // Rez answers at once
}

TEST_F(ShopTest, afterTheFirstSeasonsCreditsTheShopOpensWithItsOwnScriptWhateverTheBanter)
{
    // a short roll, so the test does not wait out the real one
    std::ofstream(root / "resources" / "data" / "credits.json")
        << R"({"ordinary": ["^Made by", "Us", " ", "^Thank you for playing!@"], "final": []})";
    core::setFlag(settings(), "metRez");
    // A visit that names its script must not use up a turn of the banter, so the counter has to
    // read 3 again at the end.
    game.data.shop.banterCounter = 3;
    openScene("s1e2");
    story::runCommand(text(), "credits", "season1");
    ASSERT_TRUE(game.gfx.credits);
    EXPECT_TRUE(game.gfx.isPaused());
    // Steps the roll by hand. The limit of 5000 frames turns a roll that never ends into a failed
    // assertion instead of a hang.
    for (int frame = 0; frame < 5000 && game.gfx.credits; ++frame)
        game.gfx.credits->step();
    ASSERT_FALSE(game.gfx.credits);
    advance(1100); // the static
    ASSERT_TRUE(shop());
    EXPECT_EQ(shop()->calledBy, "minigame");
    EXPECT_EQ(playing(), content("justFinishedSeason1"));
    EXPECT_EQ(game.data.shop.banterCounter, 3);
    EXPECT_TRUE(core::flag(state(), "finishedSeason1"));
}

TEST_F(ShopTest, leavingReturnsToTheScreenThatOpenedTheShop)
{
    struct Case
    {
        const char* calledBy;
        const char* buttonOfThatScreen;
    };
    // The last case has no caller and falls back to the title.
    for (const Case& c : {Case{"title", "play"}, Case{"minigame", "menu_cr"}, Case{"", "play"}}) {
        SCOPED_TRACE(c.calledBy);
        game.gfx.console->shop(c.calledBy);
        ASSERT_TRUE(shop());
        command("exit-now");
        EXPECT_TRUE(shop()); // behind the static for a second
        advance(1100);
        EXPECT_FALSE(shop());
        EXPECT_TRUE(game.gfx.console->buttons->has(c.buttonOfThatScreen));
    }
}

TEST_F(ShopTest, answeringNoToASkipLeavesTheSaveAsItWasAndLetsTapsThroughAgain)
{
    game.gfx.console->shop("title");
    for (const char* name : {"simseason1", "skipseason1", "simseason2", "skipseason2"}) {
        SCOPED_TRACE(name);
        core::setFlag(settings(), "metRez");
        game.data.saveSettings();
        const core::Json before = state();
        // A copy, not a reference: playing() would otherwise show the script as it is after the
        // answer, and the comparison could not fail.
        const core::Script script = playing();
        command(std::string("special-") + name);
        ASSERT_TRUE(engine.alerts().isShown());
        EXPECT_TRUE(game.data.temp.flags.suspended);
        EXPECT_EQ(engine.alerts().buttons(), (std::vector<std::string>{"Yes, do it.", "No, don't do it!"}));
        // Alert buttons count from 1 in the order listed, so 2 refuses here and 1 agrees in the
        // tests below.
        engine.alerts().press(2);
        EXPECT_FALSE(game.data.temp.flags.suspended);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(playing(), script);
    }
}

TEST_F(ShopTest, skippingToSeasonTwoKeepsTheCompletedEpisodesAndFillsTheOthersFromTheCopy)
{
    auto& choices = state()["choices"];
    choices["s1e1"] = {{"1", "ein"}, {"2", "ein"}, {"completed", true}};
    // Without the completed mark this episode counts as unfinished, so the skip replaces rosie
    // with the copy's lacie, while s1e1 keeps ein.
    choices["s1e2"] = {{"1", "rosie"}}; // started, not finished
    core::Json copied = core::Json::object();
    for (int e = 1; e <= 10; ++e)
        copied["s1e" + std::to_string(e)] = {{"1", "lacie"}, {"completed", true}};
    game.data.copy = core::Json{{"choices", copied}, {"flags", core::Json::object()}};
    settings()["flags"]["newGamePlus"] = true;

    game.gfx.console->shop("title");
    command("special-skipseason1");
    ASSERT_EQ(engine.alerts().title(), "Skip To Season 2");
    engine.alerts().press(1);
    EXPECT_FALSE(game.data.temp.flags.suspended);
    EXPECT_EQ(choices["s1e1"]["1"], "ein");
    EXPECT_EQ(choices["s1e2"]["1"], "lacie");
    EXPECT_EQ(choices["s1e9"]["1"], "lacie");
    // Compares the first two characters, so any episode of season two passes.
    EXPECT_EQ(core::episode(state())["flag"].get<std::string>().substr(0, 2), "s2");
    EXPECT_FALSE(core::flag(settings(), "newGamePlus"));
    EXPECT_EQ(playing(), content("season1Recap"));
    // the save on disk says the same
    auto saved = game.data.load("save");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["choices"]["s1e2"]["1"], "lacie");
}

TEST_F(ShopTest, simulatingOnlyChangesTheScriptAndTheStartOfTheSeasonOpensItsIntro)
{
    game.gfx.console->shop("title");
    const core::Json before = state()["choices"];
    command("special-simseason2");
    ASSERT_EQ(engine.alerts().title(), "Simulate Season 1/2");
    engine.alerts().press(1);
    EXPECT_EQ(playing(), content("simulateBoth")); // season 1 not finished yet
    EXPECT_EQ(state()["choices"], before);

    command("special-startseason3");
    EXPECT_FALSE(game.data.temp.flags.suspended);
    EXPECT_FALSE(shop());        // the intro switch took the shop down
    EXPECT_TRUE(game.gfx.intro); // the season-three cards
    EXPECT_EQ(core::episode(state())["flag"].get<std::string>().substr(0, 2), "s3");
    // Starting season three also fills in choices for season two; either of these late episodes is
    // accepted as the sign of it.
    EXPECT_TRUE(state()["choices"].contains("s2e13") || state()["choices"].contains("s2e12"));
    advance(20100);
    EXPECT_FALSE(game.gfx.intro);
    EXPECT_TRUE(game.gfx.game); // and then the season's first scene
    EXPECT_EQ(core::rawFlag(state()), "s3e1");
}

TEST_F(ShopTest, startingSeasonTwoPlaysItsCardsThenItsFirstScene)
{
    game.gfx.console->shop("title");
    command("special-startseason2");
    ASSERT_TRUE(game.gfx.intro);
    EXPECT_FALSE(shop());
    // Long enough for the cards to run out and open the scene with no tap.
    advance(20100);
    EXPECT_FALSE(game.gfx.intro);
    ASSERT_TRUE(game.gfx.game);
    EXPECT_EQ(core::rawFlag(state()), "s2e1");
    EXPECT_EQ(core::sceneNumber(state()), 1);
}

TEST_F(ShopTest, everyShopCommandMeetsRezAndTheMerchPageOpensTheConfiguredAddress)
{
    game.gfx.console->shop("title");
    ASSERT_FALSE(core::flag(settings(), "metRez"));
    // The argument names no known action, yet the visit still has to be recorded, both in memory
    // and in the settings on disk.
    command("nothing-here");
    EXPECT_TRUE(core::flag(settings(), "metRez"));
    auto saved = game.data.load("settings");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(core::flag(*saved, "metRez"));

    command("website-merch");
    // The headless platform records addresses instead of opening them, which lets the test count
    // and read them.
    auto& platform = static_cast<engine::platform::HeadlessPlatform&>(engine.platform());
    ASSERT_EQ(platform.openedUrls.size(), 1u);
    EXPECT_EQ(platform.openedUrls[0].rfind("https://", 0), 0u);
}

} // namespace
