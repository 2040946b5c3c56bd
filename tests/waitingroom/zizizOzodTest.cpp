/*
 * Plays the asteroid minigame through the arcade fixture and checks both the live shooter and the
 * saved state behind it. Each test opens the room and starts the shooter first, then writes a
 * combo or power-up straight into the record or the shooter, so a case needs no long run-up. A tap
 * fires, and play() moves time on by the given milliseconds before anything is checked. Targets
 * appear with random kinds and directions, so tests either place one by hand, clear them all to
 * force a miss, or sample many.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "arcadeFixture.hpp"
#include "engine/platform/files.hpp"

namespace {

using waitingroom::ZizizOzod;

class ZizizOzodTest : public roomtest::ArcadeFixture
{
  protected:
    // Takes every target off the screen, as if each had flown out.
    void clearTargets(ZizizOzod& shooter)
    {
        // The flight transition is cancelled under the target's own key before its sprite goes, so
        // nothing keeps moving a removed sprite. The map is emptied only after the loop, because
        // erasing inside it would invalidate the iteration.
        for (auto& [key, target] : shooter.asteroids) {
            shooter.transitions.cancel("asteroid" + key);
            target.sprite->removeSelf();
            target.body->remove();
        }
        shooter.asteroids.clear();
    }
    // Makes the one target stand still 120 units in front of the UFO, with the given marks.
    ZizizOzod::Thing& targetAhead(ZizizOzod& shooter, bool bonus = false, const std::string& powerup = "")
    {
        // A target already in the map is reused, so call clearTargets first when a test needs a
        // fresh one. The returned reference points into the map and dies with the entry.
        if (shooter.asteroids.empty())
            shooter.generateAsteroid();
        auto& [key, target] = *shooter.asteroids.begin();
        // Without this the flight would carry the target away from the spot set below.
        shooter.transitions.cancel("asteroid" + key);
        target.sprite->x = ZizizOzod::kUfoX - 256 + 120;
        target.sprite->y = ZizizOzod::kUfoY - 128;
        target.bonus = bonus;
        target.powerup = powerup;
        // Scale is a plain field that does not follow the marks, so it is set again with them: 1
        // for a bonus or power-up target, 2 for a normal one.
        target.scale = bonus || !powerup.empty() ? 1 : 2;
        return target;
    }
    void fire() { engine().input().injectTap({256, 150}); }
};

TEST_F(ZizizOzodTest, thePreviewStartsTheGameWithTheClockLitAndTheSelectionHidden)
{
    openRoom();
    ASSERT_TRUE(shows("grpSelect"));
    roomtest::shoot(engine(), "waitingroom-selection");
    ZizizOzod& shooter = startShooter();
    EXPECT_FALSE(room().selectScreen()->isVisible);
    ASSERT_TRUE(room().clock());
    EXPECT_TRUE(room().clock()->isVisible);
    EXPECT_EQ(room().clock()->parent(), &shooter) << "the clock runs inside the game";
    EXPECT_EQ(shooter.asteroids.size(), 1u) << "the first target comes at once";
    EXPECT_TRUE(shows("ufo"));
    EXPECT_TRUE(shooter.touchscreen && shooter.touchscreen->parent() == &console());

    state()["minigame"]["zizizOzod"]["combo"] = 12;
    // Moves the target from 120 to 300 units ahead, which gives the bullet a longer flight before
    // the mid-play picture.
    targetAhead(shooter).sprite->x += 180;
    fire();
    play(300);
    EXPECT_TRUE(shows("combo"));
    roomtest::shoot(engine(), "zizizOzod-midplay");
}

TEST_F(ZizizOzodTest, hitsEarnSecondsByComboAndEveryHitCountsAndUnlocks)
{
    struct Row
    {
        const char* what;
        int comboBefore;
        bool bonus;
        const char* powerup;
        std::int64_t seconds;
        const char* text; // the bonus text shown, "" for none
    };
    // The plain rows fit 60 + 30 x the combo before the hit: 0 gives 60, 3 gives 150, and 9 would
    // give 330 but stops at 180. The bonus row pays 300 where that sum would give 90. Keep the
    // power-up row last, since the checks after the loop rely on its result.
    const Row rows[] = {
        {"first hit", 0, false, "", 60, "-01:00"},
        {"combo 3", 3, false, "", 150, "-02:30"},
        {"combo 9 caps at 180", 9, false, "", 180, "-03:00"},
        {"bonus asteroid", 1, true, "", 300, "-05:00"},
        {"power-up gives no time", 4, false, "rapid", 0, ""},
    };
    openRoom();
    ZizizOzod& shooter = startShooter();
    std::int64_t asteroids = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        clearTargets(shooter);
        shooterRecord()["combo"] = row.comboBefore;
        // Only the row starting at 9 beats this, giving 10; the others must leave 7 alone.
        shooterRecord()["maxCombo"] = 7;
        shooterRecord()["asteroids"] = 24 + asteroids; // the 25th asteroid unlocks entry 13
        targetAhead(shooter, row.bonus, row.powerup);
        // Both times carry over from row to row, so each row compares with its own starting
        // values.
        const auto bonusBefore = core::integer(episode(), "bonusTime");
        const auto realBefore = core::integer(episode(), "realTime");
        fire();
        play(1000);
        ++asteroids;
        EXPECT_TRUE(shooter.asteroids.empty()) << "the target is gone";
        EXPECT_TRUE(shooter.bullets.empty()) << "and the bullet with it";
        EXPECT_EQ(savedCombo(), row.comboBefore + 1);
        EXPECT_EQ(core::integer(shooterRecord(), "maxCombo"), std::max(7, row.comboBefore + 1));
        // The counter has already gone up here, so the first row expects 25 + 1 - 1 = 25 and the
        // fifth 29.
        EXPECT_EQ(core::integer(shooterRecord(), "asteroids"), 25 + asteroids - 1);
        EXPECT_TRUE(core::truthy(core::field(core::field(state(), "unlocked"), "13"))) << "unlock ran on the hit";
        // The fast-forward may already have run some of the bonus off; their sum with time stays.
        EXPECT_LE(core::integer(episode(), "bonusTime"), bonusBefore + row.seconds);
        EXPECT_EQ(core::integer(episode(), "realTime"), realBefore - row.seconds);
        if (*row.text) {
            ASSERT_TRUE(shooter.bonusText);
            bool found = false;
            // Each visible text overwrites the result, so the last visible one decides.
            for (auto& t : shooter.bonusText->texts)
                if (t->isVisible)
                    found = t->text() == row.text;
            EXPECT_TRUE(found);
        }
        // Empties the unlocks, so the next row cannot pass on an entry left by this one.
        core::Json().swap(state()["unlocked"]);
    }
    // The record is on disk.
    auto saved = engine::platform::readJson(dir.path / "documents" / "save.json", engine().log());
    ASSERT_TRUE(saved);
    // The last row began at combo 4 and its hit made it 5; that target also carried the "rapid"
    // checked below.
    EXPECT_EQ((*saved)["minigame"]["zizizOzod"]["combo"], 5);
    EXPECT_EQ(shooter.vars.powerup, "rapid");
}

TEST_F(ZizizOzodTest, aTouchWhileABulletFliesDoesNothingAndAMissEndsTheCombo)
{
    openRoom();
    ZizizOzod& shooter = startShooter();
    clearTargets(shooter);
    // Starts above zero so that the drop to 0 after the miss can be seen.
    shooterRecord()["combo"] = 6;
    fire();
    play(100);
    ASSERT_EQ(shooter.bullets.size(), 1u);
    fire();
    play(100);
    EXPECT_EQ(shooter.bullets.size(), 1u) << "one bullet at a time";
    play(4000); // it reaches the dead zone behind the screen
    EXPECT_TRUE(shooter.bullets.empty());
    EXPECT_EQ(savedCombo(), 0);
    fire();
    play(100);
    EXPECT_EQ(shooter.bullets.size(), 1u) << "the next shot is possible";
}

TEST_F(ZizizOzodTest, onlyAMissAtCombo39EarnsBoulderFingers)
{
    openRoom();
    ZizizOzod& shooter = startShooter();
    // 39 comes last because nothing here resets the flag: 38 and 40 must both find it still unset.
    for (int combo : {38, 40, 39}) {
        SCOPED_TRACE(combo);
        clearTargets(shooter);
        shooterRecord()["combo"] = combo;
        fire();
        play(4000);
        EXPECT_EQ(savedCombo(), 0);
        EXPECT_EQ(core::flag(state(), "boulderFingers"), combo == 39);
    }
}

TEST_F(ZizizOzodTest, targetsAndBulletsMoveAtTheirSpeeds)
{
    openRoom();
    ZizizOzod& shooter = startShooter();
    // Asteroid speed in units per ms, measured over 100 ms, by direction.
    int downs = 0, ups = 0;
    // Kind and direction vary from target to target, so many are sampled; those with a power-up
    // are skipped.
    for (int i = 0; i < 60; ++i) {
        clearTargets(shooter);
        shooterRecord()["combo"] = 0;
        shooter.generateAsteroid();
        auto& target = shooter.asteroids.begin()->second;
        if (!target.powerup.empty())
            continue;
        const float x0 = target.sprite->x, y0 = target.sprite->y;
        play(100);
        const double speed = std::hypot(target.sprite->x - x0, target.sprite->y - y0) / 100.0;
        // y grows downwards. A target that covers 5 units in 100 ms has speed 0.05, which fits the
        // falling range but is too fast for a rising one.
        if (target.sprite->y > y0) {
            ++downs;
            EXPECT_GE(speed, 0.039);
            EXPECT_LE(speed, 0.061);
        } else {
            ++ups;
            EXPECT_GE(speed, 0.019);
            EXPECT_LE(speed, 0.041);
        }
    }
    // Guards against a run where one direction never came up and its limits went untested.
    EXPECT_GT(downs, 0);
    EXPECT_GT(ups, 0);

    clearTargets(shooter);
    shooterRecord()["combo"] = 10;
    fire();
    play(20);
    ASSERT_EQ(shooter.bullets.size(), 1u);
    EXPECT_NEAR(shooter.bullets.begin()->second.body->linearVelocity().x, 380, 0.5);
    // Lets the first bullet end, since a tap during its flight would do nothing. That miss also
    // clears the combo, so 10 is set again to compare 760 with 380 on equal terms.
    play(3000);
    shooter.vars.powerup = "fastball";
    shooterRecord()["combo"] = 10;
    fire();
    play(20);
    ASSERT_EQ(shooter.bullets.size(), 1u);
    EXPECT_NEAR(shooter.bullets.begin()->second.body->linearVelocity().x, 760, 0.5);
}

TEST_F(ZizizOzodTest, aPowerUpDuringAnotherRestartsTheThirtySeconds)
{
    openRoom();
    ZizizOzod& shooter = startShooter();
    shooter.applyPowerup("rapid");
    play(20000);
    EXPECT_EQ(shooter.vars.powerup, "rapid");
    shooter.applyPowerup("splitter");
    play(20000);
    EXPECT_EQ(shooter.vars.powerup, "splitter") << "40 s after the first, 20 s into the second";
    clearTargets(shooter);
    fire();
    play(20);
    EXPECT_EQ(shooter.bullets.size(), 3u) << "the splitter fires three";
    // 20,000 + 20 + 11,000 ms puts this 31 s after the second power-up, just past its thirty
    // seconds.
    play(11000);
    EXPECT_EQ(shooter.vars.powerup, "normal");
    EXPECT_EQ(shooter.ufo->timeScale, 1);
    EXPECT_EQ(shooter.vars.ufoChannel, 0) << "the hum stopped";
}

TEST_F(ZizizOzodTest, rapidFireSendsThreeBulletsAndOneMissEndsTheCombo)
{
    openRoom();
    ZizizOzod& shooter = startShooter();
    shooter.vars.powerup = "rapid";
    clearTargets(shooter);
    shooterRecord()["combo"] = 3;
    fire();
    // Long enough for all three shots to have left, and too short for the first to have ended.
    play(450);
    EXPECT_EQ(shooter.bullets.size(), 3u);
    play(4000);
    EXPECT_TRUE(shooter.bullets.empty());
    EXPECT_EQ(savedCombo(), 0);
}

TEST_F(ZizizOzodTest, sillyModeLeavesTheTargetOnScreenAsItWas)
{
    openRoom();
    ZizizOzod& shooter = startShooter();
    auto& before = targetAhead(shooter);
    auto sprite = before.sprite;
    auto oldSheet = shooter.sheets["asteroid1"].sheet;
    shooter.sillyMode();
    EXPECT_NE(shooter.sheets["asteroid1"].sheet, oldSheet);
    EXPECT_EQ(sprite->xScale, 1) << "the target already made keeps its look";
    // Targets made afterwards: normal asteroids twice the size, bonus asteroids half.
    for (int i = 0; i < 40; ++i) {
        clearTargets(shooter);
        shooter.generateAsteroid();
        const auto& target = shooter.asteroids.begin()->second;
        // The power-up is tested first, so a target carrying one is expected at normal size
        // whatever its bonus mark says.
        const float expected = !target.powerup.empty() ? 1.0f : target.bonus ? 0.5f : 2.0f;
        EXPECT_EQ(target.sprite->xScale, expected);
    }
}

TEST_F(ZizizOzodTest, theHostsSuspendStillsTicksTargetsAndPowerUpsAndClearLeavesNothing)
{
    openRoom();
    ZizizOzod& shooter = startShooter();
    shooter.applyPowerup("meatball");
    play(100);
    const long frame = shooter.vars.frame;
    const auto& target = shooter.asteroids.begin()->second;
    const float y = target.sprite->y;
    core::Suspended paused = room().suspend();
    // Longer than the power-up's 30 s, so a timer that still ran would have ended it.
    play(40000);
    EXPECT_EQ(shooter.vars.frame, frame);
    EXPECT_EQ(target.sprite->y, y);
    EXPECT_EQ(shooter.vars.powerup, "meatball") << "the 30 s stand still too";
    paused.resume();
    play(100);
    EXPECT_GT(shooter.vars.frame, frame);

    // A weak pointer, so the test itself does not keep the screen alive when it checks that it is
    // gone.
    std::weak_ptr<core::Screen> running = room().running();
    const auto bodies = engine().physics().bodyCount();
    room().clear();
    // The game's own handle has to go too before the screen can expire. From here on, shooter and
    // target refer to destroyed objects and must not be used.
    game.gfx.minigame.reset();
    EXPECT_TRUE(running.expired());
    EXPECT_LT(engine().physics().bodyCount(), bodies);
    EXPECT_FALSE(roomtest::findVisible(console(), "touchRect1"));
    play(1000); // nothing left fires into what is gone
}

} // namespace
