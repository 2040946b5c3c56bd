// The things, creatures and places the big screen shows: the crew's cores wherever they end up, Ein's jar
// and what came out of it, Brian the void-whale pup, and the ships and worlds met on the way. Each is
// composed for its moment, with its own light.

#include "brushes.hpp"
#include "painters.hpp"
#include "rng.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// A spotlight's cone from the top of the picture down to a pool at (x, y).
void spotlight(Canvas& c, float x, float y, float topHalf, float poolHalf, Color col, float strength)
{
    c.polygon({x - topHalf, 0, x + topHalf, 0, x + poolHalf, y, x - poolHalf, y}, withAlpha(col, 0.12f * strength));
    c.ellipse(x, y, poolHalf, poolHalf * 0.22f, withAlpha(col, 0.25f * strength));
}

// A core as the crew carry it: round, scratched, dented, its trim in its owner's colour; dark when `cold`.
void roundCore(Canvas& c, float cx, float cy, float r, Color trim, bool cold, uint32_t seed)
{
    c.circle(cx, cy, r, radial(cx - r * 0.4f, cy - r * 0.4f, r * 1.8f, hex(0x8a909a), hex(0x1a1c22)));
    c.ring(cx, cy, r * 0.72f, r * 0.1f, cold ? shade(trim, 0.4f) : trim);
    c.circle(cx, cy, r * 0.3f, cold ? hex(0x141418) : lighten(trim, 0.4f));
    if (!cold)
        c.glow(cx, cy, r * 1.4f, trim, 0.5f);
    Rng rng(seed);
    for (int i = 0; i < 7; ++i) { // scratches and a dent or two
        float a = rng.range(0, kTau), d = rng.range(0.4f, 0.9f) * r;
        float x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        c.line(x, y, x + rng.range(-r, r) * 0.3f, y + rng.range(-r, r) * 0.2f, 0.8f, rgb(1, 1, 1, 0.35f));
    }
    c.circle(cx + r * 0.55f, cy - r * 0.35f, r * 0.16f, rgb(0, 0, 0, 0.35f));
}

// Cable ends cut clean, fanned out from a point.
void cutCables(Canvas& c, float x, float y, float dir, int n, float len)
{
    static const Color sheath[] = {hex(0xd84a3a), hex(0x3a8ad8), hex(0xe8c040), hex(0x4ab86a)};
    for (int i = 0; i < n; ++i) {
        float a = dir + (i - (n - 1) / 2.f) * 0.25f;
        float ex = x + std::cos(a) * len, ey = y + std::sin(a) * len;
        c.line(x, y, ex, ey, 3, sheath[i % 4]);
        c.circle(ex, ey, 1.6f, hex(0xe8c8a0)); // bright copper at the cut
    }
}

