// The ships of the Graveyard and the Drift, each seen for its own moment: a hospital ship that died tidy, a
// lifeboat pried open on a dead moon, a hauler with a bite out of it, a ferry whose black box wakes, and the
// things picked out of them; the Vantorel's own hull and her bridge after; a yacht's empty gold hall. Every one has its
// own light and one thing the eye goes to first.

#include "brushes.hpp"
#include "painters.hpp"
#include "rng.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// A point (x, y) turned by angle a about (cx, cy), appended to a polygon.
void turned(std::vector<float>& xy, float cx, float cy, float a, float x, float y)
{
    float dx = x - cx, dy = y - cy;
    xy.push_back(cx + dx * std::cos(a) - dy * std::sin(a));
    xy.push_back(cy + dx * std::sin(a) + dy * std::cos(a));
}

// Dead ships far behind: dim, soft-edged hulks in the fog, never sharper than the subject.
void distantHulks(Canvas& c, uint32_t seed, int n, Color fog, float yTop, float yBottom)
{
    Rng rng(seed);
    for (int i = 0; i < n; ++i) {
        float x = rng.range(0, c.width()), y = rng.range(yTop, yBottom), s = rng.range(0.4f, 1);
        float a = rng.range(-0.5f, 0.5f);
        std::vector<float> xy;
        for (auto [px, py] : {std::pair{-40.f, 0.f}, {-28, -9}, {30, -7}, {44, 2}, {20, 10}, {-30, 8}})
            turned(xy, x, y, a, x + px * s, y + py * s);
        c.polygon(xy, withAlpha(fog, rng.range(0.35f, 0.6f)));
    }
}

void hospitalShip(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x05070d), w, h, hex(0x0c1018)));
    stars(c, seed, 0.6f, 0.7f);
    nebula(c, seed + 1, hex(0x18203a), hex(0x0a0c16), 90, 0.35f, 0);
    distantHulks(c, seed + 2, 9, hex(0x2a3040), h * 0.1f, h * 0.9f);
    // The ship: long, white, drifting a little nose-down, lit by starlight from the upper right.
    float cx = w * 0.5f, cy = h * 0.52f, a = 0.08f;
    std::vector<float> hull;
    for (auto [px, py] :
         {std::pair{-170.f, -8.f}, {-150, -30}, {120, -30}, {165, -14}, {172, 2}, {150, 24}, {-150, 26}, {-172, 12}})
        turned(hull, cx, cy, a, cx + px, cy + py);
    c.polygon(hull, linear(0, cy - 40, hex(0xe8eaee), 0, cy + 30, hex(0x7a808c)));
    std::vector<float> deck; // the long ward deck riding on top
    for (auto [px, py] : {std::pair{-110.f, -30.f}, {-100, -46}, {80, -46}, {96, -30}})
        turned(deck, cx, cy, a, cx + px, cy + py);
    c.polygon(deck, hex(0xc8ccd4));
    // A long row of ward windows, every one dark.
    for (int i = 0; i < 22; ++i) {
        std::vector<float> win;
        float x = -140 + i * 13.f;
        for (auto [px, py] : {std::pair{x, -12.f}, {x + 7, -12}, {x + 7, -6}, {x, -6}})
            turned(win, cx, cy, a, cx + px, cy + py);
        c.polygon(win, hex(0x1a1e26));
    }
    // The red crosses painted on her side, their lamps long out: the eye goes here first.
    auto cross = [&](float px, float py, float s) {
        for (auto [bx, by, bw, bh] : {std::array{-3.f, -10.f, 6.f, 20.f}, std::array{-10.f, -3.f, 20.f, 6.f}}) {
            std::vector<float> r;
            for (auto [qx, qy] : {std::pair{bx, by}, {bx + bw, by}, {bx + bw, by + bh}, {bx, by + bh}})
                turned(r, cx, cy, a, cx + px + qx * s, cy + py + qy * s);
            c.polygon(r, hex(0x9a2a26));
        }
        for (int k = -1; k <= 1; k += 2) { // the dead lamp housings at the arms' ends
            std::vector<float> p;
            turned(p, cx, cy, a, cx + px + k * 11 * s, cy + py);
            c.circle(p[0], p[1], 1.6f * s, hex(0x4a1a18));
        }
    };
    cross(-30, 8, 1.1f);
    cross(70, 8, 0.8f);
    cross(-115, 8, 0.8f);
    rimLight(
        c, [&](float x, float y) { return sdPolygon(x, y, hull); }, {cx - 190, cy - 60, cx + 190, cy + 60}, -0.9f, 2,
        hex(0xdfe8ff), 0.8f);
    // No drive glow, no running lights: she has been adrift a long time.
    c.circle(cx + std::cos(a) * -176, cy + std::sin(a) * -176 + 6, 8, hex(0x3a3e46));
    vignette(c, 0.5f);
}

