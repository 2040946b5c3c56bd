// The Visitor and the swarm that lived in it: the hollow rock in the ship's lamps, the dust cloud where it was,
// the micrometeors coming head-on, and season 2's pictures of the nano swarm aboard (pouring through a vent,
// stitching the hull, the cloud with eyes in a dark corridor, the corridors lit from inside like a city, the
// river of specks leaving through the airlock). One light each.

#include "brushes.hpp"
#include "painters.hpp"
#include "rng.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// A speck of the swarm: a point of silver with a little halo, added to what is under it.
void speck(Canvas& c, float x, float y, float r, Color col, float strength)
{
    c.circle(x, y, r, withAlpha(lighten(col, 0.5f), std::min(1.f, strength)));
    if (strength > 0.35f)
        c.glow(x, y, r * 4, col, 0.25f * strength);
}

// A standard-normal pair from the generator (Box-Muller), for clouds of specks.
std::pair<float, float> gaussian(Rng& rng)
{
    float u = std::max(1e-6f, rng.uniform()), v = rng.uniform();
    float m = std::sqrt(-2 * std::log(u));
    return {m * std::cos(kTau * v), m * std::sin(kTau * v)};
}

// A ship's corridor seen down its length: walls, ceiling and deck closing on a far end at (vx, vy); `far` is the
// far end's half size as a fraction of the near one. Returns nothing; the light comes from `endLight`.
void corridor(Canvas& c, float vx, float vy, float far, Color wall, Color endLight, float endStrength)
{
    float w = c.width(), h = c.height();
    float fx0 = vx - w * 0.5f * far, fx1 = vx + w * 0.5f * far, fy0 = vy - h * 0.5f * far, fy1 = vy + h * 0.5f * far;
    Color ceiling = shade(wall, 0.7f), deck = shade(wall, 0.55f);
    c.polygon({0, 0, w, 0, fx1, fy0, fx0, fy0}, linear(0, 0, ceiling, 0, fy0, mix(ceiling, endLight, 0.35f)));
    c.polygon({0, h, w, h, fx1, fy1, fx0, fy1}, linear(0, h, deck, 0, fy1, mix(deck, endLight, 0.4f)));
    c.polygon({0, 0, fx0, fy0, fx0, fy1, 0, h}, linear(0, 0, wall, fx0, 0, mix(wall, endLight, 0.3f)));
    c.polygon({w, 0, fx1, fy0, fx1, fy1, w, h}, linear(w, 0, wall, fx1, 0, mix(wall, endLight, 0.3f)));
    // Ribs of the frame every few metres, closer together with distance.
    for (int i = 1; i < 9; ++i) {
        float t = 1 - std::pow(0.72f, static_cast<float>(i)); // 0 at the viewer, 1 at the far end
        float k = 1 - t * (1 - far);
        float x0 = vx - w * 0.5f * k, x1 = vx + w * 0.5f * k, y0 = vy - h * 0.5f * k, y1 = vy + h * 0.5f * k;
        Color rib = withAlpha(mix(shade(wall, 0.5f), endLight, t * 0.5f), 0.8f);
        float lw = 3.5f * k + 0.6f;
        c.line(x0, y0, x1, y0, lw, rib);
        c.line(x0, y1, x1, y1, lw, rib);
        c.line(x0, y0, x0, y1, lw, rib);
        c.line(x1, y0, x1, y1, lw, rib);
    }
    c.rect(fx0, fy0, fx1 - fx0, fy1 - fy0, linear(0, fy0, endLight, 0, fy1, shade(endLight, 0.6f)));
    c.glow(vx, vy, (fx1 - fx0) * 2.2f, endLight, endStrength);
}

// ---------------------------------------------------------------------------------------------------------