// Brian the void-whale pup: a round navy body speckled like a night sky, stubby fins, big shining eyes.
// `asleep` closes the eyes; `fork` puts a bent fork in his mouth.
void brian(Canvas& c, float cx, float cy, float r, bool asleep, bool fork, uint32_t seed)
{
    Color body = hex(0x1a2a6a);
    c.ellipse(cx + r * 1.05f, cy + r * 0.1f, r * 0.45f, r * 0.22f, shade(body, 0.8f)); // the tail's flukes
    c.polygon({cx + r * 0.8f, cy, cx + r * 1.35f, cy - r * 0.45f, cx + r * 1.35f, cy + r * 0.55f}, shade(body, 0.8f));
    c.ellipse(cx, cy, r, r * 0.82f, radial(cx - r * 0.3f, cy - r * 0.4f, r * 1.6f, hex(0x3a5ab0), hex(0x0a1440)));
    c.ellipse(cx - r * 0.15f, cy + r * 0.4f, r * 0.6f, r * 0.32f, withAlpha(hex(0x8ab0e8), 0.35f)); // pale belly
    c.ellipse(cx - r * 0.1f, cy + r * 0.72f, r * 0.28f, r * 0.12f, shade(body, 0.7f));              // a stubby fin
    Rng rng(seed);
    for (int i = 0; i < 26; ++i) { // the night-sky speckles
        float a = rng.range(0, kTau), d = std::sqrt(rng.uniform()) * r * 0.85f;
        c.circle(cx + std::cos(a) * d, cy + std::sin(a) * d * 0.8f - r * 0.1f, rng.range(0.5f, 1.6f),
                 rgb(0.85f, 0.92f, 1, rng.range(0.4f, 0.9f)));
    }
    for (int e = 0; e < 2; ++e) {
        float ex = cx - r * 0.62f + e * r * 0.5f, ey = cy - r * 0.12f;
        if (asleep) {
            for (int k = 0; k < 6; ++k) {
                float t0 = -1 + k / 3.f, t1 = t0 + 1 / 3.f;
                c.line(ex + t0 * r * 0.16f, ey + (1 - t0 * t0) * r * 0.06f, ex + t1 * r * 0.16f,
                       ey + (1 - t1 * t1) * r * 0.06f, std::max(1.f, r * 0.04f), hex(0x050a20));
            }
        } else {
            c.circle(ex, ey, r * 0.2f, hex(0x050818));
            c.circle(ex, ey, r * 0.17f, radial(ex, ey - r * 0.05f, r * 0.2f, hex(0x2a2a5a), hex(0x05050f)));
            c.circle(ex - r * 0.06f, ey - r * 0.07f, r * 0.06f, rgb(1, 1, 1));
            c.circle(ex + r * 0.06f, ey + r * 0.05f, r * 0.025f, rgb(1, 1, 1, 0.8f));
        }
    }
    float mx = cx - r * 0.38f, my = cy + r * 0.25f;
    c.line(mx - r * 0.14f, my, mx + r * 0.14f, my + r * 0.02f, std::max(1.f, r * 0.04f), hex(0x050a20));
    if (fork) {
        Color steel = hex(0xd0d8e4);
        c.line(mx - r * 0.1f, my, mx - r * 0.7f, my + r * 0.12f, r * 0.06f, steel);
        c.line(mx - r * 0.7f, my + r * 0.12f, mx - r * 0.9f, my - r * 0.1f, r * 0.06f, steel); // the bend
        for (int t = 0; t < 3; ++t)
            c.line(mx - r * 0.9f - t * r * 0.04f, my - r * 0.1f, mx - r * 1.05f - t * r * 0.04f, my - r * 0.3f,
                   r * 0.025f, steel);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Cores

void coreChip(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.52f, cy = h * 0.5f;
    // Scuffed old metal inside the panel, and one torch's circle of light on it.
    c.fill(solid(hex(0x0a0b0d)));
    mappedNoise(c, seed, 20, {{0.3f, hex(0x1a1c20)}, {0.6f, hex(0x34373e)}, {0.8f, hex(0x4a4e56)}}, 1,
                [&](float x, float y) { return 1.4f - std::hypot(x - cx, y - cy) / 140; });
    Rng rng(seed);
    for (int i = 0; i < 30; ++i) { // scuffs
        float x = cx + rng.range(-120, 120), y = cy + rng.range(-90, 90);
        c.line(x, y, x + rng.range(-14, 14), y + rng.range(-3, 3), 0.7f, rgb(0.7f, 0.7f, 0.75f, 0.2f));
    }
    for (int i = 0; i < 6; ++i) // old screws round the socket
        c.circle(cx + std::cos(i * kTau / 6) * 78, cy + std::sin(i * kTau / 6) * 64, 3, hex(0x5a5e66));
    // The flawless gold chip: the focal point.
    c.roundRect(cx - 44, cy - 34, 88, 68, 4, linear(cx - 44, cy - 34, hex(0xfff0a0), cx + 44, cy + 34, hex(0xc89020)));
    for (int i = 0; i < 9; ++i) { // shiny contacts along both sides
        c.rect(cx - 56, cy - 30 + i * 7.f, 12, 3, hex(0xffe890));
        c.rect(cx + 44, cy - 30 + i * 7.f, 12, 3, hex(0xffe890));
    }
    coinFace(c, cx, cy, 17, true);
    c.glow(cx - 20, cy - 20, 30, hex(0xffffff), 0.5f);
    bloom(c, 0.7f, 12, 0.5f);
    vignette(c, 0.7f);
}

void lacieCoreCase(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w / 2;
    // A dark gold room; one small spotlight on a velvet plinth.
    c.fill(linear(0, 0, hex(0x2a1e08), 0, h, hex(0x0e0a02)));
    for (float x = 10; x < w; x += 36)
        c.rect(x, 0, 2, h * 0.7f, withAlpha(hex(0x8a6a20), 0.25f));
    spotlight(c, cx, h * 0.62f, 10, 70, hex(0xfff0c0), 1.2f);
    c.rect(cx - 56, h * 0.66f, 112, h * 0.34f, linear(0, h * 0.66f, hex(0x7a1a3a), 0, h, hex(0x2a0614)));
    c.rect(cx - 62, h * 0.62f, 124, 12, hex(0x9a2a4a));
    // The glass case, and LACIE's round battered core inside it, cold and dark: the focal point.
    c.rect(cx - 48, h * 0.16f, 96, h * 0.46f, rgb(0.8f, 0.9f, 1, 0.08f));
    c.shape([&](float x, float y) { return std::fabs(sdBox(x, y, cx, h * 0.39f, 48, h * 0.23f)) - 0.8f; },
            {cx - 52, h * 0.14f, cx + 52, h * 0.64f}, solid(rgb(0.9f, 0.95f, 1, 0.6f)));
    roundCore(c, cx, h * 0.45f, 30, crewColor("lacie"), true, seed);
    c.polygon({cx - 36, h * 0.18f, cx - 24, h * 0.18f, cx - 40, h * 0.58f, cx - 48, h * 0.58f}, rgb(1, 1, 1, 0.12f));
    c.roundRect(cx - 44, h * 0.78f, 88, 20, 2, linear(0, h * 0.78f, hex(0xe8c060), 0, h * 0.78f + 20, hex(0x9a6a1a)));
    fitText(c, "INVESTMENT GRADE", kFontPixel, 12, cx, h * 0.78f + 4, 80, hex(0x3a2406));
    bloom(c, 0.75f, 12, 0.5f);
    vignette(c, 0.6f);
}

void mainCoreEmpty(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w / 2, cy = h * 0.52f;
    // The main core housing, opened like a cabinet under cold blue emergency light.
    c.fill(linear(0, 0, hex(0x0a1a2e), 0, h, hex(0x02060c)));
    c.glow(cx, 0, 220, hex(0x4a8aff), 0.5f);
    c.rect(cx - 90, 30, 180, h - 50, linear(0, 30, hex(0x3a4a60), 0, h, hex(0x141c28)));
    // The two doors swung open towards us, in perspective.
    c.polygon({cx - 90, 30, cx - 150, 10, cx - 150, h - 2, cx - 90, h - 20}, hex(0x2a3648));
    c.polygon({cx + 90, 30, cx + 150, 10, cx + 150, h - 2, cx + 90, h - 20}, hex(0x222c3c));
    c.line(cx - 150, 10, cx - 90, 30, 1.5f, hex(0x8ab8ff));
    c.line(cx + 150, 10, cx + 90, 30, 1.5f, hex(0x8ab8ff));
    // The clean square cradle where a core was cut out: the focal point, empty.
    c.rect(cx - 46, cy - 46, 92, 92, hex(0x05080e));
    c.shape([&](float x, float y) { return std::fabs(sdBox(x, y, cx, cy, 46, 46)) - 1.5f; },
            {cx - 50, cy - 50, cx + 50, cy + 50}, solid(hex(0xa8c8f0)));
    for (int i = 0; i < 4; ++i) { // cables sliced flat at the cradle's edges
        float a = i * kTau / 4;
        cutCables(c, cx + std::cos(a) * 80, cy + std::sin(a) * 80, a + kTau / 2, 3, 32);
    }
    c.rect(cx - 90, 30, 180, 3, hex(0xff3a3a)); // the emergency strip
    c.glow(cx, 32, 60, hex(0xff3a3a), 0.4f);
    (void)seed;
    vignette(c, 0.5f);
}

void sparrowSockets(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cy = h * 0.55f;
    c.fill(solid(hex(0x040406)));
    // One torch beam from the top left, across three sockets in a row.
    c.polygon({0, 0, 40, 0, w, h * 0.62f, w, h}, rgb(1, 0.97f, 0.85f, 0.08f));
    c.each([&](float x, float y, Color u) {
        float d = std::fabs((y - cy) * 0.9f - (x - w / 2) * 0.3f) / 110;
        float k = std::max(0.f, 1 - d) * 0.3f;
        return Color{u.r + k * 0.9f, u.g + k * 0.85f, u.b + k * 0.7f, u.a};
    });
    for (int i = 0; i < 3; ++i) {
        float x = w * (0.22f + 0.28f * i);
        c.roundRect(x - 44, cy - 44, 88, 88, 10, hex(0x1a1a20));
        c.shape([&](float px, float py) { return std::fabs(sdBox(px, py, x, cy, 44, 44, 10)) - 1.5f; },
                {x - 48, cy - 48, x + 48, cy + 48}, solid(hex(0x5a5a66)));
        if (i == 1)
            continue;
        c.circle(x, cy, 30, hex(0x050506));
        cutCables(c, x, cy - 30, -kTau / 4, 4, 16);
    }
    // The middle socket still holds a cold, pink-trimmed core written off in marker: the focal point.
    float mx = w * 0.5f;
    roundCore(c, mx, cy, 32, crewColor("rosie"), true, seed);
    c.text("DEAD.", kFontBold, 16, mx, cy - 24, hex(0x0a0a0a), 0.5f);
    c.text("NO VALUE", kFontBold, 14, mx, cy + 4, hex(0x0a0a0a), 0.5f);
    c.text("SPARROW", kFontPixel, 13, 12, h - 22, rgb(0.8f, 0.8f, 0.85f, 0.6f));
    vignette(c, 0.6f);
}

void einCase(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.4f;
    // A dark museum hall; a spotlight on a glass case behind a velvet rope.
    c.fill(linear(0, 0, hex(0x141a24), 0, h, hex(0x06080c)));
    spotlight(c, cx, h * 0.66f, 8, 80, hex(0xe8f0ff), 1);
    c.rect(cx - 60, h * 0.64f, 120, h * 0.36f, linear(0, h * 0.64f, hex(0x3a404c), 0, h, hex(0x12141a)));
    c.rect(cx - 48, h * 0.2f, 96, h * 0.44f, rgb(0.85f, 0.92f, 1, 0.07f));
    c.shape([&](float x, float y) { return std::fabs(sdBox(x, y, cx, h * 0.42f, 48, h * 0.22f)) - 0.8f; },
            {cx - 52, h * 0.18f, cx + 52, h * 0.66f}, solid(rgb(0.9f, 0.95f, 1, 0.5f)));
    // EIN: a grey boxy old computer core with one tiny dim light.
    c.roundRect(cx - 30, h * 0.36f, 60, 50, 3, linear(cx - 30, 0, hex(0x9a9ea6), cx + 30, 0, hex(0x5a5e66)));
    for (int i = 0; i < 4; ++i)
        c.rect(cx - 24, h * 0.36f + 8 + i * 8.f, 34, 2, hex(0x4a4e56));
    c.circle(cx + 20, h * 0.36f + 40, 2.2f, crewColor("ein"));
    c.glow(cx + 20, h * 0.36f + 40, 10, crewColor("ein"), 0.6f);
    // The label and the audio guide beside the case.
    c.roundRect(w * 0.62f, h * 0.3f, w * 0.34f, 48, 3, hex(0xe8e4d8));
    fitText(c, "ANCIENT THINKING MACHINE", kFontVegur, 12, w * 0.79f, h * 0.3f + 8, w * 0.3f, hex(0x2a2a2a));
    fitText(c, "(NON-FUNCTIONAL)", kFontPixel, 11, w * 0.79f, h * 0.3f + 28, w * 0.3f, hex(0x5a5a5a));
    c.roundRect(w * 0.72f, h * 0.56f, 30, 46, 6, hex(0x2a2e36));
    c.circle(w * 0.72f + 15, h * 0.56f + 14, 7, hex(0x1a1c22));
    c.text("4", kFontBold, 12, w * 0.72f + 15, h * 0.56f + 28, hex(0xffd24a), 0.5f);
    // The velvet rope across the front.
    for (int p = 0; p < 2; ++p) {
        float x = p ? w * 0.95f : 10;
        c.rect(x - 3, h * 0.7f, 6, h * 0.3f, hex(0xc8a040));
        c.circle(x, h * 0.7f, 5, hex(0xe8c060));
    }
    std::vector<float> rope;
    for (int i = 0; i <= 20; ++i) {
        float t = i / 20.f;
        rope.insert(rope.end(), {10 + t * (w * 0.95f - 10), h * 0.72f + 26 * (1 - (2 * t - 1) * (2 * t - 1))});
    }
    for (size_t i = 0; i + 3 < rope.size(); i += 2)
        c.line(rope[i], rope[i + 1], rope[i + 2], rope[i + 3], 5, hex(0x9a1a2a));
    (void)seed;
    vignette(c, 0.55f);
}

void kioskLacie(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), kx = w * 0.46f;
    // A bright gold aisle marked VOICES, shelves of boxed voices behind.
    c.fill(linear(0, 0, hex(0xf0d890), 0, h, hex(0xb88a30)));
    Rng rng(seed);
    for (int row = 0; row < 3; ++row) {
        float y = 20 + row * 52.f;
        c.rect(0, y + 34, w, 4, hex(0x8a6418));
        for (float x = 4; x < w; x += rng.range(16, 24))
            c.rect(x, y + 8, 12, 26, mix(hex(0xfff4d0), crewColor("lacie"), rng.range(0.1f, 0.5f)));
    }
    c.roundRect(w - 110, 4, 100, 20, 4, hex(0x4a3008));
    c.text("VOICES", kFontVegur, 14, w - 60, 6, hex(0xffe890), 0.5f);
    // The kiosk on little wheels: the focal point.
    c.rect(kx - 80, h * 0.34f, 160, h * 0.52f, hex(0xfaf6ee));
    c.circle(kx - 60, h * 0.9f, 9, hex(0x2a2a2a));
    c.circle(kx + 60, h * 0.9f, 9, hex(0x2a2a2a));
    c.roundRect(kx - 66, h * 0.38f, 132, 70, 6, hex(0xcfeeff));
    std::vector<float> wave; // LACIE's smiling waveform face
    for (int i = 0; i <= 40; ++i) {
        float t = i / 40.f;
        wave.insert(wave.end(), {kx - 56 + t * 112, h * 0.38f + 48 + std::sin(t * 22) * 6 * std::sin(t * 3.14f) +
                                                        10 * (1 - (2 * t - 1) * (2 * t - 1))});
    }
    lightStroke(c, wave, 1.6f, crewColor("lacie"), 0.9f);
    c.circle(kx - 20, h * 0.38f + 22, 4, hex(0x2a5a8a));
    c.circle(kx + 20, h * 0.38f + 22, 4, hex(0x2a5a8a));
    fitText(c, "YOUR FRIENDLY COMMS ASSISTANT", kFontVegur, 12, kx, h * 0.38f + 78, 150, hex(0x3a2a0a));
    // A price tag on a string, and a ribbon bow on top.
    c.roundRect(kx + 90, h * 0.5f, 46, 24, 4, hex(0xffffff));
    c.text("SALE", kFontBold, 12, kx + 113, h * 0.5f + 4, hex(0xd02a2a), 0.5f);
    c.line(kx + 80, h * 0.44f, kx + 92, h * 0.5f, 1, hex(0x5a5a5a));
    c.polygon({kx, h * 0.34f, kx - 28, h * 0.24f, kx - 28, h * 0.36f}, hex(0xe83a6a));
    c.polygon({kx, h * 0.34f, kx + 28, h * 0.24f, kx + 28, h * 0.36f}, hex(0xe83a6a));
    c.circle(kx, h * 0.34f, 6, hex(0xff5a8a));
    vignette(c, 0.25f);
}

void lacieCoreHeld(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // KAKING on a call from his yacht: a gold wall, a spotlight, and LACIE's core held up like a trophy.
    c.fill(linear(0, 0, hex(0xc89a30), 0, h, hex(0x5a3a08)));
    for (float x = 0; x < w; x += 28)
        c.rect(x, 0, 1.5f, h, withAlpha(hex(0xffe8a0), 0.2f));
    c.glow(w * 0.62f, h * 0.1f, 180, hex(0xfff4d0), 0.5f);
    portraitInto(c, "kaking", "2", w * 0.4f, h * 0.02f, h * 1.05f);
    // His raised hand and the core in it: the focal point.
    float cx = w * 0.22f, cy = h * 0.34f;
    c.roundRect(cx - 14, cy + 18, 28, 80, 10, hex(0xd8a060));
    c.rect(cx - 18, cy + 70, 36, h, hex(0xc8a030)); // the gold sleeve
    roundCore(c, cx, cy, 34, crewColor("lacie"), false, seed);
    for (int f = 0; f < 4; ++f)
        c.roundRect(cx - 20 + f * 10.f, cy + 14, 9, 18, 4, hex(0xe0a868));
    c.circle(16, 14, 5, hex(0xff3a3a));
    c.text("LIVE", kFontPixel, 13, 26, 7, hex(0xfff0d0));
    bloom(c, 0.75f, 10, 0.4f);
}

void kakingShowroom(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), vx = w / 2, vy = h * 0.38f;
    // A vast, bright gold showroom: shelves of other people's lost things running to a glowing logo.
    c.fill(linear(0, 0, hex(0xffe9a8), 0, h, hex(0xe0a838)));
    c.polygon({0, h, w, h, vx + 40, vy, vx - 40, vy}, linear(0, vy, hex(0xf8d070), 0, h, hex(0xb07818)));
    Rng rng(seed);
    for (int side = 0; side < 2; ++side) {
        float dir = side ? 1.f : -1.f;
        for (int k = 8; k >= 1; --k) { // shelf units, nearer ones taller
            float t = k / 8.f, d = t * t;
            float x = vx + dir * (44 + d * w * 0.5f), top = vy - 8 - d * h * 0.35f, bottom = vy + 6 + d * h * 0.55f;
            float sw = 6 + d * 60;
            c.rect(x - sw / 2, top, sw, bottom - top, hex(0xc89030));
            for (int s = 1; s < 4; ++s) {
                float y = top + (bottom - top) * s / 4;
                c.rect(x - sw / 2, y, sw, 1 + d * 2, hex(0x8a5a10));
                if (d > 0.2f) { // a lantern, a bell, a ring in a case
                    Color thing = s == 1 ? hex(0xff8a3a) : (s == 2 ? hex(0x9a6a3a) : hex(0xe8f0ff));
                    c.circle(x + rng.range(-sw, sw) * 0.3f, y - 4 * d - 2, 2 + 4 * d, thing);
                }
            }
        }
    }
    for (int i = 0; i < 3; ++i) // gold bins down the middle
        c.roundRect(vx - 20 - i * 6.f, vy + 40 + i * 36.f, 40 + i * 12.f, 14 + i * 6.f, 3, hex(0xf0c040));
    // The glowing logo high at the back: the focal point.
    c.roundRect(vx - 86, vy - 70, 172, 30, 6, hex(0x4a2a04));
    fitText(c, "KAKING HOLDINGS", kFontVegur, 16, vx, vy - 66, 160, hex(0xfff4c0));
    c.glow(vx, vy - 56, 100, hex(0xffffff), 0.5f);
    bloom(c, 0.85f, 14, 0.4f);
}

