#pragma once

// The state a phone keeps in the save (`phoneos`, `phoneos2`, `phoneos3`): its clock before or after
// midnight, wallpaper, the three settings, the song playing and the apps visited. The rules here need no
// screen: defaults at first boot, the status texts and when midnight strikes.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace intro {

inline constexpr const char* kStarfieldWallpaper = "images/Starfield.jpg";

// The phone clock: before (1) or after (2) midnight.
int phoneTime(const nlohmann::json& phone);

// A phone that has never booted (no `time`) gets the defaults: starfield, 12-hour clock, sounds on,
// before midnight, nothing playing, nothing visited. Returns true when it did.
bool setDefaults(nlohmann::json& phone);

// "December 31, 2019" before midnight, "January 1, 2020" after.
std::string dateText(int time);
// "11:59 PM" / "23:59" before midnight, "12:00 AM" / "00:00" after; setting 2 is the 24-hour form.
std::string timeText(int time, int settingTime);

// Phone sounds (home button, icon presses, the banner's chime) are on unless `settingSounds` is 2.
bool phoneSounds(const nlohmann::json& phone);

bool visited(const nlohmann::json& phone, std::string_view flag);
void visit(nlohmann::json& phone, std::string_view flag);

// Midnight strikes without force when the clock is before midnight, the third conversation has been read
// and `progress` holds at least four flags (messages and tovi, plus two of the other apps).
bool midnightDue(const nlohmann::json& phone);

} // namespace intro
