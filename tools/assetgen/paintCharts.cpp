// The maps the plot turns on, each drawn by whoever made it: the ship's own navigation chart with a decoy
// planted on it, LACIE's map in blue light to a world too good to be true, a tracer's gold line home through
// the Throat, and LACIE's packet trace as the console prints it.

#include "brushes.hpp"
#include "painters.hpp"
#include "rng.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace assetgen {

namespace {

void chartGrid(Canvas& c, float pitch, Color col)
{
    for (float x = pitch / 2; x < c.width(); x += pitch)
        c.line(x, 0, x, c.height(), 0.5f, col);
    for (float y = pitch / 2; y < c.height(); y += pitch)
        c.line(0, y, c.width(), y, 0.5f, col);
}

void dashed(Canvas& c, float x0, float y0, float x1, float y1, float dash, float width, Color col)
{
    float len = std::hypot(x1 - x0, y1 - y0);
    for (float d = 0; d < len; d += dash * 2) {
        float e = std::min(len, d + dash);
        c.line(x0 + (x1 - x0) * d / len, y0 + (y1 - y0) * d / len, x0 + (x1 - x0) * e / len, y0 + (y1 - y0) * e / len,
               width, col);
    }
}

void decoyMap(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // The ship's navigation chart: teal on black, a grid, the Drift's far edge as a dashed boundary.
    c.fill(solid(hex(0x03100f)));
    Color ink = hex(0x3ac8b0);
    chartGrid(c, 24, withAlpha(ink, 0.12f));
    Rng rng(seed);
    for (int i = 0; i < 40; ++i) // the Drift's rocks, small and many, thinning to the right
        c.circle(rng.range(0, w * 0.7f), rng.range(0, h), rng.range(0.6f, 2), withAlpha(ink, rng.range(0.25f, 0.6f)));
    for (float y = 0; y < h; y += 12)
        dashed(c, w * 0.72f + std::sin(y * 0.03f) * 10, y, w * 0.72f + std::sin((y + 12) * 0.03f) * 10, y + 12, 3, 0.8f,
               withAlpha(ink, 0.6f));
    c.text("FAR SIDE - THE DRIFT", kFontPixel, 9, w * 0.74f, 12, withAlpha(ink, 0.8f));
    // The dead grey moon, circled, a big transmitter dish on it.
    float mx = w * 0.82f, my = h * 0.55f, mr = 26;
    c.circle(mx, my, mr, radial(mx - 8, my - 8, mr * 1.6f, hex(0x8a8c8c), hex(0x2a2c2c)));
    for (int i = 0; i < 5; ++i)
        c.circle(mx + rng.range(-16, 16), my + rng.range(-16, 16), rng.range(2, 5), rgb(0, 0, 0, 0.25f));
    c.ellipse(mx + 4, my - mr - 2, 10, 4, hex(0xd8dcdc)); // the dish, tilted up
    c.line(mx + 4, my - mr + 2, mx + 4, my - mr - 2, 1.4f, hex(0xd8dcdc));
    c.line(mx + 4, my - mr - 2, mx + 10, my - mr - 12, 0.8f, hex(0xd8dcdc));
    c.ring(mx, my, mr + 12, 1.4f, hex(0xe05040));
    // The fake Vantorel icon: a ship marker sitting where no ship is, blinking far too brightly, its readings
    // far too round. It looks planted.
    float vx = mx - 8, vy = my + 8;
    c.glow(vx, vy, 24, hex(0x9affea), 0.5f);
    for (int i = 1; i <= 3; ++i)
        c.ring(vx, vy, 6.f + i * 7, 0.8f, withAlpha(hex(0x9affea), 0.6f / i));
    c.polygon({vx - 7, vy + 5, vx, vy - 9, vx + 7, vy + 5, vx, vy + 2}, hex(0xeafff8));
    c.text("VANTOREL", kFontPixel, 9, vx, vy + 38, hex(0xeafff8), 0.5f);
    c.text("00.000 / 00.000  SIG 100%", kFontPixel, 8, vx - 6, vy + 50, withAlpha(ink, 0.9f), 0.5f);
    // Where the ship really is: a faint marker at the left, on the near side.
    float rx = w * 0.18f, ry = h * 0.35f;
    c.polygon({rx - 5, ry + 4, rx, ry - 7, rx + 5, ry + 4, rx, ry + 2}, withAlpha(ink, 0.7f));
    c.text("14.207 / 88.391", kFontPixel, 8, rx + 8, ry - 4, withAlpha(ink, 0.6f));
    dashed(c, rx + 6, ry, vx - 24, vy - 4, 4, 0.7f, withAlpha(ink, 0.35f));
    bloom(c, 0.8f, 6, 0.4f);
    vignette(c, 0.4f);
}

void falseMap(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // LACIE's map, drawn in blue light in the dark.
    c.fill(solid(hex(0x02040c)));
    stars(c, seed, 0.2f, 0.4f);
    Color blue = hex(0x4a9aff);
    // The route: dotted, from the Graveyard at the left, past the dead stars, to the chart's far edge.
    std::vector<float> stops = {w * 0.08f, h * 0.78f, w * 0.26f, h * 0.62f, w * 0.42f, h * 0.7f,
                                w * 0.58f, h * 0.46f, w * 0.7f,  h * 0.52f, w * 0.82f, h * 0.3f};
    for (size_t i = 0; i + 3 < stops.size(); i += 2) {
        float x0 = stops[i], y0 = stops[i + 1], x1 = stops[i + 2], y1 = stops[i + 3];
        float len = std::hypot(x1 - x0, y1 - y0);
        for (float d = 0; d < len; d += 7)
            c.glow(x0 + (x1 - x0) * d / len, y0 + (y1 - y0) * d / len, 3, blue, 0.9f);
    }
    lightStroke(c, {w * 0.02f, h * 0.86f, w * 0.08f, h * 0.78f}, 2, blue, 0.8f);
    c.text("GRAVEYARD", kFontPixel, 9, w * 0.04f, h * 0.86f + 4, withAlpha(blue, 0.8f));
    // The dead stars along the way: grey cinders, each struck through; the fourth is where the route turns.
    for (int i = 0; i < 4; ++i) {
        float x = stops[2 + i * 2] + 6, y = stops[3 + i * 2] + 14;
        c.circle(x, y, 4, hex(0x3a3e48));
        c.line(x - 6, y - 6, x + 6, y + 6, 0.8f, withAlpha(blue, 0.5f));
        c.text(std::to_string(i + 1), kFontPixel, 8, x + 8, y - 2, withAlpha(blue, 0.6f));
    }
    // The gold world at the edge: a perfect disc, perfect rings, a perfect glow, and a small human figure.
    // Nothing else on the chart is drawn that cleanly.
    float gx = w * 0.86f, gy = h * 0.24f, gr = 22;
    c.glow(gx, gy, gr * 3.2f, hex(0xffc84a), 0.8f);
    c.circle(gx, gy, gr, radial(gx, gy, gr, hex(0xffe8a0), hex(0xe0a030)));
    for (int i = 1; i <= 3; ++i)
        c.ring(gx, gy, gr + i * 9.f, 0.7f, withAlpha(hex(0xffd870), 0.7f / i));
    float fx = gx, fy = gy - gr - 8; // the figure standing on top, arms out
    c.circle(fx, fy - 8, 2.2f, hex(0xfff0c0));
    c.line(fx, fy - 6, fx, fy + 2, 1.2f, hex(0xfff0c0));
    c.line(fx - 4, fy - 4, fx + 4, fy - 4, 1, hex(0xfff0c0));
    c.line(fx, fy + 2, fx - 3, fy + 7, 1, hex(0xfff0c0));
    c.line(fx, fy + 2, fx + 3, fy + 7, 1, hex(0xfff0c0));
    bloom(c, 0.7f, 10, 0.5f);
    vignette(c, 0.45f);
}

void traceMap(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x010103)));
    stars(c, seed, 0.3f, 0.5f);
    // The Throat in the middle: a tunnel of rings receding, its far mouth at the right.
    float tx = w * 0.46f, ty = h * 0.52f;
    for (int i = 0; i < 9; ++i) {
        float t = i / 8.f;
        float x = tx - 70 + t * 140, ry = 16 + 70 * std::abs(t - 0.5f) * 2, rx = ry * 0.3f; // wide mouths, narrow waist
        c.shape([&](float px, float py) { return std::abs(sdEllipse(px, py, x, ty, rx, ry)) - 0.6f; },
                {x - rx, ty - ry - 2, x + rx, ty + ry + 2},
                solid(rgb(0.5f, 0.4f, 0.8f, 0.35f + 0.2f * std::sin(t * 3))));
    }
    // A small ship at the lower left, where the trace starts.
    float sx = w * 0.1f, sy = h * 0.78f;
    c.polygon({sx - 10, sy + 3, sx + 12, sy, sx - 10, sy - 3}, hex(0xb8c0d0));
    // The small blue planet in the corner.
    float ex = w * 0.9f, ey = h * 0.18f;
    c.glow(ex, ey, 30, hex(0x4a8aff), 0.5f);
    c.circle(ex, ey, 12, radial(ex - 4, ey - 4, 18, hex(0x8ac8ff), hex(0x1a4a9a)));
    c.ellipse(ex + 2, ey + 1, 5, 3, hex(0x4a9a5a));
    c.text("EARTH - JANUARY 2020", kFontPixel, 9, w - 8, ey + 18, hex(0xffd870), 1);
    // The tracer's route, a thin glowing gold line through the tunnel and out of its far mouth.
    lightStroke(c,
                {sx + 12, sy, w * 0.2f, h * 0.66f, tx - 70, ty + 4, tx - 20, ty - 2, tx + 30, ty + 3, tx + 70, ty,
                 w * 0.74f, h * 0.34f, ex - 12, ey + 6},
                1.4f, hex(0xffc850), 1);
    bloom(c, 0.75f, 8, 0.5f);
    vignette(c, 0.4f);
}