void sparrowWreck(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x020205)));
    stars(c, seed, 0.25f, 0.8f, h * 0.55f);
    // Grey dust of a small airless moon, the horizon curving away.
    float ground = h * 0.62f;
    c.shape([&](float x, float y) { return sdCircle(x, y, w * 0.5f, ground + 900, 900); }, {0, ground - 20, w, h},
            linear(0, ground, hex(0x5a5a5e), 0, h, hex(0x2a2a2e)));
    mappedNoise(c, seed + 3, 14, {{0.3f, rgb(0, 0, 0, 0)}, {0.7f, rgb(0, 0, 0, 0.35f)}}, 1,
                [&](float, float y) { return y > ground + 4 ? 1.f : 0.f; });
    Rng rng(seed);
    for (int i = 0; i < 14; ++i) { // small craters
        float x = rng.range(0, w), y = rng.range(ground + 12, h), r = rng.range(3, 12);
        c.ellipse(x, y, r, r * 0.3f, rgb(0, 0, 0, 0.3f));
        c.ellipse(x + r * 0.2f, y - r * 0.08f, r * 0.7f, r * 0.18f, rgb(1, 1, 1, 0.06f));
    }
    // The floodlight from the upper left, a cone of light falling on her.
    float bx = w * 0.58f, by = ground + 18;
    c.polygon({0, 0, w * 0.12f, 0, bx + 80, by + 30, bx - 70, by + 30}, rgb(0.9f, 0.92f, 1, 0.08f));
    c.ellipse(bx, by + 12, 110, 26, rgb(0.85f, 0.88f, 1, 0.22f));
    // The lifeboat on her side: a rounded capsule, half sunk in the dust.
    float a = 0.35f;
    std::vector<float> body;
    for (int i = 0; i < 24; ++i) {
        float t = i / 24.f * kTau;
        turned(body, bx, by, a, bx + std::cos(t) * 62, by + std::sin(t) * 24);
    }
    c.polygon(body, linear(bx - 60, by - 30, hex(0xd8d4c8), bx + 60, by + 30, hex(0x5a5650)));
    c.ellipse(bx + 20, by + 24, 70, 8, hex(0x3a3a3e)); // the dust drift along her lower side
    // Her stripe and name band.
    std::vector<float> stripe;
    for (auto [px, py] : {std::pair{-50.f, -4.f}, {50, -4}, {50, 2}, {-50, 2}})
        turned(stripe, bx, by, a, bx + px, by + py);
    c.polygon(stripe, hex(0xd87a2a));
    // The hatch pried open from outside: a dark gap, the door bent back, bright fresh tool marks.
    std::vector<float> hatch, door;
    for (auto [px, py] : {std::pair{-16.f, -20.f}, {4, -20}, {6, -2}, {-18, -2}})
        turned(hatch, bx, by, a, bx + px, by + py);
    c.polygon(hatch, hex(0x08080a));
    for (auto [px, py] : {std::pair{4.f, -20.f}, {22, -34}, {24, -16}, {6, -2}})
        turned(door, bx, by, a, bx + px, by + py);
    c.polygon(door, hex(0xb8b4aa));
    for (int i = 0; i < 6; ++i) {
        std::vector<float> p;
        turned(p, bx, by, a, bx - 18 + rng.range(-2, 2), by - 18 + i * 3);
        c.line(p[0], p[1], p[0] - rng.range(4, 9), p[1] + rng.range(-2, 2), 0.9f, hex(0xfff4d8));
    }
    c.glow(bx - 6, by - 12, 18, hex(0xfff0d0), 0.5f);
    rimLight(
        c, [&](float x, float y) { return sdPolygon(x, y, body); }, {bx - 80, by - 50, bx + 80, by + 50}, -2.4f, 1.6f,
        hex(0xffffff), 0.9f);
    vignette(c, 0.45f);
}

void haulerWreck(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x080a10), 0, h, hex(0x100c10)));
    stars(c, seed, 0.5f, 0.6f);
    distantHulks(c, seed + 4, 12, hex(0x262a34), 0, h);
    // A big ugly hauler filling the frame, and a clean round bite taken out of its side.
    float cx = w * 0.5f, cy = h * 0.5f;
    std::vector<float> hull = {cx - 180, cy - 20, cx - 150, cy - 62, cx + 40, cy - 70, cx + 120, cy - 50,
                               cx + 190, cy - 10, cx + 170, cy + 50, cx - 40, cy + 70, cx - 170, cy + 48};
    float biteX = cx + 40, biteY = cy + 78, biteR = 74;
    auto sdHull = [&](float x, float y) {
        return std::max(sdPolygon(x, y, hull), -sdCircle(x, y, biteX, biteY, biteR));
    };
    Box all{0, 0, w, h};
    c.shape(sdHull, all, linear(0, cy - 70, hex(0x6a5a48), 0, cy + 70, hex(0x2a221c)));
    // Crank-style welding: patches bolted over patches, rust and raw seams.
    Rng rng(seed);
    for (int i = 0; i < 26; ++i) {
        float x = rng.range(cx - 170, cx + 160), y = rng.range(cy - 60, cy + 50);
        float pw = rng.range(14, 40), ph = rng.range(8, 20);
        Color col = i % 3 == 0 ? hex(0x7a3a1e) : (i % 3 == 1 ? hex(0x5a5044) : hex(0x746654));
        c.shape([&](float px, float py) { return std::max(sdBox(px, py, x, y, pw / 2, ph / 2), sdHull(px, py)); },
                {x - pw, y - ph, x + pw, y + ph}, solid(col));
        c.shape(
            [&](float px, float py) {
                return std::max(std::abs(sdBox(px, py, x, y, pw / 2, ph / 2)) - 0.5f, sdHull(px, py));
            },
            {x - pw, y - ph, x + pw, y + ph}, solid(hex(0xa89478)));
    }
    // Where the name was: a scorched smear.
    c.ellipse(cx - 90, cy - 30, 42, 9, rgb(0.05f, 0.03f, 0.02f, 0.8f));
    // Inside the bite: decks cut clean through, a faint light deep inside.
    c.glow(biteX - 10, biteY - biteR + 20, 40, hex(0xffb860), 0.35f);
    for (int i = 0; i < 4; ++i) {
        float y = cy - 2 + i * 14;
        float dx = std::sqrt(std::max(0.f, biteR * biteR - (y - biteY) * (y - biteY)));
        c.line(biteX - dx, y, biteX - dx + 6, y, 1.6f, hex(0xc8b89a));
        c.line(biteX + dx - 6, y, biteX + dx, y, 1.6f, hex(0xc8b89a));
    }
    c.shape([&](float x, float y) { return std::abs(sdCircle(x, y, biteX, biteY, biteR)) - 1.2f; },
            {biteX - biteR - 4, cy - 80, biteX + biteR + 4, cy + 80},
            [&](float x, float y) { return sdPolygon(x, y, hull) < 0 ? hex(0xe0e4ea) : rgb(0, 0, 0, 0); });
    rimLight(c, sdHull, all, -0.6f, 2, hex(0xc8d4ff), 0.7f);
    bloom(c, 0.8f, 8, 0.4f);
    vignette(c, 0.5f);
}

