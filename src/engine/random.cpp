#include "engine/random.hpp"

#include <utility>

namespace engine {

int Random::range(int m, int n)
{
    if (m > n)
        std::swap(m, n);
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(n) - m) + 1;
    // Rejection keeps every value equally likely (a plain modulo would favour the low ones).
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do
        draw = m_engine();
    while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(m) + static_cast<std::int64_t>(draw % span));
}

double Random::fraction()
{
    return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; // 53 random bits: always below 1
}

} // namespace engine
