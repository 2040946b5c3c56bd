#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "story/markup.hpp"

namespace story {

constexpr double kTextBoxWidth = 455; ///< content units; the console's text window

/// A line as the text window shows it: at most two lines, and what did not fit.
struct WrappedLine
{
    std::string raw_text;                 ///< line 1, or line 1 + "\n" + line 2
    std::map<int, std::string> commands;  ///< 1-based position in raw_text; size + 1 runs after the last character
    std::optional<std::string> remainder; ///< lines 3 and after, their groups written back in braces
};

/// Width of a piece of text in content units.
using Measure = std::function<double(std::string_view)>;

/// Wraps a parsed line into two lines of the box. A word is a run of characters other than white space and
/// "-" together with the separators after it; separators before the first word are dropped. A word goes to
/// a new line when the room left is less than its width plus one space. Groups keep their characters: those
/// of the two shown lines run before their character, those of the remainder are written back into it, and a
/// group right at the start of the remainder runs after the last shown character. A group at the very end of
/// the text goes to the end of the remainder when there is one, so it runs after the whole line.
WrappedLine wrapLine(const MarkedLine& line, const Measure& measure, double boxWidth = kTextBoxWidth);

} // namespace story