void haulerChip(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.5f, cy = h * 0.46f;
    // Under a pink work lamp: a burnt memory chip the size of a fingernail, held in tweezers.
    c.fill(linear(0, 0, hex(0x2a0c22), 0, h, hex(0x0a0408)));
    c.glow(cx, 0, 240, hex(0xff6ac8), 0.55f);
    Rng rng(seed);
    for (int i = 0; i < 16; ++i) { // the bench of tools, out of focus behind
        float x = rng.range(0, w), y = rng.range(h * 0.62f, h), r = rng.range(8, 22);
        c.circle(x, y, r, withAlpha(rng.chance(0.5f) ? hex(0x8a6a9a) : hex(0x4a5a6a), rng.range(0.15f, 0.35f)));
    }
    c.rect(0, h * 0.6f, w, 2, withAlpha(hex(0xff9ad8), 0.3f));
    // The tweezers, coming in from the top right.
    Color steel = hex(0xd8d0dc);
    c.line(w + 10, -20, cx + 30, cy - 12, 7, steel);
    c.line(w + 30, 10, cx + 34, cy + 14, 7, shade(steel, 0.8f));
    // The chip: the focal point, one edge scorched black.
    c.roundRect(cx - 26, cy - 20, 52, 40, 3, linear(cx - 26, 0, hex(0x2a3a2a), cx + 26, 0, hex(0x1a241a)));
    for (int i = 0; i < 6; ++i)
        c.rect(cx - 22 + i * 8.f, cy + 16, 4, 8, hex(0xe8c060));
    c.rect(cx - 14, cy - 10, 20, 14, hex(0x3a4a3a));
    c.shape([&](float x, float y) { return sdCircle(x, y, cx - 30, cy - 18, 24); }, {cx - 30, cy - 22, cx + 4, cy + 10},
            [&](float x, float y) {
                return withAlpha(hex(0x050302),
                                 std::clamp(1 - std::hypot(x - cx + 30, y - cy + 18) / 24, 0.f, 1.f) * 1.6f);
            });
    c.glow(cx - 14, cy - 8, 20, hex(0xff8a3a), 0.3f); // a last glint of heat in the scorch
    rimLight(
        c, [&](float x, float y) { return sdBox(x, y, cx, cy, 26, 20, 3); }, {cx - 30, cy - 24, cx + 30, cy + 24},
        -1.57f, 1.2f, hex(0xffb8e8), 0.8f);
    bloom(c, 0.6f, 12, 0.5f);
    vignette(c, 0.55f);
}

void dreamLetters(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // LACIE's dream: a small room papered floor to ceiling in letters, pale blue light from a window behind.
    c.fill(solid(hex(0x9ab0c8)));
    Rng rng(seed);
    for (float y = -6; y < h; y += 18)
        for (float x = -10 + rng.range(0, 10); x < w; x += 26) {
            float tilt = rng.range(-3, 3);
            c.polygon({x, y + tilt, x + 24, y, x + 24 - tilt * 0.3f, y + 17, x + tilt * 0.3f, y + 17 - tilt},
                      mix(hex(0xf4f0e6), hex(0xb8c8dc), rng.range(0, 0.5f)));
            c.rect(x + 4, y + 6, 14, 1, withAlpha(hex(0x5a6a8a), 0.5f));
        }
    float wx = w * 0.5f;
    c.rect(wx - 54, 12, 108, 98, hex(0x5a6a80)); // the window, blue sky in it
    c.rect(wx - 50, 16, 100, 90, linear(0, 16, hex(0x7ab8f0), 0, 106, hex(0xd8ecff)));
    c.rect(wx - 1, 16, 2, 90, hex(0x8aa0c0));
    c.rect(wx - 50, 60, 100, 2, hex(0x8aa0c0));
    c.glow(wx, 60, 150, hex(0xcfe8ff), 0.3f);
    // The desk, and the one open letter on it: the focal point.
    c.rect(0, h * 0.7f, w, h * 0.3f, hex(0x4a3a30));
    c.rect(0, h * 0.7f, w, 4, hex(0x6a5444));
    float lx = wx - 70, ly = h * 0.6f;
    c.polygon({lx, ly + 10, lx + 140, ly, lx + 146, ly + 70, lx + 4, ly + 80}, hex(0xfffcf4));
    c.text("Dear Lacie,", kFontBold, 15, lx + 14, ly + 12, hex(0x2a3a6a));
    c.text("come home", kFontBold, 15, lx + 20, ly + 34, hex(0x2a3a6a));
    // In the corner, a green grinning copy folded into an envelope.
    float ex = w - 70, ey = h - 48;
    c.rect(ex, ey, 56, 36, hex(0xe8e4d8));
    c.polygon({ex, ey, ex + 28, ey + 20, ex + 56, ey}, hex(0xd0ccc0));
    c.circle(ex + 28, ey + 8, 10, hex(0x2ad06a));
    c.line(ex + 21, ey + 10, ex + 35, ey + 10, 1.5f, hex(0x0a2a0a));
    c.glow(ex + 28, ey + 8, 20, hex(0x2ad06a), 0.4f);
    bloom(c, 0.9f, 10, 0.3f);
    vignette(c, 0.4f);
}

