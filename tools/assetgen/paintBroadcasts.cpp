// What DidarudEvivaz puts on the big screen: the network's ident, Yooski's title card and studio, the advert
// for the Museum of Lost Things, and APEX's profile card. Loud where television is loud, each with one thing
// the eye lands on.

#include "brushes.hpp"
#include "painters.hpp"
#include "rng.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// A five-pointed star's distance field, points up.
float sdStar(float x, float y, float cx, float cy, float outer, float inner, float turn = 0)
{
    std::vector<float> xy;
    for (int i = 0; i < 10; ++i) {
        float a = -kTau / 4 + turn + i * kTau / 10, r = i % 2 ? inner : outer;
        xy.push_back(cx + std::cos(a) * r);
        xy.push_back(cy + std::sin(a) * r);
    }
    return sdPolygon(x, y, xy);
}

// Rays from a point, alternating two colours, for the loud cards.
void sunburst(Canvas& c, float cx, float cy, int rays, Color a, Color b)
{
    c.each([&](float x, float y, Color) {
        float t = std::atan2(y - cy, x - cx) / kTau * rays;
        bool even = static_cast<int>(std::floor(t)) % 2 == 0;
        float fade = std::clamp(std::hypot(x - cx, y - cy) / 300, 0.f, 1.f);
        return mix(even ? a : b, shade(b, 0.5f), fade * 0.6f);
    });
}

// Text with a thick dark outline and a drop shadow, the way a network sets its name.
void loudText(Canvas& c, const std::string& s, float size, float cx, float y, Color fill, Color outline)
{
    for (float dx = -3; dx <= 3; dx += 1.5f)
        for (float dy = -3; dy <= 3; dy += 1.5f)
            c.text(s, kFontVegur, size, cx + dx + 4, y + dy + 5, rgb(0, 0, 0, 0.12f), 0.5f);
    for (float dx = -2; dx <= 2; dx += 1)
        for (float dy = -2; dy <= 2; dy += 1)
            c.text(s, kFontVegur, size, cx + dx, y + dy, outline, 0.5f);
    c.text(s, kFontVegur, size, cx, y, fill, 0.5f);
}

void sparkle(Canvas& c, float x, float y, float r, Color col)
{
    c.polygon({x - r, y, x, y - r * 0.18f, x + r, y, x, y + r * 0.18f}, col);
    c.polygon({x, y - r, x + r * 0.18f, y, x, y + r, x - r * 0.18f, y}, col);
    c.glow(x, y, r * 1.5f, col, 0.6f);
}

// ---------------------------------------------------------------------------------------------------------

