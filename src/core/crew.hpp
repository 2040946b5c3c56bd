#pragma once

#include <array>
#include <string>
#include <string_view>

namespace core {

// One crew button of the console and what a choice of it means. Every list of the crew (the console's
// row, the scene's choice, the content checker, the autoplay bot and its finder) reads this table.
struct CrewMember
{
    std::string_view key;      // the button's and the script's name ("ein", "laciefake", "apexA")
    std::string_view member;   // who it stands for on the banner and in the statistics ("lacie" for "laciefake")
    std::string_view decision; // how a confirmed choice is stored: the key in lower case ("apexa")
    int slot;                  // the console slot, 1 to 4
    std::string_view banner;   // the banner art's stem: images/banner + this (+ ".png", "text.png", "icon1.png")
    bool skipModeOnly;         // offered only while skipping: no banner, no chosen line

    // The grey half the player taps ("ein_bw") and the colour half that lights over it ("ein_cr").
    std::string greyButton() const { return std::string(key) + "_bw"; }
    std::string colourButton() const { return std::string(key) + "_cr"; }
};

// The 18 crew members in the console's order.
inline constexpr std::array<CrewMember, 18> kCrew{{
    {"ein", "ein", "ein", 1, "EIN", false},
    {"rosie", "rosie", "rosie", 2, "ROSIE", false},
    {"sarge", "sarge", "sarge", 3, "SARGE", false},
    {"lacie", "lacie", "lacie", 4, "LACIE", false},
    {"laciefake", "lacie", "laciefake", 4, "LACIE", false},
    {"null", "null", "null", 3, "NULL", false},
    {"kaking", "kaking", "kaking", 4, "KAKING", false},
    {"ebuishi", "ebuishi", "ebuishi", 1, "EBUISHI", false},
    {"nano0", "nano0", "nano0", 1, "NANO0", true},
    {"nano1", "nano1", "nano1", 1, "NANO1", true},
    {"nano2", "nano2", "nano2", 2, "NANO2", true},
    {"nano3", "nano3", "nano3", 3, "NANO3", true},
    {"nano4", "nano4", "nano4", 4, "NANO4", true},
    {"apexA", "apexA", "apexa", 1, "APEXA", true},
    {"apexP", "apexP", "apexp", 2, "APEXP", true},
    {"apexE", "apexE", "apexe", 3, "APEXE", true},
    {"apexX", "apexX", "apexx", 4, "APEXX", true},
    {"lacie2", "lacie2", "lacie2", 3, "LACIE2", true},
}};

// The crew keys alone, in the same order (the scene hooks and lights these buttons).
inline constexpr std::array<std::string_view, kCrew.size()> kCrewKeys = [] {
    std::array<std::string_view, kCrew.size()> keys{};
    for (std::size_t i = 0; i < kCrew.size(); ++i)
        keys[i] = kCrew[i].key;
    return keys;
}();

// The crew member of a button key or a stored decision ("apexA" or "apexa"), or null for any other name.
const CrewMember* crewMember(std::string_view keyOrDecision);
// The crew member of exactly this button key ("apexA", never "apexa"), or null.
const CrewMember* crewByKey(std::string_view key);

// The suffixes of a paired console button's halves.
inline constexpr std::string_view kGreyHalf = "_bw";
inline constexpr std::string_view kColourHalf = "_cr";

// The grey and colour halves of any paired button ("menu" gives "menu_bw" and "menu_cr").
inline std::string greyButton(std::string_view name)
{
    return std::string(name) + std::string(kGreyHalf);
}
inline std::string colourButton(std::string_view name)
{
    return std::string(name) + std::string(kColourHalf);
}

} // namespace core
