#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/screen.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/display/geometry.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "waitingroom/chatter.hpp"
#include "waitingroom/selection.hpp"

namespace core {
struct Game;
}
namespace core {
class Switcher;
}
namespace story {
class TextObject;
}

namespace waitingroom {

class Minigame;
class Arcade;

// The countdown on the television: eight cells of the clock sheet (digits and colons), each a lit digit
// over its shadow. Hidden at first; the minigames show it while they run.
class Clock : public engine::Group
{
  public:
    std::vector<std::shared_ptr<engine::Sprite>> digits;
    std::vector<std::shared_ptr<engine::Sprite>> shadows;

    // Shows the first eight characters of "HH:MM:SS".
    void set(const std::string& text);
    // Shadows off and the digits darker (a game's paused look); `light` undoes it.
    void dim();
    void light();
};

// The channel chatter: the items of this wait and the typing of one item at a time in the console's text
// line, at the pace of `next` of the state's `chatter`.
struct ChatterController
{
    ChatterDatabase database;
    std::string id;         // the item being played
    bool populated = false; // `load` does nothing before `populate`
    bool listening = false; // "textComplete" goes to playWithDelay
};

// DidarudEvivaz, the ship's television above the console while a wait runs: boot, countdown, chatter,
// unlock notices, notifications and, at zero, the incoming-transmission notice that opens the next scene.
// The finished form (after the last season) only hosts the minigames. A 700 x 256 clipping container in
// the console's contents, centred at (256, 128); positions inside are relative to that centre.
class Minigame : public core::Screen
{
  public:
    Minigame(core::Game& game, core::Switcher& console, bool finished);

    // Creation in its order (called once by newDidarudevivaz).
    void create();

    // ---- What a running game may ask of its host ----
    // All of these run on the one thread. A game calls them from its start, its timers, tweens and touch
    // handlers; none of them ends the game, and calling one twice does no harm. Where the finished form has
    // no clock, the clock operations do nothing.

    // Puts the game's display group into the television's screen, in front (the game's start).
    void insertGame(const std::shared_ptr<engine::DisplayObject>& game);
    // Moves the clock into the game's group, shown and lit, hides the selection screen and shows the eject
    // button where the screen leaves room for it (the last step of a game's start).
    void placeClock(engine::Group& game);
    // Gives the clock back to the television's screen, hidden (a game's clear).
    void returnClock();
    // The clock in front of whatever the game has drawn so far.
    void clockToFront();
    // Shows or hides the clock; `dimClock` gives it the game's paused look, `lightClock` takes that away.
    void showClock(bool shown);
    void dimClock();
    void lightClock();
    // Where the clock stands in its group, and moving and scaling it (a game that wants it in a corner puts
    // it back itself). Nothing and no move without a clock.
    std::optional<engine::Point> clockPosition() const;
    void moveClock(float x, float y, float scale);
    // The eject button's place on screen, or nothing before it is built.
    std::optional<engine::Bounds> ejectBounds() const;
    // Shows the eject button unless the selection screen's logo lies under it, and brings it to the front.
    void showEject();
    // Sends the saved records' best scores to the game service (after a game's new record).
    void checkAchievements();

    core::Switcher& console() const;
    core::Game& context() const { return m_game; }

    // ---- The waiting room's own steps ----
    void populate();
    void load();
    void playWithDelay();
    void play();
    void checkUnlocks();
    void updateClock();
    // A tap on console slot `digit` (1 to 4): the code pad's next digit; a known code runs at once.
    void secret(int digit);
    // Switches the running game off: the last frame shrinks to a line, the television boots again and the
    // selection screen comes back after 3.5 s. Safe to call again; the sequence starts over.
    void doEject();

