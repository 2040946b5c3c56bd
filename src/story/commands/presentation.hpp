#pragma once

// The parts of the presentation commands that need no screen: numbers in arguments, `transform` moves
// and their presets, and what a `sound` argument asks for. The commands are in presentation.cpp.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "story/characters.hpp"

namespace story {

// The largest number a script's argument may hold; beyond it a number names nothing a scene could mean,
// and a run of 309 digits would not even fit a double.
inline constexpr double kLargestScriptNumber = 1e9;

// The first number in a text: an optional sign, digits, an optional decimal point and digits ("x-80" is
// -80, "on10" is 10). Nothing when the text holds none ("n") or the first is beyond kLargestScriptNumber.
std::optional<double> firstNumber(std::string_view text);

// A `transform`: the scene field to animate and its target values. Offsets are added to the current
// position; scales and alpha are absolute. Without a time the values are set at once; with `from` the
// animation runs from the target values back to the current ones.
struct TransformMove
{
    std::string target;
    double x = 0;
    double y = 0;
    double xScale = 1;
    double yScale = 1;
    double alpha = 1;
    std::optional<double> time; // ms
    bool from = false;
};

// The move a preset name stands for ("huge" is "portrait/150/-150/2/2/n/n/n"), or nothing.
std::optional<std::string_view> transformPreset(std::string_view name);
// A move "target/x/y/xScale/yScale/alpha/time/from" or a preset name. Missing fields count as absent.
TransformMove parseTransform(std::string_view moveOrPreset);

// What a `sound` argument asks for.
struct SoundRequest
{
    enum class Kind {
        fadeOut,   // every channel
        fadeSound, // the voice and the effects
        fadeVoice, // the voice only
        reset,     // every volume from the settings
        play,      // the named sound once
    };
    Kind kind = Kind::play;
    double ms = 8000; // of a fade
};
SoundRequest soundRequest(std::string_view argument);

// The pictures a script line's commands show: `portrait` and `picture` files and those of its speaker
// tags, as resource paths, in the order they come. Pure; whether the files exist is not looked at.
std::vector<std::string> picturesShownBy(const CharacterTable& characters, std::string_view scriptLine);

} // namespace story