void scoreTrace(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // LACIE's packet trace as the console prints it: green on black, a hop table at the left, the route at right.
    c.fill(solid(hex(0x020a04)));
    Color ink = hex(0x6aff8a), dim = withAlpha(ink, 0.45f);
    c.text("TRACE  PKT 0x2A1F", kFontPixel, 10, 10, 8, ink);
    static const char* hops[] = {"01 RELAY  KESTREL-4", "02 RELAY  OBAN SPUR", "03 RELAY  MERIDIAN",
                                 "04 WX-SAT  NIMBUS 9", "05 DEST   206 BODIES"};
    for (int i = 0; i < 5; ++i)
        c.text(hops[i], kFontPixel, 9, 10, 30 + i * 16.f, i == 4 ? ink : dim);
    c.text("HOPS 4   LAT 812MS", kFontPixel, 9, 10, h - 20, dim);
    // The route: three relay towers, a weather satellite, then a cluster of small moons.
    float x0 = w * 0.44f;
    std::vector<float> route = {x0,        h * 0.8f, x0 + 40,   h * 0.5f, x0 + 80,
                                h * 0.72f, x0 + 120, h * 0.36f, x0 + 160, h * 0.56f};
    for (size_t i = 0; i + 3 < route.size(); i += 2)
        c.line(route[i], route[i + 1], route[i + 2], route[i + 3], 1.2f, ink);
    for (int i = 0; i < 3; ++i) { // relays: a mast with a spark
        float x = route[i * 2], y = route[i * 2 + 1];
        c.line(x, y, x, y - 10, 1, ink);
        c.line(x - 4, y, x, y - 10, 0.7f, ink);
        c.line(x + 4, y, x, y - 10, 0.7f, ink);
        c.circle(x, y - 11, 1.6f, hex(0xeaffea));
    }
    float wx = route[6], wy = route[7]; // the weather satellite, panels out
    c.rect(wx - 3, wy - 3, 6, 6, ink);
    c.rect(wx - 13, wy - 2, 8, 4, dim);
    c.rect(wx + 5, wy - 2, 8, 4, dim);
    // The cluster: 206 small moons, the end of the line and the focal point.
    Rng rng(seed);
    float mx = w * 0.86f, my = h * 0.6f;
    for (int i = 0; i < 206; ++i) {
        float a = rng.range(0, kTau), d = std::sqrt(rng.range(0, 1)) * 34;
        c.circle(mx + std::cos(a) * d * 1.2f, my + std::sin(a) * d, rng.range(0.6f, 1.4f), ink);
    }
    c.line(route[8], route[9], mx - 20, my, 1.2f, ink);
    c.ring(mx, my, 44, 0.8f, dim);
    c.text("206", kFontPixel, 10, mx, my + 48, ink, 0.5f);
    for (float y = 0; y < h; y += 2) // scanlines
        c.line(0, y, w, y, 0.5f, rgb(0, 0, 0, 0.25f));
    bloom(c, 0.7f, 5, 0.4f);
    vignette(c, 0.35f);
}

