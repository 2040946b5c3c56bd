// The scene: scrolling backdrops, the ships' interiors, the big-screen pictures and the effects.

#include "painters.hpp"
#include "rng.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

void portraitInto(Canvas& c, const std::string& name, const std::string& variant, float x, float y, float size,
                  bool hologram);

namespace {

const Color kSpace = hex(0x05070f);

// A horizon band and ground for the still planet-side backdrops.
void hills(Canvas& c, float base, float amp, float freq, uint32_t seed, Paint paint, float period)
{
    int cells = std::max(1, static_cast<int>(std::lround(period / freq)));
    float h = c.height();
    c.shape([=](float x, float y) {
        float top = base - amp * fbm(x / freq, 0.5f, seed, 3, cells);
        return top - y;
    },
            {0, 0, c.width(), h}, paint);
}

void backdrop(Canvas& c, const ImageJob& job)
{
    std::string n = job.arg("name");
    float w = c.width(), h = c.height();
    uint32_t seed = static_cast<uint32_t>(hashString(n));
    float period = w; // every scrolling backdrop wraps at its own width (750)
    auto spaceBase = [&](Color top, Color bottom) { c.fill(linear(0, 0, top, 0, h, bottom)); };
    if (n == "stars" || n == "fullStars" || n == "starfield") {
        spaceBase(hex(0x070b1c), hex(0x0b0714));
        nebula(c, seed, hex(0x3b2a78), hex(0x164a7a), 180, 0.55f, period);
        starfield(c, seed + 1, 5, period, 0.6f);
        starfield(c, seed + 2, 0.9f, period, 1.0f);
    } else if (n == "sky") {
        c.fill(linear(0, 0, hex(0x3d7fd6), 0, h, hex(0xa9d6ff)));
        nebula(c, seed, rgb(1, 1, 1), rgb(0.9f, 0.95f, 1), 90, 0.9f, period);
    } else if (n == "nightSky") {
        c.fill(linear(0, 0, hex(0x060a1e), 0, h, hex(0x1a2a4a)));
        starfield(c, seed, 4, period, 0.9f);
        nebula(c, seed + 3, hex(0x2dd4a0), hex(0x5a3ccf), 120, 0.35f, period);
        hills(c, h, 22, 90, seed, solid(hex(0x03050c)), period);
    } else if (n == "wormhole") {
        c.fill(solid(kSpace));
        int cells = 6;
        c.each([&](float x, float y, Color) {
            float u = x / period * cells, v = y / h;
            float n1 = fbm(u * 2 + v * 3, v * 4, seed, 4, cells * 2);
            float band = 0.5f + 0.5f * std::sin((u * 6.28318f / cells) * 3 + v * 9 + n1 * 6);
            Color a = hex(0x2a1a6e), b = hex(0x35d0ff), cc = hex(0xff5ad8);
            Color col = mix(mix(a, b, band), cc, std::max(0.f, n1 - 0.55f) * 2);
            return shade(col, 0.45f + 0.7f * band * (0.6f + 0.4f * std::sin(v * 3.14159f)));
        });
        starfield(c, seed + 1, 1, period, 0.8f);
    } else if (n == "blackhole") {
        spaceBase(hex(0x05040a), hex(0x0a0508));
        starfield(c, seed, 3, period, 0.7f);
        nebula(c, seed + 2, hex(0x7a2a10), hex(0xd07a20), 160, 0.5f, period);
    } else if (n == "blackholeLayer") {
        // The hole itself over the stars: an orange accretion disk around a black heart (transparent around it).
        float cx = w / 2, cy = h * 0.55f;
        c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, 170, 22)) - 6; }, {0, 0, w, h},
                linear(cx - 170, 0, hex(0xff7a2a), cx + 170, 0, hex(0xffe08a)), 0.9f);
        c.glow(cx, cy, 160, hex(0xff9a3a), 0.5f);
        c.circle(cx, cy, 34, rgb(0, 0, 0, 1));
        c.ring(cx, cy, 35, 2.5f, hex(0xffe6b0));
        c.shape([&](float x, float y) { return (y > cy ? 1e3f : std::fabs(sdEllipse(x, y, cx, cy, 170, 22)) - 5); },
                {0, 0, w, h}, solid(hex(0xffc070)), 0.8f);
    } else if (n == "bazaar") {
        spaceBase(hex(0x0d0a1f), hex(0x1f1030));
        starfield(c, seed, 2.5f, period, 0.7f);
        // Tethe Ring: the curve of a ring-station with stalls of light, tiling along its length.
        c.rect(0, h * 0.55f, w, h * 0.45f, hex(0x1c1a2e));
        c.rect(0, h * 0.55f, w, 2, hex(0x5a4a7a));
        Rng rng(seed);
        for (float x = 0; x < w; x += rng.range(28, 60)) {
            float bw = rng.range(14, 40), bh = rng.range(8, 26);
            c.rect(x, h * 0.55f - bh, bw, bh, hex(0x2a2540));
            Color lamp = rng.chance(0.5f) ? hex(0xffb347) : (rng.chance(0.5f) ? hex(0x5fd4ff) : hex(0xff6bd8));
            for (float lx = x + 3; lx < x + bw - 3; lx += 6)
                c.rect(lx, h * 0.55f - bh + 3, 3, 2, lamp);
            c.glow(x + bw / 2, h * 0.55f - bh / 2, bw, lamp, 0.25f);
        }
    } else if (n == "desert" || n == "earth" || n == "ocean" || n == "museum" || n == "wosabarika" ||
               n == "fullWosabarika" || n == "baratood") {
        // Still backdrops: one centred image that never moves.
        if (n == "desert") {
            c.fill(linear(0, 0, hex(0xf6a55a), 0, h, hex(0xffe0a0)));
            c.circle(w * 0.7f, h * 0.35f, 14, hex(0xfff4d0));
            hills(c, h * 0.85f, 28, 120, seed, linear(0, h * 0.5f, hex(0xd9823a), 0, h, hex(0x8a4a22)), period);
        } else if (n == "earth") {
            c.fill(solid(kSpace));
            starfield(c, seed, 3, 0, 0.8f);
            c.circle(w / 2, h + 520, 560, hex(0x2a6ad8));
            c.shape([&](float x, float y) { return std::hypot(x - w / 2, y - (h + 520)) - 560; }, {0, 0, w, h},
                    [&](float x, float y) {
                        float k = fbm(x / 60, y / 30, seed, 4);
                        return k > 0.55f ? hex(0x4aa860) : (k > 0.5f ? hex(0xe8e0c0) : hex(0x2a6ad8));
                    });
            c.shape([&](float x, float y) { return std::fabs(std::hypot(x - w / 2, y - (h + 520)) - 561) - 2; },
                    {0, 0, w, h}, solid(hex(0x9fd8ff)), 0.8f);
        } else if (n == "ocean") {
            c.fill(linear(0, 0, hex(0x0c2a4a), 0, h * 0.4f, hex(0x2a7aa8)));
            c.rect(0, h * 0.4f, w, h * 0.6f, linear(0, h * 0.4f, hex(0x0a4a7a), 0, h, hex(0x031a30)));
            Rng rng(seed);
            for (int i = 0; i < 90; ++i) {
                float x = rng.range(0, w), y = rng.range(h * 0.45f, h);
                c.rect(x, y, rng.range(6, 22), 1, rgb(0.6f, 0.9f, 1, 0.4f));
            }
            c.glow(w * 0.3f, h * 0.4f, 60, hex(0x6affd8), 0.4f);
        } else if (n == "museum") {
            c.fill(linear(0, 0, hex(0x2a2218), 0, h, hex(0x120e0a)));
            for (int i = 0; i < 9; ++i) {
                float x = 40 + i * 85.f;
                c.rect(x, 10, 30, h - 20, hex(0x3a3024));
                c.glow(x + 15, 14, 30, hex(0xffd9a0), 0.4f);
                c.rect(x + 5, h * 0.5f, 20, h * 0.3f, hex(0x5a4a38));
            }
        } else {
            // Wosabarika: the ocean world; baratood: the toll-moon.
            bool moon = n == "baratood";
            c.fill(solid(kSpace));
            starfield(c, seed, 3, 0, 0.8f);
            float r = n == "fullWosabarika" || moon ? h * 0.42f : h * 0.9f;
            float cx = w / 2, cy = n == "wosabarika" ? h * 1.2f : h / 2;
            Color a = moon ? hex(0xb0a090) : hex(0x2ad0c8), b = moon ? hex(0x4a4036) : hex(0x0a3a6a);
            c.circle(cx, cy, r, radial(cx - r * 0.4f, cy - r * 0.4f, r * 1.6f, a, b));
            c.shape([&](float x, float y) { return sdCircle(x, y, cx, cy, r); }, {0, 0, w, h},
                    [&](float x, float y) {
                        float k = fbm(x / (r * 0.3f), y / (r * 0.3f), seed, 4);
                        return moon ? withAlpha(hex(0x2a241e), k > 0.6f ? 0.5f : 0)
                                    : withAlpha(hex(0xe8fff8), k > 0.62f ? 0.6f : 0);
                    });
            c.glow(cx, cy, r * 1.15f, moon ? hex(0x806a50) : hex(0x3affe0), 0.25f);
            if (moon)
                for (int i = 0; i < 3; ++i)
                    c.rect(cx - r - 40 + i * 30, cy - 2 + i * 10, 18, 3, hex(0xffb347));
        }
    } else if (n == "fire") {
        c.fill(linear(0, 0, hex(0x2a0500), 0, h, hex(0x000000)));
        c.each([&](float x, float y, Color under) {
            float k = fbm(x / 40, y / 25 - 0.0f, seed, 5, static_cast<int>(period / 40));
            float heat = std::clamp((y / h) * 1.3f - 0.3f + (k - 0.5f) * 1.4f, 0.f, 1.f);
            Color col = heat > 0.75f ? hex(0xfff0a0) : (heat > 0.5f ? hex(0xff9a20) : (heat > 0.25f ? hex(0xc02a08) : under));
            return mix(under, col, std::min(1.f, heat * 1.6f));
        });
    } else {
        spaceBase(hex(0x070b1c), hex(0x0b0714));
        starfield(c, seed, 4, period, 0.8f);
    }
}

