// Pictures made for their moment: the story's key images, each composed on its own (one focal point,
// layered silhouettes fading into depth fog, rim light and bloom, gradient-mapped noise for sky, coral and
// fire, an additive brush for light drawn in the air) rather than picked from the words of a note.

#include "brushes.hpp"
#include "painters.hpp"
#include "rng.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// A book's spine in the muted colours of an old library.
Color hsvBook(Rng& rng)
{
    static const Color spines[] = {hex(0x6a2a1a), hex(0x2a4a3a), hex(0x3a2a5a),
                                   hex(0x8a6a2a), hex(0x5a1a2a), hex(0x2a3a5a)};
    return spines[static_cast<int>(rng.range(0, 5.99f))];
}

// ---------------------------------------------------------------------------------------------------------
// Season 3's end: the Builders' bench, Pim's last letter, and Earth in January.

void oldEarth(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // A January dawn: deep blue overhead, pale gold at the horizon.
    c.fill([&](float, float y) {
        return ramp({{0, hex(0x123a8a)}, {0.45f, hex(0x4a8ad8)}, {0.62f, hex(0xbfd8f0)}, {0.7f, hex(0xffe2b0)}}, y / h);
    });
    stars(c, seed, 0.5f, 0.35f, h * 0.25f);
    c.glow(w * 0.78f, h * 0.66f, 140, hex(0xffd890), 0.6f);
    Color fog = hex(0xd8e6f4);
    // Mountains far to near, each fainter in the cold haze.
    for (int layer = 0; layer < 3; ++layer) {
        float base = h * (0.58f + 0.05f * layer), amp = 40 - layer * 10.f;
        uint32_t s = seed + 11 * layer;
        silhouette(
            c, [&](float x) { return base - amp * fbm(x / (90 - layer * 20), 0.3f * layer, s, 4); },
            mix(hex(0x2a3a5a), hex(0x6a88b0), 0.2f * layer), fog, 0.7f - 0.25f * layer);
    }
    // The frozen lake: pale ice reflecting the sky, streaked with wind-polished bands.
    float lakeTop = h * 0.72f;
    c.rect(0, lakeTop, w, h - lakeTop, linear(0, lakeTop, hex(0xe8f0fa), 0, h, hex(0x9ab8d8)));
    mappedNoise(c, seed + 5, 30,
                {{0.3f, rgb(1, 1, 1, 0)}, {0.6f, rgb(0.75f, 0.85f, 0.95f, 0.6f)}, {0.8f, rgb(1, 1, 1, 0.8f)}}, 0.7f,
                [&](float, float y) { return (y - lakeTop) / 8; });
    c.rect(0, lakeTop, w, 1.5f, rgb(1, 1, 1, 0.7f));
    // Pines on the near shore, dark against the ice, with snow on their shoulders.
    Rng rng(seed);
    auto pine = [&](float x, float base, float size) {
        for (int tier = 0; tier < 4; ++tier) {
            float ty = base - size * (0.25f + tier * 0.22f), half = size * (0.34f - tier * 0.07f);
            c.polygon({x - half, ty + size * 0.22f, x, ty - size * 0.12f, x + half, ty + size * 0.22f}, hex(0x10202a));
            c.polygon({x - half * 0.5f, ty + size * 0.02f, x, ty - size * 0.12f, x + half * 0.5f, ty + size * 0.02f},
                      rgb(1, 1, 1, 0.85f));
        }
        c.rect(x - size * 0.03f, base - size * 0.25f, size * 0.06f, size * 0.25f, hex(0x1a1410));
    };
    for (int i = 0; i < 9; ++i)
        pine(rng.range(0, w * 0.42f), lakeTop + rng.range(-2, 6), rng.range(34, 62));
    for (int i = 0; i < 6; ++i)
        pine(rng.range(w * 0.72f, w), lakeTop + rng.range(0, 8), rng.range(40, 70));
    // The cabin: the one warm point in a cold picture.
    float cx = w * 0.56f, cy = lakeTop - 4;
    c.rect(cx - 26, cy - 24, 52, 24, hex(0x4a2e1c));
    c.polygon({cx - 33, cy - 22, cx, cy - 46, cx + 33, cy - 22}, hex(0xf4f8ff));
    c.polygon({cx - 33, cy - 22, cx, cy - 46, cx, cy - 42, cx - 28, cy - 22}, hex(0xc8d8ec));
    c.rect(cx + 12, cy - 50, 7, 16, hex(0x3a2a20));
    c.rect(cx - 16, cy - 17, 11, 9, hex(0xffc860));
    c.glow(cx - 10.5f, cy - 12.5f, 34, hex(0xffa840), 0.9f);
    c.ellipse(cx - 10, cy + 6, 20, 3, rgb(1, 0.75f, 0.4f, 0.35f)); // the window's light on the snow
    // A thread of smoke leaning with the wind.
    for (int i = 0; i < 26; ++i) {
        float t = i / 26.f;
        c.circle(cx + 15.5f + t * 60 + std::sin(t * 9) * 4, cy - 52 - t * 70, 2 + t * 7,
                 rgb(0.92f, 0.94f, 1, 0.18f * (1 - t)));
    }
    // Four faint sparks of static over the roof: the crew, home with the Commander.
    const char* crew[] = {"ein", "rosie", "sarge", "lacie"};
    for (int i = 0; i < 4; ++i) {
        float sx = cx - 30 + i * 20.f, sy = cy - 72 - (i % 2) * 10.f;
        c.glow(sx, sy, 16, crewColor(crew[i]), 0.9f);
        c.circle(sx, sy, 1.4f, rgb(1, 1, 1, 0.9f));
    }
    bloom(c, 0.7f, 14, 0.6f);
    vignette(c, 0.35f);
}

void pimLastLetter(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x2a1a10), w, h, hex(0x0e0806)));
    mappedNoise(c, seed, 12, {{0.3f, rgb(0.3f, 0.18f, 0.1f, 0)}, {0.7f, rgb(0.4f, 0.25f, 0.14f, 0.5f)}},
                0.6f); // the desk's grain
    // Thin blue paper, a little crooked, lit from the left.
    float px = w * 0.22f, py = h * 0.07f, pw = w * 0.56f, ph = h * 0.88f, tilt = -0.04f;
    auto rot = [&](float x, float y) {
        float ox = px + pw / 2, oy = py + ph / 2;
        float dx = x - ox, dy = y - oy;
        return std::pair<float, float>{ox + dx * std::cos(tilt) - dy * std::sin(tilt),
                                       oy + dx * std::sin(tilt) + dy * std::cos(tilt)};
    };
    std::vector<float> sheet;
    for (auto [x, y] :
         {std::pair{px, py}, std::pair{px + pw, py}, std::pair{px + pw, py + ph}, std::pair{px, py + ph}}) {
        auto [rx, ry] = rot(x, y);
        sheet.push_back(rx);
        sheet.push_back(ry);
    }
    std::vector<float> shadow = sheet;
    for (size_t i = 0; i < shadow.size(); i += 2) {
        shadow[i] += 5;
        shadow[i + 1] += 6;
    }
    c.polygon(shadow, rgb(0, 0, 0, 0.45f));
    c.polygon(sheet, linear(px, 0, hex(0xdde8f6), px + pw, 0, hex(0xa8bcd8)));
    // The hand: large and shaky, the last lines slower and further apart.
    Rng rng(seed);
    c.text("Dear Dad. I'm old now.", kFontBook, 17, px + 16, py + 18, hex(0x1a2a5a));
    for (int line = 0; line < 8; ++line) {
        float y = py + 56 + line * (18 + line * 1.2f);
        float len = pw * (line == 7 ? 0.35f : rng.range(0.6f, 0.82f)) - (line > 4 ? 40 : 0);
        float x0 = line > 4 ? 40 : 0;
        std::vector<float> xy;
        for (float x = 0; x <= len; x += 3) {
            xy.push_back(px + 16 + x0 + x);
            xy.push_back(y + std::sin(x * 0.9f + line) * (1.2f + 2.2f * fbm(x / 9, static_cast<float>(line), seed, 2)) +
                         std::sin(x * 0.07f) * (0.5f + line * 0.35f));
        }
        for (size_t i = 0; i + 3 < xy.size(); i += 2)
            if (std::fmod(xy[i], 23.f) > 3)
                c.line(xy[i], xy[i + 1], xy[i + 2], xy[i + 3], 1.3f, withAlpha(hex(0x1a2a5a), 0.75f));
    }
    // A child's drawing of the Throat pinned to the corner, faded with the years.
    float dx = px - 24, dy = py + ph - 78;
    c.rect(dx, dy, 76, 62, hex(0xf4ecd8));
    for (int i = 0; i < 5; ++i)
        c.ring(dx + 38, dy + 31, 6 + i * 5.f, 1.6f, withAlpha(i % 2 ? hex(0x6a5ad8) : hex(0xd86ab0), 0.6f));
    c.circle(dx + 38, dy + 2, 2.5f, hex(0xc03a3a));
    // A pressed flower by the signature.
    float fx = px + pw * 0.72f, fy = py + ph * 0.86f;
    c.line(fx, fy, fx - 20, fy + 14, 1.2f, hex(0x5a6a3a));
    for (int i = 0; i < 5; ++i) {
        float a = i * kTau / 5;
        c.ellipse(fx + std::cos(a) * 5, fy + std::sin(a) * 5, 4, 4, withAlpha(hex(0xb07ab8), 0.8f));
    }
    c.circle(fx, fy, 2.5f, hex(0xe8c050));
    // Lamplight from the left.
    c.glow(-20, h * 0.35f, w * 0.75f, hex(0xffb060), 0.45f);
    vignette(c, 0.5f);
}

void buildersTools(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // Light with no source: a pale field that brightens towards the bench.
    c.fill(linear(0, 0, hex(0x7a8296), 0, h, hex(0xb8bcc8)));
    mappedNoise(c, seed, 60, {{0.3f, rgb(1, 1, 1, 0)}, {0.7f, rgb(0.85f, 0.88f, 0.98f, 0.35f)}}, 0.6f);
    // The white stone bench, in perspective.
    float top = h * 0.5f;
    c.polygon({w * 0.08f, top, w * 0.92f, top, w, h * 0.78f, 0, h * 0.78f},
              linear(0, top, hex(0xf4f2ec), 0, h * 0.78f, hex(0xfffefa)));
    c.rect(0, h * 0.78f, w, h * 0.1f, linear(0, h * 0.78f, hex(0xb8b2a4), 0, h * 0.88f, hex(0x8a8478)));
    c.rect(0, h * 0.88f, w, h * 0.12f, hex(0x5a5e6a));
    mappedNoise(c, seed + 3, 9, {{0.45f, rgb(0.7f, 0.68f, 0.62f, 0)}, {0.7f, rgb(0.7f, 0.68f, 0.62f, 0.35f)}}, 0.5f,
                [&](float, float y) { return y > top && y < h * 0.88f ? 1.f : 0.f; });
    Color gold = hex(0xe8cf88), goldDark = hex(0xa88a48);
    auto handle = [&](float x0, float y0, float x1, float y1) {
        c.line(x0 + 2, y0 + 3, x1 + 2, y1 + 3, 6, rgb(0.4f, 0.36f, 0.3f, 0.25f));
        c.line(x0, y0, x1, y1, 5, goldDark);
        c.line(x0, y0 - 1, x1, y1 - 1, 2, lighten(gold, 0.4f));
    };
    // The spanner with a spiral head.
    handle(w * 0.12f, h * 0.72f, w * 0.3f, h * 0.55f);
    for (float a = 0; a < 14; a += 0.2f) {
        float r = 2 + a * 1.2f;
        c.circle(w * 0.32f + std::cos(a) * r, h * 0.53f + std::sin(a) * r * 0.6f, 2.2f, gold);
    }
    // The hammer with an hourglass in its head.
    handle(w * 0.42f, h * 0.76f, w * 0.5f, h * 0.56f);
    float hx = w * 0.505f, hy = h * 0.54f;
    c.roundRect(hx - 26, hy - 11, 52, 22, 4, gold);
    c.polygon({hx - 9, hy - 8, hx + 9, hy - 8, hx, hy}, hex(0xfff6dc));
    c.polygon({hx - 9, hy + 8, hx + 9, hy + 8, hx, hy}, hex(0xfff6dc));
    c.polygon({hx - 5, hy + 8, hx + 5, hy + 8, hx, hy + 3}, hex(0xd8a848));
    // The funnel full of light: the focal point.
    handle(w * 0.66f, h * 0.77f, w * 0.74f, h * 0.58f);
    float fx = w * 0.76f, fy = h * 0.5f;
    c.glow(fx, fy - 24, 70, hex(0xfff0b0), 0.45f);
    c.polygon({fx - 30, fy - 16, fx + 30, fy - 16, fx + 5, fy + 14, fx - 5, fy + 14},
              linear(fx - 30, 0, goldDark, fx + 30, 0, gold));
    c.ellipse(fx, fy - 16, 30, 7, hex(0xfff6d0));
    c.ellipse(fx, fy - 16, 24, 5, hex(0xffffff));
    lightStroke(c, {fx - 12, fy - 18, fx - 4, fy - 46, fx + 6, fy - 70}, 1.2f, hex(0xffe8a0), 0.6f);
    lightStroke(c, {fx + 10, fy - 18, fx + 16, fy - 40, fx + 12, fy - 62}, 1.2f, hex(0xffe8a0), 0.5f);
    bloom(c, 0.9f, 16, 0.35f);
}

// ---------------------------------------------------------------------------------------------------------
// Season 1's key images.

// The Throat as a tunnel of rings, seen from its mouth.
void throatTunnel(Canvas& c, float cx, float cy, float scale, uint32_t seed)
{
    for (int i = 14; i > 0; --i) {
        float t = i / 14.f;
        Color col = mix(hex(0x1a1040), hex(0x6a3ab8), 1 - t);
        c.shape(
            [&](float x, float y) {
                return std::fabs(sdEllipse(x, y, cx, cy, t * 190 * scale, t * 110 * scale)) - 1.2f * t;
            },
            {0, 0, c.width(), c.height()}, solid(withAlpha(col, 0.5f)));
    }
    (void)seed;
}

void illiChart(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(radial(w * 0.5f, h * 0.5f, w * 0.7f, hex(0x0a0a22), hex(0x020208)));
    stars(c, seed, 0.8f, 0.5f);
    throatTunnel(c, w * 0.55f, h * 0.5f, 1, seed);
    // Lines drawn in the air by a child's glowing finger: gold, blue, gold, bearing down the blue.
    lightStroke(c, {w * 0.08f, h * 0.78f, w * 0.25f, h * 0.62f, w * 0.38f, h * 0.58f, w * 0.5f, h * 0.52f}, 1.6f,
                hex(0xffc84a), 1);
    lightStroke(c, {w * 0.5f, h * 0.52f, w * 0.58f, h * 0.44f, w * 0.66f, h * 0.46f, w * 0.74f, h * 0.36f}, 1.8f,
                hex(0x4ab8ff), 1.2f);
    lightStroke(c, {w * 0.74f, h * 0.36f, w * 0.84f, h * 0.3f, w * 0.95f, h * 0.16f}, 1.6f, hex(0xffc84a), 1);
    // Wobbly child's loops round the turns.
    std::vector<float> loop;
    for (float a = 0; a <= kTau + 0.1f; a += 0.3f)
        loop.insert(loop.end(), {w * 0.5f + std::cos(a) * 14 + std::sin(a * 3) * 2, h * 0.52f + std::sin(a) * 10});
    lightStroke(c, loop, 1, hex(0xfff0c0), 0.6f);
    // In the corner, a tiny blue ship with four dots: the crew.
    float sx = w * 0.15f, sy = h * 0.2f;
    lightStroke(c,
                {sx - 18, sy + 4, sx - 6, sy - 6, sx + 16, sy - 4, sx + 22, sy + 2, sx + 12, sy + 8, sx - 18, sy + 4},
                1.2f, hex(0x4ab8ff), 1);
    const char* crew[] = {"ein", "rosie", "sarge", "lacie"};
    for (int i = 0; i < 4; ++i) {
        c.glow(sx - 6 + i * 7.f, sy + 1, 6, crewColor(crew[i]), 1);
        c.circle(sx - 6 + i * 7.f, sy + 1, 1.5f, lighten(crewColor(crew[i]), 0.4f));
    }
    // The brush itself: a small glowing hand at the end of the last stroke.
    c.glow(w * 0.95f, h * 0.16f, 26, hex(0xbfffe8), 0.9f);
    c.circle(w * 0.95f, h * 0.16f, 3, rgb(1, 1, 1));
    bloom(c, 0.55f, 10, 0.8f);
}