// The network's ident: a loud jazzy logo over a sunburst, stars flung about, and the grinning antenna mascot
// leaning in from the right.
void didarudevivaz(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    sunburst(c, w * 0.78f, h * 0.3f, 22, hex(0xff3a8a), hex(0x8a1aa8));
    Rng rng(seed);
    for (int i = 0; i < 18; ++i) {
        Color col = rng.chance(0.5f) ? hex(0xffe060) : hex(0x6afff0);
        c.shape([&, x = rng.range(0, w), y = rng.range(0, h), r = rng.range(4, 11),
                 t = rng.range(0, 1.2f)](float px, float py) { return sdStar(px, py, x, y, r, r * 0.45f, t); },
                {0, 0, w, h}, solid(col));
    }
    // The mascot: a little TV set with legs, grinning, its antenna's ball lit.
    float mx = w * 0.8f, my = h * 0.56f;
    c.line(mx - 10, my - 44, mx - 24, my - 78, 3, hex(0x2a2a3a));
    c.line(mx + 10, my - 44, mx + 30, my - 82, 3, hex(0x2a2a3a));
    c.circle(mx - 24, my - 80, 6, hex(0xffe060));
    c.circle(mx + 30, my - 84, 6, hex(0x6afff0));
    c.glow(mx + 30, my - 84, 20, hex(0x6afff0), 0.8f);
    c.line(mx - 24, my + 40, mx - 30, my + 90, 6, hex(0x2a2a3a));
    c.line(mx + 24, my + 40, mx + 34, my + 90, 6, hex(0x2a2a3a));
    c.roundRect(mx - 58, my - 46, 116, 92, 22, linear(0, my - 46, hex(0xffd060), 0, my + 46, hex(0xff8a20)));
    c.roundRect(mx - 46, my - 34, 92, 66, 16, hex(0x1a2a4a));
    c.circle(mx - 18, my - 10, 9, hex(0xffffff));
    c.circle(mx + 18, my - 10, 9, hex(0xffffff));
    c.circle(mx - 15, my - 8, 4.5f, hex(0x1a1a2a));
    c.circle(mx + 21, my - 8, 4.5f, hex(0x1a1a2a));
    c.shape([&](float x, float y) { return std::max(sdCircle(x, y, mx, my + 2, 26), my + 8 - y); },
            {mx - 30, my, mx + 30, my + 30}, solid(hex(0xffffff))); // the grin
    c.rect(mx - 1, my + 8, 2, 19, hex(0x1a2a4a));
    c.rect(mx - 14, my + 8, 2, 15, hex(0x1a2a4a));
    c.rect(mx + 12, my + 8, 2, 15, hex(0x1a2a4a));
    rimLight(
        c, [&](float x, float y) { return sdBox(x, y, mx, my, 58, 46, 22); }, {mx - 64, my - 52, mx + 64, my + 52},
        -2.3f, 2, hex(0xfff6d0), 0.9f);
    // The logo, tilted by nothing but its own swagger: two words stacked, the second bigger.
    loudText(c, "Didarud", 42, w * 0.36f, h * 0.2f, hex(0xffe060), hex(0x3a0a4a));
    loudText(c, "EVIVAZ!", 54, w * 0.38f, h * 0.44f, hex(0x6afff0), hex(0x3a0a4a));
    const char* tagline = "ALL OF THE DRIFT - ALL OF THE TIME";
    float tw = Canvas::textWidth(tagline, kFontPixel, 14) + 24;
    c.roundRect(w * 0.37f - tw / 2, h * 0.8f, tw, 22, 11, hex(0x3a0a4a));
    c.text(tagline, kFontPixel, 14, w * 0.37f, h * 0.8f + 3, hex(0xffe060), 0.5f);
    bloom(c, 0.75f, 10, 0.5f);
}

