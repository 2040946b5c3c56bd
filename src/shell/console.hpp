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
#include "core/switcher.hpp"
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

/// What the catalogue knows of a button.
enum class ButtonKind { paired, single };
struct CatalogueEntry
{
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

class Console;

/// The television static that covers every change of screen: 16 animated sprites of one sheet in a 4 x 4
/// grid over the whole screen, tinted, with its noise on a high channel. A group at the root of the scene,
/// in front of everything while shown.
class StaticOverlay : public engine::Group
{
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

/// The console: the starship console image across the bottom of the screen, its row of five button slots,
/// and the static that covers every change of screen. Made once at start-up and kept in the registry for the
/// whole run; every other screen is made by one of its switches, inside `contents`, below the console image.
class Console final : public core::Switcher
{
  public:
    explicit Console(core::Game& game);
    ~Console() override;

    std::shared_ptr<engine::Image> console;   ///< "images/Console.png", 700 x 136, top edge at y 250
    std::shared_ptr<StaticOverlay> grpStatic; ///< the static, at the root of the scene
    /// A button's click: loaded at its first press, so the first frame never waits for the audio device.
    struct Click
    {
        std::string path; ///< empty when the file is missing: the buttons click silently
        engine::audio::SoundPtr sound;
    };
    struct Clicks
    {
        Click clickOn;
        Click clickOff;
    } clicks;
    std::shared_ptr<engine::ImageSheet> staticSheet; ///< the static's four frames
    engine::SequenceData staticSequence;             ///< frames 1 to 4 in 100 ms, for ever

    // The switching interface; see core::Switcher. The defaults repeat the interface's.
    void makeButtons(std::vector<std::string> names) override;
    void staticTransition(int ms = 1000, std::function<void()> completion = {}, bool keepAudio = false,
                          std::string_view colorName = "", bool collect = false) override;
    void fourStatic(std::function<void()> completion = {}) override;
    bool staticShowing() const override;
    void title() override;
    void morvane() override;
    void credits(std::function<void()> completion = {}) override;
    void finalCredits(std::function<void()> completion = {}) override;
    void intro(const std::string& name = "season1") override;
    bool menu(core::Screen* below) override;
    void restart() override;
    void shop(const std::string& origin, const std::string& script = "") override;
    void scene() override;
    void summary() override;
    void minigame() override;
    bool pausesGame() const override { return staticShowing(); }

    /// Frees what nothing uses any more: cached textures and sounds (every switch, row and static end).
    void collectGarbage();
    /// Plays a click once on the lowest free effect channel, loading it the first time.
    void playClick(Click& click);

    core::Game& game() const override { return m_game; }

  private:
    std::shared_ptr<core::ConsoleButton> makeButton(core::ButtonRow& row, const std::string& name,
                                                    const std::string& image, int slot, bool desaturate);
    void attachTouch(core::ConsoleButton& button);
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
    std::weak_ptr<core::ConsoleButton> m_pressed;  ///< the button under the finger, while pressed
    std::pair<int, engine::Millis> m_pressTouch{}; ///< the touch (id, moment) that pressed it
    int m_slideWatch = 0;                          ///< the global touch watch of the press, 0 when none
};

/// A configured web address: `key` of "urls" in data/config.json, or the fallback when it names none.
/// "store" and "storeAndroid" are the game's store pages, "social" the makers' social-network page.
std::string configuredUrl(core::Game& game, const char* key, const char* fallback);

/// Makes the console at the root of the scene (static overlay included, no button row yet) and returns it.
/// Start-up stores it in the registry as `console`.
std::shared_ptr<Console> newConsole(core::Game& game);

} // namespace shell
