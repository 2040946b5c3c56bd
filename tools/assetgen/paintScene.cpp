// The scene: scrolling backdrops, the ships' interiors, the big-screen pictures and the effects.

#include "painters.hpp"
#include "rng.hpp"

#include <algorithm>
#include <cmath>
#include <regex>

namespace assetgen {

// Writes text centred on cx into a box `width` wide: shrunk down to two thirds of its size, then broken into
// two lines at the space nearest its middle, shrunk again; what still does not fit is told as an overflow.
void fitText(Canvas& c, const std::string& s, const char* font, float size, float cx, float y, float width, Color col)
{
    // The 7-unit floor takes over from the two-thirds rule when size is below about 10.6. A size
    // of 18 may shrink to 11.88, so whole steps from 18 down to 12 are tried, while a size of 8
    // gets just 8 and 7.
    float smallest = std::max(7.f, size * 0.66f);
    for (float sz = size; sz >= smallest; sz -= 1)
        if (Canvas::textWidth(s, font, sz) <= width) {
            c.text(s, font, sz, cx, y, col, 0.5f);
            return;
        }
    // Finds the space nearest the middle; on a tie the earlier one stays, because the comparison
    // is strict. The casts to int matter, since an unsigned difference would wrap instead of going
    // negative. "WORLD'S OKAYEST COMMANDER" has 25 characters and spaces at 7 and 15; the middle
    // is 12, so it breaks at 15. Text without a space leaves best at npos and skips the two-line
    // attempt.
    size_t best = std::string::npos;
    for (size_t at = s.find(' '); at != std::string::npos; at = s.find(' ', at + 1))
        if (best == std::string::npos || std::abs(static_cast<int>(at) - static_cast<int>(s.size() / 2)) <
                                             std::abs(static_cast<int>(best) - static_cast<int>(s.size() / 2)))
            best = at;
    if (best != std::string::npos) {
        std::string a = s.substr(0, best), b = s.substr(best + 1);
        // Both halves share one size, set by the wider of them. With size 14 the single-line limit
        // is 9.24, so this pass tries 11.9, 10.9, 9.9, 8.9 and 7.9 before it gives up at 7.85.
        for (float sz = size * 0.85f; sz >= smallest * 0.85f; sz -= 1)
            if (std::max(Canvas::textWidth(a, font, sz), Canvas::textWidth(b, font, sz)) <= width) {
                float line = Canvas::textHeight(font, sz) * 0.9f;
                // The offsets of -0.3 and +0.7 put the two lines exactly one line step apart, and
                // the step is 0.9 of the text height, so the pair sits a little tighter than
                // normal setting.
                c.text(a, font, sz, cx, y - line * 0.3f, col, 0.5f);
                c.text(b, font, sz, cx, y + line * 0.7f, col, 0.5f);
                return;
            }
    }
    // After the report the text is still drawn on one line at the smallest size, so the picture
    // keeps its words even though they run past the box.
    c.reportOverflow("\"" + s + "\" is wider than its " + std::to_string(static_cast<int>(width)) + "-unit box");
    c.text(s, font, smallest, cx, y, col, 0.5f);
}

namespace {

const Color kSpace = hex(0x05070f);

// A horizon band and ground for the still planet-side backdrops.
void hills(Canvas& c, float base, float amp, float freq, uint32_t seed, Paint paint, float period)
{
    // Rounding gives 0 when the period is less than half of freq, so the count is held at 1 or
    // more before it goes to the noise as its repeat count.
    int cells = std::max(1, static_cast<int>(std::lround(period / freq)));
    float h = c.height();
    c.shape(
        [=](float x, float y) {
            // y grows downwards and a negative result counts as inside the shape, so what is
            // filled is the ground below the crest. The noise lifts the crest above base by amp
            // times its value.
            float top = base - amp * fbm(x / freq, 0.5f, seed, 3, cells);
            return top - y;
        },
        {0, 0, c.width(), h}, paint);
}

// Picks a drawing by the job's name and paints it from back to front over the whole canvas.
// Branches that fill first give an opaque picture; one that skips the fill leaves the canvas
// transparent where it draws nothing.
void backdrop(Canvas& c, const ImageJob& job)
{
    std::string n = job.arg("name");
    float w = c.width(), h = c.height();
    // The seed depends on the name alone, so renaming a backdrop changes its random layout.
    // Branches add small offsets to it to get layers that do not repeat each other's pattern.
    uint32_t seed = static_cast<uint32_t>(hashString(n));
    float period = w; // every scrolling backdrop wraps at its own width (750)
    auto spaceBase = [&](Color top, Color bottom) { c.fill(linear(0, 0, top, 0, h, bottom)); };
    if (n == "stars" || n == "fullStars" || n == "starfield") {
        spaceBase(hex(0x070b1c), hex(0x0b0714));
        // The nebula goes down before the stars so that they shine on top of it. The two star
        // layers use seed + 1 and seed + 2; with one shared seed they would draw from the same
        // sequence.
        nebula(c, seed, hex(0x3b2a78), hex(0x164a7a), 180, 0.55f, period);
        starfield(c, seed + 1, 5, period, 0.6f);
        starfield(c, seed + 2, 0.9f, period, 1.0f);
    } else if (n == "sky") {
        c.fill(linear(0, 0, hex(0x3d7fd6), 0, h, hex(0xa9d6ff)));
        nebula(c, seed, rgb(1, 1, 1), rgb(0.9f, 0.95f, 1), 90, 0.9f, period);
    } else if (n == "nightSky") {
        c.fill(linear(0, 0, hex(0x060a1e), 0, h, hex(0x1a2a4a)));
        starfield(c, seed, 4, period, 0.9f);
        // Here the order is turned round: the nebula is laid over the stars and tints them, and
        // the hills come last so that they cover both.
        nebula(c, seed + 3, hex(0x2dd4a0), hex(0x5a3ccf), 120, 0.35f, period);
        // The base is the bottom edge of the canvas, so just the part lifted by the noise is
        // visible, a low dark strip whose height is governed by the 22-unit amplitude.
        hills(c, h, 22, 90, seed, solid(hex(0x03050c)), period);
    } else if (n == "wormhole") {
        c.fill(solid(kSpace));
        int cells = 6;
        c.each([&](float x, float y, Color) {
            // u runs from 0 to 6 over one period and v from 0 to 1 over the height, so the pattern
            // below is independent of the canvas size in pixels.
            float u = x / period * cells, v = y / h;
            // Along a row u * 2 advances by 12 over the width, which equals the repeat count cells
            // * 2, so the right edge meets the left one. The v * 3 term slants the pattern and
            // does not disturb this, being constant within a row.
            float n1 = fbm(u * 2 + v * 3, v * 4, seed, 4, cells * 2);
            // The u part of the phase makes three whole turns over the width, so the bands also
            // close at the seam. A factor other than a whole number would leave a visible edge
            // there. The result lies between 0 and 1.
            float band = 0.5f + 0.5f * std::sin((u * 6.28318f / cells) * 3 + v * 9 + n1 * 6);
            Color a = hex(0x2a1a6e), b = hex(0x35d0ff), cc = hex(0xff5ad8);
            // Noise below 0.55 is clamped to no pink at all, as a negative share must not reach
            // mix. A value of 0.75 gives a share of 0.4.
            Color col = mix(mix(a, b, band), cc, std::max(0.f, n1 - 0.55f) * 2);
            // Brightness is 0.45 where the band is 0. Where it is 1, it reaches 1.15 at mid-height
            // and falls to about 0.87 at the top and bottom edges.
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
        // Taking the absolute distance to an outline and subtracting 6 turns an ellipse into a
        // band 12 units thick along that outline. The same trick draws the rings, frames and rims
        // elsewhere in these painters.
        c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, 170, 22)) - 6; }, {0, 0, w, h},
                linear(cx - 170, 0, hex(0xff7a2a), cx + 170, 0, hex(0xffe08a)), 0.9f);
        c.glow(cx, cy, 160, hex(0xff9a3a), 0.5f);
        // The black disc must come after the full disk, to hide the part that runs behind it, and
        // before the lower half is drawn again. That second pass returns a large positive distance
        // above cy, which leaves the upper half out, so the disk seems to wrap round the hole.
        c.circle(cx, cy, 34, rgb(0, 0, 0, 1));
        c.ring(cx, cy, 35, 2.5f, hex(0xffe6b0));
        // the near half of the disk passes in front of the hole
        c.shape([&](float x, float y) { return (y < cy ? 1e3f : std::fabs(sdEllipse(x, y, cx, cy, 170, 22)) - 5); },
                {0, 0, w, h}, solid(hex(0xffc070)), 0.8f);
    } else if (n == "bazaar") {
        spaceBase(hex(0x0d0a1f), hex(0x1f1030));
        starfield(c, seed, 2.5f, period, 0.7f);
        // Tethe Ring: the curve of a ring-station with stalls of light, tiling along its length.
        c.rect(0, h * 0.55f, w, h * 0.45f, hex(0x1c1a2e));
        c.rect(0, h * 0.55f, w, 2, hex(0x5a4a7a));
        Rng rng(seed);
        // The step of 28 to 60 is drawn apart from the width of 14 to 40, so stalls may overlap or
        // leave gaps. The random draws follow one sequence, and adding one in this loop shifts the
        // stalls after it.
        for (float x = 0; x < w; x += rng.range(28, 60)) {
            float bw = rng.range(14, 40), bh = rng.range(8, 26);
            c.rect(x, h * 0.55f - bh, bw, bh, hex(0x2a2540));
            // The second draw happens just when the first fails, so about half the stalls are
            // amber, a quarter blue and a quarter pink.
            Color lamp = rng.chance(0.5f) ? hex(0xffb347) : (rng.chance(0.5f) ? hex(0x5fd4ff) : hex(0xff6bd8));
            // Lamps are 3 wide on a 6-unit pitch, with 3 units kept free at both sides. A stall 14
            // wide gets two of them, at 3 and 9; the next would start at 15, past the limit of 11.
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
            // Still pictures pass 0 where the scrolling ones pass the period, since they have no
            // seam to close.
            starfield(c, seed, 3, 0, 0.8f);
            // The centre lies 520 units below the canvas and the radius is 560, so just the top 40
            // units of the globe rise into view as a curved horizon.
            c.circle(w / 2, h + 520, 560, hex(0x2a6ad8));
            c.shape([&](float x, float y) { return std::hypot(x - w / 2, y - (h + 520)) - 560; }, {0, 0, w, h},
                    [&](float x, float y) {
                        // Noise above 0.55 becomes land and the narrow range from 0.5 to 0.55 a
                        // pale shore round it. The rest repeats the sea colour of the circle
                        // underneath.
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
                // Glints start at 0.45 of the height, a little under the waterline at 0.4, so none
                // of them lands on the sky.
                float x = rng.range(0, w), y = rng.range(h * 0.45f, h);
                c.rect(x, y, rng.range(6, 22), 1, rgb(0.6f, 0.9f, 1, 0.4f));
            }
            c.glow(w * 0.3f, h * 0.4f, 60, hex(0x6affd8), 0.4f);
        } else if (n == "museum") {
            c.fill(linear(0, 0, hex(0x2a2218), 0, h, hex(0x120e0a)));
            for (int i = 0; i < 9; ++i) {
                // Nine columns of 30 units on an 85-unit pitch start at 40 and end at 750, the
                // width used by the backdrops.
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
            // The condition covers both names before the question mark. The full view and the moon
            // show a whole disc of 0.42 of the height, while the plain one uses 0.9 with its
            // centre at 1.2, so its top edge stands at 0.3 of the height as a horizon.
            float r = n == "fullWosabarika" || moon ? h * 0.42f : h * 0.9f;
            float cx = w / 2, cy = n == "wosabarika" ? h * 1.2f : h / 2;
            Color a = moon ? hex(0xb0a090) : hex(0x2ad0c8), b = moon ? hex(0x4a4036) : hex(0x0a3a6a);
            c.circle(cx, cy, r, radial(cx - r * 0.4f, cy - r * 0.4f, r * 1.6f, a, b));
            c.shape([&](float x, float y) { return sdCircle(x, y, cx, cy, r); }, {0, 0, w, h},
                    [&](float x, float y) {
                        // Dividing by the radius keeps the marks in proportion to the globe, so
                        // the large and the small view have the same texture scale. Noise under
                        // the threshold gets alpha 0 and lets the shaded circle show.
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
            // Heat grows towards the bottom and the noise breaks up its edge. With noise at 0.5 it
            // is 1.0 at the bottom, 0.35 halfway up and below zero at the top, where the clamp
            // holds it at 0.
            float heat = std::clamp((y / h) * 1.3f - 0.3f + (k - 0.5f) * 1.4f, 0.f, 1.f);
            Color col =
                heat > 0.75f ? hex(0xfff0a0) : (heat > 0.5f ? hex(0xff9a20) : (heat > 0.25f ? hex(0xc02a08) : under));
            // At heat 0 the share is 0 and the dark fill stays as it was. From 0.625 upwards the
            // flame colour replaces it fully, so the tips of the flames fade rather than end in a
            // hard line.
            return mix(under, col, std::min(1.f, heat * 1.6f));
        });
    } else {
        // A name that matches no branch still gets a plain starry sky, not an empty picture.
        spaceBase(hex(0x070b1c), hex(0x0b0714));
        starfield(c, seed, 4, period, 0.8f);
    }
}

// The bridge of the Vantorel: a windscreen along the top shows the backdrop strip; under it the four
// crew stations in their colours, the pillars, the floor and the back of the commander's empty chair.
void bridge(Canvas& c, Color wall, Color trim, Color light, bool crewStations, uint32_t seed)
{
    float w = c.width(), h = c.height();
    float winTop = 9.5f, winBottom = 97.5f; // where the 88-unit backdrop strip lies behind the ship
    c.rect(0, 0, w, h, linear(0, 0, wall, 0, h, shade(wall, 0.5f)));
    // Corners are listed as flat x, y pairs. The top is inset by 46 units and the bottom by 14,
    // which makes the windscreen widen towards the viewer.
    std::vector<float> glass = {46, winTop + 2, w - 46, winTop + 2, w - 14, winBottom, 14, winBottom};
    {
        // Erasing cuts a real hole through the wall, through which the separate backdrop shows. It
        // has to follow the wall fill and come before the frame and struts, and the blend must go
        // back to normal at once, or the drawing after it would cut holes as well.
        c.blend = Blend::erase;
        c.polygon(glass, rgb(0, 0, 0, 1));
        c.blend = Blend::normal;
        // the frame, its struts and rivets
        c.shape([&](float x, float y) { return std::fabs(sdPolygon(x, y, glass)) - 3.5f; }, {0, 0, w, winBottom + 8},
                linear(0, 0, lighten(trim, 0.2f), 0, winBottom, shade(trim, 0.7f)));
        for (float x : {w * 0.25f, w * 0.5f, w * 0.75f}) {
            // The foot of a strut moves away from the centre by 8 percent of its distance. The
            // middle strut stays upright and the outer two spread by 0.02 of the width, in keeping
            // with the widening glass.
            float bottom = w / 2 + (x - w / 2) * 1.08f;
            c.polygon({x - 3, winTop, x + 3, winTop, bottom + 5, winBottom, bottom - 5, winBottom}, trim);
            c.polygon({x - 1, winTop, x + 1, winTop, bottom + 1.5f, winBottom, bottom - 1.5f, winBottom},
                      withAlpha(lighten(trim, 0.5f), 0.6f));
        }
        for (float x = 60; x < w - 50; x += 38)
            c.circle(x, winTop + 0.5f, 1.2f, shade(trim, 0.5f));
        c.rect(0, 0, w, winTop, linear(0, 0, shade(trim, 0.6f), 0, winTop, trim));
        c.rect(10, winBottom + 3, w - 20, 2, light);
        c.glow(w / 2, winBottom + 4, 300, light, 0.12f);
    }
    // The dash under the window: a sloped console running the width of the room.
    c.polygon({0, winBottom + 6, w, winBottom + 6, w, 150, 0, 150},
              linear(0, winBottom, lighten(wall, 0.25f), 0, 150, shade(wall, 0.8f)));
    c.rect(0, 150, w, 3, shade(wall, 0.4f));
    const char* crew[] = {"ein", "rosie", "sarge", "lacie"};
    Rng rng(seed);
    // Stations start at 78, 238, 398 and 558 and are 114 wide, which leaves 46 units between them.
    // These are fixed numbers and do not follow the canvas width.
    for (int i = 0; i < 4; ++i) {
        float x = 78 + i * 160.f, y = winBottom + 14;
        // Without crew stations the four consoles stay in place and take the ship's single light
        // colour.
        Color col = crewStations ? crewColor(crew[i]) : light;
        c.roundRect(x, y, 114, 30, 5, hex(0x0a0f16));
        c.roundRect(x + 2, y + 2, 110, 26, 4, linear(0, y, shade(col, 0.28f), 0, y + 30, hex(0x06090e)));
        for (int k = 0; k < 4; ++k)
            c.rect(x + 8, y + 6 + k * 5.f, rng.range(30, 90), 1.5f, withAlpha(col, rng.range(0.4f, 0.9f)));
        // The first and fourth lamps are amber and the others take the station's colour. Their
        // centres lie at 151.5, on the dark strip that closes the dash from 150 to 153.
        for (int k = 0; k < 6; ++k) {
            Color led = k % 3 == 0 ? hex(0xffb347) : col;
            c.circle(x + 12 + k * 18.f, y + 40, 2.5f, led);
            c.glow(x + 12 + k * 18.f, y + 40, 8, led, 0.3f);
        }
    }
    // Pillars at the sides with light strips.
    for (float x : {0.f, w - 34}) {
        // The pillar is given the full canvas height and so runs past the bottom. The floor drawn
        // afterwards covers what lies below 200, including the end of the light strip, so the
        // floor must stay after this loop.
        c.rect(x, winBottom + 6, 34, h, linear(x, 0, shade(wall, 0.7f), x + 34, 0, shade(wall, 1.2f)));
        c.rect(x + 15, winBottom + 18, 3, 110, withAlpha(light, 0.8f));
        c.glow(x + 16, winBottom + 70, 40, light, 0.15f);
    }
    // Floor, with lines running to the horizon under the window.
    c.rect(0, 200, w, h - 200, linear(0, 200, shade(wall, 0.75f), 0, h, shade(wall, 0.3f)));
    // Each line joins a point on the bottom edge to one at 0.3 of its distance from the centre on
    // the horizon. Starting 300 units outside the picture fills the floor's sides: on a 750-wide
    // canvas the line from -300 meets the horizon at 172.5.
    for (float x = -300; x < w + 300; x += 60)
        c.line(w / 2 + (x - w / 2) * 0.3f, 200, x, h, 1, rgb(1, 1, 1, 0.06f));
    c.rect(0, 200, w, 1.5f, rgb(1, 1, 1, 0.1f));
    // The commander's chair, seen from behind: it waits for a human.
    float cx = w / 2;
    // The chair is built from the back forwards and last of all, so it covers the floor lines. Its
    // armrests mirror each other about cx, spanning 42 to 62 units on either side.
    c.roundRect(cx - 46, 176, 92, 90, 22, linear(0, 176, shade(wall, 1.6f), 0, 266, shade(wall, 0.7f)));
    c.roundRect(cx - 40, 182, 80, 60, 18, shade(wall, 0.9f));
    c.roundRect(cx - 62, 226, 20, 40, 8, shade(wall, 1.2f));
    c.roundRect(cx + 42, 226, 20, 40, 8, shade(wall, 1.2f));
    c.rect(cx - 30, 190, 60, 2, withAlpha(light, 0.5f));
}

// Paints one interior by name. Three names share the bridge layout and differ in colours and
// additions; the others draw their own room. A name that matches nothing leaves the canvas as it
// was.
void ship(Canvas& c, const ImageJob& job)
{
    std::string n = job.arg("name");
    float w = c.width(), h = c.height();
    uint32_t seed = static_cast<uint32_t>(hashString(n));
    if (n == "default") {
        bridge(c, hex(0x2a3344), hex(0x4a566c), hex(0x5fd4ff), true, seed);
    } else if (n == "kaking") {
        bridge(c, hex(0x4a3a20), hex(0xd8b040), hex(0xffe08a), false, seed);
        // These gold lines and the sign are painted after the shared room, so they also pass in
        // front of the chair and consoles.
        for (float x = 20; x < w; x += 60)
            c.rect(x, 110, 2, h * 0.45f, withAlpha(hex(0xffd870), 0.4f));
        c.text("KAKING HOLDINGS", kFontVegur, 14, w / 2, h * 0.5f, withAlpha(hex(0xffe08a), 0.8f), 0.5f);
    } else if (n == "hand") {
        bridge(c, hex(0x3a1636), hex(0x7a2a70), crewColor("anti"), false, seed);
        // knuckle ribs across the room
        for (int i = 0; i < 5; ++i)
            c.shape(
                [=](float x, float y) {
                    // The five ellipses share a centre at 1.4 and a half-height of 1.1 canvas
                    // heights, so their tops meet at 0.3 of the height. The half-widths grow from
                    // 0.5 to 0.98 of the width, which fans the arcs out to the sides.
                    return std::fabs(sdEllipse(x, y, w / 2, h * 1.4f, w * (0.5f + i * 0.12f), h * 1.1f)) - 4;
                },
                {0, 0, w, h}, solid(withAlpha(hex(0xff7af0), 0.25f)));
    } else if (n == "shop") {
        // Rez's Time & Sundries: shelves of clocks and hourglasses in warm light (no window).
        c.fill(linear(0, 0, hex(0x3a2414), 0, h, hex(0x1a0e08)));
        Rng rng(seed);
        for (int shelf = 0; shelf < 3; ++shelf) {
            // The planks lie at 80, 142 and 204, and y + 40 is the line on which the goods of that
            // shelf stand.
            float y = 40 + shelf * 62.f;
            c.rect(0, y + 40, w, 6, hex(0x5a3a1e));
            for (float x = 12; x < w - 30; x += rng.range(26, 44)) {
                if (rng.chance(0.5f)) {
                    // Placing the centre r above the plank makes a clock of whatever size rest on
                    // it. The hands are r - 5 and r - 7 long, so the radius has to stay above 7;
                    // the smallest clock, 9, gets hands of 4 and 2.
                    float r = rng.range(9, 15);
                    c.circle(x + r, y + 40 - r, r, hex(0xd8b070));
                    c.circle(x + r, y + 40 - r, r - 3, hex(0xf4ead0));
                    c.line(x + r, y + 40 - r, x + r, y + 40 - r - (r - 5), 1.5f, hex(0x3a2414));
                    c.line(x + r, y + 40 - r, x + r + (r - 7), y + 40 - r, 1.5f, hex(0x3a2414));
                } else {
                    // Two triangles meet point to point at y + 27 to form the glass, and the sand
                    // is a smaller triangle inside the lower one, drawn last to lie on top.
                    c.polygon({x, y + 14, x + 16, y + 14, x + 8, y + 27}, withAlpha(hex(0xbfe8ff), 0.7f));
                    c.polygon({x, y + 40, x + 16, y + 40, x + 8, y + 27}, withAlpha(hex(0xbfe8ff), 0.7f));
                    c.polygon({x + 3, y + 40, x + 13, y + 40, x + 8, y + 33}, hex(0xffd27a));
                }
            }
        }
        c.rect(0, h * 0.8f, w, h * 0.2f, hex(0x4a2c16));
        c.rect(0, h * 0.8f, w, 3, hex(0x8a5a2a));
        c.glow(w * 0.5f, 20, 300, hex(0xffb060), 0.3f);
        // The sign stands left of the middle: Rez leans on the counter's right half and would hide its end.
        c.text("REZ'S TIME & SUNDRIES", kFontPixel, 16, w * 0.45f, h * 0.86f, hex(0xffd27a), 0.5f);
    } else if (n == "camp" || n == "camp-stars") {
        // The Commander's cabin by the frozen lake, at night.
        bool stars = n == "camp-stars";
        if (stars) {
            c.fill(linear(0, 0, hex(0x03061a), 0, h * 0.7f, hex(0x1a2a52)));
            starfield(c, seed, 5, 0, 1);
            const char* crew[] = {"ein", "rosie", "sarge", "lacie"};
            for (int i = 0; i < 4; ++i) {
                // The four crew lights stand at 0.30, 0.43, 0.56 and 0.69 of the width, and the
                // odd ones hang lower, which gives a zigzag instead of a row.
                float x = w * (0.3f + 0.13f * i), y = h * (0.18f + 0.05f * (i % 2));
                c.glow(x, y, 26, crewColor(crew[i]), 0.9f);
                c.circle(x, y, 3, rgb(1, 1, 1));
            }
        } else {
            // the sky stays open for the night backdrop
            c.fill(solid(rgb(0, 0, 0, 0)));
        }
        // The starry version lowers the ground to 0.72 of the height to leave room for the sky,
        // against 0.45 in the other. The lake and cabin are placed relative to this value and move
        // with it.
        float ground = stars ? h * 0.72f : h * 0.45f;
        hills(c, ground, 30, 160, seed, solid(hex(0x1a2236)), w);
        // The snow begins 10 units under the hills' base line and is drawn over them, so a dark
        // ridge remains above it.
        c.rect(0, ground + 10, w, h - ground - 10, linear(0, ground, hex(0xdfe8f5), 0, h, hex(0x9aa8c0)));
        c.ellipse(w * 0.3f, ground + (h - ground) * 0.5f, w * 0.22f, (h - ground) * 0.18f, hex(0x8fb2d8));
        float cx = w * 0.68f, cy = ground + (h - ground) * 0.15f;
        c.rect(cx - 60, cy, 120, 60, hex(0x5a3a22));
        c.polygon({cx - 72, cy + 2, cx, cy - 46, cx + 72, cy + 2}, hex(0xe8f0ff));
        c.rect(cx - 36, cy + 16, 22, 18, hex(0xffd27a));
        // The offset of 25 in both directions is the middle of the lit window, which is 22 by 18
        // units, so the light seems to come from it.
        c.glow(cx - 25, cy + 25, 50, hex(0xffb347), 0.5f);
        c.rect(cx + 14, cy + 22, 18, 38, hex(0x3a2414));
    }
}

// Draws one overlay or sprite by name. Parts that are not painted stay clear, so the scene behind
// can be seen through them; an unknown name draws nothing.
void effect(Canvas& c, const ImageJob& job)
{
    std::string n = job.arg("name");
    float w = c.width(), h = c.height();
    if (n == "emergencyBack") {
        c.fill(linear(0, 0, hex(0x2a0000), 0, h, hex(0x100000)));
        for (float y = 0; y < h; y += 3)
            c.rect(0, y, w, 1, rgb(0, 0, 0, 0.3f));
        // The stripes lean to the right by 0.3 of the height. Starting at -h gives the left corner
        // its share of them, where a start at 0 would leave a slanted gap.
        for (float x = -h; x < w; x += 40)
            c.polygon({x, h, x + 20, h, x + 20 + h * 0.3f, h - 20, x + h * 0.3f, h - 20}, hex(0x3a0a00));
    } else if (n == "emergencyFront") {
        // a red frame round the edge; the middle stays clear so the scene shows through
        c.shape([&](float x, float y) { return std::min(std::min(x, w - x), std::min(y, h - y)) - 10; }, {0, 0, w, h},
                solid(hex(0xff2a2a)), 0.7f);
        c.roundRect(w / 2 - 170, h / 2 - 34, 340, 68, 8, hex(0xff2a2a));
        // Being 6 units smaller on each side, the dark plate leaves the red one visible as a
        // border.
        c.roundRect(w / 2 - 164, h / 2 - 28, 328, 56, 6, hex(0x200000));
        c.text("EMERGENCY", kFontVegur, 40, w / 2, h / 2 - 25, hex(0xff4a4a), 0.5f);
    } else if (n == "sun") {
        c.glow(w / 2, h / 2, w / 2, hex(0xffb040), 0.9f);
        c.circle(w / 2, h / 2, w * 0.3f, radial(w / 2 - 10, h / 2 - 10, w * 0.35f, hex(0xfff6c0), hex(0xffa020)));
    } else if (n == "littleShip") {
        // Horizontal positions are fixed and reach 190, while vertical ones are shares of the
        // height. The canvas must therefore be at least 190 units wide to hold the whole ship.
        c.polygon({10, h * 0.55f, 60, h * 0.3f, 150, h * 0.35f, 190, h * 0.55f, 150, h * 0.75f, 60, h * 0.72f},
                  hex(0x3a4558));
        c.polygon({60, h * 0.38f, 140, h * 0.42f, 150, h * 0.55f, 60, h * 0.6f}, hex(0x55657e));
        c.rect(0, h * 0.48f, 14, h * 0.14f, hex(0xff9a3c));
        c.glow(6, h * 0.55f, 20, hex(0xff9a3c), 0.8f);
        for (int i = 0; i < 4; ++i)
            c.circle(80 + i * 16.f, h * 0.5f, 3, hex(0x5fd4ff));
    }
}

// The text a note puts in single quotes ("a mug printed 'WORLD'S OKAYEST COMMANDER'"), drawn on the picture.
// A quote opens only after a space, a bracket or the note's start, so the apostrophe of "EIN's" opens none.
std::string quotedWords(const std::string& note)
{
    // The closing quote must be followed by a space, punctuation, a closing bracket or the end. In
    // 'WORLD'S OKAYEST COMMANDER' the inner apostrophe is followed by S, so the lazy match carries
    // on to the last quote. At least one character is needed between the quotes. Being static, the
    // pattern is compiled once.
    static const std::regex quote(R"((?:^|[\s(\[])'(.+?)'(?=[\s,.;:)!?]|$))");
    std::smatch m;
    // Just the first quotation is used, without its quotes. A note with none gives an empty
    // string, which the drawing code treats as having no words.
    return std::regex_search(note, m, quote) ? m[1].str() : std::string();
}

// Builds a lump from 14 corners at even angles, each at 0.8 to 1.05 of r from the centre and
// squeezed to 0.85 in height. The seed fixes both the outline and the craters.
void asteroid(Canvas& c, float cx, float cy, float r, uint32_t seed, Color rock)
{
    Rng rng(seed);
    std::vector<float> pts;
    for (int i = 0; i < 14; ++i) {
        float a = i * 6.2832f / 14, rr = r * rng.range(0.8f, 1.05f);
        pts.push_back(cx + std::cos(a) * rr);
        pts.push_back(cy + std::sin(a) * rr * 0.85f);
    }
    c.polygon(pts, radial(cx - r * 0.4f, cy - r * 0.4f, r * 1.8f, lighten(rock, 0.3f), shade(rock, 0.4f)));
    for (int i = 0; i < 12; ++i)
        c.circle(cx + rng.range(-r, r) * 0.6f, cy + rng.range(-r, r) * 0.5f, rng.range(r * 0.04f, r * 0.12f),
                 shade(rock, 0.45f));
}

// Offsets are in units of a ship drawn at s = 1, with the hull reaching from -90 to +100 round cx,
// nose to the right and engine to the left. At 0.22 it is about 42 units long.
void shipSilhouette(Canvas& c, float cx, float cy, float s, Color hull, Color glow)
{
    c.polygon({cx - 90 * s, cy + 6 * s, cx - 40 * s, cy - 16 * s, cx + 70 * s, cy - 12 * s, cx + 100 * s, cy + 4 * s,
               cx + 60 * s, cy + 18 * s, cx - 50 * s, cy + 20 * s},
              hull);
    c.rect(cx - 30 * s, cy - 26 * s, 30 * s, 10 * s, shade(hull, 0.8f));
    c.circle(cx - 15 * s, cy - 30 * s, 8 * s, shade(hull, 0.9f));
    for (int i = 0; i < 4; ++i)
        c.circle(cx - 10 * s + i * 16 * s, cy + 2 * s, 3 * s, glow);
    c.rect(cx - 104 * s, cy - 2 * s, 16 * s, 10 * s, hex(0xff9a3c));
    c.glow(cx - 100 * s, cy + 3 * s, 30 * s, hex(0xff9a3c), 0.7f);
}

// Draws a sheet with bars standing in for its text. A handwritten one gets ruled lines and a cream
// ground; a printed one gets a stamp ring and a highlighted row instead.
void paper(Canvas& c, float w, float h, const std::string& heading, bool handwritten, uint32_t seed)
{
    Rng rng(seed);
    c.roundRect(w * 0.2f, h * 0.08f, w * 0.6f, h * 0.84f, 4, handwritten ? hex(0xf6f0dc) : hex(0xe8ecf2));
    if (handwritten)
        for (float y = h * 0.25f; y < h * 0.9f; y += 14)
            c.rect(w * 0.22f, y, w * 0.56f, 1, hex(0xa8c0e0));
    if (!heading.empty())
        fitText(c, heading, handwritten ? kFontBold : kFontVegur, 18, w / 2, h * 0.12f, w * 0.54f, hex(0x2a2a3a));
    // The rows are 16 units apart and their lengths vary from 0.3 to 0.46 of the width, which
    // gives the ragged right edge of a paragraph.
    for (int i = 0; i < 7; ++i)
        c.rect(w * 0.26f, h * 0.3f + i * 16.f, w * rng.range(0.3f, 0.46f), 3,
               withAlpha(hex(0x4a5068), handwritten ? 0.5f : 0.7f));
    if (!handwritten) {
        c.ring(w * 0.7f, h * 0.8f, 16, 2.5f, hex(0xc03a3a));
        // This marks the third row: the bar is 3 high and the band starts 3 above it with a height
        // of 9, so it shows an equal margin on both sides.
        c.rect(w * 0.26f, h * 0.3f + 2 * 16.f - 3, w * 0.44f, 9, withAlpha(hex(0xffe060), 0.5f));
    }
}

// Chooses a drawing from the words a writer used for a picture.
bool motifFor(Canvas& c, const std::string& hay, const std::string& words, uint32_t seed, const std::string& name)
{
    // The branches below are tried from top to bottom and the first match wins, so their order is
    // part of the behaviour: a keyword placed earlier takes pictures away from later branches. The
    // text searched must be lower case, as the keywords are.
    float w = c.width(), h = c.height();
    // A keyword counts where a word starts with it ("ring" is not in "glittering").
    auto has = [&](std::initializer_list<const char*> ws) {
        // Later occurrences are tried too, so "glittering ring" still finds "ring" at its second
        // place. The end of the word is not checked, which lets "ring" match "rings" as well.
        for (const char* word : ws)
            for (size_t at = hay.find(word); at != std::string::npos; at = hay.find(word, at + 1))
                if (at == 0 || !std::isalpha(static_cast<unsigned char>(hay[at - 1])))
                    return true;
        return false;
    };
    Color cyan = hex(0x5fd4ff), amber = hex(0xffb347);
    Rng rng(seed);
    static const std::pair<const char*, const char*> people[] = {
        {"vey", "man"},         {"pim", "girl"},   {"yooski", "yooski"}, {"crank", "junker"},  {"junker", "junker"},
        {"rez", "rez"},         {"illi", "illi"},  {"kaking", "kaking"}, {"amanzi", "amanzi"}, {"brian", "xazanda"},
        {"xazanda", "xazanda"}, {"duke", "duke"},  {"null", "null"},     {"ein", "ein"},       {"rosie", "rosie"},
        {"sarge", "sarge"},     {"lacie", "lacie"}};
    auto person = [&]() -> std::string {
        // The order of the table decides, not the order in the text: if two names occur, the one
        // listed first is taken. Several words may lead to the same portrait, and an empty result
        // means that nobody was recognised.
        for (const auto& [word, who] : people)
            if (hay.find(word) != std::string::npos)
                return who;
        return "";
    };
    if (has({"ident", "logo", "title card", "tv show", "show logo"})) {
        c.fill(linear(0, 0, hex(0x2a0a4a), 0, h, hex(0x0a1a4a)));
        starfield(c, seed, 2, 0, 1);
        for (int i = 0; i < 12; ++i) {
            // Twelve steps of 0.5236 radians, 30 degrees each, make a full turn of faint rays
            // behind the title.
            float a = i * 0.5236f;
            c.line(w / 2, h / 2, w / 2 + std::cos(a) * w, h / 2 + std::sin(a) * w, 14, rgb(1, 1, 1, 0.05f));
        }
        // Quoted words are preferred as the title. Otherwise the name is split before each
        // capital, so "quizShow" reads "quiz Show".
        std::string title = words;
        if (title.empty()) {
            for (char ch : name)
                title += std::isupper(static_cast<unsigned char>(ch)) ? std::string(" ") + ch : std::string(1, ch);
        }
        fitText(c, title, kFontVegur, 40, w / 2, h / 2 - 26, w - 40, hex(0xffe060));
        if (has({"yooski"}))
            portraitInto(c, "yooski", "2", w * 0.7f, h * 0.45f, h * 0.55f);
    } else if (has({"schematic", "blueprint"})) {
        c.fill(solid(hex(0x0a2a5a)));
        for (float x = 0; x < w; x += 16)
            c.rect(x, 0, 1, h, rgb(1, 1, 1, 0.08f));
        for (float y = 0; y < h; y += 16)
            c.rect(0, y, w, 1, rgb(1, 1, 1, 0.08f));
        // The ship goes on a canvas of its own with the same scale, so its resolution matches, and
        // is then laid over the grid in one step.
        Canvas line(w, h, c.scale());
        shipSilhouette(line, w / 2, h / 2, 1.6f, rgb(1, 1, 1, 0.15f), cyan);
        c.draw(line, 0, 0);
        // The 26-unit spacing follows the ship's own lights, which stand 16 units apart and so
        // 25.6 at scale 1.6. Changing that scale means changing this row as well.
        for (int i = 0; i < 4; ++i)
            c.ring(w / 2 - 20 + i * 26.f, h / 2 + 3, 7, 1.5f,
                   crewColor(i == 0   ? "ein"
                             : i == 1 ? "rosie"
                             : i == 2 ? "sarge"
                                      : "lacie"));
        c.line(w * 0.2f, h * 0.85f, w * 0.8f, h * 0.85f, 1, rgb(1, 1, 1, 0.6f));
    } else if (has({"throat", "wormhole", "vortex"}) && !has({"tide", "plot", "orbit", "diagram", "mouth"})) {
        // Diagram words rule this branch out, so a "wormhole orbit" goes on to the plot branch
        // below instead of becoming a view of the tunnel.
        c.fill(solid(hex(0x05060f)));
        starfield(c, seed, 3, 0, 0.8f);
        // Ellipses are drawn from large to small, and since each is a quarter opaque the colour
        // builds up inwards, from pink at the rim towards blue. The black opening then covers the
        // centre.
        for (int i = 12; i > 0; --i)
            c.ellipse(w * 0.55f, h * 0.5f, i * 14.f, i * 9.f,
                      withAlpha(mix(hex(0x2a1a8a), hex(0xff7ae0), i / 12.f), 0.25f));
        c.ellipse(w * 0.55f, h * 0.5f, 26, 16, rgb(0, 0, 0, 1));
        c.glow(w * 0.55f, h * 0.5f, 160, hex(0x8a6aff), 0.5f);
        shipSilhouette(c, w * 0.15f, h * 0.75f, 0.22f, hex(0xcfd6e0), cyan);
        c.ring(w * 0.15f, h * 0.75f, 12, 1.5f, hex(0xffe060));
    } else if (has({"tide", "plot", "orbit", "spiral into", "tactical"})) {
        c.fill(solid(hex(0x04121c)));
        for (int i = 1; i < 6; ++i)
            c.ring(w * 0.6f, h * 0.5f, i * 22.f, 1, rgb(0.4f, 0.8f, 1, 0.2f));
        for (float a = 0; a < 12; a += 0.25f) {
            // The radius falls from 110 to 16 over 48 dots, so the spiral ends just outside the
            // 10-unit core.
            float r = 110 - a * 8;
            c.circle(w * 0.6f + std::cos(a) * r, h * 0.5f + std::sin(a) * r * 0.7f, 1.8f, cyan);
        }
        c.circle(w * 0.6f, h * 0.5f, 10, hex(0xff5ad8));
        c.shape([&](float x, float y) { return std::fabs(std::hypot(x - w * 0.6f, y - h * 0.5f) - 60) - 2; },
                {0, 0, w, h},
                [&](float x, float y) {
                    // With y growing downwards, negative angles lie above the centre. Those under
                    // -1.5 form roughly the upper left quarter, so just that part of the ring
                    // turns red and the rest has alpha 0.
                    return withAlpha(hex(0xff4a3a), std::atan2(y - h * 0.5f, x - w * 0.6f) < -1.5f ? 0.9f : 0);
                });
    } else if (has({"video", "recording", "rec light", "log frame"})) {
        std::string who = person();
        c.fill(linear(0, 0, hex(0x3a2a1a), 0, h, hex(0x140c06)));
        // A recording that names nobody known shows the general "man" bust, so the frame is not
        // left without a face.
        portraitInto(c, who.empty() ? "man" : who, "", w / 2 - h * 0.5f, h * 0.05f, h);
        c.circle(24, 22, 6, hex(0xff3a3a));
        c.text("REC", kFontPixel, 14, 34, 14, hex(0xff3a3a));
        c.text("00:31:07", kFontPixel, 14, w - 90, 14, rgb(1, 1, 1, 0.8f));
    } else if (has({"portrait", "face", "on camera", "on the big screen"}) && !person().empty()) {
        // This branch also asks for a recognised person. Without one, words such as "face" do not
        // count and the search goes on through the later branches.
        c.fill(linear(0, 0, hex(0x1a2a3a), 0, h, hex(0x0a121a)));
        portraitInto(c, person(), "", w / 2 - h * 0.55f, h * 0.02f, h * 1.1f);
    } else if (has({"core", "socket", "copying", "progress"})) {
        c.fill(solid(hex(0x05080e)));
        const char* crew[] = {"ein", "rosie", "sarge", "lacie"};
        for (int i = 0; i < 4; ++i) {
            float x = w * (0.2f + 0.2f * i);
            c.circle(x, h * 0.4f, 22, hex(0x2a3344));
            c.circle(x, h * 0.4f, 14, crewColor(crew[i]));
            c.glow(x, h * 0.4f, 40, crewColor(crew[i]), 0.5f);
            // There is one link fewer than there are cores, and each runs from rim to rim: it
            // starts and ends 22 units, the outer radius, away from the centres.
            if (i < 3)
                c.line(x + 22, h * 0.4f, x + w * 0.2f - 22, h * 0.4f, 2, cyan);
        }
        c.roundRect(w * 0.15f, h * 0.72f, w * 0.7f, 16, 8, hex(0x1a2a3a));
        c.roundRect(w * 0.15f, h * 0.72f, w * 0.45f, 16, 8, cyan);
        if (!words.empty())
            fitText(c, words, kFontPixel, 14, w / 2, h * 0.8f, w * 0.7f, cyan);
    } else if (has({"sock", "intake"})) {
        c.fill(solid(hex(0x0a0a0a)));
        // The order from large to small is needed because the circles are opaque. The shade drops
        // from 0.8 at the rim to 0.35 in the middle, which reads as looking down a pipe.
        for (int i = 10; i > 0; --i)
            c.circle(w / 2, h / 2, i * 14.f, shade(hex(0x55657e), 0.3f + i * 0.05f));
        c.polygon({w / 2 - 30, h / 2 - 40, w / 2 + 10, h / 2 - 40, w / 2 + 10, h / 2 + 10, w / 2 + 40, h / 2 + 20,
                   w / 2 + 30, h / 2 + 40, w / 2 - 30, h / 2 + 30},
                  hex(0x9a9a9a));
    } else if (has({"mug", "cup"})) {
        c.fill(linear(0, 0, hex(0x2a3344), 0, h, hex(0x141a24)));
        c.rect(0, h * 0.72f, w, h * 0.28f, hex(0x3a4558));
        c.roundRect(w / 2 - 60, h * 0.3f, 120, 130, 14, hex(0xe8e6e0));
        // The handle is a ring in the mug's own colour centred 10 units outside the body, so its
        // inner part merges with the body.
        c.ring(w / 2 + 70, h * 0.5f, 26, 12, hex(0xe8e6e0));
        c.circle(w / 2 + 30, h * 0.72f, 8, hex(0x3a4558));
        if (!words.empty())
            fitText(c, words, kFontVegur, 14, w / 2, h * 0.45f, 108, hex(0x2a3a6a));
    } else if (has({"jar", "shelf"})) {
        c.fill(linear(0, 0, hex(0x2a2418), 0, h, hex(0x100c08)));
        c.rect(0, h * 0.75f, w, 10, hex(0x6a5a40));
        c.roundRect(w / 2 - 50, h * 0.25f, 100, 130, 14, withAlpha(hex(0xbfe8ff), 0.35f));
        c.rect(w / 2 - 40, h * 0.22f, 80, 14, hex(0x8a7a5a));
        for (int i = 0; i < 140; ++i) {
            // The specks reach 42 units at most, which keeps them within the jar's half-width of
            // 50. If the text says "spiral" or "moved" they keep an exact spiral; otherwise each
            // is pulled sideways towards the middle by a random factor, and the pattern is lost.
            float a = i * 0.3f, r = 3 + i * 0.28f;
            c.circle(w / 2 + std::cos(a) * r * (has({"spiral", "moved"}) ? 1 : rng.range(0.2f, 1)),
                     h * 0.55f + std::sin(a) * r * 0.5f, 1.2f, hex(0xe8f4ff));
        }
        c.roundRect(w / 2 - 42, h * 0.6f, 84, 24, 3, hex(0xf6f0dc));
        if (!words.empty())
            fitText(c, words, kFontBold, 8, w / 2, h * 0.6f + 6, 80, hex(0x2a2a3a));
        if (has({"spanner", "screwdriver"}))
            c.line(w * 0.72f, h * 0.74f, w * 0.9f, h * 0.62f, 6, hex(0x9aa4b8));
    } else if (has({"cloud", "dust", "galaxy"})) {
        c.fill(solid(hex(0x05070f)));
        starfield(c, seed, 2, 0, 0.7f);
        for (int i = 0; i < 600; ++i) {
            // Over 600 specks the angle makes nearly five turns while the radius grows from 4 to
            // about 112. The small random offsets blur this spiral into a cloud.
            float a = i * 0.05f, r = 4 + i * 0.18f;
            c.circle(w / 2 + std::cos(a) * r + rng.range(-6, 6), h / 2 + std::sin(a) * r * 0.45f + rng.range(-4, 4),
                     rng.range(0.6f, 1.6f), withAlpha(hex(0xe8f4ff), rng.range(0.4f, 1)));
        }
        c.glow(w / 2, h / 2, 60, hex(0xbfe8ff), 0.5f);
    } else if (has({"asteroid", "rock", "visitor"})) {
        c.fill(solid(hex(0x05070f)));
        starfield(c, seed, 3, 0, 0.8f);
        asteroid(c, w / 2, h / 2, h * 0.36f, seed, hex(0x8a7a6a));
        // The drills and the glints are additions to the same rock, tested separately, so a
        // picture may have either, both or neither.
        if (has({"drill", "mining"}))
            for (int i = 0; i < 3; ++i) {
                c.line(w * 0.05f, h * (0.2f + 0.3f * i), w * 0.35f, h * (0.35f + 0.15f * i), 10, hex(0xd8b040));
                c.glow(w * 0.35f, h * (0.35f + 0.15f * i), 30, hex(0xffe08a), 0.8f);
            }
        if (has({"silver", "glint", "tunnel", "lamp"}))
            for (int i = 0; i < 20; ++i)
                c.circle(w / 2 + rng.range(-80, 80), h / 2 + rng.range(-60, 60), 1.5f, hex(0xe8f4ff));
    } else if (has({"spark"})) {
        c.fill(solid(hex(0x05070f)));
        c.rect(0, h * 0.55f, w, h * 0.45f, linear(0, h * 0.55f, hex(0x55657e), 0, h, hex(0x2a3344)));
        for (int i = 0; i < 60; ++i) {
            // Angles between -2.6 and -0.5 have a negative sine, which points upwards here, so the
            // sparks leave the deck line and do not enter the metal.
            float x0 = rng.range(w * 0.2f, w * 0.8f), a = rng.range(-2.6f, -0.5f), len = rng.range(10, 60);
            c.line(x0, h * 0.55f, x0 + std::cos(a) * len, h * 0.55f + std::sin(a) * len, 1.5f, hex(0xcfefff));
        }
        c.glow(w / 2, h * 0.55f, 120, hex(0x8ad0ff), 0.6f);
    } else if (has({"shield", "bubble"})) {
        c.fill(solid(hex(0x05070f)));
        starfield(c, seed, 3, 0, 0.8f);
        shipSilhouette(c, w / 2, h / 2, 1.1f, hex(0xa8b4c8), cyan);
        c.ellipse(w / 2 + 4, h / 2, 150, 80, withAlpha(hex(0x5fd4ff), 0.18f));
        c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, w / 2 + 4, h / 2, 150, 80)) - 2; },
                {0, 0, w, h}, solid(withAlpha(hex(0x9fe8ff), 0.7f)));
    } else if (has({"engine", "drives", "pump", "pipes"})) {
        c.fill(linear(0, 0, hex(0x2a3040), 0, h, hex(0x10141c)));
        for (int i = 0; i < 2; ++i) {
            float x = w * (0.3f + 0.4f * i);
            c.roundRect(x - 50, h * 0.15f, 100, h * 0.7f, 40,
                        linear(x - 50, 0, hex(0x55657e), x + 50, 0, hex(0x2a3344)));
            c.rect(x - 50, h * 0.4f, 100, 8, amber);
            c.glow(x, h * 0.44f, 80, amber, 0.3f);
        }
        // The pipes are drawn after the two drives and so cross in front of them.
        for (int i = 0; i < 5; ++i)
            c.rect(0, h * 0.1f + i * 12.f, w, 4, hex(0x3a4558));
        if (has({"tracker", "blink", "device"})) {
            c.roundRect(w / 2 - 12, h * 0.62f, 24, 14, 3, hex(0x1a1a1a));
            c.circle(w / 2 + 6, h * 0.65f, 3, hex(0xff3a3a));
            c.glow(w / 2 + 6, h * 0.65f, 20, hex(0xff3a3a), 0.9f);
        }
    } else if (has({"camera", "cam ", "night-vision", "night vision", "drone"})) {
        c.fill(solid(hex(0x051a08)));
        // The circle's centre is at 1.6 and its radius 1.3 canvas heights, so its top rises to 0.3
        // of the height as a curved patch of ground.
        c.shape([&](float x, float y) { return std::hypot(x - w * 0.2f, y - h * 1.6f) - h * 1.3f; }, {0, 0, w, h},
                solid(hex(0x1a4a1a)));
        for (int i = 0; i < 300; ++i)
            c.rect(rng.range(0, w), rng.range(0, h), 1, 1, rgb(0.5f, 1, 0.5f, rng.range(0.1f, 0.4f)));
        c.text(words.empty() ? "CAM 4" : words, kFontPixel, 16, 12, 10, hex(0x9fff9f));
        c.ring(w / 2, h / 2, 20, 1, hex(0x9fff9f));
        if (has({"shadow", "vague"}))
            c.ellipse(w * 0.9f, h * 0.3f, 30, 40, rgb(0, 0, 0, 0.6f));
    } else if (has({"letter", "document", "charter", "archive", "contract", "paper", "memo"})) {
        c.fill(solid(hex(0x10161e)));
        bool hand = has({"handwritten", "child", "crayon"});
        // Without quoted words a handwritten sheet opens with a greeting, while a printed one gets
        // no heading, since paper skips an empty one.
        paper(c, w, h, words.empty() ? (hand ? "Dear Dad," : "") : words, hand, seed);
        if (has({"padlock", "sealed", "lock"})) {
            c.roundRect(w / 2 - 30, h / 2 - 10, 60, 50, 6, hex(0xd8b040));
            c.ring(w / 2, h / 2 - 14, 20, 6, hex(0xd8b040));
        }
        if (hand) {
            shipSilhouette(c, w * 0.62f, h * 0.78f, 0.3f, hex(0x3a6ad8), hex(0xffd24a));
        }
    } else if (has({"studio", "stage", "audience", "party"})) {
        c.fill(linear(0, 0, hex(0x1a0a2a), 0, h, hex(0x0a0510)));
        for (int i = 0; i < 5; ++i)
            c.polygon({w * (0.1f + 0.2f * i) - 6, 0, w * (0.1f + 0.2f * i) + 6, 0, w * (0.15f + 0.15f * i) + 40,
                       h * 0.7f, w * (0.15f + 0.15f * i) - 40, h * 0.7f},
                      rgb(1, 0.95f, 0.7f, 0.1f));
        c.roundRect(w * 0.3f, h * 0.5f, w * 0.4f, 40, 12, hex(0xff5ab8));
        for (int i = 0; i < 30; ++i)
            c.circle(rng.range(0, w), h * 0.9f + rng.range(-8, 8), rng.range(8, 14), hex(0x2a1a3a));
    } else if (has({"ring", "bazaar", "market", "tethe", "station"})) {
        c.fill(solid(hex(0x0a0818)));
        starfield(c, seed, 3, 0, 0.8f);
        c.shape(
            [&](float x, float y) { return std::fabs(sdEllipse(x, y, w / 2, h * 0.55f, w * 0.42f, h * 0.25f)) - 14; },
            {0, 0, w, h}, linear(0, 0, hex(0x55506a), 0, h, hex(0x2a2540)));
        for (int i = 0; i < 60; ++i) {
            float a = rng.range(0, 6.283f);
            Color col = rng.chance(0.5f) ? amber : (rng.chance(0.5f) ? cyan : hex(0xff6bd8));
            // The lights use the same half-widths, 0.42 of the width and 0.25 of the height, as
            // the band above, so they sit along its middle. Both places have to change together.
            c.circle(w / 2 + std::cos(a) * w * 0.42f, h * 0.55f + std::sin(a) * h * 0.25f, 2, col);
        }
    } else if (has({"swarm", "meteor", "hail", "streak"})) {
        c.fill(solid(hex(0x05070f)));
        for (int i = 0; i < 50; ++i) {
            float x = rng.range(0, w), y = rng.range(0, h), l = rng.range(6, 30);
            // The tail runs back up and to the left from the head, so the swarm appears to fall
            // towards the lower right.
            c.line(x, y, x - l, y - l * 0.4f, rng.range(1, 3), hex(0xffd8a0));
            c.circle(x, y, rng.range(1.5f, 3.5f), hex(0xfff0d0));
        }
    } else if (has({"score", "graph", "gunnery", "board", "table", "packet", "data", "model", "wireframe"})) {
        c.fill(solid(hex(0x04121c)));
        if (!words.empty())
            fitText(c, words, kFontPixel, 18, w / 2, 10, w - 30, cyan);
        float px = 30, py = h * 0.8f;
        for (int i = 0; i < 10; ++i) {
            // The random height is scaled by 0.3 at the first step and 1.2 at the last, so the
            // curve tends to climb without rising at each step. The highest possible point is 0.2
            // of the height.
            float nx = px + (w - 60) / 10, ny = h * 0.8f - rng.range(0, h * 0.5f) * (i / 10.f + 0.3f);
            c.line(px, py, nx, ny, 2, hex(0xffd27a));
            px = nx;
            py = ny;
        }
        for (int i = 0; i < 3; ++i)
            c.text("*", kFontVegur, 24, w * 0.75f + i * 20.f, h * 0.2f, hex(0xffd24a));
        for (float y = h * 0.3f; y < h * 0.85f; y += 18)
            c.rect(30, y, w - 60, 1, rgb(0.4f, 0.8f, 1, 0.2f));
    } else if (has({"turret", "gun", "cannon"})) {
        c.fill(linear(0, 0, hex(0x2a3040), 0, h, hex(0x10141c)));
        c.circle(w / 2, h * 0.65f, 60, hex(0x55657e));
        c.rect(w / 2 - 8, h * 0.2f, 16, h * 0.45f, hex(0x3a4558));
        c.rect(w / 2 + 30, h * 0.6f, 50, 40, hex(0x1a1a1a));
        c.line(w / 2 + 40, h * 0.7f, w * 0.9f, h * 0.9f, 4, hex(0xff6a3a));
    } else if (has({"trace", "relay", "hop"})) {
        c.fill(solid(hex(0x04121c)));
        float px = 40, py = h * 0.7f;
        for (int i = 0; i < 4; ++i) {
            float nx = px + w * 0.2f, ny = rng.range(40, h - 40);
            c.line(px, py, nx, ny, 2, hex(0xffd27a));
            c.ring(nx, ny, 6, 2, cyan);
            px = nx;
            py = ny;
        }
        // px and py still hold the last relay here, so the debris gathers round the end of the
        // trace.
        for (int i = 0; i < 30; ++i)
            c.circle(px + rng.range(-30, 30), py + rng.range(-30, 30), 2, hex(0xcfd6e0));
    } else if (!person().empty()) {
        // Reached when no scene keyword matched before it, so a known person's name is weaker than
        // those but stronger than the maps, skies and ships that follow.
        c.fill(linear(0, 0, hex(0x1a2a3a), 0, h, hex(0x0a121a)));
        portraitInto(c, person(), "", w / 2 - h * 0.55f, h * 0.02f, h * 1.1f, BustStyle::hologram);
    } else if (has({"map", "chart", "course", "route", "navigation"})) {
        c.fill(solid(hex(0x04121c)));
        for (float x = 0; x < w; x += 24)
            c.rect(x, 0, 1, h, rgb(0.4f, 0.8f, 1, 0.15f));
        for (float y = 0; y < h; y += 24)
            c.rect(0, y, w, 1, rgb(0.4f, 0.8f, 1, 0.15f));
        float px = 30, py = h * 0.7f;
        for (int i = 0; i < 6; ++i) {
            float nx = px + w / 7, ny = rng.range(30, h - 30);
            c.line(px, py, nx, ny, 2, hex(0xffd27a));
            c.circle(nx, ny, 5, cyan);
            px = nx;
            py = ny;
        }
    } else if (has({"star field", "starfield", "stars", "nebula", "sky"})) {
        c.fill(solid(hex(0x05070f)));
        nebula(c, seed, hex(0x5a3aa8), hex(0x1a6aa8), 120, 0.8f, 0);
        starfield(c, seed + 1, 6, 0, 1);
        c.ring(w / 2, h / 2, 30, 1, withAlpha(cyan, 0.7f));
        c.rect(w / 2 - 50, h / 2, 100, 1, withAlpha(cyan, 0.5f));
        c.rect(w / 2, h / 2 - 50, 1, 100, withAlpha(cyan, 0.5f));
    } else if (has({"planet", "world", "ocean", "moon", "earth"})) {
        // There is no fill here, so the glass colour painted by picture remains as the background
        // between the stars. The ship and kiosk branches rely on it too.
        starfield(c, seed, 3, 0, 0.8f);
        c.circle(w / 2, h / 2, h * 0.35f, radial(w / 2 - 30, h / 2 - 30, h * 0.6f, hex(0x8ae0ff), hex(0x1a3a7a)));
    } else if (has({"ship", "yacht", "fleet", "wreck", "hull"})) {
        starfield(c, seed, 3, 0, 0.8f);
        shipSilhouette(c, w / 2, h / 2, 1.2f, hex(0x8a96aa), cyan);
    } else if (has({"kiosk", "shop", "store"})) {
        c.roundRect(w * 0.3f, h * 0.15f, w * 0.4f, h * 0.7f, 10, hex(0x2a3344));
        c.roundRect(w * 0.34f, h * 0.2f, w * 0.32f, h * 0.35f, 6, hex(0x9fe8ff));
        if (!words.empty())
            fitText(c, words, kFontVegur, 14, w / 2, h * 0.6f, w * 0.38f, hex(0xffffff));
    } else if (has({"hand", "machine", "finger", "palm"})) {
        c.fill(solid(hex(0x12031a)));
        c.roundRect(w / 2 - 60, h * 0.45f, 120, 100, 20, hex(0x7a2a70));
        for (int i = 0; i < 4; ++i)
            c.roundRect(w / 2 - 60 + i * 31.f, h * 0.1f, 26, 110, 13, hex(0x7a2a70));
    } else {
        // Nothing has been drawn when this is reached, so the caller can try other words on the
        // same canvas.
        return false;
    }
    return true;
}

