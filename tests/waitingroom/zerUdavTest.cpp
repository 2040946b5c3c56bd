/*
 * Plays the kitchen game, in which a pot catches falling food, and checks scoring, ranks, special
 * rounds, hazards and the clean-up at the end. The fixture starts the game through the selection
 * screen. Most tests then call settle(), which waits for the pending row, stops random spawns and
 * empties the lanes, so that only items dropped by the test can fall. Catches feed the combo in
 * the saved record and shorten the episode's wait, and game service reports go to a log. The last
 * test inspects the oven picture itself.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "arcadeFixture.hpp"
#include "engine/physics/world.hpp"
#include "service/gamecenter.hpp"
#include "waitingroom/zerUdav.hpp"

namespace {

using core::Json;
using waitingroom::zerUdav::ZerUdav;

// A signed-in game service that keeps what it was told.
class RecordingService : public service::GameService
{
  public:
    // Scores and achievements are kept apart, so a test can look at the latest score without
    // meeting an achievement.
    struct Log
    {
        std::vector<std::pair<std::string, double>> scores;
        std::vector<std::pair<std::string, double>> achievements;
    };
    explicit RecordingService(Log& log) : m_log(log) {}
    void initialize(SignedIn done) override { done(true); }
    void show(service::ServiceScreen) override {}
    void reportScore(std::string_view board, double value) override { m_log.scores.emplace_back(board, value); }
    void reportAchievement(std::string_view id, std::optional<double> percent, bool, Answer) override
    {
        // A report without a percentage means complete and is logged as 100.
        m_log.achievements.emplace_back(id, percent.value_or(100));
    }
    void loadAchievements(Answers) override {}
    void resetAchievements() override {}

  private:
    Log& m_log;
};

// Begins every test with the kitchen running and its first row still waiting to take effect.
class ZerUdavTest : public roomtest::ArcadeFixture
{
  protected:
    ZerUdavTest()
    {
        // Installed before the room opens, so that what the kitchen reports goes to the log.
        game.gamecenter = std::make_shared<service::Gamecenter>(game.data, std::make_unique<RecordingService>(service),
                                                                service::Gamecenter::Setup{"apple", "Linux", {}});
        game.gamecenter->initialize();
        openRoom();
        tapOn("xqZerUdav");
    }

    // Valid only while the kitchen runs: after an eject there is no game to refer to.
    ZerUdav& zu() { return dynamic_cast<ZerUdav&>(*room().running()); }
    Json& record() { return state()["minigame"]["zerUdav"]; }
    int combo() { return static_cast<int>(core::integer(record(), "combo")); }
    void run(engine::Millis ms) { play(ms); }
    /// Steps frames until the condition holds (at most ms).
    template <class F> bool until(F condition, engine::Millis ms = 10000)
    {
        // The condition is tested before each frame, so one that already holds costs no time. It
        // is tested once more after the loop, which lets it come true on the very last frame.
        for (engine::Millis t = 0; t < ms && !condition(); t += engine::kFrameMs)
            run(engine::kFrameMs);
        return condition();
    }
    /// Lets the row waiting to take effect take hold, then empties the kitchen and stops the random spawns,
    /// so that only what a test drops falls.
    void settle()
    {
        // Called on both sides of the wait: once so that nothing more spawns meanwhile, and again
        // because the row taking effect sets its own frequency.
        quiet();
        ASSERT_TRUE(until([&] { return !zu().timers.isActive("levelUp"); }));
        quiet();
        zu().removeVeggies();
        // Takes the first entry afresh each time, since removing a piece changes the map. This
        // also clears pieces that are not spawns of their own, such as a bomb following a cheese.
        while (!zu().pieces.empty())
            zu().removePiece(zu().pieces.begin()->first);
    }
    // The frequency is the number of frames between spawns, and no test runs for 2^30 of them.
    void quiet() { zu().vars.frequency = 1 << 30; }
    /// The wait's effective end, which the host's fast-forward keeps while it runs bonus seconds off.
    std::int64_t end() { return core::integer(episode(), "time") - core::integer(episode(), "bonusTime"); }
    int count(const std::string& kind)
    {
        return static_cast<int>(std::ranges::count_if(zu().pieces, [&](auto& p) { return p.second->kind == kind; }));
    }
    /// Drops one item into the pot's lane and waits for it to land.
    void catchOne(const std::string& kind = "onion")
    {
        zu().makeVeggie(zu().vars.potLane, kind);
        // Three seconds are enough for an item to fall from the top into the pot.
        run(3000);
    }
    std::vector<std::string> playing() { return roomtest::effectsPlaying(engine()); }
    bool isPlaying(const std::string& stem) { return std::ranges::count(playing(), stem) > 0; }

    RecordingService::Log service;
};

TEST_F(ZerUdavTest, aCatchRaisesTheComboTakesTwentySecondsOffAndReportsTheBestCombo)
{
    EXPECT_EQ(combo(), 0);
    EXPECT_TRUE(room().clock()->isVisible);
    EXPECT_EQ(room().clock()->parent(), &zu());
    settle();
    // Set to 0 so that the first catch is a new best and has to be reported.
    record()["maxCombo"] = 0;
    const auto before = end();
    const auto real = core::integer(episode(), "realTime");
    catchOne();
    EXPECT_EQ(combo(), 1);
    EXPECT_EQ(core::integer(record(), "maxCombo"), 1);
    // An ordinary catch takes 20 seconds off the wait, and realTime follows.
    EXPECT_EQ(end(), before - 20);
    EXPECT_EQ(core::integer(episode(), "realTime"), real - 20);
    EXPECT_EQ(zu().comboDisplay->text(), "COMBO:1");
    EXPECT_EQ(count("onion"), 0);
    EXPECT_FLOAT_EQ(engine().physics().gravity().y, 2.1f);
    ASSERT_FALSE(service.scores.empty());
    EXPECT_EQ(service.scores.back(), (std::pair<std::string, double>{"zerUdavCombo", 1}));

    // The save on disk holds it at once.
    std::ifstream file(engine().documentsDir() / "save.json");
    // Read back from disk without asking for a save, to show that the catch itself wrote it.
    Json saved = Json::parse(file);
    EXPECT_EQ(saved["minigame"]["zerUdav"]["combo"], 1);

    // Food that misses the pot just goes at the dead zone, without a penalty.
    zu().makeVeggie(zu().vars.potLane == 3 ? 5 : 3, "bomb");
    run(4000);
    EXPECT_EQ(count("bomb"), 0);
    EXPECT_EQ(combo(), 1);
}

TEST_F(ZerUdavTest, aGoldenTomatoGivesTwoMinutesAndItsSparkleNothing)
{
    settle();
    const auto before = end();
    // The pot starts in lane 4. A golden tomato comes with a second piece, the sparkle, which must
    // neither raise the combo nor outlast the tomato.
    zu().makeVeggie(4, "tomato");
    EXPECT_EQ(count("sparkle"), 1);
    // Stops on the very frame of the catch, while the sound is still playing and the bonus text is
    // still shown.
    ASSERT_TRUE(until([&] { return combo() == 1; }));
    // 120 seconds instead of the usual 20, shown to the player as -02:00.
    EXPECT_EQ(end(), before - 120);
    EXPECT_EQ(count("sparkle"), 0);
    EXPECT_TRUE(isPlaying("cheese"));
    // Several bonus texts exist side by side, so the one in use is found by being visible.
    auto shown = std::ranges::find_if(zu().bonusText->children(), [](auto& text) { return text->isVisible; });
    ASSERT_NE(shown, zu().bonusText->children().end());
    EXPECT_EQ(static_cast<engine::Text&>(**shown).text(), "-02:00");
}

TEST_F(ZerUdavTest, theTenthCatchClearsTheKitchenAndOpensFiveLanesSixSecondsLater)
{
    settle();
    // One short of the rank, so that a single catch brings it about.
    record()["combo"] = 9;
    zu().makeVeggie(4, "onion");
    zu().makeVeggie(3, "carrot"); // falling elsewhere: cleared by the rank
    ASSERT_TRUE(until([&] { return combo() == 10; }));
    EXPECT_TRUE(zu().vars.pauseVeggies);
    EXPECT_TRUE(zu().veggies.empty());
    EXPECT_EQ(count("carrot"), 0);
    // The rank message comes between 1.4 and 1.6 seconds after the catch, and the clock is hidden
    // while it shows.
    run(1400);
    EXPECT_FALSE(zu().message1->isVisible);
    run(200);
    EXPECT_TRUE(zu().message1->isVisible);
    EXPECT_EQ(zu().message1->text(), "Rank Up!");
    EXPECT_EQ(zu().message2->text(), "Sous Chef");
    roomtest::shoot(engine(), "zerUdav-rankUp");
    EXPECT_FALSE(room().clock()->isVisible);
    EXPECT_TRUE(isPlaying("levelup"));
    // The host's achievement check reported the kitchen's progress.
    auto reported = std::ranges::find(service.achievements, std::pair<std::string, double>{"zerUdavCombo20", 50});
    EXPECT_NE(reported, service.achievements.end());

    // 1400 + 200 + 4450 is 6050 ms after the catch, just past the moment the new row takes effect.
    run(4450);
    EXPECT_EQ(zu().vars.frequency, 40);
    // First and last open lane, both included: 2 to 6 are five lanes, against three at the start.
    EXPECT_EQ(zu().vars.lanes, (std::array<int, 2>{2, 6}));
    EXPECT_TRUE(zu().eyes2->isVisible);
    EXPECT_FALSE(zu().eyes3->isVisible);
    EXPECT_FALSE(zu().message1->isVisible);
    EXPECT_TRUE(room().clock()->isVisible);
    EXPECT_FALSE(zu().vars.pauseVeggies);
}

TEST_F(ZerUdavTest, afterMasterChefTheFifteenthCatchBringsASpecialAndBonAppetitComesAtAHundred)
{
    settle();
    // The fiftieth catch brings the last of the ranks, after which toNext counts the catches up to
    // a special round.
    record()["combo"] = 49;
    catchOne();
    ASSERT_EQ(combo(), 50);
    settle();
    EXPECT_EQ(zu().vars.toNext, 15);
    // All dropped together into the pot's lane: 50 + 14 = 64, one catch short of the special,
    // which then comes at 65.
    for (int i = 0; i < 14; ++i)
        zu().makeVeggie(zu().vars.potLane, "onion");
    run(3000);
    EXPECT_EQ(combo(), 64);
    EXPECT_FALSE(zu().vars.pauseVeggies);
    catchOne();
    EXPECT_EQ(combo(), 65);
    EXPECT_TRUE(zu().vars.pauseVeggies);
    ASSERT_TRUE(zu().message1->isVisible);
    const auto& specials = waitingroom::zerUdav::specials();
    // The special is picked at random, so the message only has to match one of the rows.
    EXPECT_TRUE(std::ranges::any_of(specials, [&](auto& row) { return row.line1 == zu().message1->text(); }));

    // At 99 the next catch brings "Bon Appetit!": what falls stays catchable, and no special for 20 catches.
    settle();
    record()["combo"] = 99;
    zu().makeVeggie(zu().vars.potLane, "onion");
    zu().makeVeggie(zu().vars.potLane, "carrot");
    // The cheese is dropped a little later, so that it too is still falling when the hundredth
    // catch starts the pause.
    run(100);
    zu().makeVeggie(zu().vars.potLane, "cheese");
    run(3000);
    EXPECT_EQ(combo(), 102); // the carrot and the cheese came down during the pause and counted
    EXPECT_EQ(zu().message1->text(), "Bon Appetit!");
    EXPECT_EQ(zu().message2->text(), "");
    settle();
    EXPECT_EQ(zu().vars.toNext, 20);
    EXPECT_EQ(zu().vars.rapid, (std::vector<std::string>{"carrot", "cheese", "tomato"}));
}

TEST_F(ZerUdavTest, specialsDecideWhatIsAHazard)
{
    struct Case
    {
        std::string special;
        std::string kind;
        bool blows;
    };
    const std::vector<Case> cases{{"Avoid cheese!", "cheese", true},
                                  {"Avoid cheese!", "bomb", false},
                                  {"Catch bombs, avoid food!", "tomato", true},
                                  {"Catch bombs, avoid food!", "bomb", false},
                                  {"Catch bombs, avoid food!", "onion", true}};
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.special + " / " + c.kind);
        const auto& table = waitingroom::zerUdav::specials();
        auto row = std::ranges::find_if(table, [&](auto& r) { return r.line2 == c.special; });
        ASSERT_NE(row, table.end());
        // Takes over only the row's hazard rule. Its spawn settings stay out, so nothing but the
        // tested item falls.
        zu().vars.bombs = row->bombs;
        // Set again for each case, because a hazard sends the combo back to 0 and a catch moves it
        // to 61.
        record()["combo"] = 60;
        const auto before = end();
        zu().makeVeggie(zu().vars.potLane, c.kind);
        EXPECT_EQ(count("sparkle"), 0); // a hazardous tomato is not golden
        // Either outcome ends the wait: the combo changes on a catch, and the explosion shows on a
        // hazard.
        ASSERT_TRUE(until([&] { return combo() != 60 || zu().explosion->isVisible; }));
        if (c.blows) {
            EXPECT_EQ(zu().message1->text(), "Try Again!");
            // A hazard costs no time: the end of the wait stays where it was.
            EXPECT_EQ(end(), before);
            settle(); // the pot is back and the kitchen runs again
        } else {
            EXPECT_EQ(combo(), 61);
            EXPECT_EQ(end(), before - 20);
        }
    }
}

TEST_F(ZerUdavTest, cheesyBombsFollowEachCheeseInItsLane)
{
    settle();
    // A copy of the second row, whose spawn settings are put in by hand below instead of waiting
    // for a random choice.
    auto cheesy = waitingroom::zerUdav::specials()[1];
    zu().vars.ratio = cheesy.ratio;
    zu().vars.rapid = cheesy.rapid;
    zu().vars.frequency = cheesy.frequency;
    // Restarts the frame count, so that the first spawn comes at a known time.
    zu().vars.frame = 0;
    // 15 frames of 17 ms and a little over, 260 ms: enough for the first cheese, but too early for
    // its bomb. The bomb comes within the next 150 ms.
    run(15 * 17 + 5);
    ASSERT_EQ(count("cheese"), 1);
    EXPECT_EQ(count("bomb"), 0);
    // Noted while the cheese is the only piece, so the first entry is certain to be it.
    const float lane = zu().pieces.begin()->second->sprite->x;
    run(150);
    ASSERT_EQ(count("bomb"), 1);
    auto bomb = std::ranges::find_if(zu().pieces, [](auto& p) { return p.second->kind == "bomb"; });
    EXPECT_FLOAT_EQ(bomb->second->sprite->x, lane);
    EXPECT_EQ(zu().veggies.size(), 1u); // the bomb is not a spawn of its own
}

TEST_F(ZerUdavTest, aHazardEndsTheRoundAndTheComboGoesOnlyWhenThePotIsBack)
{
    settle();
    // The best is above the current combo, so the message must show two different numbers, 37 and
    // 52.
    record()["combo"] = 37;
    record()["maxCombo"] = 52;
    zu().makeVeggie(zu().vars.potLane == 3 ? 5 : 3, "carrot");
    zu().makeVeggie(zu().vars.potLane, "bomb");
    ASSERT_TRUE(until([&] { return zu().explosion->isVisible; }));
    EXPECT_TRUE(isPlaying("bomb"));
    EXPECT_EQ(zu().message1->text(), "Try Again!");
    EXPECT_EQ(zu().message2->text(), "SCORE:37   HI:52");
    EXPECT_TRUE(zu().message1bg->isVisible);
    // The hazard takes the open lanes back to the starting three, 3 to 5, while the message is
    // still up.
    EXPECT_EQ(zu().vars.lanes, (std::array<int, 2>{3, 5}));
    EXPECT_FALSE(zu().flames->isVisible);
    EXPECT_FALSE(zu().veggies.empty()); // flung away first
    run(520);
    EXPECT_TRUE(zu().veggies.empty());
    EXPECT_TRUE(isPlaying("gameover"));
    EXPECT_EQ(combo(), 37);
    // 520 + 1650 is 2170 ms after the hazard, and 150 more make 2320, which encloses the reset at
    // 2250. Until then the old combo stays in the record.
    run(1650);
    EXPECT_EQ(combo(), 37);
    run(150);
    EXPECT_EQ(combo(), 0); // 2.25 s after the hazard
    EXPECT_FLOAT_EQ(zu().pot->y, 31);
    EXPECT_FLOAT_EQ(zu().pot->x, 0);
    EXPECT_TRUE(zu().flames->isVisible);
    EXPECT_FALSE(zu().explosion->isVisible);
    // About six seconds after the hazard the first row is in force again, with a spawn every 80
    // frames.
    run(3800);
    EXPECT_FALSE(zu().vars.pauseVeggies);
    EXPECT_EQ(zu().vars.frequency, 80);
    EXPECT_FALSE(zu().message1->isVisible);
}

TEST_F(ZerUdavTest, tapsMoveThePotOneLaneWithinTheOpenOnes)
{
    settle();
    // The x is in screen units: the left part sends the pot left and the right part sends it
    // right. The 40 ms let the tap arrive and the move be made.
    auto tap = [&](float x) {
        engine().input().injectTap({x, 150});
        run(40);
    };
    EXPECT_EQ(zu().vars.lanes, (std::array<int, 2>{3, 5}));
    tap(100);
    EXPECT_EQ(zu().vars.potLane, 3);
    EXPECT_TRUE(isPlaying("pot"));
    EXPECT_FALSE(zu().grpArrows->isVisible);
    EXPECT_FALSE(room().clock()->shadows[0]->isVisible); // dimmed
    // Lanes are 64 units apart and lane 4 is at 0, so lane 3 is at -64. The flames go with the
    // pot.
    EXPECT_FLOAT_EQ(zu().pot->x, -64);
    EXPECT_FLOAT_EQ(zu().flames->x, -64);
    // Lets the sound of the first move run out, so that silence after the next tap means there was
    // no move.
    run(1000);
    tap(100); // already in the first open lane: no move, no sound
    EXPECT_EQ(zu().vars.potLane, 3);
    EXPECT_FALSE(isPlaying("pot"));
    // Three taps from lane 3 move the pot only to 4 and then 5: the third meets the last open
    // lane.
    tap(400);
    tap(400);
    tap(400);
    EXPECT_EQ(zu().vars.potLane, 5);
}

TEST_F(ZerUdavTest, clearLeavesNothingRunningAndGivesTheClockBack)
{
    settle();
    // Drops items at different times, so the game is ended with pieces at several heights and
    // timers still pending.
    zu().makeVeggie(4, "tomato");
    zu().makeVeggie(5, "bomb");
    run(400);
    zu().makeVeggie(3, "carrot");
    run(1600);
    roomtest::shoot(engine(), "zerUdav-midgame");
    ASSERT_TRUE(shows("touchRect1") || roomtest::findVisible(*game.gfx.console, "touchRect1"));
    // This pointer keeps the game object alive after endGame(), so that its emptied state can be
    // looked at.
    auto held = room().running();
    room().endGame();
    EXPECT_EQ(engine().physics().bodyCount(), 0u);
    EXPECT_EQ(held->numChildren(), 0u);
    EXPECT_FALSE(roomtest::findVisible(*game.gfx.console, "touchRect1"));
    EXPECT_EQ(room().clock()->parent(), room().screen().get());
    EXPECT_FALSE(room().clock()->isVisible);
    // The clock was dimmed by hiding its shadow, which has to be undone before the room uses it
    // again.
    EXPECT_TRUE(room().clock()->shadows[0]->isVisible);
    const auto bonus = core::integer(episode(), "bonusTime");
    // A timer or falling piece left behind would have time to add bonus seconds here.
    run(5000);
    EXPECT_EQ(core::integer(episode(), "bonusTime"), bonus);
    held->clear(); // harmless twice

    // The waiting room's own clear also ends a running game.
    ASSERT_TRUE(room().startGame("zerUdav"));
    run(500);
    game.gfx.console->title();
    EXPECT_EQ(engine().physics().bodyCount(), 0u);
}

TEST_F(ZerUdavTest, theEjectSwitchesTheKitchenOffKeepingItsComboAndTheMenuHoldsItStill)
{
    settle();
    record()["combo"] = 7;
    zu().makeVeggie(4, "onion");
    play(300);

    // Under the menu the spawns, the falls' timers and the blinking stand still.
    auto held = room().suspend();
    const long frame = zu().vars.frame;
    play(1000);
    EXPECT_EQ(zu().vars.frame, frame);
    held.resume();
    play(100);
    EXPECT_GT(zu().vars.frame, frame);

    // A touch on the eject button is the button's, not the pot's.
    tapOn("eject");
    EXPECT_FALSE(room().running());
    // Ejecting keeps the kitchen's combo in the record. It goes back to 0 only when the next game
    // starts.
    EXPECT_EQ(combo(), 7);
    EXPECT_EQ(engine().physics().bodyCount(), 0u);
    EXPECT_FALSE(roomtest::findVisible(console(), "touchRect1"));
    play(3600);
    EXPECT_TRUE(shows("grpSelect"));
    tapOn("xqZerUdav");
    EXPECT_EQ(combo(), 0) << "every game starts from 0";
}

} // namespace

namespace {

// On a 4:3 screen the visible area is the television's 512 middle units, and the combo stands in its
// bottom-left corner: the oven picture keeps that corner bare, so no knob shows through the digits.
namespace fs = std::filesystem;

TEST_F(ZerUdavTest, theOvenLeavesTheCornerOfTheComboBareOnTheNarrowestScreen)
{
    // Three digits make the text wide enough to cover high combos, and its measured size sets the
    // area searched below.
    zu().comboDisplay->setText("COMBO:999");
    const float width = zu().comboDisplay->width(), height = zu().comboDisplay->height();
    SDL_Surface* loaded = IMG_Load((fs::path(VANTOREL_RESOURCES) / "images/minigame/zerUdav/oven.png").c_str());
    ASSERT_NE(loaded, nullptr);
    // Fixes the layout at four bytes a pixel. On a little-endian machine they lie in memory as
    // red, green, blue, alpha, which the indexes below rely on.
    SDL_Surface* oven = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    // The conversion made a surface of its own, so the loaded one can go.
    SDL_FreeSurface(loaded);
    // The columns below are worked out for a picture of exactly this width.
    ASSERT_EQ(oven->w, 700);
    // The picture is 700 units wide, centred on the 512-unit content: content x 0 is its column 94.
    const int left = 94 + 4, right = 94 + 4 + static_cast<int>(std::ceil(width));
    const int bottom = 246, top = bottom - static_cast<int>(std::ceil(height));
    int lit = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            // Rows are stepped by the surface's pitch, which is in bytes and may be more than four
            // times the width.
            const auto* p = static_cast<const std::uint8_t*>(oven->pixels) + y * oven->pitch + x * 4;
            // Counts a pixel that is not fully transparent and whose strongest colour is above
            // 120. Dark parts of the drawing may lie under the digits without disturbing them.
            lit += p[3] > 0 && std::max({p[0], p[1], p[2]}) > 120;
        }
    SDL_FreeSurface(oven);
    EXPECT_EQ(lit, 0) << "pixels of the oven's drawing under the combo, x " << left << " to " << right;
}

} // namespace
