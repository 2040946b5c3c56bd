// The credits rolls on a whole game: layout of the roll lines, scrolling and the end block that comes to
// rest, holding a finger on the ordinary roll, the final roll's delays, sketches and copy, and the pause
// the registry reports while a roll exists.

#include "../story/sceneFixture.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include "core/accessibility.hpp"
#include "engine/display/text.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/platform.hpp"
#include "shell/credits.hpp"

namespace {

class CreditsTest : public scenetest::SceneFixture
{
  protected:
    CreditsTest()
    {
        game.platform = &engine.platform();
        shell::installCredits(*game.gfx.console);
    }

    // Replaces the credit lists the rolls read when they are made.
    void lists(const core::Json& ordinary, const core::Json& final = core::Json::array())
    {
        std::ofstream(root / "resources" / "data" / "credits.json")
            << core::Json{{"ordinary", ordinary}, {"final", final}}.dump();
    }
    shell::Credits* roll() { return game.gfx.credits ? game.gfx.credits.get().get() : nullptr; }
    // Frames of scrolling without drawing them.
    void steps(int n)
    {
        for (int i = 0; i < n && roll(); ++i)
            roll()->step();
    }
    void touch(engine::Phase phase, float x, float y)
    {
        engine.input().injectTouch(phase, {x, y});
        engine.input().dispatchQueued();
    }
    bool keepsAwake() { return engine.platform().keepAwake(); }
};

const core::Json kShortList = {"`credits/logoLight.png",   "^Made by",   "Us", " ",
                               "^Thank you for playing!@", "and goodbye"};

TEST_F(CreditsTest, theOrdinaryRollScrollsOnTheNextFrameAndPausesTheGameWhileItExists)
{
    lists(kShortList);
    int ended = 0;
    game.gfx.console->credits([&] { ++ended; });
    ASSERT_TRUE(roll());
    EXPECT_TRUE(game.gfx.isPaused());
    EXPECT_TRUE(keepsAwake());
    ASSERT_TRUE(roll()->background);
    EXPECT_EQ(roll()->background->name, "background");
    EXPECT_FLOAT_EQ(roll()->background->width, 700);
    EXPECT_EQ(roll()->credits->children().size(), 4u);    // logo, heading, name, blank
    EXPECT_EQ(roll()->creditsEnd->children().size(), 2u); // the "@" line and the one after it
    // the end block sits right under the main block
    EXPECT_NEAR(roll()->creditsEnd->y, roll()->credits->y + roll()->credits->contentBounds().height(), 0.01);

    const float startY = roll()->credits->y;
    engine.advance(engine::kFrameMs);
    EXPECT_FLOAT_EQ(roll()->credits->y, startY - 0.5f);
    EXPECT_EQ(ended, 0);

    // the end line comes to rest while the rest leaves; the roll ends only once the main block is gone
    const float rest = 232 - roll()->creditsEnd->contentBounds().height();
    while (roll() && roll()->credits->y >= -roll()->credits->contentBounds().height() + 1)
        steps(1);
    ASSERT_TRUE(roll());
    EXPECT_LE(roll()->creditsEnd->y, rest);
    EXPECT_GT(roll()->creditsEnd->y, rest - 0.5f);
    const float restingAt = roll()->creditsEnd->y;
    steps(1);
    ASSERT_TRUE(roll());
    EXPECT_FLOAT_EQ(roll()->creditsEnd->y, restingAt);
    steps(3);
    EXPECT_FALSE(roll());
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(game.gfx.isPaused());
    EXPECT_FALSE(keepsAwake());
    engine.advance(engine::kFrameMs); // nothing is left running
    EXPECT_EQ(ended, 1);
}

TEST_F(CreditsTest, aFingerOnTheRollSpeedsItUpUntilItLiftsOrSlidesOffTheRoll)
{
    lists(kShortList);
    game.gfx.console->credits();
    ASSERT_TRUE(roll());
    touch(engine::Phase::began, 256, 192);
    EXPECT_FLOAT_EQ(roll()->speed, 4);
    const float y = roll()->credits->y;
    steps(1);
    EXPECT_FLOAT_EQ(roll()->credits->y, y - 4);
    touch(engine::Phase::moved, 300, 200); // still on the roll
    EXPECT_FLOAT_EQ(roll()->speed, 4);
    touch(engine::Phase::ended, 300, 200);
    EXPECT_FLOAT_EQ(roll()->speed, 0.5f);

    touch(engine::Phase::began, 256, 192);
    EXPECT_FLOAT_EQ(roll()->speed, 4);
    touch(engine::Phase::moved, 256, 600); // below the roll, finger still down
    EXPECT_FLOAT_EQ(roll()->speed, 0.5f);
    touch(engine::Phase::moved, 256, 192); // back on it: the hold is over until a new touch
    EXPECT_FLOAT_EQ(roll()->speed, 0.5f);
    touch(engine::Phase::ended, 256, 192);
}

TEST_F(CreditsTest, theOrdinaryRollNamesOnlyTheCastMetBySeasonThePlayerHasReached)
{
    lists({"^Guest stars", "Rez", "{season 2}Kaking", "{season 3}Ebuishi", "{season 9}Nobody", "{season 2 Brian",
           "^Thank you for playing!@"});
    struct Row
    {
        int season;
        std::vector<std::string> names;
    };
    // An unreadable season rolls in every season as it stands, braces and all, so no name is lost.
    const Row rows[] = {{1, {"Guest stars", "Rez", "Nobody", "{season 2 Brian"}},
                        {2, {"Guest stars", "Rez", "Kaking", "Nobody", "{season 2 Brian"}},
                        {3, {"Guest stars", "Rez", "Kaking", "Ebuishi", "Nobody", "{season 2 Brian"}}};
    for (const Row& row : rows) {
        SCOPED_TRACE("season " + std::to_string(row.season));
        core::table(state(), "episode")["seasonNumber"] = row.season;
        game.gfx.console->credits();
        ASSERT_TRUE(roll());
        std::vector<std::string> rolled;
        for (const auto& child : roll()->credits->children())
            if (auto* text = dynamic_cast<engine::Text*>(child.get()))
                rolled.push_back(text->text());
        EXPECT_EQ(rolled, row.names);
        game.gfx.console->title(); // the roll goes
    }
    const auto said = [&](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind("CREDITS: ", 0) == 0 && line.find(part) != std::string::npos;
        });
    };
    EXPECT_GE(said("{season 9}Nobody"), 1);
    EXPECT_GE(said("{season 2 Brian"), 1);
}