// The Visitor: a hollow, pitted rock riddled with tunnels like a sponge, caught in the ship's two lamps from
// the left; faint silver glints deep in the tunnels. The rock fills the frame; the lit face is the focus.
void visitor(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x04060c), w, h, hex(0x080a12)));
    stars(c, seed, 0.9f, 0.55f);
    nebula(c, seed + 3, hex(0x141a30), hex(0x05060c), 110, 0.4f, 0);
    float cx = w * 0.56f, cy = h * 0.52f, R = h * 0.36f;
    auto radius = [&](float a) {
        return R * (0.86f + 0.26f * fbm(std::cos(a) * 1.6f + 3, std::sin(a) * 1.6f + 3, seed, 4));
    };
    // a lumpy potato, longer than it is tall
    Sdf rock = [&](float x, float y) {
        float dx = (x - cx) / 1.25f, dy = y - cy;
        return std::hypot(dx, dy) - radius(std::atan2(dy, dx));
    };
    Box box{cx - R * 1.7f, cy - R * 1.3f, cx + R * 1.7f, cy + R * 1.3f};
    // The lamps' beams across the dark, from off the left edge.
    {
        Blend saved = c.blend;
        c.blend = Blend::add;
        c.polygon({-10, h * 0.18f, -10, h * 0.34f, cx - R * 0.2f, cy + R * 0.1f, cx - R * 0.3f, cy - R * 0.7f},
                  withAlpha(hex(0xfff0d0), 0.06f));
        c.polygon({-10, h * 0.62f, -10, h * 0.78f, cx - R * 0.3f, cy + R * 0.8f, cx - R * 0.2f, cy - R * 0.1f},
                  withAlpha(hex(0xfff0d0), 0.05f));
        c.blend = saved;
    }
    // The rock: a rough sphere lit from the front left, its stone mottled, its far side lost in the dark.
    Stop stone[] = {
        {0, hex(0x1a1612)}, {0.35f, hex(0x4a4036)}, {0.6f, hex(0x8a7a66)}, {0.85f, hex(0xc8b8a0)}, {1, hex(0xf0e4cc)}};
    std::vector<Stop> stoneRamp(std::begin(stone), std::end(stone));
    c.shape(rock, box, [&](float x, float y) {
        float nx = (x - cx) / (R * 1.25f), ny = (y - cy) / R;
        float nz = std::sqrt(std::max(0.f, 1 - nx * nx - ny * ny));
        float lambert = std::max(0.f, -0.72f * nx - 0.28f * ny + 0.62f * nz);
        lambert *= lambert * 1.3f; // the lamps fall off quickly over the curve
        float grain = fbm(x / 9, y / 9, seed + 7, 4), broad = fbm(x / 40, y / 40, seed + 8, 3);
        return ramp(stoneRamp, lambert * (0.55f + 0.6f * broad) + (grain - 0.5f) * 0.35f);
    });
    // The tunnels: round mouths foreshortened towards the rim; deep inside each, the dark; the inner wall that
    // faces the lamps catches a sliver of light; a few hold a silver glint.
    Rng rng(seed);
    for (int i = 0; i < 190; ++i) {
        float a = rng.range(0, kTau), d = std::sqrt(rng.uniform()) * 0.92f;
        float x = cx + std::cos(a) * d * R * 1.25f, y = cy + std::sin(a) * d * R * 0.96f;
        if (rock(x, y) > -4)
            continue;
        float nx = (x - cx) / (R * 1.25f), ny = (y - cy) / R;
        float nz = std::sqrt(std::max(0.05f, 1 - nx * nx - ny * ny));
        float lit = std::max(0.f, -0.72f * nx - 0.28f * ny + 0.62f * nz);
        float r = std::pow(rng.uniform(), 2.5f) * 7 + 1; // many pinholes, a few wide mouths
        float rx = r, ry = r * (0.4f + 0.6f * nz), turn = std::atan2(ny, nx);
        float ca = std::cos(turn), sa = std::sin(turn);
        auto mouth = [=](float px, float py, float grow) {
            float dx = px - x, dy = py - y;
            float u = dx * ca + dy * sa, v = -dx * sa + dy * ca; // u along the radius (squashed), v across
            return sdEllipse(u, v, 0, 0, ry * grow, rx * grow);
        };
        Box hb{x - r * 1.3f, y - r * 1.3f, x + r * 1.3f, y + r * 1.3f};
        c.shape([&](float px, float py) { return mouth(px, py, 1.15f); }, hb,
                solid(withAlpha(lighten(hex(0x9a8a72), 0.2f), 0.35f * lit)));
        c.shape([&](float px, float py) { return mouth(px, py, 1); }, hb, solid(hex(0x2a221a)));
        c.shape([&](float px, float py) { return mouth(px, py, 0.7f); }, hb, solid(hex(0x0a0806)));
        // the far inner wall, towards the lamps' opposite side, lit
        c.shape(
            [&](float px, float py) {
                return std::max(mouth(px, py, 0.95f), -mouth(px - ca * r * 0.35f, py - sa * r * 0.35f, 1));
            },
            hb, solid(withAlpha(hex(0x6a5a48), 0.8f * lit)));
        if (rng.chance(0.22f)) {
            float gx = x + rng.range(-0.3f, 0.3f) * r, gy = y + rng.range(-0.3f, 0.3f) * r;
            c.circle(gx, gy, 0.9f, hex(0xe8f4ff));
            c.glow(gx, gy, 7, hex(0xcfe6ff), 0.55f);
        }
    }
    // The lamps' warm rim on the lit edge, cold starlight on the other.
    rimLight(c, rock, box, 3.4f, 2.2f, hex(0xffe8c0), 0.8f);
    rimLight(c, rock, box, -0.4f, 1.4f, hex(0x6a8ac8), 0.45f);
    // Dust the rock sheds, drifting in the beams.
    for (int i = 0; i < 70; ++i) {
        float x = rng.range(0, cx), y = rng.range(h * 0.15f, h * 0.85f);
        c.circle(x, y, rng.range(0.4f, 1), rgb(1, 0.95f, 0.85f, rng.range(0.15f, 0.5f)));
    }
    bloom(c, 0.72f, 10, 0.6f);
    vignette(c, 0.45f);
}

