#pragma once

// Safe reading and writing of the JSON documents of the data store (settings, state, copy). A save may be
// old, hand-edited or half-repaired: every reader here treats an absent key or a value of the wrong type as
// off / empty / the fallback and never throws. Writers replace a wrong-typed container by a fresh table.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace core {

using Json = nlohmann::json;

// The value under `key` of a table, or null when the table is not an object or lacks the key.
const Json& field(const Json& table, std::string_view key);
// The table under `key`, made on the spot when absent or not an object (a string where a table belongs
// becomes an empty table).
Json& table(Json& parent, std::string_view key);

// Switches count as the save's and the content's tables use them: anything but absent, null and false is on.
bool truthy(const Json& value);

std::string text(const Json& table, std::string_view key, std::string_view fallback = "");
double number(const Json& table, std::string_view key, double fallback = 0);
std::int64_t integer(const Json& table, std::string_view key, std::int64_t fallback = 0);
// A counter as the save writes it: a whole number stays whole (8, not 8.0).
Json numberValue(double value);

// Flags of `flags` of a document (state, settings or copy): flag(state, "metRez").
bool flag(const Json& document, std::string_view name);
void setFlag(Json& document, std::string_view name, bool on = true);
void clearFlag(Json& document, std::string_view name);

// Scene keys are written as text: scene 2 is "2".
std::string sceneKey(int scene);

// Choice records of `choices` or `choices_strict` of a document: choice(state, "s1e2", 2) is "sarge".
// "" when the episode or scene has no decision (or the record is of the wrong form).
std::string choice(const Json& document, std::string_view episodeFlag, int scene,
                   std::string_view records = "choices");
void setChoice(Json& document, std::string_view episodeFlag, int scene, std::string_view decision,
               std::string_view records = "choices");
bool completed(const Json& document, std::string_view episodeFlag, std::string_view records = "choices");

// The current episode record `episode` of a state and its common fields.
const Json& episode(const Json& state);
std::string episodeFlag(const Json& state); // "s1e1" when missing
std::string rawFlag(const Json& state);     // falls back to the episode flag
int seasonNumber(const Json& state);        // 1 when missing
int episodeNumber(const Json& state);       // 1 when missing
int sceneNumber(const Json& state);         // 1 when missing

// Bonus seconds still owed come off the wait at once: the episode's `time` drops by its `bonusTime`
// (never below 0) and `bonusTime` becomes 0. False when nothing was owed. Start-up, the summary and the
// menu's return to the title all fold it this one way.
bool foldBonusTime(Json& state);

// "s" + season + "e" + episode.
std::string makeEpisodeFlag(int season, int episode);

} // namespace core
