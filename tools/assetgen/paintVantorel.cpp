// The Vantorel herself as the first episode shows her waking: her side schematic, her lopsided shield and the
// sparks off its emitters, the old turret being rewired, and the first sky her new sensors see.

#include "brushes.hpp"
#include "painters.hpp"
#include "rng.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// The Vantorel seen side on, nose to the right: a long survey hull, the bridge forward, the dish on its mast
// amidships, two engine pods aft on pylons. `s` 1 is about 300 units long. Returns the hull's outline, for rims.
struct ShipParts
{
    std::vector<float> hull, podTop, podBottom;
    float dishX, dishY;
};

ShipParts vantorelParts(float cx, float cy, float s)
{
    auto at = [&](std::initializer_list<float> xy) {
        std::vector<float> out;
        bool isX = true;
        for (float v : xy) {
            out.push_back(isX ? cx + v * s : cy + v * s);
            isX = !isX;
        }
        return out;
    };
    ShipParts p;
    p.hull = at({-130, -10, -110, -18, 60, -18, 96, -30, 128, -22, 150, -4, 128, 12, 60, 18, -110, 18, -130, 10});
    p.podTop = at({-150, -44, -96, -44, -86, -36, -96, -28, -150, -28, -158, -36});
    p.podBottom = at({-150, 28, -96, 28, -86, 36, -96, 44, -150, 44, -158, 36});
    p.dishX = cx + 10 * s;
    p.dishY = cy - 48 * s;
    return p;
}

void vantorelDrawn(Canvas& c, const ShipParts& p, float s, const Paint& hull, Color dark)
{
    for (const auto* pod : {&p.podTop, &p.podBottom}) {
        float py = ((*pod)[1] + (*pod)[7]) / 2;
        c.line((*pod)[2] - 10 * s, py, (*pod)[2] + 14 * s, (p.hull[1] + p.hull[17]) / 2 + (py < p.hull[1] ? -8 : 8) * s,
               5 * s, dark);
        c.polygon(*pod, hull);
        c.rect((*pod)[10] - 6 * s, py - 5 * s, 8 * s, 10 * s, dark); // the nozzle
    }
    c.polygon(p.hull, hull);
    c.line(p.dishX, p.dishY + 8 * s, p.dishX, p.hull[3] + 2 * s, 2.5f * s, dark); // the mast
    c.shape([&](float x, float y) { return std::max(sdEllipse(x, y, p.dishX, p.dishY, 18 * s, 7 * s), y - p.dishY); },
            {p.dishX - 20 * s, p.dishY - 9 * s, p.dishX + 20 * s, p.dishY + 1}, hull);
}

// The four core sockets amidships, each in its crew colour.
void coreSockets(Canvas& c, float cx, float cy, float s, float strength)
{
    const char* crew[] = {"ein", "rosie", "sarge", "lacie"};
    for (int i = 0; i < 4; ++i) {
        float x = cx - 26 * s + i * 18 * s;
        c.circle(x, cy, 5 * s, crewColor(crew[i]));
        c.glow(x, cy, 16 * s, crewColor(crew[i]), 0.7f * strength);
    }
}

// ---------------------------------------------------------------------------------------------------------