// The letter that has just arrived in LACIE's dream, close up: blue all over, from the Commander's sky, in
// perfect handwriting; the room of letters falls away behind it into a pale blue haze.
void dreamBlueLetter(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0xc8d8ec), 0, h, hex(0x7a90b0)));
    Rng rng(seed);
    for (float y = -6; y < h; y += 26) // the wall of letters, out of focus and far
        for (float x = -10 + rng.range(0, 16); x < w; x += 38)
            c.roundRect(x, y, 34, 22, 3, withAlpha(mix(hex(0xf4f0e6), hex(0xb8c8dc), rng.range(0.3f, 0.8f)), 0.45f));
    c.rect(0, 0, w, h, rgb(0.85f, 0.92f, 1, 0.35f));
    // The letter, tilted a little towards us, with the sky's own gradient for paper.
    float lx = w * 0.5f, ly = h * 0.5f, hw = 118, hh = 82;
    c.polygon({lx - hw + 6, ly - hh + 12, lx + hw, ly - hh, lx + hw - 6, ly + hh - 8, lx - hw, ly + hh + 2},
              rgb(0.1f, 0.15f, 0.3f, 0.25f)); // its shadow
    c.polygon({lx - hw, ly - hh + 8, lx + hw - 6, ly - hh - 4, lx + hw - 12, ly + hh - 12, lx - hw - 6, ly + hh - 2},
              linear(0, ly - hh, hex(0x4a8ae0), 0, ly + hh, hex(0xb8dcff)));
    c.text("Dear Lacie,", kFontBold, 17, lx - hw + 18, ly - hh + 12, hex(0xffffff));
    c.text("come home to us.", kFontBold, 17, lx - hw + 24, ly - hh + 38, hex(0xffffff));
    c.text("All of you.", kFontBold, 17, lx - hw + 30, ly - hh + 64, hex(0xffffff));
    c.text("We'll leave the light on.", kFontBold, 15, lx - hw + 30, ly - hh + 94, hex(0xeaf4ff));
    // A small warm light in the corner of the paper: the light left on.
    c.glow(lx + hw - 30, ly + hh - 26, 16, hex(0xfff0b0), 0.9f);
    c.circle(lx + hw - 30, ly + hh - 26, 3, hex(0xfff8e0));
    // Behind, half-hidden by the letter, a green grin folded into an envelope, watching.
    float ex = 18, ey = h - 46;
    c.rect(ex, ey, 46, 30, withAlpha(hex(0xe8e4d8), 0.8f));
    c.circle(ex + 23, ey + 8, 8, hex(0x2ad06a));
    c.line(ex + 17, ey + 10, ex + 29, ey + 10, 1.2f, hex(0x0a2a0a));
    bloom(c, 0.85f, 12, 0.4f);
    vignette(c, 0.35f);
}

// ---------------------------------------------------------------------------------------------------------
// Ein's jar, and what lived in it

enum class JarState { full, moved, empty };

void labShelf(Canvas& c, uint32_t seed, JarState state)
{
    float w = c.width(), h = c.height();
    bool night = state == JarState::moved;
    c.fill(night ? linear(0, 0, hex(0x0a0e1a), 0, h, hex(0x04060a)) : linear(0, 0, hex(0x5a5040), 0, h, hex(0x2a2418)));
    if (state == JarState::empty) // lab light from the left
        c.glow(0, h * 0.3f, 260, hex(0xfff0d0), 0.4f);
    float shelfY = h * 0.72f;
    c.rect(0, shelfY, w, 8, night ? hex(0x2a2a34) : hex(0x8a7050));
    c.rect(0, shelfY + 8, w, h, night ? hex(0x06070a) : hex(0x1e1810));
    float jx = state == JarState::full ? w * 0.45f : (night ? w * 0.62f : w * 0.26f), jy = shelfY;
    // Tools beside the jar: a spanner, or the screwdriver it now stands beside.
    if (state == JarState::moved) {
        c.roundRect(jx - 110, jy - 16, 60, 12, 5, hex(0x8a2a2a));
        c.rect(jx - 50, jy - 12, 44, 4, hex(0x8a94a8));
    } else {
        c.line(jx + 70, jy - 4, jx + 130, jy - 16, 7, hex(0x9aa4b8));
        c.ring(jx + 134, jy - 17, 7, 3, hex(0x9aa4b8));
    }
    if (state == JarState::empty) { // the toolbox under the shelf, and a hole in the wall
        c.rect(jx - 60, shelfY + 14, 140, 40, hex(0xb02a1a));
        c.rect(jx - 60, shelfY + 14, 140, 6, hex(0xd84a2a));
        c.ellipse(w * 0.82f, h * 0.48f, 14, 11, hex(0x050302));
        c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, w * 0.82f, h * 0.48f, 14, 11)) - 1.5f; },
                {w * 0.7f, h * 0.38f, w * 0.9f, h * 0.58f}, solid(hex(0x8a7a60)));
    }
    // The jar.
    float jw = 84, jh = 110, top = jy - jh;
    c.roundRect(jx - jw / 2, top, jw, jh, 12, withAlpha(night ? hex(0x6a8ac0) : hex(0xbfe8ff), 0.28f));
    c.shape([&](float x, float y) { return std::fabs(sdBox(x, y, jx, top + jh / 2, jw / 2, jh / 2, 12)) - 1; },
            {jx - jw / 2 - 2, top - 2, jx + jw / 2 + 2, jy + 2}, solid(rgb(0.9f, 0.97f, 1, 0.6f)));
    Color lid = hex(0x8a7a5a);
    if (state == JarState::empty)
        c.polygon({jx - 36, top - 4, jx + 32, top - 30, jx + 36, top - 20, jx - 30, top + 6}, lid); // pushed up
    else
        c.rect(jx - 36, top - 12, 72, 14, lid);
    Rng rng(seed);
    Color dust = hex(0xe8f4ff);
    if (state == JarState::full) {
        for (int i = 0; i < 260; ++i)
            c.circle(jx + rng.range(-36, 36), jy - rng.range(4, 60) * rng.uniform() - 4, rng.range(0.5f, 1.3f),
                     withAlpha(dust, rng.range(0.5f, 1)));
        c.glow(jx, jy - 24, 60, dust, 0.3f);
    } else if (state == JarState::moved) {
        std::vector<float> spiral;
        for (float a = 0; a < 16; a += 0.2f)
            spiral.insert(spiral.end(), {jx + std::cos(a) * a * 2.2f, top + jh * 0.66f + std::sin(a) * a * 1.1f});
        lightStroke(c, spiral, 0.9f, hex(0xcfe8ff), 0.7f);
    } else {
        std::vector<float> trail; // glitter leading out of the jar and into the wall
        for (int i = 0; i <= 20; ++i) {
            float t = i / 20.f;
            float x = jx + 30 + t * (w * 0.82f - jx - 30),
                  y = top + 10 - std::sin(t * 3.14f) * 30 + t * (h * 0.48f - top - 10);
            for (int k = 0; k < 4; ++k)
                c.circle(x + rng.range(-4, 4), y + rng.range(-4, 4), rng.range(0.5f, 1.2f),
                         withAlpha(dust, rng.range(0.4f, 1)));
            trail.insert(trail.end(), {x, y});
        }
        lightStroke(c, trail, 0.4f, dust, 0.25f);
    }
    // The handwritten label.
    c.roundRect(jx - 40, top + 8, 80, 30, 3, hex(0xf6f0dc));
    fitText(c, "VISITOR. HUMMING.", kFontBold, 9, jx, top + 10, 74, hex(0x2a2a3a));
    fitText(c, "PLEASE DO NOT SHAKE.", kFontBold, 8, jx, top + 23, 74, hex(0x2a2a3a));
    bloom(c, 0.7f, 10, night ? 0.7f : 0.4f);
    vignette(c, night ? 0.7f : 0.45f);
}

void labJar(Canvas& c, uint32_t seed)
{
    labShelf(c, seed, JarState::full);
}
void labJarMoved(Canvas& c, uint32_t seed)
{
    labShelf(c, seed, JarState::moved);
}
void labJarEmpty(Canvas& c, uint32_t seed)
{
    labShelf(c, seed, JarState::empty);
}

void labWalls(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // EIN's lab wall up close: hundreds of tiny tunnels, each with a warm silver light like a lit window.
    c.fill(linear(0, 0, hex(0x3a3e46), w, h, hex(0x1a1c22)));
    Rng rng(seed);
    for (int i = 0; i < 5; ++i) // the panel's seams
        c.rect(0, 12 + i * 56.f, w, 1.5f, hex(0x2a2c30));
    for (int i = 0; i < 260; ++i) {
        float x = rng.range(6, w - 6), y = rng.range(6, h * 0.86f), r = rng.range(1.4f, 3.2f);
        c.circle(x, y, r, hex(0x0a0806));
        if (rng.chance(0.8f)) {
            c.circle(x, y, r * 0.55f, hex(0xfff0c8));
            c.glow(x, y, r * 4, hex(0xffd890), 0.25f);
        }
        if (rng.chance(0.2f)) // a tunnel running on to the next
            c.line(x, y, x + rng.range(-14, 14), y + rng.range(-8, 8), 0.8f, hex(0x24201a));
    }
    // The edge of the shelf and a spanner in front.
    c.rect(0, h * 0.88f, w, h * 0.12f, hex(0x6a5236));
    c.line(w * 0.58f, h * 0.92f, w * 0.86f, h * 0.87f, 8, hex(0xb0b8c8));
    c.ring(w * 0.88f, h * 0.865f, 8, 3.5f, hex(0xb0b8c8));
    bloom(c, 0.75f, 8, 0.6f);
    vignette(c, 0.4f);
}

// ---------------------------------------------------------------------------------------------------------
// Brian

void brianPup(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // The galley in soft morning light: cream cupboards behind, Brian floating in the middle of it.
    c.fill(linear(0, 0, hex(0xf4e4c4), 0, h, hex(0xc8a87a)));
    for (int i = 0; i < 5; ++i) {
        float x = 8 + i * 78.f;
        c.roundRect(x, 10, 70, 70, 4, hex(0xfaf0dc));
        c.rect(x + 60, 40, 3, 14, hex(0xa88a5a));
    }
    c.rect(0, h * 0.78f, w, h * 0.22f, hex(0x9a7a50));
    c.glow(w * 0.85f, h * 0.2f, 180, hex(0xfff8e0), 0.5f);
    c.ellipse(w * 0.52f, h * 0.9f, 70, 8, rgb(0, 0, 0, 0.15f)); // his shadow on the worktop
    brian(c, w * 0.52f, h * 0.48f, 70, false, true, seed);
    vignette(c, 0.3f);
}