// The bridge of the Vantorel: a windscreen along the top shows the backdrop strip.
void bridge(Canvas& c, Color wall, Color trim, Color light, bool window, uint32_t seed)
{
    float w = c.width(), h = c.height();
    float winTop = 9.5f, winBottom = 97.5f; // where the 88-unit backdrop strip lies behind the ship
    c.rect(0, 0, w, h, linear(0, 0, wall, 0, h, shade(wall, 0.55f)));
    if (window) {
        c.blend = Blend::erase;
        c.polygon({40, winTop, w - 40, winTop, w - 12, winBottom, 12, winBottom}, rgb(0, 0, 0, 1));
        c.blend = Blend::normal;
        // window struts and frame
        for (float x : {w * 0.25f, w * 0.5f, w * 0.75f}) {
            float top = x, bottom = x + (x - w / 2) * 0.08f;
            c.polygon({top - 4, winTop, top + 4, winTop, bottom + 6, winBottom, bottom - 6, winBottom}, trim);
        }
        c.shape([&](float x, float y) {
            return std::fabs(sdPolygon(x, y, {40, winTop, w - 40, winTop, w - 12, winBottom, 12, winBottom})) - 3;
        },
                {0, 0, w, winBottom + 6}, solid(trim));
        c.rect(0, winBottom + 3, w, 3, light);
        c.rect(0, 0, w, winTop, trim);
    }
    // Floor and the crew's consoles under the window.
    c.rect(0, h * 0.78f, w, h * 0.22f, linear(0, h * 0.78f, shade(wall, 0.8f), 0, h, shade(wall, 0.35f)));
    for (float x = 0; x < w; x += 50)
        c.line(w / 2 + (x - w / 2) * 0.4f, h * 0.78f, x, h, 1, rgb(1, 1, 1, 0.05f));
    Rng rng(seed);
    for (int i = 0; i < 4; ++i) {
        float x = 70 + i * 175.f, y = h * 0.58f;
        c.roundRect(x, y, 120, 48, 8, shade(wall, 1.4f));
        c.roundRect(x + 6, y + 6, 108, 18, 4, hex(0x0a1420));
        for (int k = 0; k < 6; ++k)
            c.rect(x + 10 + k * 17, y + 10, 10, 2, withAlpha(light, rng.range(0.4f, 1)));
        for (int k = 0; k < 5; ++k) {
            Color led = rng.chance(0.5f) ? light : hex(0xffb347);
            c.circle(x + 16 + k * 22, y + 36, 3, led);
            c.glow(x + 16 + k * 22, y + 36, 9, led, 0.35f);
        }
    }
    c.rect(0, 100, w, 1, rgb(1, 1, 1, 0.08f));
    for (float x : {30.f, w - 30})
        c.roundRect(x - 8, 110, 16, h * 0.45f, 6, shade(wall, 0.7f));
}

