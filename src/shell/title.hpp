#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace core {
struct Data;
}

// The title screen's rules, apart from its screen: where play leads and the two actions of the settings page.
namespace shell::title {

using Json = nlohmann::json;

// Where the play button leads, by the first rule that holds: a finished season 3 to the waiting room,
// a completed s3e15 to the finale phone, a playthrough without first contact to the season-1 phone,
// a scene whose time has passed to that scene (after `next`), anything else to the waiting room.
enum class PlayRoute
{
    waitingRoom,
    finaleIntro,
    season1Intro,
    scene,
};
PlayRoute playRoute(const Json& state, std::int64_t now);

// "Delete All Saved Data": copy.json and the copy go, the settings lose the flags finishedSeason1,
// finishedSeason2, newGamePlus and firstContact, and a fresh state is made (init keeps achievements,
// minigame records, unlocked entries and read marks). The state and the settings are written.
void deleteAllSavedData(core::Data& data);

// The settings page's high-contrast line for the current setting.
std::string highContrastLabel(const Json& settings);

// Switches high contrast over, recolours the state's colour table and writes state and settings.
void toggleHighContrast(core::Data& data);

// The greeting text's first line comes 5 s after the title opens, then one every 9 s.
inline constexpr double kFirstGreetingMs = 5000;
inline constexpr double kGreetingPeriodMs = 9000;

} // namespace shell::title