void brianRack(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // A dim server room; Brian curled asleep on top of a rack, his cheek on one yellow status light.
    c.fill(solid(hex(0x05070a)));
    for (int k = 0; k < 3; ++k) { // racks fading into the dark
        float x = 20 + k * 50.f;
        c.rect(x, h * 0.2f, 40, h * 0.8f, shade(hex(0x1a1e26), 1 - k * 0.25f));
    }
    float rx = w * 0.5f, top = h * 0.56f;
    c.rect(rx - 90, top, 180, h - top, hex(0x1a1e28));
    Rng rng(seed);
    for (int row = 0; row < 6; ++row)
        for (int i = 0; i < 10; ++i)
            c.rect(rx - 80 + i * 16.f, top + 10 + row * 14.f, 3, 2, rng.chance(0.7f) ? hex(0x3aff7a) : hex(0x2a5a3a));
    for (int i = 0; i < 6; ++i) // cables down the side
        c.line(rx + 96 + i * 5.f, top, rx + 110 + i * 7.f, h, 2, hex(0x14161c));
    brian(c, rx - 10, top - 30, 46, true, false, seed);
    // The status light under his cheek: the focal point.
    float lx = rx - 40, ly = top + 3;
    c.circle(lx, ly, 3, hex(0xffe060));
    c.glow(lx, ly, 60, hex(0xffd040), 0.8f);
    bloom(c, 0.6f, 10, 0.6f);
    vignette(c, 0.5f);
}

void brianAirlock(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w / 2, cy = h / 2, r = h * 0.42f;
    // Through the airlock's round window: Brian outside, turned back to the glass; far away, his pod.
    c.fill(linear(0, 0, hex(0x2a3038), 0, h, hex(0x14181e)));
    for (int i = 0; i < 8; ++i) // rivets round the window
        c.circle(cx + std::cos(i * kTau / 8) * (r + 14), cy + std::sin(i * kTau / 8) * (r + 14), 3, hex(0x5a626e));
    Canvas view(w, h, c.scale());
    view.fill(linear(0, 0, hex(0x040818), 0, h, hex(0x0a1430)));
    stars(view, seed, 2, 0.8f);
    for (int k = 0; k < 3; ++k) { // the adult pod, huge and far, in starlight
        float x = cx - 90 + k * 80.f, y = cy - 40 + (k % 2) * 20.f, s = 60 - k * 8.f;
        view.ellipse(x, y, s, s * 0.36f, rgb(0.2f, 0.28f, 0.5f, 0.55f));
        view.ellipse(x - s * 1.05f, y, s * 0.3f, s * 0.14f, rgb(0.2f, 0.28f, 0.5f, 0.45f));
    }
    brian(view, cx + 20, cy + 36, 30, false, false, seed); // turned back to us
    view.each([&](float x, float y, Color u) { return std::hypot(x - cx, y - cy) < r ? u : Color{0, 0, 0, 0}; });
    c.draw(view, 0, 0);
    c.ring(cx, cy, r + 3, 8, hex(0x6a7480));
    c.polygon({cx - r * 0.6f, cy - r * 0.5f, cx - r * 0.3f, cy - r * 0.8f, cx - r * 0.1f, cy - r * 0.75f,
               cx - r * 0.45f, cy - r * 0.35f},
              rgb(1, 1, 1, 0.08f)); // glare on the glass
    vignette(c, 0.5f);
}

void galleyEyes(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // A grainy galley security camera at night: cutlery spilled from a drawer, and, right against the lens,
    // two huge round shining eyes and a small pink tongue smearing the glass.
    c.fill(linear(0, 0, hex(0x262a2c), 0, h, hex(0x101214)));
    c.polygon({0, h * 0.7f, w, h * 0.6f, w, h, 0, h}, hex(0x3a3e40)); // the open drawer
    Rng rng(seed);
    for (int i = 0; i < 14; ++i) { // forks
        float x = rng.range(20, w - 20), y = rng.range(h * 0.72f, h - 10), a = rng.range(-0.5f, 0.5f);
        c.line(x, y, x + std::cos(a) * 34, y + std::sin(a) * 34, 2.5f, hex(0xb0b4b8));
    }
    for (int e = 0; e < 2; ++e) { // the eyes: the focal point
        float ex = w * (0.32f + 0.36f * e), ey = h * 0.36f, r = 58;
        c.circle(ex, ey, r, hex(0x050608));
        c.circle(ex - r * 0.3f, ey - r * 0.3f, r * 0.26f, rgb(1, 1, 1, 0.9f));
        c.circle(ex + r * 0.3f, ey + r * 0.32f, r * 0.1f, rgb(1, 1, 1, 0.6f));
        c.glow(ex - r * 0.3f, ey - r * 0.3f, r * 0.6f, hex(0xffffff), 0.4f);
    }
    c.ellipse(w * 0.5f, h * 0.74f, 30, 18, withAlpha(hex(0xff8aa8), 0.7f)); // the tongue on the glass
    c.ellipse(w * 0.52f, h * 0.8f, 46, 12, withAlpha(hex(0xffb8c8), 0.25f));
    c.each([&](float, float, Color u) { // the camera's grain
        float n = rng.range(-0.06f, 0.06f);
        return Color{std::clamp(u.r + n, 0.f, 1.f), std::clamp(u.g + n, 0.f, 1.f), std::clamp(u.b + n, 0.f, 1.f), u.a};
    });
    c.text("GALLEY CAM 2", kFontPixel, 13, 10, 6, rgb(1, 1, 1, 0.8f));
    c.text("03:12", kFontPixel, 13, w - 10, 6, rgb(1, 1, 1, 0.8f), 1);
    vignette(c, 0.5f);
}

// ---------------------------------------------------------------------------------------------------------
// Ships and worlds

void orbitNine(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.5f, cy = h * 0.55f;
    c.fill(solid(hex(0x020306)));
    stars(c, seed, 1.2f, 0.6f);
    // A dented survey ship, close, dark but for its bridge window.
    std::vector<float> hull = {cx - 190, cy + 30, cx - 150, cy - 40, cx + 120, cy - 50,
                               cx + 190, cy - 10, cx + 170, cy + 50, cx - 160, cy + 60};
    c.polygon(hull, linear(0, cy - 50, hex(0x3a3e48), 0, cy + 60, hex(0x0a0b0e)));
    rimLight(
        c, [&](float x, float y) { return sdPolygon(x, y, hull); }, {0, 0, w, h}, -2.2f, 1.6f, hex(0xb8c8e0), 0.8f);
    c.circle(cx - 90, cy - 20, 18, rgb(0, 0, 0, 0.3f)); // dents
    c.circle(cx + 40, cy + 30, 12, rgb(0, 0, 0, 0.3f));
    c.text("ORBIT NINE", kFontVegur, 14, cx - 120, cy + 20, hex(0x8a8e98));
    // The open bridge window: an empty captain's chair and a faded song sheet on the glass. The focal point.
    float bx = cx + 70, by = cy - 34;
    c.roundRect(bx - 40, by - 4, 80, 44, 8, hex(0xe8d8a8));
    c.glow(bx, by + 18, 70, hex(0xffe8b0), 0.5f);
    c.roundRect(bx - 12, by + 12, 24, 26, 4, hex(0x3a2a1a)); // the chair's back
    c.rect(bx - 16, by + 34, 32, 6, hex(0x3a2a1a));
    c.rect(bx + 18, by + 2, 16, 20, hex(0xf8f4e8)); // the song sheet
    for (int i = 0; i < 4; ++i)
        c.rect(bx + 20, by + 6 + i * 4.f, 12, 1, hex(0x8a8a9a));
    bloom(c, 0.7f, 12, 0.5f);
    vignette(c, 0.5f);
}

void wosabarikaOrbit(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.56f, cy = h * 0.6f, r = h * 0.66f;
    c.fill(solid(hex(0x010206)));
    stars(c, seed, 1.5f, 0.7f);
    // A blue ocean world lit from the upper left: deep water mottled by depth, cloud bands streaming east, and
    // against them one great storm winding the other way; on the night side, faint points of the reef's light.
    float sx = cx - r * 0.28f, sy = cy - r * 0.42f; // the storm's eye
    c.shape([&](float x, float y) { return sdCircle(x, y, cx, cy, r); }, {cx - r, cy - r, cx + r, cy + r},
            [&](float x, float y) {
                float nx = (x - cx) / r, ny = (y - cy) / r, nz = std::sqrt(std::max(0.f, 1 - nx * nx - ny * ny));
                float sun = std::clamp(-0.55f * nx - 0.6f * ny + 0.58f * nz, 0.f, 1.f);
                float depth = fbm(x / 40, y / 40, seed + 2, 4);
                Color sea = ramp({{0, hex(0x031a40)}, {0.5f, hex(0x0a4a9a)}, {1, hex(0x2a8ad8)}}, depth);
                // bands: stretched noise along the latitude, squeezed towards the limb
                float band = fbm(x / 70, y / (8 + 10 * nz), seed + 3, 4);
                // the storm: noise in polar coordinates, wound against the bands
                float d = std::hypot(x - sx, (y - sy) * 1.5f), ang = std::atan2((y - sy) * 1.5f, x - sx);
                float swirl = fbm(std::cos(ang + d / 16) * 2 + 5, std::sin(ang + d / 16) * 2 + 5, seed + 4, 4);
                float storm = std::clamp(1 - d / 70, 0.f, 1.f);
                float cloud = std::clamp((band - 0.55f) * 3, 0.f, 1.f) * (1 - storm) +
                              std::clamp((swirl - 0.42f) * 3, 0.f, 1.f) * storm * (d > 5 ? 1.f : 0.f);
                Color col = mix(sea, hex(0xf4f8ff), cloud * 0.9f);
                return shade(col, 0.08f + 0.92f * sun);
            });
    // The reef's lights on the night side, faint.
    Rng rng(seed);
    for (int i = 0; i < 40; ++i) {
        float a = rng.range(0.1f, 1.3f), d = std::sqrt(rng.uniform()) * r * 0.85f;
        float x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        float nx = (x - cx) / r, ny = (y - cy) / r, nz = std::sqrt(std::max(0.f, 1 - nx * nx - ny * ny));
        if (-0.55f * nx - 0.6f * ny + 0.58f * nz < 0.05f) {
            c.circle(x, y, 0.8f, hex(0x6affe0));
            c.glow(x, y, 4, hex(0x3affe0), 0.3f);
        }
    }
    // The air: a thin bright rim on the lit limb.
    c.shape([&](float x, float y) { return std::fabs(sdCircle(x, y, cx, cy, r + 1.5f)) - 2.5f; }, {0, 0, w, h},
            [&](float x, float y) { return withAlpha(hex(0x9fd8ff), std::max(0.f, -(x - cx + y - cy) / (r * 1.3f))); });
    c.glow(cx - r * 0.5f, cy - r * 0.55f, r * 0.9f, hex(0x4a9aff), 0.12f);
    bloom(c, 0.7f, 12, 0.4f);
}