// A five-pointed star polygon.
void starShape(Canvas& c, float cx, float cy, float r, Color col)
{
    std::vector<float> xy;
    for (int i = 0; i < 10; ++i) {
        float a = -kTau / 4 + i * kTau / 10, d = i % 2 ? r * 0.45f : r;
        xy.push_back(cx + std::cos(a) * d);
        xy.push_back(cy + std::sin(a) * d);
    }
    c.polygon(xy, col);
}

void starChart(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // EIN's navigation chart: every gravity well drawn as rings of pull; one patch where nothing pulls.
    c.fill(solid(hex(0x040814)));
    stars(c, seed, 0.3f, 0.4f);
    Color ink = hex(0x6ab4ff);
    // The Throat at the left edge: tight rings spiralling in.
    float tx = w * 0.08f, ty = h * 0.5f;
    for (int i = 1; i < 12; ++i)
        c.ring(tx, ty, i * 8.f, 0.7f, withAlpha(hex(0xc86aff), 0.7f - i * 0.05f));
    c.text("THROAT", kFontPixel, 9, tx + 4, ty + 100, withAlpha(hex(0xc86aff), 0.8f));
    // Other wells, their rings crowding the chart.
    float calmX = w * 0.66f, calmY = h * 0.42f, calmR = 40;
    Rng rng(seed);
    for (int k = 0; k < 7; ++k) {
        float x = rng.range(w * 0.2f, w), y = rng.range(0, h);
        if (std::hypot(x - calmX, y - calmY) < calmR + 50)
            y = calmY + (y < calmY ? -1 : 1) * (calmR + 60);
        int n = static_cast<int>(rng.range(3, 7));
        for (int i = 1; i <= n; ++i)
            c.shape([&](float px, float py) { return std::abs(sdCircle(px, py, x, y, i * 9.f)) - 0.4f; },
                    {x - n * 10.f, y - n * 10.f, x + n * 10.f, y + n * 10.f},
                    [&](float px, float py) {
                        // the calm patch stays clear of every ring
                        return std::hypot(px - calmX, py - calmY) < calmR ? rgb(0, 0, 0, 0) : withAlpha(ink, 0.4f);
                    });
        c.circle(x, y, 2, ink);
    }
    // The calm dark patch, circled by hand, and the arrow leading from the Throat out to it.
    c.circle(calmX, calmY, calmR - 2, rgb(0, 0, 0.02f, 0.6f));
    c.ring(calmX, calmY, calmR + 2, 1.6f, hex(0xffd84a));
    lightStroke(c, {tx + 40, ty, w * 0.3f, h * 0.58f, w * 0.48f, h * 0.5f, calmX - calmR - 6, calmY + 4}, 1.2f,
                hex(0xffd84a), 0.8f);
    c.polygon({calmX - calmR - 4, calmY + 4, calmX - calmR - 14, calmY - 2, calmX - calmR - 13, calmY + 10},
              hex(0xffd84a));
    c.text("CALM?", kFontPixel, 10, calmX, calmY + calmR + 8, hex(0xffd84a), 0.5f);
    bloom(c, 0.8f, 6, 0.4f);
    vignette(c, 0.4f);
}

void targetingPacket(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // A decoded packet: a header, a table of angles, and the rock it aims at with lead lines ahead of it.
    c.fill(solid(hex(0x0a0608)));
    Color ink = hex(0xff9a4a), dim = withAlpha(ink, 0.5f);
    c.rect(0, 0, w, 22, withAlpha(ink, 0.18f));
    c.text("TGT PKT  DECODED", kFontPixel, 11, 10, 5, ink);
    c.text("FROM: ?", kFontPixel, 9, w - 10, 6, dim, 1);
    Rng rng(seed);
    c.text("AZ      EL     LEAD   T", kFontPixel, 8, 10, 32, dim);
    for (int i = 0; i < 9; ++i) {
        char row[64];
        std::snprintf(row, sizeof row, "%03d.%d  %+03d.%d  %4.1f  %03d", static_cast<int>(rng.range(0, 360)),
                      static_cast<int>(rng.range(0, 9)), static_cast<int>(rng.range(-40, 40)),
                      static_cast<int>(rng.range(0, 9)), rng.range(0.5f, 9.5f), static_cast<int>(rng.range(80, 400)));
        c.text(row, kFontPixel, 8, 10, 46 + i * 13.f, i == 4 ? ink : dim);
    }
    // The rock: a lumpy silhouette at the right, crosshairs on it, and lead lines ahead of its path.
    float rx = w * 0.7f, ry = h * 0.56f;
    std::vector<float> rock;
    for (int i = 0; i < 14; ++i) {
        float a = i / 14.f * kTau, d = 30 * rng.range(0.75f, 1.1f);
        rock.push_back(rx + std::cos(a) * d * 1.2f);
        rock.push_back(ry + std::sin(a) * d);
    }
    c.polygon(rock, hex(0x2a1e1a));
    rimLight(
        c, [&](float x, float y) { return sdPolygon(x, y, rock); }, {rx - 50, ry - 50, rx + 50, ry + 50}, -2.2f, 1.4f,
        ink, 0.7f);
    dashed(c, rx - 90, ry + 40, rx, ry, 3, 0.7f, dim); // where it came from
    for (int i = 1; i <= 3; ++i) {                     // where to aim: ahead of it
        float lx = rx + i * 26.f, ly = ry - i * 11.f;
        dashed(c, w * 0.42f, h * 0.92f, lx, ly, 3, 0.7f, withAlpha(ink, 0.8f - i * 0.15f));
        c.ring(lx, ly, 5, 0.8f, ink);
        c.text("L" + std::to_string(i), kFontPixel, 8, lx + 7, ly - 10, dim);
    }
    c.line(rx - 44, ry, rx + 44, ry, 0.6f, dim);
    c.line(rx, ry - 40, rx, ry + 40, 0.6f, dim);
    vignette(c, 0.4f);
}

