#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/fields.hpp"
#include "core/screen.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "engine/display/texture.hpp"
#include "engine/input/input.hpp"

namespace core {
struct Game;
}

namespace waitingroom {

class Minigame;

// The combo on the television: three digits of the combo sheet over their shadows, refreshed from the saved
// combo of the running game; the label picture is made and kept hidden.
struct ComboDisplay : engine::Group
{
    std::vector<std::shared_ptr<engine::Sprite>> digits;
    std::vector<std::shared_ptr<engine::Sprite>> shadows;
    std::shared_ptr<engine::Image> label;
    std::shared_ptr<engine::Image> labelShadow;

    void set(long long combo); // three digits, leading zeros
};

// The floating "-01:30" texts: all hidden but the one shown, which rises and fades.
struct BonusText : engine::Group
{
    std::vector<std::shared_ptr<engine::Text>> texts;
};

// The frame the three arcade games share: a display group in the television (origin at its centre), the
// loaded sounds and pictures, the game's timers and tweens (the host pauses them under the menu), the combo
// display, the floating bonus texts, the invisible touch layer in the console's layer, and the tear-down.
class Arcade : public core::Screen
{
  public:
    explicit Arcade(Minigame& host);

    Minigame& host;
    std::map<std::string, engine::audio::SoundPtr> loaded;  // the game's `sounds`
    std::vector<std::shared_ptr<engine::Texture>> textures; // released by clear
    std::shared_ptr<ComboDisplay> combo;
    std::shared_ptr<BonusText> bonusText;
    std::shared_ptr<engine::Group> touchscreen; // in the console's layer, opacity 0.01
    std::shared_ptr<engine::Rect> touchRect1, touchRect2, touchRect3;

    // The module's name, which is also the key of its record in the state's `minigame`.
    virtual const char* module() const = 0;

    // The host's switch-off is about to clear the game: a game that keeps something only while it runs
    // lets go of it here. Runs once per switch-off, before clear.
    virtual void onEject() {}
    // A code of the pad that this game knows (the host has checked it is one of the pad's codes and not
    // used up for the day): acts and returns true, or returns false and changes nothing.
    virtual bool runCode(const std::string& code)
    {
        (void)code;
        return false;
    }

    // The saved record of this game (`minigame` of the state, under the module's name).
    core::Json& record();
    long long savedCombo();

    // Shows bonus text n (1-based) at (x, y), rising by `rise` over `ms` while it fades.
    void showBonus(int n, float x, float y, float rise = 32, engine::Millis ms = 2000);

    // The menu stills the touch layer while it lies over the game.
    core::MenuParts menuParts() override;
    // Under the menu the game's timers and tweens stop; its sounds play on.
    core::Suspended suspend() override;
    void clear() override;
    // The touch layer keeps clear of the eject button where the new screen puts it; a game with more at the
    // screen's edges extends this.
    void relayout() override;

  protected:
    // The arrows, Space and Enter, Backspace and a gamepad while the game runs and nothing holds it (the
    // menu, the static). `back` ejects the game everywhere; the rest is the game's: return true for a control
    // it used. Games take every direction and confirm, so the focus ring stays away from a running game.
    virtual bool onControl(engine::Control control, bool down)
    {
        (void)control, (void)down;
        return true;
    }
    // The mouse moved, with no button held, over the touch layer (content coordinates), while the game takes
    // input.
    virtual void onHover(engine::Point content) { (void)content; }
    // Whether the player's input counts now: the game runs, is not held by the menu or the static, and its
    // touch layer is live.
    bool takesInput() const;
    // A touch on the touch layer at content (x, y), pressed or let go, as a finger would: the keys play the
    // games through the same touch handlers.
    void touchLayer(engine::Point content, bool down);

    core::Game& context() const;
    // The first step of a start: pixel-art sampling, silence, a running physics world with the given
    // gravity, clock in front.
    void startFrame(float gravityY = 0);
    // A picture of this game, loaded once; kept in `textures`.
    std::shared_ptr<engine::ImageSheet> sheet(const std::string& path, float frameWidth, float frameHeight, int frames);
    void loadSound(const std::string& name, const std::string& path);
    void playSound(const std::string& name, bool loop = false);
    // The combo display with its bottom-left (bottomLeft) or top-left corner at content (x, y).
    void makeCombo(float x, float y, bool bottomLeft);
    void makeBonusTexts(const std::vector<std::string>& lines, float size);
    // The touch layer (bottom of touchRect1 at content y `floor`), handing touches to the game's handler.
    void makeTouchLayer(engine::TouchListener handler, float floor = 250);
    void placeTouchLayer();
    // The last step of a start: the clock in the game and lit, the selection screen hidden, the eject
    // button placed, the jingle.
    void finishStart(const std::string& jingle);

    bool m_cleared = false;
    float touchFloor = 250;

  private:
    void listenToPlayer();
    int m_controlListener = 0;
    int m_hoverWatcher = 0;
    bool m_touchHeld = false;
};

} // namespace waitingroom