void charter(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x101820), 0, h, hex(0x06090c)));
    Rng rng(seed);
    // Old vellum, yellowed at the edges, seen a little from above.
    float px = w * 0.18f, py = h * 0.05f, pw = w * 0.64f, ph = h * 1.1f;
    c.roundRect(px + 6, py + 6, pw, ph, 3, rgb(0, 0, 0, 0.5f));
    c.roundRect(px, py, pw, ph, 3, radial(px + pw / 2, py + ph * 0.35f, pw * 0.8f, hex(0xf2e6c4), hex(0xc8a870)));
    mappedNoise(c, seed, 14, {{0.4f, rgb(0.6f, 0.45f, 0.2f, 0)}, {0.75f, rgb(0.6f, 0.45f, 0.2f, 0.35f)}}, 0.6f,
                [&](float x, float y) { return x > px && x < px + pw && y > py ? 1.f : 0.f; });
    // The Directorate's seal: a ring of stars round a planet.
    float sx = px + pw / 2, sy = py + 34;
    c.ring(sx, sy, 22, 2, hex(0x6a4a20));
    c.circle(sx, sy, 10, hex(0x3a5a8a));
    c.ellipse(sx, sy, 16, 4, withAlpha(hex(0x6a4a20), 0.8f));
    for (int i = 0; i < 12; ++i) {
        float a = i * kTau / 12;
        c.circle(sx + std::cos(a) * 17, sy + std::sin(a) * 17, 1.2f, hex(0x6a4a20));
    }
    c.text("CHARTER", kFontVegur, 22, sx, sy + 28, hex(0x3a2810), 0.5f);
    c.rect(px + 30, sy + 56, pw - 60, 1, withAlpha(hex(0x3a2810), 0.6f));
    for (int i = 0; i < 8; ++i) {
        float y = sy + 68 + i * 13.f;
        c.rect(px + 26, y, (pw - 52) * rng.range(0.7f, 1), 2.5f, withAlpha(hex(0x3a2810), 0.55f));
        if (i == 4) { // the one line the crew reads out
            c.rect(px + 22, y - 4, pw - 44, 11, withAlpha(hex(0xffe04a), 0.45f));
            c.rect(px + 26, y, pw - 52, 2.5f, hex(0x2a1808));
        }
    }
    c.glow(px + pw / 2, sy + 68 + 4 * 13.f, 120, hex(0xffe8a0), 0.25f);
    vignette(c, 0.45f);
}

void crankFleet(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x0a0c14), 0, h, hex(0x14101a)));
    // The glitter they burst out of: a sheet of bright dust.
    mappedNoise(c, seed, 40,
                {{0.35f, rgb(0.6f, 0.7f, 1, 0)}, {0.6f, rgb(0.7f, 0.8f, 1, 0.4f)}, {0.85f, rgb(1, 1, 1, 0.9f)}}, 0.8f,
                [&](float x, float) { return 1 - x / (w * 0.55f); });
    Rng rng(seed);
    for (int i = 0; i < 400; ++i)
        c.circle(rng.range(0, w * 0.5f), rng.range(0, h), rng.range(0.4f, 1.2f), rgb(1, 1, 1, rng.range(0.3f, 1)));
    // Ugly ships welded out of other ships, far to near, in depth fog.
    Color fog = hex(0x3a3a5a);
    auto junker = [&](float cx, float cy, float s, float depth, uint32_t k) {
        Rng r(k);
        Color hull = mix(hex(0x5a4a3a), fog, depth), patch = mix(hex(0x7a6a50), fog, depth),
              rust = mix(hex(0x8a3a1a), fog, depth);
        c.polygon({cx - 50 * s, cy, cx - 20 * s, cy - 18 * s, cx + 40 * s, cy - 14 * s, cx + 60 * s, cy + 2 * s,
                   cx + 30 * s, cy + 18 * s, cx - 30 * s, cy + 14 * s},
                  hull);
        for (int i = 0; i < 4; ++i)
            c.rect(cx + r.range(-40, 30) * s, cy + r.range(-14, 8) * s, r.range(10, 24) * s, r.range(5, 10) * s,
                   i % 2 ? patch : rust);
        c.roundRect(cx - 10 * s, cy - 30 * s, 26 * s, 14 * s, 3 * s, patch); // a bolted-on cabin
        for (int i = 0; i < 3; ++i) {                                        // grapples and hooks
            float a = r.range(-1.2f, 1.2f), len = r.range(20, 40) * s;
            float x0 = cx + 40 * s, y0 = cy + r.range(-10, 10) * s, x1 = x0 + std::cos(a) * len,
                  y1 = y0 + std::sin(a) * len;
            c.line(x0, y0, x1, y1, 1.6f * s, hull);
            c.line(x1, y1, x1 - 5 * s, y1 - 6 * s, 1.6f * s, hull);
        }
        c.rect(cx - 56 * s, cy - 4 * s, 8 * s, 8 * s, mix(hex(0xff8a2a), fog, depth)); // a sputtering drive
        c.glow(cx - 56 * s, cy, 22 * s, hex(0xff8a2a), 0.8f * (1 - depth));
        if (depth < 0.3f)
            rimLight(
                c, [&](float x, float y) { return sdEllipse(x, y, cx + 5 * s, cy, 56 * s, 17 * s); },
                {cx - 70 * s, cy - 40 * s, cx + 80 * s, cy + 40 * s}, 3.14f, 1.5f, hex(0xd8e0ff), 0.8f);
    };
    for (int i = 0; i < 7; ++i)
        junker(rng.range(w * 0.15f, w * 0.6f), rng.range(h * 0.15f, h * 0.5f), rng.range(0.25f, 0.4f), 0.7f, seed + i);
    for (int i = 0; i < 4; ++i)
        junker(rng.range(w * 0.3f, w * 0.8f), rng.range(h * 0.3f, h * 0.8f), rng.range(0.5f, 0.7f), 0.4f,
               seed + 50 + i);
    junker(w * 0.7f, h * 0.62f, 1.4f, 0, seed + 99); // Crank's own, nearest, the focal point
    bloom(c, 0.75f, 10, 0.5f);
    vignette(c, 0.4f);
}

void keyRising(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // Night over a lagoon; the sea a dark mirror.
    float sea = h * 0.62f;
    c.fill(linear(0, 0, hex(0x06122a), 0, sea, hex(0x123a5a)));
    stars(c, seed, 0.6f, 0.6f, sea);
    c.rect(0, sea, w, h - sea, linear(0, sea, hex(0x0a2a3a), 0, h, hex(0x020a12)));
    Rng rng(seed);
    for (int i = 0; i < 80; ++i) { // ripples spreading from the rising bubble
        float y = rng.range(sea + 2, h), spread = (y - sea) * 3 + 10;
        c.rect(w / 2 + rng.range(-spread, spread), y, rng.range(6, 20), 1,
               rgb(1, 0.85f, 0.5f, 0.35f * (1 - (y - sea) / (h - sea))));
    }
    // The reef's far rim, black against the sky.
    silhouette(
        c, [&](float x) { return sea - 6 - 10 * fbm(x / 40, 0, seed, 3); }, hex(0x040a14), hex(0x123a5a), 0.2f);
    // The bubble of light and the small golden key turning inside it.
    float kx = w / 2, ky = h * 0.42f;
    c.glow(kx, ky, 130, hex(0xffd870), 0.6f);
    c.circle(kx, ky, 44, radial(kx - 12, ky - 14, 60, rgb(1, 0.95f, 0.8f, 0.35f), rgb(1, 0.8f, 0.4f, 0.08f)));
    c.ring(kx, ky, 44, 1.5f, rgb(1, 0.95f, 0.8f, 0.7f));
    c.ring(kx, ky + 6, 18, 3.5f, hex(0xe8b840)); // the bow, seen a little edge-on as it turns
    c.rect(kx - 2.5f, ky + 22, 5, 30, hex(0xe8b840));
    c.rect(kx + 2, ky + 40, 9, 4, hex(0xe8b840));
    c.rect(kx + 2, ky + 47, 6, 4, hex(0xe8b840));
    c.line(kx - 1, ky + 24, kx - 1, ky + 50, 1, hex(0xfff4c0));
    c.ellipse(kx, ky + 70, 40, 5, rgb(1, 0.85f, 0.5f, 0.4f)); // its light on the water
    bloom(c, 0.6f, 14, 0.8f);
}

// The reef set: Mahobi, the ancient reef-mind, seen six ways.
void coral(Canvas& c, uint32_t seed, float base, float height, float x0, float x1, const std::vector<Stop>& stops,
           float opacity)
{
    mappedNoise(c, seed, 18, stops, opacity, [&](float x, float y) {
        if (x < x0 || x > x1)
            return 0.f;
        float top = base - height * (0.4f + 0.9f * fbm(x / 26, 0.5f, seed + 7, 4));
        return (y - top) / 6;
    });
}

void reefLights(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), sea = h * 0.38f;
    c.fill(linear(0, 0, hex(0x040814), 0, sea, hex(0x0c1830)));
    stars(c, seed, 0.8f, 0.5f, sea);
    c.rect(0, sea, w, h - sea, linear(0, sea, hex(0x061420), 0, h, hex(0x01050a)));
    for (float y = sea + 3; y < h; y += 6)
        c.rect(0, y, w, 0.6f, rgb(0.4f, 0.6f, 0.8f, 0.08f));
    // Three long, two short, blinking under the water in a line going out to sea.
    float xs[] = {0.18f, 0.3f, 0.42f, 0.56f, 0.66f};
    for (int i = 0; i < 5; ++i) {
        float x = w * xs[i], y = sea + 40 + i * 16.f;
        bool longBlink = i < 3;
        c.ellipse(x, y, longBlink ? 18 : 6, 3, hex(0x7affe8));
        c.glow(x, y, longBlink ? 48 : 26, hex(0x3affd0), 0.8f);
        c.glow(x, sea - (y - sea) * 0.05f, 8, hex(0x3affd0), 0.2f); // a smear on the surface
    }
    bloom(c, 0.5f, 12, 0.7f);
    vignette(c, 0.4f);
}

void reefRing(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x021830), 0, h, hex(0x00040a)));
    float cx = w / 2, cy = h * 0.55f;
    // The ring of reef, lit blue and gold from below, lights sinking into the deep at its centre.
    c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, w * 0.42f, h * 0.3f)) - 16; },
            {0, 0, w, h},
            [&](float x, float y) {
                float k = fbm(x / 14, y / 14, seed, 4);
                return ramp(
                    {{0.3f, hex(0x0a2a4a)}, {0.55f, hex(0x2a7ab8)}, {0.75f, hex(0xe8b850)}, {0.9f, hex(0xfff0c0)}}, k);
            });
    for (int i = 0; i < 40; ++i) {
        float t = i / 40.f, a = t * kTau * 3;
        float r = (1 - t) * 60;
        c.glow(cx + std::cos(a) * r * 1.6f, cy + std::sin(a) * r * 0.6f + t * 20, 6 + (1 - t) * 6,
               t < 0.5f ? hex(0x6ad8ff) : hex(0xffd870), 0.7f * (1 - t));
    }
    c.glow(cx, cy + 20, 50, hex(0x3a8aff), 0.5f);
    bloom(c, 0.55f, 12, 0.6f);
    vignette(c, 0.35f);
}

void reefAwake(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), sea = h * 0.18f;
    c.fill(linear(0, 0, hex(0x0a1020), 0, sea, hex(0x141c2a)));
    c.rect(0, sea, w, h - sea, linear(0, sea, hex(0x05101a), 0, h, hex(0x000204)));
    // A continent-sized shape far below, only a little darker and warmer than the water.
    mappedNoise(
        c, seed, 50, {{0.4f, rgb(0.1f, 0.2f, 0.25f, 0)}, {0.65f, rgb(0.12f, 0.25f, 0.28f, 0.6f)}}, 0.8f,
        [&](float x, float y) { return 1 - std::hypot((x - w / 2) / (w * 0.55f), (y - h * 0.7f) / (h * 0.35f)); });
    // One huge dim eye of light.
    float ex = w * 0.52f, ey = h * 0.68f;
    c.ellipse(ex, ey, 70, 20, rgb(0.2f, 0.6f, 0.55f, 0.35f));
    c.ellipse(ex, ey, 36, 14, rgb(0.35f, 0.9f, 0.8f, 0.4f));
    c.ellipse(ex, ey, 10, 10, rgb(0.8f, 1, 0.95f, 0.6f));
    c.glow(ex, ey, 140, hex(0x3affd0), 0.35f);
    rimLight(
        c, [&](float x, float y) { return sdEllipse(x, y, ex, ey, 70, 20); }, {ex - 90, ey - 40, ex + 90, ey + 40},
        -1.57f, 2, hex(0x9affe8), 0.5f);
    bloom(c, 0.45f, 14, 0.6f);
    vignette(c, 0.5f);
}

void reefCradle(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), sea = h * 0.7f;
    c.fill(linear(0, 0, hex(0xf0a878), 0, sea, hex(0xffe0b8))); // morning
    c.glow(w * 0.5f, sea, 160, hex(0xfff0c8), 0.6f);
    c.rect(0, sea, w, h - sea, linear(0, sea, hex(0x2a8aa8), 0, h, hex(0x0a3a5a)));
    // The Vantorel small in the middle...
    float sx = w / 2, sy = sea - 30;
    c.polygon({sx - 40, sy + 6, sx - 16, sy - 8, sx + 30, sy - 6, sx + 44, sy + 4, sx + 24, sy + 12, sx - 24, sy + 12},
              hex(0x3a4458));
    for (int i = 0; i < 4; ++i)
        c.circle(sx - 6 + i * 8.f, sy + 2, 1.5f, hex(0x5fd4ff));
    // ...cupped by living coral risen overnight, like two hands.
    std::vector<Stop> living = {
        {0.3f, hex(0xc84a6a)}, {0.55f, hex(0xff7a8a)}, {0.75f, hex(0xffb070)}, {0.9f, hex(0xfff0c0)}};
    float ccx = sx, ccy = sea - 40, cr = 92;
    auto cup = [&](float x, float y) {
        float a = std::atan2(x - ccx, ccy - y); // 0 straight up
        float gap = 0.55f - std::fabs(a);       // the open top between the two hands
        float arm = std::fabs(std::hypot(x - ccx, y - ccy) - cr) - (16 - 8 * std::fabs(a) / 3.14f);
        return std::max(arm, gap * 40) + 5 * fbm(x / 9, y / 9, seed, 3);
    };
    c.shape(cup, {0, 0, w, h}, [&](float x, float y) { return ramp(living, fbm(x / 10, y / 10, seed + 3, 4)); });
    rimLight(c, cup, {0, 0, w, h}, -1.57f, 2, hex(0xfff0d0), 0.7f);
    c.rect(0, sea + 28, w, h - sea - 28, linear(0, sea + 28, withAlpha(hex(0x2a8aa8), 0.7f), 0, h, hex(0x0a3a5a)));
    bloom(c, 0.8f, 12, 0.4f);
}