// Chooses a drawing from the words a writer used for a picture: the name's words first, then the note's.
void motif(Canvas& c, const std::string& name, const std::string& hay, const std::string& words, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // Splitting at capitals gives each part of the name a word start, which the keyword test
    // needs: "rosieMug" becomes "rosie mug" and finds "mug", whereas "rosiemug" would not.
    std::string nameWords;
    for (char ch : name)
        nameWords += std::isupper(static_cast<unsigned char>(ch))
                         ? std::string(" ") + static_cast<char>(std::tolower(ch))
                         : std::string(1, ch);
    // The second call runs just when the name alone finds nothing, so a stray word in the note
    // cannot override what the name says. If both fail, three rings over stars stand in for the
    // picture.
    if (!motifFor(c, nameWords, words, seed, name) && !motifFor(c, hay, words, seed, name)) {
        Rng rng(seed);
        starfield(c, seed, 2, 0, 0.8f);
        for (int i = 0; i < 3; ++i)
            c.ring(rng.range(w * 0.3f, w * 0.7f), rng.range(h * 0.3f, h * 0.7f), rng.range(20, 60), 3,
                   withAlpha(hex(0x5fd4ff), 0.8f));
    }
    // The label is added whichever drawing was chosen, and last, so it stays readable on top.
    // "rosieMug" is shown as "ROSIE MUG".
    std::string label;
    for (char ch : name)
        label += std::isupper(static_cast<unsigned char>(ch)) ? std::string(" ") + ch : std::string(1, ch);
    for (auto& ch : label)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    c.roundRect(8, h - 28, std::min(w - 16, Canvas::textWidth(label, kFontPixel, 14) + 16), 20, 4, rgb(0, 0, 0, 0.6f));
    c.text(label, kFontPixel, 14, 16, h - 26, hex(0x9fd8ff));
}

