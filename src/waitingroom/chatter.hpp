#pragma once

// The rules of the waiting room's channel chatter that need no screen: which chatter items belong to the
// current wait, which of them are key items, and how the pause before the first line is chosen.

#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/content.hpp"

namespace waitingroom {

// The chatter controller's `database`: the items of this wait, key items (a single episode or scene
// number) played before the common ones.
struct ChatterDatabase
{
    std::vector<core::ChatterItem> key;
    std::vector<core::ChatterItem> common;

    bool empty() const { return key.empty() && common.empty(); }
};

// A whole number from m to n inclusive (the engine's generator; tests fix it).
using PickFn = std::function<int(int, int)>;

// Whether one condition holds for the state: a decision S-E-N-name compares the saved choice of episode
// "s" S "e" E at scene N (an episode without choices has none there); anything else is a state flag.
// A negated condition holds exactly when its plain form does not.
bool conditionHolds(const core::ChatterCondition& condition, const nlohmann::json& state);

// Whether an item plays in this wait: not heard yet (`played` of `chatter`), the current season, episode
// and scene each inside the item's range, and every condition holding.
bool belongs(const core::ChatterItem& item, const nlohmann::json& state);

// `populate`: the items that belong, split into key and common items, each list shuffled. On a fresh
// schedule (`next` of `chatter` is 10000) without a key item, `next` becomes 240000 to 360000 ms, so the
// first common line waits four to six minutes. The state is changed in memory only.
ChatterDatabase populate(const std::vector<core::ChatterItem>& items, nlohmann::json& state, const PickFn& pick);

// `next` of the state's `chatter`: ms before the first line, also the scale of the pause between items.
double chatterNext(const nlohmann::json& state);

} // namespace waitingroom