void illiCamera(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), sea = h * 0.35f;
    // External camera: a greenish low-light view down into shallow water.
    c.fill(linear(0, 0, hex(0x0a1a1a), 0, h, hex(0x041010)));
    coral(c, seed, h, h * 0.4f, 0, w, {{0.3f, rgb(0.1f, 0.25f, 0.22f, 0)}, {0.6f, rgb(0.2f, 0.45f, 0.4f, 0.8f)}}, 1);
    for (float y = sea; y < h; y += 5)
        c.rect(0, y + std::sin(y) * 2, w, 0.7f, rgb(0.6f, 1, 0.9f, 0.06f));
    // A small glowing child standing on the reef, looking up.
    float ix = w * 0.5f, iy = h * 0.66f;
    c.glow(ix, iy, 80, hex(0xbfffe8), 0.7f);
    c.ellipse(ix, iy + 8, 9, 16, hex(0xdffff4));
    c.circle(ix, iy - 14, 8, hex(0xf0fff8));
    c.circle(ix - 2.5f, iy - 16, 1.2f, hex(0x206050));
    c.circle(ix + 2.5f, iy - 16, 1.2f, hex(0x206050));
    c.text("EXT CAM 4", kFontPixel, 14, 10, 6, hex(0x9fffd8));
    c.text("DEPTH 1.2 M", kFontPixel, 14, w - 10, 6, hex(0x9fffd8), 1);
    c.ring(ix, iy - 6, 34, 1, rgb(0.6f, 1, 0.85f, 0.6f));
    bloom(c, 0.6f, 10, 0.7f);
    vignette(c, 0.6f);
}

// Wosabarika after the Hand: seen from low orbit, the ocean gone dull as slate, the reef's lights out, and
// across the sea floor five enormous parallel gouges like fingermarks, running away to a thin storm on the
// horizon. Flat grey light; nothing glows.
void wosabarikaRuined(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    float horizon = h * 0.2f;
    // The sky: a thin pale band of air over the curve, space above it.
    c.fill(linear(0, 0, hex(0x0a0c10), 0, horizon, hex(0x5a6068)));
    stars(c, seed, 0.4f, 0.3f, horizon * 0.6f);
    auto curve = [&](float x) { return horizon + std::pow((x - w * 0.5f) / w, 2) * 40; };
    // The sea: slate grey, mottled, darker near the viewer (looking straight down) than at the horizon.
    c.shape([&](float x, float y) { return curve(x) - y; }, {0, 0, w, h},
            [&](float x, float y) {
                float t = std::clamp((y - horizon) / (h - horizon), 0.f, 1.f);
                float m = fbm(x / (30 + 60 * (1 - t)), y / (10 + 40 * t), seed + 2, 4);
                return ramp({{0, hex(0x3a4046)}, {0.5f, hex(0x5a6066)}, {1, hex(0x7a8084)}}, 0.6f * (1 - t) + 0.5f * m);
            });
    // The thin storm far off: a grey-white line of cloud along the horizon.
    mappedNoise(c, seed + 4, 12, {{0.45f, rgb(0.8f, 0.82f, 0.85f, 0)}, {0.7f, rgb(0.85f, 0.87f, 0.9f, 0.8f)}}, 0.9f,
                [&](float x, float y) { return 1 - std::fabs(y - curve(x) - 6) / 6; });
    // Five gouges dragged across the sea floor side by side, curving a little together the way fingers do,
    // each ending in a rounded tip short of the horizon; a dark trench with a pale torn lip on each side.
    float vx = w * 0.72f;
    for (int f = 0; f < 5; ++f) {
        float nearX = w * (-0.18f + f * 0.2f), nearW = 30 - std::fabs(f - 2.f) * 3;
        float reach = 0.8f - std::fabs(f - 1.6f) * 0.06f; // the middle fingers reach furthest
        auto at = [&](float t) {                          // t 0 at the bottom edge, 1 at the horizon
            float k = 1 - std::pow(1 - t, 1.8f);
            float x = nearX + (vx + (f - 2) * 62 - nearX) * k + std::sin(t * 3.1f) * 22; // swept, like a drag
            return std::pair{x, h + (curve(x) - h) * k};
        };
        const int steps = 70;
        for (int pass = 0; pass < 3; ++pass)
            for (int i = 0; i < steps; ++i) {
                float t0 = reach * i / steps, t1 = reach * (i + 1) / steps;
                auto [x0, y0] = at(t0);
                auto [x1, y1] = at(t1);
                float wd = nearW * std::pow(1 - t0, 1.6f) * std::min(1.f, (reach - t0) * 14 + 0.35f);
                if (pass == 0) // the torn lips, thrown up either side
                    c.line(x0, y0, x1, y1, wd * 1.35f, hex(0x9a9ea2));
                else if (pass == 1)
                    c.line(x0, y0, x1, y1, wd, hex(0x202226));
                else // the floor of the trench, a little lighter down its middle
                    c.line(x0 + wd * 0.1f, y0, x1 + wd * 0.1f, y1, wd * 0.3f, hex(0x34373c));
            }
        auto [tx, ty] = at(reach);
        c.circle(tx, ty, nearW * std::pow(1 - reach, 1.6f) * 0.6f, hex(0x202226));
    }
    // Dead reef heads along the trenches' edges: grey knots where the lights were.
    Rng rng(seed);
    for (int i = 0; i < 60; ++i) {
        float t = rng.uniform(), y = h + (curve(vx) - h) * t * t, x = rng.range(0, w);
        c.circle(x, y, (1 - t) * 3 + 0.5f, hex(0x4a4c50));
    }
    c.each([&](float, float, Color u) { // flat, drained light over everything
        float l = 0.3f * u.r + 0.59f * u.g + 0.11f * u.b;
        return Color{mix(u, rgb(l, l, l), 0.5f).r, mix(u, rgb(l, l, l), 0.5f).g, mix(u, rgb(l, l, l), 0.5f).b, u.a};
    });
    vignette(c, 0.3f);
}

void mahobi2(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x021c28), 0, h, hex(0x000a10)));
    coral(c, seed, h + 10, h * 0.35f, 0, w, {{0.3f, rgb(0.1f, 0.3f, 0.35f, 0)}, {0.6f, rgb(0.2f, 0.5f, 0.55f, 0.7f)}},
          1);
    // Letters of light made of coral polyps: each glyph is a cloud of little glowing dots.
    Canvas letters(w, h, c.scale());
    letters.text("MAHOBI", kFontVegur, 70, w / 2, h * 0.24f, rgb(1, 1, 1), 0.5f);
    Rng rng(seed);
    for (int i = 0; i < 12000; ++i) {
        float x = rng.range(0, w), y = rng.range(0, h);
        Color under = letters.at(static_cast<int>(x * c.scale()), static_cast<int>(y * c.scale()));
        if (under.a < 0.5f)
            continue;
        Color col = rng.chance(0.7f) ? hex(0x6affe0) : hex(0xffb0e8);
        c.circle(x, y, rng.range(0.7f, 1.5f), col);
        c.glow(x, y, 4, col, 0.12f);
    }
    bloom(c, 0.5f, 12, 0.7f);
    vignette(c, 0.4f);
}

// Mahobi's letters after the Hand: the same coral light, broken; half the polyps dark and grey, the letters
// slipping in bands as if the signal tears, and one last row along their feet still faintly gold.
void mahobiRuined(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x101416), 0, h, hex(0x050606)));
    coral(c, seed, h + 10, h * 0.35f, 0, w, {{0.3f, rgb(0.2f, 0.2f, 0.2f, 0)}, {0.6f, rgb(0.3f, 0.3f, 0.3f, 0.7f)}}, 1);
    Canvas letters(w, h, c.scale());
    float top = h * 0.24f;
    letters.text("MAHOBI", kFontVegur, 70, w / 2, top, rgb(1, 1, 1), 0.5f);
    auto [ink0, ink1] = Canvas::textInkRows("MAHOBI", kFontVegur, 70);
    float feet = top + ink1 - 7; // the last row of polyps along the letters' feet
    Rng rng(seed);
    for (int i = 0; i < 12000; ++i) {
        float x = rng.range(0, w), y = rng.range(0, h);
        float slip = std::sin(std::floor(y / 9) * 12.9f + seed) > 0.7f ? 7.f : 0; // torn bands, shifted
        Color under = letters.at(static_cast<int>((x - slip) * c.scale()), static_cast<int>(y * c.scale()));
        if (under.a < 0.5f)
            continue;
        if (y > feet && rng.chance(0.8f)) { // still alive: faint gold
            c.circle(x, y, rng.range(0.7f, 1.3f), hex(0xe8c060));
            c.glow(x, y, 4, hex(0xffc860), 0.1f);
        } else if (rng.chance(0.35f)) { // a few still flicker, dim
            c.circle(x, y, rng.range(0.6f, 1.2f), withAlpha(hex(0x6affe0), rng.range(0.15f, 0.4f)));
        } else {
            c.circle(x, y, rng.range(0.7f, 1.4f), hex(0x3a3c3e));
        }
    }
    (void)ink0;
    bloom(c, 0.6f, 10, 0.5f);
    vignette(c, 0.45f);
}

// The golden Key speaking: its bow close up and filling the screen, the gold rippling in rings from the middle
// where the voice comes from, light thrown off the ripples' crests.
void artifact(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.5f, cy = h * 0.5f;
    c.fill(radial(cx, cy, w * 0.7f, hex(0x2a1a04), hex(0x060300)));
    // The bow: a thick ring of gold with a heart of light, the shaft running away below.
    float R = h * 0.4f, r = h * 0.19f;
    c.rect(cx - 16, cy + R - 10, 32, h, linear(cx - 16, 0, hex(0x8a6010), cx + 16, 0, hex(0x4a3008)));
    c.shape([&](float x, float y) { return std::max(sdCircle(x, y, cx, cy, R), -sdCircle(x, y, cx, cy, r)); },
            {cx - R, cy - R, cx + R, cy + R},
            [&](float x, float y) {
                float d = std::hypot(x - cx, y - cy);
                float ripple = 0.5f + 0.5f * std::sin(d * 0.55f - fbm(x / 30, y / 30, seed, 3) * 3);
                float light = std::clamp(0.5f - ((x - cx) + (y - cy)) / (2.5f * R), 0.f, 1.f);
                return ramp({{0, hex(0x6a4208)}, {0.45f, hex(0xc89020)}, {0.75f, hex(0xffd860)}, {1, hex(0xfff4c0)}},
                            0.55f * light + 0.45f * ripple);
            });
    // The heart: the light the voice comes out of, rings spreading from it over the gold.
    c.circle(cx, cy, r, radial(cx, cy, r, hex(0xfff8e0), hex(0xffc040)));
    for (int i = 1; i <= 6; ++i)
        c.shape([&](float x, float y) { return std::fabs(sdCircle(x, y, cx, cy, r + i * 11.f)) - 0.9f; },
                {cx - R - 10, cy - R - 10, cx + R + 10, cy + R + 10},
                solid(withAlpha(hex(0xfff4c8), 0.45f - i * 0.06f)));
    rimLight(
        c, [&](float x, float y) { return sdCircle(x, y, cx, cy, R); },
        {cx - R - 4, cy - R - 4, cx + R + 4, cy + R + 4}, -2.3f, 2.5f, hex(0xfffbe8), 0.9f);
    Rng rng(seed);
    for (int i = 0; i < 14; ++i) { // light thrown off
        float a = rng.range(0, kTau), l = rng.range(R * 1.1f, R * 1.8f);
        lightStroke(
            c, {cx + std::cos(a) * R * 1.02f, cy + std::sin(a) * R * 1.02f, cx + std::cos(a) * l, cy + std::sin(a) * l},
            0.6f, hex(0xffd870), 0.35f);
    }
    c.glow(cx, cy, R * 1.6f, hex(0xffc860), 0.35f);
    bloom(c, 0.7f, 14, 0.7f);
    vignette(c, 0.4f);
}

// The explosion the big screen cuts to: a fireball of mapped noise, white at the heart, a shock ring and
// debris flung out of it.
void explosion(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.5f, cy = h * 0.52f;
    c.fill(solid(hex(0x080302)));
    stars(c, seed, 0.5f, 0.4f);
    c.each([&](float x, float y, Color u) {
        float d = std::hypot((x - cx) / 1.2f, y - cy) / (h * 0.46f);
        float n = fbm(x / 26, y / 26, seed + 3, 5);
        float heat = std::clamp(1.25f - d * 1.3f + (n - 0.5f) * 0.9f, 0.f, 1.f);
        if (heat <= 0)
            return u;
        Color fire = ramp({{0, hex(0x2a0800)},
                           {0.3f, hex(0xa82a08)},
                           {0.55f, hex(0xff7a20)},
                           {0.8f, hex(0xffd070)},
                           {1, hex(0xfffbe8)}},
                          heat);
        float a = std::clamp(heat * 3, 0.f, 1.f);
        return Color{u.r + (fire.r - u.r) * a, u.g + (fire.g - u.g) * a, u.b + (fire.b - u.b) * a, 1};
    });
    c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, h * 0.62f, h * 0.5f)) - 1.5f; },
            {0, 0, w, h}, solid(withAlpha(hex(0xffe0b0), 0.45f))); // the shock ring
    Rng rng(seed);
    for (int i = 0; i < 26; ++i) {
        float a = rng.range(0, kTau), r0 = h * rng.range(0.3f, 0.45f), r1 = r0 + rng.range(20, 70);
        lightStroke(c, {cx + std::cos(a) * r0, cy + std::sin(a) * r0, cx + std::cos(a) * r1, cy + std::sin(a) * r1},
                    rng.range(0.6f, 1.4f), hex(0xffb050), 0.6f);
        c.circle(cx + std::cos(a) * r1, cy + std::sin(a) * r1, rng.range(1, 2.2f), hex(0x1a0c06));
    }
    bloom(c, 0.85f, 14, 0.4f);
    vignette(c, 0.35f);
}

// ---------------------------------------------------------------------------------------------------------
// The Hand: a moon-sized machine shaped like an open hand (season 2's finale and season 3's dive).

// Ridges like old bone across the machine: noise through a grey ramp, inside the hand only.
void handSkin(Canvas& c, const HandPose& p, uint32_t seed, const std::vector<Stop>& stops)
{
    c.shape([&](float x, float y) { return sdHand(x, y, p); }, handBounds(p),
            [&](float x, float y) {
                float ridge = 0.5f + 0.5f * std::sin((x * 0.3f + y * 0.8f) / std::max(0.3f, p.s) * 0.6f +
                                                     fbm(x / 20, y / 20, seed, 3) * 6);
                float light = std::clamp(0.5f - sdHand(x, y, p) / (60 * p.s), 0.f, 1.f); // rounder towards the middle
                return ramp(stops, 0.55f * fbm(x / (30 * p.s), y / (30 * p.s), seed, 4) + 0.15f * ridge + 0.3f * light);
            });
}

void handMoon(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(radial(w / 2, h / 2, w * 0.7f, hex(0x0c1018), hex(0x020305)));
    stars(c, seed, 1.2f, 0.8f);
    HandPose hand{w * 0.52f, h * 0.58f, 1.05f, 0.12f};
    handSkin(c, hand, seed, {{0.2f, hex(0x3a3a40)}, {0.5f, hex(0x8a8680)}, {0.8f, hex(0xc8c0b0)}});
    rimLight(
        c, [&](float x, float y) { return sdHand(x, y, hand); }, handBounds(hand), -2.4f, 2, hex(0xf0f4ff), 0.7f);
    c.glow(hand.cx, hand.cy, 60, hex(0x3aff7a), 0.7f); // the faint green of the core in the palm
    c.circle(hand.cx, hand.cy, 3, hex(0xbfffd0));
    // The Vantorel: a speck in front of it, lit by its own drive.
    float vx = w * 0.2f, vy = h * 0.78f;
    c.polygon({vx - 7, vy + 1, vx - 3, vy - 2, vx + 6, vy - 1.5f, vx + 8, vy + 1, vx + 4, vy + 3, vx - 5, vy + 3},
              hex(0xd8dce8));
    c.glow(vx - 8, vy + 1, 8, hex(0xff9a3c), 0.9f);
    bloom(c, 0.7f, 12, 0.6f);
    vignette(c, 0.4f);
}

