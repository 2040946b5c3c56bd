#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/hard.hpp"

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

// Bonus seconds come off the episode's `time` at once (never below 0) and are cleared. True when any did.
bool foldBonusTime(Json& state);

} // namespace shell::summary