// Micrometeors coming head-on: a dense swarm of tiny glowing rocks streaking out from one point straight at
// the camera, larger dark fragments tumbling in front of the glare. An alarm's red wash over it all.
void micrometeors(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), vx = w * 0.56f, vy = h * 0.44f;
    c.fill(radial(vx, vy, w * 0.8f, hex(0x1a0a06), hex(0x030204)));
    stars(c, seed, 0.5f, 0.4f);
    c.glow(vx, vy, 170, hex(0xff8a3a), 0.55f);
    c.glow(vx, vy, 50, hex(0xffe0a0), 0.5f);
    Rng rng(seed);
    // Larger fragments behind the swarm, dark and jagged against the glare.
    for (int i = 0; i < 9; ++i) {
        float a = rng.range(0, kTau), d = rng.range(0.25f, 1);
        float x = vx + std::cos(a) * d * w * 0.4f, y = vy + std::sin(a) * d * h * 0.4f, s = 8 + d * d * 34;
        std::vector<float> xy;
        int n = 7;
        float turn = rng.range(0, kTau);
        for (int k = 0; k < n; ++k) {
            float t = turn + k * kTau / n, r = s * rng.range(0.6f, 1.1f);
            xy.push_back(x + std::cos(t) * r);
            xy.push_back(y + std::sin(t) * r);
        }
        c.polygon(xy, hex(0x120c0a));
        rimLight(
            c, [&](float px, float py) { return sdPolygon(px, py, xy); },
            {x - s * 1.3f, y - s * 1.3f, x + s * 1.3f, y + s * 1.3f}, std::atan2(vy - y, vx - x), 1.4f, hex(0xffa860),
            0.9f);
    }
    // Streaks: short and faint near the centre (far), long and bright at the edges (about to hit).
    for (int i = 0; i < 420; ++i) {
        float a = rng.range(0, kTau), d = std::pow(rng.uniform(), 0.7f);
        float r0 = 8 + d * w * 0.62f, len = 2 + d * d * 70;
        float x0 = vx + std::cos(a) * r0, y0 = vy + std::sin(a) * r0 * 0.8f;
        float x1 = vx + std::cos(a) * (r0 + len), y1 = vy + std::sin(a) * (r0 + len) * 0.8f;
        Color hot = mix(hex(0xff7a2a), hex(0xfff0c0), rng.uniform());
        lightStroke(c, {x0, y0, x1, y1}, 0.4f + d * 1.6f, withAlpha(hot, 0.4f + 0.6f * d), 0.25f + 0.6f * d);
        c.circle(x1, y1, 0.6f + d * 2.2f, lighten(hot, 0.6f));
    }
    bloom(c, 0.6f, 12, 0.7f);
    c.each([&](float, float, Color u) {
        return Color{std::min(1.f, u.r * 1.05f + 0.04f), u.g * 0.9f, u.b * 0.85f, u.a};
    });
    vignette(c, 0.5f);
}