void handDive(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x030208)));
    stars(c, seed, 1, 0.6f);
    // The thin bright ring it falls towards, far below.
    float rx = w * 0.5f, ry = h * 0.82f;
    c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, rx, ry, 120, 16)) - 1.5f; }, {0, 0, w, h},
            solid(hex(0xe8d8ff)));
    c.glow(rx, ry, 150, hex(0x9a6aff), 0.5f);
    c.ellipse(rx, ry, 117, 14, rgb(0, 0, 0, 1));
    // The Hand from behind, palm-first, small with distance, its knuckles lit violet from the ring.
    HandPose hand{w * 0.48f, h * 0.36f, 0.7f, 3.14159f};
    handSkin(c, hand, seed, {{0.2f, hex(0x14121c)}, {0.6f, hex(0x2a2634)}, {0.9f, hex(0x4a4258)}});
    rimLight(
        c, [&](float x, float y) { return sdHand(x, y, hand); }, handBounds(hand), 1.57f, 2.5f, hex(0xb88aff), 1);
    Rng rng(seed);
    for (int i = 0; i < 100; ++i) { // a hundred tiny lights in its palm, seen round the edge
        float a = rng.range(0, kTau), r = rng.range(0, 30);
        float x = hand.cx + std::cos(a) * r * 1.1f, y = hand.cy + std::sin(a) * r * 0.9f + 10;
        if (sdHand(x, y, hand) < -2)
            c.circle(x, y, 0.6f, rgb(1, 0.9f, 0.7f, rng.range(0.2f, 0.7f)));
    }
    bloom(c, 0.6f, 12, 0.7f);
    vignette(c, 0.35f);
}

void handTurn(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x04050a)));
    stars(c, seed, 1.4f, 0.8f);
    // So close the knuckles blot out the stars: only fingers fill the window, rolling towards us.
    HandPose hand{w * 0.42f, h * 1.3f, 3.4f, 0.4f, 0.25f};
    handSkin(c, hand, seed, {{0.2f, hex(0x101014)}, {0.55f, hex(0x3a3a40)}, {0.9f, hex(0x6a6660)}});
    rimLight(
        c, [&](float x, float y) { return sdHand(x, y, hand); }, {0, 0, w, h}, -1.9f, 3, hex(0x9aa8c8), 0.6f);
    // The first finger's tip lit red by the Vantorel's running lights.
    float tx = 0, ty = 0;
    for (float y = 0; y < h && tx == 0; y += 1) // the first finger's tip: the highest point of the hand
        for (float x = 0; x < w; x += 1)
            if (sdHand(x, y, hand) < 0) {
                tx = x;
                ty = y;
                break;
            }
    c.glow(tx, ty + 6, 70, hex(0xff3a2a), 0.8f);
    c.glow(tx, ty + 6, 20, hex(0xffa080), 0.6f);
    // The window's frame, close and dark.
    c.rect(0, 0, w, 8, hex(0x1a1e28));
    c.rect(0, h - 10, w, 10, hex(0x1a1e28));
    c.polygon({w * 0.62f, 0, w * 0.66f, 0, w * 0.74f, h, w * 0.7f, h}, hex(0x1a1e28));
    bloom(c, 0.6f, 12, 0.6f);
    vignette(c, 0.45f);
}

void handEye(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(radial(w / 2, h / 2, w * 0.6f, hex(0x10080c), hex(0x020104)));
    stars(c, seed, 1, 0.7f);
    // Fingers curling closed overhead: dark shapes reaching in from every side.
    Rng rng(seed);
    for (int i = 0; i < 5; ++i) {
        float a = -2.6f + i * 0.75f, reach = 0.9f + 0.1f * (i % 2);
        float x0 = w / 2 + std::cos(a) * w * 0.9f, y0 = h / 2 + std::sin(a) * h * 1.2f;
        float x1 = w / 2 + std::cos(a) * w * 0.35f * reach, y1 = h / 2 + std::sin(a) * h * 0.38f * reach;
        c.shape([&](float x, float y) { return sdSegment(x, y, x0, y0, x1, y1) - 26; }, {0, 0, w, h},
                [&](float x, float y) {
                    return ramp({{0.2f, hex(0x0a0a0c)}, {0.8f, hex(0x2a2830)}}, fbm(x / 30, y / 30, seed + i, 3));
                });
        rimLight(
            c, [&](float x, float y) { return sdSegment(x, y, x0, y0, x1, y1) - 26; }, {0, 0, w, h},
            std::atan2(h / 2 - y1, w / 2 - x1), 2, hex(0xff4a3a), 0.8f);
    }
    // Between the knuckles, a ring of red light like a slow eye looking down.
    c.ring(w / 2, h / 2, 34, 4, hex(0xff3a2a));
    c.glow(w / 2, h / 2, 90, hex(0xff2a1a), 0.6f);
    c.circle(w / 2, h / 2, 8, hex(0x3a0a08));
    bloom(c, 0.55f, 12, 0.8f);
    vignette(c, 0.4f);
}

void sargePalm(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(radial(w / 2, h / 2, w * 0.7f, hex(0x2a0608), hex(0x050102)));
    // Hundreds of thin red threads running off into the dark like a web, all into one core.
    Rng rng(seed);
    float cx = w / 2, cy = h / 2;
    Blend saved = c.blend;
    c.blend = Blend::add;
    for (int i = 0; i < 320; ++i) {
        float a = rng.range(0, kTau), r = rng.range(w * 0.4f, w * 0.9f);
        float bendA = a + rng.range(-0.3f, 0.3f);
        float mx = cx + std::cos(bendA) * r * 0.45f, my = cy + std::sin(bendA) * r * 0.45f;
        Color col = rgb(1, 0.2f, 0.15f, rng.range(0.08f, 0.35f));
        c.line(cx + std::cos(a) * 16, cy + std::sin(a) * 16, mx, my, 0.6f, col);
        c.line(mx, my, cx + std::cos(a) * r, cy + std::sin(a) * r, 0.6f, col);
    }
    c.blend = saved;
    // The single green core, glowing faintly in the very centre.
    c.circle(cx, cy, 16, hex(0x0a2a12));
    c.circle(cx, cy, 11, radial(cx - 3, cy - 3, 14, hex(0xbfffc8), hex(0x2ad05a)));
    c.glow(cx, cy, 60, hex(0x3aff6a), 0.6f);
    c.ring(cx, cy, 17, 1.5f, hex(0xff5a4a));
    bloom(c, 0.6f, 10, 0.6f);
    vignette(c, 0.5f);
}

void handLock(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x140404)));
    for (float x = 0; x < w; x += 16)
        c.rect(x, 0, 0.6f, h, rgb(1, 0.3f, 0.3f, 0.08f));
    for (float y = 0; y < h; y += 16)
        c.rect(0, y, w, 0.6f, rgb(1, 0.3f, 0.3f, 0.08f));
    // ROSIE's schematic: the hand palm up in red lines, measured.
    HandPose hand{w * 0.5f, h * 0.6f, 0.95f, 0};
    c.shape([&](float x, float y) { return std::fabs(sdHand(x, y, hand)) - 0.9f; }, handBounds(hand),
            solid(hex(0xff5a4a)));
    c.shape([&](float x, float y) { return std::fabs(sdHand(x, y, hand) + 6) - 0.4f; }, handBounds(hand),
            solid(withAlpha(hex(0xff5a4a), 0.5f)));
    // The ring of security seals round the core.
    float cx = hand.cx, cy = hand.cy;
    for (int i = 0; i < 12; ++i) {
        float a = i * kTau / 12;
        c.roundRect(cx + std::cos(a) * 24 - 3, cy + std::sin(a) * 24 - 3, 6, 6, 1, hex(0xffb0a0));
    }
    c.ring(cx, cy, 24, 0.8f, hex(0xff8a7a));
    c.circle(cx, cy, 8, hex(0x3aff6a));
    c.glow(cx, cy, 30, hex(0x3aff6a), 0.8f);
    c.line(cx + 30, cy - 20, w * 0.8f, h * 0.22f, 0.8f, hex(0xffb0a0));
    c.text("CORE: LOCKED", kFontPixel, 14, w * 0.8f, h * 0.22f - 14, hex(0xffb0a0), 0.5f);
    (void)seed;
}

// ---------------------------------------------------------------------------------------------------------
// Season 3's dive into the black hole.

void horizonRing(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    float cx = w / 2, cy = h * 0.46f, r = h * 0.3f;
    c.fill(solid(hex(0x020204)));
    // The starfield behind smeared into one bright line by the bent light.
    c.each([&](float x, float y, Color u) {
        float band = std::exp(-std::pow((y - cy) / 6, 2));
        float n = fbm(x / 8, 0, seed, 3);
        return Color{u.r + band * (0.5f + 0.5f * n), u.g + band * (0.45f + 0.4f * n), u.b + band * 0.6f, 1};
    });
    stars(c, seed, 0.8f, 0.4f);
    // A blinding ring of light going round and round, brighter on the side turning towards us.
    c.shape([&](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - 7; }, {0, 0, w, h},
            [&](float x, float y) {
                float a = std::atan2(y - cy, x - cx);
                float k = 0.6f + 0.4f * std::cos(a - 2.6f);
                float streak = 0.5f + 0.5f * std::sin(a * 18 + fbm(std::cos(a) * 3, std::sin(a) * 3, seed, 3) * 8);
                return ramp({{0.3f, hex(0xb85a10)}, {0.6f, hex(0xffc060)}, {0.9f, hex(0xfff8e8)}},
                            k * (0.75f + 0.25f * streak));
            });
    c.glow(cx, cy, r * 2.2f, hex(0xffa040), 0.55f);
    // A black that has no texture.
    c.circle(cx, cy, r - 6, rgb(0, 0, 0, 1));
    // The little Vantorel silhouetted small at the bottom against the glow.
    float vx = w * 0.56f, vy = h * 0.86f;
    c.glow(vx, vy - 20, 90, hex(0xffa040), 0.3f);
    c.polygon({vx - 22, vy + 2, vx - 10, vy - 6, vx + 16, vy - 5, vx + 24, vy + 1, vx + 12, vy + 6, vx - 14, vy + 6},
              hex(0x050508));
    c.rect(vx - 6, vy - 10, 8, 4, hex(0x050508));
    bloom(c, 0.6f, 16, 0.9f);
    vignette(c, 0.3f);
}

void blackholeScan(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x04100c)));
    float cx = w * 0.5f, cy = h * 0.52f, r = 46;
    // Grid lines curving into the hole: each line pulled towards the centre by how near it passes.
    auto pull = [&](float x, float y, float& ox, float& oy) {
        float dx = x - cx, dy = y - cy, d = std::max(r, std::hypot(dx, dy));
        float k = 1 - 0.55f * (r / d) * (r / d) * 2.2f;
        ox = cx + dx * std::max(0.2f, k);
        oy = cy + dy * std::max(0.2f, k);
    };
    for (int g = -10; g <= 10; ++g)
        for (int axis = 0; axis < 2; ++axis) {
            float px = 0, py = 0;
            for (int s = 0; s <= 80; ++s) {
                float t = s / 80.f;
                float x = axis ? cx + g * 22.f : t * w, y = axis ? t * h : cy + g * 22.f;
                float ox, oy;
                pull(x, y, ox, oy);
                if (s > 0)
                    c.line(px, py, ox, oy, 0.7f, rgb(0.3f, 1, 0.6f, 0.22f));
                px = ox;
                py = oy;
            }
        }
    c.glow(cx, cy, r + 24, hex(0xffd060), 0.35f);
    c.circle(cx, cy, r, rgb(0, 0, 0, 1));
    c.ring(cx, cy, r + 1.5f, 1.6f, hex(0xffd060)); // a thin gold line of bent light
    // In one corner, a small green blip labelled with what it did.
    float bx = w * 0.84f, by = h * 0.2f;
    c.circle(bx, by, 3, hex(0x7aff9a));
    c.glow(bx, by, 16, hex(0x3aff6a), 0.8f);
    c.ring(bx, by, 8, 0.8f, hex(0x7aff9a));
    c.text("PING RETURNED", kFontPixel, 14, bx - 14, by + 10, hex(0x9affb0), 0.5f);
    c.text("DRIFT CORE  R 0.0", kFontPixel, 14, 10, 6, hex(0x5ad88a));
    (void)seed;
}

// ---------------------------------------------------------------------------------------------------------
// The Hand's copies and the dreams it gives.

// A crew member's bust as a green copy: every tone mapped onto one flat green, no shadow behind it.
void greenCopy(Canvas& c, const std::string& who, float x, float y, float size)
{
    Canvas bust(size, size, c.scale());
    portraitInto(bust, who, "2", 0, 0, size);
    bust.each([](float, float, Color u) {
        float l = 0.3f * u.r + 0.59f * u.g + 0.11f * u.b;
        return withAlpha(ramp({{0, hex(0x06301a)}, {0.5f, hex(0x2ad06a)}, {1, hex(0xd0ffd8)}}, l), u.a);
    });
    c.draw(bust, x, y);
}

void greenCrew(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(radial(w / 2, h * 0.4f, w * 0.7f, hex(0x3a0808), hex(0x070102)));
    mappedNoise(c, seed, 50, {{0.4f, rgb(0.5f, 0.05f, 0.05f, 0)}, {0.8f, rgb(0.6f, 0.08f, 0.06f, 0.5f)}}, 0.6f);
    const char* crew[] = {"ein", "rosie", "sarge", "lacie"};
    for (int i = 0; i < 4; ++i) {
        float x = w * (0.03f + i * 0.24f);
        c.ellipse(x + 47, h * 0.93f, 40, 5, rgb(0.2f, 1, 0.4f, 0.15f)); // they stand in their own light
        greenCopy(c, crew[i], x, h * 0.2f, 94);
    }
    c.rect(0, h * 0.2f + 94, w, h, linear(0, h * 0.2f + 94, hex(0x1a0404), 0, h, hex(0x050101)));
    bloom(c, 0.6f, 10, 0.5f);
    vignette(c, 0.5f);
}

void greenSarge(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(radial(w / 2, h / 2, w * 0.6f, hex(0x2a0505), hex(0x050101)));
    mappedNoise(c, seed, 40, {{0.45f, rgb(0.5f, 0.05f, 0.05f, 0)}, {0.8f, rgb(0.5f, 0.05f, 0.05f, 0.5f)}}, 0.5f);
    greenCopy(c, "sarge", w / 2 - 90, h * 0.1f, 180);
    // The salute: an arm raised to the brow, flat green like the rest.
    float sx = w / 2 + 62, sy = h * 0.1f + 170;
    c.line(sx, sy, sx + 8, sy - 70, 14, hex(0x2ad06a));
    c.line(sx + 8, sy - 70, sx - 34, sy - 104, 12, hex(0x5aeb8a));
    c.roundRect(sx - 52, sy - 116, 22, 12, 4, hex(0x8affa8));
    (void)seed;
    vignette(c, 0.5f);
}