void ship(Canvas& c, const ImageJob& job)
{
    std::string n = job.arg("name");
    float w = c.width(), h = c.height();
    uint32_t seed = static_cast<uint32_t>(hashString(n));
    if (n == "default") {
        bridge(c, hex(0x2a3344), hex(0x4a566c), hex(0x5fd4ff), true, seed);
    } else if (n == "kaking") {
        bridge(c, hex(0x4a3a20), hex(0xd8b040), hex(0xffe08a), true, seed);
        for (float x = 20; x < w; x += 60)
            c.rect(x, 110, 2, h * 0.45f, withAlpha(hex(0xffd870), 0.4f));
        c.text("KAKING HOLDINGS", kFontVegur, 14, w / 2, h * 0.5f, withAlpha(hex(0xffe08a), 0.8f), 0.5f);
    } else if (n == "hand") {
        bridge(c, hex(0x3a1636), hex(0x7a2a70), crewColor("anti"), true, seed);
        // knuckle ribs across the room
        for (int i = 0; i < 5; ++i)
            c.shape([=](float x, float y) { return std::fabs(sdEllipse(x, y, w / 2, h * 1.4f, w * (0.5f + i * 0.12f), h * 1.1f)) - 4; },
                    {0, 0, w, h}, solid(withAlpha(hex(0xff7af0), 0.25f)));
    } else if (n == "shop") {
        // Rez's Time & Sundries: shelves of clocks and hourglasses in warm light (no window).
        c.fill(linear(0, 0, hex(0x3a2414), 0, h, hex(0x1a0e08)));
        Rng rng(seed);
        for (int shelf = 0; shelf < 3; ++shelf) {
            float y = 40 + shelf * 62.f;
            c.rect(0, y + 40, w, 6, hex(0x5a3a1e));
            for (float x = 12; x < w - 30; x += rng.range(26, 44)) {
                if (rng.chance(0.5f)) {
                    float r = rng.range(9, 15);
                    c.circle(x + r, y + 40 - r, r, hex(0xd8b070));
                    c.circle(x + r, y + 40 - r, r - 3, hex(0xf4ead0));
                    c.line(x + r, y + 40 - r, x + r, y + 40 - r - (r - 5), 1.5f, hex(0x3a2414));
                    c.line(x + r, y + 40 - r, x + r + (r - 7), y + 40 - r, 1.5f, hex(0x3a2414));
                } else {
                    c.polygon({x, y + 14, x + 16, y + 14, x + 8, y + 27}, withAlpha(hex(0xbfe8ff), 0.7f));
                    c.polygon({x, y + 40, x + 16, y + 40, x + 8, y + 27}, withAlpha(hex(0xbfe8ff), 0.7f));
                    c.polygon({x + 3, y + 40, x + 13, y + 40, x + 8, y + 33}, hex(0xffd27a));
                }
            }
        }
        c.rect(0, h * 0.8f, w, h * 0.2f, hex(0x4a2c16));
        c.rect(0, h * 0.8f, w, 3, hex(0x8a5a2a));
        c.glow(w * 0.5f, 20, 300, hex(0xffb060), 0.3f);
        c.text("REZ'S TIME & SUNDRIES", kFontPixel, 16, w / 2, h * 0.86f, hex(0xffd27a), 0.5f);
    } else if (n == "camp" || n == "camp-stars") {
        // The Commander's cabin by the frozen lake, at night.
        bool stars = n == "camp-stars";
        if (stars) {
            c.fill(linear(0, 0, hex(0x03061a), 0, h * 0.7f, hex(0x1a2a52)));
            starfield(c, seed, 5, 0, 1);
            const char* crew[] = {"ein", "rosie", "sarge", "lacie"};
            for (int i = 0; i < 4; ++i) {
                float x = w * (0.3f + 0.13f * i), y = h * (0.18f + 0.05f * (i % 2));
                c.glow(x, y, 26, crewColor(crew[i]), 0.9f);
                c.circle(x, y, 3, rgb(1, 1, 1));
            }
        } else {
            // the sky stays open for the night backdrop
            c.fill(solid(rgb(0, 0, 0, 0)));
        }
        float ground = stars ? h * 0.72f : h * 0.45f;
        hills(c, ground, 30, 160, seed, solid(hex(0x1a2236)), w);
        c.rect(0, ground + 10, w, h - ground - 10, linear(0, ground, hex(0xdfe8f5), 0, h, hex(0x9aa8c0)));
        c.ellipse(w * 0.3f, ground + (h - ground) * 0.5f, w * 0.22f, (h - ground) * 0.18f, hex(0x8fb2d8));
        float cx = w * 0.68f, cy = ground + (h - ground) * 0.15f;
        c.rect(cx - 60, cy, 120, 60, hex(0x5a3a22));
        c.polygon({cx - 72, cy + 2, cx, cy - 46, cx + 72, cy + 2}, hex(0xe8f0ff));
        c.rect(cx - 36, cy + 16, 22, 18, hex(0xffd27a));
        c.glow(cx - 25, cy + 25, 50, hex(0xffb347), 0.5f);
        c.rect(cx + 14, cy + 22, 18, 38, hex(0x3a2414));
    }
}