void reflexModel(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // EIN's model of the Commander: wireframe hands over a trigger, and the timing under it.
    c.fill(solid(hex(0x06080a)));
    Color wire = hex(0xb8d8e0), mark = hex(0xff5a5a);
    // The trigger grip, in wireframe.
    float gx = w * 0.5f, gy = h * 0.44f;
    c.roundRect(gx - 20, gy - 10, 40, 60, 6, withAlpha(wire, 0.08f));
    for (int i = 0; i < 6; ++i)
        c.line(gx - 20, gy - 10 + i * 12.f, gx + 20, gy - 10 + i * 12.f, 0.5f, withAlpha(wire, 0.4f));
    c.line(gx - 20, gy - 10, gx - 20, gy + 50, 0.7f, wire);
    c.line(gx + 20, gy - 10, gx + 20, gy + 50, 0.7f, wire);
    c.ring(gx, gy - 14, 6, 1, mark); // the trigger itself
    // Two hands as meshes, cupped round the grip: an outline, two inner contours, and the model's cross-section
    // rings across the palm and fingers; a node at every knuckle.
    auto hand = [&](float cx, float cy, float side) {
        HandPose pose{cx, cy, 0.64f, 0.38f, 0.25f};
        auto local = [&](float x, float y) { // mirrored for the right hand: its thumb inwards too
            return std::pair{side > 0 ? x : 2 * cx - x, y};
        };
        auto sdf = [&](float x, float y) {
            auto [lx, ly] = local(x, y);
            return sdHand(lx, ly, pose);
        };
        Box box = handBounds(pose);
        if (side < 0)
            box = {2 * cx - box.x1, box.y0, 2 * cx - box.x0, box.y1};
        c.shape([&](float x, float y) { return sdf(x, y); }, box, solid(withAlpha(wire, 0.06f)));
        c.shape([&](float x, float y) { return std::fabs(sdf(x, y)) - 0.45f; }, box, solid(wire));
        for (float inset : {3.f, 6.f})
            c.shape([&](float x, float y) { return std::fabs(sdf(x, y) + inset) - 0.3f; }, box,
                    solid(withAlpha(wire, 0.35f)));
        float ca = std::cos(-pose.angle), sa = std::sin(-pose.angle);
        c.shape(
            [&](float x, float y) {
                auto [lx, ly] = local(x, y);
                float along = ((lx - cx) * sa + (ly - cy) * ca) / pose.s; // the hand's own up-down
                float ring = std::fabs(along - 9 * std::round(along / 9)) * pose.s - 0.3f;
                return std::max(sdf(x, y), ring);
            },
            box, solid(withAlpha(wire, 0.45f)));
        const float fx[] = {-27, -9, 9, 27};
        for (float f : fx) // knuckles, in the hand's frame, turned back to the screen
            for (float ky : {-30.f, -58.f}) {
                float x = cx + side * (f * ca + ky * sa) * pose.s, y = cy + (-f * sa + ky * ca) * pose.s;
                c.circle(x, y, 1.3f, wire);
            }
    };
    hand(gx - 54, gy + 12, 1);
    hand(gx + 54, gy + 12, -1);
    // The timing graph: eye open/closed over time, a blink just before every shot.
    float top = h * 0.74f, base = h * 0.9f;
    c.line(10, base, w - 10, base, 0.6f, withAlpha(wire, 0.4f));
    Rng rng(seed);
    float px = 10, py = top;
    for (float x = 10; x < w - 10; x += 2) {
        float phase = std::fmod(x - 10, 70.f);
        float y = phase > 52 && phase < 58 ? base - 2 : top + rng.range(-1, 1);
        c.line(px, py, x, y, 0.8f, wire);
        px = x, py = y;
        if (phase >= 52 && phase < 54) {
            c.text("BLINK", kFontPixel, 7, x, top - 12, mark, 0.5f);
            c.line(x + 10, top - 4, x + 10, base + 4, 0.6f, withAlpha(hex(0xffd84a), 0.8f)); // the shot
        }
    }
    c.text("SUBJECT: COMMANDER", kFontPixel, 9, 10, 8, wire);
    c.text("BLINK > FIRE  100%", kFontPixel, 9, w - 10, 8, mark, 1);
    bloom(c, 0.8f, 5, 0.4f);
    vignette(c, 0.4f);
}