void pinhole(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.62f, cy = h * 0.46f;
    c.fill(solid(hex(0x010104)));
    // Faint stars, bent into arcs around the rim.
    Rng rng(seed);
    for (int i = 0; i < 260; ++i) {
        float x = rng.range(0, w), y = rng.range(0, h), d = std::hypot(x - cx, y - cy);
        if (d < 40) {
            float a = std::atan2(y - cy, x - cx);
            for (int k = 0; k < 4; ++k)
                c.circle(cx + std::cos(a + k * 0.06f) * (d + 22), cy + std::sin(a + k * 0.06f) * (d + 22), 0.6f,
                         rgb(0.8f, 0.9f, 1, 0.5f - k * 0.1f));
        } else {
            c.circle(x, y, rng.range(0.4f, 0.9f), rgb(0.85f, 0.9f, 1, rng.range(0.2f, 0.8f)));
        }
    }
    // A wormhole no bigger than a door: a breathing ring of pale blue, a green lamp deep inside.
    c.glow(cx, cy, 90, hex(0x6ab8ff), 0.35f);
    lightStroke(
        c,
        [&] {
            std::vector<float> ring;
            for (int i = 0; i <= 48; ++i)
                ring.insert(ring.end(), {cx + std::cos(i * kTau / 48) * 18, cy + std::sin(i * kTau / 48) * 24});
            return ring;
        }(),
        1.4f, hex(0xaee0ff), 0.9f);
    c.circle(cx, cy, 3, hex(0x7aff9a));
    c.glow(cx, cy, 14, hex(0x5aff8a), 0.7f);
    bloom(c, 0.6f, 10, 0.6f);
}

// The old Commander's mug where he left it on the engine console: chipped white enamel, his joke printed on
// it, and round it a ring of thirty-one years of dust nobody dared to wipe. One warm lamp; the room behind
// out of focus.
void veyMug(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x1a1812), 0, h, hex(0x0a0906)));
    Rng rng(seed);
    // The engine room behind, out of focus: soft discs of its amber and cyan lamps.
    for (int i = 0; i < 22; ++i) {
        float x = rng.range(0, w), y = rng.range(0, h * 0.5f), r = rng.range(6, 18);
        Color col = rng.chance(0.7f) ? hex(0xffb347) : hex(0x5fd4ff);
        c.circle(x, y, r, withAlpha(col, rng.range(0.06f, 0.16f)));
    }
    // The console top, seen low and close, going back into the dark.
    float top = h * 0.56f;
    c.polygon({0, top, w, top - 10, w, h, 0, h}, linear(0, top, hex(0x3a3a36), 0, h, hex(0x1a1a18)));
    for (int i = 0; i < 5; ++i) // switches along its back edge
        c.roundRect(w * 0.06f + i * 22.f, top - 2 - i * 0.4f, 12, 6, 2, i == 3 ? hex(0xc84a2a) : hex(0x5a5a54));
    // The dust: grey fur over the console, thinning into the clean ring the mug stands in.
    float mx = w * 0.54f, my = h * 0.8f;
    mappedNoise(c, seed + 3, 7,
                {{0.35f, rgb(0.6f, 0.58f, 0.52f, 0)},
                 {0.7f, rgb(0.62f, 0.6f, 0.55f, 0.35f)},
                 {1, rgb(0.7f, 0.68f, 0.62f, 0.5f)}},
                0.8f, [&](float x, float y) {
                    if (y < top - (x / w) * 10)
                        return 0.f;
                    float ring = std::hypot((x - mx) / 74, (y - my) / 20);
                    return std::clamp((ring - 1) * 3, 0.f, 1.f);
                });
    // The mug: a cylinder of white enamel, its dark rim, the handle, two chips showing black iron.
    float mw = 54, mtop = h * 0.38f, mh = my - mtop;
    c.ellipse(mx, my + 2, mw + 8, 10, rgb(0, 0, 0, 0.45f)); // its shadow
    c.shape(
        [&](float x, float y) { return std::fabs(sdEllipse(x, y, mx + mw + 6, (mtop + my) / 2, 20, 26)) - 5; },
        {mx + mw - 4, mtop, mx + mw + 34, my},
        [&](float x, float) { return mix(hex(0xd8d6ce), hex(0x5a5850), std::clamp((x - mx - mw) / 26, 0.f, 1.f)); });
    auto enamel = [&](float x, float) {
        float k = (x - (mx - mw)) / (2 * mw);
        return ramp({{0, hex(0x8a8880)}, {0.3f, hex(0xf4f2ea)}, {0.45f, hex(0xffffff)}, {1, hex(0x6a6860)}}, k);
    };
    c.ellipse(mx, my, mw, 10, enamel);
    c.rect(mx - mw, mtop, 2 * mw, mh, enamel);
    c.ellipse(mx, mtop, mw, 11, hex(0x2a4a8a));                // the blue rim
    c.ellipse(mx, mtop + 1, mw - 4, 8, hex(0x140e08));         // cold coffee, long dried
    c.ellipse(mx - mw * 0.55f, mtop + 6, 6, 4, hex(0x1a1a1a)); // chips: one on the rim, one low down
    c.ellipse(mx + mw * 0.4f, my - 14, 5, 3.5f, hex(0x1a1a1a));
    // His joke, printed on the side, a little worn.
    fitText(c, "WORLD'S OKAYEST", kFontVegur, 11, mx, mtop + mh * 0.34f, 2 * mw - 18, hex(0x2a3a6a));
    fitText(c, "COMMANDER", kFontVegur, 15, mx, mtop + mh * 0.34f + 13, 2 * mw - 18, hex(0x2a3a6a));
    // The one lamp, from above left, warm.
    c.glow(mx - 30, mtop - 40, 160, hex(0xffd8a0), 0.22f);
    rimLight(
        c, [&](float x, float y) { return sdBox(x, y, mx, (mtop + my) / 2, mw, mh / 2); },
        {mx - mw - 4, mtop - 4, mx + mw + 4, my + 4}, 3.6f, 1.5f, hex(0xffe8c0), 0.7f);
    vignette(c, 0.55f);
}

// ROSIE's dream of a workshop: spotless, every tool hung on its painted outline, a polished bench with nothing
// on it to mend, bright even pink-white light without a shadow anywhere; and at the edge, in the steel of a
// spanner, a green grinning face that is not hers.
// ROSIE's finished work, out of her dream workshop's big round window: a small hand-built sun, its plates
// riveted and welded, and the tiny ship sailing for it across the dark; the window's rim in the pink light.
void dreamSun(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0xf6e4ea)));
    float cx = w * 0.5f, cy = h * 0.5f, r = h * 0.46f;
    // Outside the window: space, a few stars.
    c.circle(cx, cy, r, linear(0, cy - r, hex(0x0a0a24), 0, cy + r, hex(0x1a1030)));
    Rng rng(seed);
    for (int i = 0; i < 60; ++i) {
        float a = rng.range(0, 6.283f), d = r * std::sqrt(rng.range(0, 1));
        c.circle(cx + std::cos(a) * d, cy + std::sin(a) * d, rng.range(0.3f, 0.9f), hex(0xe8e8ff));
    }
    // The sun: small, warm, built of plates with rivets round their seams.
    float sx = cx + 26, sy = cy - 14, sr = 34;
    c.glow(sx, sy, 110, hex(0xffb060), 0.7f);
    c.circle(sx, sy, sr, radial(sx - 8, sy - 8, sr * 1.3f, hex(0xfff4c0), hex(0xff8a2a)));
    for (int seam = 0; seam < 3; ++seam) {
        float y = sy - sr * 0.5f + seam * sr * 0.5f, half = std::sqrt(std::max(0.f, sr * sr - (y - sy) * (y - sy)));
        c.line(sx - half, y, sx + half, y, 1, hex(0xd86a1a));
        for (float x = sx - half + 4; x < sx + half - 2; x += 7)
            c.circle(x, y - 2, 0.9f, hex(0xffe0a0));
    }
    c.line(sx, sy - sr, sx, sy + sr, 1, hex(0xd86a1a));
    // The tiny ship, lit on its sunward side, sailing for it.
    float px = cx - r * 0.55f, py = cy + r * 0.35f;
    c.polygon({px - 9, py + 3, px + 10, py, px - 9, py - 3}, hex(0x3a3a4a));
    c.line(px - 8, py + 2.5f, px + 9, py + 0.3f, 0.8f, hex(0xffd8a0));
    lightStroke(c, {px - 30, py + 8, px - 12, py + 3}, 1.2f, hex(0xa0c8ff), 0.6f); // its wake
    // The window's thick rim, with bolts, in the workshop's pink-white light.
    c.ring(cx, cy, r + 6, 12, hex(0xd8c0c8));
    c.ring(cx, cy, r + 1, 2, hex(0x9a7a88));
    for (int i = 0; i < 16; ++i) {
        float a = i * 6.283f / 16;
        c.circle(cx + std::cos(a) * (r + 6), cy + std::sin(a) * (r + 6), 1.6f, hex(0x8a6a78));
    }
    bloom(c, 0.8f, 14, 0.6f);
    vignette(c, 0.3f);
}