void blackBox(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // A workbench under a warm lamp from the left, the room falling into shadow behind.
    c.fill(radial(w * 0.15f, h * 0.3f, w * 1.1f, hex(0x4a3420), hex(0x0a0806)));
    float bench = h * 0.66f;
    c.rect(0, bench, w, h - bench, linear(0, bench, hex(0x3a3630), 0, h, hex(0x1a1814)));
    Rng rng(seed);
    for (int i = 0; i < 5; ++i) // scratches in the bench top
        c.line(rng.range(0, w), rng.range(bench + 6, h), rng.range(0, w), rng.range(bench + 6, h), 0.6f,
               rgb(1, 1, 1, 0.05f));
    // The box: orange, rounded, scuffed, a handle on top; the shadow thrown right.
    float bx = w * 0.5f, by = bench - 38, bw = 150, bh = 92;
    c.polygon({bx + bw / 2, by + bh / 2, bx + bw / 2 + 90, by + bh / 2 - 10, bx + bw / 2 + 90, bench + 30,
               bx - bw / 2 + 20, bench + 14},
              rgb(0, 0, 0, 0.45f));
    c.roundRect(bx - bw / 2, by - bh / 2, bw, bh, 10,
                linear(bx - bw / 2, 0, hex(0xf08a2a), bx + bw / 2, 0, hex(0x8a4210)));
    c.roundRect(bx - 30, by - bh / 2 - 12, 60, 14, 6, hex(0x2a2420));
    c.roundRect(bx - 22, by - bh / 2 - 6, 44, 8, 3, hex(0xf08a2a));
    for (int i = 0; i < 2; ++i) // reflective bands
        c.rect(bx - bw / 2, by - bh / 2 + 10 + i * 66, bw, 5, withAlpha(hex(0xe8e8e0), 0.7f));
    c.text("FLIGHT RECORDER - DO NOT OPEN", kFontPixel, 8, bx, by + bh / 2 - 12, hex(0x2a1408), 0.5f);
    // Its small screen: a grainy frozen frame of a welded junk ship with hooks pulling alongside.
    float sx = bx - 44, sy = by - 26, sw = 88, sh = 44;
    c.roundRect(sx - 3, sy - 3, sw + 6, sh + 6, 3, hex(0x1a1410));
    Canvas frame(sw, sh, c.scale());
    frame.fill(solid(hex(0x1c2a26)));
    float jx = sw * 0.55f, jy = sh * 0.5f;
    frame.polygon({jx - 30, jy, jx - 14, jy - 10, jx + 22, jy - 8, jx + 32, jy + 2, jx + 16, jy + 10, jx - 20, jy + 8},
                  hex(0x8aa89a));
    frame.rect(jx - 8, jy - 16, 14, 7, hex(0x7a9a8c));
    for (int i = 0; i < 3; ++i) { // the hooks reaching out of frame towards the camera's ship
        float y = jy - 6 + i * 6;
        frame.line(jx - 30, y, jx - 44, y - 3 + i * 3, 1.2f, hex(0xa8c8b8));
        frame.line(jx - 44, y - 3 + i * 3, jx - 42, y - 7 + i * 3, 1.2f, hex(0xa8c8b8));
    }
    frame.rect(0, sh - 6, 5, 6, hex(0x8aa89a)); // the edge of the Sparrow's own hull
    Rng grain(seed + 7);
    frame.each([&](float, float y, Color under) {
        float n = grain.range(-0.12f, 0.12f) + (static_cast<int>(y * 2) % 2 ? -0.04f : 0.f);
        return rgb(std::clamp(under.r + n, 0.f, 1.f), std::clamp(under.g + n, 0.f, 1.f),
                   std::clamp(under.b + n, 0.f, 1.f), under.a);
    });
    frame.text("PAUSED", kFontPixel, 7, 3, 2, hex(0xd8f0e0));
    c.draw(frame, sx, sy);
    c.glow(bx, by - 4, 60, hex(0x9ad8c0), 0.18f);
    c.glow(w * 0.05f, h * 0.25f, w * 0.4f, hex(0xffc880), 0.2f); // the lamp
    vignette(c, 0.5f);
}