// Yooski's title card: a big sparkly gold star with Yooski grinning inside it, the show's name on a ribbon.
void yooskiTonight(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.5f, cy = h * 0.47f;
    c.fill(radial(cx, cy, w * 0.7f, hex(0x2a1a6a), hex(0x08061a)));
    Rng rng(seed);
    for (int i = 0; i < 12; ++i) { // spotlights sweeping behind the star
        float a = -1.57f + rng.range(-1.2f, 1.2f);
        Blend saved = c.blend;
        c.blend = Blend::add;
        c.polygon({cx, h + 20, cx + std::cos(a - 0.06f) * w, h + 20 + std::sin(a - 0.06f) * w,
                   cx + std::cos(a + 0.06f) * w, h + 20 + std::sin(a + 0.06f) * w},
                  withAlpha(hex(0xbfa8ff), 0.05f));
        c.blend = saved;
    }
    float R = h * 0.44f;
    Sdf star = [&](float x, float y) { return sdStar(x, y, cx, cy, R, R * 0.5f); };
    Box box{cx - R, cy - R, cx + R, cy + R};
    c.shape(star, box, [&](float, float y) {
        float k = std::clamp((y - (cy - R)) / (2 * R), 0.f, 1.f);
        return ramp({{0, hex(0xfff4b0)}, {0.5f, hex(0xffc830)}, {1, hex(0xc07a10)}}, k);
    });
    // Yooski in the star's middle, cut to a disc with a bright bezel.
    float pr = R * 0.42f;
    Canvas face(w, h, c.scale());
    face.circle(cx, cy + 4, pr, hex(0x3a1a7a));
    portraitInto(face, "yooski", "2", cx - pr * 1.2f, cy - pr * 0.95f, pr * 2.4f);
    face.each([&](float x, float y, Color u) { return sdCircle(x, y, cx, cy + 4, pr) < 0 ? u : Color{0, 0, 0, 0}; });
    c.draw(face, 0, 0);
    c.ring(cx, cy + 4, pr, 3, hex(0xfff6d0));
    rimLight(c, star, box, -2.2f, 2.5f, hex(0xffffff), 0.9f);
    for (int i = 0; i < 40; ++i) { // glitter on the star
        float x = rng.range(cx - R, cx + R), y = rng.range(cy - R, cy + R);
        if (star(x, y) < -2 && sdCircle(x, y, cx, cy + 4, pr + 3) > 0)
            c.circle(x, y, rng.range(0.6f, 1.4f), hex(0xffffff));
    }
    for (int i = 0; i < 8; ++i)
        sparkle(c, rng.range(10, w - 10), rng.range(10, h * 0.7f), rng.range(4, 9), hex(0xfff6d0));
    // The ribbon across the star's foot.
    float ry = cy + R * 0.62f;
    c.polygon({cx - 150, ry - 4, cx + 150, ry - 4, cx + 140, ry + 30, cx - 140, ry + 30}, hex(0xd82a6a));
    c.polygon({cx - 150, ry - 4, cx - 170, ry + 8, cx - 150, ry + 20}, hex(0x9a1a4a));
    c.polygon({cx + 150, ry - 4, cx + 170, ry + 8, cx + 150, ry + 20}, hex(0x9a1a4a));
    fitText(c, "YOOSKI TONIGHT", kFontVegur, 26, cx, ry - 1, 270, hex(0xffffff));
    bloom(c, 0.8f, 10, 0.5f);
}