TEST_F(CreditsTest, aListWithoutAnEndLineLeavesTheEndBlockEmptyAndStillEnds)
{
    lists({"^Made by", "Us"});
    bool ended = false;
    game.gfx.console->credits([&] { ended = true; });
    ASSERT_TRUE(roll());
    EXPECT_TRUE(roll()->creditsEnd->children().empty());
    steps(3000);
    EXPECT_FALSE(roll());
    EXPECT_TRUE(ended);
}

TEST_F(CreditsTest, aSwitchClearsARunningRollAndAClearAfterTheEndDoesNothing)
{
    lists(kShortList);
    bool ended = false;
    game.gfx.console->credits([&] { ended = true; });
    auto held = game.gfx.credits.get();
    game.gfx.console->title();
    EXPECT_FALSE(roll());
    EXPECT_FALSE(ended);
    EXPECT_FALSE(keepsAwake());
    EXPECT_FALSE(held->parent());
    held->clear(); // a second time
    engine.advance(engine::kFrameMs);
    EXPECT_FALSE(ended);
}

TEST_F(CreditsTest, theFinalRollWaitsFiveSecondsPutsTheSketchesOnAlternateSidesAndEndsSixSecondsLater)
{
    lists(kShortList, {"~", " ", "<endings/sketches/ein.png", "A", "B", "<endings/sketches/ein.png",
                       "<endings/sketches/ein.png", "EIN", " ", "^Thank you for playing!@"});
    int ended = 0;
    game.gfx.console->finalCredits([&] { ++ended; });
    ASSERT_TRUE(roll());
    EXPECT_TRUE(core::flag(state(), "finishedSeason3"));
    EXPECT_TRUE(core::flag(game.data.settings, "finishedSeason3"));
    EXPECT_FLOAT_EQ(roll()->credits->y, 192);
    EXPECT_FLOAT_EQ(roll()->background->fill.r, 0.97f);

    std::vector<float> sides;
    for (const auto& child : roll()->credits->children())
        if (auto* image = dynamic_cast<engine::Image*>(child.get()); image && image->x != 0)
            sides.push_back(image->x);
    EXPECT_EQ(sides, (std::vector<float>{-200, 200, -200}));

    // still for five seconds, and no finger hurries it
    const float y = roll()->credits->y;
    touch(engine::Phase::began, 256, 192);
    EXPECT_FLOAT_EQ(roll()->speed, 0.5f);
    touch(engine::Phase::ended, 256, 192);
    advance(4900);
    engine.advance(engine::kFrameMs);
    EXPECT_FLOAT_EQ(roll()->credits->y, y);
    advance(200);
    engine.advance(engine::kFrameMs);
    EXPECT_LT(roll()->credits->y, y);

    steps(5000);
    ASSERT_TRUE(roll()); // the end line stays up
    EXPECT_EQ(ended, 0);
    advance(5900);
    EXPECT_EQ(ended, 0);
    advance(200);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(roll());
}

