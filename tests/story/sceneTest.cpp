// The episode scene on a whole game: the fixture episode from its first line to the summary hand-over,
// crew choices in normal and skip mode, the banner, and the story-flow commands that end scenes and seasons.

#include "sceneFixture.hpp"

#include <fstream>
#include <iterator>
#include <optional>

#include "core/data.hpp"
#include "debug/autoplay.hpp"
#include "engine/platform/notifications.hpp"
#include "story/story.hpp"

namespace {

using scenetest::SceneFixture;

class SceneTest : public SceneFixture
{
  protected:
    std::string preview() const
    {
        auto* current = game.gfx.game.get().get();
        return current && current->centeredText ? current->centeredText->text() : std::string();
    }
};

TEST_F(SceneTest, theFixtureEpisodePlaysFromItsFirstLineToTheSummary)
{
    openScene("s1e2");
    ASSERT_TRUE(scene());
    EXPECT_EQ(state()["episode"]["discovery"], "A fixture episode.");
    playToChoice();
    ASSERT_TRUE(game.data.temp.flags.choosing);

    // what the lines did on the way
    EXPECT_TRUE(wasShown("Lacie is back online."));
    EXPECT_TRUE(wasShown("metRez is set"));
    EXPECT_FALSE(wasShown("Never shown"));
    EXPECT_TRUE(core::flag(state(), "metRez"));
    EXPECT_TRUE(core::flag(state(), "lacie"));
    EXPECT_EQ(state()["stats"]["changeFuel"], -10);
    EXPECT_EQ(state()["stats"]["changeHull"], 5);
    EXPECT_FALSE(scene()->alert);
    EXPECT_FALSE(scene()->brightness);
    EXPECT_FALSE(scene()->layer("emergencyBack"));
    EXPECT_FLOAT_EQ(scene()->frame->x + scene()->view->x, story::kSceneX);
    EXPECT_TRUE(scene()->choiceDarkness);

    // ein, then sarge, then sarge: sarge's preview replaces ein's, the second tap confirms
    tapCrew("ein");
    EXPECT_EQ(preview(), "Look around first.");
    EXPECT_EQ(game.data.temp.selectedCharacter, "ein");
    tapCrew("sarge");
    EXPECT_EQ(preview(), "Shields up.");
    const auto before = state()["episode"]["time"];
    tapCrew("sarge");
    EXPECT_EQ(state()["choices"]["s1e2"]["1"], "sarge");
    EXPECT_EQ(state()["choices_strict"]["s1e2"]["1"], "sarge");
    EXPECT_EQ(state()["stats"]["sarge"], 1);
    EXPECT_EQ(state()["episode"]["summary"], "Sarge took the lead. ");
    EXPECT_EQ(state()["episode"]["sceneNumber"], 2);
    EXPECT_GT(state()["episode"]["time"].get<double>(), before.get<double>()); // the next scene waits
    ASSERT_TRUE(scene()->selection);
    EXPECT_TRUE(game.gfx.isPaused());

    advance(2600); // the chosen crew member speaks
    EXPECT_TRUE(text().isVisible);
    ASSERT_TRUE(text().raw_text);
    EXPECT_NE(text().raw_text->find("Correct call."), std::string::npos);
    advance(7500 - 2600 + 1100); // banner, then a second of static, then the waiting room
    EXPECT_FALSE(scene());

    // scene 2 after sarge: a skip-mode choice goes straight on
    const auto scheduled = state()["episode"]["time"];
    game.gfx.console->scene();
    ASSERT_TRUE(scene());
    shown.clear();
    playToChoice();
    EXPECT_TRUE(wasShown("A quick one"));
    tapCrew("rosie");
    tapCrew("rosie");
    EXPECT_EQ(state()["choices"]["s1e2"]["2"], "rosie");
    EXPECT_EQ(state()["stats"]["rosie"], 0);
    EXPECT_EQ(state()["stats"]["sarge"], 1);
    EXPECT_EQ(state()["episode"]["summary"], "Sarge took the lead. ");
    EXPECT_EQ(state()["episode"]["time"], scheduled);
    EXPECT_FALSE(scene()->selection);
    EXPECT_FALSE(game.data.temp.flags.choosing);

    // scene 3 after rosie: the episode ends with a choice, which leads to the summary
    shown.clear();
    playToChoice();
    EXPECT_TRUE(wasShown("Last call."));
    EXPECT_TRUE(core::flag(state(), "endEpisode"));
    EXPECT_TRUE(core::flag(state(), "rosie")); // ejected, then connected again
    tapCrew("ein");
    tapCrew("ein");
    advance(7500 + 1100);
    EXPECT_FALSE(scene());

    const auto saved = game.data.load("save");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["choices"]["s1e2"],
              (core::Json{{"1", "sarge"}, {"2", "rosie"}, {"3", "ein"}, {"completed", true}}));
    EXPECT_EQ((*saved)["choices_strict"]["s1e2"], (*saved)["choices"]["s1e2"]);
    EXPECT_EQ((*saved)["stats"]["ein"], 1);
    EXPECT_EQ((*saved)["stats"]["sarge"], 1);
    EXPECT_EQ((*saved)["stats"]["rosie"], 0);
    EXPECT_EQ((*saved)["episode"]["summary"], "Sarge took the lead. Ein had the last word. ");
    EXPECT_EQ((*saved)["episode"]["sceneNumber"], 4);
    EXPECT_TRUE(core::flag(*saved, "endEpisode"));
    EXPECT_FALSE(core::flag(*saved, "skipToScene"));
    EXPECT_TRUE(engine.notifications().pending().empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.rfind("STORY:", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("DATA:", 0), std::string::npos) << line;
    }
}

} // namespace