// The Yooski Tonight studio from the back of the audience: the stage bright under its lights, the glittering
// couch, and on the big screen behind it the Vantorel's console; odd alien heads in silhouette in front.
void yooskiStudio(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x1a0c3a), 0, h, hex(0x0a0618)));
    Rng rng(seed);
    // The big screen at the back: the Vantorel's console, its four crew buttons lit.
    float sx = w * 0.5f, sy = h * 0.27f, sw = 150, sh = 78;
    c.roundRect(sx - sw / 2 - 6, sy - sh / 2 - 6, sw + 12, sh + 12, 6, hex(0x2a2a3a));
    c.rect(sx - sw / 2, sy - sh / 2, sw, sh, linear(0, sy - sh / 2, hex(0x0c1a2a), 0, sy + sh / 2, hex(0x04080e)));
    for (int i = 0; i < 30; ++i)
        c.circle(sx + rng.range(-sw / 2, sw / 2), sy + rng.range(-sh / 2, sh / 2 - 24), rng.range(0.4f, 0.9f),
                 rgb(0.9f, 0.95f, 1, rng.range(0.3f, 0.9f)));
    c.rect(sx - sw / 2, sy + sh / 2 - 22, sw, 22, hex(0x1a2230));
    const char* crew[] = {"ein", "rosie", "sarge", "lacie"};
    for (int i = 0; i < 4; ++i) {
        float bx = sx - 48 + i * 32.f;
        c.roundRect(bx - 12, sy + sh / 2 - 18, 24, 14, 3, crewColor(crew[i]));
        c.glow(bx, sy + sh / 2 - 11, 16, crewColor(crew[i]), 0.5f);
    }
    c.text("LIVE: THE VANTOREL", kFontPixel, 14, sx, sy - sh / 2 + 4, hex(0xff5ab8), 0.5f);
    c.glow(sx, sy, 130, hex(0x5fd4ff), 0.25f);
    // The stage floor, bright, and the couch, glittering.
    c.polygon({0, h * 0.66f, w, h * 0.66f, w, h, 0, h}, linear(0, h * 0.62f, hex(0x6a3a8a), 0, h, hex(0x2a1440)));
    float cx = w * 0.5f, cy = h * 0.66f;
    c.roundRect(cx - 90, cy - 22, 180, 34, 12, hex(0xd84aa8));
    c.roundRect(cx - 100, cy - 40, 26, 50, 10, hex(0xb83a90));
    c.roundRect(cx + 74, cy - 40, 26, 50, 10, hex(0xb83a90));
    for (int i = 0; i < 90; ++i)
        c.circle(cx + rng.range(-96, 96), cy + rng.range(-38, 10), rng.range(0.5f, 1.2f),
                 withAlpha(hex(0xffffff), rng.range(0.4f, 1)));
    // The lights: cones from the rig down on to the couch.
    for (int i = 0; i < 5; ++i) {
        float lx = w * (0.1f + 0.2f * i);
        Blend saved = c.blend;
        c.blend = Blend::add;
        c.polygon({lx - 4, 0, lx + 4, 0, cx + (lx - cx) * 0.2f + 50, cy + 10, cx + (lx - cx) * 0.2f - 50, cy + 10},
                  withAlpha(hex(0xfff0c8), 0.07f));
        c.blend = saved;
        c.circle(lx, 4, 5, hex(0xfff6d8));
        c.glow(lx, 4, 22, hex(0xfff0c8), 0.8f);
    }
    // The audience: odd heads in silhouette, some with antennae, horns or crests, rimmed by the stage light.
    Color crowd = hex(0x08040e);
    for (int row = 0; row < 2; ++row)
        for (float x = rng.range(-20, 0); x < w + 20; x += rng.range(28, 44)) {
            float y = h * (0.9f + row * 0.1f), r = rng.range(12, 18) + row * 4;
            int kind = rng.integer(0, 3);
            std::vector<float> body = {x - r * 1.6f, h + 10,       x - r * 1.3f, y + r * 0.8f,
                                       x + r * 1.3f, y + r * 0.8f, x + r * 1.6f, h + 10};
            c.polygon(body, crowd);
            float hy = y - (kind == 2 ? r * 0.4f : 0);
            c.ellipse(x, hy, r * (kind == 1 ? 1.3f : 1), r * (kind == 2 ? 1.4f : 1), crowd);
            if (kind == 0) {
                c.line(x - 4, hy - r, x - 10, hy - r - 14, 2, crowd);
                c.line(x + 4, hy - r, x + 10, hy - r - 14, 2, crowd);
                c.circle(x - 10, hy - r - 14, 2.5f, crowd);
                c.circle(x + 10, hy - r - 14, 2.5f, crowd);
            } else if (kind == 3) {
                c.polygon({x - r * 0.8f, hy - r * 0.4f, x - r * 1.2f, hy - r * 1.4f, x - r * 0.2f, hy - r * 0.8f},
                          crowd);
                c.polygon({x + r * 0.8f, hy - r * 0.4f, x + r * 1.2f, hy - r * 1.4f, x + r * 0.2f, hy - r * 0.8f},
                          crowd);
            }
            c.shape([&](float px, float py) { return std::fabs(sdEllipse(px, py, x, hy, r, r) + 0.8f) - 0.8f; },
                    {x - r - 2, hy - r - 2, x + r + 2, hy}, solid(withAlpha(hex(0xd8a8ff), 0.45f)));
        }
    bloom(c, 0.65f, 12, 0.6f);
    vignette(c, 0.3f);
}

