#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The one seeded random generator of the game (start-up seeds it; --seed makes runs repeatable).
class Random
{
  public:
    explicit Random(std::uint64_t seed = 5489u) : m_engine(seed) {}
    void seed(std::uint64_t seed) { m_engine.seed(seed); }

    /// A whole number from m to n, both included (the two may come in either order).
    int range(int m, int n);
    /// A whole number from 1 to n (1 when n < 1).
    int upTo(int n) { return range(1, n < 1 ? 1 : n); }
    /// A fraction in [0, 1).
    double fraction();

  private:
    std::mt19937_64 m_engine;
};

} // namespace engine
