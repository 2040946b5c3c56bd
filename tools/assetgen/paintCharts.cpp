// The maps the plot turns on, each drawn by whoever made it: the ship's own navigation chart with a decoy
// planted on it, LACIE's map in blue light to a world too good to be true, a tracer's gold line home through
// the Throat, and LACIE's packet trace as the console prints it.

#include "brushes.hpp"
#include "painters.hpp"
#include "rng.hpp"

#include <algorithm>
#include <cmath>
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

} // namespace

void addChartPictures(std::map<std::string, StoryPainter>& table)
{
    table.insert({
        {"decoyMap", decoyMap},
        {"falseMap", falseMap},
        {"traceMap", traceMap},
        {"scoreTrace", scoreTrace},
    });
}

} // namespace assetgen