void gunneryBoard(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // SARGE's gunnery board: an olive regulation board, stencilled header, a bar chart of scores by day, and
    // three small regulation gold stars.
    c.fill(linear(0, 0, hex(0x3a4228), 0, h, hex(0x262c1a)));
    mappedNoise(c, seed, 8, {{0.4f, rgb(0, 0, 0, 0)}, {0.8f, rgb(0, 0, 0, 0.15f)}}, 1);
    c.rect(8, 8, w - 16, h - 16, rgb(0, 0, 0, 0)); // keeps the margin
    Color paint = hex(0xe8e4c8);
    c.text("GUNNER: THE COMMANDER", kFontVegur, 16, w / 2, 14, paint, 0.5f);
    c.line(20, 38, w - 20, 38, 1.2f, paint);
    c.text("RANK: GUNNER", kFontPixel, 9, 20, 44, withAlpha(paint, 0.8f));
    c.text("LOG: DAY ONE", kFontPixel, 9, w - 20, 44, withAlpha(paint, 0.8f), 1);
    // The bars: shots on target per drill, stencilled.
    Rng rng(seed);
    float base = h - 40, x0 = 40, bw = 22;
    c.line(x0 - 8, base, w - 40, base, 1, paint);
    for (int i = 0; i < 10; ++i) {
        float v = std::clamp(0.2f + i * 0.06f + rng.range(-0.12f, 0.12f), 0.1f, 0.95f);
        float bh = v * (base - 80);
        c.rect(x0 + i * (bw + 10), base - bh, bw, bh, i == 9 ? hex(0xd8c86a) : withAlpha(paint, 0.7f));
        c.text(std::to_string(i + 1), kFontPixel, 8, x0 + i * (bw + 10) + bw / 2, base + 6, withAlpha(paint, 0.7f),
               0.5f);
    }
    // Three small gold stars, regulation size, in a row at the top right of the chart.
    for (int i = 0; i < 3; ++i) {
        float sx = w - 90 + i * 22.f, sy = 70;
        starShape(c, sx, sy, 8, hex(0xe8c040));
        starShape(c, sx - 1.5f, sy - 1.5f, 3, hex(0xfff0a0));
    }
    // Pins at the corners.
    for (auto [px, py] : {std::pair{12.f, 12.f}, {w - 12, 12.f}, {12.f, h - 12}, {w - 12, h - 12}})
        c.circle(px, py, 3, hex(0xa83a2a));
    vignette(c, 0.35f);
}

void edgeMap(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // The whole Drift on one chart: its glowing worlds at the left and middle, the dark beyond its edge, and
    // out there one enormous still shape, circled, where every line of the signal meets.
    c.fill(linear(0, 0, hex(0x081020), w, 0, hex(0x010204)));
    stars(c, seed, 0.25f, 0.4f);
    Color ink = hex(0x6ab4ff);
    Rng rng(seed);
    std::vector<std::pair<float, float>> worlds;
    for (int i = 0; i < 14; ++i) {
        float x = rng.range(w * 0.05f, w * 0.55f), y = rng.range(h * 0.1f, h * 0.9f), r = rng.range(2, 5);
        static const Color tints[] = {hex(0x8ad8ff), hex(0xffd890), hex(0xa8ff9a), hex(0xff9ad0)};
        c.glow(x, y, r * 4, tints[i % 4], 0.6f);
        c.circle(x, y, r, lighten(tints[i % 4], 0.3f));
        worlds.push_back({x, y});
    }
    for (float y = 0; y < h; y += 12) // the Drift's edge
        dashed(c, w * 0.62f + std::sin(y * 0.04f) * 8, y, w * 0.62f + std::sin((y + 12) * 0.04f) * 8, y + 12, 3, 0.7f,
               withAlpha(ink, 0.5f));
    c.text("EDGE OF THE DRIFT", kFontPixel, 8, w * 0.6f, h - 14, withAlpha(ink, 0.7f), 1);
    // The shape: a vast dark body only seen as the stars it hides, circled in red.
    float sx = w * 0.82f, sy = h * 0.46f;
    c.ellipse(sx, sy, 40, 28, hex(0x000000));
    rimLight(
        c, [&](float x, float y) { return sdEllipse(x, y, sx, sy, 40, 28); }, {sx - 50, sy - 40, sx + 50, sy + 40},
        -2.6f, 1.6f, hex(0x8aa8d8), 0.6f); // a cold edge where the Drift's light catches it
    // The signal's lines, from worlds across the chart, converging on it.
    for (size_t i = 0; i < worlds.size(); i += 2)
        dashed(c, worlds[i].first, worlds[i].second, sx, sy, 4, 0.6f, withAlpha(hex(0xff6a5a), 0.45f));
    c.ring(sx, sy, 48, 1.8f, hex(0xff4a3a));
    c.ring(sx, sy, 54, 0.6f, withAlpha(hex(0xff4a3a), 0.5f));
    bloom(c, 0.8f, 6, 0.4f);
    vignette(c, 0.4f);
}