// The swarm up close in a dark corridor: countless silver specks gathered into one soft rounded shape with two
// bright points like eyes, cool light far behind it, a few specks drifting off.
void swarmClose(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x06080c)));
    corridor(c, w * 0.4f, h * 0.4f, 0.09f, hex(0x1a2230), hex(0x8ac8ff), 0.5f);
    c.each([&](float, float, Color u) {
        return Color{u.r * 0.55f, u.g * 0.6f, u.b * 0.7f, u.a};
    }); // the lights are off
    float sx = w * 0.54f, sy = h * 0.54f, rx = 92, ry = 70;
    Rng rng(seed);
    // A faint body first, so the cloud reads as one shape; then the specks, densest in the middle.
    c.ellipse(sx, sy, rx * 0.9f, ry * 0.85f,
              radial(sx, sy, rx, rgb(0.75f, 0.82f, 0.95f, 0.12f), rgb(0.7f, 0.8f, 1, 0)));
    for (int i = 0; i < 3400; ++i) {
        auto [gx, gy] = gaussian(rng);
        float x = sx + gx * rx * 0.4f, y = sy + gy * ry * 0.4f;
        float k = std::exp(-0.5f * (gx * gx + gy * gy));
        c.circle(x, y, rng.range(0.35f, 0.75f), rgb(0.85f, 0.9f, 0.97f, 0.15f + 0.45f * rng.uniform() * (0.4f + k)));
    }
    // The edge of the cloud is where single specks show: brighter ones, sparser.
    for (int i = 0; i < 260; ++i) {
        auto [gx, gy] = gaussian(rng);
        float d = std::hypot(gx, gy), s = (1.3f + 0.6f * rng.uniform()) / std::max(0.3f, d);
        speck(c, sx + gx * s * rx * 0.4f, sy + gy * s * ry * 0.4f, rng.range(0.4f, 0.8f), hex(0xd8e4f4),
              0.4f + 0.5f * rng.uniform());
    }
    // A few specks drifting off to the lower right, thinning.
    for (int i = 0; i < 60; ++i) {
        float t = rng.uniform();
        float x = sx + rx * 0.6f + t * w * 0.3f + rng.range(-10, 10),
              y = sy + ry * 0.3f + t * h * 0.25f + rng.range(-12, 12);
        speck(c, x, y, rng.range(0.4f, 0.8f), hex(0xd8e4f4), 0.6f * (1 - t) + 0.15f);
    }
    // Two bright points like eyes, the focus: a little above the middle, looking at the viewer.
    for (float ex : {sx - 22.f, sx + 22.f}) {
        c.circle(ex, sy - 10, 7, rgb(0.02f, 0.03f, 0.06f, 0.6f)); // the specks part round each eye
        c.glow(ex, sy - 10, 22, hex(0x9fe0ff), 0.9f);
        c.ellipse(ex, sy - 10, 3, 4, hex(0xffffff));
    }
    bloom(c, 0.55f, 10, 0.7f);
    vignette(c, 0.55f);
}

// The corridors lit from inside: the ceiling's light strips glow silver-gold where the swarm has settled into
// them, thousands of points like a city seen at night from above; the corridor runs away into the distance.
void corridorLights(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), vx = w * 0.5f, vy = h * 0.44f, far = 0.12f;
    c.fill(solid(hex(0x05060a)));
    corridor(c, vx, vy, far, hex(0x141822), hex(0x6a5a40), 0.3f);
    c.each([&](float, float, Color u) { return Color{u.r * 0.6f, u.g * 0.58f, u.b * 0.55f, u.a}; });
    Rng rng(seed);
    // Three strips along the ceiling and one down each wall, converging on the far end; each filled with points.
    struct Strip
    {
        float nx0, ny0, nx1, ny1; // the strip's two near ends (at the viewer's frame edge)
    };
    const Strip strips[] = {{-0.62f, -1, -0.46f, -1},
                            {-0.08f, -1, 0.08f, -1},
                            {0.46f, -1, 0.62f, -1},
                            {-1, -0.55f, -1, -0.42f},
                            {1, -0.55f, 1, -0.42f}};
    auto at = [&](float nx, float ny, float t) { // a point of the frame at depth t (0 near, 1 far)
        float k = 1 - t * (1 - far);
        return std::pair{vx + nx * w * 0.5f * k, vy + ny * h * 0.5f * k};
    };
    for (const auto& s : strips) {
        auto [ax, ay] = at(s.nx0, s.ny0, 0);
        auto [bx, by] = at(s.nx1, s.ny1, 0);
        auto [cx2, cy2] = at(s.nx1, s.ny1, 1);
        auto [dx, dy] = at(s.nx0, s.ny0, 1);
        c.polygon({ax, ay, bx, by, cx2, cy2, dx, dy}, withAlpha(hex(0x3a3222), 0.9f));
        for (int i = 0; i < 14; ++i) { // the strip's light spilling on the panels round it
            float t = i / 14.f, k = 1 - t * (1 - far);
            auto [px, py] = at((s.nx0 + s.nx1) / 2, (s.ny0 + s.ny1) / 2, t);
            c.glow(px, py, 60 * k + 6, hex(0xffc870), 0.1f);
        }
        for (int i = 0; i < 900; ++i) {
            float t = std::pow(rng.uniform(), 0.6f), u = rng.uniform();
            auto [px, py] = at(s.nx0 + (s.nx1 - s.nx0) * u, s.ny0 + (s.ny1 - s.ny0) * u, t);
            // settled in little clusters, like streets
            if (fbm(t * 14, u * 3, seed + static_cast<uint32_t>(s.nx0 * 10 + 20), 2) < 0.42f)
                continue;
            float k = 1 - t * (1 - far);
            Color col = rng.chance(0.35f) ? hex(0xe8eef8) : hex(0xffd890);
            speck(c, px, py, 0.3f + 1.0f * k, col, 0.4f + 0.5f * rng.uniform());
        }
    }
    // Their light on the polished deck: a soft reflection under each ceiling strip.
    for (float nx : {-0.54f, 0.f, 0.54f})
        for (int i = 0; i < 12; ++i) {
            float t = i / 12.f, k = 1 - t * (1 - far);
            auto [px, py] = at(nx, 1, t);
            c.glow(px, py - 6 * k, 46 * k + 4, hex(0xffc870), 0.1f);
        }
    bloom(c, 0.5f, 12, 0.8f);
    vignette(c, 0.5f);
}

