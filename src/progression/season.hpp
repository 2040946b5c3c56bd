#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The wait before any later scene of an episode is drawn from this range, in seconds.
constexpr int kSceneWaitLeast = 600;
constexpr int kSceneWaitMost = 900;
// The wait before a first scene is the day's base wait give or take this many seconds.
constexpr int kFirstSceneJitter = 600;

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

// The episode order as data, read by `findNext`, the story map and the content checker alike.
//
// A condition of a route: the decision stored at `episode`/`scene` is one of `values`, or (with `flag`
// set) that save flag is a real true.
struct RouteCondition
{
    std::string_view episode{}; // "s1e2"; empty for a flag condition
    std::string_view scene{};   // "2"
    std::vector<std::string_view> values{};
    std::string_view flag{};
};

// One way through a route: when every condition holds (none: otherwise), these files play in turn;
// no files means the route's episodes are passed over.
struct RouteBranch
{
    std::vector<RouteCondition> all{};
    std::vector<std::string> rawFlags{};
};

// One step of the order: a single episode (no branches) or a route that picks variants, an order or
// whether an episode plays at all. The first branch that holds is taken.
struct OrderStep
{
    std::vector<std::string> episodes{}; // the episode flags the step covers: {"s2e8", "s2e9"}
    std::vector<RouteBranch> branches{}; // empty: the single episode plays under its own name
    Effect effect = Effect::none;
    // Both orders are possible: once one episode is done, the other follows as the branch that starts with
    // the done one names it, whatever the decision says.
    bool eitherOrder = false;
    std::string_view about{}; // what a reader of the story map is told
};

// The whole order, from a new game to the last episode.
const std::vector<OrderStep>& episodeOrder();

// Whether the condition holds in the state.
bool holds(const RouteCondition& condition, const json& state);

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