void patientGull(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x0a0e16), 0, h, hex(0x06080c)));
    stars(c, seed, 0.35f, 0.5f);
    // Dead ships blurred far behind, two layers of fog.
    distantHulks(c, seed + 5, 8, hex(0x1e2430), 0, h);
    distantHulks(c, seed + 6, 5, hex(0x2c3444), h * 0.2f, h * 0.8f);
    // A small old passenger ferry, rounded like a bus, leaning a little.
    float cx = w * 0.5f, cy = h * 0.55f, a = -0.06f;
    std::vector<float> hull;
    for (auto [px, py] :
         {std::pair{-130.f, 10.f}, {-120, -26}, {-90, -44}, {100, -44}, {128, -20}, {134, 14}, {110, 34}, {-110, 34}})
        turned(hull, cx, cy, a, cx + px, cy + py);
    c.polygon(hull, linear(0, cy - 44, hex(0x8a9aa0), 0, cy + 34, hex(0x3a4246)));
    std::vector<float> band;
    for (auto [px, py] : {std::pair{-126.f, 14.f}, {132, 14}, {128, 22}, {-122, 22}})
        turned(band, cx, cy, a, cx + px, cy + py);
    c.polygon(band, hex(0x4a6a8a)); // faded blue livery band
    // Her name, stencilled on the side.
    c.text("PATIENT GULL", kFontBold, 13, cx - 40, cy + 12, hex(0xd8d0b8), 0.5f, 0.85f);
    // A row of portholes, all dark but one, faintly lit as the black box wakes: the focal point.
    for (int i = 0; i < 11; ++i) {
        std::vector<float> p;
        turned(p, cx, cy, a, cx - 100 + i * 20, cy - 20);
        bool lit = i == 7;
        c.circle(p[0], p[1], 5.5f, hex(0x5a666c));
        c.circle(p[0], p[1], 4, lit ? hex(0xffd890) : hex(0x101418));
        if (lit)
            c.glow(p[0], p[1], 22, hex(0xffc870), 0.7f);
    }
    rimLight(
        c, [&](float x, float y) { return sdPolygon(x, y, hull); }, {cx - 150, cy - 70, cx + 150, cy + 60}, -1.2f, 1.5f,
        hex(0xc8d8ff), 0.6f);
    vignette(c, 0.5f);
}

void smallMercy(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x2a2a2c)));
    // Close on the hull: eleven hand-welded patches, each a different metal, overlapping.
    static const Color metals[] = {hex(0x8a8a90), hex(0xa86a3a), hex(0x6a7a5a), hex(0xb0a070),
                                   hex(0x5a6070), hex(0x9a5a50), hex(0x7a8898), hex(0xc0b8a8),
                                   hex(0x6a5040), hex(0x4a5a6a), hex(0xa89060)};
    Rng rng(seed);
    float tx = 0, ty = 0; // the plate the cutter starts on
    for (int i = 0; i < 11; ++i) {
        float x = rng.range(-10, w - 60), y = rng.range(-10, h - 50), pw = rng.range(70, 150), ph = rng.range(50, 110);
        float a = rng.range(-0.15f, 0.15f);
        std::vector<float> xy;
        for (auto [px, py] : {std::pair{0.f, 0.f}, {pw, 0}, {pw, ph}, {0, ph}})
            turned(xy, x, y, a, x + px, y + py);
        Color m = metals[i];
        c.polygon(xy, linear(x, y, lighten(m, 0.15f), x + pw, y + ph, shade(m, 0.7f)));
        for (size_t k = 0; k < 8; k += 2) { // the weld bead round each patch
            float x0 = xy[k], y0 = xy[k + 1], x1 = xy[(k + 2) % 8], y1 = xy[(k + 3) % 8];
            for (float t = 0; t <= 1; t += 0.04f)
                c.circle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 1.6f, shade(m, 0.55f));
        }
        for (int r = 0; r < 4; ++r) // rivets
            c.circle(xy[r * 2] + (x + pw / 2 - xy[r * 2]) * 0.12f, xy[r * 2 + 1] + (y + ph / 2 - xy[r * 2 + 1]) * 0.12f,
                     1.4f, lighten(m, 0.3f));
        if (i == 8)
            tx = x + pw * 0.6f, ty = y + ph * 0.5f;
    }
    // Raking light across the plates.
    c.fill(linear(0, 0, rgb(1, 1, 1, 0.12f), w, h, rgb(0, 0, 0, 0.35f)));
    // The cutter's pink light beginning on one plate: a short bright kerf and sparks.
    c.line(tx - 14, ty - 4, tx, ty, 1.4f, hex(0xfff0f8));
    c.glow(tx, ty, 40, hex(0xff5ab0), 0.9f);
    c.glow(tx, ty, 10, hex(0xffe0f0), 1);
    for (int i = 0; i < 14; ++i) {
        float sa = rng.range(-0.4f, 1.6f), len = rng.range(6, 24);
        c.line(tx, ty, tx + std::cos(sa) * len, ty + std::sin(sa) * len, 0.6f, hex(0xffc8e8));
    }
    bloom(c, 0.8f, 8, 0.5f);
    vignette(c, 0.4f);
}