// The swarm leaving: seen from inside the airlock, its heavy frame all round the picture, a thin river of
// silver specks streaming out into black space; a few specks near the door turned back towards the ship.
void swarmLeaving(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x020308)));
    stars(c, seed, 1.4f, 0.8f);
    nebula(c, seed + 2, hex(0x182040), hex(0x04050a), 120, 0.35f, 0);
    Rng rng(seed);
    // The river: from the door's sill at the lower left out to the upper right, curving, thinning with distance.
    auto river = [&](float t) {
        return std::pair{w * (0.3f + 0.55f * t) + std::sin(t * 5) * 14 * (1 - t),
                         h * (0.82f - 0.6f * t + 0.2f * t * t)};
    };
    for (int i = 0; i < 2600; ++i) {
        float t = std::pow(rng.uniform(), 0.8f);
        auto [x, y] = river(t);
        auto [gx, gy] = gaussian(rng);
        float spread = 16 * (1 - t) + 3;
        speck(c, x + gx * spread, y + gy * spread * 0.6f, 0.35f + 0.6f * (1 - t), hex(0xdfe8f8),
              (0.3f + 0.6f * rng.uniform()) * (1 - 0.6f * t));
    }
    // The few turned back: apart from the stream, near the door, brighter, each with its little tail pointing out.
    for (int i = 0; i < 7; ++i) {
        float x = w * rng.range(0.22f, 0.46f), y = h * rng.range(0.45f, 0.7f);
        lightStroke(c, {x + 8, y - 5, x, y}, 0.6f, hex(0xbfe0ff), 0.5f);
        speck(c, x, y, 1.4f, hex(0xffffff), 1);
    }
    // The airlock's frame in front: thick, dark, its inner edge lit by the ship's light from behind the viewer.
    float ox = w * 0.5f, oy = h * 0.5f, hw = w * 0.4f, hh = h * 0.38f;
    Sdf door = [&](float x, float y) { return sdBox(x, y, ox, oy, hw, hh, 34); };
    c.shape([&](float x, float y) { return -door(x, y); }, {0, 0, w, h},
            [&](float x, float y) {
                float k = std::clamp(-door(x, y) / 40, 0.f, 1.f);
                return ramp({{0, hex(0x4a5262)}, {0.25f, hex(0x262c38)}, {1, hex(0x0c0e14)}},
                            k + 0.1f * fbm(x / 8, y / 8, seed, 3));
            });
    c.shape([&](float x, float y) { return std::fabs(door(x, y) - 10) - 1.2f; }, {0, 0, w, h},
            solid(withAlpha(hex(0x10141c), 0.9f))); // the seal's groove
    rimLight(
        c, [&](float x, float y) { return -door(x, y); }, {0, 0, w, h}, 1.57f, 2, hex(0xffd8a0), 0.7f);
    // Hazard stripes on the sill and the door's amber lamp, open.
    for (int i = 0; i < 9; ++i) {
        float x = ox - hw + 40 + i * 22.f;
        c.polygon({x, oy + hh + 4, x + 10, oy + hh + 4, x + 4, oy + hh + 12, x - 6, oy + hh + 12},
                  withAlpha(hex(0xd8a830), 0.7f));
    }
    c.circle(ox + hw - 6, oy - hh - 10, 4, hex(0xffb347));
    c.glow(ox + hw - 6, oy - hh - 10, 24, hex(0xffb347), 0.8f);
    bloom(c, 0.6f, 10, 0.6f);
    vignette(c, 0.35f);
}