// The contrast ratio of two colours as screens are judged by (1 same, 21 black on white).
double contrast(engine::Color a, engine::Color b)
{
    const auto luminance = [](engine::Color c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(CreditsTest, theCrewsNamesInTheFinalRollCanBeReadOnItsPageWithAndWithoutHighContrast)
{
    for (const bool high : {false, true}) {
        SCOPED_TRACE(high ? "high contrast" : "own colours");
        if (high)
            game.data.settings["highContrast"] = true;
        accessibility::highContrast(game.data);
        lists(kShortList, {"EIN", "ROSIE", "SARGE", "LACIE", "NULL", "^Thank you for playing!@"});
        game.gfx.console->finalCredits();
        ASSERT_TRUE(roll());
        const engine::Color page = roll()->background->fill;
        for (const char* name : {"EIN", "ROSIE", "SARGE", "LACIE", "NULL"}) {
            SCOPED_TRACE(name);
            double best = 1;
            int drawn = 0;
            for (const auto& child : roll()->credits->children())
                if (auto* text = dynamic_cast<engine::Text*>(child.get()); text && text->text() == name) {
                    ++drawn;
                    // what the eye gets: the fill laid over the page at the text's opacity
                    const float a = text->alpha;
                    const engine::Color seen{page.r + (text->fill.r - page.r) * a, page.g + (text->fill.g - page.g) * a,
                                             page.b + (text->fill.b - page.b) * a, 1};
                    best = std::max(best, contrast(seen, page));
                }
            EXPECT_GE(drawn, 1);
            EXPECT_GE(best, 3.0);
            if (!high) {
                std::string key = name;
                std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
                const core::Colour own = game.data.hard.color(key);
                bool inOwnColour = false;
                for (const auto& child : roll()->credits->children())
                    if (auto* text = dynamic_cast<engine::Text*>(child.get()); text && text->text() == name)
                        inOwnColour |= std::abs(text->fill.r - static_cast<float>(own.r)) < 0.01f &&
                                       std::abs(text->fill.g - static_cast<float>(own.g)) < 0.01f;
                EXPECT_TRUE(inOwnColour) << "the name keeps the crew member's colour";
            }
        }
        game.gfx.console->title(); // the roll goes
    }
}

TEST_F(CreditsTest, theFinalRollWritesTheCopyOnlyWhenItHasNotReachedTheThirdSeason)
{
    lists(kShortList, {"^Thank you for playing!@"});
    state()["choices"]["s3e1"] = {{"1", "ein"}, {"completed", true}};
    game.gfx.console->finalCredits();
    auto copy = game.data.load("copy");
    ASSERT_TRUE(copy);
    EXPECT_EQ((*copy)["choices"]["s3e1"]["1"], "ein");
    ASSERT_TRUE(game.data.copy);
    EXPECT_EQ((*game.data.copy)["choices"]["s3e1"]["1"], "ein");

    // a second playthrough's final roll keeps the copy of the first
    state()["choices"]["s3e1"]["1"] = "rosie";
    game.gfx.console->finalCredits();
    copy = game.data.load("copy");
    ASSERT_TRUE(copy);
    EXPECT_EQ((*copy)["choices"]["s3e1"]["1"], "ein");
}

} // namespace
