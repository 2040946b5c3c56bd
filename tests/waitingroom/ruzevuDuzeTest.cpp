/*
 * Drives the can-breaking ball game through the waiting room and checks its rules, timing, saved
 * record and the seconds it takes off the wait. The rule functions are called directly. The
 * fixture instead opens the room and taps the game's preview, so its tests begin with a game
 * running whose first ball has not yet dropped. Tests then run frames to pass that drop, and
 * mostly fake collisions by calling the ball's contact handler. Results are read from the game
 * object, the saved record and the episode's times.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "arcadeFixture.hpp"
#include "engine/physics/world.hpp"
#include "service/gamecenter.hpp"
#include "waitingroom/ruzevuDuze.hpp"

namespace {

using core::Json;
using waitingroom::ruzevuDuze::RuzevuDuze;
namespace rd = waitingroom::ruzevuDuze;
namespace physics = engine::physics;

// A signed-in game service that keeps the achievements it was told about.
class AchievementLog : public service::GameService
{
  public:
    // Keeps a reference to the caller's vector, which must therefore outlive any report made
    // through the service.
    explicit AchievementLog(std::vector<std::pair<std::string, double>>& log) : m_log(log) {}
    void initialize(SignedIn done) override { done(true); }
    void show(service::ServiceScreen) override {}
    void reportScore(std::string_view board, double value) override { m_log.emplace_back(board, value); }
    void reportAchievement(std::string_view id, std::optional<double> percent, bool, Answer) override
    {
        // A report without a percentage counts as complete and is logged as 100. Scores go into
        // the same list, so an entry is told apart only by its id.
        m_log.emplace_back(id, percent.value_or(100));
    }
    void loadAchievements(Answers) override {}
    void resetAchievements() override {}

  private:
    std::vector<std::pair<std::string, double>>& m_log;
};

TEST(RuzevuDuzeRules, theTenStacksHoldTheirCansAndBonuses)
{
    const int cans[10] = {14, 39, 66, 41, 32, 30, 50, 49, 42, 34};
    // The patterns are indexed from 0 but numbered from 1 in the failure message: index 6, with 50
    // breakable cans, is reported as pattern 7.
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(rd::breakableCans(rd::patterns()[static_cast<std::size_t>(p)]), cans[p]) << "pattern " << p + 1;
    EXPECT_EQ(std::ranges::count(rd::patterns()[6], rd::kPowerup), 14);
    // The input is in seconds: 350 is 5 * 60 + 50, and 1650 is 27 * 60 + 30.
    EXPECT_EQ(rd::minutesAndSeconds(350), "05:50");
    EXPECT_EQ(rd::minutesAndSeconds(1650), "27:30");
    // Levels count from 0 and patterns from 1, and the ten patterns repeat: level 9 gives pattern
    // 10, and level 10 starts again at pattern 1.
    EXPECT_EQ(rd::patternFor(0), 1);
    EXPECT_EQ(rd::patternFor(9), 10);
    EXPECT_EQ(rd::patternFor(10), 1);
    // A cell number is row * 13 + column, both counted from 0. 103 is 7 * 13 + 12, the last column
    // of row 7.
    const physics::Vec2 corner = rd::cellPosition(103);
    EXPECT_FLOAT_EQ(corner.x, 197.5f);
    EXPECT_FLOAT_EQ(corner.y, 11);
}

TEST(RuzevuDuzeRules, slowVerticalSpeedsAreRaisedToAHundredAndThePaddleSteersByTheOffset)
{
    // The sign survives the raise, and y grows downwards, so -20 becomes -100 and still goes up.
    // Zero has no direction and is sent down at 100. Speeds of 100 or more pass unchanged.
    const std::pair<float, float> cases[] = {{20, 100}, {-20, -100}, {0, 100}, {-100, -100}, {99.9f, 100}, {150, 150}};
    for (auto [in, out] : cases)
        EXPECT_FLOAT_EQ(rd::atLeast100(in), out) << in;

    // Ten units right of the centre: 40 more to the right, and back up.
    physics::Vec2 v = rd::offPaddle({0, 130}, 10, 90, 0, 106);
    EXPECT_FLOAT_EQ(v.x, 40);
    EXPECT_FLOAT_EQ(v.y, -130);
    // Already below the bottom edge: it keeps going down.
    v = rd::offPaddle({-5, 130}, -4, 110, 0, 106);
    // The sideways change is four times the offset from the paddle's centre: -5 + 4 * -4 = -21.
    // The ball's y of 110 is past the edge at 106, so the vertical speed is not turned round.
    EXPECT_FLOAT_EQ(v.x, -21);
    EXPECT_FLOAT_EQ(v.y, 130);
}

// Starts every test with the game running on its first stack, with a logging game service in place
// and a save that lacks the best level.
class RuzevuDuzeTest : public roomtest::ArcadeFixture
{
  protected:
    RuzevuDuzeTest()
    {
        // The logging service has to be in place before the room opens, so that reports made from
        // then on land in the reports list.
        game.gamecenter = std::make_shared<service::Gamecenter>(game.data, std::make_unique<AchievementLog>(reports),
                                                                service::Gamecenter::Setup{"apple", "Linux", {}});
        game.gamecenter->initialize();
        record().erase("maxLevel"); // an old save without it
        openRoom();
        // Taken after the room opens but before the game starts, so that a test can tell whether
        // the game removed all the bodies it added.
        bodiesBefore = engine().physics().bodyCount();
        started = engine().now(); // the next frame delivers the tap that starts the game
        tapOn("xqRuzevuDuze");
    }

    // Needs a running game. The cast throws when the running game is another one.
    RuzevuDuze& rdz() { return dynamic_cast<RuzevuDuze&>(*room().running()); }
    Json& record() { return core::table(core::table(state(), "minigame"), "ruzevuDuze"); }
    long long saved(const char* key) { return core::integer(record(), key); }
    // Seconds won may sit in bonusTime or already be taken off time. The difference is the same
    // either way, so tests can compare it across frames.
    std::int64_t end() { return core::integer(episode(), "time") - core::integer(episode(), "bonusTime"); }
    std::int64_t realTime() { return core::integer(episode(), "realTime"); }
    rd::Ball& onlyBall()
    {
        // An assertion that returns early cannot be used in a function with a result, so this one
        // only records the failure. Callers need at least one ball in the map.
        EXPECT_EQ(rdz().countBalls(), 1);
        return rdz().balls.begin()->second;
    }
    /// What the world delivers when a ball starts touching that body.
    void touch(const rd::Ball& ball, const physics::BodyPtr& other)
    {
        // Calls the handler at once, without a physics step, so a test can read the new velocity
        // and counters on the next line.
        ball.body->contactHandler()({physics::ContactPhase::began, ball.body, other});
    }
    void hitUntilBroken(rd::Ball& ball, int cell)
    {
        // A broken can leaves the map, which ends the loop. The limit of five touches keeps a can
        // that never breaks from looping for ever, and a cell that is already empty gets no touch.
        for (int guard = 0; guard < 5 && rdz().cans.contains(cell); ++guard)
            touch(ball, rdz().cans.at(cell).body);
    }
    bool isPlaying(const std::string& stem) { return std::ranges::count(roomtest::effectsPlaying(engine()), stem) > 0; }

    std::vector<std::pair<std::string, double>> reports;
    /// Runs frames until that long after the game started.
    void playUntil(engine::Millis sinceStart) { play(started + sinceStart - engine().now()); }

    std::size_t bodiesBefore = 0;
    engine::Millis started = 0;
};

TEST_F(RuzevuDuzeTest, theFirstStackBuildsCellByCellAndTheBallDropsAt670ms)
{
    ASSERT_NE(dynamic_cast<RuzevuDuze*>(room().running().get()), nullptr);
    EXPECT_EQ(saved("maxLevel"), 0);
    EXPECT_EQ(saved("combo"), 0);
    EXPECT_EQ(rdz().cans.size(), 14u);
    EXPECT_EQ(rdz().vars.livingCans, 14);
    EXPECT_FALSE(room().selectScreen()->isVisible);
    // The clock, shrunk to a quarter, in the game's top left.
    auto& clock = *room().clock();
    EXPECT_EQ(clock.parent(), &rdz());
    EXPECT_TRUE(clock.isVisible);
    EXPECT_FLOAT_EQ(clock.xScale, 0.25f);
    EXPECT_LT(clock.contentBounds().xMax, engine().display().contentCentreX());

    // The last can shows at 420 ms, the ball drops at 670 ms.
    const int last = 7 * 13 + 9;
    // Each moment is checked shortly before and shortly after: 405 and 430 ms around the last
    // can's 420, then 655 and 680 ms around the drop at 670.
    playUntil(405);
    EXPECT_FALSE(rdz().cans.at(last).sprite->isVisible);
    EXPECT_TRUE(rdz().cans.at(5 * 13 + 4).sprite->isVisible);
    playUntil(430);
    EXPECT_TRUE(rdz().cans.at(last).sprite->isVisible);
    playUntil(655);
    EXPECT_FLOAT_EQ(onlyBall().body->linearVelocity().y, 0);
    playUntil(680);
    EXPECT_NEAR(onlyBall().body->linearVelocity().y, 130, 0.01);
    EXPECT_NEAR(onlyBall().body->linearVelocity().x, 0, 0.01);
}

TEST_F(RuzevuDuzeTest, thePaddleFollowsTheFingerAndAnOffCentreBallBreaksACan)
{
    // Taps are given in screen content units, while the paddle's x is in the game's own units,
    // where this one comes out as -10.
    engine().input().injectTap({240, 200}); // 10 left of the ball's column
    play(700);
    EXPECT_FLOAT_EQ(rdz().paddle->x, -10);
    // The right flame stays 42 units from the paddle's centre and has to move along with it.
    EXPECT_FLOAT_EQ(rdz().flamesR->x, -10 + 42);
    const auto before = end();
    const auto real = realTime();
    // Goes one frame at a time and stops at the first broken can, so the counters below are read
    // before the ball can reach another. After 300 frames the assertion reports that nothing
    // broke.
    for (int t = 0; t < 300 && rdz().vars.livingCans == 14; ++t) {
        play(engine::kFrameMs);
    }
    ASSERT_EQ(rdz().vars.livingCans, 13);
    EXPECT_FALSE(rdz().cans.contains(7 * 13 + 7)); // the health-1 can right of the gap
    EXPECT_EQ(saved("cans"), 1);
    EXPECT_EQ(saved("combo"), 1);
    EXPECT_EQ(saved("maxCombo"), 1);
    // One can takes 30 seconds off the wait, and realTime moves by the same amount.
    EXPECT_EQ(end(), before - 30);
    EXPECT_EQ(realTime(), real - 30);
    // Off the paddle it gained 40 to the right, and the can sped it up by 1 %.
    EXPECT_NEAR(onlyBall().body->linearVelocity().x, 40 * 1.01, 0.5);

    // Nothing here asks for a save, so finding the can in the file shows that the game wrote it by
    // itself.
    std::ifstream file(engine().documentsDir() / "save.json");
    EXPECT_EQ(Json::parse(file)["minigame"]["ruzevuDuze"]["cans"], 1);
}

TEST_F(RuzevuDuzeTest, wallsTurnTheBallAndKeepItsVerticalSpeedUp)
{
    // Goes past the drop at 670 ms, which would otherwise overwrite the velocities set below.
    play(700);
    rd::Ball& ball = onlyBall();
    struct Case
    {
        const char* wall;
        physics::Vec2 in, out;
    };
    // A side wall mirrors x and the top wall mirrors y. A vertical speed below 100 is raised in
    // its own direction, so 20 becomes 100 and -20 becomes -100, while 140 stays.
    const Case cases[] = {{"wallL", {-50, 20}, {50, 100}},
                          {"wallR", {50, -20}, {-50, -100}},
                          {"wallR", {80, 140}, {-80, 140}},
                          {"wallT", {30, -120}, {30, 120}}};
    for (const Case& c : cases) {
        ball.body->setLinearVelocity(c.in.x, c.in.y);
        touch(ball, rdz().walls.at(c.wall));
        EXPECT_NEAR(ball.body->linearVelocity().x, c.out.x, 1e-3) << c.wall;
        EXPECT_NEAR(ball.body->linearVelocity().y, c.out.y, 1e-3) << c.wall;
    }
    EXPECT_TRUE(isPlaying("paddle"));
    // Only cans count towards the combo; a wall bounce leaves it alone.
    EXPECT_EQ(saved("combo"), 0);
}

TEST_F(RuzevuDuzeTest, clearingTheFirstStackPaysCansAndBonusThenBuildsTheSecond)
{
    play(700);
    const auto before = end();
    const auto real = realTime();
    // Set above anything this stack can give, so the later check shows that a lower combo does not
    // overwrite the best one.
    record()["maxCombo"] = 100;
    rd::Ball& ball = onlyBall();
    ball.body->setLinearVelocity(20, -130);
    // The cell numbers are copied first because breaking a can erases its entry, which would upset
    // a loop running over the map itself.
    std::vector<int> cells;
    for (auto& [cell, can] : rdz().cans)
        cells.push_back(cell);
    for (int cell : cells)
        hitUntilBroken(ball, cell);

    EXPECT_EQ(saved("cans"), 14);
    // The combo counts touches and not broken cans: 2 + 6 + 6 * 2 = 20, against 14 cans.
    EXPECT_EQ(saved("combo"), 20); // 2 power-ups, 6 cans of one hit, 6 of two
    EXPECT_EQ(saved("maxCombo"), 100);
    // 14 cans at 30 seconds are 420, and the completion bonus adds 350, so the wait ends 770
    // seconds earlier. The text shows the 350 alone, as -05:50.
    EXPECT_EQ(end(), before - 14 * 30 - 350);
    EXPECT_EQ(realTime(), real - 14 * 30 - 350);
    EXPECT_EQ(rdz().bonusText->texts.front()->text(), "COMPLETION BONUS:\n-05:50");
    EXPECT_TRUE(isPlaying("levelUp"));
    // Every ball stands still, the extra balls of the power-ups included.
    play(150);
    // The first ball and one from each of the two power-ups.
    EXPECT_EQ(rdz().countBalls(), 3);
    for (auto& [key, each] : rdz().balls) {
        EXPECT_FLOAT_EQ(each.body->linearVelocity().x, 0);
        EXPECT_FLOAT_EQ(each.body->linearVelocity().y, 0);
    }
    // About 2.5 seconds after the last can the bonus text and the title are fully shown, but the
    // new level is not saved yet. That happens with the building of the next stack, within the
    // following 1.5 seconds.
    play(2400);
    EXPECT_NEAR(rdz().bonusText->alpha, 1, 0.05);
    EXPECT_NEAR(rdz().ruzevuDuze->alpha, 1, 0.05);
    EXPECT_EQ(saved("maxLevel"), 0);

    play(1500);
    EXPECT_EQ(rdz().vars.level, 1);
    EXPECT_EQ(saved("maxLevel"), 1);
    EXPECT_EQ(rdz().vars.livingCans, 39);
    EXPECT_EQ(rdz().countBalls(), 1);
    EXPECT_NEAR(rdz().ruzevuDuze->alpha, 0.1, 0.01);
    EXPECT_NEAR(rdz().bonusText->alpha, 0, 0.01);
    // The unlock check of the new stack opened the log entry for one cleared stack.
    EXPECT_EQ(state()["unlocked"]["55"], true);
    EXPECT_NE(std::ranges::find(reports, std::pair<std::string, double>{"revuRizidTotal25", 56}), reports.end());
}

TEST_F(RuzevuDuzeTest, theSavedLevelRisesOnlyPastTheBestGame)
{
    // The new game only reaches level 1, so the stored 3 has to stay.
    record()["maxLevel"] = 3;
    play(700);
    rd::Ball& ball = onlyBall();
    std::vector<int> cells;
    for (auto& [cell, can] : rdz().cans)
        cells.push_back(cell);
    for (int cell : cells)
        hitUntilBroken(ball, cell);
    play(4100);
    EXPECT_EQ(rdz().vars.level, 1);
    EXPECT_EQ(saved("maxLevel"), 3);
}

TEST_F(RuzevuDuzeTest, losingTheLastBallWhileAnExtraOneIsComingStillBringsANewBallAndResetsTheCombo)
{
    play(700);
    rd::Ball& ball = onlyBall();
    ball.body->setLinearVelocity(10, 140); // coming down on a power-up can: the extra ball goes up
    touch(ball, rdz().cans.at(5 * 13 + 4).body);
    EXPECT_EQ(saved("combo"), 1);
    EXPECT_TRUE(isPlaying("special"));
    // The first ball is lost while the extra one is still to be made, so the count drops to 0 for
    // a moment. The ball reference is not used after this.
    touch(ball, rdz().walls.at("wallB"));
    EXPECT_EQ(rdz().countBalls(), 0);
    EXPECT_TRUE(isPlaying("fail"));

    play(110); // the extra ball, flying back the way the first came
    ASSERT_EQ(rdz().countBalls(), 1);
    // The extra ball takes the velocity the first one came in with, (10, 140), turned round and
    // sped up by 1 %: (-10.1, -141.4).
    EXPECT_NEAR(onlyBall().body->linearVelocity().x, -10 * 1.01, 0.01);
    EXPECT_NEAR(onlyBall().body->linearVelocity().y, -140 * 1.01, 0.01);
    // Kept clear of the cans until the combo reset launches it.
    onlyBall().body->setLinearVelocity(0, 0);
    onlyBall().body->setPosition(-66.5f, -80);
    play(900);
    // About one second after the loss the replacement joins the extra ball, but the combo still
    // stands. Its reset comes within the next two seconds and sends both balls straight down at
    // 130.
    EXPECT_EQ(rdz().countBalls(), 2);
    EXPECT_FALSE(rdz().timers.isActive("makeBall1"));
    EXPECT_EQ(saved("combo"), 1);
    play(2000);
    EXPECT_EQ(saved("combo"), 0);
    for (auto& [key, each] : rdz().balls) {
        EXPECT_NEAR(each.body->linearVelocity().x, 0, 1e-3);
        EXPECT_NEAR(each.body->linearVelocity().y, 130, 1e-3);
    }
}

TEST_F(RuzevuDuzeTest, aBallThatFliesThroughASideWallInOneStepCountsAsLost)
{
    play(700);
    // At 3000 units a second a ball crosses the wall's 16 units and its own 16 within one step.
    onlyBall().body->setPosition(330, 0);
    onlyBall().body->setLinearVelocity(3000, 0);
    // No contact is delivered by hand here, so the loss has to be noticed while the frames run.
    // The replacement then comes from the same timer as after a loss at the bottom.
    play(150);
    EXPECT_EQ(rdz().countBalls(), 0);
    EXPECT_TRUE(rdz().timers.isActive("makeBall1"));
    play(1000);
    EXPECT_EQ(rdz().countBalls(), 1);
}

TEST_F(RuzevuDuzeTest, bricksOnlyBounceAndTheSeventhStackFillsTheScreenWithBalls)
{
    // Takes a pattern number counted from 1. Each call replaces the stack and its count: 50 for
    // pattern 7, then 30 for pattern 6 and not 80.
    rdz().stackCans(7);
    EXPECT_EQ(rdz().vars.livingCans, 50);
    rdz().stackCans(6);
    EXPECT_EQ(rdz().vars.livingCans, 30);
    play(1500);
    rd::Ball& ball = rdz().balls.begin()->second;
    // The first cell of row 7, a brick in pattern 6. A touch changes neither its health nor the
    // combo.
    const int brick = 7 * 13;
    touch(ball, rdz().cans.at(brick).body);
    EXPECT_EQ(rdz().cans.at(brick).health, rd::kBrick);
    EXPECT_EQ(saved("combo"), 0);

    rdz().stackCans(7);
    play(2000);
    // Loops over a copy because touching a power-up removes it from the game's own map.
    for (auto& [cell, can] : std::map<int, rd::Can>(rdz().cans))
        if (can.health == rd::kPowerup)
            touch(rdz().balls.begin()->second, can.body);
    play(200);
    // The 14 power-ups of this pattern bring one ball each, on top of the one already there.
    EXPECT_GE(rdz().countBalls(), 15);
    roomtest::shoot(engine(), "ruzevuDuze-midgame");
}

TEST_F(RuzevuDuzeTest, theMenuHoldsTheDropAndTheEjectStopsTheGameAndGivesTheClockBack)
{
    // Under the menu the stack's reveal and the ball's drop wait.
    playUntil(300);
    // The game's time stands still from here until resume() is called on this handle. The next
    // 1000 ms would otherwise cover both the last can's reveal and the drop.
    auto held = room().suspend();
    play(1000);
    EXPECT_FALSE(rdz().cans.at(7 * 13 + 9).sprite->isVisible);
    EXPECT_FLOAT_EQ(onlyBall().body->linearVelocity().y, 0);
    held.resume();
    // With the 300 ms before the menu this makes 700 ms of game time, just past the drop at 670.
    play(400);
    EXPECT_NEAR(onlyBall().body->linearVelocity().y, 130, 1e-3);

    onlyBall().body->setLinearVelocity(40, -130);
    play(500);
    rdz().paddle->x = 30;
    auto& clock = *room().clock();
    // A weak pointer does not keep the game alive, so it can show that the eject really destroyed
    // it.
    std::weak_ptr<core::Screen> game = room().running();
    const auto cans = saved("cans");
    const auto bonus = core::integer(episode(), "bonusTime");
    tapOn("eject"); // the button's touch, not the paddle's
    EXPECT_FALSE(room().running());
    EXPECT_TRUE(game.expired());
    EXPECT_EQ(engine().physics().bodyCount(), bodiesBefore);
    EXPECT_FALSE(roomtest::findVisible(console(), "touchRect1"));
    EXPECT_EQ(clock.parent(), room().screen().get());
    EXPECT_FALSE(clock.isVisible);
    EXPECT_FLOAT_EQ(clock.xScale, 1);
    EXPECT_FLOAT_EQ(clock.yScale, 1);
    EXPECT_FLOAT_EQ(clock.x, 0);
    EXPECT_FLOAT_EQ(clock.y, 0);
    // Long enough for a leftover timer or ball to show itself by breaking more cans. The bonus may
    // shrink meanwhile but must not grow.
    play(3600);
    EXPECT_EQ(saved("cans"), cans);
    EXPECT_LE(core::integer(episode(), "bonusTime"), bonus);
    EXPECT_TRUE(shows("grpSelect"));

    // The waiting room's own clear also ends a running game.
    tapOn("xqRuzevuDuze");
    ASSERT_TRUE(dynamic_cast<RuzevuDuze*>(room().running().get()));
    EXPECT_EQ(saved("combo"), 0);
    play(500);
    // Going to the title clears the whole waiting room, so no body at all may remain, not just the
    // number from before the game.
    console().title();
    EXPECT_EQ(engine().physics().bodyCount(), 0u);
}

} // namespace