// Where the Visitor was: a glittering cloud of silver dust, drawn faintly into a tiny spiral galaxy, two arms
// and a brighter heart, turning slowly against the dark.
void dustCloud(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.52f, cy = h * 0.5f;
    c.fill(solid(hex(0x04050a)));
    stars(c, seed, 0.9f, 0.5f);
    Rng rng(seed);
    c.glow(cx, cy, 120, hex(0x8aa8d8), 0.25f);
    for (int arm = 0; arm < 2; ++arm)
        for (int i = 0; i < 1600; ++i) {
            float t = std::pow(rng.uniform(), 0.7f), a = arm * kTau / 2 + t * 4.2f;
            auto [gx, gy] = gaussian(rng);
            float r = 8 + t * 120, spread = 4 + t * 14;
            float x = cx + std::cos(a) * r + gx * spread, y = cy + (std::sin(a) * r + gy * spread) * 0.42f;
            c.circle(x, y, rng.range(0.35f, 0.8f), rgb(0.88f, 0.92f, 1, (0.25f + 0.6f * rng.uniform()) * (1.1f - t)));
        }
    for (int i = 0; i < 40; ++i) { // a few bigger flecks catching the light
        float a = rng.range(0, kTau), r = rng.range(10, 110);
        speck(c, cx + std::cos(a) * r, cy + std::sin(a) * r * 0.42f, 0.9f, hex(0xe8f0ff), 0.8f);
    }
    c.glow(cx, cy, 22, hex(0xf0f6ff), 0.8f);
    bloom(c, 0.55f, 10, 0.6f);
    vignette(c, 0.45f);
}

// The swarm coming in through a vent: a glittering cloud pouring out of the grille and pulling itself together
// into a ragged, uneven shape with gaps in it, like a broken thing trying to stand; red alert light on the walls.
void dustSwarm(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x0c0406)));
    corridor(c, w * 0.62f, h * 0.45f, 0.14f, hex(0x3a1a1e), hex(0x8a2a22), 0.25f);
    // The alert's red wash pulsing down the wall.
    for (int i = 0; i < 3; ++i)
        c.glow(w * (0.2f + 0.3f * i), h * 0.12f, 90, hex(0xff2a1a), 0.35f);
    // The vent grille high on the left wall.
    float gx = w * 0.16f, gy = h * 0.3f;
    c.roundRect(gx - 36, gy - 22, 72, 44, 4, hex(0x1a1214));
    for (int i = 0; i < 6; ++i)
        c.rect(gx - 30, gy - 17 + i * 7.f, 60, 3, hex(0x4a3a3c));
    Rng rng(seed);
    // The stream out of it, falling and curling towards the shape on the deck.
    for (int i = 0; i < 1400; ++i) {
        float t = rng.uniform();
        float x = gx + t * w * 0.28f + std::sin(t * 7) * 10, y = gy + 10 + t * t * h * 0.35f;
        auto [nx, ny] = gaussian(rng);
        c.circle(x + nx * (4 + 8 * t), y + ny * (4 + 8 * t), rng.range(0.35f, 0.75f),
                 rgb(0.9f, 0.92f, 0.98f, 0.3f + 0.5f * rng.uniform()));
    }
    // The shape: a lopsided standing thing, made of specks, with holes where it has not come together.
    float sx = w * 0.5f, sy = h * 0.68f;
    auto body = [&](float x, float y) {
        float d = std::min(sdEllipse(x, y, sx, sy, 34, 52), sdEllipse(x, y, sx + 14, sy - 56, 18, 20)); // body, head
        d = std::min(d, sdSegment(x, y, sx - 24, sy - 20, sx - 58, sy + 8) - 7);                        // an arm
        d = std::max(d, -(sdCircle(x, y, sx + 8, sy - 6, 12)));                                         // gaps
        d = std::max(d, -(sdCircle(x, y, sx - 16, sy + 30, 9)));
        return d + (fbm(x / 9, y / 9, seed + 4, 3) - 0.5f) * 14; // ragged edges
    };
    for (int i = 0; i < 5000; ++i) {
        float x = rng.range(sx - 80, sx + 60), y = rng.range(sy - 90, sy + 60);
        if (body(x, y) > 0)
            continue;
        c.circle(x, y, rng.range(0.35f, 0.8f), rgb(0.9f, 0.93f, 1, 0.35f + 0.5f * rng.uniform()));
    }
    rimLight(c, body, {sx - 90, sy - 100, sx + 70, sy + 70}, -1.57f, 2, hex(0xff6a5a), 0.35f);
    bloom(c, 0.55f, 10, 0.6f);
    vignette(c, 0.5f);
}

