#pragma once

#include <string_view>

// One condition of the rule tables that read the saved state: the log's unlock rules and the
// achievement rules. For the unlocks a statistic or minigame value must reach `amount`; for the
// achievements it must exist, and `amount` is the target its progress is measured against.
namespace progression {

enum class ConditionKind {
    episode,     // `subject` completed in the strict choices
    flag,        // state flag `subject` set
    statistic,   // `stats`[subject] against `amount`
    minigame,    // `minigame`[subject][field] against `amount`
    choice,      // the strict record of `subject` holds a value at scene `field`
    choiceValue, // ... and that value is `value`
};

struct Condition
{
    ConditionKind kind;
    std::string_view subject;
    std::string_view field = {};
    double amount = 0;
    std::string_view value = {};
};

namespace conditions {

constexpr Condition episode(std::string_view flag)
{
    return {.kind = ConditionKind::episode, .subject = flag};
}

constexpr Condition flag(std::string_view name)
{
    return {.kind = ConditionKind::flag, .subject = name};
}

constexpr Condition statistic(std::string_view name, double amount)
{
    return {.kind = ConditionKind::statistic, .subject = name, .amount = amount};
}

constexpr Condition minigame(std::string_view game, std::string_view field, double amount)
{
    return {.kind = ConditionKind::minigame, .subject = game, .field = field, .amount = amount};
}

constexpr Condition choice(std::string_view episodeFlag, std::string_view scene)
{
    return {.kind = ConditionKind::choice, .subject = episodeFlag, .field = scene};
}

constexpr Condition choiceValue(std::string_view episodeFlag, std::string_view scene, std::string_view value)
{
    return {.kind = ConditionKind::choiceValue, .subject = episodeFlag, .field = scene, .value = value};
}

} // namespace conditions

} // namespace progression