void effect(Canvas& c, const ImageJob& job)
{
    std::string n = job.arg("name");
    float w = c.width(), h = c.height();
    if (n == "emergencyBack") {
        c.fill(linear(0, 0, hex(0x2a0000), 0, h, hex(0x100000)));
        for (float y = 0; y < h; y += 3)
            c.rect(0, y, w, 1, rgb(0, 0, 0, 0.3f));
        for (float x = -h; x < w; x += 40)
            c.polygon({x, h, x + 20, h, x + 20 + h * 0.3f, h - 20, x + h * 0.3f, h - 20}, hex(0x3a0a00));
    } else if (n == "emergencyFront") {
        c.shape([&](float x, float y) { return -std::min(std::min(x, w - x), std::min(y, h - y)) + 10; }, {0, 0, w, h},
                solid(hex(0xff2a2a)), 0.7f);
        c.roundRect(w / 2 - 170, h / 2 - 34, 340, 68, 8, hex(0xff2a2a));
        c.roundRect(w / 2 - 164, h / 2 - 28, 328, 56, 6, hex(0x200000));
        c.text("EMERGENCY", kFontVegur, 40, w / 2, h / 2 - 25, hex(0xff4a4a), 0.5f);
    } else if (n == "sun") {
        c.glow(w / 2, h / 2, w / 2, hex(0xffb040), 0.9f);
        c.circle(w / 2, h / 2, w * 0.3f, radial(w / 2 - 10, h / 2 - 10, w * 0.35f, hex(0xfff6c0), hex(0xffa020)));
    } else if (n == "littleShip") {
        c.polygon({10, h * 0.55f, 60, h * 0.3f, 150, h * 0.35f, 190, h * 0.55f, 150, h * 0.75f, 60, h * 0.72f},
                  hex(0x3a4558));
        c.polygon({60, h * 0.38f, 140, h * 0.42f, 150, h * 0.55f, 60, h * 0.6f}, hex(0x55657e));
        c.rect(0, h * 0.48f, 14, h * 0.14f, hex(0xff9a3c));
        c.glow(6, h * 0.55f, 20, hex(0xff9a3c), 0.8f);
        for (int i = 0; i < 4; ++i)
            c.circle(80 + i * 16.f, h * 0.5f, 3, hex(0x5fd4ff));
    }
}

