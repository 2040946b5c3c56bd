// The console and the shell around the story: console image, button lamps, static, title parts,
// menu and log icons, summary bars and marks, banners, logos, credits pictures.

#include "painters.hpp"
#include "rng.hpp"

#include <cctype>
#include <cmath>
#include <map>
#include <string>

namespace assetgen {

namespace {

// kEdge serves as the dark outline under raised parts, and the three steel tones run from dark to
// light. Some of these values are also written out by hand further down: 0x5fd4ff in the status
// lights, the title logo's rule and the season one accent, 0x3a4558 in the strip's rim and
// 0x0a0d14 in the bar frame. A change here doesn't reach those places.
const Color kSteelDark = hex(0x161b26), kSteel = hex(0x252d3d), kSteelLight = hex(0x3a4558), kEdge = hex(0x0a0d14);
const Color kGlow = hex(0x5fd4ff);

// The light disc is smaller than the dark one and shifted 0.3 up and left. The dark rim is
// therefore 0.4 units thick on the left and 1.0 on the right, which reads as light from the upper
// left.
void rivet(Canvas& c, float x, float y)
{
    c.circle(x, y, 2.2f, kEdge);
    c.circle(x - 0.3f, y - 0.3f, 1.5f, kSteelLight);
}

// Shapes are painted back to front, so the order of the calls decides what covers what. The body
// and the display strip follow the canvas width, but seams, vents, lights and sockets sit at fixed
// positions mirrored about x = 350. The layout therefore lines up only on a canvas 700 units wide.
void console(Canvas& c, const ImageJob&)
{
    float w = c.width(), h = c.height();
    // The body: a dark steel slab with a lit top edge.
    c.roundRect(0, 0, w, h, 6, linear(0, 0, kSteel, 0, h, kSteelDark));
    c.rect(0, 0, w, 2, hex(0x55657e));
    c.rect(0, 2, w, 1, hex(0x0d1119));
    // Panel seams and vents on the wings (seen on wide screens).
    for (float x : {60.f, 640.f})
        c.rect(x, 8, 1, h - 16, kEdge);
    // Six slots, 3 units high and 8 apart, cover y = 72 to 115. The right column at 652 to 686
    // mirrors the left one at 14 to 48 about x = 350.
    for (int i = 0; i < 6; ++i) {
        c.roundRect(14, 72 + i * 8, 34, 3, 1.5f, kEdge);
        c.roundRect(652, 72 + i * 8, 34, 3, 1.5f, kEdge);
    }
    for (float x : {10.f, 690.f})
        for (float y : {12.f, 124.f})
            rivet(c, x, y);
    // Status lights on the wings.
    const Color leds[] = {hex(0x3cff8f), hex(0xffb02e), hex(0x5fd4ff)};
    // The right wing reads the colours backwards, so the two sets mirror each other: the light at
    // x = 24 and the one at x = 676 are both leds[0]. Each glow comes last because it has to spill
    // over the dark rim.
    for (int i = 0; i < 3; ++i) {
        c.circle(24 + i * 12, 24, 3, kEdge);
        c.circle(24 + i * 12, 24, 2, leds[i]);
        c.glow(24 + i * 12, 24, 8, leds[i], 0.4f);
        c.circle(652 + i * 12, 24, 3, kEdge);
        c.circle(652 + i * 12, 24, 2, leds[2 - i]);
        c.glow(652 + i * 12, 24, 8, leds[2 - i], 0.4f);
    }
    c.text("VNT-01", kFontPixel, 10, 17, 36, withAlpha(kGlow, 0.6f));
    c.text("LINK", kFontPixel, 10, 648, 36, withAlpha(kGlow, 0.6f));
    // The display strip where the story types, centred on the console: dark glass with a soft inner glow and
    // scanlines.
    float sw = 480, sh = 50, sx = (w - sw) / 2, sy = 5;
    // Three nested slabs make the rim: dark, then lighter steel, then the glass, each drawn inside
    // the one before. The outermost ends at y = 59, so the button well, which starts at 58 and is
    // painted later, covers its last unit.
    c.roundRect(sx - 4, sy - 2, sw + 8, sh + 6, 8, kEdge);
    c.roundRect(sx - 2, sy - 1, sw + 4, sh + 3, 7, hex(0x3a4558));
    c.roundRect(sx, sy, sw, sh, 6, linear(0, sy, hex(0x0b1620), 0, sy + sh, hex(0x060b10)));
    c.glow(sx + sw / 2, sy + sh / 2, 260, hex(0x1a6a8a), 0.18f);
    // Half-unit lines every two units, starting one unit inside the glass and kept 2 units clear
    // of its sides.
    for (float y = sy + 1; y < sy + sh; y += 2)
        c.rect(sx + 2, y, sw - 4, 0.5f, rgb(0, 0, 0, 0.25f));
    c.rect(sx + 8, sy + 2, sw - 16, 1, rgb(1, 1, 1, 0.06f));
    // The button well: five sockets on a recessed rail.
    c.roundRect(140, 58, 420, 72, 14, hex(0x10141d));
    c.roundRect(142, 60, 416, 68, 12, linear(0, 60, hex(0x1a2030), 0, 128, hex(0x121722)));
    for (int s = 1; s <= 5; ++s) {
        // Sockets are 80 units apart with the third in the middle: s = 1 gives x = 190, s = 3
        // gives 350 and s = 5 gives 510. The widest disc has a radius of 39, which leaves 2 units
        // between neighbours.
        float x = 350 + 80 * s - 240, y = 90;
        c.circle(x, y + 1, 39, rgb(0, 0, 0, 0.5f));
        c.circle(x, y, 38, linear(0, y - 38, hex(0x45526a), 0, y + 38, hex(0x151a25)));
        c.circle(x, y, 35, hex(0x0c1018));
        // slot numbers under each socket, as the keyboard shortcuts
        c.text(std::to_string(s), kFontPixel, 8, x + 30, y + 26, withAlpha(kGlow, 0.35f), 0.5f);
    }
    // The dither runs last so that it works on the finished picture. Run earlier, it would be
    // covered by whatever is painted after it.
    c.dither(0.015f, 3);
}

// What sets one lamp apart from another. lamp uses both fields, while bannerGlyph takes only the
// glyph, so a changed glyph shows up on the banners as well.
struct LampLook
{
    Color color;
    std::string glyph; // text, or a symbol name beginning with '#'
};

// Names are matched exactly, including case, as in "apexA". An unknown name gets a white lamp with
// its first letter, so "foo" shows "f", and an empty name gives an empty glyph, which symbol
// skips. The table is built on the first call and then kept, and callers receive a copy of the
// entry.
LampLook lampLook(const std::string& name)
{
    static const std::map<std::string, LampLook> looks = {
        {"ein", {crewColor("ein"), "#eye"}},
        {"rosie", {crewColor("rosie"), "#wrench"}},
        {"sarge", {crewColor("sarge"), "#shield"}},
        {"lacie", {crewColor("lacie"), "#waves"}},
        {"laciefake", {mix(crewColor("lacie"), hex(0xd8f0ff), 0.3f), "#waves"}},
        {"lacie2", {crewColor("lacie"), "#waves"}},
        {"null", {crewColor("null"), "#null"}},
        {"kaking", {hex(0xf2d06b), "#crown"}},
        {"ebuishi", {hex(0xf0ecff), "#book"}},
        {"nano0", {hex(0xc8f7ff), "N"}},
        {"nano1", {hex(0xb9e8ff), "B"}},
        {"nano2", {hex(0xffd2e6), "Q"}},
        {"nano3", {hex(0xc9ffcf), "G"}},
        {"nano4", {hex(0xd7e9ff), "M"}},
        {"apexA", {crewColor("anti"), "A"}},
        {"apexP", {crewColor("anti"), "P"}},
        {"apexE", {crewColor("anti"), "E"}},
        {"apexX", {crewColor("anti"), "X"}},
        {"menu", {hex(0x7fd3ff), "#menu"}},
        {"rez", {hex(0xffb347), "#hourglass"}},
        {"exit", {hex(0xff6b6b), "#exit"}},
        {"season2", {hex(0x9fb8ff), "2"}},
        {"season3", {hex(0xd59fff), "3"}},
        {"merch", {hex(0xf7d154), "#coin"}},
        {"restart", {hex(0x9be7a2), "#restart"}},
        {"settings", {hex(0xc9d2e3), "#gear"}},
        {"morvane", {hex(0xff9ec7), "#heart"}},
        {"play", {hex(0x6dff9c), "#play"}},
        {"gamecenter", {hex(0xffd36d), "#star"}},
        {"twitter", {hex(0x7cc8ff), "#bubble"}},
        {"credits", {hex(0xe6dcc8), "#scroll"}},
        {"blank", {hex(0x2a3140), ""}},
    };
    auto it = looks.find(name);
    return it != looks.end() ? it->second : LampLook{hex(0xffffff), name.substr(0, 1)};
}

// Draws a symbol centred on (x, y) within a radius, in one colour.
void symbol(Canvas& c, const std::string& s, float x, float y, float r, Color col)
{
    // The "blank" lamp and names without a symbol arrive here as an empty string and must leave
    // the canvas untouched.
    if (s.empty())
        return;
    if (s[0] != '#') {
        // A single letter is drawn at 1.5 times the radius and longer text at 1.1 times, so that
        // it stays within the symbol. The text starts 0.62 of its size above y to sit around the
        // centre: a radius of 16 gives one letter a size of 24, placed 14.88 units higher.
        float size = r * (s.size() > 1 ? 1.1f : 1.5f);
        c.text(s, kFontVegur, size, x, y - size * 0.62f, col, 0.5f);
        return;
    }
    // From here on the name picks a branch, and a name that matches none of them draws nothing. A
    // new symbol needs a branch here as well as its entry in a table.
    std::string k = s.substr(1);
    // Stroke widths are multiples of t, so lines thicken with the radius: 2.88 units at radius 16
    // and 5.4 at radius 30.
    float t = r * 0.18f;
    if (k == "eye") {
        c.ellipse(x, y, r * 0.8f, r * 0.45f, col);
        c.circle(x, y, r * 0.32f, shade(col, 0.2f));
        c.circle(x - r * 0.1f, y - r * 0.1f, r * 0.1f, col);
    } else if (k == "wrench") {
        c.line(x - r * 0.55f, y + r * 0.55f, x + r * 0.25f, y - r * 0.25f, t * 1.6f, col);
        c.circle(x + r * 0.38f, y - r * 0.38f, r * 0.36f, col);
        c.polygon({x + r * 0.38f, y - r * 0.38f, x + r * 0.9f, y - r * 0.5f, x + r * 0.5f, y - r * 0.9f},
                  rgb(0, 0, 0, 0));
        // The blend mode belongs to the canvas and outlasts this call. It has to go back to normal
        // afterwards, or the gloss and rings that lamp paints next would erase instead of draw.
        c.blend = Blend::erase;
        c.circle(x + r * 0.55f, y - r * 0.55f, r * 0.2f, rgb(0, 0, 0, 1));
        c.blend = Blend::normal;
    } else if (k == "shield") {
        // Polygon points are a flat list of alternating x and y values. Y grows downwards, so the
        // shield's tip is at y + 0.85r.
        c.polygon({x - r * 0.7f, y - r * 0.7f, x + r * 0.7f, y - r * 0.7f, x + r * 0.7f, y, x, y + r * 0.85f,
                   x - r * 0.7f, y},
                  col);
        c.polygon({x - r * 0.2f, y - r * 0.5f, x + r * 0.2f, y - r * 0.5f, x + r * 0.2f, y + r * 0.1f, x, y + r * 0.4f,
                   x - r * 0.2f, y + r * 0.1f},
                  shade(col, 0.35f));
    } else if (k == "waves") {
        // Three arcs with radii of 0.3, 0.6 and 0.9 times r share a centre that lies 0.6r to the
        // left, where the dot is drawn. The widest one therefore ends 0.3r to the right of the
        // symbol's middle.
        for (int i = 0; i < 3; ++i) {
            float rr = r * (0.3f + 0.3f * i);
            c.shape(
                [=](float px, float py) {
                    // The shape function returns a distance that is negative inside the ink.
                    // Taking the absolute distance from the circle and subtracting half the stroke
                    // turns a circle into a band 1.2t wide.
                    float d = std::fabs(std::hypot(px - (x - r * 0.6f), py - y) - rr) - t * 0.6f;
                    float ang = std::atan2(py - y, px - (x - r * 0.6f));
                    // Beyond 0.8 radians, about 46 degrees, to either side of straight right, the
                    // pixel reports a distance of 1000. That counts as far outside, so the full
                    // circle is cut down to an arc.
                    return std::fabs(ang) < 0.8f ? d : 1e3f;
                },
                {x - r, y - r, x + r, y + r}, solid(col));
        }
        c.circle(x - r * 0.6f, y, t, col);
    } else if (k == "null") {
        c.ring(x, y, r * 0.55f, t * 1.2f, col);
        c.line(x - r * 0.6f, y + r * 0.6f, x + r * 0.6f, y - r * 0.6f, t * 1.2f, col);
    } else if (k == "crown") {
        c.polygon({x - r * 0.75f, y + r * 0.45f, x - r * 0.75f, y - r * 0.35f, x - r * 0.38f, y, x, y - r * 0.6f,
                   x + r * 0.38f, y, x + r * 0.75f, y - r * 0.35f, x + r * 0.75f, y + r * 0.45f},
                  col);
    } else if (k == "book") {
        c.polygon({x - r * 0.8f, y - r * 0.5f, x, y - r * 0.35f, x, y + r * 0.6f, x - r * 0.8f, y + r * 0.45f}, col);
        // The right page starts 0.05r beyond the left one and takes a different shade. The gap and
        // the change of tone are what make a fold out of a single colour.
        c.polygon({x + r * 0.8f, y - r * 0.5f, x + r * 0.05f, y - r * 0.35f, x + r * 0.05f, y + r * 0.6f, x + r * 0.8f,
                   y + r * 0.45f},
                  shade(col, 0.8f));
    } else if (k == "menu") {
        for (int i = -1; i <= 1; ++i)
            c.roundRect(x - r * 0.6f, y + i * r * 0.4f - t / 2 - r * 0.05f, r * 1.2f, t * 1.3f, t, col);
    } else if (k == "hourglass") {
        c.polygon({x - r * 0.5f, y - r * 0.7f, x + r * 0.5f, y - r * 0.7f, x, y}, col);
        c.polygon({x - r * 0.5f, y + r * 0.7f, x + r * 0.5f, y + r * 0.7f, x, y}, col);
        c.rect(x - r * 0.6f, y - r * 0.8f, r * 1.2f, t * 0.8f, col);
        c.rect(x - r * 0.6f, y + r * 0.8f - t * 0.8f, r * 1.2f, t * 0.8f, col);
    } else if (k == "exit") {
        c.polygon({x - r * 0.6f, y + r * 0.1f, x, y - r * 0.55f, x + r * 0.6f, y + r * 0.1f}, col);
        c.rect(x - r * 0.6f, y + r * 0.3f, r * 1.2f, t * 1.3f, col);
    } else if (k == "coin") {
        c.circle(x, y, r * 0.7f, col);
        c.circle(x, y, r * 0.5f, shade(col, 0.75f));
        c.text("$", kFontVegur, r, x, y - r * 0.62f, col, 0.5f);
    } else if (k == "restart") {
        c.shape(
            [=](float px, float py) {
                // A ring of radius 0.5r, 1.4t thick, drawn as a distance band like the arcs of the
                // waves.
                float d = std::fabs(std::hypot(px - x, py - y) - r * 0.5f) - t * 0.7f;
                // This cuts the gap for the arrow: pixels right of the centre, above it and less
                // than 0.45r across count as outside. The arrowhead is then drawn over the
                // opening, so the two must move together.
                return (px > x && py < y - r * 0.05f && px - x < r * 0.45f) ? 1e3f : d;
            },
            {x - r, y - r, x + r, y + r}, solid(col));
        c.polygon({x + r * 0.2f, y - r * 0.75f, x + r * 0.75f, y - r * 0.5f, x + r * 0.2f, y - r * 0.2f}, col);
    } else if (k == "gear") {
        // Eight spokes, 45 degrees apart, run from the centre out to 0.75r. The hub of radius
        // 0.55r covers their inner part, and only the last 0.2r shows as teeth, so the hub has to
        // be drawn after them.
        for (int i = 0; i < 8; ++i) {
            float a = i * 3.14159f / 4;
            c.line(x, y, x + std::cos(a) * r * 0.75f, y + std::sin(a) * r * 0.75f, t * 1.5f, col);
        }
        c.circle(x, y, r * 0.55f, col);
        c.circle(x, y, r * 0.22f, shade(col, 0.3f));
    } else if (k == "heart") {
        c.circle(x - r * 0.28f, y - r * 0.15f, r * 0.32f, col);
        c.circle(x + r * 0.28f, y - r * 0.15f, r * 0.32f, col);
        c.polygon({x - r * 0.58f, y - r * 0.05f, x + r * 0.58f, y - r * 0.05f, x, y + r * 0.65f}, col);
    } else if (k == "play") {
        c.polygon({x - r * 0.4f, y - r * 0.6f, x + r * 0.65f, y, x - r * 0.4f, y + r * 0.6f}, col);
    } else if (k == "star") {
        std::vector<float> pts;
        for (int i = 0; i < 10; ++i) {
            // The angle starts at minus a quarter turn, which points up because y grows downwards,
            // and moves 36 degrees a step. Even steps use the outer radius 0.75r and odd ones the
            // inner 0.32r, giving five points with the first at the top.
            float a = -1.5708f + i * 3.14159f / 5, rr = i % 2 ? r * 0.32f : r * 0.75f;
            pts.push_back(x + std::cos(a) * rr);
            pts.push_back(y + std::sin(a) * rr);
        }
        c.polygon(pts, col);
    } else if (k == "bubble") {
        c.roundRect(x - r * 0.7f, y - r * 0.55f, r * 1.4f, r * 0.9f, r * 0.3f, col);
        c.polygon({x - r * 0.3f, y + r * 0.3f, x - r * 0.05f, y + r * 0.3f, x - r * 0.45f, y + r * 0.7f}, col);
    } else if (k == "scroll") {
        c.rect(x - r * 0.5f, y - r * 0.6f, r, r * 1.2f, col);
        // Four lines of writing, 0.25r apart, from 0.4r above the centre to 0.35r below it.
        for (int i = 0; i < 4; ++i)
            c.rect(x - r * 0.35f, y - r * 0.4f + i * r * 0.25f, r * 0.7f, t * 0.6f, shade(col, 0.4f));
    }
}

// A round console lamp: steel bezel, coloured glass lit from inside, the member's symbol etched in.
void lamp(Canvas& c, const ImageJob& job)
{
    LampLook look = lampLook(job.arg("name"));
    bool down = job.arg("state") == "down";
    // A pressed lamp sits one unit lower. The soft shadow below is drawn at a fixed place and
    // doesn't follow, so the lamp seems to sink into it.
    float cx = 36, cy = 36 + (down ? 1.f : 0.f);
    bool blank = job.arg("name") == "blank";
    c.circle(36, 37, 34, rgb(0, 0, 0, 0.45f));
    c.circle(cx, cy, 33, linear(0, cy - 33, hex(0x6d7b93), 0, cy + 33, hex(0x1b212d)));
    c.circle(cx, cy, 29, hex(0x0b0e15));
    // A blank lamp keeps its glass colour when pressed. Its pressed state shows only in the lower
    // position and in the dark veil at the end.
    Color glass = blank ? look.color : (down ? shade(look.color, 0.72f) : look.color);
    Color inner = blank ? shade(glass, 1.25f) : lighten(glass, down ? 0.15f : 0.4f);
    Color outer = shade(glass, blank ? 0.6f : 0.5f);
    // The gradient's centre lies up and to the left of the glass, on the same side as the gloss,
    // so both suggest one light source.
    c.circle(cx, cy, 27, radial(cx - 6, cy - 8, 34, inner, outer));
    if (!blank) {
        // EIN's pale grey glass looks the same lit and desaturated: his eye glows his eye's blue instead.
        const bool ein = job.arg("name") == "ein";
        // The usual symbol colour is derived from the glass, which is already darkened when the
        // lamp is down, so the symbol dims with it. The blue eye has a fixed colour and needs its
        // own factor of 0.8.
        symbol(c, look.glyph, cx, cy + 1, 16,
               ein ? shade(hex(0x2aa8e0), down ? 0.8f : 1.f) : withAlpha(shade(glass, 0.28f), 0.9f));
        // the gloss: a soft highlight at the top left, smaller when pressed in
        c.ellipse(cx - 8, cy - 13, down ? 9 : 12, down ? 4 : 6, rgb(1, 1, 1, down ? 0.22f : 0.38f));
    } else {
        c.ring(cx, cy, 20, 1, rgb(1, 1, 1, 0.06f));
        c.ellipse(cx - 8, cy - 13, 10, 4, rgb(1, 1, 1, 0.08f));
    }
    c.ring(cx, cy, 27.5f, 1, rgb(0, 0, 0, 0.5f));
    // The veil goes over everything within the glass, including symbol and gloss, so it has to
    // stay the last step.
    if (down)
        c.circle(cx, cy, 27, rgb(0, 0, 0, 0.18f));
}

void staticSheet(Canvas& c, const ImageJob& job)
{
    // Four frames of television snow in greys, so the engine's tint colours it.
    for (int f = 0; f < job.sheet.count; ++f) {
        Frame o = frameOrigin(job, f);
        // Each frame has its own seed, so its grain differs from the others, while repeated runs
        // give the same sheet.
        uint32_t seed = 1000 + f;
        // This painter writes pixels directly, so frame sizes and origins, which are in canvas
        // units, are first multiplied by the scale and cut to whole numbers.
        int pw = static_cast<int>(job.sheet.frameW * c.scale()), ph = static_cast<int>(job.sheet.frameH * c.scale());
        int ox = static_cast<int>(o.x * c.scale()), oy = static_cast<int>(o.y * c.scale());
        // One speck is about one canvas unit wide: at scale 2 it is a block of 2 x 2 pixels. The
        // lower limit of 1 matters for scales below 1, where the cut to a whole number gives 0 and
        // the loops below would never advance.
        int grain = std::max(1, static_cast<int>(c.scale()));
        for (int y = 0; y < ph; y += grain) {
            // A slow sine wave darkens the snow in horizontal bands, with a factor between 0.5 and
            // 1 that repeats about every 70 units. The f * 37 term moves the bands from frame to
            // frame.
            float band = 0.75f + 0.25f * std::sin((y / c.scale() + f * 37) * 0.09f);
            for (int x = 0; x < pw; x += grain) {
                // The low eight bits of the hash become a grey from 0 to 1. Coordinates are
                // divided by the grain first, so the pattern stays the same at other whole-number
                // scales.
                float v = (hash2(x / grain, y / grain, seed) & 255) / 255.f;
                // The power pulls middle greys down, 0.5 to about 0.41, and leaves black and white
                // where they are.
                v = std::pow(v, 1.3f) * band;
                // pixels repeat across the frame edge so the 4 x 4 grid shows no seams
                for (int dy = 0; dy < grain; ++dy)
                    for (int dx = 0; dx < grain; ++dx)
                        c.set(ox + x + dx, oy + y + dy, rgb(v, v, v, 1));
            }
        }
    }
}

void title(Canvas& c, const ImageJob& job)
{
    std::string part = job.arg("part");
    float w = c.width(), h = c.height();
    // The title picture stands on a light page: bold shapes with a dark outline, like a badge.
    if (part == "planet") {
        // The dark disc is 3 units larger than the planet and shows as its outline.
        c.circle(w / 2, h / 2, 55, hex(0x1b2233));
        c.circle(w / 2, h / 2, 52, radial(w / 2 - 18, h / 2 - 20, 80, hex(0x7ad0ff), hex(0x26407a)));
        for (int i = 0; i < 4; ++i)
            c.ellipse(w / 2 + (i - 1.5f) * 12, h / 2 - 20 + i * 14, 40 - i * 4, 4, rgb(1, 1, 1, 0.18f));
        // The distance to an ellipse, made absolute and reduced by 2.2, leaves a line about 4.4
        // units thick along its edge: the ring. Here it passes in front of the planet all the way
        // round, unlike in appIcon.
        c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, w / 2, h / 2 + 4, 58, 12)) - 2.2f; },
                {0, 0, w, h}, solid(hex(0xffd27a)));
        c.circle(w / 2, h / 2, 52, rgb(0, 0, 0, 0)); // keep the outline crisp
    } else if (part == "ship") {
        // Fixed coordinates for a picture about 16 units wide and 8 high, with the bow to the
        // right. appIcon repeats these numbers with a scale factor, so a change of hull has to be
        // made in both.
        c.polygon({1, 4, 6, 1, 15, 4, 6, 7}, hex(0x1b2233));
        c.polygon({2.5f, 4, 6, 2.2f, 13, 4, 6, 5.8f}, hex(0xdfe8f5));
        c.rect(0, 3.3f, 2, 1.4f, hex(0xff9a3c));
    } else if (part == "logo") {
        c.roundRect(2, 6, w - 4, h - 12, 10, hex(0x1b2233));
        c.text("VANTOREL", kFontVegur, 34, w / 2, 12, hex(0xffffff), 0.5f);
        c.rect(24, h - 16, w - 48, 2, hex(0x5fd4ff));
    } else {
        // Ein, Rosie, Sarge and Lacie: their happy busts, standing on the bottom edge of each picture.
        float size = std::min(w, h) * 1.08f;
        portraitInto(c, part, "2", (w - size) / 2, h - size * 0.86f, size);
    }
}