// The advert: bright and cheerful, MUSEUM OF LOST THINGS in gold, and in the middle under a glass dome an
// old grey computer core with its serial plate, EIN-0001, just legible. A starburst shouts what is new.
void museumAd(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.46f;
    c.fill(linear(0, 0, hex(0x0a6a7a), 0, h, hex(0x063040)));
    sunburst(c, cx, h * 0.62f, 28, hex(0x0e7a8a), hex(0x085464));
    loudText(c, "MUSEUM OF", 24, cx, 6, hex(0xffd860), hex(0x3a2408));
    loudText(c, "LOST THINGS", 38, cx, 30, hex(0xffd860), hex(0x3a2408));
    // Two spotlights crossing on the dome.
    for (float lx : {w * 0.08f, w * 0.84f}) {
        Blend saved = c.blend;
        c.blend = Blend::add;
        c.polygon({lx - 5, 0, lx + 5, 0, cx + 60, h * 0.86f, cx - 60, h * 0.86f}, withAlpha(hex(0xfff6d8), 0.08f));
        c.blend = saved;
    }
    // The plinth, the core and the dome.
    float py = h * 0.8f;
    c.polygon({cx - 70, py, cx + 70, py, cx + 60, h, cx - 60, h},
              linear(cx - 70, 0, hex(0xf0ece4), cx + 70, 0, hex(0xa8a49c)));
    c.rect(cx - 76, py - 6, 152, 8, hex(0xd8d4cc));
    float ky = py - 40;
    c.roundRect(cx - 34, ky - 30, 68, 64, 4, linear(cx - 34, 0, hex(0x9a9ea6), cx + 34, 0, hex(0x5a5e66)));
    for (int i = 0; i < 4; ++i)
        c.rect(cx - 26, ky - 22 + i * 8.f, 40, 3, hex(0x4a4e56));
    c.circle(cx + 22, ky - 16, 2.5f, hex(0x3a3e46)); // its light, long out
    c.roundRect(cx - 16, ky + 16, 32, 11, 2, hex(0xc8ccd4));
    c.text("EIN-0001", kFontPixel, 10, cx, ky + 17, hex(0x3a3e46), 0.5f);
    Sdf dome = [&](float x, float y) { return std::max(sdEllipse(x, y, cx, ky + 6, 58, 64), y - (py - 6)); };
    c.shape(dome, {cx - 62, ky - 62, cx + 62, py}, solid(withAlpha(hex(0xd8f4ff), 0.14f)));
    rimLight(c, dome, {cx - 62, ky - 62, cx + 62, py}, -2.4f, 2, hex(0xffffff), 0.9f);
    c.line(cx - 38, ky - 40, cx - 46, ky - 14, 3, rgb(1, 1, 1, 0.5f)); // the glass's gleam
    // The velvet rope in front.
    for (float px : {cx - 110, cx + 110}) {
        c.rect(px - 2, h * 0.72f, 4, h * 0.28f, hex(0xd8b040));
        c.circle(px, h * 0.72f, 5, hex(0xffe080));
    }
    std::vector<float> rope;
    for (int i = 0; i <= 20; ++i) {
        float t = i / 20.f;
        rope.push_back(cx - 110 + 220 * t);
        rope.push_back(h * 0.74f + std::sin(t * 3.14159f) * 26);
    }
    for (size_t i = 0; i + 3 < rope.size(); i += 2)
        c.line(rope[i], rope[i + 1], rope[i + 2], rope[i + 3], 5, hex(0xb01a3a));
    // The starburst: what is new this season.
    float bx = w * 0.86f, by = h * 0.56f;
    c.shape(
        [&](float x, float y) {
            float a = std::atan2(y - by, x - bx);
            return std::hypot(x - bx, y - by) - (38 + 7 * std::cos(a * 14));
        },
        {bx - 50, by - 50, bx + 50, by + 50}, solid(hex(0xff3a6a)));
    fitText(c, "NEW THIS SEASON!", kFontVegur, 13, bx, by - 14, 62, hex(0xffffff));
    (void)seed;
    bloom(c, 0.8f, 10, 0.5f);
}