void decoderBench(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // ROSIE's cluttered bench from above: the filter board in the middle, a kettle's element wired into it,
    // the phone-feed cable coming in, tools scattered round, and one green beat light.
    c.fill(linear(0, 0, hex(0x4a3a2a), w, h, hex(0x2a2018)));
    mappedNoise(c, seed, 20, {{0.3f, rgb(0, 0, 0, 0)}, {0.8f, rgb(0, 0, 0, 0.2f)}}, 1); // scorched, stained wood
    float bx = w * 0.5f, by = h * 0.5f;
    // The phone-feed cable snaking in from the left.
    std::vector<float> cable = {0, h * 0.3f, w * 0.15f, h * 0.22f, w * 0.25f, h * 0.4f, bx - 60, by - 10};
    for (size_t i = 0; i + 3 < cable.size(); i += 2)
        c.line(cable[i], cable[i + 1], cable[i + 2], cable[i + 3], 4, hex(0x1a1a1e));
    // The hand-soldered board: green, with blobs of solder and a few parts.
    c.roundRect(bx - 60, by - 36, 120, 72, 4, hex(0x1e5a32));
    Rng rng(seed);
    for (int i = 0; i < 40; ++i)
        c.circle(bx + rng.range(-54, 54), by + rng.range(-30, 30), 1.4f, hex(0xc8c8c0));
    for (int i = 0; i < 6; ++i)
        c.rect(bx + rng.range(-50, 30), by + rng.range(-28, 18), rng.range(8, 16), 5, hex(0x2a2a2a));
    for (int i = 0; i < 8; ++i) // its traces
        c.line(bx + rng.range(-55, 55), by + rng.range(-32, 32), bx + rng.range(-55, 55), by + rng.range(-32, 32), 0.6f,
               hex(0x4a9a5a));
    // The kettle's heating element coiled in the middle, wired in with crocodile clips.
    for (int i = 0; i < 4; ++i)
        c.ring(bx + 6, by, 8.f + i * 4, 1.4f, hex(0x9a9aa0));
    c.line(bx + 24, by, bx + 70, by + 30, 1.2f, hex(0xd83a2a));
    c.line(bx + 22, by + 6, bx + 80, by + 20, 1.2f, hex(0x1a1a1a));
    // Tools round it: a soldering iron, pliers, a screwdriver.
    c.line(w * 0.78f, h * 0.12f, w * 0.95f, h * 0.32f, 5, hex(0x3a6ad8));
    c.line(w * 0.72f, h * 0.04f, w * 0.78f, h * 0.12f, 1.6f, hex(0xb8b8b8));
    c.glow(w * 0.72f, h * 0.04f, 10, hex(0xff8a3a), 0.4f);
    c.line(w * 0.12f, h * 0.8f, w * 0.28f, h * 0.7f, 3, hex(0xd83a3a));
    c.line(w * 0.12f, h * 0.86f, w * 0.28f, h * 0.72f, 3, hex(0xd83a3a));
    c.line(w * 0.7f, h * 0.85f, w * 0.88f, h * 0.78f, 4, hex(0xe8c040));
    c.line(w * 0.88f, h * 0.78f, w * 0.95f, h * 0.76f, 1.4f, hex(0xc8c8c8));
    // The beat light: one green LED, on, the brightest thing on the bench.
    float lx = bx - 44, ly = by - 24;
    c.circle(lx, ly, 3, hex(0xaaffaa));
    c.glow(lx, ly, 26, hex(0x4aff6a), 0.9f);
    // A warm lamp from above right.
    c.glow(w * 0.8f, 0, w * 0.6f, hex(0xffd8a0), 0.15f);
    bloom(c, 0.85f, 6, 0.5f);
    vignette(c, 0.45f);
}

void beatWave(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // An audio display: the jingle's busy waveform on top, and below it, filtered out, one clean green line
    // of four beats, long and short, repeating like a heartbeat monitor.
    c.fill(solid(hex(0x030605)));
    Color grid = withAlpha(hex(0x4aff8a), 0.1f);
    for (float x = 0; x < w; x += 20)
        c.line(x, 0, x, h, 0.4f, grid);
    for (float y = 0; y < h; y += 20)
        c.line(0, y, w, y, 0.4f, grid);
    Rng rng(seed);
    float top = h * 0.26f;
    for (float x = 8; x < w - 8; x += 1.5f) { // the jingle: loud, dense, yellow
        float a = (0.5f + 0.5f * std::sin(x * 0.07f)) * rng.range(0.3f, 1) * 30;
        c.line(x, top - a, x, top + a, 0.8f, withAlpha(hex(0xffd84a), 0.7f));
    }
    c.text("IN: JINGLE", kFontPixel, 9, 8, 6, hex(0xffd84a));
    c.line(0, h * 0.5f, w, h * 0.5f, 0.6f, withAlpha(hex(0x4aff8a), 0.3f));
    c.text("FILTERED", kFontPixel, 9, 8, h * 0.5f + 6, hex(0x4aff8a));
    // The beat under it: long, short, short, long, then flat, over and over.
    float base = h * 0.78f, px = 8, py = base;
    static const float lengths[] = {14, 5, 5, 14};
    float x = 20;
    while (x < w - 30) {
        for (float len : lengths) {
            c.line(px, py, x, base, 1.2f, hex(0x6aff9a));
            c.line(x, base, x + 2, base - 34, 1.2f, hex(0x6aff9a));
            c.line(x + 2, base - 34, x + 2 + len, base - 34, 1.2f, hex(0x6aff9a));
            c.line(x + 2 + len, base - 34, x + 4 + len, base, 1.2f, hex(0x6aff9a));
            px = x + 4 + len, py = base;
            x = px + 6;
        }
        x += 30;
    }
    c.line(px, py, w - 8, base, 1.2f, hex(0x6aff9a));
    c.glow(px, base, 14, hex(0x6aff9a), 0.8f); // the trace's bright head
    bloom(c, 0.75f, 5, 0.5f);
    vignette(c, 0.35f);
}

void countMessage(Canvas& c, uint32_t)
{
    float w = c.width(), h = c.height();
    // A drill-code read-out, green on black: rows of long and short dashes, and the four words they spell.
    c.fill(solid(hex(0x020803)));
    Color ink = hex(0x6aff8a), dim = withAlpha(ink, 0.5f);
    c.text("DRILL CODE  DECODE", kFontPixel, 10, 10, 8, dim);
    // Each word as dashes (a made-up drill code: long and short marks), then the word under it.
    static const char* words[] = {"STILL.", "HERE.", "DON'T.", "COME."};
    for (int i = 0; i < 4; ++i) {
        float y = 34 + i * 26.f, x = 14;
        for (const char* p = words[i]; *p; ++p)
            for (int k = 0; k < 3; ++k) {
                bool longMark = ((*p >> k) & 1) != 0;
                float len = longMark ? 10 : 3;
                c.rect(x, y, len, 3, dim);
                x += len + 3;
                if (k == 2)
                    x += 6;
            }
    }
    float y0 = h * 0.56f;
    c.line(10, y0 - 8, w - 10, y0 - 8, 0.6f, dim);
    for (int i = 0; i < 4; ++i) // two words a line, either side of the middle
        c.text(words[i], kFontVegur, 22, w * 0.5f + (i % 2 ? 8.f : -8.f), y0 + (i / 2) * 28.f, ink, i % 2 ? 0.f : 1.f);
    for (float y = 0; y < h; y += 2)
        c.line(0, y, w, y, 0.5f, rgb(0, 0, 0, 0.25f));
    bloom(c, 0.7f, 5, 0.4f);
}