void dreamWorkshop(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0xf6e4ea)));
    // The pegboard: even rows of holes.
    for (float y = 10; y < h * 0.7f; y += 12)
        for (float x = 8; x < w; x += 12)
            c.circle(x, y, 1.1f, hex(0xe0c8d0));
    Color outline = hex(0xd87a9a), steel = hex(0xb8b4bc);
    auto hung = [&](float x, float y, float len, float head, int kind) {
        // the painted outline, a little larger than the tool, then the tool on it
        for (int pass = 0; pass < 2; ++pass) {
            float g = pass == 0 ? 2.5f : 0;
            Color col = pass == 0 ? outline : (kind == 1 ? hex(0xd85a5a) : steel);
            if (kind == 0) { // spanner
                c.line(x, y, x, y + len, 6 + 2 * g, col);
                c.circle(x, y, head + g, col);
                c.circle(x, y + len, head * 0.8f + g, col);
            } else if (kind == 1) { // hammer
                c.line(x, y, x, y + len, 5 + 2 * g, pass == 0 ? outline : hex(0xc89a6a));
                c.roundRect(x - head - g, y - 6 - g, 2 * (head + g), 12 + 2 * g, 2, pass == 0 ? outline : steel);
            } else { // screwdriver
                c.roundRect(x - 5 - g, y - g, 10 + 2 * g, len * 0.45f + 2 * g, 4, col);
                c.line(x, y + len * 0.45f, x, y + len, 2.5f + 2 * g, pass == 0 ? outline : steel);
            }
        }
        if (kind == 0) {
            c.circle(x, y, head * 0.5f, hex(0xf6e4ea));
            c.circle(x, y + len, head * 0.4f, hex(0xf6e4ea));
        }
    };
    Rng rng(seed);
    int kinds[] = {0, 2, 1, 0, 2, 2, 0, 1, 0, 2, 0, 2};
    for (int i = 0; i < 12; ++i) {
        float x = 24 + i * 29.f, size = 0.8f + 0.4f * ((i * 7) % 5) / 4.f;
        hung(x, 26 + (i % 3) * 6.f, 60 * size, 8 * size, kinds[i]);
    }
    for (int i = 0; i < 9; ++i) // a lower row of smaller ones, every one on its outline too
        hung(40 + i * 36.f, h * 0.47f, 34, 6, kinds[(i + 5) % 12]);
    // The bench: polished, pale, empty, a long soft reflection of the wall in it.
    float by = h * 0.72f;
    c.rect(0, by, w, h - by, linear(0, by, hex(0xfaf2f4), 0, h, hex(0xe8d0d8)));
    c.rect(0, by, w, 3, hex(0xffffff));
    c.rect(0, by + 3, w, 14, withAlpha(hex(0xd8b8c4), 0.4f));
    // The spanner at the edge, close to the viewer, and in its polished jaw the face.
    float sx = w * 0.9f, sy = h * 0.86f;
    c.line(sx - 60, sy + 30, sx, sy - 20, 16, hex(0xc8c6ce));
    c.circle(sx + 4, sy - 24, 22, linear(sx - 18, 0, hex(0x9a96a0), sx + 26, 0, hex(0xf4f2f8)));
    c.circle(sx + 10, sy - 34, 9, hex(0xfaf2f4));
    float fx = sx - 4, fy = sy - 18;
    c.ellipse(fx, fy, 9, 7, withAlpha(hex(0x3aa83a), 0.85f));
    c.circle(fx - 3.5f, fy - 2, 1.4f, hex(0x0a2a0a));
    c.circle(fx + 3.5f, fy - 2, 1.4f, hex(0x0a2a0a));
    c.shape([&](float x, float y) { return std::max(sdCircle(x, y, fx, fy + 0.5f, 5), fy + 1 - y); },
            {fx - 6, fy, fx + 6, fy + 6}, solid(hex(0xe8ffe0)));
    c.glow(fx, fy, 16, hex(0x5aff5a), 0.35f);
    (void)rng;
}

// A battered old toaster with one slot, alone on a museum plinth under a spotlight, close and low; its own
// little card in front; the dark hall and other exhibits faint behind.
void lostToaster(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.5f;
    c.fill(linear(0, 0, hex(0x0c0e14), 0, h, hex(0x040508)));
    for (float x : {w * 0.1f, w * 0.88f}) { // other plinths in the dark
        c.rect(x - 22, h * 0.5f, 44, h * 0.5f, hex(0x14161c));
        c.glow(x, h * 0.46f, 30, hex(0xc8d0e0), 0.1f);
    }
    spotlight(c, cx, h * 0.58f, 10, 110, hex(0xfff4e0), 1.3f);
    // The plinth, seen low: its top an ellipse, its front falling out of the light.
    c.rect(cx - 90, h * 0.6f, 180, h * 0.4f, linear(0, h * 0.6f, hex(0xd8d4cc), 0, h, hex(0x3a3a3e)));
    c.ellipse(cx, h * 0.6f, 90, 12, hex(0xf0ece4));
    // The toaster: a dented grey box with rounded shoulders, one slot, a lever, a frayed cord.
    float tx = cx, ty = h * 0.6f - 4, tw = 64, th = 62;
    c.roundRect(tx - tw, ty - th, 2 * tw, th, 16, linear(tx - tw, 0, hex(0xb8bcc4), tx + tw, 0, hex(0x5a5e66)));
    c.roundRect(tx - 40, ty - th - 2, 80, 10, 4, hex(0x1a1c20));        // the one slot
    c.rect(tx + tw - 2, ty - 40, 10, 6, hex(0x2a2c30));                 // the lever
    c.ellipse(tx - 20, ty - 30, 14, 9, withAlpha(hex(0x3a3e46), 0.6f)); // dents
    c.ellipse(tx + 18, ty - 18, 8, 5, withAlpha(hex(0x3a3e46), 0.5f));
    c.line(tx - tw + 4, ty - 6, tx - tw - 30, ty + 2, 2.5f, hex(0x2a2420));
    c.line(tx - tw - 30, ty + 2, tx - tw - 44, ty - 2, 2.5f, hex(0x2a2420));
    rimLight(
        c, [&](float x, float y) { return sdBox(x, y, tx, ty - th / 2, tw, th / 2, 16); },
        {tx - tw - 4, ty - th - 4, tx + tw + 4, ty + 4}, -1.57f, 2, hex(0xfffbe8), 0.9f);
    // Its card, propped in front.
    c.roundRect(cx - 84, h * 0.72f, 168, 30, 2, hex(0xf4f0e4));
    fitText(c, "LOST IN THE YEAR OF THE LONG FROST", kFontPixel, 14, cx, h * 0.72f + 8, 156, hex(0x2a2a2a));
    (void)seed;
    vignette(c, 0.5f);
}

// A six-metre tower of gold-wrapped snacks stacked in a spiral in a gaudy gold lounge, leaning dangerously; one
// snack pulled out near the bottom.
void snackTower(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x5a3a10), 0, h, hex(0x2a1806)));
    for (float x = 0; x < w; x += 34) // the lounge's gold wall panels
        c.rect(x + 2, 0, 30, h * 0.78f, withAlpha(hex(0xd8a840), 0.12f));
    c.rect(0, h * 0.78f, w, h * 0.22f, linear(0, h * 0.78f, hex(0x8a1a2a), 0, h, hex(0x4a0a14)));
    Rng rng(seed);
    // The tower: rows of packets from the floor up, each row a little further over, turning as they climb.
    float base = h * 0.8f, x0 = w * 0.46f;
    int rows = 22;
    for (int r = 0; r < rows; ++r) {
        float t = r / static_cast<float>(rows), y = base - r * 9.5f;
        float lean = t * t * 46; // leaning over more the higher it gets
        int n = 3;
        for (int k = 0; k < n; ++k) {
            float turn = r * 0.6f + k * kTau / n, depth = std::cos(turn);
            float x = x0 + lean + std::sin(turn) * 22;
            if (r == 2 && k == 0)
                continue; // the one pulled out
            Color gold = mix(hex(0x8a6010), hex(0xffe070), 0.5f + 0.5f * depth);
            c.roundRect(x - 13, y - 9, 26, 9, 2, gold);
            c.rect(x - 13, y - 6, 3, 3, hex(0xfff4c0)); // the wrapper's crimped end
        }
    }
    // The pulled-out snack, on the carpet beside the tower.
    c.roundRect(x0 - 74, base + 10, 26, 9, 2, hex(0xffd860));
    c.glow(x0 + 20, base - 100, 140, hex(0xffe090), 0.25f);
    c.each([&](float, float, Color u) { return Color{std::min(1.f, u.r * 1.05f), u.g, u.b * 0.9f, u.a}; });
    vignette(c, 0.45f);
}

