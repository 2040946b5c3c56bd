#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/geometry.hpp"

namespace core {

// A colour of the constant table: red, green and blue from 0 to 1.
struct Colour
{
    double r = 1;
    double g = 1;
    double b = 1;

    friend bool operator==(const Colour&, const Colour&) = default;
};

// The display's form of a content colour: the one conversion from the constants' doubles.
inline engine::Color toColor(const Colour& colour, float alpha = 1)
{
    return {static_cast<float>(colour.r), static_cast<float>(colour.g), static_cast<float>(colour.b), alpha};
}

// Where and how large a portrait sits beside the text (content units; scale 1 = as drawn).
struct PortraitOffset
{
    double x = 0;
    double y = 0;
    double scale = 1;
};

// Base volumes from 0 to 1 of the three kinds of channel; the settings switch each kind on or off.
struct Volume
{
    double music = 0.5; // channel 1
    double voice = 0.3; // channel 2
    double sound = 0.8; // channels 3 to 32
};

// The built-in constants of the data store. Built once at start-up; nothing changes them afterwards.
// The story's own constants (portraitOffsets, discoveries, notifications) come from data/constants.json
// and the published service identifiers from data/config.json, so writers never touch code.
struct Hard
{
    // Parallel lists of the 42 achievements, keyed by store kind: "apple" and "google".
    std::map<std::string, std::vector<std::string>> achievements;
    std::map<std::string, Colour> colors;
    std::string system = "other"; // "apple" on "Mac OS X" and "iPhone OS"
    int textFixY = -4;            // units added to the y of every platform-font line
    // Per system kind, display name ("Quicksand Bold") to the platform font to use.
    std::map<std::string, std::map<std::string, std::string>> fonts;
    Volume volume;
    nlohmann::json defaultSettings = nlohmann::json::object();
    std::string version = "3.1.0";
    std::int64_t maxWait = 28800; // seconds: no scheduled wait is longer than eight hours
    int defaultDelay = 30;        // ms between two typed characters
    std::map<std::string, PortraitOffset> portraitOffsets;
    std::map<std::string, std::vector<std::string>> discoveries;   // crew flag name to summary lines
    std::map<std::string, std::vector<std::string>> notifications; // flag name to notification texts
    bool debug = false;

    // The colour table as the save stores it: name to [r, g, b].
    nlohmann::json colorsJson() const;
    // The constant colour of a name; white for a name the table does not hold.
    Colour color(std::string_view name) const;
};

inline constexpr std::size_t kAchievementCount = 42;

// The constants for a platform ("Mac OS X", "iPhone OS", "Android", "Linux", ...). `constants` is the decoded
// data/constants.json and `config` the decoded data/config.json; either may be null (missing file), and
// whatever is missing or of the wrong form falls back to an empty table. Each fault found is added to
// `problems` as one line to print.
Hard makeHard(std::string_view platformName, const nlohmann::json& constants, const nlohmann::json& config,
              std::vector<std::string>& problems);

} // namespace core
