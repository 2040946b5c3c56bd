/*
 * Picks the chatter for one wait from the full list and sets the pause before it starts. populate
 * passes each item through belongs, which in turn asks conditionHolds about every condition, then
 * shuffles what is left.
 */
#include "waitingroom/chatter.hpp"

#include "core/fields.hpp"
#include "core/utility.hpp"

namespace waitingroom {

using core::Json;

namespace {

constexpr double kFreshNext = 10000; // what every new schedule writes into `next`

} // namespace

bool conditionHolds(const core::ChatterCondition& condition, const Json& state)
{
    bool plain = condition.isDecision()
                     ? core::choice(state, core::makeEpisodeFlag(condition.season, condition.episode),
                                    condition.scene) == condition.decision
                     : core::flag(state, condition.flag);
    return condition.negated ? !plain : plain;
}

bool belongs(const core::ChatterItem& item, const Json& state)
{
    // A heard item is out whatever its ranges and conditions say.
    if (core::truthy(core::field(core::field(core::field(state, "chatter"), "played"), item.id)))
        return false;
    if (!item.season.contains(core::seasonNumber(state)) || !item.episode.contains(core::episodeNumber(state)) ||
        !item.scene.contains(core::sceneNumber(state)))
        return false;
    // An item without conditions passes here on its ranges alone.
    for (const auto& condition : item.flags)
        if (!conditionHolds(condition, state))
            return false;
    return true;
}

// A missing `next` reads as 10000, so it counts as a fresh schedule too.
double chatterNext(const Json& state)
{
    return core::number(core::field(state, "chatter"), "next", kFreshNext);
}

ChatterDatabase populate(const std::vector<core::ChatterItem>& items, Json& state, const PickFn& pick)
{
    ChatterDatabase database;
    for (const auto& item : items) {
        if (!belongs(item, state))
            continue;
        (item.keyItem() ? database.key : database.common).push_back(item);
    }
    database.key = utility::shuffleTable(database.key, pick);
    database.common = utility::shuffleTable(database.common, pick);
    // Once the longer pause is written, the comparison fails on later calls, so the wait is drawn
    // once per schedule. With a key item `next` stays 10000, ten seconds.
    if (chatterNext(state) == kFreshNext && database.key.empty())
        core::table(state, "chatter")["next"] = pick(240000, 360000);
    return database;
}

} // namespace waitingroom
