#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display.hpp"
#include "engine/physics/world.hpp"
#include "waitingroom/arcade.hpp"

namespace waitingroom {

class Minigame;

namespace zerUdav {

// One row of the kitchen's parameters: the message it shows (none: the change comes quietly), the spawn
// interval in ticks, the mix (onion, carrot, cheese, tomato, bomb in percent), the fall speed, the open
// lanes, the catches before a special, the kinds that follow each spawn and the kinds that blow up.
struct Level
{
    std::optional<std::string> line1;
    std::optional<std::string> line2;
    int frequency = 128;
    std::array<int, 5> ratio{25, 25, 25, 10, 15};
    float speed = 1;
    int lanes = 3;
    int toNext = 15;
    std::vector<std::string> rapid;
    std::vector<std::string> bombs{"bomb"};
};

// The row for exactly this combo, if the table has one (0, 5, 10, 30, 40, 50).
std::optional<Level> rankRow(int combo);
// "Bon Appetit!", every hundred.
Level bonAppetit();
// The specials of the day, one picked at random with even odds past 50.
const std::vector<Level>& specials();
// "Try Again!" with the score line.
Level gameOverRow(int combo, int maxCombo);
// The kind a roll of 1 to 100 picks against the running sums of the mix.
std::string kindFor(const std::array<int, 5>& ratio, int roll);

// A falling sprite with its body: a food, a hazard, a golden tomato or the sparkle that goes with one.
struct Piece
{
    std::string kind;
    std::shared_ptr<engine::Sprite> sprite;
    engine::physics::BodyPtr body;
    bool isBomb = false;
    bool isGold = false;
    bool isSparkle = false;
};

// What one spawn made: a sprite, or for a golden tomato a group holding it and its sparkle.
struct Veggie
{
    std::shared_ptr<engine::DisplayObject> object;
    std::vector<std::weak_ptr<Piece>> pieces;
};

// Zer Udav, the kitchen on the waiting room's television: food falls into the stove lanes, the pot moves a
// lane per tap on either half of the screen and catches it; every catch raises the combo and takes 20 s
// (a golden tomato 2 min) off the wait, a hazard in the pot blows the kitchen up and starts over.
class ZerUdav : public Arcade
{
  public:
    explicit ZerUdav(Minigame& host);

    struct Vars
    {
        long frame = 0;
        int potLane = 4;
        std::array<int, 2> lanes{3, 5}; // first and last open lane
        std::array<int, 5> ratio{25, 25, 25, 10, 15};
        int frequency = 128;
        std::vector<std::string> rapid;
        std::vector<std::string> bombs{"bomb"};
        float speed = 1;
        int toNext = 15;
        bool pauseVeggies = false;
    } vars;

    std::vector<Veggie> veggies; // the spawns now falling; its presence tells the host Zer Udav runs
    std::map<const engine::physics::Body*, std::shared_ptr<Piece>> pieces; // every falling piece, follow-ups too
    std::array<std::shared_ptr<engine::Rect>, 7> lanes;
    std::shared_ptr<engine::Sprite> pot;
    std::shared_ptr<engine::Image> potfront;
    std::shared_ptr<engine::Sprite> flames;
    std::shared_ptr<engine::Sprite> explosion;
    std::shared_ptr<engine::Rect> deadzone;
    std::shared_ptr<engine::Circle> blastRadius;
    std::shared_ptr<engine::Group> grpArrows;
    std::shared_ptr<engine::Image> arrowLeft, arrowRight;
    std::shared_ptr<engine::Image> eyes1, eyes2, eyes3;
    std::shared_ptr<engine::Text> comboDisplay, message1, message2, message1bg;

    const char* module() const override { return "zerUdav"; }
    // "123142": from a combo of 100 at most, once the best is 100 or more, the combo becomes 100 and the
    // kitchen goes up a level.
    bool runCode(const std::string& code) override;
    void init();
    void loop();
    // Uses the row the saved combo reaches, if any (the code pad's too); "gameOver" uses the game-over row
    // at once.
    void levelUp() { levelUp(""); }
    void levelUp(const std::string& how);
    void makeVeggie(int lane, const std::string& kind);
    bool movePot(const engine::TouchEvent& event);
    void onLocalCollision(const engine::physics::Contact& contact);
    // Takes a falling piece, or every spawn, out of the kitchen (the blast; clearing for a rank).
    void removePiece(const engine::physics::Body* body);
    void removeVeggies();
    void clear() override;
    // The floor's catch line spans the visible width.
    void relayout() override;

    // The centre x of a lane, 1 to 7.
    static float laneX(int lane) { return -256 + 64.0f * lane; }

  protected:
    // The arrows, the d-pad and the stick move the pot a lane, as a tap on that half of the screen does.
    bool onControl(engine::Control control, bool down) override;

  private:
    void buildScene();
    void useRow(const Level& row, engine::Millis messageDelay, bool gameOver);
    void applyRow(const Level& row);
    void gameOver();
    void catchPiece(const Piece& piece);
    void placePot(int lane);
    bool potIsHome() const;
    void setGravity();
    engine::physics::BodyPtr sensorBody(const std::shared_ptr<engine::DisplayObject>& object,
                                        engine::physics::BodyType type, engine::physics::Shape shape);
    engine::Bounds ejectBounds() const;

    core::Game& m_game;
    engine::physics::BodyPtr m_potBody, m_deadzoneBody;
    std::shared_ptr<engine::ImageSheet> m_vegetableSheet, m_sparkleSheet;
};

// Starts Zer Udav on the host's television; the host keeps it as its `game`.
std::shared_ptr<ZerUdav> newGame(Minigame& host);

} // namespace zerUdav
} // namespace waitingroom