void dreamLibrary(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    float vx = w * 0.5f, vy = h * 0.42f; // the vanishing point, where there is no end wall
    c.fill(linear(0, 0, hex(0x2a1a0c), 0, h, hex(0x100804)));
    Rng rng(seed);
    // Shelves on both sides running to the vanishing point, books on each, haze growing with distance.
    for (int side = 0; side < 2; ++side) {
        float dir = side ? 1.f : -1.f;
        for (int k = 40; k >= 1; --k) {
            float t = k / 40.f; // 1 near, 0 far
            float d = t * t;    // perspective: near slices are wide
            float x0 = vx + dir * (8 + d * w * 0.62f), x1 = vx + dir * (8 + (k - 1) * (k - 1) / 1600.f * w * 0.62f);
            float top = vy - (6 + d * h * 1.1f), bottom = vy + (4 + d * h * 0.7f);
            Color haze = hex(0xe8c890);
            for (int shelf = 0; shelf < 9; ++shelf) {
                float y0 = top + (bottom - top) * shelf / 9.f, y1 = top + (bottom - top) * (shelf + 1) / 9.f;
                Color book = mix(hsvBook(rng), haze, 1 - t);
                c.rect(std::min(x0, x1), y0, std::fabs(x1 - x0) + 0.5f, (y1 - y0) * 0.85f,
                       shade(book, 0.5f + 0.5f * t));
                c.rect(std::min(x0, x1), y1 - (y1 - y0) * 0.15f, std::fabs(x1 - x0) + 0.5f, (y1 - y0) * 0.15f,
                       mix(hex(0x3a2410), haze, 1 - t));
            }
            if (k % 13 == 5 && t < 0.5f) { // small grinning pale-green faces between the books, far off
                float fx = (x0 + x1) / 2, fy = top + (bottom - top) * rng.range(0.2f, 0.8f);
                c.circle(fx, fy, 2.4f * t + 1, hex(0x9affb0));
                c.rect(fx - 1.2f, fy + 0.4f, 2.4f, 0.5f, hex(0x103a18));
            }
        }
    }
    c.rect(0, vy + 4, w, h, linear(0, vy, withAlpha(hex(0x3a2410), 0), 0, h, hex(0x2a1808)));
    c.glow(vx, vy, 120, hex(0xffe0a0), 0.6f); // haze at the end that is not there
    for (int i = 0; i < 3; ++i)
        c.glow(w * (0.12f + 0.38f * i), h * 0.08f, 60, hex(0xffc060), 0.5f); // warm lamps near
    bloom(c, 0.7f, 12, 0.5f);
    vignette(c, 0.45f);
}

// The moment the perfect ending starts in EIN's dream: the aisle that had no end now ends in one short shelf,
// close, with a single thin book on it lit from above; the endless shelves either side fall into shadow.
void dreamLastShelf(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    float vx = w * 0.5f, vy = h * 0.46f;
    c.fill(linear(0, 0, hex(0x1a1008), 0, h, hex(0x080402)));
    Rng rng(seed);
    // The side shelves, short now and dark: they stop at the end wall.
    for (int side = 0; side < 2; ++side) {
        float dir = side ? 1.f : -1.f;
        for (int k = 14; k >= 1; --k) {
            float t = k / 14.f, d = 0.25f + 0.75f * t * t;
            float x0 = vx + dir * (70 + d * w * 0.45f),
                  x1 = vx + dir * (70 + (0.25f + 0.75f * (k - 1) * (k - 1) / 196.f) * w * 0.45f);
            float top = vy - (40 + d * h * 0.9f), bottom = vy + (30 + d * h * 0.6f);
            for (int shelf = 0; shelf < 7; ++shelf) {
                float y0 = top + (bottom - top) * shelf / 7.f, y1 = top + (bottom - top) * (shelf + 1) / 7.f;
                c.rect(std::min(x0, x1), y0, std::fabs(x1 - x0) + 0.5f, (y1 - y0) * 0.85f,
                       shade(hsvBook(rng), 0.3f + 0.35f * t));
            }
        }
    }
    // The end wall, and on it the last shelf: one plank, one thin book standing alone.
    c.rect(vx - 72, vy - 80, 144, 150, linear(0, vy - 80, hex(0x3a2814), 0, vy + 70, hex(0x1a1008)));
    float shelfY = vy + 8;
    c.rect(vx - 60, shelfY, 120, 6, hex(0x6a4a28));
    c.rect(vx - 60, shelfY + 6, 120, 3, hex(0x2a1a0a));
    float bx = vx - 4, bw = 8, bh = 46;
    c.rect(bx, shelfY - bh, bw, bh, linear(bx, 0, hex(0xf0e0b0), bx + bw, 0, hex(0xb89a60)));
    c.rect(bx, shelfY - bh + 8, bw, 2, hex(0x8a6a30));
    c.rect(bx, shelfY - 12, bw, 2, hex(0x8a6a30));
    // One pool of light from above falls on the book: the focal point.
    c.polygon({vx - 18, 0.f, vx + 18, 0.f, vx + 52, shelfY + 10, vx - 52, shelfY + 10}, rgb(1, 0.92f, 0.7f, 0.12f));
    c.glow(vx, shelfY - bh / 2, 46, hex(0xffe8b0), 0.8f);
    rimLight(
        c, [&](float x, float y) { return sdBox(x, y, bx + bw / 2, shelfY - bh / 2, bw / 2, bh / 2); },
        {bx - 6, shelfY - bh - 6, bx + bw + 6, shelfY + 2}, -1.57f, 1.2f, hex(0xfff4d0), 1);
    // The floor, and a pale-green grin in the dark between the side shelves, watching the book.
    c.rect(0, vy + 70, w, h, linear(0, vy + 70, hex(0x1a1008), 0, h, hex(0x0a0604)));
    float gx = w * 0.2f, gy = vy - 20;
    c.circle(gx, gy, 3, hex(0x9affb0));
    c.rect(gx - 1.6f, gy + 0.6f, 3.2f, 0.6f, hex(0x103a18));
    c.glow(gx, gy, 10, hex(0x9affb0), 0.3f);
    bloom(c, 0.7f, 12, 0.6f);
    vignette(c, 0.6f);
}

void dreamParade(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), horizon = h * 0.55f;
    c.fill([&](float, float y) {
        return ramp({{0, hex(0x2a3a6a)}, {0.35f, hex(0x8a7aa0)}, {0.55f, hex(0xffc890)}}, y / h);
    });
    c.glow(w * 0.5f, horizon, 60, hex(0xfff0c0), 0.9f); // the low sun behind
    c.rect(0, horizon, w, h - horizon, linear(0, horizon, hex(0x8a8070), 0, h, hex(0x4a4238)));
    // Green grinning figures in perfect rows far at the back.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 30; ++i) {
            float x = w * 0.12f + i * (w * 0.76f / 29), y = horizon + 4 + row * 4.f;
            c.rect(x - 1, y - 5, 2, 5, hex(0x2aa04a));
            c.circle(x, y - 6, 1.2f, hex(0x6aff8a));
        }
    // Flags at full mast.
    for (int i = 0; i < 5; ++i) {
        float x = w * (0.15f + i * 0.175f);
        c.rect(x, horizon - 70, 1.5f, 70, hex(0x2a2a30));
        c.polygon({x + 1.5f, horizon - 70, x + 24, horizon - 66, x + 1.5f, horizon - 60},
                  i % 2 ? hex(0x3acd5a) : hex(0xd8d8d0));
    }
    // One lone bench in the middle foreground, its long cold shadow thrown towards us.
    float bx = w * 0.5f, by = h * 0.8f;
    c.polygon({bx - 40, by + 4, bx + 40, by + 4, bx + 90, h, bx - 10, h}, rgb(0.1f, 0.12f, 0.25f, 0.45f));
    c.rect(bx - 44, by - 10, 88, 6, hex(0x2a2218));
    c.rect(bx - 40, by - 4, 4, 10, hex(0x2a2218));
    c.rect(bx + 36, by - 4, 4, 10, hex(0x2a2218));
    rimLight(
        c, [&](float x, float y) { return sdBox(x, y, bx, by - 7, 44, 3); }, {bx - 50, by - 16, bx + 50, by}, -1.57f,
        1.2f, hex(0xffd8a0), 1);
    (void)seed;
    bloom(c, 0.75f, 14, 0.6f);
    vignette(c, 0.35f);
}

// ---------------------------------------------------------------------------------------------------------
// Illi, the reef's glowing child, and her cameras; the Museum; the Vantorel's cameras.

void illiFace(Canvas& c, float cx, float cy, float r)
{
    c.glow(cx, cy, r * 3, hex(0xbfffe8), 0.8f);
    c.circle(cx, cy, r, radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.4f, hex(0xffffff), hex(0x8affd8)));
    c.ellipse(cx - r * 0.35f, cy - r * 0.05f, r * 0.12f, r * 0.17f, hex(0x1a4a40));
    c.ellipse(cx + r * 0.35f, cy - r * 0.05f, r * 0.12f, r * 0.17f, hex(0x1a4a40));
    c.circle(cx - r * 0.32f, cy - r * 0.1f, r * 0.04f, rgb(1, 1, 1));
    c.circle(cx + r * 0.38f, cy - r * 0.1f, r * 0.04f, rgb(1, 1, 1));
    c.shape(
        [&](float x, float y) {
            return std::fabs(sdCircle(x, y, cx, cy + r * 0.1f, r * 0.35f)) - r * 0.03f + (y < cy + r * 0.3f ? 1e3f : 0);
        },
        {cx - r, cy, cx + r, cy + r}, solid(hex(0x1a4a40)));
}

void illiLens(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x2a3440), 0, h, hex(0x10161c)));
    silhouette(
        c, [&](float x) { return h * 0.5f + 40 * fbm(x / 50, 0, seed, 3) - x * 0.2f; }, hex(0x1a2028), hex(0x2a3440),
        0.3f);
    Rng rng(seed);
    for (int i = 0; i < 160; ++i) { // rain
        float x = rng.range(0, w), y = rng.range(0, h);
        c.line(x, y, x - 3, y + 12, 0.6f, rgb(0.8f, 0.9f, 1, 0.25f));
    }
    // Her face pressed right up to the lens: huge, soft at the edges, bent by the glass.
    illiFace(c, w * 0.5f, h * 0.58f, 82);
    for (int i = 0; i < 24; ++i) { // drops on the lens
        float x = rng.range(0, w), y = rng.range(0, h), r = rng.range(2, 6);
        c.circle(x, y, r, rgb(0.9f, 1, 1, 0.18f));
        c.circle(x - r * 0.3f, y - r * 0.3f, r * 0.3f, rgb(1, 1, 1, 0.5f));
    }
    c.text("CAM 2  CLIFF", kFontPixel, 14, 10, 6, hex(0xd8e8f0));
    bloom(c, 0.6f, 14, 0.6f);
    vignette(c, 0.7f);
}

void illiScoop(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(radial(w / 2, h / 2, w * 0.6f, hex(0x1a1e24), hex(0x050608)));
    // The scoop's filter grille, in perspective, and Illi curled up in it.
    float cx = w * 0.52f, cy = h * 0.58f;
    illiFace(c, cx, cy - 18, 24);
    c.ellipse(cx + 10, cy + 18, 40, 20, radial(cx, cy + 10, 50, hex(0xe8fff4), hex(0x6ad8b0)));
    c.glow(cx, cy, 120, hex(0x8affd8), 0.5f);
    for (float x = -20; x < w + 20; x += 22)
        c.line(x, 0, x + (x - w / 2) * 0.25f, h, 3, hex(0x3a4048));
    for (float y = 12; y < h; y += 22)
        c.rect(0, y, w, 2.5f, hex(0x3a4048));
    c.text("INTAKE CAM", kFontPixel, 14, 10, 6, hex(0xcfd8e0));
    (void)seed;
    bloom(c, 0.6f, 12, 0.6f);
    vignette(c, 0.55f);
}

void museumHall(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), vx = w / 2, vy = h * 0.45f;
    c.fill(linear(0, 0, hex(0x3a2a18), 0, h, hex(0x140c06)));
    // High windows letting in soft gold light.
    for (int i = 0; i < 4; ++i) {
        float x = w * (0.1f + i * 0.27f);
        c.rect(x, 8, 26, 50, hex(0xffd890));
        c.polygon({x, 58, x + 26, 58, x + 60, h, x - 20, h}, rgb(1, 0.85f, 0.5f, 0.08f));
    }
    // The floor running to the far end.
    c.polygon({0, h, w, h, vx + 30, vy, vx - 30, vy}, linear(0, vy, hex(0x5a4228), 0, h, hex(0x2a1c10)));
    // Glass cases in two rows, nearer ones bigger; keys, doors, odd socks inside.
    Rng rng(seed);
    for (int k = 5; k >= 1; --k) {
        float t = k / 5.f, d = t * t;
        for (int side = 0; side < 2; ++side) {
            float dir = side ? 1.f : -1.f, x = vx + dir * (30 + d * w * 0.42f), y = vy + 4 + d * h * 0.45f;
            float cw = 12 + 46 * d, ch = 10 + 36 * d;
            c.rect(x - cw / 2, y - ch, cw, ch, rgb(0.7f, 0.85f, 0.9f, 0.18f));
            c.rect(x - cw / 2, y, cw, 4 * d + 1, hex(0x2a1c10));
            int what = rng.range(0, 3);
            Color thing = what < 1 ? hex(0xe8c040) : (what < 2 ? hex(0x8a5a3a) : hex(0xd86a8a));
            c.rect(x - cw * 0.15f, y - ch * 0.6f, cw * 0.3f, ch * 0.4f, thing);
            c.rect(x - cw / 2, y - ch, cw, 1, rgb(1, 1, 1, 0.5f));
        }
    }
    // A child's kite hanging from the ceiling.
    float kx = w * 0.34f, ky = h * 0.22f;
    c.polygon({kx, ky - 14, kx + 10, ky, kx, ky + 18, kx - 10, ky}, hex(0xe84a4a));
    c.line(kx, ky + 18, kx + 16, ky + 50, 0.8f, hex(0xe8d8b0));
    c.line(kx, ky - 14, kx, 0, 0.5f, rgb(1, 1, 1, 0.3f));
    // A small queue at the far end under one spotlight: the focal point.
    c.polygon({vx - 6, 0, vx + 6, 0, vx + 30, vy + 6, vx - 30, vy + 6}, rgb(1, 0.95f, 0.8f, 0.12f));
    c.glow(vx, vy, 40, hex(0xfff0c8), 0.6f);
    for (int i = 0; i < 6; ++i) {
        float x = vx - 14 + i * 6.f;
        c.rect(x - 1.2f, vy - 6, 2.4f, 7, hex(0x1a120a));
        c.circle(x, vy - 7.5f, 1.4f, hex(0x1a120a));
    }
    bloom(c, 0.7f, 12, 0.6f);
    vignette(c, 0.45f);
}

void sensorSmudge(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // A flat featureless grey: a lens cover seen from behind. Almost nothing, on purpose.
    c.fill(radial(w * 0.48f, h * 0.52f, w * 0.8f, hex(0x8a8c90), hex(0x5a5c60)));
    mappedNoise(c, seed, 90, {{0.4f, rgb(0.5f, 0.5f, 0.52f, 0)}, {0.7f, rgb(0.62f, 0.63f, 0.65f, 0.5f)}}, 0.6f);
    Color hud = hex(0x7affb0);
    c.text("SENSOR 3", kFontPixel, 14, 10, 6, hud);
    c.text("SIGNAL: NONE", kFontPixel, 14, w - 10, 6, hud, 1);
    c.ring(w / 2, h / 2, 18, 1, withAlpha(hud, 0.8f));
    c.rect(w / 2 - 30, h / 2, 20, 1, hud);
    c.rect(w / 2 + 10, h / 2, 20, 1, hud);
    for (int i = 0; i < 4; ++i) { // the HUD's corner brackets
        float x = i % 2 ? w - 20 : 20, y = i / 2 ? h - 20 : 24, dx = i % 2 ? -12 : 12, dy = i / 2 ? -12 : 12;
        c.rect(std::min(x, x + dx), y, 12, 1, hud);
        c.rect(x, std::min(y, y + dy), 1, 12, hud);
    }
}

