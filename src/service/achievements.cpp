/*
 * Compares the saved state with a fixed rule table and returns the achievements to report, some
 * with a percentage. `evaluateAchievements` walks the rows, skips those recorded as done and
 * checks the rest, leaving plain conditions to `progression::holds` and measuring statistics and
 * minigame values itself. It only reads the state, so recording a finished achievement is up to
 * the caller.
 */
#include "service/achievements.hpp"

#include <algorithm>
#include <cmath>

#include "progression/records.hpp"
#include "progression/unlock.hpp"

namespace service {

namespace {

using namespace progression;
using namespace progression::conditions;

// Conditions within a row must all hold, so an alternative needs a row of its own: position 33 has
// one for sarge and one for lacie. Both rows of such a pair test the same choice for different
// values, so at most one of them can report.
std::vector<AchievementRule> buildRules()
{
    return {
        {1, {episode("s1e10")}},
        {2, {flag("speechless")}},
        {3, {flag("boulderFingers")}},
        {4, {episode("s1e9"), minigame("zizizOzod", "asteroids", 500)}},
        {5, {statistic("ein", 3)}},
        {6, {statistic("rosie", 3)}},
        {7, {statistic("sarge", 3)}},
        {8, {statistic("lacie", 3)}},
        {9, {minigame("zizizOzod", "combo", 2)}},
        {10, {minigame("zizizOzod", "combo", 5)}},
        {11, {minigame("zizizOzod", "combo", 10)}},
        {12, {minigame("zizizOzod", "combo", 20)}},
        {13, {minigame("zizizOzod", "combo", 40)}},
        {14, {statistic("null", 3)}},
        {15, {choiceValue("s2e12", "5", "ein")}},
        {16, {choiceValue("s2e12", "5", "rosie")}},
        {17, {choiceValue("s2e12", "5", "sarge")}},
        {18, {choiceValue("s2e12", "5", "lacie")}},
        {19, {episode("s2e4"), flag("nano")}},
        {20, {episode("s2e5"), flag("xazanda")}},
        {21, {episode("s2e6"), choiceValue("s2e6", "1", "laciefake")}},
        {22, {minigame("zerUdav", "combo", 20)}},
        {23, {minigame("zerUdav", "combo", 50)}},
        {24, {minigame("zerUdav", "combo", 100)}},
        {25, {minigame("zerUdav", "combo", 150)}},
        {26, {minigame("zerUdav", "combo", 200)}},
        {27, {statistic("kaking", 3)}},
        {28, {episode("s3e15"), choiceValue("s3e13", "2", "ein")}},
        {29, {episode("s3e15"), choiceValue("s3e13", "2", "rosie")}},
        {30, {episode("s3e15"), choiceValue("s3e13", "2", "sarge")}},
        {31, {episode("s3e15"), choiceValue("s3e13", "2", "lacie")}},
        {32, {episode("s3e3"), choiceValue("s3e3", "4", "ebuishi")}},
        {33, {episode("s3e4"), choiceValue("s3e4", "2", "sarge")}},
        {33, {episode("s3e4"), choiceValue("s3e4", "2", "lacie")}},
        {34, {episode("s3e4"), choiceValue("s3e4", "2", "ein")}},
        {34, {episode("s3e4"), choiceValue("s3e4", "2", "rosie")}},
        {35, {episode("s3e5"), choiceValue("s3e5", "2", "sarge")}},
        {35, {episode("s3e5"), choiceValue("s3e5", "2", "lacie")}},
        {36, {episode("s3e6"), flag("nano")}},
        {37, {episode("s3e10")}},
        {38, {episode("s3e13")}},
        {39, {episode("s3e11")}},
        {40, {minigame("ruzevuDuze", "cans", 25)}},
        {41, {minigame("ruzevuDuze", "cans", 50)}},
        {42, {minigame("ruzevuDuze", "cans", 100)}},
    };
}

} // namespace

std::span<const AchievementRule> achievementRules()
{
    // Built once on first use and left unchanged, so spans handed out earlier stay valid.
    static const std::vector<AchievementRule> rules = buildRules();
    return rules;
}

int progressPercent(double value, double target)
{
    // Avoids dividing by zero; with nothing to reach, the goal counts as reached.
    if (target <= 0)
        return 100;
    // Rounding down keeps 100 for a target that is really met: 2 of 3 gives 66, and 499 of 500
    // gives 99. The cap is applied before the cast, so a very large value cannot overflow the int.
    return static_cast<int>(std::min(100.0, std::floor(value / target * 100)));
}

std::vector<AchievementReport> evaluateAchievements(const json& state, std::span<const std::string> identifiers)
{
    const json& recorded = orEmpty(member(state, "achievements"));
    std::vector<AchievementReport> reports;
    for (const AchievementRule& rule : achievementRules()) {
        // Position 1 is index 0. With a shorter identifier list, the rows beyond its end are
        // skipped.
        const auto index = static_cast<std::size_t>(rule.position - 1);
        if (index >= identifiers.size())
            continue;
        const std::string& identifier = identifiers[index];
        // Only a stored true ends the reporting. Any other value, such as false or a number,
        // leaves the achievement to be evaluated again.
        if (const json* done = member(recorded, identifier); done && *done == true)
            continue;

        bool holds = true;
        // Stays empty for rows without a progress condition. No row has more than one, so nothing
        // is overwritten: position 4 with s1e9 done and 125 of 500 asteroids reports 25.
        std::optional<int> percent;
        for (const Condition& condition : rule.conditions) {
            if (condition.kind == ConditionKind::statistic || condition.kind == ConditionKind::minigame) {
                // a progress condition holds whenever the value exists, at 0 % if need be
                const std::string_view field = condition.kind == ConditionKind::minigame ? condition.field : "";
                const json* value = statisticValue(state, condition.subject, field);
                if (value)
                    percent = progressPercent(value->get<double>(), condition.amount);
                // Differs from `progression::holds`, which demands the full amount: a count of 1
                // out of 3 fails there but is reported here as 33 percent.
                holds = value != nullptr;
            } else {
                // The qualified name is needed because the local `holds` hides the function.
                holds = progression::holds(condition, state);
            }
            if (!holds)
                break;
        }
        // A percentage set before a later condition failed is dropped with its row. A full 100 is
        // reported again on each call until the state records the achievement as true.
        if (holds)
            reports.push_back({identifier, percent});
    }
    return reports;
}

} // namespace service
