#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "progression/records.hpp"

namespace core {
struct Data;
struct Game;
} // namespace core

// The real-time schedule (`schedule`: when the next scene may play) and the episode order (`next`:
// which episode follows the finished ones, with its variants).
namespace progression::season {

using nlohmann::json;

// Seconds before an episode's first scene by the day's count of started episodes (clamped to 1..4).
int baseWait(int episodesToday);

// Episodes whose first scene always waits the same, whatever the day, the cap or NEW GAME+ say.
std::optional<int> fixedWait(std::string_view flag);

struct Moment
{
    std::int64_t now; // whole seconds of the system clock
    int weekday;      // 1 = Sunday ... 7 = Saturday
};

// Sets `time` and `realTime` of the episode for the scene the state names next, counts the day's
// episodes and consumes a travel modifier. Does not save.
void scheduleState(json& state, const json& settings, Moment moment, int maxWait, const Draw& draw);

// What a rule of the episode order does besides naming the next episode.
enum class Effect {
    none,
    countZero,      // rule 3: `episodesToday` of the episode = 0
    countOne,       // rules 14-17: `episodesToday` of the episode = 1
    prepareSeason1, // rule 11
    prepareSeason2, // rule 29
};

struct NextEpisode
{
    std::string rawFlag;
    Effect effect = Effect::none;
};

// The first rule of the episode order that holds, or nothing after the last episode.
std::optional<NextEpisode> findNext(const json& state);

struct RawFlag
{
    int season = 0;
    int episode = 0;
    std::string variant;
};

// "s2e4a" gives 2, 4 and "a"; nothing for a text of another form.
std::optional<RawFlag> splitRawFlag(std::string_view rawFlag);

// Moves the state's episode record to `rawFlag`, taking the discovery, summary, previews and chosen
// lines from the episode's content file (false or not an object gives empty ones).
void loadEpisode(json& state, std::string_view rawFlag, const json& content);

// Schedules the next scene and saves the state.
void schedule(core::Data& data, const Draw& draw);
void schedule(core::Game& game);

// Moves to the next episode when the finished choices call for one, runs the unlocks and saves.
void next(core::Data& data, const Draw& draw);
void next(core::Game& game);

} // namespace progression::season
