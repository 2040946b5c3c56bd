/*
 * Holds the registry that maps a draw name to its painter, along with helpers that painters share:
 * a colour lookup, the position of a sheet frame and two backdrop layers. Registration code fills
 * the map through the reference it gets back, and later lookups read that same map. Both backdrop
 * layers take their randomness from the caller's seed and add to whatever the canvas already
 * holds.
 */
#include "painters.hpp"

#include "rng.hpp"

#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace assetgen {

// The map is built on the first call, so registration does not depend on the order in which static
// objects start.
std::map<std::string, Painter>& painters()
{
    static std::map<std::string, Painter> table;
    return table;
}

Color crewColor(const std::string& key)
{
    static const std::map<std::string, Color> colors = {
        {"anti", {0.88f, 0.3f, 0.85f}},
        {"antidata", {0.9f, 0.31f, 0.87f}},
        {"black", {0, 0, 0}},
        {"ebuishi", {1, 1, 1}},
        {"ein", {0.77f, 0.8f, 0.8f}},
        {"god", {0.98f, 0.74f, 1}},
        {"gold", {0.75f, 0.75f, 0.2f}},
        {"kaking", {1, 1, 1}},
        {"lacie", {0.62f, 0.8f, 0.84f}},
        {"laciefake", {0.62f, 0.8f, 0.84f}},
        {"lcd", {0.9f, 0.9f, 0.7f}},
        {"null", {0.97f, 0.76f, 0.09f}},
        {"rosie", {1, 0.35f, 0.4f}},
        {"sarge", {0.34f, 0.8f, 0.39f}},
        {"white", {1, 1, 1}},
        {"yellow", {1, 1, 0}},
    };
    auto it = colors.find(key);
    return it != colors.end() ? it->second : Color{1, 1, 1};
}

Frame frameOrigin(const ImageJob& job, int index)
{
    // The clamp avoids a division by zero when a frame is wider than the sheet. With a 400-unit
    // sheet and 100-unit frames, index 5 lands in column 1, row 1.
    int cols = std::max(1, job.sheet.columns(job.w));
    return {static_cast<float>((index % cols) * job.sheet.frameW),
            static_cast<float>((index / cols) * job.sheet.frameH)};
}

void starfield(Canvas& c, uint32_t seed, float density, float period, float brightness)
{
    // Three layers of stars: many faint dots, fewer bright ones, a few with a cross glint.
    Rng rng(seed);
    float area = c.width() * c.height();
    int count = static_cast<int>(area * density / 100.f);
    float px = 1.f / c.scale();
    for (int i = 0; i < count; ++i) {
        float x = rng.range(0, c.width()), y = rng.range(0, c.height());
        float b = rng.uniform();
        // Squaring favours faint stars: at brightness 1 a draw of 0.5 gives 0.25, and a glint
        // needs a draw above about 0.87.
        b = b * b * brightness;
        float hue = rng.uniform();
        Color col = hue < 0.15f ? rgb(0.7f, 0.8f, 1) : (hue > 0.9f ? rgb(1, 0.85f, 0.7f) : rgb(0.95f, 0.95f, 1));
        float size = b > 0.6f ? 1.5f : 1.f;
        // With a period of 750, a star at 748 also gets a copy at -2, so its glint shows on both
        // sides of the seam.
        for (float dx : {0.f, -period, period}) {
            if (period <= 0 && dx != 0)
                continue;
            float sx = x + dx;
            if (sx < -4 || sx > c.width() + 4)
                continue;
            c.rect(std::floor(sx), std::floor(y), std::max(size, px), std::max(size, px),
                   withAlpha(col, 0.35f + 0.65f * b));
            if (b > 0.75f) {
                c.rect(std::floor(sx) - 1.5f, std::floor(y) + size / 2 - 0.25f, 3 + size, 0.5f,
                       withAlpha(col, 0.5f * b));
                c.rect(std::floor(sx) + size / 2 - 0.25f, std::floor(y) - 1.5f, 0.5f, 3 + size,
                       withAlpha(col, 0.5f * b));
                c.glow(sx + size / 2, y + size / 2, 5, col, 0.3f * b);
            }
        }
    }
}

void nebula(Canvas& c, uint32_t seed, Color a, Color b, float scale, float strength, float period)
{
    // Tiling needs a whole number of noise cells per period, so the scale is bent to fit: 750 /
    // 200 rounds to 4 cells of 187.5 units.
    int cells = period > 0 ? std::max(1, static_cast<int>(std::lround(period / scale))) : 0;
    float cellScale = period > 0 ? period / cells : scale;
    c.each([&](float x, float y, Color under) {
        float n = fbm(x / cellScale, y / cellScale, seed, 5, cells);
        float m = fbm(x / cellScale + 17.3f, y / cellScale * 1.3f, seed + 99, 4, cells);
        // Noise under 0.42 adds nothing, which leaves open sky between the clouds; 0.62 gives 0.44
        // times the strength.
        float k = std::max(0.f, n - 0.42f) * 2.2f * strength;
        Color neb = mix(a, b, std::clamp(m * 1.4f - 0.2f, 0.f, 1.f));
        return Color{under.r + neb.r * k, under.g + neb.g * k, under.b + neb.b * k,
                     std::max(under.a, std::min(1.f, k))};
    });
}

} // namespace assetgen
