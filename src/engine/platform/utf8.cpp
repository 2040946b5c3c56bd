/*
 * Decodes UTF-8 text into characters and encodes single code points back into bytes. The
 * iterator's step holds all the decoding rules. The list, code point and length helpers each run a
 * fresh iterator over their text, so they agree on where characters start and on how malformed
 * bytes count.
 */
#include "engine/platform/utf8.hpp"

namespace engine::platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

bool Utf8Iterator::next(Utf8Char& out)
{
    if (m_pos >= m_text.size())
        return false;
    const auto byte = [this](std::size_t i) { return static_cast<unsigned char>(m_text[i]); };
    const unsigned char lead = byte(m_pos);
    std::size_t length = 1;
    char32_t code = lead;
    char32_t minimum = 0;
    if (lead >= 0xC0 && lead < 0xE0) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        code = lead & 0x0F;
        // The smallest code that needs this many bytes; a decoded value below it is an overlong
        // form and gets rejected further down.
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else if (lead >= 0x80) {
        length = 0; // a stray continuation byte or an invalid lead
    }
    // The length test comes first, so a sequence cut short by the end of the text is refused
    // before its missing bytes are read.
    bool valid = length > 0 && m_pos + length <= m_text.size();
    for (std::size_t i = 1; valid && i < length; ++i) {
        const unsigned char c = byte(m_pos + i);
        valid = (c & 0xC0) == 0x80;
        code = code << 6 | (c & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are malformed too.
    valid = valid && code >= minimum && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    // Only one byte is used up on failure, so a good character behind a broken lead is still
    // found: E2 41 gives U+FFFD, then "A".
    if (!valid) {
        out = {m_text.substr(m_pos, 1), kReplacement};
        ++m_pos;
        return true;
    }
    out = {m_text.substr(m_pos, length), code};
    m_pos += length;
    return true;
}

std::vector<std::string> utf8Characters(std::string_view text)
{
    std::vector<std::string> characters;
    Utf8Iterator it(text);
    for (Utf8Char c; it.next(c);)
        characters.emplace_back(c.text);
    return characters;
}

std::vector<char32_t> utf8CodePoints(std::string_view text)
{
    std::vector<char32_t> codes;
    Utf8Iterator it(text);
    for (Utf8Char c; it.next(c);)
        codes.push_back(c.codePoint);
    return codes;
}

std::size_t utf8Length(std::string_view text)
{
    std::size_t count = 0;
    Utf8Iterator it(text);
    for (Utf8Char c; it.next(c);)
        ++count;
    return count;
}

std::string utf8Encode(char32_t code)
{
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = kReplacement;
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+20AC splits into 2, 02 and 2C (hex), giving the bytes E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

} // namespace engine::platform