namespace {

namespace fs = std::filesystem;

// Content that cannot be played: one line, back to the title, the save as it was.
TEST_F(SceneFixture, brokenEpisodeContentReturnsToTheTitleWithTheSaveUntouched)
{
    struct Case
    {
        const char* name;
        const char* flag;
        int scene;
        std::optional<std::string> file; // nothing: no file at all
        bool playsFirst;                 // the script has lines but never leaves the scene
    };
    const Case cases[] = {
        {"bad JSON", "s1e4", 1, R"({"text": [["EIN: Hi.")", false},
        {"missing episode file", "s1e4", 1, std::nullopt, false},
        {"text not a list", "s1e4", 1, R"({"text": "EIN: Hi."})", false},
        {"empty script", "s1e4", 1, R"({"text": [[]]})", false},
        {"no such scene", "s1e4", 3, R"({"text": [["{end}"]]})", false},
        {"keyed scene missing the decision", "s1e4", 2, R"({"text": [["{choice}"], {"rosie": ["ROSIE: Me.{end}"]}]})",
         false},
        {"an old save at s2e4 with no variant letter", "s2e4", 1, std::nullopt, false},
        {"a scene with no ending", "s1e4", 1, R"({"text": [["EIN: Hello.", "EIN: And then?"]]})", true},
    };
    const fs::path data = root / "resources" / "data";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(data / (std::string(c.flag) + ".json"));
        if (c.file)
            std::ofstream(data / (std::string(c.flag) + ".json")) << *c.file;
        auto& record = core::table(state(), "episode");
        record["choice"] = "ein";
        ASSERT_TRUE(game.data.saveState());
        const fs::path save = root / "documents" / "save.json";
        std::ifstream before(save);
        const std::string saved((std::istreambuf_iterator<char>(before)), {});
        lines.clear();

        openScene(c.flag, c.scene);
        if (c.playsFirst) {
            ASSERT_TRUE(scene());
            for (int taps = 0; taps < 4 && scene(); ++taps)
                nextLine();
            advance(100);
        }
        EXPECT_FALSE(scene()) << "no dead scene";
        EXPECT_TRUE(game.gfx.console->buttons->button("play")) << "the title's buttons";
        const auto story = std::count_if(lines.begin(), lines.end(),
                                         [](const std::string& line) { return line.starts_with("STORY: "); });
        EXPECT_EQ(story, 1) << ::testing::PrintToString(lines);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "ERROR: Called advance() but no script was found."), 0);
        if (!c.playsFirst) {
            std::ifstream after(save);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), saved) << "the save untouched";
        }
    }
}

} // namespace

namespace {

// The bot's first tap at a choice lands while the scene still holds taps: it must not take its
// confirming tap for a preview and wait there for ever.
TEST_F(SceneFixture, theAutoplayBotWaitsForTheSceneBeforeItTapsAChoice)
{
    openScene("s1e2");
    playToChoice();
    ASSERT_TRUE(game.data.temp.flags.choosing);
    debug::Autoplay bot(game, {.choices = "first", .until = "s1e10", .stillLimit = 60000, .saveLimit = 600000});
    text().flags.saying = true; // the scene is busy: a crew tap now is dropped
    for (int frame = 0; frame < 30; ++frame)
        bot.step();
    EXPECT_TRUE(core::choice(state(), "s1e2", 1).empty());
    text().flags.saying = false;
    const engine::Millis ready = engine.now();
    while (core::choice(state(), "s1e2", 1).empty() && engine.now() - ready < 2500)
        bot.step();
    EXPECT_FALSE(core::choice(state(), "s1e2", 1).empty()) << "chosen within 2.5 s of the scene being ready";
}

} // namespace
