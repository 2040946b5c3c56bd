#pragma once

#include <nlohmann/json.hpp>

#include "progression/records.hpp"

namespace core {
struct Data;
struct Game;
} // namespace core

// Simulation of a whole season for a player who skips it or enters the next season with gaps: the
// missing choices are drawn from the season's table, and the season's flags and counters are reset as
// they stand at the start of the next season.
namespace progression {

using nlohmann::json;

// The season's choices, {"s1e1": {"1": "ein"}, ...}, with every random name drawn now. Season 1 or 2.
json seasonTable(int season, const Draw& draw);

// Flags, ship condition and day count as the next season starts. `copyFlags` is the copy's `flags` or null.
void resetSeason(int season, json& state, json& settings, const json* copyFlags, int weekday);

// Completes every record of `seasonChoices` in the state's `choices`, keeping each value already there.
void fillChoices(json& state, const json& seasonChoices);

// Takes over every episode record of the season that is missing or unfinished in the state while the
// copy's choices hold one (what both callers do before simulating).
void takeFromCopy(int season, json& state, const json& copyChoices);

// Completes a season before the next one starts: the copy's records first, then `simulate`, then NEW
// GAME+ ends unless the season about to start was finished before (the settings are saved). Run by
// `next` entering season 2 or 3, and by the shop's season skips.
void prepareSeason(core::Data& data, int season, const Draw& draw);
void prepareSeason(core::Game& game, int season);

// The data store's `simulate`: table, reset, fill, save state and settings, and write copy.json when
// none exists yet.
void simulate(core::Data& data, int season, const Draw& draw);
void simulate(core::Game& game, int season);

} // namespace progression
