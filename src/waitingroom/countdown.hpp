#pragma once

// The waiting room's countdown without a screen: the remaining-time text the clock shows and the
// fast-forward of bonus seconds off the end of the wait.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace waitingroom {

// "HH:MM:SS" of the seconds from now to `time` (hours may pass 99); "00:00:00" once `time` is not ahead.
std::string remainingTime(std::int64_t time, std::int64_t now);

// The fast-forward step for the bonus left: 10 from 600 seconds on, 3 from 240, else 1; 0 with none.
std::int64_t bonusStep(std::int64_t bonusTime);

// One tick of `updateTime`: `time` and `bonusTime` of the state's episode each drop by the step, neither
// below 0. Nothing is saved: the wait's end, `time` minus `bonusTime`, stays the same at every tick.
// Returns the step taken.
std::int64_t updateTime(nlohmann::json& state);

// The clock sheet's frame of a character: "0" to "9" are frames 1 to 10, ":" (and anything else) 11.
int clockFrame(char c);

} // namespace waitingroom
