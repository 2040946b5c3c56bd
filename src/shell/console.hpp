#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/content.hpp"
#include "core/gfx.hpp"
#include "core/screen.hpp"
#include "core/sound.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/transition.hpp"

namespace core {
struct Game;
}

namespace shell {

/// Centre of the console's buttons relative to the row's centre: slot s sits at 80 s - 240.
constexpr float kButtonSize = 72; ///< every button image is drawn 72 x 72
constexpr float kButtonRowY = core::kConsoleTop + 90;

/// The names of the 18 crew buttons, in the order the console walks them.
extern const std::vector<std::string> kCrewNames;

/// What the catalogue knows of a button.
enum class ButtonKind { paired, single };
struct CatalogueEntry {
    ButtonKind kind;
    int slot; ///< 1 to 5
};
/// The button catalogue: name → kind and slot. The five background buttons ("blank1" ... "blank5") are
/// made by every row and are not listed.
const std::map<std::string, CatalogueEntry, std::less<>>& buttonCatalogue();

/// The x of a slot's button relative to the row's centre.
constexpr float slotX(int slot)
{
    return 80.0f * static_cast<float>(slot) - 240.0f;
}

/// One console button: an up and a down image in a group. Screens attach their taps to it; the console's
/// own touch handling (pressed look, clicks, slide-off) never consumes a touch.
class ConsoleButton : public engine::Group {
public:
    std::string buttonName; ///< as registered: "ein_bw", "ein_cr", "play", "blank3"
    int slot = 0;
    std::shared_ptr<engine::Image> up;
    std::shared_ptr<engine::Image> down; ///< shown while pressed
};

class Console;

/// The current button row: a group in front of the console image holding one button per name, with the
/// operations that light, dim and blink the colour halves of paired buttons.
class ButtonRow : public engine::Group {
public:
    explicit ButtonRow(Console& console) : m_console(&console) {}

    /// The button registered under a name ("ein_bw"), or null when the row has none.
    std::shared_ptr<ConsoleButton> button(std::string_view name) const;
    bool has(std::string_view name) const { return button(name) != nullptr; }

    /// Fade the colour halves out (100 ms), in (200 ms), or set them lit and blink them every 1.5 s.
    /// Arguments: button names, or the single word "all" (the crew and menu) or "characters" (the crew).
    /// dim and light end by showing and hiding the crew buttons by their flags.
    void dim(std::vector<std::string> names);
    void light(std::vector<std::string> names);
    void blink(std::vector<std::string> names);

    std::map<std::string, std::shared_ptr<ConsoleButton>, std::less<>> fields; ///< name → button

private:
    enum class Look { dim, light, blink };
    void change(Look look, std::vector<std::string> names);
    Console* m_console;
};

/// The television static that covers every change of screen: 16 animated sprites of one sheet in a 4 x 4
/// grid over the whole screen, tinted, with its noise on a high channel. A group at the root of the scene,
/// in front of everything while shown.
class StaticOverlay : public engine::Group {
public:
    explicit StaticOverlay(Console& console) : m_console(&console) {}

    std::optional<core::SoundRecord> sound; ///< the noise playing, while shown
    std::vector<std::shared_ptr<engine::Sprite>> sprites;

    /// Ends the overlay: hides it, stops the animation 200 ms later, stops and releases the noise, and
    /// runs a full collection.
    void clear();
    /// Tints every sprite with a constant colour of the data store (white for none or an unknown name).
    void tint(std::string_view colorName);

private:
    Console* m_console;
};

/// Where a switch builds its screen. The constructors belong to the screens' own modules; each installs
/// itself here (start-up does it once), and a switch whose constructor is not installed builds its
/// button row and creates nothing. Every hook creates its screen and registers it in the registry.
struct ScreenConstructors {
    std::function<void(Console&)> title;
    std::function<void(Console&, const std::string& origin, const std::string& script)> shop;
    /// Creates the episode scene and starts the given script at once.
    std::function<void(Console&, const core::Script& script)> scene;
    std::function<void(Console&)> summary;
    std::function<void(Console&, bool finished)> minigame;
    /// The phone intro of the given name; false when there is no such intro.
    std::function<bool(const std::string& name)> intro;
    /// The credits roll; it runs the completion when it ends (an empty one: the roll just ends).
    std::function<void(Console&, std::function<void()> completion)> credits;
    std::function<void(Console&, std::function<void()> completion)> finalCredits;
    /// The in-game menu over the given screen (null when there is none to suspend).
    std::function<void(Console&, core::Screen* below)> menu;
};

/// The console: the starship console image across the bottom of the screen, its row of five button slots,
/// and the static that covers every change of screen. Made once at start-up and kept in the registry for the
/// whole run; every other screen is made by one of its switches, inside `contents`, below the console image.
class Console : public core::Screen {
public:
    explicit Console(core::Game& game);
    ~Console() override;

