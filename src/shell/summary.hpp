#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/hard.hpp"
#include "core/screen.hpp"
#include "core/switcher.hpp"
#include "engine/display/displayObject.hpp"

// The episode summary's rules, apart from its screen: the built-in summary texts, the wrapping of page 1,
// the hull and fuel bars of page 2, the discovery lines of page 3 and the standby clock of page 4.
namespace shell::summary {

using Json = nlohmann::json;

// Replaces the summary (and for some episodes the discovery line) of the state's episode by the built-in
// text for its raw flag, as data/summaries.json describes (see its "_about"). Episodes without an entry,
// and entries whose variant finds nothing for the stored decision, keep what was gathered during play.
void customize(Json& state, const Json& overrides);

// Page 1: words are runs of non-blank characters with the blanks after them (blanks at the very start
// belong to the first word); a line break is not a blank, so it stays inside its word.
std::vector<std::string> summaryWords(std::string_view text);

// Greedy wrap: a word joins the current line while the measured width of that line stays at most
// `maxWidth`, else it starts the next one. The first line starts empty, so a first word wider than
// `maxWidth` leaves an empty first line; an empty text gives one empty line.
using Measure = std::function<float(const std::string& line)>;
std::vector<std::string> wrapSummary(std::string_view text, const Measure& measure, float maxWidth = 496);

// Page 2: one bar's movement. The stat and its pending change give the old and new values (clamped to
// 0..100); the bar takes 20 ms per point, never less than 500 ms.
struct BarMove
{
    int from = 0;
    int to = 0;
    double duration = 500; // ms
};
BarMove barMove(double stat, double change);

// The fill's mask offset for a value: -440 hides the fill, 0 shows all of it.
float barMaskX(double value);

// Page 3: one line of the discovery list.
struct DiscoveryLine
{
    std::string text;
    core::Colour top;    // the check mark takes this colour
    core::Colour bottom; // equal to `top` but for the unlock line's gradient
    bool unlock = false; // the "New data unlocked." line: a star mark and its own sound
};

inline constexpr std::string_view kUnlockLine = "New data unlocked.";

// Builds the page's list: the episode's own line, then at most one unseen line per crew group whose
// flag (or flag + "fake") is set, visiting groups and lines in a fresh random order, until the list holds
// four lines (three when `unlocked` of flags is set, which then adds the unlock line and is cleared).
// Every crew line taken is appended to the state's `discoveries`, so none is ever shown twice.
using Pick = std::function<int(int, int)>; // a whole number from m to n inclusive
std::vector<DiscoveryLine> gatherDiscoveries(Json& state, const std::string& thisDiscovery,
                                             const std::map<std::string, std::vector<std::string>>& groups,
                                             const Pick& pick);

// Every "#" of a line becomes the same number.
std::string fillHashes(std::string_view text, int number);

// Page 4: the time left as "HH:MM:SS"; "00:00:00" once nothing is left.
std::string clockReading(std::int64_t secondsLeft);

// One glyph of the clock sheet: frames 1 to 10 are the digits 0 to 9, frame 11 the colon.
struct ClockGlyph
{
    int frame = 1;
    float x = 0; // the glyph's left edge, from the row's start
};
// Digits advance 42 units; a colon sits 15 units further left and advances 11.
std::vector<ClockGlyph> clockGlyphs(std::string_view reading);

} // namespace shell::summary

namespace core {
struct Game;
}
namespace engine {
class Container;
class DisplayObject;
class Group;
class Image;
class Rect;
class Sprite;
class Text;
} // namespace engine

namespace shell {

// The episode summary: four pages in the scene window, each after a tap on the one before. "Summary Of
// Events" scrolls the episode's account up, "Ship Status" moves the hull and fuel bars, "Discoveries"
// ticks off up to four lines, and the standby clock counts down to the next scene before the window
// switches off into the waiting room. Page 1 moves the save on to the next episode and schedules it.
class Summary : public core::Screen
{
  public:
    explicit Summary(core::Switcher& console);

    // What a tap on the touch area or the caption does now.
    enum class Tap {
        none,
        skip,
        exit,
    };

    std::string thisDiscovery;                       // the finished episode's own line
    std::shared_ptr<engine::Container> window;       // 700 x 256, clipping; everything of the summary
    std::shared_ptr<engine::Group> backdrop;         // two starfields and the dark layer
    std::shared_ptr<engine::Group> screen;           // the current page
    std::shared_ptr<engine::Text> caption;           // the current page's caption on the console strip
    std::shared_ptr<engine::Rect> touch;             // the current page's touch area
    int page = 0;                                    // 1 to 4; 5 once switching off
    std::vector<summary::DiscoveryLine> discoveries; // page 3's lines, as built
    std::shared_ptr<engine::Group> clock;            // page 4's glyph row
    std::shared_ptr<engine::Image> screenCap;        // the switch-off's picture of the window

    // Cancels timers, tweens, sounds and the clock's frame update, and removes everything.
    void clear() override;

    // A tap on the touch area or the caption.
    void skip();
    void exit();

  private:
    friend std::shared_ptr<Summary> newSummary(core::Switcher& console);
    void startBackdrop();
    void buildPage1();
    void buildPage2();
    void buildPage3();
    void buildPage4();
    void pageChange(const std::shared_ptr<engine::Group>& next, engine::Millis inTime, std::function<void()> arrived);
    void newCaption(const std::string& text, bool shown);
    void newTouch(engine::Group& page, float height);
    // Runs skip or exit as the mode held in that member says; lets the tap through while it says none.
    engine::TapListener tapHandler(Tap Summary::*mode);
    void prompt();
    void blinkCaption();
    void scrollEnded();
    void startBar(int index);
    void finishBar(int index);
    void revealStep();
    void reveal(std::size_t line, bool flyIn);
    void updateClock();
    void switchOff();
    std::shared_ptr<Summary> self();

    core::Switcher& m_console;
    core::Game& m_game;
    Tap m_touchTap = Tap::none;
    Tap m_captionTap = Tap::none;
    // page 1
    std::shared_ptr<engine::Group> m_block;
    enum class Scroll {
        slow,
        fast,
        done,
    } m_scroll = Scroll::slow;
    // page 2
    struct BarState
    {
        summary::BarMove move;
        std::shared_ptr<engine::Image> fill;
        const char* sound = nullptr; // the loop while it moves
    };
    BarState m_bars[2];
    int m_bar = 0; // the bar moving or waiting to: 0 hull, 1 fuel, 2 both done
    // page 3
    struct Reveal
    {
        std::vector<std::shared_ptr<engine::DisplayObject>> parts; // text, copy, mark, mark's copy
        std::shared_ptr<engine::Image> mark, markCopy;
        bool shown = false;
    };
    std::vector<Reveal> m_reveals;
    // page 4
    int m_frameListener = 0;
    std::string m_reading;
    bool m_clockSound = false;
    std::vector<std::shared_ptr<engine::Sprite>> m_glyphs, m_glyphCopies;
    std::weak_ptr<engine::Group> m_pageOut;        // page 3, leaving upwards until the switch-off
    std::shared_ptr<engine::Group> m_glitchyLines; // the switch-off's black lines
};

// Builds the summary inside the console's contents and returns it; the console's `summary` switch
// registers it as `summary`.
std::shared_ptr<Summary> newSummary(core::Switcher& console);

// Puts newSummary into the console's `summary` switch (start-up does it once).
void installSummary(core::Switcher& console);

} // namespace shell