void shipAfter(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // The Vantorel's own bridge, empty, seen from the console; black space in the windows behind.
    c.fill(linear(0, 0, hex(0x0c0d10), 0, h, hex(0x050506)));
    float winTop = h * 0.16f, winBottom = h * 0.5f;
    for (int i = 0; i < 3; ++i) { // three tall windows
        float x = w * (0.14f + i * 0.25f), ww = w * 0.2f;
        c.roundRect(x, winTop, ww, winBottom - winTop, 4, hex(0x010102));
    }
    stars(c, seed, 0.4f, 0.6f, winBottom);
    for (int i = 0; i < 4; ++i) // window mullions over the stars
        c.rect(w * (0.12f + i * 0.25f), winTop, w * 0.04f, winBottom - winTop, hex(0x121316));
    // The ceiling lights, switched on one by one from the left: the first few lit, the rest still dark.
    for (int i = 0; i < 8; ++i) {
        float x = w * (0.08f + i * 0.12f);
        bool lit = i < 3;
        c.roundRect(x - 12, 6, 24, 5, 2, lit ? hex(0xfff2d8) : hex(0x24262a));
        if (lit) {
            float fade = 1 - i * 0.25f;
            c.polygon({x - 10, 11, x + 10, 11, x + 40, h * 0.9f, x - 40, h * 0.9f}, rgb(1, 0.95f, 0.85f, 0.07f * fade));
            c.glow(x, 9, 26, hex(0xfff0d0), 0.6f * fade);
        }
    }
    // Dust hanging in the lamp beams.
    Rng rng(seed);
    for (int i = 0; i < 120; ++i) {
        float x = rng.range(0, w * 0.4f), y = rng.range(14, h * 0.85f);
        c.circle(x, y, rng.range(0.3f, 0.9f), rgb(1, 0.95f, 0.85f, rng.range(0.1f, 0.45f) * (1 - x / (w * 0.45f))));
    }
    // The consoles along the bottom, most panels dark; a row of sockets, one yellow indicator in socket three.
    float desk = h * 0.68f;
    c.polygon({0, desk, w, desk, w, h, 0, h}, linear(0, desk, hex(0x2a2c30), 0, h, hex(0x121316)));
    c.rect(0, desk, w, 2, hex(0x3a3c42));
    for (int i = 0; i < 6; ++i)
        c.roundRect(w * (0.05f + i * 0.16f), desk + 10, w * 0.12f, 22, 2, hex(0x0c0d10));
    for (int i = 0; i < 5; ++i) {
        float x = w * 0.32f + i * 30, y = desk + 50;
        c.circle(x, y, 7, hex(0x1a1b1e));
        c.circle(x, y, 4, i == 2 ? hex(0xffd84a) : hex(0x08080a));
        if (i == 2)
            c.glow(x, y, 30, hex(0xffc830), 0.8f);
    }
    bloom(c, 0.8f, 8, 0.4f);
    vignette(c, 0.55f);
}

void tvStatic(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // Black-and-white snow, with the faint outline of a hull showing through it.
    Rng rng(seed);
    float cx = w * 0.5f, cy = h * 0.55f;
    std::vector<float> hull = {cx - 150, cy,     cx - 120, cy - 34, cx + 110, cy - 30,
                               cx + 150, cy - 6, cx + 130, cy + 26, cx - 130, cy + 28};
    c.each([&](float x, float y, Color) {
        float n = rng.range(0, 1);
        float edge = std::abs(sdPolygon(x, y, hull));
        float inside = sdPolygon(x, y, hull) < 0 ? 0.12f : 0.f;
        float v = std::clamp(n * 0.75f + inside + (edge < 2.5f ? 0.15f : 0.f), 0.f, 1.f);
        return rgb(v, v, v);
    });
    for (float y = 0; y < h; y += 3) // rolling bands
        c.line(0, y, w, y, 0.8f, rgb(0, 0, 0, 0.18f + 0.12f * std::sin(y * 0.05f)));
    c.rect(0, h * 0.3f, w, 10, rgb(1, 1, 1, 0.12f));
    c.text("CHANNEL 0", kFontVegur, 16, w - 12, 10, hex(0xffe020), 1);
    vignette(c, 0.6f);
}

// A hull plate seen close: brushed metal, rivet rows along its seams.
void hullPlates(Canvas& c, uint32_t seed, Color metal, float pitch)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, lighten(metal, 0.1f), w, h, shade(metal, 0.55f)));
    mappedNoise(c, seed, 6, {{0.3f, rgb(0, 0, 0, 0)}, {0.8f, rgb(1, 1, 1, 0.08f)}}, 1);
    for (float x = pitch; x < w; x += pitch) {
        c.line(x, 0, x, h, 1.2f, shade(metal, 0.4f));
        for (float y = 6; y < h; y += 12)
            c.circle(x + 5, y, 1.2f, lighten(metal, 0.25f));
    }
}

void hullSweep(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // A maintenance drone's camera: the plate fills the view, a grid overlay, one fresh scuff picked out.
    hullPlates(c, seed, hex(0x6a7078), 90);
    c.fill(solid(rgb(0.2f, 0.35f, 0.3f, 0.35f))); // the camera's green cast
    Color hud = hex(0x8affc8);
    for (float x = 0; x < w; x += 40)
        c.line(x, 0, x, h, 0.5f, withAlpha(hud, 0.25f));
    for (float y = 0; y < h; y += 40)
        c.line(0, y, w, y, 0.5f, withAlpha(hud, 0.25f));
    // The sweep line travelling across.
    float sx = w * 0.62f;
    c.rect(sx - 30, 0, 30, h, linear(sx - 30, 0, rgb(0.5f, 1, 0.8f, 0), sx, 0, rgb(0.5f, 1, 0.8f, 0.18f)));
    c.line(sx, 0, sx, h, 1, hud);
    // The scuff: bright scratches in one spot, boxed.
    float fx = w * 0.4f, fy = h * 0.55f;
    Rng rng(seed);
    for (int i = 0; i < 9; ++i) {
        float y = fy + rng.range(-6, 6);
        c.line(fx - 16 + rng.range(-3, 3), y, fx + 16 + rng.range(-3, 3), y + rng.range(-4, 4), 0.8f,
               rgb(0.95f, 0.95f, 0.9f, 0.8f));
    }
    for (auto [dx, dy] : {std::pair{-1.f, -1.f}, {1, -1}, {1, 1}, {-1, 1}}) { // the box's corners
        float x = fx + dx * 28, y = fy + dy * 20;
        c.line(x, y, x - dx * 8, y, 1.2f, hex(0xffd84a));
        c.line(x, y, x, y - dy * 8, 1.2f, hex(0xffd84a));
    }
    c.text("SCUFF  NEW", kFontPixel, 9, fx + 32, fy - 24, hex(0xffd84a));
    c.text("DRONE 2  PLATE 40", kFontPixel, 9, 8, 8, hud);
    c.text("REC", kFontPixel, 9, w - 30, 8, hex(0xff5040));
    c.circle(w - 36, 12, 2.5f, hex(0xff5040));
    vignette(c, 0.5f);
}

