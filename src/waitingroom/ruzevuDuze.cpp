/*
 * Runs a brick-breaking game on the television: a paddle keeps balls in play against a stack of
 * cans, and each broken can and each cleared stack brings the end of the wait nearer. newGame puts
 * the game into its host and init builds the scene, the physics bodies and the first stack. From
 * then on contacts drive it: onLocalCollision passes a can to hitCan, which calls breakCan and,
 * after the last breakable one, stackCleared, whose tweens lead back to stackCans. Losing the last
 * ball schedules a new one. The maps `balls` and `cans` and the counter `vars.livingCans` are
 * shared by all these steps.
 */
#include "waitingroom/ruzevuDuze.hpp"

#include <algorithm>
#include <cstdio>

#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/utility.hpp"
#include "engine/engine.hpp"
#include "waitingroom/minigame.hpp"

namespace waitingroom::ruzevuDuze {

using core::Json;
namespace physics = engine::physics;

namespace {

constexpr engine::Color kLit{0.64f, 0.68f, 0.5f, 1};
constexpr const char* kSounds = "audio/minigame/ruzevuDuze/";
constexpr const char* kImages = "images/minigame/ruzevuDuze/";
constexpr const char* kStars = "images/minigame/zizizOzod/";
constexpr float kPaddleY = 234 - 128; // the paddle's bottom edge, 16 above the console's top
constexpr float kBallX = 0, kBallY = 32;
constexpr float kDropSpeed = 130;
constexpr float kSpeedUp = 1.01f;
// Seconds taken off the wait: 30 as each can breaks, then 25 more for each breakable can of the
// stack once it is cleared.
constexpr int kCanSeconds = 30;
constexpr int kBonusPerCan = 25;
constexpr engine::Millis kRevealStep = 30;
constexpr float kClockScale = 0.25f;
constexpr int kIdleFlame = 13;

// Each row is one line of the stack as it stands on screen, top row first.
constexpr std::array<Pattern, 10> kPatterns{{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4,
     0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 0, 2, 2, 2, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 2, 2, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 1, 1, 1, 4, 1, 1, 1, 1, 1, 3, 3, 1, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 1, 3, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 4, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 4, 3, 3, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 0, 3, 3, 3, 3, 3, 3},
    {0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0,
     0, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0,
     1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 4},
    {2, 2, 2, 0, 0, 0, 4, 0, 0, 0, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 0, 0, 0, 2, 2, 2, 2, 2,
     0, 0, 0, 2, 0, 0, 0, 0, 0, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 2, 2, 2, 0, 5, 0, 2, 2, 2, 0, 0},
    {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4, 2, 0, 0,
     2, 1, 2, 0, 0, 2, 4, 2, 1, 2, 1, 0, 0, 1, 2, 1, 0, 0, 1, 2, 1, 5, 5, 5, 0, 0, 5, 5, 5, 0, 0, 5, 5, 5},
    {0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 1, 1, 1, 1,
     1, 1, 1, 0, 3, 3, 3, 2, 1, 4, 4, 4, 4, 4, 4, 4, 1, 3, 3, 3, 2, 1, 4, 4, 4, 4, 4, 4, 4, 1, 0, 0, 0, 2, 2,
     1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
     0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 2, 2, 2, 2,
     2, 2, 2, 2, 2, 2, 2, 0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 4, 1, 1, 1, 0, 0, 0, 1, 1, 1, 4, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,
     1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0,
     0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 4, 1, 1, 0, 0, 0, 0, 1, 1, 4, 1, 0, 2, 1, 0, 0, 3, 3, 3, 3,
     0, 0, 1, 2, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 2, 1, 0, 0,
     0, 0, 0, 0, 0, 0, 1, 2, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
}};

} // namespace

const std::array<Pattern, 10>& patterns()
{
    return kPatterns;
}

// Bricks lie above kPowerup and do not count. stackCans fills `vars.livingCans` by the same limit,
// so the completion bonus pays for exactly the cans that had to go.
int breakableCans(const Pattern& pattern)
{
    return static_cast<int>(std::ranges::count_if(pattern, [](int v) { return v >= 1 && v <= kPowerup; }));
}

// Gives the centre of a cell, counted row by row from the top left. Cans are 32 x 16, so steps of
// 33 and 17 leave a gap of 1 between them. The second cell of the second row, for example, lies at
// (-165.5, -91).
physics::Vec2 cellPosition(int cell)
{
    return {-198.5f + 33.0f * static_cast<float>(cell % kColumns),
            -108.0f + 17.0f * static_cast<float>(cell / kColumns)};
}

// The minutes are not wrapped into hours: 65 seconds give "01:05" and 6000 give "100:00".
std::string minutesAndSeconds(int seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

// Keeps a ball from drifting almost level between the side walls, where it would hardly ever come
// down. The direction is kept and only the size raised: -40 becomes -100, 30 becomes 100, 250
// stays. A speed of exactly 0 counts as downward.
float atLeast100(float vy)
{
    if (vy > -100 && vy < 0)
        return -100;
    if (vy >= 0 && vy < 100)
        return 100;
    return vy;
}

// The further from the paddle's middle the ball lands, the more sideways speed it gains, on top of
// what it had. A ball falling at (0, 130) that lands 20 right of the middle leaves at (80, -130).
// One whose centre is already below the paddle's bottom edge is not turned and keeps falling.
physics::Vec2 offPaddle(physics::Vec2 velocity, float ballX, float ballY, float paddleX, float paddleBottom)
{
    velocity.x += (ballX - paddleX) * 4;
    if (ballY <= paddleBottom)
        velocity.y = -velocity.y;
    velocity.y = atLeast100(velocity.y);
    return velocity;
}

RuzevuDuze::RuzevuDuze(Minigame& host) : Arcade(host) {}

// init cannot be part of the constructor: it calls shared_from_this, which needs the shared
// pointer made here to exist already.
std::shared_ptr<RuzevuDuze> newGame(Minigame& host)
{
    auto game = std::make_shared<RuzevuDuze>(host);
    host.insertGame(game);
    game->init();
    return game;
}

void RuzevuDuze::init()
{
    startFrame();
    Json& saved = record();
    if (!saved.contains("maxLevel"))
        saved["maxLevel"] = 0;
    // The combo starts afresh with each game, while `maxLevel` is written only when the record has
    // none, so earlier progress survives.
    saved["combo"] = 0;

    const std::string dir = kSounds;
    for (const char* name : {"paddle", "can", "special", "fail"})
        loadSound(name, dir + name + ".wav");
    loadSound("jingle", dir + "jingle.mp3");
    loadSound("levelUp", dir + "levelUp.mp3");

    buildScene();
    // The touch layer holds the game weakly, so its handler neither keeps the game alive nor
    // reaches into one that is gone.
    std::weak_ptr<RuzevuDuze> weak = std::static_pointer_cast<RuzevuDuze>(shared_from_this());
    makeTouchLayer(
        [weak](const engine::TouchEvent& event) {
            auto self = weak.lock();
            return self ? self->movePaddle(event) : false;
        },
        300);
    placeClock();
    finishStart("jingle");
}

void RuzevuDuze::buildScene()
{
    core::Game& game = context();
    engine::Display& display = game.engine.display();
    auto picture = [&](const std::string& path, float width, float height) {
        textures.push_back(display.loadTexture(path));
        return display.newImageRect(*this, path, width, height);
    };

    background = picture(std::string(kStars) + "background.png", 700, 256);
    ruzevuDuze = picture(std::string(kImages) + "ruzevuDuze.png", 700, 256);
    ruzevuDuze->alpha = 0.1f;
    // Each star layer is two 700-wide pictures side by side, anchored at their left edges, so that
    // scrollStars can slide them without a gap.
    for (auto* layer : {&starLayerA, &starLayerB}) {
        const std::string file = layer == &starLayerA ? "starsA.png" : "starsB.png";
        for (int i = 0; i < 2; ++i) {
            auto& stars = (*layer)[static_cast<std::size_t>(i)];
            stars = picture(kStars + file, 700, 256);
            stars->anchorX = 0;
            stars->x = i == 0 ? -350 : 350;
        }
    }
    timers.add("scrollStars", game.engine.timers().every(34, [this] { scrollStars(); }));

    grpCans = display.newGroup(*this);
    // The invisible area spans the whole grid of cellPosition: 13 steps of 33 make 429 and 8 steps
    // of 17 make 136.
    canContainer = display.newRect(*grpCans, 0, -48, 429, 136);
    canContainer->isVisible = false;
    m_canSheet = sheet(std::string(kImages) + "cans.png", 32, 16, 8);
    m_flameSheet = sheet(std::string(kImages) + "flames.png", 16, 16, 15);

    std::weak_ptr<RuzevuDuze> weak = std::static_pointer_cast<RuzevuDuze>(shared_from_this());
    // onLocalCollision acts only on reports whose `self` is the ball. The paddle's own report of
    // the same contact therefore changes nothing, and the ball is turned once.
    auto handler = [weak](const physics::Contact& contact) {
        if (auto self = weak.lock())
            self->onLocalCollision(contact);
    };

    paddle = picture(std::string(kImages) + "paddle.png", 68, 16);
    paddle->name = "paddle";
    // With the anchor at the bottom edge, `y` is the paddle's underside. The body's box is shifted
    // up by 8, half its height, to cover the picture.
    paddle->anchorY = 1;
    paddle->x = 0, paddle->y = kPaddleY;
    // The paddle and the walls turn the ball themselves (the contact handler sets its way out), so they take
    // no part in the world's contact response: the handler sees the ball as it came.
    m_paddleBody = game.engine.physics().createBody({.type = physics::BodyType::staticBody,
                                                     .x = paddle->x,
                                                     .y = paddle->y,
                                                     .shapes = {physics::Shape::box(68, 16, {0, -8})},
                                                     .friction = 0,
                                                     .bounce = 0,
                                                     .isSensor = true,
                                                     .isFixedRotation = true,
                                                     .name = "paddle",
                                                     .attached = paddle});
    if (m_paddleBody)
        m_paddleBody->setContactHandler(handler);

    for (auto* flame : {&flamesL, &flamesR}) {
        *flame = display.newSprite(*this, m_flameSheet, {{.name = "flame", .start = 1, .count = 15}});
        (*flame)->setFrame(kIdleFlame);
    }
    flamesL->xScale = -1;
    // Puts the flames beside the paddle: 34 is half its width and 8 half a flame's. A timer
    // repeats this because touch, hover and steering each move the paddle without touching the
    // flames.
    auto follow = [this] {
        flamesL->x = paddle->x - 34 - 8;
        flamesR->x = paddle->x + 34 + 8;
        flamesL->y = flamesR->y = paddle->y - 8;
    };
    follow();
    timers.add("flames", game.engine.timers().every(10, follow));
    // The argument must equal the timer's period, since steer turns it into the distance
    // travelled.
    timers.add("steer", game.engine.timers().every(10, [this] { steer(10); }));
    timers.add("strays", game.engine.timers().every(100, [this] { loseStrays(); }));

    buildWalls();
    makeCombo(display.screenOriginX() + 8, 240, true);
    makeBonusTexts({"COMPLETION BONUS:\n-00:00"}, 16);
    auto& text = bonusText->texts.front();
    text->anchorX = 0;
    text->x = -70, text->y = -55;
    text->isVisible = true;
    // The text itself is visible but its group is transparent; stackCleared fades the group in and
    // out and replaces the zero time.
    bonusText->alpha = 0;

    // Comes last because it needs the can group and sheet, and because the ball it makes has to go
    // behind the combo and the bonus text.
    stackCans(1);
}

void RuzevuDuze::buildWalls()
{
    // All four are sensors: the bottom one catches lost balls, the others turn them in the contact handler.
    struct Wall
    {
        const char* name;
        float width, height;
    };
    // The bodies are made without a position. placeWalls sets it, both now and after each change
    // of layout, so the walls need not be rebuilt.
    for (const Wall& wall :
         {Wall{"wallL", 16, 400}, Wall{"wallR", 16, 400}, Wall{"wallT", 1000, 16}, Wall{"wallB", 1000, 16}})
        walls[wall.name] =
            context().engine.physics().createBody({.type = physics::BodyType::staticBody,
                                                   .shapes = {physics::Shape::box(wall.width, wall.height)},
                                                   .friction = 0,
                                                   .bounce = 0,
                                                   .isSensor = true,
                                                   .name = wall.name});
    placeWalls();
}

void RuzevuDuze::placeWalls()
{
    // Just outside the visible screen's sides and top; the bottom one 24 below the console's top.
    const engine::Display& display = context().engine.display();
    const float left = display.screenOriginX() - display.contentCentreX();
    const float top = display.screenOriginY() - 128;
    const float midY = display.contentCentreY() - 128;
    // Each centre lies 9 plus half the wall's thickness outside the edge. With the visible left
    // edge at -350 the left wall's centre is at -367 and its inner face at -359.
    const std::pair<const char*, engine::Point> places[] = {{"wallL", {left - 9 - 8, midY}},
                                                            {"wallR", {-left + 9 + 8, midY}},
                                                            {"wallT", {0, top - 9 - 8}},
                                                            {"wallB", {0, 274 + 8 - 128}}};
    for (const auto& [name, at] : places)
        if (auto wall = walls.find(name); wall != walls.end() && wall->second)
            wall->second->setPosition(at.x, at.y);
}

// Remembers where the host had the clock before moving it into the corner, so that clear can put
// it back. relayout calls cornerClock directly, because coming through here again would store the
// corner as the place to return to. Without a clock nothing happens.
void RuzevuDuze::placeClock()
{
    const auto at = host.clockPosition();
    if (!at)
        return;
    vars.clockX = at->x, vars.clockY = at->y;
    cornerClock();
}

void RuzevuDuze::cornerClock()
{
    // The clock's digits are drawn 50 below the visible top and span 148 either side of its origin.
    engine::Display& display = context().engine.display();
    const float left = display.screenOriginX() - display.contentCentreX();
    const float top = display.screenOriginY() - 128;
    // Scaling also shrinks the distance from the clock's origin to its digits, so that distance is
    // scaled before it is taken off. With the visible top at -128 the origin goes to -92.5 and the
    // digits, 19.5 above it, to -112, which is 16 below the top.
    host.moveClock(left + 8 + 148 * kClockScale, top + 16 - (top + 50) * kClockScale, kClockScale);
}

void RuzevuDuze::relayout()
{
    Arcade::relayout();
    placeWalls();
    if (host.clockPosition())
        cornerClock();
}

void RuzevuDuze::scrollStars()
{
    auto step = [](std::array<std::shared_ptr<engine::Image>, 2>& layer, float by) {
        for (auto& stars : layer)
            stars->x -= by;
        // Once the second picture has reached the left edge the first is a full width out of
        // sight. Both then jump back 700, which cannot be seen because they show the same image.
        if (layer[1]->x <= -350)
            layer[0]->x = -350, layer[1]->x = 350;
    };
    // The second layer moves twice as fast as the first, which gives the sky depth.
    step(starLayerA, 0.05f);
    step(starLayerB, 0.1f);
}

bool RuzevuDuze::movePaddle(const engine::TouchEvent& event)
{
    // While the game is suspended the touch is still reported as handled, but the paddle stays
    // where it is.
    if (context().data.temp.flags.suspended)
        return true;
    if (event.phase == engine::Phase::began || event.phase == engine::Phase::moved)
        paddle->x = event.x - 250;
    return true;
}

void RuzevuDuze::onHover(engine::Point content)
{
    paddle->x = content.x - 250;
}

void RuzevuDuze::steer(engine::Millis ms)
{
    const float by = context().engine.input().steer();
    if (by == 0 || !takesInput())
        return;
    // Steered, the paddle stays on the visible part of the television.
    const engine::Display& display = context().engine.display();
    const engine::Bounds visible = display.metrics().visibleBounds();
    const float half = paddle->width / 2;
    // The limits are the narrower of the visible area and the 700-wide television, drawn in by
    // half the paddle. With the whole television in view the 68-wide paddle's centre stays between
    // -316 and 316.
    const float left = std::max(visible.xMin - display.contentCentreX(), -350.0f) + half;
    const float right = std::min(visible.xMax - display.contentCentreX(), 350.0f) - half;
    const float moved = paddle->x + by * kSteerSpeed * static_cast<float>(ms) / 1000;
    // std::clamp requires its upper bound not to be below its lower one. On an area narrower than
    // the paddle the two would cross, so the left limit then serves as both.
    paddle->x = std::clamp(moved, left, std::max(left, right));
}

// Returns the ball's key rather than a pointer, because a caller that acts later, such as the drop
// timer of stackCans, must look the ball up again: it may be gone by then.
std::string RuzevuDuze::makeBall(float x, float y, float vx, float vy)
{
    core::Game& game = context();
    engine::Display& display = game.engine.display();
    std::string key;
    do
        key = utility::hash(utility::picker(game.engine.random())).value_or("ball");
    while (balls.contains(key));

    Ball ball;
    ball.hash = key;
    ball.image = display.newImageRect(*this, std::string(kImages) + "ball.png", 16, 16);
    ball.image->name = "ball";
    ball.image->x = x, ball.image->y = y;
    // The mask leaves out category 2, the balls' own, so balls pass through one another. Cans are
    // solid, and with a bounce of 1 the world itself turns the ball there.
    ball.body = game.engine.physics().createBody({.type = physics::BodyType::dynamicBody,
                                                  .x = x,
                                                  .y = y,
                                                  .shapes = {physics::Shape::circle(8)},
                                                  .density = 100,
                                                  .friction = 0, // off a can it keeps its slant
                                                  .bounce = 1,
                                                  .category = 2,
                                                  .mask = 1,
                                                  .isFixedRotation = true,
                                                  .name = "ball",
                                                  .attached = ball.image});
    if (ball.body) {
        ball.body->setLinearVelocity(vx, vy);
        std::weak_ptr<RuzevuDuze> weak = std::static_pointer_cast<RuzevuDuze>(shared_from_this());
        ball.body->setContactHandler([weak](const physics::Contact& contact) {
            if (auto self = weak.lock())
                self->onLocalCollision(contact);
        });
    }
    // The balls fly over the cans and under the combo and the bonus text.
    if (combo)
        combo->toFront();
    if (bonusText)
        bonusText->toFront();
    balls[key] = std::move(ball);
    return key;
}

void RuzevuDuze::removeBalls()
{
    for (auto& [key, ball] : balls) {
        ball.image->removeSelf();
        if (ball.body)
            ball.body->remove();
    }
    balls.clear();
}

void RuzevuDuze::removeCans()
{
    for (auto& [cell, can] : cans) {
        can.sprite->removeSelf();
        if (can.body)
            can.body->remove();
    }
    cans.clear();
}

// Replaces the stack and sets a new ball waiting below it. The pattern number counts from 1 and is
// held to 1 to 10. The old cans have to be removed explicitly, because bricks are still standing
// when a stack counts as cleared.
void RuzevuDuze::stackCans(int pattern)
{
    core::Game& game = context();
    engine::Display& display = game.engine.display();
    removeCans();
    vars.livingCans = 0;
    const Pattern& cells = kPatterns[static_cast<std::size_t>(std::clamp(pattern, 1, 10) - 1)];
    int n = 0;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const int value = cells[static_cast<std::size_t>(i)];
        if (value <= 0)
            continue;
        // Counts cans, not cells, so empty cells cause no pause: the fifth can appears after 150
        // ms wherever it stands.
        ++n;
        Can can;
        can.cell = i;
        can.health = value;
        can.sprite = display.newSprite(*grpCans, m_canSheet,
                                       {{.name = "normal", .start = 1, .count = 3},
                                        {.name = "powerup", .start = 4, .count = 3, .time = 350},
                                        {.name = "brick", .start = 7, .count = 1}});
        // For ordinary cans the value is both the hits left and the frame shown, so a can of 3
        // goes through frames 3, 2 and 1 before it breaks.
        if (value <= 3) {
            can.sprite->setSequence("normal");
            can.sprite->setFrame(value);
        } else if (value == kPowerup) {
            can.sprite->setSequence("powerup");
            can.sprite->play();
        } else {
            can.sprite->setSequence("brick");
        }
        // Bricks are left out, since they cannot be broken and the counter would never reach 0.
        if (value <= kPowerup)
            ++vars.livingCans;
        const physics::Vec2 at = cellPosition(i);
        can.sprite->x = at.x, can.sprite->y = at.y;
        can.sprite->name = "can";
        can.sprite->isVisible = false;
        can.body = game.engine.physics().createBody({.type = physics::BodyType::staticBody,
                                                     .x = at.x,
                                                     .y = at.y,
                                                     .shapes = {physics::Shape::box(32, 16)},
                                                     .density = 100,
                                                     .name = "can",
                                                     .attached = can.sprite});
        // The cell number lets canOf find the can from its body.
        if (can.body)
            can.body->tag = i;
        std::weak_ptr<engine::Sprite> sprite = can.sprite;
        // The next stack uses the same cell keys, so a reveal left over from the last one is ended
        // before its key is taken again.
        timers.cancel("showCan" + std::to_string(i));
        timers.add("showCan" + std::to_string(i), game.engine.timers().after(n * kRevealStep, [sprite] {
            if (auto shown = sprite.lock())
                shown->isVisible = true;
        }));
        cans[i] = std::move(can);
    }
    host.checkAchievements();
    const std::string key = makeBall(kBallX, kBallY);
    // The ball rests until 250 ms after the last can is shown; with 40 cans that is 1450 ms.
    timers.cancel("dropBall");
    timers.add("dropBall", game.engine.timers().after(n * kRevealStep + 250, [this, key] {
        if (auto it = balls.find(key); it != balls.end() && it->second.body)
            it->second.body->setLinearVelocity(0, kDropSpeed);
    }));
}

Ball* RuzevuDuze::ballOf(const physics::Body* body)
{
    for (auto& [key, ball] : balls)
        if (ball.body.get() == body)
            return &ball;
    return nullptr;
}

// The tag names the cell, but the body must match as well: a contact with a removed can must not
// hit a new one standing in the same cell.
Can* RuzevuDuze::canOf(const physics::Body* body)
{
    if (!body)
        return nullptr;
    auto it = cans.find(static_cast<int>(body->tag));
    return it != cans.end() && it->second.body.get() == body ? &it->second : nullptr;
}

void RuzevuDuze::onLocalCollision(const physics::Contact& contact)
{
    if (m_cleared || contact.phase != physics::ContactPhase::began || !contact.self || !contact.other ||
        contact.self->name() != "ball")
        return;
    Ball* ball = ballOf(contact.self.get());
    if (!ball)
        return; // gone earlier in this step (the dead zone)
    const std::string key = ball->hash;
    // A working copy that the branches change and that is written back to the ball at the end.
    // hitCan gets it by reference, so when stackCleared zeroes it the final write leaves the ball
    // at rest instead of sending it off again.
    physics::Vec2 velocity = contact.self->linearVelocity();
    const physics::Vec2 at = contact.self->position();
    const std::string& is = contact.other->name();
    if (is == "paddle") {
        velocity = offPaddle(velocity, at.x, at.y, paddle->x, paddle->y);
        playSound("paddle");
    } else if (is == "wallL" || is == "wallR") {
        velocity.x = -velocity.x;
        velocity.y = atLeast100(velocity.y);
        playSound("paddle");
    } else if (is == "wallT") {
        velocity.y = -velocity.y;
        playSound("paddle");
    } else if (is == "wallB") {
        loseBall(key);
        return;
    } else if (Can* can = is == "can" ? canOf(contact.other.get()) : nullptr) {
        // A brick only sounds: it takes no damage, does not speed the ball up and adds nothing to
        // the combo.
        if (can->health == kBrick)
            playSound("paddle");
        else
            hitCan(*can, velocity);
    } else {
        return;
    }
    if (auto it = balls.find(key); it != balls.end() && it->second.body)
        it->second.body->setLinearVelocity(velocity.x, velocity.y);
    host.checkAchievements();
}

void RuzevuDuze::hitCan(Can& can, physics::Vec2& velocity)
{
    core::Game& game = context();
    // The gain compounds with each hit: a ball dropped at 130 is at about 144 after ten.
    velocity.x *= kSpeedUp;
    velocity.y *= kSpeedUp;
    if (can.health == kPowerup) {
        // The place and speed are copied because the sprite is removed below, before the timer
        // runs. The extra ball sets out against the velocity read at the contact.
        const physics::Vec2 at{can.sprite->x, can.sprite->y};
        const physics::Vec2 away{-velocity.x, -velocity.y};
        // A key already held would leave its timer outside the registry, running past `clear`.
        std::string key;
        do
            key = "bonusBall" + utility::hash(utility::picker(game.engine.random()), 2).value_or("");
        while (timers.isActive(key));
        timers.add(key, game.engine.timers().after(100, [this, at, away] {
            // A ball released as the stack is cleared waits at rest with the others.
            const physics::Vec2 v = vars.clearing ? physics::Vec2{} : away;
            makeBall(at.x, at.y, v.x, v.y);
        }));
        // A power-up breaks at the first hit, whatever its value.
        can.health = 0;
        playSound("special");
    } else {
        can.health -= 1;
        if (can.health > 0)
            can.sprite->setFrame(can.health);
        playSound("can");
    }
    Json& saved = record();
    // The combo counts hits, not broken cans, so a can of 3 adds 3.
    const long long reached = savedCombo() + 1;
    saved["combo"] = reached;
    if (reached > core::integer(saved, "maxCombo"))
        saved["maxCombo"] = reached;
    if (can.health <= 0) {
        // This erases the map entry that `can` refers to, so `can` must not be used after it.
        breakCan(can.cell);
        if (vars.livingCans <= 0)
            stackCleared(velocity);
    }
}

// Moves the end of the wait forward and keeps the total gained: 30 seconds turn a `realTime` of
// 10000 into 9970 and a `bonusTime` of 0 into 30. It does not save; both callers do so afterwards.
void RuzevuDuze::addSeconds(int seconds)
{
    Json& episode = core::table(context().data.state, "episode");
    episode["bonusTime"] = core::integer(episode, "bonusTime") + seconds;
    episode["realTime"] = core::integer(episode, "realTime") - seconds;
}

void RuzevuDuze::breakCan(int cell)
{
    auto it = cans.find(cell);
    // A can already gone is not counted twice, which would take extra time off and bring
    // `vars.livingCans` to 0 too early.
    if (it == cans.end())
        return;
    it->second.sprite->removeSelf();
    if (it->second.body)
        it->second.body->remove();
    cans.erase(it);
    Json& saved = record();
    saved["cans"] = core::integer(saved, "cans") + 1;
    addSeconds(kCanSeconds);
    --vars.livingCans;
    context().data.saveState();
}

void RuzevuDuze::loseBall(const std::string& key)
{
    auto it = balls.find(key);
    if (it == balls.end())
        return;
    it->second.image->removeSelf();
    if (it->second.body)
        it->second.body->remove();
    balls.erase(it);
    playSound("fail");
    // While other balls are in play the loss costs nothing more; the combo and the game go on.
    if (!balls.empty())
        return;
    engine::Timers& clock = context().engine.timers();
    // A second loss before these ran (an extra ball that came and went) starts them over.
    timers.cancel("makeBall1");
    timers.cancel("makeBall2");
    // The new ball appears after one second and hangs still for two more, giving the player time
    // to get the paddle under it. The combo is reset only when it drops.
    timers.add("makeBall1", clock.after(1000, [this] { makeBall(kBallX, kBallY); }));
    timers.add("makeBall2", clock.after(3000, [this] {
        record()["combo"] = 0;
        for (auto& [k, ball] : balls)
            if (ball.body)
                ball.body->setLinearVelocity(0, kDropSpeed);
    }));
}

void RuzevuDuze::loseStrays()
{
    // The walls are sensors, which the world does not sweep: a ball fast enough to cross one in a single
    // step would fly on for good. Past the walls' outer edges it counts as lost, as at the bottom.
    engine::Display& display = context().engine.display();
    // 9 to the wall's inner face and 16 for its thickness: with the visible edge at -350 a ball is
    // lost beyond -375.
    const float left = display.screenOriginX() - display.contentCentreX() - 9 - 16;
    const float top = display.screenOriginY() - 128 - 9 - 16;
    // The keys are collected first because loseBall erases from the map this loop walks through.
    std::vector<std::string> strays;
    for (const auto& [key, ball] : balls)
        if (ball.body && (ball.body->x() < left || ball.body->x() > -left || ball.body->y() < top))
            strays.push_back(key);
    for (const auto& key : strays)
        loseBall(key);
}

// Stops the balls, credits the completion bonus and leads to the next stack. The logo brightens
// for 2.5 s and dims for 1.5 s while the bonus text fades in and out in the same time; the end of
// the dimming starts the next level.
void RuzevuDuze::stackCleared(physics::Vec2& velocity)
{
    core::Game& game = context();
    engine::Transitions& tweens = game.engine.transitions();
    vars.clearing = true;
    for (auto& [key, ball] : balls)
        if (ball.body)
            ball.body->setLinearVelocity(0, 0);
    velocity = {};

    // Taken from the pattern, as no living can is left to count, and before the level goes up. A
    // stack of 40 breakable cans gives 1000 seconds, shown as "-16:40".
    const int bonus = kBonusPerCan * breakableCans(kPatterns[static_cast<std::size_t>(patternFor(vars.level) - 1)]);
    bonusText->texts.front()->setText("COMPLETION BONUS:\n-" + minutesAndSeconds(bonus));
    bonusText->toFront();
    transitions.add("showBonus", tweens.to(bonusText, {.time = 2500, .alpha = 1.0f}));
    transitions.add("hideBonus", tweens.to(bonusText, {.time = 1500, .delay = 2500, .alpha = 0.0f}));
    addSeconds(bonus);
    game.data.saveState();
    playSound("levelUp");

    transitions.add("brightenLogo",
                    tweens.to(ruzevuDuze, {.time = 2500, .alpha = 1.0f, .onComplete = [this] {
                                               auto& t = context().engine.transitions();
                                               transitions.add(
                                                   "dimLogo",
                                                   t.to(ruzevuDuze, {.time = 1500, .alpha = 0.1f, .onComplete = [this] {
                                                                         // The resting balls go before stackCans makes the
                                                                         // new one; otherwise its drop would be joined by
                                                                         // leftovers hanging in the air.
                                                                         removeBalls();
                                                                         ++vars.level;
                                                                         Json& saved = record();
                                                                         if (vars.level >
                                                                             core::integer(saved, "maxLevel"))
                                                                             saved["maxLevel"] = vars.level;
                                                                         context().data.saveState();
                                                                         // Reset before the next stack, so that extra balls
                                                                         // released from now on fly again.
                                                                         vars.clearing = false;
                                                                         stackCans(patternFor(vars.level));
                                                                     }}));
                                           }}));
}

void RuzevuDuze::clear()
{
    if (m_cleared)
        return;
    // Undoes cornerClock, so the clock goes back to its host at its old place and full size.
    if (host.clockPosition())
        host.moveClock(vars.clockX, vars.clockY, 1);
    // Bodies are removed one by one here, apart from the pictures attached to them. The guard
    // above makes a second call harmless.
    removeBalls();
    removeCans();
    for (auto& [name, wall] : walls)
        if (wall)
            wall->remove();
    walls.clear();
    if (m_paddleBody)
        m_paddleBody->remove();
    m_paddleBody.reset();
    Arcade::clear();
    m_canSheet.reset();
    m_flameSheet.reset();
}

} // namespace waitingroom::ruzevuDuze
