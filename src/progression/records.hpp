#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/fields.hpp"

// Read helpers over the save's JSON for the rule engine. A save is never validated on load, so every
// helper treats an absent key, or a value of the wrong type, as off and never throws.
namespace progression {

using nlohmann::json;

// Draws a whole number from low to high, both included, from the program's one seeded generator.
using Draw = std::function<int(int low, int high)>;

// The value, or an empty object for a missing one, so lookups can chain.
const json& orEmpty(const json* value);

// The member `key` of an object, or nullptr when `table` is not an object or lacks it.
const json* member(const json& table, std::string_view key);

// The data store's own field helpers: `table` makes a keyed table on the spot, `number` falls back.
using core::number;
using core::table;

// A switch holds when present and neither null nor false (an old save may carry a number).
bool isSet(const json& table, std::string_view key);

// `flags` of a state or settings document.
bool flagSet(const json& document, std::string_view name);

// The value stored at `scene` ("1", "2", ...) of the choice record of `episode`, or nullptr.
const json* choiceAt(const json& choices, std::string_view episode, std::string_view scene);

// True when the stored choice is the text `value`.
bool choiceIs(const json& choices, std::string_view episode, std::string_view scene, std::string_view value);

// "s" + season + "e" + episode.
std::string episodeFlag(int season, int episode);

// The number at `stats`[name] (field empty) or `minigame`[name][field] of a state, or nullptr.
const json* statisticValue(const json& state, std::string_view name, std::string_view field = {});

// An episode is done when its choice record exists and has `completed` set.
bool isDone(const json& choices, std::string_view episode);

} // namespace progression