void newPlating(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // Close on fresh plates, bright and unscratched, the seams glittering with silver grit like frost.
    hullPlates(c, seed, hex(0xaab4c0), 110);
    c.fill(linear(0, 0, rgb(1, 1, 1, 0.18f), w * 0.6f, h, rgb(0, 0, 0, 0))); // light raking from the upper left
    Rng rng(seed + 1);
    for (float x = 110; x < w; x += 110)
        for (int i = 0; i < 60; ++i) {
            float y = rng.range(0, h), dx = rng.range(-4, 4);
            float r = rng.range(0.4f, 1.3f);
            c.circle(x + dx, y, r, rgb(0.9f, 0.95f, 1, rng.range(0.5f, 1)));
            if (rng.range(0, 1) < 0.12f) { // a few grains catch the light: frost sparkles
                c.line(x + dx - 4, y, x + dx + 4, y, 0.5f, rgb(1, 1, 1, 0.9f));
                c.line(x + dx, y - 4, x + dx, y + 4, 0.5f, rgb(1, 1, 1, 0.9f));
            }
        }
    bloom(c, 0.85f, 6, 0.6f);
    vignette(c, 0.35f);
}

void goldRooms(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // A long gold dining hall in one-point perspective, everything leading to the one chair at the far end.
    float vx = w * 0.5f, vy = h * 0.42f;
    c.fill(linear(0, 0, hex(0x3a2810), 0, h, hex(0x1a1006)));
    c.polygon({0, 0, w, 0, vx + 40, vy - 30, vx - 40, vy - 30}, hex(0x2a1c0a)); // ceiling
    c.polygon({0, h, w, h, vx + 40, vy + 24, vx - 40, vy + 24},
              linear(0, vy, hex(0x5a1a14), 0, h, hex(0x3a0e0a))); // carpet
    c.polygon({0, 0, vx - 40, vy - 30, vx - 40, vy + 24, 0, h},
              linear(0, 0, hex(0x8a6420), vx, 0, hex(0x4a3410))); // walls
    c.polygon({w, 0, vx + 40, vy - 30, vx + 40, vy + 24, w, h}, linear(w, 0, hex(0x8a6420), vx, 0, hex(0x4a3410)));
    c.rect(vx - 40, vy - 30, 80, 54, hex(0x6a4a18)); // the far wall
    // The small TV on the far wall, dark.
    c.rect(vx + 12, vy - 20, 18, 12, hex(0x101010));
    // The table: a long white cloth narrowing to the far end, forty settings along it.
    c.polygon({w * 0.3f, h, w * 0.7f, h, vx + 14, vy + 14, vx - 14, vy + 14},
              linear(0, vy, hex(0xc8bca0), 0, h, hex(0xf4ecd8)));
    for (int i = 0; i < 20; ++i) {
        float t = std::pow(i / 20.f, 1.6f); // 0 near, 1 far
        float y = h - (h - vy - 14) * (1 - std::pow(1 - t, 1)) * 0.98f - 6;
        float half = (w * 0.2f) * (1 - t) + 14 * t;
        float r = 5 * (1 - t) + 0.8f;
        for (int s = -1; s <= 1; s += 2) {
            float x = vx + s * half * 0.78f;
            c.circle(x, y, r, hex(0xfffaf0));
            c.ring(x, y, r, std::max(0.3f, r * 0.2f), hex(0xd8b040));
        }
    }
    // Exactly one chair, at the far end.
    c.rect(vx - 4, vy + 2, 8, 12, hex(0x7a2a18));
    c.rect(vx - 4, vy - 6, 8, 9, hex(0x8a3420));
    // Two rows of chandeliers down the hall, either side of the table, spaced as equal steps going away look:
    // wide apart and large near the viewer, close and small towards the chair.
    Rng rng(seed);
    for (float depth : {1.4f, 3.f, 6.5f})
        for (float side : {-1.f, 1.f}) {
            float k = 1 / depth, x = vx + side * w * 0.34f * k, y = (vy - 30) * (1 - k) + 22 * k; // under the ceiling
            float s = 1.5f * k + 0.12f;
            c.line(x, y - 60 * s, x, y, std::max(0.5f, 1.5f * s), hex(0x6a4a18)); // the chain
            c.glow(x, y + 10 * s, 70 * s, hex(0xffd890), 0.5f);
            for (int tier = 0; tier < 2; ++tier) {
                float ty = y + tier * 12 * s, span = (tier ? 18 : 30) * s;
                for (int arm = -3; arm <= 3; ++arm) {
                    float ax = x + arm * span / 3, ay = ty + std::abs(arm) * -2.f * s;
                    c.line(x, ty + 6 * s, ax, ay + 3 * s, std::max(0.4f, 1.2f * s), hex(0xc89a3a));
                    c.rect(ax - 0.8f * s, ay - 4 * s, 1.6f * s, 4 * s, hex(0xfff4e0)); // a candle
                    c.circle(ax, ay - 5 * s, 1.4f * s, hex(0xfff4d0));
                    c.glow(ax, ay - 5 * s, 8 * s, hex(0xffd890), 0.6f);
                    if (arm % 2 == 0) // crystal drops
                        c.circle(ax, ay + 6 * s, 1.1f * s, withAlpha(hex(0xfff8e8), 0.8f));
                }
            }
            c.circle(x, y + 24 * s, 3 * s, hex(0xd8b040));
        }
    bloom(c, 0.8f, 10, 0.5f);
    vignette(c, 0.45f);
}