// The Throat as EIN first shows it: a vast violet-blue wormhole ringed by glowing gas, another sky glinting in
// its mouth, and beside it, marked in a bracket, the tiny Vantorel.
void throatMap(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.6f, cy = h * 0.46f;
    c.fill(solid(hex(0x030410)));
    stars(c, seed, 1.2f, 0.7f);
    nebula(c, seed + 1, hex(0x1a1040), hex(0x04081a), 140, 0.5f, 0);
    // The gas ring: noise swept round the mouth in a slow spiral, violet outside to hot blue-white at the lip.
    float R = h * 0.42f, tilt = 0.42f;
    c.each([&](float x, float y, Color u) {
        float dx = (x - cx) / R, dy = (y - cy) / (R * tilt);
        float r = std::hypot(dx, dy);
        if (r > 1.6f || r < 0.2f)
            return u;
        float a = std::atan2(dy, dx);
        float swirl = fbm(std::cos(a - r * 3.2f) * 2 + 4, std::sin(a - r * 3.2f) * 2 + 4 + r * 1.5f, seed + 5, 5);
        float band = std::exp(-std::pow((r - 0.9f) / 0.32f, 2)) * (0.45f + 0.9f * swirl);
        Color gas = ramp({{0, hex(0x2a1060)}, {0.4f, hex(0x7a3ad8)}, {0.7f, hex(0x5a9aff)}, {1, hex(0xe8f0ff)}},
                         std::clamp(band, 0.f, 1.f));
        float k = std::clamp(band, 0.f, 1.f);
        return Color{std::min(1.f, u.r + gas.r * k), std::min(1.f, u.g + gas.g * k), std::min(1.f, u.b + gas.b * k), 1};
    });
    // The mouth: dark, and through it a warmer, stranger sky, bent towards the rim.
    float mr = R * 0.5f;
    c.ellipse(cx, cy, mr, mr * tilt * 1.25f, radial(cx, cy, mr, hex(0x140a20), hex(0x05030a)));
    Rng rng(seed);
    for (int i = 0; i < 50; ++i) {
        float a = rng.range(0, kTau), d = std::sqrt(rng.uniform()) * 0.9f;
        float x = cx + std::cos(a) * d * mr, y = cy + std::sin(a) * d * mr * tilt * 1.25f;
        c.line(x, y, x - std::sin(a) * 2.5f * d, y + std::cos(a) * 1.2f * d, 0.8f, hex(0xffd8a8)); // stretched
    }
    c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, mr, mr * tilt * 1.25f)) - 1.5f; },
            {cx - mr - 4, cy - mr, cx + mr + 4, cy + mr}, solid(withAlpha(hex(0xdfe8ff), 0.8f)));
    // The ring's near side passes in front of the mouth: a thin bright arc across its lower half.
    c.shape([&](float x,
                float y) { return std::fabs(sdEllipse(x, y, cx, cy + R * 0.05f, R * 0.78f, R * tilt * 0.55f)) - 2; },
            {cx - R, cy, cx + R, cy + R},
            [&](float x, float) { return withAlpha(hex(0xbfd8ff), 0.55f * (1 - std::fabs(x - cx) / (R * 0.8f))); });
    // The Vantorel, tiny, lower left, in a navigation bracket.
    float vx = w * 0.16f, vy = h * 0.76f;
    c.polygon({vx - 6, vy + 1, vx - 2, vy - 2, vx + 5, vy - 1.5f, vx + 7, vy + 0.5f, vx + 3, vy + 2.5f, vx - 4, vy + 3},
              hex(0xcfd6e0));
    c.glow(vx - 6, vy + 1, 6, hex(0xff9a3c), 0.8f);
    Color nav = hex(0x5fd4ff);
    for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f}) {
            c.line(vx + sx * 14, vy + sy * 10, vx + sx * 8, vy + sy * 10, 1, nav);
            c.line(vx + sx * 14, vy + sy * 10, vx + sx * 14, vy + sy * 5, 1, nav);
        }
    c.text("VANTOREL", kFontPixel, 14, vx + 18, vy + 6, nav);
    c.line(vx + 14, vy - 10, cx - R * 0.9f, cy + R * 0.2f, 0.5f, withAlpha(nav, 0.3f));
    bloom(c, 0.55f, 14, 0.7f);
    vignette(c, 0.4f);
}

