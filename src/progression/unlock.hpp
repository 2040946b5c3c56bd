#pragma once

#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "progression/condition.hpp"

namespace core {
struct Data;
struct Game;
struct Unlockable;
} // namespace core

// Unlocking of the ship's log: each entry opens when the player's own progress (the strict choices, the
// crew statistics and the minigame records) meets its rule.
namespace progression {

using nlohmann::json;

struct UnlockRule
{
    int entry;
    std::vector<Condition> conditions;
};

// A hint that replaces the `toUnlock` text of a still locked log entry.
struct HintChange
{
    int entry;
    std::string_view toUnlock;
};

// The 66 rules in entry order. Entries 19, 24, 43, 48, 67 and 72 are the log's page arrows and have none.
std::span<const UnlockRule> unlockRules();

// Statistics and minigame values must reach the condition's amount.
bool holds(const Condition& condition, const json& state);

// Records every newly earned entry in `unlocked` (as "7": true) and sets the flag `unlocked` when there is
// one. Entries recorded true are never unlocked again; entries stored false (the debug panel) are.
// Returns the entries unlocked by this call.
std::vector<int> unlockEntries(json& state);

// The hint replacements the state calls for, in entry order.
std::vector<HintChange> hintChanges(const json& state);

// Replaces the hints in the loaded unlockables (positions from 1), in memory only.
void applyHints(const std::vector<HintChange>& changes, std::vector<core::Unlockable>& unlockables);

// The data store's `unlock`: the rules, then the hints in the loaded content table, then the save.
void unlock(core::Data& data);
void unlock(core::Game& game);

} // namespace progression