// A big-screen picture: a holographic panel with what the speaker or the story shows on it.
void picture(Canvas& c, const ImageJob& job)
{
    std::string n = job.arg("name"), note = job.arg("note");
    float w = c.width(), h = c.height();
    uint32_t seed = static_cast<uint32_t>(hashString(n));
    Color frame = hex(0x4a566c), glass = hex(0x07131c);
    c.roundRect(0, 0, w, h, 10, hex(0x0a0d14));
    c.roundRect(3, 3, w - 6, h - 6, 8, frame);
    c.roundRect(8, 8, w - 16, h - 16, 6, glass);
    float ix = 8, iy = 8, iw = w - 16, ih = h - 16;
    std::string hay = n + " " + note;
    std::transform(hay.begin(), hay.end(), hay.begin(), [](unsigned char ch) { return std::tolower(ch); });
    auto has = [&](std::initializer_list<const char*> ws) {
        for (const char* word : ws)
            if (hay.find(word) != std::string::npos)
                return true;
        return false;
    };
    static const std::map<std::string, std::string> speakers = {
        {"ein", "ein"}, {"rosie", "rosie"}, {"sarge", "sarge"}, {"lacie", "lacie"}, {"kaking", "kaking"},
        {"san", "san"}, {"ebuishi", "ebuishi"}, {"terranova4", "girl"}};
    Canvas inner(iw, ih, c.scale());
    if (speakers.count(n)) {
        inner.fill(linear(0, 0, hex(0x0c2a3a), 0, ih, hex(0x04101a)));
        portraitInto(inner, speakers.at(n), "", iw / 2 - ih * 0.55f, ih * 0.02f, ih * 1.1f, n != "terranova4");
        if (n == "terranova4")
            inner.text("TERRA NOVA CONTROL", kFontPixel, 14, 10, 8, hex(0x9fd8ff));
    } else if (n == "explosion" || has({"explosion", "blast", "fire"})) {
        inner.fill(solid(hex(0x1a0500)));
        inner.glow(iw / 2, ih / 2, ih * 0.8f, hex(0xff7a20), 1);
        Rng rng(seed);
        for (int i = 0; i < 14; ++i) {
            float a = rng.range(0, 6.28f), r = rng.range(40, 120);
            inner.line(iw / 2, ih / 2, iw / 2 + std::cos(a) * r, ih / 2 + std::sin(a) * r, 4, hex(0xffe08a));
        }
        inner.circle(iw / 2, ih / 2, 40, hex(0xfff6d0));
    } else if (n == "apex") {
        inner.fill(solid(hex(0x12031a)));
        for (float y = 0; y < ih; y += 6)
            inner.rect(Rng(seed + static_cast<uint64_t>(y)).range(-20, 20), y, iw + 40, 3, withAlpha(crewColor("anti"), 0.15f));
        inner.circle(iw / 2, ih * 0.42f, 44, hex(0x2a0a30));
        inner.roundRect(iw / 2 - 70, ih * 0.62f, 140, 80, 30, hex(0x2a0a30));
        inner.rect(iw / 2 - 32, ih * 0.38f, 64, 10, crewColor("anti"));
        inner.text("APEX", kFontVegur, 34, iw / 2, ih * 0.05f, crewColor("anti"), 0.5f);
    } else if (n == "artifact" || has({"key", "artifact", "relic"})) {
        inner.fill(linear(0, 0, hex(0x1a1404), 0, ih, hex(0x080600)));
        inner.glow(iw / 2, ih / 2, 120, hex(0xffd870), 0.7f);
        inner.polygon({iw / 2, ih * 0.15f, iw / 2 + 40, ih * 0.45f, iw / 2, ih * 0.85f, iw / 2 - 40, ih * 0.45f}, hex(0xe8c040));
        inner.polygon({iw / 2, ih * 0.25f, iw / 2 + 22, ih * 0.45f, iw / 2, ih * 0.72f, iw / 2 - 22, ih * 0.45f}, hex(0xfff0a0));
    } else if (n == "directors" || has({"director", "council"})) {
        inner.fill(linear(0, 0, hex(0x1a2430), 0, ih, hex(0x0a1018)));
        for (int i = 0; i < 3; ++i) {
            float x = iw * (0.25f + 0.25f * i);
            inner.circle(x, ih * 0.42f, 22, hex(0x0a0e14));
            inner.roundRect(x - 34, ih * 0.55f, 68, 80, 20, hex(0x0a0e14));
        }
        inner.rect(0, ih * 0.75f, iw, ih * 0.25f, hex(0x2a3a4a));
        inner.text("TERRA NOVA DIRECTORATE", kFontPixel, 16, iw / 2, ih * 0.82f, hex(0x9fd8ff), 0.5f);
    } else if (n.rfind("mahobi", 0) == 0 || has({"reef", "mahobi", "coral"})) {
        bool ruined = has({"ruin", "dead", "broken"});
        inner.fill(linear(0, 0, ruined ? hex(0x101010) : hex(0x04303a), 0, ih, ruined ? hex(0x050505) : hex(0x02141c)));
        Rng rng(seed);
        for (int i = 0; i < 40; ++i) {
            float x = rng.range(20, iw - 20), y = rng.range(ih * 0.3f, ih);
            Color col = ruined ? hex(0x3a3a3a) : (rng.chance(0.5f) ? hex(0x3affe0) : hex(0xff7ae0));
            inner.line(x, ih, x + rng.range(-30, 30), y, rng.range(3, 8), col);
            inner.circle(x, y, rng.range(3, 8), lighten(col, 0.3f));
        }
        if (!ruined)
            inner.glow(iw / 2, ih * 0.6f, 150, hex(0x3affe0), 0.4f);
    } else if (n == "transmission" || has({"signal", "radio", "broadcast", "transmission", "call"})) {
        inner.fill(solid(hex(0x04101a)));
        for (int i = 0; i < 5; ++i)
            inner.ring(iw * 0.25f, ih / 2, 20 + i * 26.f, 3, withAlpha(hex(0x5fd4ff), 1 - i * 0.18f));
        for (int i = 0; i < 12; ++i) {
            float bh = 20 + 70 * std::fabs(std::sin(i * 1.7f + seed));
            inner.rect(iw * 0.55f + i * 12.f, ih / 2 - bh / 2, 7, bh, hex(0x5fd4ff));
        }
    } else {
        // Something a writer named: pick a motif from the name and note, and label the screen.
        inner.fill(linear(0, 0, hex(0x0c2a3a), 0, ih, hex(0x04101a)));
        if (has({"map", "chart", "course", "route", "throat"})) {
            for (float x = 0; x < iw; x += 24)
                inner.rect(x, 0, 1, ih, rgb(0.4f, 0.8f, 1, 0.15f));
            for (float y = 0; y < ih; y += 24)
                inner.rect(0, y, iw, 1, rgb(0.4f, 0.8f, 1, 0.15f));
            Rng rng(seed);
            float px = 30, py = ih * 0.7f;
            for (int i = 0; i < 6; ++i) {
                float nx = px + iw / 7, ny = rng.range(30, ih - 30);
                inner.line(px, py, nx, ny, 2, hex(0xffd27a));
                inner.circle(nx, ny, 5, hex(0x5fd4ff));
                px = nx;
                py = ny;
            }
            if (has({"throat", "wormhole"}))
                for (int i = 0; i < 4; ++i)
                    inner.ring(iw * 0.8f, ih * 0.4f, 8 + i * 9.f, 2, withAlpha(hex(0xff5ad8), 1 - i * 0.2f));
        } else if (has({"planet", "world", "moon", "earth"})) {
            starfield(inner, seed, 3, 0, 0.8f);
            inner.circle(iw / 2, ih / 2, ih * 0.35f, radial(iw / 2 - 30, ih / 2 - 30, ih * 0.6f, hex(0x8ae0ff), hex(0x1a3a7a)));
        } else if (has({"ship", "yacht", "fleet", "wreck", "hull", "station"})) {
            starfield(inner, seed, 3, 0, 0.8f);
            inner.polygon({iw * 0.2f, ih * 0.55f, iw * 0.45f, ih * 0.35f, iw * 0.8f, ih * 0.45f, iw * 0.85f, ih * 0.6f,
                           iw * 0.45f, ih * 0.7f},
                          hex(0x55657e));
            inner.rect(iw * 0.15f, ih * 0.5f, 20, 10, hex(0xff9a3c));
        } else if (has({"kiosk", "shop", "store", "ad", "tv", "show"})) {
            inner.roundRect(iw * 0.3f, ih * 0.15f, iw * 0.4f, ih * 0.7f, 10, hex(0x2a3344));
            inner.roundRect(iw * 0.34f, ih * 0.2f, iw * 0.32f, ih * 0.35f, 6, hex(0x9fe8ff));
            inner.text("™", kFontVegur, 24, iw * 0.62f, ih * 0.2f, hex(0xffffff));
        } else if (has({"letter", "message", "log", "text", "file", "record"})) {
            for (int i = 0; i < 8; ++i)
                inner.rect(40, 30 + i * 22.f, iw - 80 - (i % 3) * 40.f, 6, rgb(0.6f, 0.9f, 1, 0.6f));
        } else if (has({"hand", "machine", "finger", "palm"})) {
            inner.fill(solid(hex(0x12031a)));
            inner.roundRect(iw / 2 - 60, ih * 0.45f, 120, 100, 20, hex(0x7a2a70));
            for (int i = 0; i < 4; ++i)
                inner.roundRect(iw / 2 - 60 + i * 31.f, ih * 0.1f, 26, 110, 13, hex(0x7a2a70));
        } else {
            starfield(inner, seed, 2, 0, 0.8f);
            Rng rng(seed);
            for (int i = 0; i < 3; ++i)
                inner.ring(rng.range(iw * 0.3f, iw * 0.7f), rng.range(ih * 0.3f, ih * 0.7f), rng.range(20, 60), 3,
                           withAlpha(hex(0x5fd4ff), 0.8f));
        }
        std::string label;
        for (char ch : n)
            label += std::isupper(static_cast<unsigned char>(ch)) ? std::string(" ") + ch
                                                                   : std::string(1, static_cast<char>(std::toupper(ch)));
        for (auto& ch : label)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        inner.roundRect(8, ih - 28, std::min(iw - 16, Canvas::textWidth(label, kFontPixel, 14) + 16), 20, 4, rgb(0, 0, 0, 0.6f));
        inner.text(label, kFontPixel, 14, 16, ih - 26, hex(0x9fd8ff));
    }
    // the screen's scanlines and glare, over whatever it shows
    for (float y = 0; y < ih; y += 2)
        inner.rect(0, y, iw, 0.6f, rgb(0, 0, 0, 0.18f));
    inner.polygon({0, 0, iw * 0.35f, 0, iw * 0.15f, ih, 0, ih}, rgb(1, 1, 1, 0.04f));
    c.draw(inner, ix, iy);
    c.rect(w / 2 - 20, h - 6, 40, 2, hex(0x5fd4ff));
}

} // namespace

void registerScenePainters()
{
    auto& p = painters();
    p["backdrop"] = backdrop;
    p["ship"] = ship;
    p["effect"] = effect;
    p["picture"] = picture;
}

} // namespace assetgen
