#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace story {

/// Splits UTF-8 text into its characters, each kept as its own byte string. A byte that does not start a
/// valid sequence is a character of its own, so positions stay countable in any input.
std::vector<std::string> utf8Characters(std::string_view text);

/// The code point of one character as returned by utf8Characters; U+FFFD for a malformed one.
char32_t codePoint(std::string_view character);

/// Number of characters in the text, counted as utf8Characters counts them.
std::size_t utf8Length(std::string_view text);

} // namespace story
