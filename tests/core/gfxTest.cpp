#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "core/game.hpp"
#include "core/screen.hpp"
#include "engine/engine.hpp"

namespace {

namespace fs = std::filesystem;
using core::Json;

// A screen of its own kind for the registry's mechanics.
class TestScreen : public core::Screen
{
  public:
    bool paused = false;
    std::shared_ptr<TestScreen> self; // a field that refers back to the screen
    bool pausesGame() const override { return paused; }
};

class GfxTest : public ::testing::Test
{
  protected:
    GfxTest()
    {
        engine.log().setSink([this](std::string_view line) { lines.emplace_back(line); });
        std::vector<std::string> problems;
        game.data.hard = core::makeHard("Linux", Json(), Json(), problems);
        game.data.state = Json{{"colors", game.data.hard.colorsJson()}};
    }
    ~GfxTest() override { fs::remove_all(engine.documentsDir()); }
    engine::Group& stage() { return engine.display().stage(); }

    engine::Engine engine{engine::EngineConfig{.headless = true,
                                               .resourceDir = VANTOREL_FIXTURES,
                                               .documentsDir = fs::temp_directory_path() /
                                                               ("vantorel-gfx-" + std::to_string(::getpid()))}};
    core::Game game{engine};
    std::vector<std::string> lines;
};

TEST_F(GfxTest, removeTearsDownNineLevelsAndStops)
{
    // A chain of 12 groups under the stage.
    std::vector<std::shared_ptr<engine::Group>> chain{engine.display().newGroup(stage())};
    for (int i = 1; i < 12; ++i)
        chain.push_back(engine.display().newGroup(*chain.back()));
    EXPECT_TRUE(game.gfx.remove(chain[0]));
    EXPECT_EQ(chain[0]->parent(), nullptr);
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(chain[i]->parent(), nullptr) << "level " << i;
    // Deeper than nine levels the walk stops; those go with the ancestor they hang from.
    EXPECT_EQ(chain[9]->parent(), chain[8].get());
    EXPECT_EQ(stage().numChildren(), 0u);
    EXPECT_TRUE(game.gfx.remove(chain[0])); // again: nothing to do
    EXPECT_TRUE(game.gfx.remove(nullptr));
}

TEST_F(GfxTest, removeOfAScreenThatRefersToItselfTerminates)
{
    auto screen = stage().insert(std::make_shared<TestScreen>());
    screen->self = screen;
    auto picture = engine.display().newRect(*screen, 0, 0, 10, 10);
    EXPECT_TRUE(game.gfx.remove(screen));
    EXPECT_EQ(screen->parent(), nullptr);
    EXPECT_EQ(picture->parent(), nullptr);
    screen->self.reset();
}

TEST_F(GfxTest, clearStopsEverythingTheScreenStarted)
{
    auto screen = stage().insert(std::make_shared<TestScreen>());
    int fired = 0;
    screen->timers.add("tick", engine.timers().every(100, [&] { ++fired; }));
    auto box = engine.display().newRect(*screen, 0, 0, 10, 10);
    screen->transitions.add("fade", engine.transitions().to(box, {.time = 500, .alpha = 0}));
    auto suspended = screen->suspend();
    engine.advance(300);
    EXPECT_EQ(fired, 0);
    suspended.resume();
    engine.advance(150);
    EXPECT_EQ(fired, 1);
    screen->clear();
    engine.advance(1000);
    EXPECT_EQ(fired, 1);
    EXPECT_GT(box->alpha, 0);
    EXPECT_EQ(screen->parent(), nullptr);
    EXPECT_EQ(screen->numChildren(), 0u);
    screen->clear(); // twice is harmless
}

TEST_F(GfxTest, stopTimersLeavesTheDisplayObjects)
{
    auto screen = stage().insert(std::make_shared<TestScreen>());
    int fired = 0;
    screen->timers.add("tick", engine.timers().every(100, [&] { ++fired; }));
    engine.display().newRect(*screen, 0, 0, 10, 10);
    core::Gfx::stopTimers(*screen);
    engine.advance(500);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(screen->numChildren(), 1u);
    EXPECT_EQ(screen->parent(), &stage());
    game.gfx.removeAll(); // with no screens held: nothing to do
}

TEST_F(GfxTest, isPausedFollowsTheSuspendedFlagAndTheScreens)
{
    EXPECT_FALSE(game.gfx.isPaused());
    game.data.temp.flags.suspended = true;
    EXPECT_TRUE(game.gfx.isPaused());
    game.data.temp.flags.suspended = false;

    // The slots remember any screen as a core::Screen and ask it.
    core::Slot<TestScreen> slot;
    auto screen = std::make_shared<TestScreen>();
    slot = screen;
    EXPECT_EQ(slot.screen(), screen.get());
    screen->paused = true;
    EXPECT_TRUE(slot.screen()->pausesGame());
    slot = nullptr;
    EXPECT_FALSE(slot);
    EXPECT_EQ(slot.screen(), nullptr);
}

TEST_F(GfxTest, centeredTextShowsWhatFollowsTheFirstCloseAndTakesTheLastTagColour)
{
    const engine::Color white{1, 1, 1, 1};
    auto colour = [&](const char* name) {
        auto c = game.data.hard.color(name);
        return engine::Color{float(c.r), float(c.g), float(c.b), 1};
    };
    // given text, shown text, colour
    const struct
    {
        const char* given;
        const char* shown;
        engine::Color fill;
    } rows[] = {
        {"Ship Log", "Ship Log", white},
        {"{rosie}Engines online.", "Engines online.", colour("rosie")},
        {"[x]{sarge}Hold on", "{sarge}Hold on", colour("sarge")},
        {"{nobody}Static", "Static", white},
        {"{ein}{rosie}Both", "{rosie}Both", colour("rosie")},
        {"", "", white},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.given);
        auto label = game.gfx.centeredText(row.given);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), row.shown);
        EXPECT_EQ(label->fill, row.fill);
        EXPECT_FLOAT_EQ(label->x, 256);
        EXPECT_FLOAT_EQ(label->y, 250 + 37 - 4);
        EXPECT_FLOAT_EQ(label->wrapWidth(), 406);
        EXPECT_EQ(label->font(), "Quicksand Bold");
        EXPECT_FLOAT_EQ(label->fontSize(), 17);
        label->removeSelf();
    }
}

} // namespace