    std::shared_ptr<engine::Group> contents; ///< the current screens; below the console image
    std::shared_ptr<engine::Image> console;  ///< "images/Console.png", 700 x 136, top edge at y 250
    std::shared_ptr<ButtonRow> buttons;      ///< the current row, null before the first makeButtons
    std::shared_ptr<StaticOverlay> grpStatic; ///< the static, at the root of the scene
    struct Clicks {
        engine::audio::SoundPtr clickOn;
        engine::audio::SoundPtr clickOff;
    } clicks;
    std::shared_ptr<engine::ImageSheet> staticSheet; ///< the static's four frames
    engine::SequenceData staticSequence;             ///< frames 1 to 4 in 100 ms, for ever
    ScreenConstructors constructors;

    /// Replaces the button row with the named buttons (paired, single; unknown names are skipped), in front
    /// of the five background buttons, all dimmed.
    void makeButtons(std::vector<std::string> names);
    /// Shows each crew button whose state flag is set and hides the others.
    void showHideCharacterButtons();

    /// Plays the static for `ms`, then calls the completion. Unless keepAudio, every channel stops first;
    /// the sprites take the named constant colour (white when none).
    void staticTransition(int ms = 1000, std::function<void()> completion = {}, bool keepAudio = false,
                          std::string_view colorName = "", bool collect = false);
    /// The four-colour static of exactly one second: Ein's, Rosie's, Sarge's and Lacie's colours in turn.
    void fourStatic(std::function<void()> completion = {});

    // The screen switches. Each clears the screens that may not coexist with its own, runs a full
    // collection, builds its button row and creates its screen.
    void title();
    void morvane();
    /// Rolls the credits, then the completion. Without a roll to show, the completion runs at once.
    void credits(std::function<void()> completion = {});
    void finalCredits(std::function<void()> completion = {});
    void intro(const std::string& name = "season1");
    /// Opens the in-game menu over `below`, or closes the open one. Does nothing while `suspended` is set.
    /// Always true, so the tap that called it goes no further.
    bool menu(core::Screen* below);
    void restart();
    void shop(const std::string& origin, const std::string& script = "");
    void scene();
    void summary();
    void minigame();

    /// True while the static shows (the registry then holds the game paused).
    bool staticShowing() const;
    bool pausesGame() const override { return staticShowing(); }

    /// Frees what nothing uses any more: cached textures and sounds (every switch, row and static end).
    void collectGarbage();
    /// Plays a loaded sound once on the lowest free effect channel.
    void playClick(const engine::audio::SoundPtr& click);

    core::Game& game() const { return m_game; }

private:
    std::shared_ptr<ConsoleButton> makeButton(ButtonRow& row, const std::string& name, const std::string& image,
                                              int slot, bool desaturate);
    void attachTouch(ConsoleButton& button);
    /// Clears the screens in the order given, drops them from the registry, then runs a full collection.
    template <class... Slots> void clearScreens(Slots&... slots)
    {
        auto drop = [](auto& slot) {
            if (auto* screen = slot.screen())
                screen->clear();
            slot.reset();
        };
        (drop(slots), ...);
        collectGarbage();
    }
    void buildStatic();
    friend std::shared_ptr<Console> newConsole(core::Game& game);

    /// Lets the pressed button go: ends the slide-off watch and shows its up image, with the release click.
    void release(bool click);

    core::Game& m_game;
    std::weak_ptr<ConsoleButton> m_pressed;         ///< the button under the finger, while pressed
    std::pair<int, engine::Millis> m_pressTouch{};  ///< the touch (id, moment) that pressed it
    int m_slideWatch = 0;                           ///< the global touch watch of the press, 0 when none
};

/// A configured web address: `key` of "urls" in data/config.json, or the fallback when it names none.
/// "store" and "storeAndroid" are the game's store pages, "social" the makers' social-network page.
std::string configuredUrl(core::Game& game, const char* key, const char* fallback);

/// Makes the console at the root of the scene (static overlay included, no button row yet) and returns it.
/// Start-up stores it in the registry as `console`.
std::shared_ptr<Console> newConsole(core::Game& game);

} // namespace shell
