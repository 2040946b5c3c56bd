/*
 * Decides from the saved state which numbered entries are open, and rewords the hints of some that
 * are not. A fixed rule table is checked condition by condition; what passes is written into the
 * state's `unlocked` table, while hint texts go into the loaded unlockables. `unlock` ties this
 * together: rules first, then hints, then the save. Episode and choice conditions read
 * `choices_strict`, not `choices`, so filling in `choices` alone opens nothing.
 */
#include "progression/unlock.hpp"

#include <string>

#include "core/game.hpp"
#include "progression/records.hpp"

namespace progression {

namespace {

using namespace conditions;

// All conditions of a row must hold together, so entry 21 needs both s1e6 done and a count of 3
// for ein. An entry number may be absent, but it must stay at 1 or above, because `applyHints`
// turns it into a position.
std::vector<UnlockRule> buildRules()
{
    // Shared by entries 12, 17 and 18. `hintChanges` tests the same choice before it rewords these
    // three, so change both together.
    const Condition s1e3Scene2 = choice("s1e3", "2");
    return {
        {1, {episode("s1e1")}},
        {2, {episode("s1e4")}},
        {3, {episode("s1e5")}},
        {4, {episode("s1e6")}},
        {5, {episode("s1e7")}},
        {6, {episode("s1e8")}},
        {7, {statistic("rosie", 3)}},
        {8, {statistic("sarge", 3)}},
        {9, {statistic("lacie", 3)}},
        {10, {minigame("zizizOzod", "maxCombo", 5)}},
        {11, {minigame("zizizOzod", "maxCombo", 10)}},
        {12, {s1e3Scene2, minigame("zizizOzod", "maxCombo", 20)}},
        {13, {minigame("zizizOzod", "asteroids", 25)}},
        {14, {minigame("zizizOzod", "asteroids", 50)}},
        {15, {minigame("zizizOzod", "asteroids", 100)}},
        {16, {minigame("zizizOzod", "asteroids", 200)}},
        {17, {s1e3Scene2, minigame("zizizOzod", "asteroids", 300)}},
        {18, {s1e3Scene2, minigame("zizizOzod", "asteroids", 400)}},
        {20, {statistic("ein", 3)}},
        {21, {episode("s1e6"), statistic("ein", 3)}},
        {22, {episode("s1e8"), statistic("ein", 3)}},
        {23, {episode("s1e10"), statistic("ein", 3)}},
        {25, {episode("s2e2")}},
        {26, {episode("s2e4")}},
        {27, {episode("s2e6")}},
        {28, {episode("s2e8")}},
        {29, {episode("s2e10")}},
        {30, {episode("s2e12")}},
        {31, {episode("s2e1"), statistic("null", 3)}},
        {32, {episode("s2e5"), statistic("null", 3)}},
        {33, {episode("s2e11"), statistic("null", 3)}},
        {34, {minigame("zerUdav", "maxCombo", 25)}},
        {35, {minigame("zerUdav", "maxCombo", 50)}},
        {36, {minigame("zerUdav", "maxCombo", 100)}},
        {37, {episode("s2e1")}},
        {38, {episode("s2e3")}},
        {39, {episode("s2e5")}},
        {40, {episode("s2e7")}},
        {41, {episode("s2e9")}},
        {42, {episode("s2e12")}},
        {44, {episode("s2e12")}},
        {45, {episode("s2e12")}},
        {46, {episode("s2e12")}},
        {47, {episode("s2e12")}},
        {49, {episode("s3e1")}},
        {50, {episode("s3e3")}},
        {51, {episode("s3e4")}},
        {52, {episode("s3e5")}},
        {53, {episode("s3e7")}},
        {54, {episode("s3e11")}},
        {55, {minigame("ruzevuDuze", "maxLevel", 1)}},
        {56, {minigame("ruzevuDuze", "maxLevel", 2)}},
        {57, {minigame("ruzevuDuze", "maxLevel", 3)}},
        {58, {episode("s3e2")}},
        {59, {episode("s3e8")}},
        {60, {episode("s3e10")}},
        {61, {episode("s3e2")}},
        {62, {episode("s3e4")}},
        {63, {episode("s3e5")}},
        {64, {episode("s3e6")}},
        {65, {episode("s3e13")}},
        {66, {episode("s3e6")}},
        {68, {episode("s3e2")}},
        {69, {episode("s3e4")}},
        {70, {episode("s3e6")}},
        {71, {episode("s3e8")}},
    };
}

} // namespace

std::span<const UnlockRule> unlockRules()
{
    // Built on the first call and not changed afterwards, which keeps the returned span valid for
    // later callers.
    static const std::vector<UnlockRule> rules = buildRules();
    return rules;
}

// Tests one condition without changing the state. Flags, statistics and minigame values are looked
// up from the state itself, the other kinds in its strict choices.
bool holds(const Condition& condition, const json& state)
{
    const json& strict = orEmpty(member(state, "choices_strict"));
    switch (condition.kind) {
    case ConditionKind::episode:
        return isDone(strict, condition.subject);
    case ConditionKind::flag:
        return flagSet(state, condition.subject);
    case ConditionKind::statistic:
    case ConditionKind::minigame: {
        const std::string_view field = condition.kind == ConditionKind::minigame ? condition.field : "";
        const json* value = statisticValue(state, condition.subject, field);
        // A value that is absent fails the condition, and reaching the amount is enough: 3 meets
        // an amount of 3. The stored value has to be a number, or the conversion throws.
        return value && value->get<double>() >= condition.amount;
    }
    case ConditionKind::choice:
        // Any recorded value counts here; `choiceValue` below is the kind that compares it.
        return choiceAt(strict, condition.subject, condition.field) != nullptr;
    case ConditionKind::choiceValue:
        return choiceIs(strict, condition.subject, condition.field, condition.value);
    }
    // Reached only by a kind outside the cases above, which then counts as not met.
    return false;
}

// One pass is enough, because no rule in the table depends on another entry being open.
std::vector<int> unlockEntries(json& state)
{
    std::vector<int> opened;
    json& unlocked = table(state, "unlocked");
    for (const UnlockRule& rule : unlockRules()) {
        const std::string key = std::to_string(rule.entry);
        // Skipping open entries also keeps the returned list down to what is new in this call.
        if (isSet(unlocked, key))
            continue;
        bool all = true;
        for (const Condition& condition : rule.conditions) {
            if (!holds(condition, state)) {
                all = false;
                break;
            }
        }
        if (!all)
            continue;
        unlocked[key] = true;
        opened.push_back(rule.entry);
    }
    // The flag is only ever raised here; a call that opens nothing leaves it as it was.
    if (!opened.empty())
        table(state, "flags")["unlocked"] = true;
    return opened;
}

// Each hint names the part of a rule that is still to do once its episode or choice part is met.
// Entry 32, for example, needs s2e5 and three NULL choices, so after s2e5 only the choices are
// left to mention. Whether the entry is already open is not checked.
std::vector<HintChange> hintChanges(const json& state)
{
    const json& strict = orEmpty(member(state, "choices_strict"));
    std::vector<HintChange> changes;
    if (choiceAt(strict, "s1e3", "2")) {
        changes.push_back({12, "Get a combo of 20 in Ziziz Ozod."});
        changes.push_back({17, "Shoot 300 asteroids."});
        changes.push_back({18, "Shoot 400 asteroids."});
    }
    if (isDone(strict, "s2e5"))
        changes.push_back({32, "Choose NULL three times."});
    if (isDone(strict, "s2e11"))
        changes.push_back({33, "Choose NULL three times."});
    return changes;
}

void applyHints(const std::vector<HintChange>& changes, std::vector<core::Unlockable>& unlockables)
{
    for (const HintChange& change : changes) {
        // Entry 12 is at index 11. An entry of 0 would wrap to a huge index and fail the size
        // check below.
        const auto index = static_cast<std::size_t>(change.entry - 1);
        if (index < unlockables.size())
            unlockables[index].toUnlock = change.toUnlock;
    }
}

// The hints are worked out again on each call because they live only in memory, while the opened
// entries go out with the state. The save happens even when nothing new was opened.
void unlock(core::Data& data)
{
    if (!data.state.is_object())
        return;
    unlockEntries(data.state);
    applyHints(hintChanges(data.state), data.unlockables);
    data.saveState();
}

void unlock(core::Game& game)
{
    unlock(game.data);
}

} // namespace progression
