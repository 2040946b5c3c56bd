// The rule passes that run on every asteroid shot down (the unlock check, then the achievement
// evaluation) on a late-game save: everything finished, every counter high, nothing yet recorded.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "progression/records.hpp"
#include "progression/unlock.hpp"
#include "service/achievements.hpp"

namespace {

using nlohmann::json;

json lateGameState()
{
    json state = {{"choices_strict", json::object()}, {"flags", {{"nano", true}, {"speechless", true}}}};
    for (int season = 1; season <= 3; ++season) {
        for (int episode = 1; episode <= 15; ++episode)
            state["choices_strict"][progression::episodeFlag(season, episode)] = {
                {"1", "ein"}, {"2", "lacie"}, {"completed", true}};
    }
    state["stats"] = {{"ein", 9}, {"rosie", 9}, {"sarge", 9}, {"lacie", 9}, {"null", 9}, {"kaking", 9}};
    state["minigame"] = {{"zizizOzod", {{"asteroids", 900}, {"combo", 17}, {"maxCombo", 45}}},
                         {"zerUdav", {{"combo", 60}, {"maxCombo", 120}}},
                         {"ruzevuDuze", {{"cans", 70}, {"maxLevel", 3}}}};
    return state;
}

// One pass over the 66 unlock rules when every entry is already open (the usual case late in a game).
void unlockCheck(benchmark::State& run)
{
    json state = lateGameState();
    progression::unlockEntries(state);
    for (auto _ : run)
        benchmark::DoNotOptimize(progression::unlockEntries(state));
}
BENCHMARK(unlockCheck)->Unit(benchmark::kMicrosecond);

// The 45 achievement rows evaluated against the same save.
void achievementEvaluation(benchmark::State& run)
{
    const json state = lateGameState();
    std::vector<std::string> ids;
    for (int i = 1; i <= 42; ++i)
        ids.push_back("achievement" + std::to_string(i));
    for (auto _ : run)
        benchmark::DoNotOptimize(service::evaluateAchievements(state, ids));
}
BENCHMARK(achievementEvaluation)->Unit(benchmark::kMicrosecond);

} // namespace
