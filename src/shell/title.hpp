#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/screen.hpp"
#include "core/switcher.hpp"

namespace core {
struct Data;
struct Game;
} // namespace core
namespace engine {
class Group;
class Rect;
class Text;
} // namespace engine
namespace story {
class TextObject;
}

// The title screen's rules, apart from its screen: where play leads and the two actions of the settings page.
namespace engine::platform {
class Speech;
}

namespace shell::title {

using Json = nlohmann::json;

// Where the play button leads, by the first rule that holds: a finished season 3 to the waiting room,
// a completed s3e15 to the finale phone, a playthrough without first contact to the season-1 phone,
// a scene whose time has passed to that scene (after `next`), anything else to the waiting room.
enum class PlayRoute {
    waitingRoom,
    finaleIntro,
    season1Intro,
    scene,
};
PlayRoute playRoute(const Json& state, std::int64_t now);

// "Delete All Saved Data": copy.json and the copy go, the settings lose the flags finishedSeason1,
// finishedSeason2, newGamePlus and firstContact, and a fresh state is made (init keeps achievements,
// minigame records, unlocked entries and read marks). The state and the settings are written.
void deleteAllSavedData(core::Data& data);

// The settings page's high-contrast line for the current setting.
std::string highContrastLabel(const Json& settings);

// Switches high contrast over, recolours the state's colour table and writes state and settings.
void toggleHighContrast(core::Data& data);

// The settings page's self-voicing line, and switching it over (the settings are written).
std::string selfVoicingLabel(const Json& settings);
void toggleSelfVoicing(core::Data& data, engine::platform::Speech& speech);

// The keys, as the settings page lists them above its header.
inline constexpr std::string_view kKeysLine =
    "Space or Enter: next line  \u00b7  1\u20135: console buttons  \u00b7  Esc: menu  \u00b7  F11: fullscreen  \u00b7  "
    "Ctrl+Q: quit\nArrows or a gamepad: move the focus, A taps, B or Start the menu  \u00b7  Backspace or Back: "
    "eject a game";

// The greeting text's first line comes 5 s after the title opens, then one every 9 s.
inline constexpr double kFirstGreetingMs = 5000;
inline constexpr double kGreetingPeriodMs = 9000;

} // namespace shell::title

namespace shell {

// The title screen: the animated title picture with its music, greetings cycling in the console's text
// window, the version, and the settings page under the settings button. Its play button leads to wherever
// the playthrough stands. Made by the console's `title` switch (through newTitle) and cleared by the next.
class Title : public core::Screen
{
  public:
    explicit Title(core::Switcher& console);

    bool isExiting = false;                   // play was pressed: the music will not start any more
    bool musicPlaying = false;                // "swan" has started
    std::shared_ptr<engine::Group> screen;    // the title picture or the settings page, whichever shows
    bool showsSettings = false;               // `screen` is the settings page
    std::shared_ptr<story::TextObject> text;  // the greetings: text only, muted
    std::shared_ptr<engine::Rect> background; // 700 x 384, light grey
    std::shared_ptr<engine::Text> version;    // the version label above the console's top right

    // Cancels everything the screen started, destroys the greeting text and removes the screen.
    void clear() override;
    // Keeps the version label in the visible screen's corner.
    void relayout() override;

    // Builds the title picture and starts its timeline; the music follows the planet's rise.
    void title();
    // Switches between the title picture and the settings page.
    void settings();
    // Static, then Rez's shop entered from the title.
    void shop();
    // Static, then the screen where the playthrough stands (playRoute).
    void play();
    // Opens the makers' social-network page.
    void twitter();

    // One step of the greeting timer: the next greeting, or a fresh shuffle after the last.
    void nextGreeting();

  private:
    friend std::shared_ptr<Title> newTitle(core::Switcher& console);

    // Puts newTitle into the console's `title` switch (start-up does it once).
    void installTitle(core::Switcher& console);
    void buildSettings();
    void deleteData();
    void attachButtons();
    std::vector<std::string> shuffledGreetings();

    core::Switcher& m_console;
    core::Game& m_game;
};

// Builds the title screen inside the console's contents and returns it; the console's `title` switch
// registers it as `title` in the screen registry. Stops all audio first.
std::shared_ptr<Title> newTitle(core::Switcher& console);

// Puts newTitle into the console's `title` switch (start-up does it once).
void installTitle(core::Switcher& console);

} // namespace shell
