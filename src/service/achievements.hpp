#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "progression/condition.hpp"

// The achievement rules: a fixed table evaluated against the saved state. Positions refer to the 42
// identifiers of a store's list; three achievements have two rows (either row earns it).
namespace service {

using nlohmann::json;

struct AchievementRule
{
    int position; // 1..42 in the store's identifier list
    std::vector<progression::Condition> conditions;
};

// One report to the game service: the achievement, and its percent when the rule measures progress
// (no percent means complete).
struct AchievementReport
{
    std::string identifier;
    std::optional<int> percent;

    friend bool operator==(const AchievementReport&, const AchievementReport&) = default;
};

// The 45 rows in table order.
std::span<const AchievementRule> achievementRules();

// The reports one evaluation sends: every row whose achievement is not recorded true in `achievements`
// of the state and whose conditions all hold. `identifiers` is the store's list of 42.
std::vector<AchievementReport> evaluateAchievements(const json& state, std::span<const std::string> identifiers);

// min(100, floor(value / target * 100)).
int progressPercent(double value, double target);

} // namespace service