void stardustStorm(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x04040a)));
    stars(c, seed, 1, 0.6f);
    // A storm as wide as a sun, rolling across the dark: a band of glittering cloud, brightest at its front.
    mappedNoise(c, seed, 46,
                {{0.3f, rgb(0.2f, 0.15f, 0.4f, 0)},
                 {0.5f, rgb(0.5f, 0.35f, 0.7f, 0.6f)},
                 {0.7f, rgb(0.95f, 0.75f, 0.6f, 0.9f)},
                 {0.85f, rgb(1, 0.97f, 0.9f, 1)}},
                1, [&](float x, float y) {
                    float band = 1 - std::fabs(y - h * (0.55f - 0.25f * x / w)) / (h * 0.32f);
                    return band * 1.6f * std::clamp(x / (w * 0.7f) + 0.2f, 0.f, 1.f);
                });
    Rng rng(seed);
    for (int i = 0; i < 700; ++i) { // the glitter
        float x = rng.range(0, w), y = h * (0.55f - 0.25f * x / w) + rng.range(-1, 1) * rng.range(0, h * 0.3f);
        c.circle(x, y, rng.range(0.3f, 0.9f), rgb(1, 0.97f, 0.9f, rng.range(0.3f, 1)));
    }
    bloom(c, 0.65f, 14, 0.7f);
    vignette(c, 0.3f);
}

void hullCam(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // Grainy night-vision: the hull's curve in the foreground, black space, a vague shadow at the edge.
    // The amplifier lifts the black of space to a murky green, brighter towards the hull's glow.
    c.fill(radial(w * 0.3f, h * 0.9f, w, hex(0x12361a), hex(0x041006)));
    // The vague shadow first, at the right edge: something lumpy and dark, blotting out the murk, its edge
    // just catching the light.
    std::vector<float> lump;
    Rng shapeRng(seed + 1);
    for (int i = 0; i < 14; ++i) {
        float a = i * kTau / 14, r = 58 * shapeRng.range(0.8f, 1.1f);
        lump.push_back(w * 1.0f + std::cos(a) * r * 0.9f);
        lump.push_back(h * 0.34f + std::sin(a) * r);
    }
    c.polygon(lump, hex(0x020603));
    rimLight(
        c, [&](float x, float y) { return sdPolygon(x, y, lump); }, {w * 0.7f, 0, w, h * 0.8f}, 3.4f, 1.5f,
        hex(0x5aff6a), 0.25f);
    c.shape([&](float x, float y) { return std::hypot(x - w * 0.15f, y - h * 2.1f) - h * 1.75f; }, {0, 0, w, h},
            [&](float x, float y) {
                return ramp({{0, hex(0x0a2a10)}, {1, hex(0x4a9a4a)}},
                            std::clamp(1 - (y - h * 0.35f) / h - x / w * 0.3f, 0.f, 1.f));
            });
    for (int i = 0; i < 9; ++i) { // hull plate seams running across the curve
        float a = -1.25f + i * 0.09f;
        float x = w * 0.15f + std::cos(a) * h * 1.75f, y = h * 2.1f + std::sin(a) * h * 1.75f;
        c.line(x, y, x - std::cos(a) * 60, y - std::sin(a) * 60, 1, hex(0x0a1a0a));
    }
    { // an aerial standing off the hull, and a running light, flaring in the amplifier
        float a = -1.02f, x = w * 0.15f + std::cos(a) * h * 1.75f, y = h * 2.1f + std::sin(a) * h * 1.75f;
        c.line(x, y, x + 6, y - 40, 1.5f, hex(0x2a5a2a));
        c.circle(x + 6, y - 40, 2.5f, hex(0xdfffe0));
        c.glow(x + 6, y - 40, 18, hex(0x9fff9f), 0.8f);
    }
    Rng rng(seed);
    c.each([&](float, float, Color u) { // sensor grain
        float n = rng.range(-0.08f, 0.08f);
        return Color{u.r + n * 0.5f, u.g + n, u.b + n * 0.4f, u.a};
    });
    c.text("CAM 4", kFontPixel, 16, 12, 8, hex(0x9fff9f));
    c.text("IR", kFontPixel, 16, w - 12, 8, hex(0x9fff9f), 1);
    c.ring(w / 2, h / 2, 16, 1, withAlpha(hex(0x9fff9f), 0.7f));
    vignette(c, 0.6f);
}

void intakeSock(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.5f, cy = h * 0.5f;
    c.fill(solid(hex(0x060606)));
    // Ribs of the intake running away into the dark.
    for (int i = 12; i >= 1; --i) {
        float t = i / 12.f;
        c.ring(cx, cy, 12 + t * t * 200, 3 + t * 5, shade(hex(0x6a7080), 0.2f + 0.8f * t));
    }
    c.glow(cx + 40, cy - 50, 140, hex(0xffd8a0), 0.25f); // the camera's own lamp
    // One grey regulation sock, slightly singed: the focal point.
    std::vector<float> sock = {cx - 34, cy - 40, cx - 4,  cy - 44, cx + 2,  cy + 8,  cx + 40,
                               cy + 16, cx + 44, cy + 40, cx - 8,  cy + 38, cx - 30, cy + 16};
    c.polygon(sock, linear(cx - 40, cy - 40, hex(0xb0b0b0), cx + 40, cy + 40, hex(0x6a6a6a)));
    c.rect(cx - 34, cy - 44, 30, 8, hex(0xd0d0d0)); // the cuff
    for (int i = 0; i < 3; ++i)
        c.rect(cx - 32, cy - 40 + i * 2.5f, 26, 0.8f, hex(0x8a8a8a));
    c.ellipse(cx + 34, cy + 32, 12, 8, rgb(0.15f, 0.1f, 0.05f, 0.8f)); // the singe at the toe
    rimLight(
        c, [&](float x, float y) { return sdPolygon(x, y, sock); }, {cx - 50, cy - 50, cx + 50, cy + 50}, -0.9f, 1.5f,
        hex(0xffe0b0), 0.8f);
    c.text("INTAKE 2", kFontPixel, 14, 10, 6, hex(0xcfd8e0));
    (void)seed;
    vignette(c, 0.5f);
}

void pimLetter(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x2a2a3a), 0, h, hex(0x12121c)));
    // Lined paper, big wobbly letters, a crayon drawing of a ship and a wave.
    float px = w * 0.16f, py = h * 0.06f, pw = w * 0.68f, ph = h * 0.9f;
    c.rect(px + 4, py + 5, pw, ph, rgb(0, 0, 0, 0.4f));
    c.rect(px, py, pw, ph, hex(0xfbf8ec));
    for (float y = py + 30; y < py + ph; y += 15)
        c.rect(px, y, pw, 0.8f, hex(0xa8c0e0));
    c.rect(px + 22, py, 0.8f, ph, hex(0xe8a0a0));
    const char* letters = "DEAR DAD";
    float x = px + 34;
    Rng rng(seed);
    for (const char* l = letters; *l; ++l) {
        std::string one(1, *l);
        float size = rng.range(24, 30);
        x += c.text(one, kFontBold, size, x, py + 8 + rng.range(-3, 3), hex(0x2a4ab0)) + 2;
    }
    // The crayon: a ship riding a wave, waxy strokes.
    auto crayon = [&](std::vector<float> xy, Color col) {
        for (size_t i = 0; i + 3 < xy.size(); i += 2)
            for (int k = 0; k < 3; ++k)
                c.line(xy[i] + rng.range(-1, 1), xy[i + 1] + rng.range(-1, 1), xy[i + 2] + rng.range(-1, 1),
                       xy[i + 3] + rng.range(-1, 1), 1.4f, withAlpha(col, 0.55f));
    };
    float sx = px + pw * 0.5f, sy = py + ph * 0.62f;
    crayon({sx - 50, sy, sx - 20, sy - 20, sx + 40, sy - 18, sx + 56, sy, sx - 50, sy}, hex(0x3a6ad8));
    crayon({sx - 10, sy - 20, sx - 6, sy - 36, sx + 14, sy - 36, sx + 16, sy - 19}, hex(0x3a6ad8));
    crayon({sx - 80, sy + 20, sx - 60, sy + 8, sx - 40, sy + 20, sx - 20, sy + 8, sx, sy + 20, sx + 20, sy + 8, sx + 40,
            sy + 20, sx + 60, sy + 8, sx + 80, sy + 20},
           hex(0x2aa0c8));
    crayon({sx + 60, sy - 50, sx + 70, sy - 60, sx + 80, sy - 50, sx + 70, sy - 40, sx + 60, sy - 50}, hex(0xffc020));
}

// ---------------------------------------------------------------------------------------------------------
// Season 3's rally and repairs; the engine room's set; the Graveyard.

// A small ship seen side on, for fleets and scopes: a hull, a cabin and a drive.
void smallShip(Canvas& c, float cx, float cy, float s, Color hull, Color drive)
{
    c.polygon({cx - 20 * s, cy + 2 * s, cx - 8 * s, cy - 6 * s, cx + 16 * s, cy - 5 * s, cx + 22 * s, cy + 1 * s,
               cx + 12 * s, cy + 6 * s, cx - 14 * s, cy + 6 * s},
              hull);
    c.rect(cx - 6 * s, cy - 10 * s, 10 * s, 5 * s, shade(hull, 0.8f));
    c.glow(cx - 21 * s, cy + 2 * s, 10 * s, drive, 0.9f);
}

void driftWarning(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x010301)));
    Color green = hex(0x5aff7a);
    // Plain green type, and under it the Drift with a red arrow to its centre.
    float y = 12;
    for (const char* line : {"THIS IS THE VANTOREL.", "MOVE YOUR SHIPS, YOUR HOMES", "AND YOUR CHILDREN."}) {
        c.text(line, kFontPixel, 20, w / 2, y, green, 0.5f);
        y += 22;
    }
    float cx = w / 2, cy = h * 0.68f;
    Rng rng(seed);
    for (int i = 0; i < 160; ++i) {
        float a = rng.range(0, kTau), r = std::sqrt(rng.uniform()) * 90;
        c.circle(cx + std::cos(a) * r * 1.6f, cy + std::sin(a) * r * 0.55f, rng.range(0.6f, 1.6f),
                 withAlpha(green, rng.range(0.2f, 0.7f)));
    }
    c.shape([&](float x, float yy) { return std::fabs(sdEllipse(x, yy, cx, cy, 150, 52)) - 0.8f; }, {0, 0, w, h},
            solid(withAlpha(green, 0.6f)));
    c.circle(cx, cy, 5, rgb(0, 0, 0, 1));
    c.ring(cx, cy, 6, 1.2f, hex(0xffd060));
    c.line(cx + 110, cy - 54, cx + 12, cy - 6, 3, hex(0xff3a2a));
    c.polygon({cx + 6, cy - 2, cx + 22, cy - 6, cx + 13, cy - 18}, hex(0xff3a2a));
    c.glow(cx, cy, 30, hex(0xff3a2a), 0.4f);
}

void friendsFleet(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w / 2, cy = h / 2;
    // The scope: rings and a sweep; the Vantorel in the middle, answering blips round it in a loose ring.
    c.fill(radial(cx, cy, w * 0.6f, hex(0x04181a), hex(0x010506)));
    Color scope = hex(0x4affd8);
    for (int i = 1; i <= 4; ++i)
        c.ring(cx, cy, i * 30.f, 0.7f, withAlpha(scope, 0.3f));
    c.rect(cx - 130, cy, 260, 0.6f, withAlpha(scope, 0.25f));
    c.rect(cx, cy - 125, 0.6f, 250, withAlpha(scope, 0.25f));
    c.shape([&](float x, float y) { return std::hypot(x - cx, y - cy) - 125; }, {0, 0, w, h},
            [&](float x, float y) {
                float a = std::atan2(y - cy, x - cx), d = std::fmod(a + 3.1416f + kTau - 0.8f, kTau);
                return withAlpha(scope, d > kTau - 1.2f ? (d - (kTau - 1.2f)) / 1.2f * 0.25f : 0);
            });
    smallShip(c, cx, cy, 0.6f, hex(0xe8f0f0), hex(0xff9a3c));
    struct Blip
    {
        float a, r;
        const char* label;
        Color col;
    } blips[] = {{-2.6f, 70, "TUG", scope},
                 {-1.7f, 92, "CUTTER", scope},
                 {-1.2f, 84, "CUTTER", scope},
                 {-0.2f, 96, "ON FIRE", hex(0xff7a3a)},
                 {0.9f, 78, "GOLD YACHT", hex(0xffd060)},
                 {2.2f, 90, "", hex(0xcfe8ff)}};
    Rng rng(seed);
    for (const auto& b : blips) {
        float x = cx + std::cos(b.a) * b.r * 1.3f, y = cy + std::sin(b.a) * b.r * 0.85f;
        if (*b.label == 0) { // the faint sparkle of the swarm
            for (int i = 0; i < 30; ++i)
                c.circle(x + rng.range(-14, 14), y + rng.range(-10, 10), 0.7f, withAlpha(b.col, rng.range(0.3f, 0.8f)));
            continue;
        }
        c.circle(x, y, 2.5f, b.col);
        c.glow(x, y, 12, b.col, 0.7f);
        c.text(b.label, kFontPixel, 14, x, y + 5, withAlpha(b.col, 0.9f), 0.5f);
    }
    bloom(c, 0.6f, 10, 0.5f);
}

void repairBay(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x1a1e26), 0, h, hex(0x0a0c10)));
    // Doubled hull plates stacked on the deck, gold panels from a yacht against the wall.
    c.rect(0, h * 0.7f, w, h * 0.3f, linear(0, h * 0.7f, hex(0x2a303a), 0, h, hex(0x14181e)));
    for (int i = 0; i < 5; ++i)
        c.rect(w * 0.06f + i * 2.f, h * 0.7f - 10 - i * 7.f, 90, 6, i % 2 ? hex(0x6a7280) : hex(0x8a92a0));
    for (int i = 0; i < 3; ++i)
        c.polygon({w * 0.72f + i * 26.f, h * 0.7f, w * 0.72f + i * 26.f + 20, h * 0.7f, w * 0.72f + i * 26.f + 34,
                   h * 0.22f, w * 0.72f + i * 26.f + 16, h * 0.22f},
                  linear(0, h * 0.2f, hex(0xffe08a), 0, h * 0.7f, hex(0xa07a20)));
    // The welding glow in the centre: the focal point, sparks flying.
    float wx = w * 0.48f, wy = h * 0.5f;
    c.rect(wx - 60, wy - 30, 120, 50, hex(0x3a4250));
    c.glow(wx, wy, 110, hex(0x9ad8ff), 0.7f);
    c.glow(wx, wy, 24, hex(0xffffff), 1);
    Rng rng(seed);
    for (int i = 0; i < 50; ++i) {
        float a = rng.range(-3.1f, 0.2f), len = rng.range(6, 40);
        c.line(wx, wy, wx + std::cos(a) * len, wy + std::sin(a) * len + len * len * 0.01f, 0.8f, hex(0xffd890));
    }
    // One wobbling coolant pump in the foreground, blurred with its wobble.
    float px = w * 0.24f, py = h * 0.86f;
    for (int k = 0; k < 3; ++k)
        c.roundRect(px - 22 + k * 2.f, py - 40, 44, 44, 8, withAlpha(hex(0x4a6a8a), 0.45f));
    c.rect(px - 30, py - 24, 60, 6, hex(0x2a3a4a));
    bloom(c, 0.7f, 14, 0.6f);
    vignette(c, 0.45f);
}