// Outside the hull under a floodlight: a plate with a crack across it, and along the crack the silver grit at
// work, laying a neat double-stitched weld; the ship's curve falling away into black space.
void hullSwarm(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x020306)));
    stars(c, seed, 1, 0.6f, h * 0.35f);
    // The hull: a big curved plate filling the lower picture, lit from above.
    auto surface = [&](float x) { return h * 0.3f + (x - w * 0.4f) * (x - w * 0.4f) / (w * w) * 120; };
    c.shape([&](float x, float y) { return surface(x) - y; }, {0, 0, w, h},
            [&](float x, float y) {
                float k = std::clamp((y - surface(x)) / (h * 0.7f), 0.f, 1.f);
                float n = fbm(x / 14, y / 14, seed + 2, 3);
                return ramp({{0, hex(0x9aa0ac)}, {0.35f, hex(0x4a505c)}, {1, hex(0x161a22)}},
                            k * 0.9f + (n - 0.5f) * 0.25f);
            });
    // Plate seams and rivets.
    for (int i = 0; i < 5; ++i) {
        float x = w * (0.05f + i * 0.24f);
        c.line(x, surface(x), x - 30, h, 1.2f, hex(0x2a2e36));
        for (float t = 0.1f; t < 1; t += 0.12f)
            c.circle(x - 30 * t + 5, surface(x) + (h - surface(x)) * t, 1.2f, hex(0x8a909c));
    }
    // The crack: a jagged dark line across the plate, and the weld growing along it from the left.
    Rng rng(seed);
    std::vector<float> crack;
    for (int i = 0; i <= 16; ++i) {
        float t = i / 16.f, x = w * (0.08f + 0.84f * t);
        crack.push_back(x);
        crack.push_back(surface(x) + h * 0.32f + std::sin(t * 9) * 10 + rng.range(-5, 5));
    }
    for (size_t i = 0; i + 3 < crack.size(); i += 2)
        c.line(crack[i], crack[i + 1], crack[i + 2], crack[i + 3], 2.2f, hex(0x0a0c10));
    size_t weldEnd = crack.size() * 6 / 10 & ~size_t(1);
    for (size_t i = 0; i + 3 < weldEnd; i += 2) { // the double stitch: two rows of little crosses
        float x0 = crack[i], y0 = crack[i + 1], x1 = crack[i + 2], y1 = crack[i + 3];
        for (float t = 0; t < 1; t += 0.2f) {
            float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
            for (float side : {-3.5f, 3.5f})
                c.line(x - 1.5f, y + side - 1.5f, x + 1.5f, y + side + 1.5f, 1, hex(0xe8eef8));
        }
        c.line(x0, y0, x1, y1, 1.6f, hex(0xb8c0cc));
    }
    // The swarm at the weld's end: a little knot of glittering specks, the focus.
    float fx = crack[weldEnd], fy = crack[weldEnd + 1];
    for (int i = 0; i < 500; ++i) {
        auto [gx, gy] = gaussian(rng);
        speck(c, fx + gx * 9, fy + gy * 6, rng.range(0.3f, 0.7f), hex(0xe8f0ff), 0.3f + 0.5f * rng.uniform());
    }
    c.glow(fx, fy, 30, hex(0xdfefff), 0.6f);
    // The floodlight from above.
    c.glow(w * 0.45f, -20, 240, hex(0xfff4e0), 0.12f);
    bloom(c, 0.65f, 10, 0.6f);
    vignette(c, 0.45f);
}

