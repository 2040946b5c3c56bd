#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/content.hpp"
#include "core/screen.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"

namespace core {

struct Game;
class Switcher;

// One console button: an up and a down image in a group. Screens attach their taps to it; the console's
// own touch handling (pressed look, clicks, slide-off) never consumes a touch.
class ConsoleButton : public engine::Group
{
  public:
    std::string buttonName; // as registered: "ein_bw", "ein_cr", "play", "blank3"
    int slot = 0;
    std::shared_ptr<engine::Image> up;
    std::shared_ptr<engine::Image> down; // shown while pressed
};

// The current button row: a group in front of the console image holding one button per name, with the
// operations that light, dim and blink the colour halves of paired buttons. Its fades live in the
// console's transitions, so they end with the console's own.
class ButtonRow : public engine::Group
{
  public:
    explicit ButtonRow(Switcher& console) : m_console(&console) {}

    // The button registered under a name ("ein_bw"), or null when the row has none.
    std::shared_ptr<ConsoleButton> button(std::string_view name) const;
    bool has(std::string_view name) const { return button(name) != nullptr; }

    // Fade the colour halves out (100 ms), in (200 ms), or set them lit and blink them every 1.5 s.
    // Arguments: button names, or the single word "all" (the crew and menu) or "characters" (the crew).
    // dim and light end by showing and hiding the crew buttons by their flags.
    void dim(std::vector<std::string> names);
    void light(std::vector<std::string> names);
    void blink(std::vector<std::string> names);

    // Whether a paired button's colour half was last lit or set blinking (and not dimmed since).
    bool isLit(std::string_view name) const;

    // Shows each crew button whose state flag is set and hides the others.
    void showHideCharacterButtons();

    std::map<std::string, std::shared_ptr<ConsoleButton>, std::less<>> fields; // name -> button

  private:
    enum class Look { dim, light, blink };
    void change(Look look, std::vector<std::string> names);
    Switcher* m_console;
    std::map<std::string, Look, std::less<>> m_looks; // by button name ("ein"), as last changed
};

// Where a switch builds its screen. The constructors belong to the screens' own modules; the application
// installs them once at start-up, and a switch whose constructor is not installed builds its button row
// and creates nothing. Every hook creates its screen and registers it in the registry.
struct ScreenConstructors
{
    std::function<void(Switcher&)> title;
    std::function<void(Switcher&, const std::string& origin, const std::string& script)> shop;
    // Creates the episode scene and starts the given script at once.
    std::function<void(Switcher&, const Script& script)> scene;
    std::function<void(Switcher&)> summary;
    // The waiting room; `finished` is its form after the last season (no clock, no games to wait for).
    std::function<void(Switcher&, bool finished)> minigame;
    // The phone intro of the given name; false when there is no such intro.
    std::function<bool(const std::string& name)> intro;
    // The credits roll; it runs the completion when it ends (an empty one: the roll just ends).
    std::function<void(Switcher&, std::function<void()> completion)> credits;
    std::function<void(Switcher&, std::function<void()> completion)> finalCredits;
    // The in-game menu over the given screen (null when there is none to suspend).
    std::function<void(Switcher&, Screen* below)> menu;
};

// The console as every other screen sees it: the layer the screens live in, the current button row, the
// static that covers a change of screen, and the switches between screens. The console (shell) is its one
// implementation; the screens and story commands above core only ever talk to this.
//
// Every switch runs on the one thread from a tap, a timer or a command; a screen's own callback may call
// one (the switch clears that screen, and the callback must not touch it afterwards). Calling a switch
// again simply builds that screen afresh.
class Switcher : public Screen
{
  public:
    std::shared_ptr<engine::Group> contents; // the current screens; below the console image
    std::shared_ptr<ButtonRow> buttons;      // the current row, null before the first makeButtons
    ScreenConstructors constructors;

    virtual Game& game() const = 0;

    // Replaces the button row with the named buttons (paired, single; unknown names are skipped), in front
    // of the five background buttons, all dimmed.
    virtual void makeButtons(std::vector<std::string> names) = 0;
    // Shows each crew button of the current row whose state flag is set and hides the others.
    void showHideCharacterButtons()
    {
        if (buttons)
            buttons->showHideCharacterButtons();
    }

    // Plays the static for `ms`, then calls the completion. Unless keepAudio, every channel stops first;
    // the sprites take the named constant colour (white when none). A call while the static shows keeps the
    // earlier one's timer too: each completion runs at its own end.
    virtual void staticTransition(int ms = 1000, std::function<void()> completion = {}, bool keepAudio = false,
                                  std::string_view colorName = "", bool collect = false) = 0;
    // The four-colour static of exactly one second: Ein's, Rosie's, Sarge's and Lacie's colours in turn.
    virtual void fourStatic(std::function<void()> completion = {}) = 0;
    // True while the static shows (the registry then holds the game paused).
    virtual bool staticShowing() const = 0;

    // The screen switches. Each clears the screens that may not coexist with its own, runs a full
    // collection, builds its button row and creates its screen.
    virtual void title() = 0;
    virtual void morvane() = 0;
    // Rolls the credits, then the completion. Without a roll to show, the completion runs at once.
    virtual void credits(std::function<void()> completion = {}) = 0;
    virtual void finalCredits(std::function<void()> completion = {}) = 0;
    virtual void intro(const std::string& name = "season1") = 0;
    // Opens the in-game menu over `below`, or closes the open one. Does nothing while `suspended` is set.
    // Always true, so the tap that called it goes no further.
    virtual bool menu(Screen* below) = 0;
    virtual void restart() = 0;
    virtual void shop(const std::string& origin, const std::string& script = "") = 0;
    virtual void scene() = 0;
    virtual void summary() = 0;
    virtual void minigame() = 0;
};

} // namespace core
