/*
 * Runs the physics world headlessly and checks what callers can observe: body positions,
 * velocities, contact events and log lines. A test typically creates bodies from a parameter
 * struct, installs contact handlers that append to a shared event list, then advances the world in
 * fixed steps and compares the list. Lengths are in content units with y growing downwards, while
 * gravity and mass use metres at 30 units each. The last test needs no world: it traces an outline
 * from pixels and splits it into convex pieces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/physics/world.hpp"
#include "serviceFixture.hpp"

using namespace engine::physics;
using engine::Property;

namespace {

struct PhysicsTest : ::testing::Test
{
    engine::Log log;
    std::vector<std::string> lines;
    // Declared after the log and its line buffer, so it is destroyed before them and can still log
    // while it goes.
    World world{log};
    std::vector<std::string> events; ///< "self>other:phase" in delivery order

    PhysicsTest()
    {
        log.setSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    // A step takes milliseconds, so frames(60) is one simulated second and a speed of 60 units per
    // second moves a body one unit per frame.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            world.step(1000.0 / 60);
    }
    // The handler captures the fixture, not a body, so the same recorder serves whichever body it
    // is set on.
    ContactHandler recorder()
    {
        return [this](const Contact& c) {
            events.push_back(c.self->name() + ">" + c.other->name() +
                             (c.phase == ContactPhase::began ? ":began" : ":ended"));
        };
    }
};

TEST_F(PhysicsTest, sensorAndFallingBodyMeetOnceWithBothPhasesAfterTheStep)
{
    world.setGravity(0, 9.8f);
    BodyPtr zone = world.createBody({.type = BodyType::kinematicBody,
                                     .x = 0,
                                     .y = 100,
                                     .shapes = {Shape::box(200, 16)},
                                     .isSensor = true,
                                     .name = "deadzone"});
    BodyPtr ball = world.createBody({.x = 0, .y = 0, .shapes = {Shape::circle(8)}, .name = "ball"});
    ASSERT_TRUE(zone && ball);
    ball->setContactHandler([this](const Contact& c) {
        events.push_back(c.self->name() + ">" + c.other->name() +
                         (c.phase == ContactPhase::began ? ":began" : ":ended"));
        c.self->setLinearVelocity(0, c.self->linearVelocity().y); // changing a body here is allowed
    });
    zone->setContactHandler(recorder());
    world.setContactHandler([this](const Contact&) { events.push_back("world"); });

    // Gravity of 9.8 is 294 units/s². The zone's top is at 92, so the ball of radius 8 touches at
    // y = 84, after about 0.76 s. At 0.5 s it has fallen only about 37 units; by 2 s it is well
    // past 116, where contact ends.
    frames(30);
    EXPECT_TRUE(events.empty()) << "not there yet";
    frames(90);
    // Per change of touch: both bodies' handlers (in Box2D's order), then the world's.
    ASSERT_EQ(events.size(), 6u);
    // Only the two body events of each group are sorted. The entries at 2 and 5 stay put, so the
    // comparison still proves that the world's handler runs last.
    std::sort(events.begin(), events.begin() + 2);
    std::sort(events.begin() + 3, events.begin() + 5);
    EXPECT_EQ(events, (std::vector<std::string>{"ball>deadzone:began", "deadzone>ball:began", "world",
                                                "ball>deadzone:ended", "deadzone>ball:ended", "world"}));
    EXPECT_GT(ball->y(), 116) << "a sensor does not stop it";
}

TEST_F(PhysicsTest, anOutlineSplitIntoPiecesStillTouchesOnce)
{
    world.setGravity(0, 0);
    // An L shape: concave, so it needs more than one convex piece.
    const std::vector<Vec2> l = {{-20, -20}, {0, -20}, {0, 0}, {20, 0}, {20, 20}, {-20, 20}};
    BodyPtr rock = world.createBody({.x = 0, .y = 0, .shapes = {Shape::polygon(l)}, .isSensor = true, .name = "rock"});
    BodyPtr shot = world.createBody(
        {.x = -100, .y = 10, .shapes = {Shape::circle(4)}, .isSensor = true, .isBullet = true, .name = "shot"});
    // Guards the premise: with a single piece, one began event would prove nothing about merging
    // the contacts of several pieces.
    ASSERT_GT(convexPieces(l).size(), 1u);
    shot->setContactHandler(recorder());
    // At 10 units per frame the shot goes from -100 to 500. Its height of 10 takes it through the
    // lower bar of the L, from x = -20 to 20, and across whatever pieces that bar was cut into.
    shot->setLinearVelocity(600, 0);
    frames(60);
    EXPECT_EQ(events, (std::vector<std::string>{"shot>rock:began", "shot>rock:ended"}));
    EXPECT_TRUE(shot->isBullet());
}

TEST_F(PhysicsTest, categoriesAndMasksDecideWhoCollides)
{
    world.setGravity(0, 0);
    // Balls are category 2 and collide only with category 1: they pass through each other.
    BodyParams ball{.x = 0, .y = 0, .shapes = {Shape::circle(8)}, .bounce = 1, .category = 2, .mask = 1, .name = "a"};
    BodyPtr a = world.createBody(ball);
    ball.x = 40;
    ball.name = "b";
    BodyPtr b = world.createBody(ball);
    // Bounce is 0 here and 1 on the ball, so the rebound expected below comes from the ball's
    // value alone.
    BodyPtr wall = world.createBody({.type = BodyType::staticBody,
                                     .x = 100,
                                     .y = 0,
                                     .shapes = {Shape::box(16, 400)},
                                     .friction = 0,
                                     .bounce = 0,
                                     .name = "wall"});
    a->setContactHandler(recorder());
    // Covers 150 units in 30 frames: it passes over b at 40, meets the wall at 84 after 0.28 s and
    // heads back.
    a->setLinearVelocity(300, 0);
    frames(30);
    ASSERT_EQ(events, (std::vector<std::string>{"a>wall:began", "a>wall:ended"}));
    EXPECT_LT(a->linearVelocity().x, 0) << "bounced off the wall";
    // 92 is the wall's left face (100 - 16 / 2) and 8 the ball's radius, so its centre may not get
    // beyond 84, give or take half a unit.
    EXPECT_LT(a->x(), 92 - 8 + 0.5f);
    EXPECT_NEAR(b->x(), 40, 0.01) << "b was never touched";
}

TEST_F(PhysicsTest, gravityInMetresAndGravityScale)
{
    world.setGravity(0, 2); // 60 units per second squared
    BodyPtr falling =
        world.createBody({.shapes = {Shape::circle(16)}, .density = 0.1f, .isSensor = true, .isFixedRotation = true});
    BodyPtr floating = world.createBody({.x = 100, .shapes = {Shape::circle(16)}, .gravityScale = 0});
    frames(60);
    EXPECT_NEAR(falling->linearVelocity().y, 60, 0.5);
    // From rest, 60 x 1² / 2 = 30. Updating velocity before position in 60 steps gives 30.5, which
    // the tolerance covers.
    EXPECT_NEAR(falling->y(), 30, 1.0);
    EXPECT_EQ(floating->y(), 0);
    // Mass follows from the density and the radius in metres: 0.1 x pi x (16 / 30)^2.
    EXPECT_NEAR(falling->mass(), 0.1 * 3.14159265 * (16.0 / 30) * (16.0 / 30), 1e-4);

    // Gravity and speed are cleared so that the force alone explains the next velocity; 1 m/s
    // upwards reads as -30 units per second.
    falling->setGravityScale(0);
    falling->setLinearVelocity(0, 0);
    falling->applyForce(0, -falling->mass() * 60); // one step: dv = F / m x 1/60 s = 1 m/s
    frames(1);
    EXPECT_NEAR(falling->linearVelocity().y, -30, 0.5);
}

TEST_F(PhysicsTest, pausedWorldStandsStill)
{
    BodyPtr body = world.createBody({.shapes = {Shape::box(10, 10)}});
    body->setLinearVelocity(60, 0);
    world.pause();
    frames(60);
    EXPECT_EQ(body->x(), 0);
    world.start();
    // Had the paused second been saved up and replayed, the body would be at 120 rather than 60.
    frames(60);
    EXPECT_NEAR(body->x(), 60, 0.5);
}

TEST_F(PhysicsTest, attachedObjectFollowsItsBodyAndCarriesItWhenMovedElsewhere)
{
    world.setGravity(0, 0);
    auto sprite = std::make_shared<enginetest::Box>();
    (*sprite)[Property::x] = 50;
    (*sprite)[Property::y] = 20;
    BodyPtr body = world.createBody({.shapes = {Shape::circle(8)}, .attached = sprite});
    EXPECT_EQ(body->x(), 50) << "the body starts where its object is";
    body->setLinearVelocity(60, 0);
    frames(30);
    EXPECT_NEAR((*sprite)[Property::x], 80, 0.5);

    (*sprite)[Property::y] = 200; // a tween moved the object
    // The step must take over the object's new y before writing the body's position back, or the
    // move to 200 would be undone.
    frames(1);
    EXPECT_NEAR(body->y(), 200, 0.01);
    EXPECT_NEAR((*sprite)[Property::y], 200, 0.01);

    sprite.reset(); // the object is gone: the body goes on alone
    frames(1);
}

TEST_F(PhysicsTest, bodiesAreRaiiAndMayBeRemovedFromAHandler)
{
    world.setGravity(0, 9.8f);
    BodyPtr floor = world.createBody(
        {.type = BodyType::staticBody, .y = 50, .shapes = {Shape::box(400, 10)}, .isSensor = true, .name = "floor"});
    std::vector<BodyPtr> balls;
    for (int i = 0; i < 3; ++i)
        balls.push_back(world.createBody({.x = i * 20.0f, .shapes = {Shape::circle(4)}, .name = "ball"}));
    int removed = 0;
    // Handlers run after the step, which is why a body can be removed from inside one.
    floor->setContactHandler([&](const Contact& c) {
        if (c.phase == ContactPhase::began) {
            c.other->remove();
            ++removed;
        }
    });
    EXPECT_EQ(world.bodyCount(), 4u);
    frames(120);
    EXPECT_EQ(removed, 3);
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_FALSE(balls[0]->isAlive());
    balls[1]->setLinearVelocity(1, 1); // harmless on a removed body
    // Dropping the last handle removes the body. The three handles still in the vector belong to
    // bodies already removed, so the count reaches 0.
    floor.reset();
    EXPECT_EQ(world.bodyCount(), 0u);
}

TEST_F(PhysicsTest, shapesWithoutAreaMakeNoBody)
{
    EXPECT_EQ(world.createBody({.shapes = {}, .name = "ghost"}), nullptr);
    // Three points on one line enclose nothing, so this fails like the empty list and logs one
    // line as well.
    EXPECT_EQ(world.createBody({.shapes = {Shape::polygon({{0, 0}, {1, 1}, {2, 2}})}}), nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "PHYSICS: Could not make a body for ghost: its shapes have no area");
}

TEST(Outline, traceOfADiscHugsItsEdgeAndSplitsIntoValidPieces)
{
    // 48 x 48 RGBA: an opaque disc of radius 20 at the centre, plus a lone speck that must be ignored.
    const int size = 48;
    std::vector<std::uint8_t> rgba(size * size * 4, 0);
    // Distances are measured from pixel centres, and only the alpha byte is set, since the outline
    // follows opacity and not colour.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(x + 0.5 - 24, y + 0.5 - 24) <= 20)
                rgba[(y * size + x) * 4 + 3] = 255;
    // The speck lies about 32 from the centre, so tracing it would break the radius limit of 22
    // below.
    rgba[(1 * size + 1) * 4 + 3] = 255;

    const auto outline = traceOutline(rgba.data(), size, size, 4);
    ASSERT_GE(outline.size(), 6u);
    EXPECT_LE(outline.size(), 24u) << "coarseness 4 keeps few points";
    // Points are relative to the picture's centre, so their length is the distance from the disc's
    // middle.
    for (const Vec2& p : outline) {
        const float r = std::hypot(p.x, p.y);
        EXPECT_GT(r, 16);
        EXPECT_LT(r, 22);
    }
    double area = 0;
    for (const auto& piece : convexPieces(outline)) {
        ASSERT_GE(piece.size(), 3u);
        // Box2D accepts at most 8 vertices in a polygon.
        EXPECT_LE(piece.size(), 8u);
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const Vec2 &a = piece[i], &b = piece[(i + 1) % piece.size()];
            // Shoelace formula, summed with its sign: pieces wound in opposite directions would
            // cancel and miss the disc's area of about 1257.
            area += (a.x * b.y - b.x * a.y) / 2.0;
        }
    }
    EXPECT_NEAR(std::abs(area), 3.14159 * 20 * 20, 150);
    // The threshold is exclusive: pixels with alpha 255 do not count as above 255.
    EXPECT_TRUE(traceOutline(rgba.data(), size, size, 4, 255).empty()) << "nothing above the threshold";
}

} // namespace