    // ---- What the waiting room shows, for the screens above and for tests ----
    const std::shared_ptr<Arcade>& running() const { return game; }
    const std::shared_ptr<Clock>& clock() const { return grpClock; }
    const std::shared_ptr<SelectScreen>& selectScreen() const { return grpSelect; }
    const std::shared_ptr<engine::Container>& screen() const { return box; }
    const std::shared_ptr<engine::Image>& ejectButton() const { return eject; }
    const std::shared_ptr<engine::Image>& bootPicture() const { return bootup; }
    const std::shared_ptr<engine::Image>& switchOffPicture() const { return screenCap; }
    const std::shared_ptr<story::TextObject>& chatterText() const { return text; }
    const ChatterController& chatterState() const { return chatter; }
    bool chattering() const { return vars.chattering; }
    const std::string& typedCode() const { return secretCode; }
    void clearTypedCode() { secretCode.clear(); }
    const bool finished;

    // Starts the game of that module ("zizizOzod", "zerUdav", "ruzevuDuze") as a tap on its frame does;
    // false when none of that name exists or a game already runs.
    bool startGame(const std::string& module);
    // Ends the running game without the switch-off (the waiting room's own clear does this too).
    void endGame();

    core::Suspended suspend() override;
    void resume() override;
    // The menu pauses the chatter's text object, hides the notice and stills a running game's tap areas.
    core::MenuParts menuParts() override;
    void clear() override;
    // Keeps the eject button and the clock at the visible television's edges.
    void relayout() override;

  private:
    void bootDone();
    void buildClock();
    void buildSelection();
    void wiggleLogo();
    void buildEject();
    void placeEject();
    void attachCodePad();
    void detachCodePad();
    void zero();
    void removeCenteredText();
    void runCode(const std::string& code);
    void jukebox(bool forward);

    struct Sounds
    {
        engine::audio::SoundPtr mgBootup;
        engine::audio::SoundPtr mgDidarudevivaz;
        engine::audio::SoundPtr mgVegetable;
        engine::audio::SoundPtr mgSwitchOff;
    } loaded;
    struct Vars
    {
        bool chattering = false; // a chatter item is being typed
    } vars;
    ChatterController chatter;
    std::shared_ptr<story::TextObject> text;
    std::shared_ptr<engine::Text> centeredText;     // the unlock or transmission notice, or none
    std::shared_ptr<engine::Rect> transmissionArea; // the text window's tap area under the transmission notice
    std::shared_ptr<engine::Container> box;         // the television's screen; everything below is in it
    std::shared_ptr<engine::Rect> background;       // the lit screen
    std::shared_ptr<engine::Image> bootup;
    std::shared_ptr<Clock> grpClock;          // waiting form only
    std::shared_ptr<SelectScreen> grpSelect;  // the selection screen, once it is built
    std::shared_ptr<engine::Image> eject;     // the eject button, once it is built
    std::shared_ptr<engine::Image> screenCap; // the switch-off's picture of the last frame
    std::vector<std::shared_ptr<engine::Rect>> glitchyLines;
    std::string secretCode;             // the code pad's last digits, at most six
    std::vector<std::string> musicList; // the jukebox's tracks, listed on first use
    int musicListIndex = 0;             // from 1: the track playing
    std::shared_ptr<Arcade> game;       // the minigame running, or none

    core::Game& m_game;
    core::Switcher& m_console;
    std::weak_ptr<engine::DisplayObject> m_menuButton;
    int m_menuListener = 0;
    std::vector<std::pair<std::weak_ptr<engine::DisplayObject>, engine::ListenerId>> padListeners;
    bool m_cleared = false;
};

// The console's `minigame` switch: the waiting room (finished: the after-the-story form), registered as
// the registry's `minigame`.
std::shared_ptr<Minigame> newDidarudevivaz(core::Game& game, core::Switcher& console, bool finished = false);

// The button row of the finished form: Rez (lit; his shop after a static), the makers' thanks and NEW
// GAME+, and the menu. Replaces the console's row.
void finishedButtons(core::Switcher& console);

// Gives the console's `minigame` switch its constructor (and, for the finished form, its button row).
void install(core::Switcher& console);

} // namespace waitingroom