// The game's face on the desktop: the title's ringed planet on the console's night blue, with the ship
// crossing it. Drawn in a 256-unit square at any scale, down to the 16-pixel taskbar icon, so its shapes
// stay few and bold.
void appIcon(Canvas& c, const ImageJob&)
{
    // Every length below is multiplied by s. On a 16-unit canvas s is 0.0625, so the planet's
    // radius of 64 becomes 4. Only the width is read, so the canvas must be square.
    const float s = c.width() / 256.f;
    c.roundRect(8 * s, 8 * s, 240 * s, 240 * s, 48 * s, hex(0x1b2233));
    c.roundRect(16 * s, 16 * s, 224 * s, 224 * s, 42 * s, linear(0, 16 * s, hex(0x243a66), 0, 240 * s, hex(0x0e1424)));
    // The remainders scatter the stars without a random generator: i = 1 lands on (101, 71). X
    // stays within 28 to 227 and y within 30 to 219, and every third star is larger.
    for (int i = 0; i < 14; ++i) // a few fixed stars
        c.circle((28 + (i * 73) % 200) * s, (30 + (i * 41) % 190) * s, (i % 3 == 0 ? 3.f : 2.f) * s,
                 rgb(1, 1, 1, 0.55f));
    // The ring runs behind the planet and, below its middle, in front of it.
    const float cx = 140 * s, cy = 148 * s;
    // Kept as one function because it is drawn twice. Both passes must follow the same curve, or
    // the front and back halves would not meet at the planet's sides.
    const auto ring = [&](float x, float y) {
        return std::fabs(sdEllipse(x, y, cx, cy + 4 * s, 100 * s, 20 * s)) - 6.5f * s;
    };
    c.shape(ring, {0, 0, c.width(), c.height()}, solid(hex(0xffd27a)));
    c.circle(cx, cy, 70 * s, hex(0x1b2233));
    c.circle(cx, cy, 64 * s, radial(cx - 22 * s, cy - 24 * s, 104 * s, hex(0x7ad0ff), hex(0x26407a)));
    // The box limits where the shape is drawn. It begins at the ring's own middle, cy + 4 * s, so
    // only the lower half is painted again over the planet, and the upper half stays hidden behind
    // the disc.
    c.shape(ring, {0, cy + 4 * s, c.width(), c.height()}, solid(hex(0xffd27a)));
    // the ship, bow to the right, clear of the planet in the upper left
    const float sx = 28 * s, sy = 34 * s, k = 6.5f * s;
    // These are the points of the ship in title, multiplied by k. The bow at 15 ends up 28 + 15 *
    // 6.5 = 125.5 units from the left of the 256-unit square.
    c.polygon({sx + 1 * k, sy + 4 * k, sx + 6 * k, sy + 1 * k, sx + 15 * k, sy + 4 * k, sx + 6 * k, sy + 7 * k},
              hex(0x0b0f1a));
    c.polygon(
        {sx + 2.5f * k, sy + 4 * k, sx + 6 * k, sy + 2.2f * k, sx + 13 * k, sy + 4 * k, sx + 6 * k, sy + 5.8f * k},
        hex(0xdfe8f5));
    c.rect(sx, sy + 3.3f * k, 2 * k, 1.4f * k, hex(0xff9a3c));
}

