// Every scene of the season-1 episodes plays on the scene from its first line to its choice or its end,
// with the first offered crew member chosen, and no story command complains on the way.

#include "sceneFixture.hpp"

#include "story/commands/choice.hpp"

namespace {

class SeasonOnePlayTest : public scenetest::SceneFixture
{
  protected:
    SeasonOnePlayTest() : SceneFixture(false)
    {
        auto& hooks = game.gfx.console->constructors;
        hooks.summary = [this](core::Switcher&) { ended = "summary"; };
        hooks.minigame = [this](core::Switcher&, bool) { ended = "minigame"; };
        hooks.shop = [this](core::Switcher&, const std::string&, const std::string&) { ended = "shop"; };
    }
    // Taps through the scene; at a choice, taps the first connected crew member twice.
    void playScene()
    {
        ended.clear();
        for (int step = 0; step < 400 && ended.empty(); ++step) {
            if (scene() && game.data.temp.flags.choosing && !game.gfx.isPaused()) {
                for (std::string_view key : core::kCrewKeys)
                    if (core::flag(state(), key)) {
                        tapCrew(std::string(key));
                        tapCrew(std::string(key));
                        break;
                    }
            } else if (scene()) {
                nextLine(3000);
            }
            advance(100);
        }
        advance(9000);
    }
    std::string ended;
};

TEST_F(SeasonOnePlayTest, everySceneReachesItsChoiceOrItsEnd)
{
    for (int episode = 1; episode <= 10; ++episode) {
        const std::string flag = "s1e" + std::to_string(episode);
        auto content = game.data.loadEpisode(flag);
        ASSERT_TRUE(content) << flag;
        core::table(state(), "episode")["choice"] = "";
        for (int n = 1; n <= content->sceneCount(); ++n) {
            SCOPED_TRACE(flag + " scene " + std::to_string(n));
            lines.clear();
            core::setFlag(state(), "ein");
            core::clearFlag(state(), "endEpisode");
            openScene(flag, n);
            playScene();
            EXPECT_FALSE(ended.empty()) << "the scene never ended";
            for (const auto& line : lines)
                EXPECT_EQ(line.find("STORY:"), std::string::npos) << line;
            if (scene())
                game.gfx.removeAll();
        }
    }
}

} // namespace