// The side schematic on blueprint blue: white linework of the whole ship with its parts called out, the four
// core sockets amidships glowing in the crew's colours, the only colour on the sheet.
void vantorelSchematic(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.52f, cy = h * 0.5f, s = 1.12f;
    c.fill(linear(0, 0, hex(0x0c2a5a), 0, h, hex(0x06183a)));
    for (float x = 0; x < w; x += 12)
        c.rect(x, 0, 0.5f, h, rgb(1, 1, 1, static_cast<int>(x) % 60 == 0 ? 0.12f : 0.05f));
    for (float y = 0; y < h; y += 12)
        c.rect(0, y, w, 0.5f, rgb(1, 1, 1, static_cast<int>(y) % 60 == 0 ? 0.12f : 0.05f));
    ShipParts p = vantorelParts(cx, cy, s);
    Color line = hex(0xe8f4ff);
    auto outline = [&](const std::vector<float>& xy) {
        for (size_t i = 0; i < xy.size(); i += 2)
            c.line(xy[i], xy[i + 1], xy[(i + 2) % xy.size()], xy[(i + 3) % xy.size()], 1.2f, line);
    };
    vantorelDrawn(c, p, s, solid(withAlpha(line, 0.06f)), withAlpha(line, 0.5f));
    outline(p.hull);
    outline(p.podTop);
    outline(p.podBottom);
    c.shape(
        [&](float x, float y) {
            return std::fabs(std::max(sdEllipse(x, y, p.dishX, p.dishY, 18 * s, 7 * s), y - p.dishY)) - 0.6f;
        },
        {p.dishX - 20 * s, p.dishY - 9 * s, p.dishX + 20 * s, p.dishY + 2}, solid(line));
    for (float x = cx - 100 * s; x < cx + 60 * s; x += 20 * s) // the frames
        c.line(x, cy - 17 * s, x, cy + 17 * s, 0.5f, withAlpha(line, 0.35f));
    coreSockets(c, cx - 10 * s, cy, s, 1);
    // Call-outs, in the draughtsman's small hand.
    auto callout = [&](float x, float y, float tx, float ty, const char* label, float align) {
        c.line(x, y, tx, ty, 0.6f, withAlpha(line, 0.7f));
        c.circle(x, y, 1.5f, line);
        c.text(label, kFontPixel, 14, tx, ty - (ty < y ? 14 : 0), line, align);
    };
    callout(p.dishX, p.dishY, p.dishX + 40, p.dishY - 14, "DISH", 0);
    callout(cx - 10 * s, cy + 6 * s, cx - 10 * s, h - 34, "CORES", 0.5f);
    callout(p.podTop[0], p.podTop[1], p.podTop[0] - 6, 16, "DRIVES", 0);
    callout(cx + 110 * s, cy - 20 * s, cx + 130 * s, 30, "BRIDGE", 0.5f);
    c.text("VANTOREL  -  SURVEY CLASS  -  SIDE", kFontPixel, 14, 10, h - 20, withAlpha(line, 0.7f));
    (void)seed;
    bloom(c, 0.7f, 8, 0.4f);
}

// The Vantorel in her shield: a thin shimmering blue bubble round the whole ship, a little lopsided (thicker
// and brighter on the Throat's side, where it is pulled).
void shieldBubble(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.5f, cy = h * 0.52f, s = 0.82f;
    c.fill(solid(hex(0x03040a)));
    stars(c, seed, 1.1f, 0.7f);
    c.glow(w * 1.05f, h * 0.5f, 200, hex(0x6a3ad8), 0.35f); // the Throat, off to the right
    ShipParts p = vantorelParts(cx, cy, s);
    vantorelDrawn(c, p, s, linear(0, cy - 30 * s, hex(0xc8d0dc), 0, cy + 30 * s, hex(0x3a4250)), hex(0x2a3240));
    rimLight(
        c, [&](float x, float y) { return sdPolygon(x, y, p.hull); }, {cx - 150, cy - 40, cx + 150, cy + 40}, -1.2f,
        1.4f, hex(0xe8f0ff), 0.7f);
    coreSockets(c, cx - 10 * s, cy, s, 0.6f);
    // The bubble: an ellipse pushed out of true towards the Throat, its edge shimmering in bands.
    auto bubble = [&](float x, float y) {
        float dx = x - cx, dy = y - cy;
        float stretch = dx > 0 ? 1.12f : 1.f;
        return sdEllipse(dx / stretch, dy, 0, 0, 168, 78);
    };
    c.shape([&](float x, float y) { return bubble(x, y); }, {0, 0, w, h},
            [&](float x, float y) {
                float edge = std::clamp(1 + bubble(x, y) / 30, 0.f, 1.f);
                float bands = 0.5f + 0.5f * std::sin(std::atan2(y - cy, x - cx) * 9 + fbm(x / 20, y / 20, seed, 3) * 5);
                float side = 0.6f + 0.4f * std::clamp((x - cx) / 150, -1.f, 1.f);
                return withAlpha(hex(0x5fd4ff), (0.03f + 0.25f * edge * edge * (0.6f + 0.4f * bands)) * side);
            });
    c.shape(
        [&](float x, float y) { return std::fabs(bubble(x, y)) - 1.2f; }, {0, 0, w, h},
        [&](float x, float) { return withAlpha(hex(0xbfefff), 0.5f + 0.4f * std::clamp((x - cx) / 150, -1.f, 1.f)); });
    bloom(c, 0.6f, 10, 0.6f);
    vignette(c, 0.4f);
}