void menuIcon(Canvas& c, const ImageJob& job)
{
    // White shapes: the game tints them with the constant colours.
    std::string n = job.arg("name");
    float w = c.width(), h = c.height(), cx = w / 2, cy = h / 2;
    Color wcol = rgb(1, 1, 1);
    // Quit is a plain arrow that follows the canvas size, and it returns before the ring that
    // surrounds the other icons is drawn.
    if (n == "Quit") {
        c.polygon({2, h / 2, 14, 3, 14, h - 3}, wcol);
        c.rect(12, h / 2 - 4, w - 14, 8, wcol);
        return;
    }
    c.ring(cx, cy, 44, 4, wcol);
    std::map<std::string, std::string> glyph = {{"Log", "#book"},    {"GameCenter", "#star"}, {"Settings", "#gear"},
                                                {"Back", "#exit"},   {"Music", ""},           {"Sound", ""},
                                                {"Voice", "#bubble"}};
    if (n == "Music") {
        c.circle(cx - 12, cy + 16, 9, wcol);
        c.circle(cx + 14, cy + 10, 9, wcol);
        c.rect(cx - 5, cy - 22, 4, 38, wcol);
        c.rect(cx + 21, cy - 28, 4, 38, wcol);
        c.polygon({cx - 5, cy - 22, cx + 25, cy - 28, cx + 25, cy - 18, cx - 5, cy - 12}, wcol);
    } else if (n == "Sound") {
        c.polygon(
            {cx - 24, cy - 8, cx - 12, cy - 8, cx + 2, cy - 22, cx + 2, cy + 22, cx - 12, cy + 8, cx - 24, cy + 8},
            wcol);
        for (int i = 0; i < 2; ++i)
            c.shape(
                [=](float x, float y) {
                    float d = std::fabs(std::hypot(x - cx, y - cy) - (14.f + i * 10)) - 2.5f;
                    // Only a wedge to the right of the speaker survives, up to about 50 degrees
                    // above and below the horizontal. The cut at cx + 6 keeps the waves clear of
                    // the cone, which ends at cx + 2.
                    return (x < cx + 6 || std::fabs(y - cy) > (x - cx) * 1.2f) ? 1e3f : d;
                },
                {0, 0, w, h}, solid(wcol));
    } else if (n == "Back") {
        c.polygon({cx - 26, cy, cx, cy - 22, cx, cy - 9, cx + 24, cy - 9, cx + 24, cy + 9, cx, cy + 9, cx, cy + 22},
                  wcol);
    } else {
        // Looking up an unknown name with [] adds an empty entry, and symbol draws nothing for
        // that. Such an icon is just the ring.
        symbol(c, glyph[n], cx, cy, 30, wcol);
    }
}

