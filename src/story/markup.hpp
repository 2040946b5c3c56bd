#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace story {

/// A script line taken apart: the visible text and its command groups by character position.
struct MarkedLine
{
    std::string text;                    ///< what the line shows, UTF-8
    std::map<int, std::string> commands; ///< 1-based character position in `text` → group; length + 1 = the end
    std::vector<std::string> replaced;   ///< groups a later group at the same position took the place of
};

/// One command of a group: "sound ping2" has the name "sound" and the argument "ping2".
struct Command
{
    std::string name;
    std::optional<std::string> argument; ///< the second word; further words are ignored
};

/// Parses a script line: "@", "^" and "_" become delay groups, "}{" merges neighbouring groups, then groups
/// in braces or square brackets are taken out left to right, each filed under the position of the character
/// that followed it. Of two groups at one position the later wins. Pure; never fails.
MarkedLine parseMarkup(std::string_view line);

/// Splits a group at ", " into commands, and each command at single spaces.
std::vector<Command> splitCommands(std::string_view group);

} // namespace story