// The mining arms biting into the Visitor: two jointed arms reaching in from the left, their drill heads sunk
// in the rock, sprays of ore and ice crystals flung glittering off the bite.
void miningDrill(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x04050a)));
    stars(c, seed, 0.8f, 0.5f);
    // The rock filling the right of the picture, close.
    float cx = w * 0.82f, cy = h * 0.5f, R = h * 0.62f;
    c.circle(cx, cy, R, [&](float x, float y) {
        float nx = (x - cx) / R, ny = (y - cy) / R;
        float lit = std::clamp(-0.8f * nx - 0.2f * ny, 0.f, 1.f);
        float g = fbm(x / 10, y / 10, seed + 3, 4);
        return ramp({{0, hex(0x16120e)}, {0.5f, hex(0x5a4c3c)}, {1, hex(0xb8a488)}}, lit * 0.8f + (g - 0.5f) * 0.4f);
    });
    Rng rng(seed);
    for (int i = 0; i < 40; ++i) { // its tunnels
        float a = rng.range(1.6f, 4.7f), d = rng.range(0.2f, 0.9f);
        c.circle(cx + std::cos(a) * R * d, cy + std::sin(a) * R * d, rng.range(1.5f, 5), hex(0x0c0a08));
    }
    // Two arms, shoulder off the left edge, elbow, then the drill into the rock's face: boxy segments with
    // a hydraulic ram along each, the joints as drums, lit from the ship's lamps behind the viewer.
    Color arm = hex(0x9a9ea6), dark = hex(0x2a2e36);
    auto segment = [&](float x0, float y0, float x1, float y1, float wd) {
        c.line(x0, y0, x1, y1, wd, dark);
        c.line(x0, y0 - wd * 0.25f, x1, y1 - wd * 0.25f, wd * 0.45f, arm); // the lit upper face
        float nx = -(y1 - y0), ny = x1 - x0, l = std::max(1.f, std::hypot(nx, ny));
        nx /= l;
        ny /= l;
        float ox = nx * wd * 0.8f, oy = ny * wd * 0.8f; // the ram, alongside
        c.line(x0 + (x1 - x0) * 0.15f + ox, y0 + (y1 - y0) * 0.15f + oy, x0 + (x1 - x0) * 0.6f + ox,
               y0 + (y1 - y0) * 0.6f + oy, wd * 0.35f, hex(0x4a4e56));
        c.line(x0 + (x1 - x0) * 0.6f + ox, y0 + (y1 - y0) * 0.6f + oy, x0 + (x1 - x0) * 0.85f + ox,
               y0 + (y1 - y0) * 0.85f + oy, wd * 0.2f, hex(0xd8dce4));
    };
    for (int k = 0; k < 2; ++k) {
        float sy = h * (0.2f + 0.6f * k), ex = w * 0.3f, ey = h * (0.32f + 0.36f * k), tx = cx - R * 0.95f + 6,
              ty = cy + (k ? 22.f : -22.f);
        segment(-10, sy, ex, ey, 16);
        segment(ex, ey, tx - 34, ty, 12);
        c.circle(ex, ey, 11, dark);
        c.circle(ex, ey, 7, arm);
        c.circle(ex, ey, 2.5f, dark);
        // The drill head: a fluted cone biting in, its flutes winding to the tip.
        c.polygon({tx - 36, ty - 13, tx - 36, ty + 13, tx + 6, ty},
                  linear(0, ty - 13, hex(0xf0d070), 0, ty + 13, hex(0x8a6a18)));
        for (int g = 0; g < 5; ++g) {
            float u = g / 5.f;
            c.line(tx - 36 + u * 38, ty - 13 * (1 - u), tx - 30 + u * 36, ty + 13 * (1 - u) * 0.6f, 1.2f,
                   hex(0x6a4a10));
        }
        // The spray: ore in warm sparks and ice in pale glints, thrown back out of the bite.
        for (int i = 0; i < 70; ++i) {
            float a = 3.14159f + rng.range(-0.9f, 0.9f), v = rng.range(10, 90);
            float x = tx + std::cos(a) * v, y = ty + std::sin(a) * v * 0.8f;
            if (rng.chance(0.5f)) {
                lightStroke(c, {tx, ty, x, y}, 0.4f, hex(0xffb050), 0.2f);
                c.circle(x, y, rng.range(0.7f, 1.6f), hex(0xffd890));
            } else {
                c.polygon({x, y - 2, x + 1.5f, y, x, y + 2, x - 1.5f, y}, hex(0xdff4ff));
                c.glow(x, y, 5, hex(0xcfeaff), 0.5f);
            }
        }
        c.glow(tx, ty, 34, hex(0xffc060), 0.8f);
    }
    bloom(c, 0.6f, 10, 0.7f);
    vignette(c, 0.4f);
}

} // namespace

void addSwarmPictures(std::map<std::string, StoryPainter>& table)
{
    table.insert({
        {"visitor", visitor},
        {"micrometeors", micrometeors},
        {"swarmClose", swarmClose},
        {"corridorLights", corridorLights},
        {"swarmLeaving", swarmLeaving},
        {"dustCloud", dustCloud},
        {"dustSwarm", dustSwarm},
        {"hullSwarm", hullSwarm},
        {"miningDrill", miningDrill},
    });
}

} // namespace assetgen