void logIcon(Canvas& c, const ImageJob& job)
{
    std::string n = job.arg("name");
    // Only the width is used, for the vertical centre too, so these icons are laid out as squares.
    float w = c.width(), cx = w / 2, cy = w / 2;
    Color wcol = rgb(1, 1, 1);
    c.roundRect(3, 3, w - 6, w - 6, 8, rgb(1, 1, 1, 0.16f));
    // The same distance trick as for the rings, applied to a rounded box: a frame 2 units thick
    // along the edge of the faint panel.
    c.shape([&](float x, float y) { return std::fabs(sdBox(x, y, cx, cy, w / 2 - 3, w / 2 - 3, 8)) - 1; }, {0, 0, w, w},
            solid(wcol));
    // The frame and panel are already on the canvas at this point. The pass at the end of this
    // branch visits every pixel and clears all those 6.5 units or more from the badge's centre,
    // which removes them again.
    if (n == "Unread") {
        c.blend = Blend::normal;
        c.circle(w - 9, 9, 6, hex(0x1b2233));
        c.circle(w - 9, 9, 4.5f, rgb(1, 0.85f, 0.2f));
        // only the badge: the rest of the marker is see-through
        c.each([&](float x, float y, Color u) { return std::hypot(x - (w - 9), y - 9) < 6.5f ? u : rgb(0, 0, 0, 0); });
        return;
    }
    float r = 14;
    if (n == "Lock") {
        // The body is drawn after the ring and hides its lower part, so what is left of the ring
        // is the shackle.
        c.ring(cx, cy - 5, 8, 3, wcol);
        c.roundRect(cx - 11, cy - 3, 22, 17, 3, wcol);
        c.circle(cx, cy + 5, 2.5f, rgb(0, 0, 0, 0.6f));
    } else if (n == "Arrow") {
        c.polygon({cx - 8, cy - 13, cx + 10, cy, cx - 8, cy + 13}, wcol);
    } else if (n == "Asteroid") {
        c.polygon({cx - 12, cy - 4, cx - 6, cy - 12, cx + 6, cy - 11, cx + 13, cy - 2, cx + 9, cy + 10, cx - 4, cy + 12,
                   cx - 12, cy + 6},
                  wcol);
        c.circle(cx - 3, cy - 2, 3, rgb(0, 0, 0, 0.35f));
        c.circle(cx + 5, cy + 5, 2, rgb(0, 0, 0, 0.35f));
    } else if (n == "Can") {
        c.roundRect(cx - 8, cy - 13, 16, 26, 4, wcol);
        c.rect(cx - 8, cy - 4, 16, 6, rgb(0, 0, 0, 0.35f));
    } else if (n == "Chip") {
        c.roundRect(cx - 10, cy - 10, 20, 20, 2, wcol);
        // Three pins on each of the four sides, at -6, 0 and 6 from the centre, reaching from the
        // chip's edge at 10 out to 15.
        for (int i = -1; i <= 1; ++i) {
            c.rect(cx + i * 6 - 1, cy - 15, 2, 5, wcol);
            c.rect(cx + i * 6 - 1, cy + 10, 2, 5, wcol);
            c.rect(cx - 15, cy + i * 6 - 1, 5, 2, wcol);
            c.rect(cx + 10, cy + i * 6 - 1, 5, 2, wcol);
        }
        c.rect(cx - 5, cy - 5, 10, 10, rgb(0, 0, 0, 0.35f));
    } else if (n == "Coin") {
        symbol(c, "#coin", cx, cy, r, wcol);
    } else if (n == "Creature") {
        c.ellipse(cx, cy + 3, 12, 9, wcol);
        c.circle(cx - 4, cy + 1, 2, rgb(0, 0, 0, 0.6f));
        c.circle(cx + 4, cy + 1, 2, rgb(0, 0, 0, 0.6f));
        c.line(cx - 8, cy - 4, cx - 12, cy - 12, 2, wcol);
        c.line(cx + 8, cy - 4, cx + 12, cy - 12, 2, wcol);
    } else if (n == "Diary" || n == "Letter" || n == "Record") {
        if (n == "Letter") {
            c.rect(cx - 13, cy - 9, 26, 18, wcol);
            c.polygon({cx - 13, cy - 9, cx, cy + 2, cx + 13, cy - 9}, rgb(0, 0, 0, 0.35f));
        } else if (n == "Record") {
            c.circle(cx, cy, 13, wcol);
            c.ring(cx, cy, 8, 1, rgb(0, 0, 0, 0.35f));
            c.circle(cx, cy, 3, rgb(0, 0, 0, 0.5f));
        } else {
            symbol(c, "#book", cx, cy, r, wcol);
        }
    } else if (n == "Eye") {
        symbol(c, "#eye", cx, cy, r, wcol);
    } else if (n == "Hand") {
        c.roundRect(cx - 9, cy - 2, 18, 14, 4, wcol);
        // Four fingers 3.6 wide at steps of 4.8 span 3 * 4.8 + 3.6 = 18 units, exactly the palm's
        // width. The outer two start 3 units lower, and all of them run down into the palm.
        for (int i = 0; i < 4; ++i)
            c.roundRect(cx - 9 + i * 4.8f, cy - 13 + (i == 0 || i == 3 ? 3 : 0), 3.6f, 13, 1.8f, wcol);
        c.roundRect(cx + 8, cy - 2, 7, 4, 2, wcol);
    } else if (n == "Person") {
        c.circle(cx, cy - 6, 6, wcol);
        c.roundRect(cx - 10, cy + 2, 20, 12, 6, wcol);
    } else if (n == "Planet") {
        c.circle(cx, cy, 10, wcol);
        c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, 16, 4)) - 1.2f; }, {0, 0, w, w},
                solid(wcol));
    } else if (n == "Pot") {
        c.roundRect(cx - 12, cy - 4, 24, 14, 4, wcol);
        c.rect(cx - 15, cy - 6, 30, 3, wcol);
        c.rect(cx - 3, cy - 10, 6, 3, wcol);
    } else if (n == "Reef") {
        c.line(cx, cy + 12, cx, cy - 6, 3, wcol);
        c.line(cx, cy + 2, cx - 8, cy - 8, 3, wcol);
        c.line(cx, cy, cx + 9, cy - 10, 3, wcol);
        c.circle(cx - 8, cy - 9, 3, wcol);
        c.circle(cx + 9, cy - 11, 3, wcol);
        c.circle(cx, cy - 8, 3, wcol);
    } else if (n == "Ship") {
        c.polygon({cx - 14, cy + 2, cx - 4, cy - 6, cx + 14, cy, cx - 4, cy + 7}, wcol);
        c.rect(cx - 16, cy - 1, 4, 3, wcol);
    } else if (n == "Star") {
        symbol(c, "#star", cx, cy, r * 1.1f, wcol);
    } else if (n == "Swarm") {
        // The fixed seed puts the nine dots in the same places from run to run.
        Rng rng(7);
        for (int i = 0; i < 9; ++i)
            c.circle(cx + rng.range(-11, 11), cy + rng.range(-11, 11), rng.range(1.5f, 3), wcol);
    } else if (n == "Target") {
        c.ring(cx, cy, 11, 2.5f, wcol);
        c.ring(cx, cy, 5, 2.5f, wcol);
        c.rect(cx - 15, cy - 1, 30, 2, wcol);
        c.rect(cx - 1, cy - 15, 2, 30, wcol);
    } else {
        // A name without a picture of its own shows its first letter, so a new entry remains
        // recognisable until it gets a branch.
        c.text(n.substr(0, 1), kFontVegur, 24, cx, cy - 15, wcol, 0.5f);
    }
}