// Torch-lit, close: a bundle of ship cables in a dark duct; the front cable bitten clean through, neat
// half-moon tooth marks in its insulation, copper glinting; the duct falling away to black behind.
void cableBitten(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), lx = w * 0.45f, ly = h * 0.55f;
    c.fill(solid(hex(0x030304)));
    auto torch = [&](float x, float y) { // the torch's pool: full in the middle, gone at the edges
        return std::exp(-(std::pow((x - lx) / (w * 0.42f), 2) + std::pow((y - ly) / (h * 0.55f), 2)));
    };
    c.each([&](float x, float y, Color u) {
        float k = torch(x, y) * 0.16f;
        return Color{u.r + k, u.g + k * 0.85f, u.b + k * 0.65f, 1};
    });
    // A round cable along a slight slope: shaded as a tube, a dark edge, a sharp highlight where the torch hits.
    auto cable = [&](float y0, float slope, float r, Color insul, float cut0, float cut1) {
        auto centre = [&](float x) { return y0 + (x - w / 2) * slope; };
        Sdf sdf = [&](float x, float y) {
            float d = std::fabs(y - centre(x)) - r;
            if (cut0 < cut1) { // bitten through between cut0 and cut1, the ends scalloped by teeth
                float gone = std::max(cut0 - x, x - cut1); // negative in the gap
                for (int t = 0; t < 3; ++t)
                    for (float e : {cut0, cut1})
                        gone = std::min(gone, sdCircle(x, y, e, centre(e) - r + 6 + t * r * 0.62f, r * 0.3f));
                d = std::max(d, -gone);
            }
            return d;
        };
        c.shape(sdf, {0, 0, w, h}, [&](float x, float y) {
            float k = (y - centre(x)) / r; // -1 top .. 1 bottom
            float tube = 0.35f + 0.65f * std::max(0.f, 1 - (k + 0.35f) * (k + 0.35f));
            Color col = shade(insul, tube * (0.25f + 0.75f * torch(x, y)));
            if (std::fabs(k + 0.5f) < 0.08f)
                col = lighten(col, 0.5f * torch(x, y)); // the highlight
            return col;
        });
        c.shape([&](float x, float y) { return std::fabs(sdf(x, y) + 0.6f) - 0.6f; }, {0, 0, w, h},
                solid(rgb(0, 0, 0, 0.6f)));
    };
    const Color cols[] = {hex(0x3a3a40), hex(0x8a3a2a), hex(0x3a4a7a), hex(0x6a6a50)};
    for (int i = 0; i < 4; ++i)
        cable(h * (0.18f + 0.14f * i), -0.06f + 0.03f * i, 10, cols[i], 0, 0);
    // The front cable, thick, grey-white, bitten clean through; copper bristling from both ends.
    float cut0 = lx - 12, cut1 = lx + 16, fy = h * 0.74f;
    cable(fy, 0.05f, 22, hex(0xd8d4c8), cut0, cut1);
    for (float e : {cut0, cut1}) {
        float cy = fy + (e - w / 2) * 0.05f;
        for (int k = 0; k < 9; ++k) {
            float yy = cy - 12 + k * 3.f, dir = e == cut0 ? 1.f : -1.f;
            c.line(e, yy, e + dir * (4 + (k % 3) * 2.f), yy + (k % 2 ? 1.f : -1.f), 1.3f, hex(0xe89048));
        }
        c.glow(e + (e == cut0 ? 4.f : -4.f), cy, 18, hex(0xffb060), 0.7f);
    }
    (void)seed;
    bloom(c, 0.6f, 8, 0.5f);
    vignette(c, 0.55f);
}

// An old sales kiosk in a dead, dark hall: a cracked ENQUIRIES sign, the screen still on, 'NOT FOR SALE' over a
// five-fingered logo; one torch beam from the left.
void enquiriesKiosk(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), kx = w * 0.56f;
    c.fill(solid(hex(0x040406)));
    Blend saved = c.blend;
    c.blend = Blend::add;
    c.polygon({-10, h * 0.35f, -10, h * 0.62f, kx + 40, h * 0.82f, kx - 20, h * 0.2f}, withAlpha(hex(0xfff0d0), 0.07f));
    c.blend = saved;
    // The kiosk: a tall dusty box, lit on its left by the torch.
    c.roundRect(kx - 60, h * 0.18f, 120, h * 0.82f, 10, linear(kx - 60, 0, hex(0x4a4e58), kx + 60, 0, hex(0x14161a)));
    // The sign on top, cracked across.
    c.roundRect(kx - 70, h * 0.06f, 140, 26, 4, hex(0x2a2014));
    c.text("ENQUIRIES", kFontVegur, 16, kx, h * 0.06f + 4, hex(0x8a7040), 0.5f);
    c.line(kx - 20, h * 0.06f, kx + 2, h * 0.06f + 14, 1.2f, hex(0x0a0806));
    c.line(kx + 2, h * 0.06f + 14, kx - 6, h * 0.06f + 26, 1.2f, hex(0x0a0806));
    // The screen, still on after everything: the one light in the hall.
    float sy = h * 0.3f;
    c.roundRect(kx - 44, sy, 88, 70, 4, hex(0x0a2a3a));
    c.glow(kx, sy + 35, 80, hex(0x5fd4ff), 0.3f);
    fitText(c, "NOT FOR SALE", kFontPixel, 14, kx, sy + 6, 80, hex(0xbfefff));
    HandPose logo{kx, sy + 46, 0.2f, 0};
    c.shape([&](float x, float y) { return sdHand(x, y, logo); }, handBounds(logo), solid(hex(0x8adfff)));
    c.rect(kx - 30, sy + 86, 60, 14, hex(0x1a1c20)); // the card slot, dead
    Rng rng(seed);
    for (int i = 0; i < 60; ++i) // dust in the beam
        c.circle(rng.range(0, kx), rng.range(h * 0.3f, h * 0.75f), rng.range(0.3f, 0.8f),
                 rgb(1, 0.96f, 0.9f, rng.range(0.2f, 0.5f)));
    bloom(c, 0.6f, 10, 0.5f);
    vignette(c, 0.5f);
}

// Tethe Ring from the dock: the huge ring of the bazaar curving up and away, stall on stall stacked on its
// inside, lanterns strung on cables across, and on the dock in front the many-limbed crowd in silhouette.
void tetheRing(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.5f, cy = h * 1.35f, R = h * 1.2f;
    c.fill(linear(0, 0, hex(0x0a0618), 0, h, hex(0x1a0c20)));
    stars(c, seed, 0.8f, 0.6f, h * 0.5f);
    Rng rng(seed);
    // The ring's inner face: a wide band arching over, stalls stacked on it in rows, lit windows and awnings.
    c.shape([&](float x, float y) { return std::fabs(sdCircle(x, y, cx, cy, R)) - 46; }, {0, 0, w, h},
            [&](float x, float y) {
                float k = (std::hypot(x - cx, y - cy) - (R - 46)) / 92; // 0 inner edge, 1 outer
                return mix(hex(0x3a2a40), hex(0x140c1a), k);
            });
    for (int i = 0; i < 220; ++i) {
        float a = rng.range(-2.7f, -0.45f), r = R + rng.range(-40, 40);
        float x = cx + std::cos(a) * r, y = cy + std::sin(a) * r, s = rng.range(4, 9);
        Color lamp = rng.chance(0.5f) ? hex(0xffb347) : (rng.chance(0.5f) ? hex(0x5fd4ff) : hex(0xff6bd8));
        c.rect(x - s / 2, y - s / 2, s, s * 0.7f, withAlpha(lamp, 0.85f));
        if (rng.chance(0.3f))
            c.glow(x, y, s * 2, lamp, 0.4f);
    }
    // Cables strung with lanterns, sagging across under the ring.
    for (int k = 0; k < 4; ++k) {
        float y0 = h * (0.35f + k * 0.09f), x0 = -10, x1 = w + 10, sag = 24 + k * 6.f;
        std::vector<float> line;
        for (int i = 0; i <= 24; ++i) {
            float t = i / 24.f;
            line.push_back(x0 + (x1 - x0) * t);
            line.push_back(y0 + std::sin(t * 3.14159f) * sag);
        }
        for (size_t i = 0; i + 3 < line.size(); i += 2)
            c.line(line[i], line[i + 1], line[i + 2], line[i + 3], 0.8f, hex(0x2a1a2a));
        for (size_t i = 2; i + 1 < line.size(); i += 4) {
            Color lamp = k % 2 ? hex(0xffd060) : hex(0xff7a5a);
            c.circle(line[i], line[i + 1] + 4, 2.5f, lamp);
            c.glow(line[i], line[i + 1] + 4, 12, lamp, 0.6f);
        }
    }
    // The crowd on the dock: heads, arms and more arms, in silhouette against the light.
    Color crowd = hex(0x07040a);
    c.rect(0, h * 0.86f, w, h * 0.14f, crowd);
    for (float x = rng.range(-10, 0); x < w + 10; x += rng.range(14, 26)) {
        float y = h * 0.86f - rng.range(8, 26), r = rng.range(5, 9);
        c.circle(x, y, r, crowd);
        c.rect(x - r, y, 2 * r, h - y, crowd);
        int limbs = rng.integer(2, 4);
        for (int l = 0; l < limbs; ++l) {
            float a = rng.range(-2.8f, -0.3f), len = rng.range(10, 22);
            c.line(x, y + r, x + std::cos(a) * len, y + r + std::sin(a) * len, 2, crowd);
        }
    }
    bloom(c, 0.55f, 10, 0.7f);
    vignette(c, 0.35f);
}

} // namespace

void addThingPictures(std::map<std::string, StoryPainter>& table)
{
    table.insert({
        {"veyMug", veyMug},
        {"dreamWorkshop", dreamWorkshop},
        {"dreamSun", dreamSun},
        {"dreamBlueLetter", dreamBlueLetter},
        {"lostToaster", lostToaster},
        {"snackTower", snackTower},
        {"cableBitten", cableBitten},
        {"enquiriesKiosk", enquiriesKiosk},
        {"tetheRing", tetheRing},
        {"coreChip", coreChip},
        {"haulerChip", haulerChip},
        {"dreamLetters", dreamLetters},
        {"lacieCoreCase", lacieCoreCase},
        {"mainCoreEmpty", mainCoreEmpty},
        {"sparrowSockets", sparrowSockets},
        {"einCase", einCase},
        {"kioskLacie", kioskLacie},
        {"lacieCoreHeld", lacieCoreHeld},
        {"kakingShowroom", kakingShowroom},
        {"labJar", labJar},
        {"labJarMoved", labJarMoved},
        {"labJarEmpty", labJarEmpty},
        {"labWalls", labWalls},
        {"brianPup", brianPup},
        {"brianRack", brianRack},
        {"brianAirlock", brianAirlock},
        {"galleyEyes", galleyEyes},
        {"orbitNine", orbitNine},
        {"wosabarikaOrbit", wosabarikaOrbit},
        {"pinhole", pinhole},
    });
}

} // namespace assetgen