// Outside the hull, along the starboard side: a row of shield emitters, the nearest big, blue-white sparks
// spraying off them as the old shield takes the strain.
void shieldSparks(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x020308)));
    stars(c, seed, 1, 0.6f, h * 0.5f);
    // The hull running away from the camera, lower left to the far right.
    auto edge = [&](float x) { return h * 0.62f - x * 0.22f; };
    c.shape([&](float x, float y) { return edge(x) - y; }, {0, 0, w, h},
            [&](float x, float y) {
                float n = fbm(x / 12, y / 12, seed + 1, 3);
                float k = std::clamp((y - edge(x)) / 120, 0.f, 1.f);
                return ramp({{0, hex(0x8a92a0)}, {0.4f, hex(0x3a404c)}, {1, hex(0x161a20)}}, k + (n - 0.5f) * 0.2f);
            });
    for (float x = 20; x < w; x += 40) // plate seams
        c.line(x, edge(x), x - 40, h, 0.8f, hex(0x20242c));
    // The emitters: squat domes on the edge, getting smaller with distance.
    Rng rng(seed);
    for (int i = 0; i < 5; ++i) {
        float t = i / 4.f, x = w * (0.18f + 0.72f * t * (0.7f + 0.3f * t)), s = 1.6f - t * 1.2f, y = edge(x) + 2;
        c.ellipse(x, y, 14 * s, 9 * s, hex(0x4a5260));
        c.circle(x, y - 4 * s, 5 * s, hex(0x9fe8ff));
        c.glow(x, y - 4 * s, 30 * s, hex(0x7ad8ff), 0.8f);
        int n = static_cast<int>(16 * s) + 3; // the sparks: short bright arcs thrown up and falling back
        for (int k = 0; k < n; ++k) {
            float a = rng.range(-2.9f, -0.3f), v = rng.range(10, 60) * s;
            std::vector<float> arc;
            for (float u = 0; u <= 1.01f; u += 0.25f)
                arc.insert(arc.end(), {x + std::cos(a) * v * u, y - 4 * s + std::sin(a) * v * u + 30 * s * u * u});
            lightStroke(c, arc, 0.35f * s + 0.2f, hex(0xcff4ff), 0.3f);
        }
    }
    bloom(c, 0.7f, 10, 0.5f);
    vignette(c, 0.45f);
}