// The hull camera, magnified: four small fast ships closing on the flying shop with their boarding hooks out;
// in the nearest canopy, four grinning copies of the crew, sickly green and lit from below.
void antiCrew(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x04080a), 0, h, hex(0x080c10)));
    stars(c, seed, 0.8f, 0.5f);
    // Our own hull along the bottom edge, out of focus, where the camera sits.
    c.polygon({0, h * 0.86f, w * 0.45f, h * 0.9f, w * 0.7f, h, 0, h}, hex(0x2a3038));
    c.rect(0, h * 0.86f, w * 0.45f, 2, hex(0x4a525c));
    // The three far raiders, small, each with a hook line trailing towards us.
    Rng rng(seed);
    auto raider = [&](float x, float y, float s, float fog) {
        std::vector<float> hull = {x - 40 * s, y,         x - 10 * s, y - 12 * s, x + 34 * s, y - 6 * s,
                                   x + 44 * s, y + 4 * s, x + 10 * s, y + 12 * s, x - 30 * s, y + 8 * s};
        c.polygon(hull, mix(hex(0x3a3a2a), hex(0x0a0e12), fog));
        c.glow(x + 44 * s, y, 18 * s, hex(0x9aff5a), 0.8f * (1 - fog * 0.5f)); // drive, the same green
        c.line(x - 36 * s, y + 4 * s, x - 60 * s, y + 22 * s, 1.2f * s, mix(hex(0x8a8a7a), hex(0x0a0e12), fog));
        c.polygon({x - 60 * s, y + 22 * s, x - 68 * s, y + 18 * s, x - 64 * s, y + 30 * s},
                  mix(hex(0xa8a898), hex(0x0a0e12), fog));
    };
    raider(w * 0.2f, h * 0.2f, 0.45f, 0.5f);
    raider(w * 0.42f, h * 0.12f, 0.35f, 0.6f);
    raider(w * 0.12f, h * 0.46f, 0.55f, 0.4f);
    // The nearest: big, canopy forward, four faces in it.
    float nx = w * 0.62f, ny = h * 0.5f, s = 2.4f;
    std::vector<float> hull = {nx - 60 * s, ny + 6 * s, nx - 24 * s, ny - 16 * s, nx + 40 * s, ny - 12 * s,
                               nx + 62 * s, ny + 2 * s, nx + 30 * s, ny + 18 * s, nx - 44 * s, ny + 16 * s};
    c.polygon(hull, linear(0, ny - 16 * s, hex(0x4a4a38), 0, ny + 18 * s, hex(0x1a1a14)));
    for (int i = 0; i < 5; ++i) // hazard teeth painted along the prow
        c.polygon({nx - 56 * s + i * 9 * s, ny + 8 * s, nx - 50 * s + i * 9 * s, ny + 8 * s, nx - 53 * s + i * 9 * s,
                   ny + 13 * s},
                  hex(0xd8c83a));
    // The hooks out, forward, towards the camera.
    for (float hy : {-10.f, 12.f}) {
        c.line(nx - 50 * s, ny + hy * s, nx - 90 * s, ny + hy * 1.6f * s, 2.5f, hex(0x8a8a7a));
        c.polygon({nx - 90 * s, ny + hy * 1.6f * s - 8, nx - 104 * s, ny + hy * 1.6f * s, nx - 90 * s,
                   ny + hy * 1.6f * s + 8, nx - 96 * s, ny + hy * 1.6f * s},
                  hex(0xb8b8a8));
    }
    // The canopy, and in it the four copies, lit from below in green.
    float kx = nx - 4 * s, ky = ny - 14 * s, kw = 34 * s, kh = 12 * s;
    Sdf canopy = [&](float x, float y) {
        return std::max(sdEllipse(x, y, kx, ky + kh * 0.5f, kw, kh * 1.5f), y - (ky + kh));
    };
    Box kb{kx - kw - 2, ky - kh * 1.2f, kx + kw + 2, ky + kh + 2};
    c.shape(canopy, kb, solid(hex(0x061408)));
    Canvas faces(w, h, c.scale());
    const char* crew[] = {"ein", "rosie", "sarge", "lacie"};
    for (int i = 0; i < 4; ++i)
        portraitInto(faces, crew[i], "2", kx - kw * 0.86f + i * kw * 0.44f, ky - kh * 0.7f, kw * 0.42f);
    faces.each([&](float x, float y, Color u) {
        if (canopy(x, y) > 0 || u.a <= 0)
            return Color{0, 0, 0, 0};
        float l = 0.3f * u.r + 0.59f * u.g + 0.11f * u.b;
        float up = std::clamp((y - (ky - kh)) / (2 * kh), 0.f, 1.f); // brighter towards the light below
        return Color{l * 0.35f * (0.4f + up), l * (0.5f + 0.7f * up), l * 0.25f * (0.4f + up), u.a};
    });
    c.draw(faces, 0, 0);
    c.glow(kx, ky + kh, kw, hex(0x7aff4a), 0.4f);
    c.shape([&](float x, float y) { return std::fabs(canopy(x, y)) - 0.8f; }, kb,
            solid(withAlpha(hex(0xc8ffb8), 0.6f)));
    rimLight(
        c, [&](float x, float y) { return sdPolygon(x, y, hull); },
        {nx - 62 * s, ny - 20 * s, nx + 64 * s, ny + 20 * s}, -1.9f, 1.6f, hex(0xd8e0c8), 0.6f);
    // The camera's own marks: corner brackets, magnification, the lock box on the canopy.
    Color hud = hex(0xdfffe0);
    for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f}) {
            float x = w / 2 + sx * (w / 2 - 12), y = h / 2 + sy * (h / 2 - 12);
            c.line(x, y, x - sx * 18, y, 1.2f, hud);
            c.line(x, y, x, y - sy * 18, 1.2f, hud);
        }
    c.text("HULL CAM 2   MAG x8", kFontPixel, 14, 20, 14, hud);
    c.shape([&](float x, float y) { return std::fabs(sdBox(x, y, kx, ky, kw + 10, kh + 12)) - 0.6f; },
            {kx - kw - 14, ky - kh - 16, kx + kw + 14, ky + kh + 16}, solid(withAlpha(hex(0xff5a4a), 0.9f)));
    (void)rng;
    bloom(c, 0.6f, 10, 0.5f);
    vignette(c, 0.4f);
}

