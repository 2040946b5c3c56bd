// The episode scene on a whole game: the fixture episode from its first line to the summary hand-over,
// crew choices in normal and skip mode, the banner, and the story-flow commands that end scenes and seasons.

#include "sceneFixture.hpp"

#include "core/data.hpp"
#include "engine/platform/notifications.hpp"
#include "story/story.hpp"

namespace {

using scenetest::SceneFixture;

class SceneTest : public SceneFixture {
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
    EXPECT_FLOAT_EQ(scene()->view->x, story::kSceneX);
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
    EXPECT_EQ((*saved)["choices"]["s1e2"], (core::Json{{"1", "sarge"}, {"2", "rosie"}, {"3", "ein"}, {"completed", true}}));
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