// The speakers who appear on the big screen as their own bust, by picture name.
const std::map<std::string, std::string>& speakerPictures()
{
    // The key is the picture's name and the value the bust to draw, which need not be the same.
    // Both picture and drawnFromKeywords read this table, so an entry added here changes the
    // answer of both.
    static const std::map<std::string, std::string> speakers = {
        {"ein", "ein"},       {"rosie", "rosie"}, {"sarge", "sarge"},     {"lacie", "lacie"},
        {"kaking", "kaking"}, {"san", "san"},     {"ebuishi", "ebuishi"}, {"terranova4", "girl"}};
    return speakers;
}

// A big-screen picture: a holographic panel with what the speaker or the story shows on it.
void picture(Canvas& c, const ImageJob& job)
{
    std::string n = job.arg("name"), note = job.arg("note");
    float w = c.width(), h = c.height();
    uint32_t seed = static_cast<uint32_t>(hashString(n));
    Color frame = hex(0x4a566c), glass = hex(0x07131c);
    c.roundRect(0, 0, w, h, 10, hex(0x0a0d14));
    // The three plates are inset by 0, 3 and 8 units, which leaves a dark edge of 3 and a metal
    // frame of 5 round the glass.
    c.roundRect(3, 3, w - 6, h - 6, 8, frame);
    c.roundRect(8, 8, w - 16, h - 16, 6, glass);
    float ix = 8, iy = 8, iw = w - 16, ih = h - 16;
    std::string hay = n + " " + note;
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for letters outside ASCII.
    std::transform(hay.begin(), hay.end(), hay.begin(), [](unsigned char ch) { return std::tolower(ch); });
    auto has = [&](std::initializer_list<const char*> ws) {
        // This test accepts a keyword anywhere in the text, whereas the one in motifFor wants it
        // at the start of a word.
        for (const char* word : ws)
            if (hay.find(word) != std::string::npos)
                return true;
        return false;
    };
    const auto& speakers = speakerPictures();
    // The content gets its own canvas the size of the glass, so it can be drawn from 0, 0 and
    // cannot spill onto the frame.
    Canvas inner(iw, ih, c.scale());
    // A drawing made for this name comes first, then a speaker's bust, then the keyword groups,
    // and motif takes what is left. The order keeps a word in the note from replacing a picture
    // that has its own drawing.
    if (auto own = storyPictures().find(n); own != storyPictures().end()) {
        own->second(inner, seed);
    } else if (speakers.count(n)) {
        inner.fill(linear(0, 0, hex(0x0c2a3a), 0, ih, hex(0x04101a)));
        // The bust is 1.1 times the glass height, and 0.55 is half of that, which centres it. The
        // same pair of numbers recurs in motifFor and must be changed together.
        portraitInto(inner, speakers.at(n), "", iw / 2 - ih * 0.55f, ih * 0.02f, ih * 1.1f,
                     n != "terranova4" ? BustStyle::hologram : BustStyle::plain);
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
        // The bright core is drawn over the point where the rays start, which hides their crowded
        // inner ends.
        inner.circle(iw / 2, ih / 2, 40, hex(0xfff6d0));
    } else if (n == "artifact" || has({"key", "artifact", "relic"})) {
        inner.fill(linear(0, 0, hex(0x1a1404), 0, ih, hex(0x080600)));
        inner.glow(iw / 2, ih / 2, 120, hex(0xffd870), 0.7f);
        inner.polygon({iw / 2, ih * 0.15f, iw / 2 + 40, ih * 0.45f, iw / 2, ih * 0.85f, iw / 2 - 40, ih * 0.45f},
                      hex(0xe8c040));
        inner.polygon({iw / 2, ih * 0.25f, iw / 2 + 22, ih * 0.45f, iw / 2, ih * 0.72f, iw / 2 - 22, ih * 0.45f},
                      hex(0xfff0a0));
    } else if (n == "directors" || has({"director", "council"})) {
        inner.fill(linear(0, 0, hex(0x1a2430), 0, ih, hex(0x0a1018)));
        for (int i = 0; i < 3; ++i) {
            float x = iw * (0.25f + 0.25f * i);
            inner.circle(x, ih * 0.42f, 22, hex(0x0a0e14));
            inner.roundRect(x - 34, ih * 0.55f, 68, 80, 20, hex(0x0a0e14));
        }
        // The table comes after the figures and covers their lower part, so they seem to sit
        // behind it.
        inner.rect(0, ih * 0.75f, iw, ih * 0.25f, hex(0x2a3a4a));
        inner.text("TERRA NOVA DIRECTORATE", kFontPixel, 16, iw / 2, ih * 0.82f, hex(0x9fd8ff), 0.5f);
    } else if (n.rfind("mahobi", 0) == 0 || has({"reef", "mahobi", "coral"})) {
        bool ruined = has({"ruin", "dead", "broken"});
        inner.fill(linear(0, 0, ruined ? hex(0x101010) : hex(0x04303a), 0, ih, ruined ? hex(0x050505) : hex(0x02141c)));
        Rng rng(seed);
        for (int i = 0; i < 40; ++i) {
            float x = rng.range(20, iw - 20), y = rng.range(ih * 0.3f, ih);
            // The ruined reef makes no random draw for its colour, so from the first branch on its
            // layout differs from that of a living reef with the same seed.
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
        // Something a writer named: a motif from the words of its name and note, labelled on screen.
        motif(inner, n, hay, quotedWords(note), seed);
    }
    // the screen's scanlines and glare, over whatever it shows
    for (float y = 0; y < ih; y += 2)
        inner.rect(0, y, iw, 0.6f, rgb(0, 0, 0, 0.18f));
    inner.polygon({0, 0, iw * 0.35f, 0, iw * 0.15f, ih, 0, ih}, rgb(1, 1, 1, 0.04f));
    c.draw(inner, ix, iy);
    c.rect(w / 2 - 20, h - 6, 40, 2, hex(0x5fd4ff));
}

} // namespace

bool drawnFromKeywords(const std::string& picture)
{
    // Mirrors the first two choices in picture: a name in neither table is drawn from keywords. If
    // picture gains another table of named drawings, this test has to learn of it too.
    return !storyPictures().count(picture) && !speakerPictures().count(picture);
}

void registerScenePainters()
{
    // The reference is needed so that the entries land in the shared table and not in a copy. This
    // has to run before a job looks up one of these four kinds, and the keys must match the kinds
    // that jobs use.
    auto& p = painters();
    p["backdrop"] = backdrop;
    p["ship"] = ship;
    p["effect"] = effect;
    p["picture"] = picture;
}

} // namespace assetgen
