#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/image.hpp"
#include "engine/physics/world.hpp"
#include "waitingroom/arcade.hpp"

namespace waitingroom {

// ZizizOzod, the asteroid shooter on the television: the UFO at the left fires to the right; one target at
// a time (asteroid, bonus asteroid or power-up) crosses on a slanted path. Every hit raises the saved combo
// and an asteroid hit takes one to five minutes off the wait; a shot that reaches the dead zone behind the
// screen ends the combo. No end of its own: it runs until ejected or the waiting room is cleared.
class ZizizOzod : public Arcade
{
  public:
    explicit ZizizOzod(Minigame& host);

    // A target or a bullet: its sprite, its body and its marks.
    struct Thing
    {
        std::shared_ptr<engine::Sprite> sprite;
        engine::physics::BodyPtr body;
        std::string hash;
        std::string is;      // "asteroid" (every target) or "bullet"
        bool bonus = false;  // a bonus asteroid
        std::string powerup; // the kind of a power-up target
        float scale = 1;     // size of its explosion
    };
    // A sheet with its sequence and the collision shape traced from its first frame.
    struct SheetSet
    {
        std::shared_ptr<engine::ImageSheet> sheet;
        engine::SequenceData sequence;
        std::vector<engine::physics::Vec2> outline;
        float width = 0, height = 0;
    };

    std::map<std::string, Thing> asteroids;
    std::map<std::string, Thing> bullets;
    std::map<std::string, SheetSet> sheets; // asteroid1..3, bullet1..3, powerup, explosion, ufo
    std::shared_ptr<engine::Sprite> ufo;    // the player's ship
    std::shared_ptr<engine::Rect> deadzone1;
    engine::physics::BodyPtr deadzoneBody;
    std::shared_ptr<engine::Image> background, planetLayer;
    std::shared_ptr<engine::Image> starLayerA1, starLayerA2, starLayerB1, starLayerB2;
    struct Vars
    {
        long frame = 0;
        float starSpeed = 1;
        float veloMod = 0;
        std::string powerup = "normal"; // "normal", "meatball", "rapid", "fastball" or "splitter"
        bool resetCombo = false;        // set by a shot, cleared by a hit
        bool sillyMode = false;
        int ufoChannel = 0; // the power-up hum's channel, 0 for none
    } vars;

    const char* module() const override { return "zizizOzod"; }
    // A switch-off loses the combo: it is saved as 0.
    void onEject() override;
    // "341122" gives the splitter power-up, "224413" the silly mode.
    bool runCode(const std::string& code) override;

    void init();
    bool fireWeapon(const engine::TouchEvent& event);
    void generateAsteroid();
    void applyPowerup(const std::string& kind);
    void sillyMode();
    void makeExplosion(float x, float y, float scale);
    void scrollStars();
    void onLocalCollision(const engine::physics::Contact& contact);
    // The bodies leave the world first, then the frame's tear-down.
    void clear() override;
    // The dead zone stays past the visible screen's right edge.
    void relayout() override;

    // Content x of the UFO's place (its recoil returns there).
    static constexpr float kUfoX = 64, kUfoY = 144;

  protected:
    // Space, Enter and the gamepad's A fire, as a touch on the television does.
    bool onControl(engine::Control control, bool down) override;

  private:
    void makeSheet(const std::string& key, const std::string& path, float size, int frames, engine::SequenceData seq);
    Thing* targetOf(const engine::physics::Body& body);
    Thing* bulletOf(const engine::physics::Body& body);
    void removeThing(std::map<std::string, Thing>& things, const std::string& key);
    void fire(const std::string& sheetKey, float vx, float vy);
    void hit(Thing& target, Thing& bullet);
    void miss(Thing& bullet);
    void stopHum();
    std::string freshKey();
    float deadzoneX() const;
};

// Starts ZizizOzod in the waiting room (`newGame` of the module).
std::shared_ptr<Arcade> newZizizOzod(Minigame& host);

} // namespace waitingroom
