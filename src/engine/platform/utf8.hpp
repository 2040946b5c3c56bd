#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

/// One character of a UTF-8 string: its bytes and its code point. Malformed bytes come out one at a time
/// as U+FFFD with the byte itself as text, so nothing is lost and iteration always ends.
struct Utf8Char
{
    std::string_view text;
    char32_t codePoint = 0;
};

/// Walks a UTF-8 string character by character without copying.
class Utf8Iterator
{
  public:
    explicit Utf8Iterator(std::string_view text) : m_text(text) {}
    /// The next character; false at the end.
    bool next(Utf8Char& out);
    std::size_t position() const { return m_pos; }

  private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

std::vector<std::string> utf8Characters(std::string_view text);
std::vector<char32_t> utf8CodePoints(std::string_view text);
/// Number of characters.
std::size_t utf8Length(std::string_view text);
/// The UTF-8 bytes of one code point (U+FFFD for invalid ones).
std::string utf8Encode(char32_t codePoint);

} // namespace engine::platform
