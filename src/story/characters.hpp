#pragma once

#include <map>
#include <optional>
#include <string>

namespace story {

/// One row of the characters table: what a speaker tag sets. Every column may be absent.
struct CharacterRow
{
    std::optional<std::string> portrait;  ///< base name of the portrait image; the tag's variant is appended
    std::optional<std::string> voice;     ///< voice sample set
    std::optional<std::string> color;     ///< key in the text colour table
    std::optional<std::string> picture;   ///< shown on the ship's big screen
    std::optional<std::string> delay;     ///< typing delay per character, ms
    std::optional<std::string> frequency; ///< a blip on every n-th character (its digits)
    std::optional<std::string> shake;     ///< rumble strength with each blip (its digits)
};

/// Speaker key (the first word of a tag) → row.
using CharacterTable = std::map<std::string, CharacterRow, std::less<>>;

/// The speakers of the story, as the scripts tag them ("{ein 2}", "{holoSan}").
CharacterTable makeCharacters();

} // namespace story
