/*
 * Does the clock's arithmetic on whole seconds: the text left to show, the fast-forward of bonus
 * time, and the sheet frame of each character.
 */
#include "waitingroom/countdown.hpp"

#include <algorithm>

#include "core/fields.hpp"

namespace waitingroom {

namespace {

// Pads a single digit only; 100 stays "100".
std::string twoDigits(std::int64_t n)
{
    std::string digits = std::to_string(n);
    if (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    return digits;
}

} // namespace

// For 3725 seconds left, hours are 1, minutes 125 / 60 = 2 and seconds 5, giving "01:02:05".
std::string remainingTime(std::int64_t time, std::int64_t now)
{
    if (now >= time)
        return "00:00:00";
    std::int64_t d = time - now;
    std::int64_t hours = d / 3600;
    std::int64_t minutes = (d - 3600 * hours) / 60;
    std::int64_t seconds = d - 3600 * hours - 60 * minutes;
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

std::int64_t bonusStep(std::int64_t bonusTime)
{
    if (bonusTime <= 0)
        return 0;
    return bonusTime >= 600 ? 10 : bonusTime >= 240 ? 3 : 1;
}

// The step is chosen anew at each call: a bonus of 241 drops by 3 to 238, and from there by 1.
std::int64_t updateTime(nlohmann::json& state)
{
    nlohmann::json& episode = core::table(state, "episode");
    std::int64_t bonus = core::integer(episode, "bonusTime");
    std::int64_t step = bonusStep(bonus);
    if (step == 0)
        return 0;
    episode["time"] = std::max<std::int64_t>(0, core::integer(episode, "time") - step);
    episode["bonusTime"] = std::max<std::int64_t>(0, bonus - step);
    return step;
}

int clockFrame(char c)
{
    // '7' gives 7 + 1 = 8.
    return c >= '0' && c <= '9' ? c - '0' + 1 : 11;
}

} // namespace waitingroom