void mask(Canvas& c, const ImageJob& job)
{
    // Masks are white where the picture shows and black where it hides; their edges stay black.
    if (job.arg("name") == "bar") {
        // The black fill comes first, and the white rectangle leaves a border of 4 units of it on
        // all sides.
        c.clear(rgb(0, 0, 0, 1));
        c.rect(4, 4, c.width() - 8, c.height() - 8, rgb(1, 1, 1, 1));
        return;
    }
    c.clear(rgb(0, 0, 0, 1));
    float w = c.width(), h = c.height();
    // Brightness depends only on the distance to the top or bottom edge: black up to 4 units, 0.5
    // at 22 and full white from 40. The left and right sides don't fade. A picture lower than 80
    // units doesn't reach full white.
    c.each([&](float, float y, Color) {
        float edge = std::min(y, h - y);
        float v = std::clamp((edge - 4) / 36.f, 0.f, 1.f);
        return rgb(v, v, v, 1);
    });
    (void)w;
}

// The frame and the fills are separate pictures. The fill covers the same inset, 4 units on each
// side with corners of 5, as the dark trough in the frame, so the two fit when laid over each
// other at the same size. Change both insets together.
void bar(Canvas& c, const ImageJob& job)
{
    std::string part = job.arg("part");
    float w = c.width(), h = c.height();
    if (part == "frame") {
        c.roundRect(0, 0, w, h, 8, hex(0x0a0d14));
        c.roundRect(2, 2, w - 4, h - 4, 7, hex(0x55657e));
        c.roundRect(4, 4, w - 8, h - 8, 5, hex(0x0c1018));
        // Nine marks divide the inner width into tenths: at a width of 208 the first is at x = 24.
        for (int i = 1; i < 10; ++i)
            c.rect(4 + (w - 8) * i / 10.f, h - 9, 1, 5, rgb(1, 1, 1, 0.25f));
        return;
    }
    // Green belongs to "hull" alone. Every other part that reaches this line gets the amber fill.
    Color a = part == "hull" ? hex(0x7cf29a) : hex(0xffc35c), b = part == "hull" ? hex(0x1f8f4a) : hex(0xc2601c);
    c.roundRect(4, 4, w - 8, h - 8, 5, linear(0, 4, a, 0, h - 4, b));
    for (float x = 10; x < w - 8; x += 12)
        c.polygon({x, 4, x + 6, 4, x - 4, h - 4, x - 10, h - 4}, rgb(1, 1, 1, 0.12f));
    c.rect(6, 6, w - 12, 3, rgb(1, 1, 1, 0.35f));
}

