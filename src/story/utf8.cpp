/*
 * Splits, counts and decodes UTF-8 on top of one check of the lead byte and its continuation
 * bytes. A byte that fails the check is stepped over as one character, so the loops move on in any
 * input and the split and the count agree.
 */
#include "story/utf8.hpp"

namespace story {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the well-formed sequence starting at text[i], or 0 when the byte there starts none.
std::size_t sequenceLength(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 0x6, so two bytes. A continuation
    // byte such as 0xA9 matches no case and gives 0.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the text is refused before the loop could read past it.
    if (length == 0 || i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
            return 0;
    return length;
}

} // namespace

std::vector<std::string> utf8Characters(std::string_view text)
{
    std::vector<std::string> characters;
    characters.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sequenceLength(text, i);
        const std::size_t take = length == 0 ? 1 : length;
        characters.emplace_back(text.substr(i, take));
        i += take;
    }
    return characters;
}

char32_t codePoint(std::string_view character)
{
    // The size comparison also turns down a string of more than one character.
    if (character.empty() || sequenceLength(character, 0) != character.size())
        return kReplacement;
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1)
        return lead;
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three. For C3 A9
    // that is 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t code = lead & (0x7F >> character.size());
    for (std::size_t k = 1; k < character.size(); ++k)
        code = (code << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
    return code;
}

std::size_t utf8Length(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const std::size_t length = sequenceLength(text, i);
        i += length == 0 ? 1 : length;
    }
    return count;
}

} // namespace story
