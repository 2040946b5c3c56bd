#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/display/display.hpp"
#include "engine/physics/world.hpp"
#include "waitingroom/arcade.hpp"

namespace waitingroom {

namespace ruzevuDuze {

// A stack of cola cans: 8 rows of 13 cells, cell i in column i % 13 and row i / 13, row 0 at the top.
// 0 is empty, 1 to 3 a can with that many hits left, 4 a power-up can (one hit, an extra ball), 5 a brick.
using Pattern = std::array<int, 104>;

inline constexpr int kColumns = 13;
inline constexpr int kPowerup = 4;
inline constexpr int kBrick = 5;

// The ten stacks, played in turn from the first.
const std::array<Pattern, 10>& patterns();
// The breakable cans of a stack (values 1 to 4).
int breakableCans(const Pattern& pattern);
// The stack that follows `level` cleared stacks: 1 to 10, then 1 again.
inline int patternFor(int level)
{
    return level % 10 + 1;
}
// Where a cell's can stands, in television coordinates.
engine::physics::Vec2 cellPosition(int cell);
// "MM:SS" of a number of seconds (the completion bonus).
std::string minutesAndSeconds(int seconds);

// A vertical speed below 100 in size is raised to 100, keeping its direction (0 counts as downwards).
float atLeast100(float vy);
// The velocity a ball leaves the paddle with: the farther from the centre, the more sideways; it turns
// back up unless its centre is already below the paddle's bottom edge.
engine::physics::Vec2 offPaddle(engine::physics::Vec2 velocity, float ballX, float ballY, float paddleX,
                                float paddleBottom);

struct Ball
{
    std::string hash;
    std::shared_ptr<engine::Image> image;
    engine::physics::BodyPtr body;
};

struct Can
{
    int cell = 0;
    int health = 0; // hits left; 4 a power-up can, 5 a brick
    std::shared_ptr<engine::Sprite> sprite;
    engine::physics::BodyPtr body;
};

// Ruzevu Duze, the cola brick-breaker on the waiting room's television: a paddle follows the finger, balls
// break stacks of cans; every can takes 30 s off the wait and a cleared stack 25 s more per can in it.
class RuzevuDuze : public Arcade
{
  public:
    explicit RuzevuDuze(Minigame& host);
    const char* module() const override { return "ruzevuDuze"; }

    struct Vars
    {
        int level = 0;      // stacks cleared in this game
        int livingCans = 0; // breakable cans left in the stack
        float clockX = 0, clockY = 0;
        bool clearing = false; // between the last can of a stack and the next stack
    } vars;

    std::map<std::string, Ball> balls;
    std::map<int, Can> cans; // by cell
    std::shared_ptr<engine::Image> paddle;
    std::shared_ptr<engine::Sprite> flamesL, flamesR;
    std::map<std::string, engine::physics::BodyPtr> walls; // "wallL", "wallR", "wallT", "wallB"
    std::shared_ptr<engine::Group> grpCans;
    std::shared_ptr<engine::Rect> canContainer;
    std::shared_ptr<engine::Image> ruzevuDuze; // the logo
    std::shared_ptr<engine::Image> background;
    std::array<std::shared_ptr<engine::Image>, 2> starLayerA, starLayerB;

    void init();
    void clear() override;
    // The walls stay just outside the visible screen and the clock in its corner.
    void relayout() override;
    // A ball at (x, y) moving at (vx, vy); returns its key.
    std::string makeBall(float x = 0, float y = 32, float vx = 0, float vy = 0);
    int countBalls() const { return static_cast<int>(balls.size()); }
    void stackCans(int pattern = 1);
    void scrollStars();
    void onLocalCollision(const engine::physics::Contact& contact);
    bool movePaddle(const engine::TouchEvent& event);
    // Held arrows, the d-pad or the stick move the paddle this fast at full deflection (units a second).
    static constexpr float kSteerSpeed = 420;

  protected:
    // The paddle follows the hovering mouse as it follows a finger.
    void onHover(engine::Point content) override;

  private:
    void steer(engine::Millis ms);
    void buildScene();
    void buildWalls();
    void placeWalls();
    void placeClock();
    void cornerClock();
    void hitCan(Can& can, engine::physics::Vec2& velocity);
    void breakCan(int cell);
    void loseBall(const std::string& hash);
    void loseStrays();
    void stackCleared(engine::physics::Vec2& velocity);
    void removeBalls();
    void removeCans();
    void addSeconds(int seconds);
    Ball* ballOf(const engine::physics::Body* body);
    Can* canOf(const engine::physics::Body* body);

    engine::physics::BodyPtr m_paddleBody;
    std::shared_ptr<engine::ImageSheet> m_canSheet, m_flameSheet;
};

// Starts a game on the host's television; the host keeps it as its `game`.
std::shared_ptr<RuzevuDuze> newGame(Minigame& host);

} // namespace ruzevuDuze
} // namespace waitingroom