// APEX on the big screen: not a face but a gamer's profile card, a spiky lower-case tag over a glowing points
// counter and a small five-fingered hand badge; neon green on black, scanlines.
void apex(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x010301)));
    Color neon = hex(0x5aff6a), dim = hex(0x1a4a20);
    // The card's frame, clipped corners like a game's menu.
    std::vector<float> card = {20, 12, w - 40, 12, w - 20, 32, w - 20, h - 12, 40, h - 12, 20, h - 32};
    c.polygon(card, withAlpha(hex(0x061a08), 0.9f));
    for (size_t i = 0; i < card.size(); i += 2)
        c.line(card[i], card[i + 1], card[(i + 2) % card.size()], card[(i + 3) % card.size()], 1.5f, neon);
    // The tag: spiky letters, lower case, lit from inside.
    float tx = w * 0.5f, ty = h * 0.14f;
    Rng rng(seed);
    std::vector<float> burst; // the tag's spiky plate behind the letters
    for (int i = 0; i < 22; ++i) {
        float a = i * kTau / 22, r = i % 2 ? rng.range(20, 26) : rng.range(36, 52);
        burst.push_back(tx + std::cos(a) * r * 2.6f);
        burst.push_back(ty + 38 + std::sin(a) * r * 0.9f);
    }
    c.polygon(burst, hex(0x0a3a10));
    for (size_t i = 0; i < burst.size(); i += 2)
        c.line(burst[i], burst[i + 1], burst[(i + 2) % burst.size()], burst[(i + 3) % burst.size()], 1.2f, neon);
    for (float d = 5; d > 0; d -= 1)
        c.text("apex", kFontVegur, 64, tx, ty, withAlpha(neon, 0.06f * d), 0.5f);
    c.text("apex", kFontVegur, 64, tx, ty, hex(0xdfffe0), 0.5f);
    c.glow(tx, ty + 34, 110, neon, 0.3f);
    // The points counter, glowing, every digit a cell.
    const char* points = "91,000,412";
    c.text(points, kFontPixel, 32, tx, h * 0.55f, neon, 0.5f);
    c.text("PTS", kFontPixel, 14, tx + Canvas::textWidth(points, kFontPixel, 32) / 2 + 8, h * 0.55f + 14, dim);
    c.rect(w * 0.22f, h * 0.7f, w * 0.56f, 6, dim);
    c.rect(w * 0.22f, h * 0.7f, w * 0.53f, 6, neon);
    // The badge: a small five-fingered hand in a hexagon, bottom right.
    float bx = w - 62, by = h - 48;
    std::vector<float> hexagon;
    for (int i = 0; i < 6; ++i) {
        hexagon.push_back(bx + std::cos(i * kTau / 6) * 22);
        hexagon.push_back(by + std::sin(i * kTau / 6) * 22);
    }
    c.polygon(hexagon, hex(0x0a2a0c));
    c.roundRect(bx - 8, by - 2, 16, 14, 4, neon);
    for (int f = 0; f < 4; ++f)
        c.roundRect(bx - 8 + f * 4.3f, by - 14 + (f == 0 || f == 3 ? 3 : 0), 3.4f, 14, 1.7f, neon);
    c.line(bx + 7, by + 4, bx + 14, by - 4, 3.4f, neon);
    c.text("RANK 1", kFontPixel, 14, 44, h - 38, neon);
    for (float y = 0; y < h; y += 3)
        c.rect(0, y, w, 1, rgb(0, 0, 0, 0.35f));
    bloom(c, 0.6f, 8, 0.7f);
}