// Both marks use fixed coordinates for a picture of about 16 x 16 units. The star's points reach
// 0.75 * 9 = 6.75 units from its centre.
void checkmark(Canvas& c, const ImageJob& job)
{
    Color wcol = rgb(1, 1, 1);
    if (job.flag("star")) {
        symbol(c, "#star", 8, 8.5f, 9, wcol);
        return;
    }
    c.line(2.5f, 8.5f, 6.5f, 12.5f, 2.6f, wcol);
    c.line(6.5f, 12.5f, 13.5f, 3.5f, 2.6f, wcol);
}

// Exact names win, then the prefix "APEX" catches its four letter variants, and everything else,
// the NANO names included, gets the pale blue at the end. Names must be in capitals here.
Color bannerColor(const std::string& name)
{
    static const std::map<std::string, Color> colors = {
        {"EIN", rgb(0.82f, 0.85f, 0.86f)}, {"ROSIE", rgb(1, 0.65f, 0.74f)},    {"SARGE", rgb(0.67f, 0.87f, 0.62f)},
        {"LACIE", rgb(0.87f, 1, 1)},       {"NULL", rgb(0.99f, 0.69f, 0.39f)}, {"KAKING", rgb(0.95f, 0.82f, 0.4f)},
        {"EBUISHI", rgb(0.85f, 0.8f, 1)},  {"LACIE2", rgb(0.87f, 1, 1)},
    };
    auto it = colors.find(name);
    if (it != colors.end())
        return it->second;
    if (name.rfind("APEX", 0) == 0)
        return crewColor("anti");
    return rgb(0.75f, 0.95f, 1);
}

