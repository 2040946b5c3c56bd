#pragma once
// Deterministic randomness: every picture and sound seeds its own generator from its name, so the
// tree comes out byte for byte the same on every run and every machine.

#include <cmath>
#include <cstdint>
#include <string>

namespace assetgen {

inline uint64_t hashString(const std::string& s, uint64_t seed = 1469598103934665603ull)
{
    uint64_t h = seed;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

inline uint32_t hash32(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

inline uint32_t hash2(int x, int y, uint32_t seed)
{
    return hash32(static_cast<uint32_t>(x) * 73856093u ^ hash32(static_cast<uint32_t>(y) * 19349663u ^ seed));
}

class Rng
{
  public:
    explicit Rng(uint64_t seed) : m_s(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    explicit Rng(const std::string& name) : Rng(hashString(name)) {}
    uint64_t next()
    {
        uint64_t z = (m_s += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    float uniform() { return static_cast<float>((next() >> 40) * (1.0 / 16777216.0)); } // [0, 1)
    float range(float a, float b) { return a + (b - a) * uniform(); }
    int integer(int a, int b) { return a + static_cast<int>(next() % static_cast<uint64_t>(b - a + 1)); } // [a, b]
    bool chance(float p) { return uniform() < p; }

  private:
    uint64_t m_s;
};

// Value noise on a lattice, smooth, in [0, 1]. With a period (lattice cells), it tiles along x: the
// backdrops wrap at 750 units, so their noise repeats exactly across the seam.
inline float valueNoise(float x, float y, uint32_t seed, int periodX = 0)
{
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    auto wrap = [periodX](int v) { return periodX > 0 ? ((v % periodX) + periodX) % periodX : v; };
    auto v = [&](int a, int b) { return (hash2(wrap(a), b, seed) & 0xffffff) / 16777215.f; };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = v(xi, yi) + (v(xi + 1, yi) - v(xi, yi)) * sx;
    float b = v(xi, yi + 1) + (v(xi + 1, yi + 1) - v(xi, yi + 1)) * sx;
    return a + (b - a) * sy;
}

// Fractal noise: octaves of value noise, each twice as fine. periodX is the lattice period of the
// first octave (0 = no tiling); finer octaves keep tiling because their periods double too.
inline float fbm(float x, float y, uint32_t seed, int octaves = 4, int periodX = 0)
{
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + i * 1013u, periodX);
        norm += amp;
        x *= 2;
        y *= 2;
        periodX *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

} // namespace assetgen