void handMemo(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // Cold office white filling the screen.
    c.fill(linear(0, 0, hex(0xf4f6f8), 0, h, hex(0xdfe4ea)));
    // The letterhead: a five-fingered hand.
    HandPose hand{34, 32, 0.22f, 0};
    c.shape([&](float x, float y) { return sdHand(x, y, hand); }, handBounds(hand), solid(hex(0x2a3a5a)));
    c.text("THE HAND  \xc2\xb7  OFFICE OF THE COMMANDER", kFontVegur, 14, 58, 20, hex(0x2a3a5a));
    c.rect(14, 52, w - 28, 1, hex(0x2a3a5a));
    Rng rng(seed);
    for (int p = 0; p < 3; ++p) // neat paragraphs
        for (int l = 0; l < 4; ++l)
            c.rect(20, 64 + p * 42.f + l * 8.f, (w - 40) * (l == 3 ? rng.range(0.4f, 0.7f) : 1), 2.5f, hex(0x9aa4b4));
    c.rect(w * 0.45f, h - 46, w * 0.48f, 1, hex(0x2a3a5a));
    c.text("Approved by Commander APEX", kFontBook, 15, w * 0.69f, h - 40, hex(0x2a3a5a), 0.5f);
    // A coffee ring in one corner: the only warm thing on the page.
    c.ring(w - 42, 90, 20, 2.5f, withAlpha(hex(0x8a5a2a), 0.45f));
    c.ring(w - 40, 92, 18, 1, withAlpha(hex(0x8a5a2a), 0.3f));
}

void handShadow(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // A wreck's memory, replayed: a vast dark hand reaching down across the stars, five jointed fingers each
    // longer than a starship, lifting a small glowing core out of a broken ship. Cold blue light from below.
    c.fill(linear(0, 0, hex(0x020410), 0, h, hex(0x08142a)));
    nebula(c, seed + 4, hex(0x1a3060), hex(0x060a18), 120, 0.7f, 0); // a pale haze the hand stands out against
    stars(c, seed, 1.3f, 0.75f);
    HandPose hand{w * 0.5f, h * 0.08f, 1.55f, 3.14159f - 0.18f, 0.3f};
    handSkin(c, hand, seed, {{0.15f, hex(0x05070e)}, {0.55f, hex(0x141a28)}, {0.95f, hex(0x2a3448)}});
    Sdf sdf = [&](float x, float y) { return sdHand(x, y, hand); };
    // The joints: a faint seam across every finger at each knuckle, lit on its lower lip.
    Box all{0, 0, w, h};
    float ca = std::cos(-hand.angle), sa = std::sin(-hand.angle);
    for (float ring : {-44.f, -66.f}) { // in the hand's own units along the fingers, past the palm
        c.shape(
            [&](float x, float y) {
                float dx = x - hand.cx, dy = y - hand.cy;
                float ly = (dx * sa + dy * ca) / hand.s;
                return std::max(sdf(x, y), std::fabs(ly - ring) * hand.s - 0.7f);
            },
            all, solid(withAlpha(hex(0x6a9ad8), 0.55f)));
    }
    rimLight(c, sdf, all, 1.4f, 2.2f, hex(0x7ab0ff), 0.85f); // the cold light from below
    // The broken ship: two halves drifting apart, its spine snapped, a few plates tumbling between.
    float sx = w * 0.5f, sy = h * 0.88f;
    std::vector<float> left = {sx - 130, sy + 4, sx - 80, sy - 16, sx - 18,  sy - 12,
                               sx - 26,  sy + 4, sx - 10, sy + 14, sx - 110, sy + 18};
    std::vector<float> right = {sx + 16, sy - 8,  sx + 80, sy - 14, sx + 128, sy + 2,
                                sx + 90, sy + 20, sx + 22, sy + 16, sx + 30,  sy + 4};
    for (const auto* part : {&left, &right}) {
        c.polygon(*part, linear(0, sy - 16, hex(0x3a4458), 0, sy + 20, hex(0x141a24)));
        rimLight(
            c, [&](float x, float y) { return sdPolygon(x, y, *part); }, {sx - 140, sy - 30, sx + 140, sy + 30}, -1.2f,
            1.2f, hex(0xa8c8ff), 0.5f);
    }
    Rng rng(seed);
    for (int i = 0; i < 8; ++i) {
        float x = sx + rng.range(-20, 20), y = sy + rng.range(-30, 6), r = rng.range(1.5f, 4);
        c.rect(x - r, y - r * 0.5f, 2 * r, r, hex(0x2a3444));
    }
    // The core, pinched between two fingertips above the gap: the one warm-white thing in a cold picture.
    float kx = w * 0.5f, ky = h * 0.63f;
    c.glow(kx, ky, 90, hex(0x5ab8ff), 0.55f);
    c.glow(kx, ky, 24, hex(0xdff4ff), 0.9f);
    c.circle(kx, ky, 5, hex(0xffffff));
    lightStroke(c, {kx, ky + 6, sx - 4, sy - 6}, 0.6f, hex(0x5ab8ff), 0.4f); // the last thread to its socket
    // The replay's own marks: scan lines, a timestamp in the corner.
    for (float y = 0; y < h; y += 3)
        c.rect(0, y, w, 1, rgb(0, 0, 0, 0.18f));
    c.text("MEMORY  -31:07:44", kFontPixel, 14, 10, 6, withAlpha(hex(0x9fc8ff), 0.8f));
    bloom(c, 0.6f, 12, 0.7f);
    vignette(c, 0.45f);
}

void handWrist(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.45f, cy = h * 0.5f;
    c.fill(solid(hex(0x050c14)));
    Color line = hex(0xbfd8ff);
    // The great joint from below in pale lines: two bones meeting in a ball.
    c.shape([&](float x, float y) { return std::fabs(sdBox(x, y, cx - 110, cy, 80, 28, 10)) - 0.8f; }, {0, 0, w, h},
            solid(line));
    c.shape([&](float x, float y) { return std::fabs(sdCircle(x, y, cx, cy, 40)) - 0.8f; }, {0, 0, w, h}, solid(line));
    c.shape([&](float x, float y) { return std::fabs(sdCircle(x, y, cx, cy, 30)) - 0.5f; }, {0, 0, w, h},
            solid(withAlpha(line, 0.5f)));
    c.shape([&](float x, float y) { return std::fabs(sdBox(x, y, cx + 100, cy - 10, 70, 34, 12)) - 0.8f; },
            {0, 0, w, h}, solid(line));
    // A dotted arc for how it turns.
    for (float a = -2.4f; a < -0.4f; a += 0.08f)
        c.circle(cx + std::cos(a) * 70, cy + std::sin(a) * 70, 1, line);
    c.polygon({cx + std::cos(-0.4f) * 70 - 4, cy + std::sin(-0.4f) * 70 - 6, cx + std::cos(-0.4f) * 70 + 6,
               cy + std::sin(-0.4f) * 70, cx + std::cos(-0.4f) * 70 - 4, cy + std::sin(-0.4f) * 70 + 4},
              line);
    // One shaded wedge behind it: the blind spot, the focal point.
    c.shape(
        [&](float x, float y) {
            float a = std::atan2(y - cy, x - cx);
            float r = std::hypot(x - cx, y - cy);
            return (a > 1.9f && a < 2.6f && r > 42 && r < 120) ? -1.f : 1.f;
        },
        {0, 0, w, h}, solid(withAlpha(hex(0xff5a4a), 0.35f)));
    c.text("BLIND SPOT", kFontPixel, 14, cx - 96, cy + 84, hex(0xff8a7a), 0.5f);
    c.text("WRIST JOINT  -  VIEW FROM BELOW", kFontPixel, 14, 10, 6, withAlpha(line, 0.8f));
    for (float x = 0; x < w; x += 20)
        c.rect(x, 0, 0.5f, h, rgb(0.7f, 0.8f, 1, 0.06f));
    (void)seed;
}

void kakingYacht(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x05060c), 0, h, hex(0x0c0a14)));
    stars(c, seed, 1, 0.7f);
    // The grey Hand far behind, small with distance and fogged.
    HandPose far{w * 0.8f, h * 0.34f, 0.45f, 0.3f};
    c.shape([&](float x, float y) { return sdHand(x, y, far); }, handBounds(far), solid(hex(0x3a3c44)));
    // The Golden Handshake, gold-plated, his own face on the bow.
    float cx = w * 0.42f, cy = h * 0.6f;
    std::vector<float> hull = {cx - 130, cy + 10, cx - 80,  cy - 30, cx + 90,  cy - 26,
                               cx + 140, cy + 2,  cx + 100, cy + 30, cx - 100, cy + 32};
    c.polygon(hull, linear(0, cy - 30, hex(0xfff0a0), 0, cy + 32, hex(0xa07a20)));
    rimLight(
        c, [&](float x, float y) { return sdPolygon(x, y, hull); }, {cx - 140, cy - 40, cx + 150, cy + 40}, -1.9f, 2,
        hex(0xfffbe0), 0.9f);
    c.roundRect(cx - 70, cy - 8, 120, 18, 4, hex(0xd8a830)); // the banner on its flank
    c.text("FRIENDS", kFontVegur, 14, cx - 10, cy - 7, hex(0x3a2a08), 0.5f);
    portraitInto(c, "kaking", "", cx + 80, cy - 30, 52); // his face on the bow
    c.glow(cx - 134, cy + 10, 40, hex(0x4ab8ff), 1);     // the mended engine, a healthy blue
    c.rect(cx - 140, cy + 4, 12, 12, hex(0x8ad8ff));
    bloom(c, 0.7f, 12, 0.6f);
    vignette(c, 0.35f);
}

// ---------------------------------------------------------------------------------------------------------
// Season 1's engine room set, the Graveyard, Crank's moon, the whales' song and the copied cores.

// A big cylindrical drive standing on the deck, lit from one side.
void drive(Canvas& c, float cx, float top, float bottom, float r, Color light, float lightSide)
{
    c.roundRect(cx - r, top, 2 * r, bottom - top, r * 0.4f,
                linear(cx - r, 0, lightSide > 0 ? hex(0x1a2230) : hex(0x5a6a80), cx + r, 0,
                       lightSide > 0 ? hex(0x5a6a80) : hex(0x1a2230)));
    for (float y = top + 14; y < bottom - 8; y += 22)
        c.rect(cx - r, y, 2 * r, 3, hex(0x141a24));
    c.rect(cx - r, (top + bottom) / 2 - 5, 2 * r, 10, light);
    c.glow(cx, (top + bottom) / 2, r * 2, light, 0.4f);
}

void engineRoom(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x1a202c), 0, h, hex(0x0a0d12)));
    for (int i = 0; i < 4; ++i) // pipes along the ceiling, fading back
        c.rect(0, 10 + i * 9.f, w, 4, mix(hex(0x4a5668), hex(0x1a202c), i * 0.2f));
    drive(c, w * 0.3f, h * 0.12f, h * 0.82f, 46, hex(0xffb347), 1);
    drive(c, w * 0.7f, h * 0.12f, h * 0.82f, 46, hex(0xffb347), -1);
    c.rect(0, h * 0.82f, w, h * 0.18f, linear(0, h * 0.82f, hex(0x2a3240), 0, h, hex(0x10141a)));
    // The console between them, an old mug on it: the small human thing in a room of machines.
    float mx = w * 0.5f, my = h * 0.78f;
    c.polygon({mx - 40, my, mx + 40, my, mx + 50, h * 0.9f, mx - 50, h * 0.9f}, hex(0x3a4454));
    for (int i = 0; i < 4; ++i)
        c.circle(mx - 24 + i * 14.f, my + 10, 2, i == 1 ? hex(0xff6a4a) : hex(0x5fd4ff));
    c.roundRect(mx + 12, my - 16, 14, 16, 3, hex(0xe8e4da));
    c.ring(mx + 28, my - 8, 4, 2, hex(0xe8e4da));
    c.glow(mx, my - 30, 60, hex(0xffd8a0), 0.25f);
    (void)seed;
    bloom(c, 0.7f, 12, 0.5f);
    vignette(c, 0.4f);
}

void coolantPump(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x202838), 0, h, hex(0x0c1016)));
    // The engine bay's open frame, and the pump on its chain being lowered in.
    c.rect(w * 0.1f, h * 0.7f, w * 0.8f, 10, hex(0x3a4454));
    c.rect(w * 0.1f, h * 0.7f, 10, h * 0.3f, hex(0x3a4454));
    c.rect(w * 0.9f - 10, h * 0.7f, 10, h * 0.3f, hex(0x3a4454));
    c.line(w / 2, 0, w / 2, h * 0.22f, 2, hex(0x8a92a0));
    float px = w / 2, py = h * 0.45f;
    c.roundRect(px - 62, py - 46, 124, 92, 14, linear(px - 62, 0, hex(0x4a6a5a), px + 62, 0, hex(0x2a3a32)));
    c.circle(px - 30, py, 24, hex(0x3a5a4a));
    c.ring(px - 30, py, 24, 3, hex(0x8aa898));
    for (int i = 0; i < 6; ++i) // bolts
        c.circle(px - 30 + std::cos(i * 1.047f) * 18, py + std::sin(i * 1.047f) * 18, 2, hex(0xc8d0c8));
    c.rect(px + 62, py - 12, 30, 16, hex(0x5a6a62));
    c.rect(px - 92, py + 8, 30, 16, hex(0x5a6a62));
    // Hand-painted 'CRANK'S', crossed out.
    c.text("CRANK'S", kFontBold, 16, px + 26, py - 30, hex(0xffd060), 0.5f);
    c.line(px - 6, py - 12, px + 58, py - 28, 3, hex(0xd83a2a));
    rimLight(
        c, [&](float x, float y) { return sdBox(x, y, px, py, 62, 46, 14); }, {px - 70, py - 60, px + 70, py + 60},
        -2.2f, 1.5f, hex(0xd8f0e0), 0.8f);
    (void)seed;
    vignette(c, 0.45f);
}

void trackerBlink(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x080a0c)));
    // Extreme close-up: pipes crowding the frame, grimy, and tucked among them a tiny device.
    Rng rng(seed);
    for (int i = 0; i < 7; ++i) {
        float y = rng.range(-20, h + 20), r = rng.range(14, 34), tilt = rng.range(-0.3f, 0.3f);
        c.shape([&](float x, float yy) { return std::fabs(yy - (y + (x - w / 2) * tilt)) - r; }, {0, 0, w, h},
                [&](float x, float yy) {
                    float k = 1 - std::fabs(yy - (y + (x - w / 2) * tilt)) / r;
                    return ramp({{0, hex(0x101418)}, {0.7f, hex(0x4a5058)}, {1, hex(0x7a8088)}},
                                k * (0.7f + 0.3f * fbm(x / 20, yy / 20, seed + i, 3)));
                });
    }
    float dx = w * 0.55f, dy = h * 0.55f;
    c.roundRect(dx - 18, dy - 10, 36, 20, 3, hex(0x1a1a1a));
    c.rect(dx - 14, dy - 6, 20, 2, hex(0x3a3a3a));
    c.circle(dx + 10, dy, 3.5f, hex(0xff2a2a));
    c.glow(dx + 10, dy, 40, hex(0xff2a2a), 0.9f);
    bloom(c, 0.5f, 10, 0.7f);
    vignette(c, 0.6f);
}

