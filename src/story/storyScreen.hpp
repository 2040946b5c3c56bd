#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/screen.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "story/commands/effects.hpp"

namespace core {
struct Game;
}
namespace core {
class ButtonRow;
}

namespace story {

class TextObject;

// Centre of the scene window in content units: 750 (700 shown) x 256 at the top of the screen.
inline constexpr float kSceneX = 256;
inline constexpr float kSceneY = 128;
// The console's frame is 700 units wide: on a screen wider than that the scene stops at its edges.
inline constexpr float kFrameWidth = 700;
inline constexpr float kViewWidth = 750;
inline constexpr float kViewHeight = 256;

// The per-scene numbers the commands change.
struct SceneVars
{
    double backgroundSpeed = 0.1; // content units per 20 ms tick
    Rumble rumble;                // rumbleMax and rumbleMin
};

// A screen on which story commands act: the episode scene and Rez's shop. Layers sit in `view`, a clipping
// container centred on the scene window whose coordinates are the scene's own (origin at the scene centre),
// held in `frame`, which stays still and cuts the view at the console's edges while the view shakes;
// the full-area effects sit in `overlay` above it. Every layer a command makes is a field here (or, for the
// rarer ones, an entry of `layers`), so `clear` removes it with the screen.
class StoryScreen : public core::Screen
{
  public:
    explicit StoryScreen(core::Game& game) : m_game(game) {}

    SceneVars vars;
    std::shared_ptr<engine::Container> frame;   // 700 x 256 at the scene window, still
    std::shared_ptr<engine::Container> view;    // 750 x 256 in the frame, the part that shakes (x is the shake)
    std::shared_ptr<engine::Container> overlay; // 700 x 256 above the view
    std::shared_ptr<TextObject> text;
    std::shared_ptr<engine::Image> portrait;
    std::shared_ptr<engine::Image> picture;
    std::shared_ptr<engine::Rect> choiceDarkness;
    std::shared_ptr<engine::Rect> brightness; // in the console group
    std::shared_ptr<engine::Rect> alert;
    std::shared_ptr<engine::Rect> darkness;
    std::shared_ptr<engine::Image> ship;
    std::shared_ptr<engine::Text> centeredText; // a preview or title line in the text window
    std::shared_ptr<engine::Group> touchscreen; // the three tap areas, in the console group
    std::shared_ptr<engine::Rect> touchRect1;   // over the scene and the text window
    std::shared_ptr<engine::Rect> touchRect2;   // left of the console's buttons
    std::shared_ptr<engine::Rect> touchRect3;   // right of them
    engine::ListenerId menuListener = 0;        // the tap on the console's menu button
    // Layers of the rarer effects by their names ("fader", "fire", "flicker", "emergencyBack" ...).
    std::map<std::string, std::shared_ptr<engine::DisplayObject>, std::less<>> layers;

    // The layer a command names ("portrait", "brightness", "fader" ...), or null when the screen has none.
    std::shared_ptr<engine::DisplayObject> layer(std::string_view name) const;

    // Removes a layer from the display and forgets it.
    void dropLayer(std::string_view name);

    // Called by `portrait` once a new portrait stands in the view; a screen may move it elsewhere.
    virtual void portraitShown() {}

    // Builds the frame and the view in it, over the scene window.
    void makeView();
    // Builds the three tap areas in `parent` (the console group); a touch on any of them advances the text.
    void makeTouchscreen(engine::Group& parent);
    // Hooks the console's buttons: a tap on the black-and-white half of each `group` button calls `tap` with
    // its name, and a tap on the menu button's colour half opens or closes the in-game menu over this screen
    // while nothing holds the game paused. Lights the menu button; clear() unhooks it.
    void hookButtons(core::ButtonRow* buttons, std::span<const std::string_view> group,
                     std::function<void(core::Game&, const std::string&)> tap);
    // Takes the preview or title line out of the text window, if one shows.
    void dropCenteredText();
    // The first tap of a two-tap choice among the `group` buttons: the others dim, `key` blinks, the text
    // window empties and shows the preview line, when there is one.
    void previewChoice(core::ButtonRow* buttons, std::span<const std::string_view> group, const std::string& key,
                       const std::optional<std::string>& preview);
    // A tap on a `group` button, the two-tap choice the scene and the shop share: while no choice is open it
    // advances the text; the first tap on a button previews it (with the line `preview` gives) and keeps its
    // name in `selected`; a second tap on the same button confirms it. True on the confirming tap only, with
    // `selected` emptied. The caller has already turned away taps while the game is paused.
    bool twoTapChoice(core::ButtonRow* buttons, std::span<const std::string_view> group, const std::string& key,
                      std::string& selected, const std::function<std::optional<std::string>()>& preview);

    // Cancels the registries, destroys the text object and removes every layer held in the fields.
    void clear() override;
    // Pauses the text object's steps too.
    core::Suspended suspend() override;
    // The menu pauses the text object and hides the strip label.
    core::MenuParts menuParts() override;
    // The brightness layer keeps taps out while it exists.
    bool pausesGame() const override { return brightness != nullptr; }

    core::Game& game() const { return m_game; }

  protected:
    core::Game& m_game;
    std::weak_ptr<engine::DisplayObject> m_menuButton; // the button menuListener sits on
};

// The story screen a text object plays on, or null (a text object of another screen).
StoryScreen* storyScreenOf(TextObject& text);

} // namespace story
