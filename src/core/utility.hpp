#pragma once

// Small helpers shared by every module: random identifiers, string splitting and shuffles.
// Random numbers come from a `pick(m, n)` callable that returns a whole number from m to n inclusive
// (the engine's generator), so tests can fix the sequence.

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/random.hpp"

namespace utility {

template <class F>
concept Pick = std::invocable<F&, int, int> && std::convertible_to<std::invoke_result_t<F&, int, int>, int>;

// The engine's generator as a pick: utility::hash(utility::picker(engine.random())).
inline auto picker(engine::Random& random)
{
    return [&random](int m, int n) { return random.range(m, n); };
}

// A deep copy. Our tables are values, so copying is construction; kept so call sites say what they mean.
template <class T> T copy(const T& value)
{
    return value;
}

// `length` random printable ASCII characters (codes 32 to 126); nothing when the length is below 1.
// Repeats are possible and go unnoticed by the callers, which use these as sprite and timer keys.
template <Pick F> std::optional<std::string> hash(F&& pick, int length = 8)
{
    if (length < 1)
        return std::nullopt;
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        out.push_back(static_cast<char>(pick(32, 126)));
    return out;
}

// The pieces of `text` between literal occurrences of `separator`, empty pieces included, appended to
// `output`: "a, b, , c" by ", " gives a, b, "", c; "" gives one empty piece. An empty separator splits
// nothing (the whole text is one piece).
std::vector<std::string> splitString(std::string_view text, std::string_view separator,
                                     std::vector<std::string> output = {});
inline std::vector<std::string> splitString(const std::string& text, std::string_view separator,
                                            std::vector<std::string> output = {})
{
    return splitString(std::string_view(text), separator, std::move(output));
}
inline std::vector<std::string> splitString(const char* text, std::string_view separator,
                                            std::vector<std::string> output = {})
{
    return splitString(std::string_view(text), separator, std::move(output));
}
// The same for a decoded JSON value: anything that is not a string gives a new empty list.
std::vector<std::string> splitString(const nlohmann::json& text, std::string_view separator,
                                     std::vector<std::string> output = {});

// A shuffled copy of the list (Fisher-Yates from the end, r from 1 to i); the input is unchanged.
template <class T, Pick F> std::vector<T> shuffleTable(const std::vector<T>& list, F&& pick)
{
    std::vector<T> out = list;
    for (int i = static_cast<int>(out.size()); i >= 2; --i) {
        int r = pick(1, i);
        std::swap(out[static_cast<std::size_t>(i - 1)], out[static_cast<std::size_t>(r - 1)]);
    }
    return out;
}

// The entries of a keyed table in a random order of keys. The entries are the input's own (pointers into
// it), not copies; the input must outlive the result.
template <class Map, Pick F> std::vector<const typename Map::value_type*> shuffleKeyTable(const Map& table, F&& pick)
{
    std::vector<const typename Map::value_type*> entries;
    entries.reserve(table.size());
    for (const auto& entry : table)
        entries.push_back(&entry);
    return shuffleTable(entries, pick);
}

} // namespace utility