// A gold yacht's engine room: one big gleaming engine, gold piping and steam behind, one injector on it fitted
// visibly backwards (its arrow pointing the wrong way), and ROSIE's pink-lit spanner at work on it in front.
void yachtEngine(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x2a1a08), 0, h, hex(0x0c0804)));
    // Gold pipes along the back wall, and steam curling off a joint.
    for (int i = 0; i < 4; ++i) {
        float y = 14 + i * 16.f;
        c.rect(0, y, w, 7, linear(0, y, hex(0xffe08a), 0, y + 7, hex(0x8a6010)));
    }
    c.rect(w * 0.18f, 0, 8, h * 0.5f, linear(w * 0.18f, 0, hex(0xffe08a), w * 0.18f + 8, 0, hex(0x8a6010)));
    Rng rng(seed);
    for (int i = 0; i < 18; ++i) {
        float t = i / 18.f;
        c.circle(w * 0.8f + std::sin(t * 6) * 8, 40 - t * 40 + 20, 4 + t * 12, rgb(1, 0.95f, 0.9f, 0.12f * (1 - t)));
    }
    // The engine: a long polished gold drum on the deck, lit from above.
    float ex = w * 0.5f, ey = h * 0.56f, ew = 130, eh = 50;
    c.roundRect(ex - ew, ey - eh, 2 * ew, 2 * eh, 24, [&](float, float y) {
        float k = (y - (ey - eh)) / (2 * eh);
        return ramp({{0, hex(0xfff4c0)}, {0.25f, hex(0xe8b840)}, {0.7f, hex(0x8a5a10)}, {1, hex(0x3a2408)}}, k);
    });
    for (int i = 0; i < 6; ++i) // its bands
        c.rect(ex - ew + 24 + i * 42.f, ey - eh, 5, 2 * eh, withAlpha(hex(0x5a3a08), 0.6f));
    // Four injectors on top; the third one the wrong way round, its arrow pointing back.
    for (int i = 0; i < 4; ++i) {
        float ix = ex - 75 + i * 50.f, iy = ey - eh - 10;
        bool wrong = i == 2;
        c.roundRect(ix - 9, iy - 14, 18, 24, 3, wrong ? hex(0xd8d4cc) : hex(0xc8a040));
        float dir = wrong ? -1.f : 1.f;
        c.polygon({ix - 5 * dir, iy - 6, ix + 5 * dir, iy - 2, ix - 5 * dir, iy + 2}, hex(0x2a1a08));
        if (wrong) {
            c.glow(ix, iy - 2, 34, hex(0xff5ab8), 0.45f); // ROSIE's work light on it
            c.ring(ix, iy - 2, 16, 1.4f, withAlpha(hex(0xff8ad8), 0.8f));
        }
    }
    // The spanner in front, lit pink, biting the injector's nut.
    float sx = ex + 25, sy = ey - eh - 12;
    c.line(sx + 6, sy + 4, sx + 80, sy + 90, 9, hex(0xc8b8c8));
    c.shape([&](float x,
                float y) { return std::max(sdCircle(x, y, sx + 4, sy + 2, 11), -sdCircle(x, y, sx - 1, sy - 3, 6)); },
            {sx - 10, sy - 12, sx + 18, sy + 16}, solid(hex(0xd8c8d8)));
    rimLight(
        c, [&](float x, float y) { return sdSegment(x, y, sx + 6, sy + 4, sx + 80, sy + 90) - 4.5f; },
        {sx - 4, sy - 8, sx + 90, sy + 100}, -2.4f, 1.6f, hex(0xff8ad8), 0.9f);
    c.rect(0, h * 0.86f, w, h * 0.14f, linear(0, h * 0.86f, hex(0x3a2a10), 0, h, hex(0x140c04)));
    c.text("YACHT ENGINE", kFontPixel, 14, 10, h - 20, withAlpha(hex(0xffe08a), 0.8f));
    bloom(c, 0.75f, 10, 0.5f);
    vignette(c, 0.45f);
}

} // namespace

void addWreckPictures(std::map<std::string, StoryPainter>& table)
{
    table.insert({
        {"antiCrew", antiCrew},
        {"yachtEngine", yachtEngine},
        {"hospitalShip", hospitalShip},
        {"sparrowWreck", sparrowWreck},
        {"haulerWreck", haulerWreck},
        {"blackBox", blackBox},
        {"patientGull", patientGull},
        {"smallMercy", smallMercy},
        {"shipAfter", shipAfter},
        {"tvStatic", tvStatic},
        {"hullSweep", hullSweep},
        {"newPlating", newPlating},
        {"goldRooms", goldRooms},
    });
}

} // namespace assetgen