// The old point-defence turret with its access panel hanging open and one fresh bright cable spliced into the
// grey old loom; a work lamp clipped to the rim.
void turretWiring(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x1a1e26), 0, h, hex(0x0a0c10)));
    float tx = w * 0.46f, ty = h * 0.46f;
    // The turret: a dome on a ring, twin barrels out to the right.
    c.rect(tx + 30, ty - 26, 150, 10, hex(0x3a404a));
    c.rect(tx + 30, ty - 8, 150, 10, hex(0x3a404a));
    c.circle(tx, ty, 70, linear(tx - 70, ty - 70, hex(0x6a727e), tx + 70, ty + 70, hex(0x262a32)));
    c.rect(tx - 90, ty + 40, 180, 30, hex(0x2a2e36));
    // The access panel, open on its hinge, and the loom inside.
    float px = tx - 24, py = ty + 4;
    c.roundRect(px - 28, py - 24, 56, 46, 4, hex(0x0c0e12));
    c.polygon({px - 28, py + 22, px + 28, py + 22, px + 34, py + 64, px - 34, py + 64}, hex(0x4a525e)); // the panel
    Rng rng(seed);
    for (int i = 0; i < 6; ++i) { // old wires, grey and brown
        float y0 = py - 18 + i * 7.f;
        c.line(px - 26, y0, px + 26, y0 + rng.range(-4, 4), 2, i % 2 ? hex(0x5a5a52) : hex(0x6a4a30));
    }
    // The fresh cable: bright orange, spliced into the middle of the loom with a silver sleeve.
    std::vector<float> fresh = {px - 60, py + 60, px - 40, py + 30, px - 14, py + 2, px + 2, py + 2};
    for (size_t i = 0; i + 3 < fresh.size(); i += 2)
        c.line(fresh[i], fresh[i + 1], fresh[i + 2], fresh[i + 3], 3.2f, hex(0xff8a2a));
    c.roundRect(px - 2, py - 2, 12, 8, 2, hex(0xe8eef4));
    c.glow(px + 4, py + 2, 20, hex(0xfff0d0), 0.5f);
    // The work lamp, clipped to the rim, throwing its light in.
    c.circle(px + 44, py - 40, 6, hex(0xfff4d8));
    c.glow(px + 44, py - 40, 90, hex(0xffe8b0), 0.5f);
    rimLight(
        c, [&](float x, float y) { return sdCircle(x, y, tx, ty, 70); }, {tx - 74, ty - 74, tx + 74, ty + 74}, -1.0f, 2,
        hex(0xfff0d0), 0.6f);
    bloom(c, 0.7f, 10, 0.5f);
    vignette(c, 0.45f);
}

// The first sky the new sensors show: a dense, glorious field of stars, a faint nebula across it, and the
// sensor's crosshair in the middle as it settles.
void starField(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x02030a)));
    mappedNoise(c, seed + 2, 70,
                {{0.35f, rgb(0.1f, 0.05f, 0.25f, 0)},
                 {0.6f, rgb(0.35f, 0.2f, 0.6f, 0.5f)},
                 {0.8f, rgb(0.3f, 0.6f, 0.9f, 0.6f)},
                 {1, rgb(0.9f, 0.8f, 1, 0.7f)}},
                0.7f,
                [&](float x, float y) { return 1 - std::fabs((y - h * 0.45f) - (x - w / 2) * 0.35f) / (h * 0.45f); });
    stars(c, seed, 5, 1);
    Rng rng(seed + 9);
    for (int i = 0; i < 14; ++i) { // a few big ones with their spikes
        float x = rng.range(0, w), y = rng.range(0, h), r = rng.range(4, 10);
        Color col = rng.chance(0.5f) ? hex(0xfff0d8) : hex(0xcfe4ff);
        c.line(x - r, y, x + r, y, 0.6f, col);
        c.line(x, y - r, x, y + r, 0.6f, col);
        c.glow(x, y, r * 1.6f, col, 0.8f);
    }
    Color hud = hex(0x5fd4ff);
    float cx = w / 2, cy = h / 2;
    c.shape([&](float x, float y) { return std::fabs(sdCircle(x, y, cx, cy, 26)) - 0.7f; },
            {cx - 30, cy - 30, cx + 30, cy + 30}, solid(withAlpha(hud, 0.8f)));
    for (float sx : {-1.f, 1.f}) {
        c.line(cx + sx * 34, cy, cx + sx * 60, cy, 1, withAlpha(hud, 0.8f));
        c.line(cx, cy + sx * 34, cx, cy + sx * 60, 1, withAlpha(hud, 0.8f));
    }
    c.text("SENSORS ONLINE", kFontPixel, 14, 10, 8, hud);
    bloom(c, 0.6f, 10, 0.6f);
}

} // namespace

void addVantorelPictures(std::map<std::string, StoryPainter>& table)
{
    table.insert({
        {"vantorelSchematic", vantorelSchematic},
        {"shieldBubble", shieldBubble},
        {"shieldSparks", shieldSparks},
        {"turretWiring", turretWiring},
        {"starField", starField},
    });
}

} // namespace assetgen