// A voice coming in over the radio: a dish on the ship's spine catching the signal, its rings spreading from the
// far corner, and the console's card over it.
void transmission(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x06183a), w, h, hex(0x020814)));
    stars(c, seed, 0.6f, 0.5f);
    Color sig = hex(0x5fd4ff);
    // The signal's rings, from the upper right where it comes from, brighter towards the dish.
    float sx = w * 1.05f, sy = -h * 0.1f;
    for (int i = 0; i < 9; ++i) {
        float r = 60 + i * 34.f;
        c.shape([&](float x, float y) { return std::fabs(sdCircle(x, y, sx, sy, r)) - 1.2f; }, {0, 0, w, h},
                solid(withAlpha(sig, 0.15f + 0.06f * i)));
    }
    // The dish, in silhouette on the hull, its feed lit where the signal lands.
    float dx = w * 0.26f, dy = h * 0.68f;
    c.polygon({0, h * 0.86f, w * 0.6f, h * 0.9f, w * 0.7f, h, 0, h}, hex(0x0a1220));
    c.line(dx, dy + 10, dx - 6, h * 0.88f, 5, hex(0x1a2434));
    c.shape(
        [&](float x, float y) {
            float u = (x - dx) * 0.8f + (y - dy) * 0.6f, v = -(x - dx) * 0.6f + (y - dy) * 0.8f; // turned up-right
            return std::max(sdEllipse(u, v, 0, 0, 14, 46), -u - 2);
        },
        {dx - 50, dy - 50, dx + 50, dy + 50}, linear(dx - 30, 0, hex(0x3a4a60), dx + 30, 0, hex(0x141c2a)));
    c.line(dx, dy, dx + 30, dy - 22, 2, hex(0x3a4a60));
    c.glow(dx + 30, dy - 22, 30, sig, 0.9f);
    c.circle(dx + 30, dy - 22, 3, hex(0xdff6ff));
    // The card: what the console says about it.
    c.roundRect(w * 0.44f, h * 0.58f, w * 0.5f, 54, 6, withAlpha(hex(0x02060e), 0.8f));
    c.text("INCOMING TRANSMISSION", kFontPixel, 14, w * 0.69f, h * 0.58f + 8, sig, 0.5f);
    for (int i = 0; i < 8; ++i) { // signal strength
        float bh = 4 + i * 2.5f;
        c.rect(w * 0.5f + i * 12.f, h * 0.58f + 46 - bh, 8, bh, i < 6 ? sig : withAlpha(sig, 0.25f));
    }
    bloom(c, 0.6f, 10, 0.6f);
    vignette(c, 0.35f);
}

// The Terra Nova Directorate as its message comes in: a faded old recording of a row of grey officials at a
// long desk under the Directorate's seal, the one in the middle speaking.
void directors(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x9a9c9a), 0, h, hex(0x6a6c6a)));
    // The seal on the wall behind them.
    float ex = w * 0.5f, ey = h * 0.2f;
    c.circle(ex, ey, 26, hex(0x5a5e60));
    c.ring(ex, ey, 22, 2, hex(0xc8ccce));
    c.polygon({ex, ey - 14, ex + 12, ey + 8, ex - 12, ey + 8}, hex(0xc8ccce));
    c.text("TERRA NOVA DIRECTORATE", kFontPixel, 14, ex, ey + 30, hex(0x3a3c3e), 0.5f);
    // The officials: seven grey suits behind the desk, all alike, faces pale and unreadable at this quality.
    Rng rng(seed);
    float deskY = h * 0.66f;
    for (int i = 0; i < 7; ++i) {
        float x = w * (0.1f + i * 0.133f), middle = i == 3 ? 1.f : 0.f;
        float r = 15 + middle * 3, y = deskY - 40 - middle * 8 + rng.range(-2, 2);
        c.roundRect(x - r * 1.9f, y + r * 0.75f, r * 3.8f, deskY - y, r * 1.2f, hex(0x2a2e32));
        c.polygon({x - 4, y + r * 0.8f, x + 4, y + r * 0.8f, x, y + r * 2}, hex(0xb8bcbe)); // the shirt
        c.ellipse(x, y, r * 0.8f, r, hex(0xa8a49e));
        c.shape(
            [&](float px, float py) {
                return std::max(sdEllipse(px, py, x, y - r * 0.1f, r * 0.86f, r * 1.05f), py - (y - r * 0.45f));
            },
            {x - r, y - r * 1.3f, x + r, y}, solid(hex(0x3a3a3a))); // hair, all cut the same
        if (middle > 0) {                                           // the speaker, leaning to his microphone
            c.line(x + 10, deskY, x + 6, y + r * 1.6f, 1.5f, hex(0x1a1a1a));
            c.circle(x + 6, y + r * 1.6f, 3, hex(0x1a1a1a));
        }
    }
    c.rect(0, deskY, w, h - deskY, linear(0, deskY, hex(0x4a3e34), 0, h, hex(0x2a2420))); // the desk's front
    c.rect(0, deskY, w, 3, hex(0x6a5e54));
    for (int i = 0; i < 7; ++i) // name plates
        c.rect(w * (0.1f + i * 0.133f) - 12, deskY + 8, 24, 6, hex(0x8a8478));
    // Old tape: washed out, a tracking band rolling through, noise, the date burned in.
    c.each([&](float x, float y, Color u) {
        float l = 0.3f * u.r + 0.59f * u.g + 0.11f * u.b;
        float n = (fbm(x * 0.9f, y * 3, seed + 9, 2) - 0.5f) * 0.12f;
        float band = std::exp(-std::pow((y - h * 0.78f) / 5, 2)) * 0.25f;
        Color g = rgb(l * 0.95f + n + band + 0.05f, l * 0.93f + n + band + 0.04f, l * 0.88f + n + band, u.a);
        return Color{std::clamp(g.r, 0.f, 1.f), std::clamp(g.g, 0.f, 1.f), std::clamp(g.b, 0.f, 1.f), u.a};
    });
    for (int i = 0; i < 14; ++i) // the band's torn streaks
        c.rect(rng.range(0, w), h * 0.78f + rng.range(-3, 3), rng.range(10, 60), 1, rgb(1, 1, 1, 0.35f));
    c.text("PLAYBACK  TN ARCHIVE", kFontPixel, 14, w - 12, h - 22, rgb(1, 1, 1, 0.7f), 1);
    vignette(c, 0.5f);
}