// Banner names are in capitals, while lampLook's keys are mostly lower case, so the name is
// converted before the lookup. The part after "apex" is put back as it was, since those keys end
// in a capital: "APEXA" becomes "apexa", then "apexA", and finds the glyph "A".
std::string bannerGlyph(const std::string& name)
{
    std::string lower;
    for (char ch : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower.rfind("apex", 0) == 0)
        lower = "apex" + name.substr(4);
    return lampLook(lower).glyph;
}

void banner(Canvas& c, const ImageJob& job)
{
    std::string part = job.arg("part"), name = job.arg("name");
    float w = c.width(), h = c.height();
    Color col = bannerColor(name);
    Color ink = hex(0x1b2233);
    if (part == "splat") {
        // A comic burst behind the name.
        Rng rng(42);
        std::vector<float> pts;
        for (int i = 0; i < 22; ++i) {
            // Long and short points alternate round the full turn, the short ones at 0.62, and
            // each is shortened by up to 15 percent at random. With the factor of 0.48 below, no
            // point leaves the canvas. The fixed seed keeps the burst the same on repeated runs.
            float a = i * 6.28318f / 22, r = (i % 2 ? 0.62f : 1.f) * rng.range(0.85f, 1.f);
            pts.push_back(w / 2 + std::cos(a) * r * w * 0.48f);
            pts.push_back(h / 2 + std::sin(a) * r * h * 0.48f);
        }
        c.polygon(pts, rgb(1, 1, 1));
        std::vector<float> inner;
        for (size_t i = 0; i < pts.size(); i += 2) {
            inner.push_back(w / 2 + (pts[i] - w / 2) * 0.82f);
            inner.push_back(h / 2 + (pts[i + 1] - h / 2) * 0.82f);
        }
        c.polygon(inner, rgb(1, 1, 1, 0.6f));
        return;
    }
    if (part == "icon") {
        symbol(c, bannerGlyph(name), w / 2, h / 2, 14, shade(col, 0.45f));
        return;
    }
    if (part == "name") {
        // The character's name from the table. A letter of it picked on its own (APEX's "A" of "APEXA") is
        // lit, the rest of the name dimmed.
        std::string label = job.arg("label", name);
        // A letter is lit only if the name is the label plus one more character that also occurs
        // in the label. "APEXE" with the label "APEX" gives index 2, the E. "NANO0" with the label
        // "NANO" finds no 0, so lit stays npos and the whole name is drawn evenly.
        size_t lit = std::string::npos;
        if (name.size() == label.size() + 1 && name.rfind(label, 0) == 0)
            lit = label.find(name.back());
        c.roundRect(2, 6, w - 4, h - 8, 10, ink);
        float size = label.size() > 5 ? 30.f : 36.f, y = h / 2 - size * 0.62f;
        if (lit == std::string::npos) {
            // The shaded copy, 2 units right and down, must come first so that the white letters
            // lie on top of it.
            c.text(label, kFontVegur, size, w / 2 + 2, y + 4, shade(col, 0.5f), 0.5f);
            c.text(label, kFontVegur, size, w / 2, y + 2, rgb(1, 1, 1), 0.5f);
            return;
        }
        // Letters are drawn one by one from their left edge here, so the centring has to be worked
        // out beforehand from the width of the whole label.
        float x = w / 2 - Canvas::textWidth(label, kFontVegur, size) / 2;
        for (size_t i = 0; i < label.size(); ++i) {
            std::string one(1, label[i]);
            if (i == lit)
                c.text(one, kFontVegur, size, x + 2, y + 4, shade(col, 0.5f), 0);
            // text returns how far the letter advances, and adding that to x places the next one.
            // The shadow call above ignores its result so that the lit letter isn't counted twice.
            x += c.text(one, kFontVegur, size, x, y + 2, i == lit ? rgb(1, 1, 1) : lighten(col, 0.2f), 0,
                        i == lit ? 1 : 0.6f);
        }
        return;
    }
    // The title plate: the member's full title on a ribbon.
    static const std::map<std::string, std::string> titles = {
        {"EIN", "EXPERIMENT IN INTELLIGENCE"},
        {"ROSIE", "REPAIR & OPTIMIZATION"},
        {"SARGE", "SECURITY & ARMS"},
        {"LACIE", "LANGUAGE & COMMUNICATION"},
        {"NULL", "NULL PROCESS"},
        {"KAKING", "CHIEF EXECUTIVE OFFICER"},
        {"EBUISHI", "ARCHIVIST"},
        {"LACIE2", "THE REAL ONE"},
        {"NANO0", "THE SWARM"},
        {"NANO1", "EIN'S CURIOSITY"},
        {"NANO2", "ROSIE'S CARE"},
        {"NANO3", "SARGE'S COURAGE"},
        {"NANO4", "LACIE'S WORDS"},
        {"APEXA", "ALONE"},
        {"APEXP", "POINTS"},
        {"APEXE", "ENEMY"},
        {"APEXX", "EXIT"},
    };
    // The alt flag overrides the table whatever the name is. A name without a title is printed as
    // it stands.
    std::string t = job.flag("alt") ? "CHIEF EX-EXECUTIVE OFFICER" : (titles.count(name) ? titles.at(name) : name);
    // The points at w - 10 and 10, halfway down, pull both ends inwards and give the ribbon its
    // notched tails.
    c.polygon({0, 4, w, 4, w - 10, h / 2, w, h - 2, 0, h - 2, 10, h / 2}, shade(col, 0.55f));
    c.rect(10, 6, w - 20, h - 10, ink);
    c.text(t, kFontPixel, 14, w / 2, h / 2 - 9, rgb(1, 1, 1), 0.5f);
}

void logo(Canvas& c, const ImageJob& job)
{
    std::string name = job.arg("name");
    float w = c.width(), h = c.height();
    if (name == "vantorel") {
        // With neither flag the letters are white over a glow. "light" only drops the glow, while
        // "dark" drops it and also darkens the letters and the arrow tip. If both are set, dark
        // decides.
        bool dark = job.flag("dark");
        Color letters = dark ? hex(0x1b2233) : rgb(1, 1, 1);
        if (!job.flag("light") && !dark) {
            // the title-card logo glows over black
            c.glow(w / 2, h / 2, w * 0.55f, hex(0x2a6aa0), 0.5f);
        }
        c.text("VANTOREL", kFontVegur, 78, w / 2 + 3, 4 + 3, withAlpha(kGlow, dark ? 0.3f : 0.55f), 0.5f);
        c.text("VANTOREL", kFontVegur, 78, w / 2, 4, letters, 0.5f);
        // a ship's wake underlines the name
        c.line(60, h - 14, w - 60, h - 14, 2, withAlpha(kGlow, 0.9f));
        c.polygon({w - 70, h - 19, w - 42, h - 14, w - 70, h - 9}, dark ? hex(0x1b2233) : rgb(1, 1, 1));
        return;
    }
    if (name == "morvane") {
        c.clear(rgb(0, 0, 0, 0));
        c.circle(w / 2, h * 0.4f, 52, hex(0xff9ec7));
        c.circle(w / 2, h * 0.4f, 40, hex(0x12141c));
        c.text("M", kFontVegur, 54, w / 2, h * 0.4f - 34, hex(0xff9ec7), 0.5f);
        c.text("the vantorel team", kFontBold, 22, w / 2, h * 0.72f, rgb(1, 1, 1), 0.5f);
        c.text("presents", kFontBook, 16, w / 2, h * 0.72f + 28, rgb(1, 1, 1, 0.7f), 0.5f);
        return;
    }
    // season cards
    std::string s = job.arg("season");
    static const std::map<std::string, std::pair<std::string, std::string>> cards = {
        {"1", {"SEASON ONE", "Hello, Commander"}},
        {"2", {"SEASON TWO", "The Other Side"}},
        {"3", {"SEASON THREE", "The Hand"}}};
    // Every logo name not handled above ends up here. The at() call throws std::out_of_range for a
    // season other than "1", "2" or "3", so a wrong job stops with an exception instead of
    // producing an empty card.
    auto [head, sub] = cards.at(s);
    Color accent = s == "1" ? hex(0x5fd4ff) : (s == "2" ? crewColor("null") : crewColor("anti"));
    c.line(40, h / 2 - 30, w - 40, h / 2 - 30, 2, withAlpha(accent, 0.8f));
    c.line(40, h / 2 + 40, w - 40, h / 2 + 40, 2, withAlpha(accent, 0.8f));
    c.text(head, kFontVegur, 48, w / 2, h / 2 - 26, rgb(1, 1, 1), 0.5f);
    c.text(sub, kFontBook, 22, w / 2, h / 2 + 50, withAlpha(accent, 1), 0.5f);
}