// The sensors' first plot: the Vantorel's orbit, dotted by the years, spiralling slowly into the Throat; a red
// arc where the tide stops letting go. Drawn on a tilted plane, so the spiral reads as a fall.
void throatTide(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.62f, cy = h * 0.5f, tilt = 0.5f;
    c.fill(linear(0, 0, hex(0x041018), 0, h, hex(0x020a10)));
    Color plot = hex(0x5fd4ff), warn = hex(0xff4a3a);
    // The tide's contours, crowding towards the Throat.
    for (int i = 1; i <= 9; ++i) {
        float r = 14 * std::pow(1.32f, static_cast<float>(i));
        c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, r, r * tilt)) - 0.4f; }, {0, 0, w, h},
                solid(withAlpha(plot, 0.1f + 0.025f * (9 - i))));
    }
    // The Throat: a violet knot at the middle of the plot.
    c.glow(cx, cy, 60, hex(0x8a5aff), 0.7f);
    c.ellipse(cx, cy, 12, 12 * tilt, hex(0x140828));
    c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, 12, 12 * tilt)) - 1; }, {0, 0, w, h},
            solid(hex(0xd8b8ff)));
    c.text("THROAT", kFontPixel, 14, cx + 16, cy - 2, hex(0xd8b8ff));
    // The red arc: past it, nothing climbs back out.
    float lr = 62;
    c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, lr, lr * tilt)) - 1.6f; }, {0, 0, w, h},
            [&](float x, float y) {
                float a = std::atan2((y - cy) / tilt, x - cx);
                return withAlpha(warn, (a < -0.3f || a > 2.6f) ? 0.95f : 0.25f);
            });
    c.text("TIDE LIMIT", kFontPixel, 14, cx - lr - 4, cy - lr * tilt - 16, warn, 0.5f);
    // The orbit: a dot a year, spiralling in, each turn tighter; the ship at the newest dot.
    float px = 0, py = 0;
    for (int k = 0; k <= 62; ++k) {
        float t = k / 62.f, a = -1.58f + t * 11, r = 175 - t * 80;
        px = cx + std::cos(a) * r;
        py = cy + std::sin(a) * r * tilt;
        c.circle(px, py, 0.8f + t * 1.2f, withAlpha(plot, 0.3f + 0.6f * t));
    }
    // Where it goes next, if nobody moves: dashed, into the middle.
    float qx = px, qy = py;
    for (int k = 1; k <= 30; ++k) {
        float t = k / 30.f, a = -1.58f + 11 + t * 5, r = 95 * (1 - t) + 12 * t;
        float nx = cx + std::cos(a) * r, ny = cy + std::sin(a) * r * tilt;
        if (k % 2)
            c.line(qx, qy, nx, ny, 1, withAlpha(warn, 0.7f));
        qx = nx;
        qy = ny;
    }
    c.circle(px, py, 4, hex(0xffe060));
    c.ring(px, py, 9, 1, hex(0xffe060));
    c.glow(px, py, 20, hex(0xffe060), 0.6f);
    c.text("VANTOREL", kFontPixel, 14, px, py + 12, hex(0xffe060), 0.5f);
    c.text("TACTICAL  -  TIDE PLOT", kFontPixel, 14, 10, 6, withAlpha(plot, 0.8f));
    (void)seed;
    bloom(c, 0.6f, 8, 0.5f);
    vignette(c, 0.35f);
}

// The plot to the beacon: the Vantorel a yellow dot on the left, the beacon's small red ring pulsing on the
// right, and squarely between them one lumpy grey moon made of scrap, the straight line through it dashed.
void beaconMap(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), y = h * 0.52f;
    c.fill(solid(hex(0x030610)));
    stars(c, seed, 0.8f, 0.45f);
    chartGrid(c, 32, rgb(0.4f, 0.8f, 1, 0.07f));
    float vx = w * 0.12f, bx = w * 0.88f, mx = w * 0.52f, mr = 52;
    // The straight line, solid up to the moon and dashed through it and beyond.
    c.line(vx, y, mx - mr - 4, y, 1.2f, withAlpha(hex(0xffe060), 0.7f));
    dashed(c, mx + mr + 4, y, bx, y, 5, 1.2f, withAlpha(hex(0xffe060), 0.5f));
    // The moon of scrap: a lumpy grey disc of plates and wreck-ends.
    Rng rng(seed);
    std::vector<float> lump;
    for (int i = 0; i < 18; ++i) {
        float a = i * kTau / 18, r = mr * rng.range(0.85f, 1.08f);
        lump.push_back(mx + std::cos(a) * r);
        lump.push_back(y + std::sin(a) * r);
    }
    c.polygon(lump, radial(mx - 18, y - 18, mr * 1.6f, hex(0x8a8e96), hex(0x2a2c32)));
    for (int i = 0; i < 26; ++i) { // the junk it is made of
        float a = rng.range(0, kTau), d = std::sqrt(rng.uniform()) * mr * 0.85f;
        float x = mx + std::cos(a) * d, yy = y + std::sin(a) * d, s = rng.range(3, 9);
        c.rect(x - s / 2, yy - s / 3, s, s * 0.6f, rng.chance(0.5f) ? hex(0x5a5e66) : hex(0x9a9ea6));
    }
    c.text("SCRAP MOON", kFontPixel, 14, mx, y + mr + 8, hex(0xb8bcc4), 0.5f);
    // The ship and the beacon.
    c.circle(vx, y, 5, hex(0xffe060));
    c.glow(vx, y, 20, hex(0xffe060), 0.6f);
    c.text("VANTOREL", kFontPixel, 14, vx, y + 12, hex(0xffe060), 0.5f);
    for (int i = 0; i < 3; ++i)
        c.shape([&](float x, float yy) { return std::fabs(sdCircle(x, yy, bx, y, 6 + i * 7.f)) - 1; },
                {bx - 30, y - 30, bx + 30, y + 30}, solid(withAlpha(hex(0xff4a3a), 0.9f - i * 0.28f)));
    c.circle(bx, y, 3, hex(0xff8a7a));
    c.text("BEACON", kFontPixel, 14, bx, y + 30, hex(0xff6a5a), 0.5f);
    bloom(c, 0.6f, 8, 0.5f);
    vignette(c, 0.35f);
}

} // namespace

void addChartPictures(std::map<std::string, StoryPainter>& table)
{
    table.insert({
        {"decoyMap", decoyMap},
        {"falseMap", falseMap},
        {"traceMap", traceMap},
        {"scoreTrace", scoreTrace},
        {"starChart", starChart},
        {"targetingPacket", targetingPacket},
        {"reflexModel", reflexModel},
        {"gunneryBoard", gunneryBoard},
        {"edgeMap", edgeMap},
        {"decoderBench", decoderBench},
        {"beatWave", beatWave},
        {"countMessage", countMessage},
        {"throatMap", throatMap},
        {"throatTide", throatTide},
        {"beaconMap", beaconMap},
    });
}

} // namespace assetgen
