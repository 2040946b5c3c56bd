/*
 * Reads and writes single fields of the JSON documents, whatever shape those are in. Reads chain
 * through field, which answers a shared null for anything missing, so a long path of names ends in
 * a fallback instead of an exception. Writes chain through table, which makes each level on the
 * way. The helpers for flags, choices and the episode are such chains with fixed names.
 */
#include "core/fields.hpp"

#include <cmath>
#include <limits>

#include "engine/numbers.hpp"

namespace core {

namespace {

const Json& none()
{
    // Static, so that the reference handed out outlives the call.
    static const Json null;
    return null;
}

} // namespace

const Json& field(const Json& table, std::string_view key)
{
    if (!table.is_object())
        return none();
    auto it = table.find(key);
    // Refers into the document itself, so it must not be kept once that entry is replaced or
    // erased.
    return it == table.end() ? none() : *it;
}

Json& table(Json& parent, std::string_view key)
{
    if (!parent.is_object())
        parent = Json::object();
    Json& value = parent[std::string(key)];
    // A string, number or list found here is discarded to make room for the table.
    if (!value.is_object())
        value = Json::object();
    return value;
}

bool truthy(const Json& value)
{
    // Only null and false fail: 0, an empty string and an empty table all count as true.
    return !value.is_null() && !(value.is_boolean() && !value.get<bool>());
}

std::string text(const Json& table, std::string_view key, std::string_view fallback)
{
    const Json& value = field(table, key);
    return value.is_string() ? value.get<std::string>() : std::string(fallback);
}

double number(const Json& table, std::string_view key, double fallback)
{
    const Json& value = field(table, key);
    return value.is_number() ? value.get<double>() : fallback;
}

Json numberValue(double value)
{
    const double whole = std::round(value);
    // 3.0 is stored as 3 and 2.5 stays as it is. NaN fails the equality and infinity the bound,
    // which lies below 2^53, where doubles still hold each whole number exactly.
    if (whole == value && std::abs(whole) < 9.0e15)
        return static_cast<std::int64_t>(whole);
    return value;
}

std::int64_t integer(const Json& table, std::string_view key, std::int64_t fallback)
{
    // Floats round down, not towards zero: 2.9 reads as 2 and -1.5 as -2.
    const Json& value = field(table, key);
    // A moment written as 1.7e9 still reads; NaN falls back, and values beyond the range saturate
    // (a bonus of 1e308 or 2^63 seconds is the most there is, not undefined behaviour).
    if (value.is_number_float())
        return engine::saturatingCast<std::int64_t>(std::floor(value.get<double>()), fallback);
    return engine::jsonInteger<std::int64_t>(value, fallback);
}

bool flag(const Json& document, std::string_view name)
{
    return truthy(field(field(document, "flags"), name));
}

void setFlag(Json& document, std::string_view name, bool on)
{
    table(document, "flags")[std::string(name)] = on;
}

void clearFlag(Json& document, std::string_view name)
{
    // Checked first, so that clearing a flag never creates the table, as setting one does.
    if (document.is_object() && field(document, "flags").is_object())
        document["flags"].erase(std::string(name));
}

std::string sceneKey(int scene)
{
    // JSON table keys are strings, so scene 2 is stored under "2".
    return std::to_string(scene);
}

std::string choice(const Json& document, std::string_view episodeFlag, int scene, std::string_view records)
{
    return text(field(field(document, records), episodeFlag), sceneKey(scene));
}

void setChoice(Json& document, std::string_view episodeFlag, int scene, std::string_view decision,
               std::string_view records)
{
    table(table(document, records), episodeFlag)[sceneKey(scene)] = std::string(decision);
}

bool completed(const Json& document, std::string_view episodeFlag, std::string_view records)
{
    // "completed" sits beside the scene keys in the episode's table and cannot clash with them, as
    // those are numbers.
    return truthy(field(field(field(document, records), episodeFlag), "completed"));
}

const Json& episode(const Json& state)
{
    return field(state, "episode");
}

std::string episodeFlag(const Json& state)
{
    return text(episode(state), "flag", "s1e1");
}

std::string rawFlag(const Json& state)
{
    // Falls back twice: to the episode's `flag`, then to "s1e1".
    return text(episode(state), "rawFlag", episodeFlag(state));
}

namespace {

int smallNumber(const Json& state, std::string_view key)
{
    std::int64_t n = integer(episode(state), key, 1);
    // Compared in 64 bits before narrowing. A value out of range becomes 1, not the nearest limit:
    // 0, -4 and 3000000000 all give 1.
    return n < 1 || n > std::numeric_limits<int>::max() ? 1 : static_cast<int>(n);
}

} // namespace

int seasonNumber(const Json& state)
{
    return smallNumber(state, "seasonNumber");
}

int episodeNumber(const Json& state)
{
    return smallNumber(state, "episodeNumber");
}

int sceneNumber(const Json& state)
{
    return smallNumber(state, "sceneNumber");
}

std::string makeEpisodeFlag(int season, int episode)
{
    std::string flag = "s";
    flag += std::to_string(season);
    flag += 'e';
    flag += std::to_string(episode);
    return flag;
}

bool foldBonusTime(Json& state)
{
    Json& record = table(state, "episode");
    const std::int64_t bonus = integer(record, "bonusTime");
    if (bonus <= 0)
        return false;
    // With a bonus of 300, a time of 1000 becomes 700 and a time of 200 becomes 0.
    const std::int64_t time = integer(record, "time");
    record["time"] = time <= bonus ? 0 : time - bonus; // never below 0, and no overflow on the way
    // Cleared so that a second call finds nothing to subtract and returns false.
    record["bonusTime"] = 0;
    return true;
}

} // namespace core