// A dead ship seen side on for the Graveyard: a hauler (long and boxy), a yacht (sleek), or a hospital ship
// (white, its red cross dark), turned a little as it drifts.
std::vector<float> deadShip(Canvas& c, float x, float y, float s, float turn, int kind, Color hull)
{
    std::vector<std::pair<float, float>> shape;
    if (kind == 0) // hauler: a long box with a cab
        shape = {{-40, -8}, {30, -8}, {30, -14}, {42, -14}, {46, 0}, {42, 8}, {-40, 8}};
    else if (kind == 1) // yacht: long, low and pointed
        shape = {{-34, 2}, {-22, -6}, {20, -7}, {40, 0}, {20, 5}, {-30, 6}};
    else // hospital ship: tall, with a ward deck on top
        shape = {{-36, -4}, {-30, -14}, {26, -14}, {34, -4}, {38, 4}, {-36, 6}};
    std::vector<float> xy;
    float ca = std::cos(turn), sa = std::sin(turn);
    for (auto [px, py] : shape) {
        xy.push_back(x + (px * ca - py * sa) * s);
        xy.push_back(y + (px * sa + py * ca) * s);
    }
    c.polygon(xy, hull);
    if (kind == 2)
        c.rect(x - 3 * s, y - 10 * s, 6 * s, 2 * s, shade(hull, 1.25f)); // the cross, unlit
    if (s > 0.45f)                                                       // near enough to see its dead windows
        for (int i = 0; i < 8; ++i) {
            float px = -28 + i * 7.f, py = -2;
            c.circle(x + (px * ca - py * sa) * s, y + (px * sa + py * ca) * s, 0.9f * s, shade(hull, 0.5f));
        }
    return xy;
}

void graveyardField(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // The Graveyard in dim starlight: thousands of dead ships all drifting the same way, haulers, yachts and
    // hospital ships, fading into a cold haze; one nearer wreck in front, broken open, the focus.
    c.fill(linear(0, 0, hex(0x04060c), 0, h, hex(0x0a0e18)));
    stars(c, seed, 0.9f, 0.55f);
    nebula(c, seed + 5, hex(0x1a2238), hex(0x05070e), 130, 0.45f, 0);
    Rng rng(seed);
    Color fog = hex(0x2a3248);
    for (int row = 8; row >= 0; --row) {
        float t = row / 8.f, y = h * (0.22f + 0.58f * std::pow(1 - t, 1.3f)), s = 0.18f + (1 - t) * 0.75f;
        for (float x = rng.range(-40, 0); x < w + 40; x += (100 + rng.range(0, 110)) * s) {
            Color hull = mix(hex(0x2a2e38), fog, t * 0.85f);
            int kind = rng.chance(0.12f) ? 2 : (rng.chance(0.5f) ? 0 : 1);
            if (kind == 2)
                hull = mix(hex(0x6a6e78), fog, t * 0.85f);
            deadShip(c, x, y + rng.range(-14, 14) * s, s, -0.15f + rng.range(-0.3f, 0.3f), kind, hull);
        }
    }
    // The near wreck: a hauler broken in two, the halves drifting apart, cargo spilling from the gap, rimmed by
    // the starlight from the upper left.
    float x = w * 0.36f, y = h * 0.82f;
    std::vector<float> halves[] = {deadShip(c, x - 62, y + 8, 1.5f, -0.28f, 0, hex(0x3a404c)),
                                   deadShip(c, x + 78, y - 6, 1.4f, 0.12f, 0, hex(0x353a46))};
    for (const auto& half : halves)
        rimLight(
            c, [&](float px, float py) { return sdPolygon(px, py, half); }, {0, 0, w, h}, -2.3f, 1.6f, hex(0xb8c8e8),
            0.7f);
    for (int i = 0; i < 14; ++i) {
        float cx = x + 8 + rng.range(-16, 16), cy = y + rng.range(-20, 14), r = rng.range(2, 5);
        c.rect(cx - r, cy - r * 0.6f, 2 * r, 1.2f * r, hex(0x4a505c));
    }
    bloom(c, 0.65f, 10, 0.4f);
    vignette(c, 0.45f);
}

// The Graveyard waking: the whole dead field seen wide at its dusk (a dim red star going down behind it), and
// across it the wrecks' running lights switching on one after another in long lines, like a town's streets
// at nightfall. The lines run in from the dark; where each has got to, the newest light flares.
void graveyardLights(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), horizon = h * 0.34f;
    c.fill([&](float, float y) {
        return ramp({{0, hex(0x05060e)},
                     {0.22f, hex(0x1a1430)},
                     {0.34f, hex(0x5a2a30)},
                     {0.4f, hex(0x1a1420)},
                     {1, hex(0x06060a)}},
                    y / h);
    });
    stars(c, seed, 0.9f, 0.5f, horizon * 0.8f);
    c.glow(w * 0.7f, horizon + 4, 120, hex(0xff6a3a), 0.35f); // the star behind the field
    c.circle(w * 0.7f, horizon + 4, 10, hex(0xffa070));
    Rng rng(seed);
    Color fog = hex(0x3a2430);
    // The field: rows of dead hulks from the horizon to the viewer, each row larger and darker.
    for (int row = 10; row >= 0; --row) {
        float t = row / 10.f, y = horizon + (h - horizon) * std::pow(1 - t, 1.6f) * 0.95f + 4,
              s = 0.2f + (1 - t) * 1.1f;
        for (float x = rng.range(-30, 0); x < w + 30; x += (38 + rng.range(0, 30)) * s)
            smallShip(c, x, y + rng.range(-6, 6) * s, s * 1.3f, mix(hex(0x1a161e), fog, t * 0.8f), hex(0x000000));
    }
    // The lines of lights: each a street across the field in perspective, lit from its far end up to its front.
    struct Street
    {
        float x0, y0, x1, y1, lit; // far end, near end, and how far along the lights have come
    };
    const Street streets[] = {{w * 0.05f, horizon + 6, w * 0.55f, h * 1.02f, 0.92f},
                              {w * 0.3f, horizon + 5, w * 1.05f, h * 0.86f, 0.7f},
                              {w * 0.6f, horizon + 5, w * 0.02f, h * 0.78f, 0.55f},
                              {w * 0.95f, horizon + 6, w * 0.62f, h * 1.05f, 0.35f},
                              {w * 0.15f, horizon + 3, w * 0.9f, horizon + 30, 0.8f}};
    for (const auto& st : streets)
        for (int i = 0; i <= 46; ++i) {
            float u = i / 46.f;
            float k = u * u; // the lights spread out as they come closer
            float x = st.x0 + (st.x1 - st.x0) * k, y = st.y0 + (st.y1 - st.y0) * k;
            float size = 0.5f + 2.2f * k;
            if (u > st.lit) { // not yet on: a dark lamp on a dark hull
                c.circle(x, y, size * 0.7f, hex(0x2a2024));
                continue;
            }
            bool front = st.lit - u < 1.f / 46;
            Color col = front ? hex(0xfff4d8) : (i % 5 == 0 ? hex(0xff7a4a) : hex(0xffc860));
            c.circle(x, y, size * (front ? 1.6f : 1), col);
            c.glow(x, y, size * (front ? 10 : 6), col, front ? 0.9f : 0.55f);
        }
    bloom(c, 0.55f, 12, 0.8f);
    vignette(c, 0.45f);
}

void scrapMoon(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.5f, cy = h * 0.54f, r = h * 0.34f;
    c.fill(solid(hex(0x030306)));
    stars(c, seed, 1, 0.7f);
    // A small lumpy moon built of welded-together wrecks: its edge broken by hulls sticking out.
    auto lump = [&](float x, float y) {
        float a = std::atan2(y - cy, x - cx);
        return std::hypot(x - cx, y - cy) - r * (0.9f + 0.14f * fbm(std::cos(a) * 2 + 5, std::sin(a) * 2 + 5, seed, 3));
    };
    c.shape(lump, {0, 0, w, h}, [&](float x, float y) {
        float plates = fbm(x / 9, y / 9, seed + 2, 2) > 0.5f ? 1.f : 0.f;
        float light = std::clamp(0.6f - (x - cx + y - cy) / (2.4f * r), 0.f, 1.f);
        return ramp({{0, hex(0x14100c)}, {0.5f, hex(0x5a4a3a)}, {1, hex(0xa08a6a)}}, light * (0.8f + 0.2f * plates));
    });
    // One enormous old fridge sticking out of its side.
    c.polygon(
        {cx + r * 0.8f, cy - 30, cx + r * 0.8f + 50, cy - 42, cx + r * 0.8f + 62, cy + 12, cx + r * 0.8f + 10, cy + 22},
        hex(0xe8e4d8));
    c.line(cx + r * 0.8f + 20, cy - 20, cx + r * 0.8f + 26, cy + 4, 2, hex(0x8a8a80));
    // Hooks and cranes on its crust.
    for (int i = 0; i < 4; ++i) {
        float a = -2.6f + i * 0.5f, x0 = cx + std::cos(a) * r * 0.95f, y0 = cy + std::sin(a) * r * 0.95f;
        float x1 = cx + std::cos(a) * r * 1.3f, y1 = cy + std::sin(a) * r * 1.3f;
        c.line(x0, y0, x1, y1, 2, hex(0x6a5a48));
        c.line(x1, y1, x1 + 10, y1 + 4, 1.5f, hex(0x6a5a48));
    }
    // One lit sign in front.
    c.roundRect(cx - 44, cy + r * 0.55f, 88, 20, 4, hex(0x1a0a08));
    c.text("CRANK'S", kFontVegur, 16, cx, cy + r * 0.55f + 1, hex(0xff5a3a), 0.5f);
    c.glow(cx, cy + r * 0.55f + 10, 60, hex(0xff4a2a), 0.6f);
    bloom(c, 0.6f, 10, 0.6f);
    vignette(c, 0.35f);
}

void podSong(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x020408)));
    stars(c, seed, 0.7f, 0.4f);
    // Their song: faint golden ripples across the whole screen.
    c.each([&](float x, float y, Color u) {
        float k =
            0.5f + 0.5f * std::sin(std::hypot(x - w * 0.2f, y - h * 0.5f) * 0.12f - fbm(x / 60, y / 60, seed, 2) * 4);
        float a = std::pow(k, 10) * 0.12f;
        return Color{u.r + a, u.g + a * 0.8f, u.b + a * 0.3f, 1};
    });
    // A pod of colossal void-whales gliding in a line, dark against the ripples, lit at their backs.
    for (int i = 0; i < 4; ++i) {
        float cx = w * (0.2f + i * 0.2f), cy = h * (0.44f + 0.06f * std::sin(i * 1.3f)), s = 1 - i * 0.15f;
        auto body = [&](float x, float y) {
            float dx = (x - cx) / s, dy = (y - cy) / s;
            float d = sdEllipse(dx, dy, 0, 0, 34, 10 - dx * 0.08f);
            d = std::min(d, sdSegment(dx, dy, -30, 0, -46, -8) - 3);
            d = std::min(d, sdSegment(dx, dy, -30, 0, -46, 8) - 3);
            return d * s;
        };
        c.shape(body, {cx - 60, cy - 30, cx + 60, cy + 30},
                linear(0, cy - 10 * s, hex(0x3a3a4a), 0, cy + 10 * s, hex(0x0a0c14)));
        rimLight(c, body, {cx - 60, cy - 30, cx + 60, cy + 30}, -1.57f, 1.6f, hex(0xffe0a0), 1);
        c.glow(cx, cy - 8 * s, 40 * s, hex(0xffd890), 0.15f);
    }
    // Tiny range markers.
    Color mark = hex(0x6ad8ff);
    for (int i = 0; i < 5; ++i) {
        float x = 20 + i * (w - 40) / 4;
        c.rect(x, h - 24, 1, 6, mark);
        c.text(std::to_string(2 + i * 2) + " AU", kFontPixel, 14, x, h - 18, withAlpha(mark, 0.8f),
               i == 0 ? 0 : (i == 4 ? 1 : 0.5f));
    }
    bloom(c, 0.5f, 10, 0.5f);
}

void coreCopy(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(radial(w / 2, h * 0.4f, w * 0.6f, hex(0x0c1620), hex(0x03060a)));
    const char* crew[] = {"ein", "rosie", "sarge", "lacie"};
    // Four glowing sockets in an arc, linked by lines of light drawn between them.
    float ys[] = {0.44f, 0.34f, 0.34f, 0.44f};
    std::vector<float> link;
    for (int i = 0; i < 4; ++i) {
        float x = w * (0.2f + 0.2f * i), y = h * ys[i];
        c.circle(x, y, 22, hex(0x1a2434));
        c.ring(x, y, 22, 2, hex(0x4a5668));
        c.circle(x, y, 12, crewColor(crew[i]));
        c.glow(x, y, 44, crewColor(crew[i]), 0.6f);
        link.insert(link.end(), {x, y});
    }
    lightStroke(c, link, 1.2f, hex(0x9fe8ff), 0.6f);
    // The progress bar and a little toaster icon: what is being copied.
    float bx = w * 0.15f, by = h * 0.7f, bw = w * 0.7f;
    c.roundRect(bx, by, bw, 14, 7, hex(0x1a2a3a));
    c.roundRect(bx, by, bw * 0.62f, 14, 7, linear(bx, 0, hex(0x3ab8ff), bx + bw * 0.62f, 0, hex(0x9fe8ff)));
    c.text("COPYING: PIM", kFontPixel, 16, w / 2, by + 20, hex(0x9fe8ff), 0.5f);
    float tx = bx + bw + 8, ty = by - 6;
    c.roundRect(tx - 30, ty, 22, 16, 4, hex(0xc8d0d8));
    c.rect(tx - 26, ty - 2, 5, 3, hex(0x6a7480));
    c.rect(tx - 18, ty - 2, 5, 3, hex(0x6a7480));
    (void)seed;
    bloom(c, 0.6f, 10, 0.5f);
}

} // namespace

const std::map<std::string, StoryPainter>& storyPictures()
{
    static const std::map<std::string, StoryPainter> table = [] {
        std::map<std::string, StoryPainter> t = {
            {"oldEarth", oldEarth},
            {"pimLastLetter", pimLastLetter},
            {"buildersTools", buildersTools},
            {"illiChart", illiChart},
            {"charter", charter},
            {"crankFleet", crankFleet},
            {"keyRising", keyRising},
            {"reefLights", reefLights},
            {"reefRing", reefRing},
            {"reefAwake", reefAwake},
            {"reefCradle", reefCradle},
            {"illiCamera", illiCamera},
            {"mahobi2", mahobi2},
            {"wosabarikaRuined", wosabarikaRuined},
            {"mahobiRuined", mahobiRuined},
            {"artifact", artifact},
            {"explosion", explosion},
            {"handMoon", handMoon},
            {"handDive", handDive},
            {"handTurn", handTurn},
            {"handEye", handEye},
            {"sargePalm", sargePalm},
            {"handLock", handLock},
            {"horizonRing", horizonRing},
            {"blackholeScan", blackholeScan},
            {"greenCrew", greenCrew},
            {"greenSarge", greenSarge},
            {"dreamLibrary", dreamLibrary},
            {"dreamLastShelf", dreamLastShelf},
            {"dreamParade", dreamParade},
            {"illiLens", illiLens},
            {"illiScoop", illiScoop},
            {"museumHall", museumHall},
            {"sensorSmudge", sensorSmudge},
            {"stardustStorm", stardustStorm},
            {"hullCam", hullCam},
            {"intakeSock", intakeSock},
            {"pimLetter", pimLetter},
            {"driftWarning", driftWarning},
            {"friendsFleet", friendsFleet},
            {"repairBay", repairBay},
            {"handMemo", handMemo},
            {"handShadow", handShadow},
            {"handWrist", handWrist},
            {"kakingYacht", kakingYacht},
            {"engineRoom", engineRoom},
            {"coolantPump", coolantPump},
            {"trackerBlink", trackerBlink},
            {"graveyardField", graveyardField},
            {"graveyardLights", graveyardLights},
            {"scrapMoon", scrapMoon},
            {"podSong", podSong},
            {"coreCopy", coreCopy},
        };
        addRecordPictures(t);
        addThingPictures(t);
        addWreckPictures(t);
        addChartPictures(t);
        addSwarmPictures(t);
        addBroadcastPictures(t);
        addVantorelPictures(t);
        return t;
    }();
    return table;
}

} // namespace assetgen