void terminal(Canvas& c, const ImageJob& job)
{
    // EIN's command line: seven lines, one per covering row of the read-out.
    float w = c.width(), h = c.height();
    c.roundRect(0, 0, w, h, 6, hex(0x05080a));
    c.roundRect(1, 1, w - 2, h - 2, 5, hex(0x0a1410));
    // These lines are the fallback. They are replaced as a whole when the job carries a word table
    // with a terminalEIN entry.
    std::vector<std::string> lines = {"> whoami",
                                      "ein",
                                      "> ls /crew",
                                      "ein rosie sarge lacie",
                                      "> cp -r /crew /sky",
                                      "copying... 4 of 4",
                                      "error: nothing is ever really lost"};
    // The pointer may be null, so it is tested first, and each level is checked before the next
    // one is read.
    if (job.words && job.words->contains("terminal") && (*job.words)["terminal"].contains("terminalEIN"))
        lines = (*job.words)["terminal"]["terminalEIN"].get<std::vector<std::string>>();
    for (size_t i = 0; i < lines.size(); ++i) {
        // The last line is red whatever it says, and this test comes before the one for ">". Of
        // the others, commands are green and replies grey, so a replacement text keeps this
        // scheme.
        Color col =
            i + 1 == lines.size() ? hex(0xff6b6b) : (lines[i].rfind(">", 0) == 0 ? hex(0x9fffb0) : hex(0xc4d1cc));
        // Rows are 25 units apart, which puts the seventh at y = 154. More lines simply continue
        // downwards, with no check against the height.
        c.text(lines[i], kFontPixel, 16, 8, 4 + i * 25.f, col);
    }
    for (float y = 1; y < h; y += 2)
        c.rect(1, y, w - 2, 0.5f, rgb(0, 0, 0, 0.2f));
}

// The definition stands in a second unnamed namespace block below the registration. Both blocks
// are the same namespace within this source file, so this declaration lets the table refer to the
// function before it is defined.
void credits(Canvas& c, const ImageJob& job);

} // namespace

// The one function here that is visible to other source files. The painters live in the unnamed
// namespace and are reached only through the table filled here, so a new painter needs a line of
// its own, and this must run before its name is looked up.
void registerShellPainters()
{
    auto& p = painters();
    p["console"] = console;
    p["lamp"] = lamp;
    p["static"] = staticSheet;
    p["title"] = title;
    p["appIcon"] = appIcon;
    p["menuIcon"] = menuIcon;
    p["logIcon"] = logIcon;
    p["mask"] = mask;
    p["bar"] = bar;
    p["checkmark"] = checkmark;
    p["banner"] = banner;
    p["logo"] = logo;
    p["terminal"] = terminal;
    p["credits"] = credits;
}

namespace {

// The name under a sketch as the story writes it: the ship's crew in capitals, the others by name.
std::string sketchCaption(const std::string& key)
{
    static const std::map<std::string, std::string> kNames{{"ein", "EIN"},     {"rosie", "ROSIE"}, {"sarge", "SARGE"},
                                                           {"lacie", "LACIE"}, {"null", "NULL"},   {"xazanda", "Brian"},
                                                           {"nano", "Nano"}};
    if (auto found = kNames.find(key); found != kNames.end())
        return found->second;
    // For keys outside the table only the first letter is raised: "kaking" becomes "Kaking". The
    // table holds the captions that need more than that. The check for an empty key matters
    // because an empty string has no first character to change.
    std::string name = key;
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

void credits(Canvas& c, const ImageJob& job)
{
    // The order of the tests matters: "classPhoto" is decided by part alone, then the name "main"
    // wins over whatever part says, and only then does part choose between a plain figure and a
    // captioned sketch.
    std::string part = job.arg("part"), name = job.arg("name");
    float w = c.width(), h = c.height();
    Color ink = hex(0x2b2b33);
    if (part == "classPhoto") {
        // A stage backdrop in warm paper tones for the cast's class photo.
        c.fill(linear(0, 0, hex(0xe9dfcc), 0, h, hex(0xcbb99a)));
        c.rect(0, h * 0.68f, w, h * 0.32f, hex(0xb79f7c));
        for (int i = 0; i < 6; ++i)
            c.rect(20 + i * 50.f, 0, 2, h * 0.68f, rgb(1, 1, 1, 0.2f));
        c.text("THE CREW OF THE VANTOREL", kFontPixel, 14, w / 2, 10, ink, 0.5f);
        return;
    }
    // Figures and sketches: the cast's busts, inked for the final roll's off-white page.
    if (name == "main") {
        // the four AIs side by side, the middle of the photo
        const char* four[] = {"ein", "rosie", "sarge", "lacie"};
        // Busts 0.33w wide stand 0.25w apart, so neighbours overlap by 0.08w. The row starts at
        // -0.04w and ends at 1.04w, which keeps it centred with the same small overhang on both
        // sides. Later busts cover the edge of earlier ones.
        for (int i = 0; i < 4; ++i)
            portraitInto(c, four[i], "2", i * w / 4.f - w * 0.04f, h - w * 0.33f, w * 0.33f, BustStyle::sketch);
        return;
    }
    if (part != "sketch") {
        // The bust is as large as the shorter side allows, centred, and stands on the bottom edge.
        float size = std::min(w, h);
        portraitInto(c, name, "", (w - size) / 2, h - size, size, BustStyle::sketch);
        return;
    }
    // A sketch is a bust with its caption under it, as in an album: the name on the page below the figure,
    // not written across its chest.
    float caption = h * 0.2f, size = std::min(w, h - caption);
    // On a 200 x 200 picture the caption takes 40 units and the bust 160, starting at x = 20. The
    // rule then lies at y = 162 and the name at about 167, both below the figure.
    portraitInto(c, name, "2", (w - size) / 2, 0, size, BustStyle::sketch);
    c.line(w * 0.3f, size + 2, w * 0.7f, size + 2, 1, withAlpha(ink, 0.35f));
    c.text(sketchCaption(name), kFontBook, w * 0.1f, w / 2, size + caption * 0.18f, ink, 0.5f);
}

} // namespace

} // namespace assetgen
