#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/hard.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/display/group.hpp"
#include "engine/registry.hpp"
#include "engine/timer.hpp"
#include "story/glyphs.hpp"

namespace core {
struct Game;
class Screen;
struct MenuParts;
} // namespace core
namespace engine {
class Rect;
class Sprite;
} // namespace engine

namespace story {

struct Font;

constexpr double kTextBoxHeight = 39; ///< content units: two lines of the story font
/// Centre of the text box: on the content's centre line, so the console's text window sits centred on every
/// screen from 4:3 to 21:9; its top 10 units below the console's top.
constexpr float kTextBoxX = 256;
constexpr float kTextBoxY = 250 + 10 + static_cast<float>(kTextBoxHeight) / 2;

/// The typewriter: plays a script one line per `advance`, typing each line into the console's text window in
/// the bitmap font, running the command groups of the line at the characters where they stand, blipping the
/// speaker's voice, and telling its screen when a line is typed to the end. Every screen that shows story
/// text owns one (made by newText, destroyed by the screen's clear).
///
/// It is a display group in the console group, centred on the text box. The fields carry the names the
/// story commands use. All of it runs on the main thread; a command run from a line may clear, advance or
/// destroy the object, which the object survives until the command returns.
class TextObject : public engine::Group
{
  public:
    TextObject(core::Game& game, std::weak_ptr<core::Screen> target, bool textOnly, bool mute);
    ~TextObject() override;

    std::weak_ptr<core::Screen> target;       ///< the screen that owns it; commands act on it
    std::shared_ptr<const Font> font;         ///< the shared story font
    std::shared_ptr<engine::Rect> background; ///< the invisible 455 x 39 text box that fixes the layout
    std::vector<std::string> script;          ///< the lines being played (a private copy)
    int line = 0;                             ///< index (from 1) of the line shown last; 0 before the first
    double myDelay = 0;                       ///< base delay per character, ms
    double delay = 0;                         ///< current delay per character, ms
    struct Flags
    {
        bool saying = false; ///< a line is being typed
        bool paused = false; ///< paused by the in-game menu
    } flags;
    bool textOnly = false; ///< portraits, pictures and ships do nothing
    bool mute = false;     ///< sounds, loops, music and voices do nothing; stays set once set
    std::vector<std::shared_ptr<engine::Sprite>> text; ///< glyphs of the current line, in typing order
    engine::Registry<engine::Timer> timers;            ///< the current line's pending steps and its `wait`
    std::optional<std::string> raw_text;               ///< the shown string: at most two lines
    std::map<int, std::string> commands;               ///< position in raw_text (from 1) → group to run there
    std::optional<std::string> remainder;              ///< what did not fit, groups written back in
    std::optional<std::string> character;              ///< "key variant" of the last speaker; outlives the line
    double textScale = 1;                              ///< multiplier on glyph size and advance
    core::Colour fillColor;                            ///< colour of the glyphs placed from now on
    std::vector<engine::audio::SoundPtr> voice;        ///< up to 8 samples of the current speaker
    int voiceFreq = 2;                                 ///< a blip on every position divisible by this
    double voiceRumble = 0;                            ///< screen shake with each blip; 0 = none
    bool locked = false;                               ///< set by `lock` when its condition fails

    /// Called when a line has been typed to the end (the `textComplete` event of the target).
    std::function<void()> textComplete;
    /// Called when a tap goes past the last line of a script (a scene's content that never leaves the scene).
    std::function<void()> scriptEnded;

    /// Takes a non-empty list of lines; anything else prints "ERROR: Called loadScript() with an invalid
    /// table." and changes nothing. Lines that are not strings play as empty ones.
    void loadScript(const std::vector<std::string>& lines);
    void loadScript(const nlohmann::json& lines);

    /// Shows the next line; true when it acted or consumed the touch. As a touch listener it takes only
    /// released touches, and none while a choice is open or the game is suspended; a line being typed is
    /// neither skipped nor hurried. `force` skips every check (screens starting their script).
    bool advance(const engine::TouchEvent& event, bool force = false);
    /// The same without an event: the completion of `wait`, a command moving on, a screen starting.
    bool advance(bool force = false);

    /// Clears the object and plays one script line. Called by advance only.
    void say(std::string_view scriptLine);
    /// Stops and removes everything of the current line. `script`, `line`, `character` and `mute` stay.
    void clear();
    /// clear, drop the script and leave the display. The owning screen calls it from its clear.
    void destroy();
    /// Runs every command group of the current line at once (lines without visible text).
    void doCommands();
    /// Pauses the line's timers and hides the object; resume undoes it.
    void pause();
    void resume();

    /// Runs one command group ("sound ping2, wait 500") as the line would.
    void runGroup(std::string_view group);

    core::Game& game() const { return m_game; }
    /// Current position of the typewriter in raw_text (from 1); past the end once the line completed.
    int position() const { return m_position; }

  private:
    enum class Outcome { ran, stopped };
    Outcome runGroupAt(int position, bool obeyLock);
    Outcome runCommands(std::string_view group, bool obeyLock);
    void typeStep();
    void scheduleStep(double ms);
    void carryOver();
    void blip(const std::string& character);
    void placeGlyph(int position);
    void prefetchNextLine();
    std::shared_ptr<TextObject> self();

    core::Game& m_game;
    std::vector<std::string> m_chars; ///< raw_text as characters
    std::vector<char32_t> m_codes;    ///< and as code points
    int m_position = 1;
    std::optional<GlyphPen> m_pen;
    unsigned m_generation = 0; ///< changes at every clear, so a step knows its line is gone
};

/// Makes a text object for the target screen in the console group (or the stage while there is no console).
/// The font name is not read: every text object shares the story font. No line shows until advance.
std::shared_ptr<TextObject> newText(core::Game& game, std::weak_ptr<core::Screen> target,
                                    std::string_view fontName = "quicksandBold", bool textOnly = false,
                                    bool mute = false);

/// Gives the in-game menu the pause and resume of a screen's text object (held weakly: one gone is skipped).
void holdForMenu(core::MenuParts& parts, const std::shared_ptr<TextObject>& text);

} // namespace story