// The Ziziz Ozod title card on the TV feed: retro arcade lettering in hot stripes, the little turret at the
// bottom firing up at tumbling rocks, and INSERT COIN blinking.
void zizizOzod(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x05020c)));
    stars(c, seed, 0.9f, 0.6f);
    // The title: stacked stripes of colour through the letters, like the old cabinets.
    Canvas title(w, h, c.scale());
    title.text("ZIZIZ OZOD", kFontVegur, 54, w / 2, h * 0.16f, rgb(1, 1, 1), 0.5f);
    title.each([&](float, float y, Color u) {
        Color band = ramp({{0, hex(0xffe060)}, {0.5f, hex(0xff7a2a)}, {1, hex(0xff2a8a)}},
                          std::clamp((y - h * 0.16f) / 54, 0.f, 1.f));
        if (static_cast<int>(y * 0.5f) % 4 == 0)
            band = lighten(band, 0.4f);
        return withAlpha(band, u.a);
    });
    for (float d : {3.f, 2.f}) // its chunky shadow
        c.draw(title, d, d, 0.25f);
    c.draw(title, 0, 0);
    // The rocks tumbling down, pixel-chunky.
    Rng rng(seed);
    for (int i = 0; i < 7; ++i) {
        float x = rng.range(30, w - 30), y = rng.range(h * 0.45f, h * 0.72f), s = rng.range(6, 13);
        for (int k = 0; k < 5; ++k)
            c.rect(x + rng.range(-s, s * 0.4f), y + rng.range(-s, s * 0.4f), s * 0.8f, s * 0.8f, hex(0x9a8a7a));
    }
    // The turret and its shots.
    float tx = w * 0.5f, ty = h - 26;
    c.rect(tx - 14, ty, 28, 10, hex(0x5aff6a));
    c.rect(tx - 3, ty - 10, 6, 10, hex(0x5aff6a));
    for (int i = 1; i <= 3; ++i)
        c.rect(tx - 1.5f, ty - 10 - i * 22.f, 3, 10, hex(0xdfffe0));
    c.text("INSERT COIN", kFontPixel, 14, w - 12, h - 20, hex(0xffe060), 1);
    bloom(c, 0.6f, 8, 0.6f);
}

} // namespace

void addBroadcastPictures(std::map<std::string, StoryPainter>& table)
{
    table.insert({
        {"didarudevivaz", didarudevivaz},
        {"yooskiTonight", yooskiTonight},
        {"yooskiStudio", yooskiStudio},
        {"museumAd", museumAd},
        {"apex", apex},
        {"transmission", transmission},
        {"directors", directors},
        {"zizizOzod", zizizOzod},
    });
}

} // namespace assetgen
