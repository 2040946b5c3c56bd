#pragma once

// Numbers from outside (a save, a schedule, a script's argument) taken in without undefined behaviour:
// text is parsed with a bound instead of throwing, and a value too large for its type saturates.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

/// value in T's range: beyond it the nearest end, NaN gives fallback.
template <std::integral T> T saturatingCast(double value, T fallback = 0)
{
    if (std::isnan(value))
        return fallback;
    // The ends as doubles: max rounds up to 2^63 (for 64 bits), so >= catches everything beyond.
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double high = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= low)
        return std::numeric_limits<T>::min();
    if (value >= high)
        return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

/// A JSON number as T, saturating (a badge of 1e300, a count of 2^64 - 1); fallback when not a number.
template <std::integral T> T jsonInteger(const nlohmann::json& value, T fallback = 0)
{
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        constexpr auto high = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        return n > high ? std::numeric_limits<T>::max() : static_cast<T>(n);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if constexpr (sizeof(T) < sizeof(std::int64_t) || std::is_unsigned_v<T>) {
            if (std::cmp_less(n, std::numeric_limits<T>::min()))
                return std::numeric_limits<T>::min();
            if (std::cmp_greater(n, std::numeric_limits<T>::max()))
                return std::numeric_limits<T>::max();
        }
        return static_cast<T>(n);
    }
    if (value.is_number_float())
        return saturatingCast<T>(value.get<double>(), fallback);
    return fallback;
}

/// A JSON number as a float, clamped to the float range (a colour of 1e300 is the brightest there is, not
/// undefined behaviour); fallback when not a number.
inline float jsonFloat(const nlohmann::json& value, float fallback = 0)
{
    if (!value.is_number())
        return fallback;
    return static_cast<float>(std::clamp(value.get<double>(), static_cast<double>(std::numeric_limits<float>::lowest()),
                                         static_cast<double>(std::numeric_limits<float>::max())));
}

/// The decimal number that is the whole of text ("12", "-0.5", "3e2"), or nothing: malformed, or too
/// large for a double (a run of 309 digits). Never throws.
inline std::optional<double> parseNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

/// The whole number that is the whole of text, within T's range, or nothing. Never throws.
template <std::integral T> std::optional<T> parseWhole(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    T value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace engine
