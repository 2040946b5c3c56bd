/*
 * Layers painted effects onto a Canvas that already holds part of a picture. mappedNoise and
 * vignette rewrite pixels through Canvas::each and bloom through at() and set(), so these three
 * ignore the canvas's blend mode; the other painters go through shapes and glows. The effects that
 * read what is underneath work only on what has been drawn so far, so the order of calls decides
 * the result. sdHand draws nothing itself: it is a distance field for Canvas::shape or rimLight,
 * with handBounds as the matching box.
 */
#include "brushes.hpp"
#include "rng.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

// A gradient map: the colour at t along a few stops.
Color ramp(const std::vector<Stop>& stops, float t)
{
    // The stops must be non-empty and sorted by `at`. With stops at 0, 0.4 and 1, t = 0.7 lies
    // halfway through the second span, (0.7 - 0.4) / 0.6. Two stops at the same place make a hard
    // step without a division by zero, because the earlier one has already caught t.
    if (t <= stops.front().at)
        return stops.front().c;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].at)
            return mix(stops[i - 1].c, stops[i].c, (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    return stops.back().c;
}

// Noise through a gradient map over the canvas, at `opacity`, where `mask` (if any) is positive.
void mappedNoise(Canvas& c, uint32_t seed, float scale, const std::vector<Stop>& stops, float opacity,
                 const std::function<float(float, float)>& mask)
{
    c.each([&](float x, float y, Color under) {
        float m = mask ? std::clamp(mask(x, y), 0.f, 1.f) : 1.f;
        if (m <= 0)
            return under;
        Color k = ramp(stops, fbm(x / scale, y / scale, seed, 5));
        // A stop's own alpha counts too, so a ramp can leave gaps where the picture below shows
        // through. The larger alpha is kept, so noise never thins what is there.
        float a = k.a * opacity * m;
        return Color{under.r + (k.r - under.r) * a, under.g + (k.g - under.g) * a, under.b + (k.b - under.b) * a,
                     std::max(under.a, a)};
    });
}

// A ridge of hills or trees: everything under the line, in `col`, faded towards `fog` by `depth` (0 near, 1 far).
void silhouette(Canvas& c, const std::function<float(float)>& top, Color col, Color fog, float depth)
{
    Color shown = mix(col, fog, depth);
    // y grows downwards, so the field is negative below the line. It measures vertical distance
    // only.
    c.shape([&](float x, float y) { return top(x) - y; }, {0, 0, c.width(), c.height()}, solid(shown));
}

// An additive stroke of light along a polyline: a soft halo and a bright core, as if drawn in the air.
void lightStroke(Canvas& c, const std::vector<float>& xy, float width, Color col, float strength)
{
    Blend saved = c.blend;
    // glow() sets additive blending for itself, but line() uses whatever mode the canvas has, so
    // the bright core needs this.
    c.blend = Blend::add;
    for (size_t i = 0; i + 3 < xy.size(); i += 2) {
        float x0 = xy[i], y0 = xy[i + 1], x1 = xy[i + 2], y1 = xy[i + 3];
        float len = std::hypot(x1 - x0, y1 - y0);
        // Halos sit 0.8 widths apart, far closer than their radius of 4 widths, so they merge into
        // one band. A width of 10 and a length of 40 give 5 steps; a zero-length segment still
        // gets one.
        int steps = std::max(1, static_cast<int>(len / (width * 0.8f)));
        for (int s = 0; s < steps; ++s) {
            float t = (s + 0.5f) / steps;
            c.glow(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width * 4, col, 0.22f * strength);
        }
        // Strength above 1 brightens the halo only; the core's alpha stops at 0.9.
        c.line(x0, y0, x1, y1, width, withAlpha(lighten(col, 0.6f), 0.9f * std::min(1.f, strength)));
    }
    c.blend = saved;
}

// Bloom: what is brighter than `threshold` spills a soft halo around itself.
void bloom(Canvas& c, float threshold, float radius, float strength)
{
    int w = c.pixelWidth(), h = c.pixelHeight();
    // Light is gathered in blocks of f x f pixels, which keeps the blur cheap: radius 12 at scale
    // 2 gives blocks of 8.
    int f = std::max(2, static_cast<int>(radius * c.scale() / 3));
    int bw = w / f + 1, bh = h / f + 1;
    std::vector<float> buf(bw * bh * 3, 0), tmp(buf.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color p = c.at(x, y);
            float l = 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
            // The share that spills rises from 0 at the threshold to 1 at full brightness, so the
            // threshold must stay below 1. With 0.6, a brightness of 0.8 gives one half.
            float k = std::max(0.f, l - threshold) / (1 - threshold) * p.a;
            float* b = &buf[((y / f) * bw + x / f) * 3];
            b[0] += p.r * k / (f * f);
            b[1] += p.g * k / (f * f);
            b[2] += p.b * k / (f * f);
        }
    // Each pass blurs across into tmp and then down into buf, so the result ends in buf. A pass
    // reaches 2 cells, all three reach 6.
    for (int pass = 0; pass < 3; ++pass) { // three box blurs come close to a gaussian
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                for (int k = 0; k < 3; ++k) {
                    float s = 0;
                    for (int d = -2; d <= 2; ++d)
                        s += buf[(y * bw + std::clamp(x + d, 0, bw - 1)) * 3 + k];
                    tmp[(y * bw + x) * 3 + k] = s / 5;
                }
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                for (int k = 0; k < 3; ++k) {
                    float s = 0;
                    for (int d = -2; d <= 2; ++d)
                        s += tmp[(std::clamp(y + d, 0, bh - 1) * bw + x) * 3 + k];
                    buf[(y * bw + x) * 3 + k] = s / 5;
                }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // bilinear from the small buffer
            float fx = std::max(0.f, (x + 0.5f) / f - 0.5f), fy = std::max(0.f, (y + 0.5f) / f - 0.5f);
            int x0 = std::min(bw - 1, static_cast<int>(fx)), y0 = std::min(bh - 1, static_cast<int>(fy));
            int x1 = std::min(bw - 1, x0 + 1), y1 = std::min(bh - 1, y0 + 1);
            float tx = fx - x0, ty = fy - y0;
            Color p = c.at(x, y);
            float add[3];
            for (int k = 0; k < 3; ++k) {
                float a = buf[(y0 * bw + x0) * 3 + k] * (1 - tx) + buf[(y0 * bw + x1) * 3 + k] * tx;
                float b = buf[(y1 * bw + x0) * 3 + k] * (1 - tx) + buf[(y1 * bw + x1) * 3 + k] * tx;
                add[k] = (a * (1 - ty) + b * ty) * strength;
            }
            c.set(x, y, {std::min(1.f, p.r + add[0]), std::min(1.f, p.g + add[1]), std::min(1.f, p.b + add[2]), p.a});
        }
}

// A rim of light along the edge of a shape that faces the light at angle `towards` (radians).
void rimLight(Canvas& c, const Sdf& sdf, Box bounds, float towards, float width, Color col, float strength)
{
    float lx = std::cos(towards), ly = std::sin(towards);
    // Folds the field into a band just inside the edge. For width 4, a point 1 unit inside gives
    // |-1 + 2| - 2 = -1, and a point 1 unit outside gives 1.
    c.shape([&](float x, float y) { return std::fabs(sdf(x, y) + width * 0.5f) - width * 0.5f; }, bounds,
            [&](float x, float y) {
                float e = 0.5f;
                // The field's slope points out of the shape, so its dot product with the light
                // direction is 1 where the edge faces the light and 0 from a right angle onwards.
                float gx = sdf(x + e, y) - sdf(x - e, y), gy = sdf(x, y + e) - sdf(x, y - e);
                float gl = std::max(1e-4f, std::hypot(gx, gy));
                float facing = std::max(0.f, (gx * lx + gy * ly) / gl);
                return withAlpha(col, facing * strength);
            });
}

// Moves the point into the hand's own frame, takes the nearest of all the parts, and scales the
// distance back to units, which shape() needs for its one-pixel edge.
float sdHand(float x, float y, const HandPose& p)
{
    float dx = x - p.cx, dy = y - p.cy;
    float ca = std::cos(-p.angle), sa = std::sin(-p.angle);
    float lx = (dx * ca - dy * sa) / p.s, ly = (dx * sa + dy * ca) / p.s;
    float d = sdBox(lx, ly, 0, 0, 38, 34, 14);
    const float fx[] = {-27, -9, 9, 27}, len[] = {56, 66, 62, 48};
    for (int i = 0; i < 4; ++i) {
        float kx = fx[i], ky = -30 - len[i] * 0.5f;
        d = std::min(d, sdSegment(lx, ly, fx[i], -30, kx, ky) - 8);
        // The outer half of a finger swings by up to 2.4 radians around its middle joint. For the
        // 66-long finger the joint is at y = -63, and the tip goes from -96 when open to about -39
        // when curled.
        float bend = p.curl * 2.4f, tl = len[i] * 0.5f;
        d = std::min(d, sdSegment(lx, ly, kx, ky, kx + std::sin(bend) * tl * 0.1f, ky - std::cos(bend) * tl) - 7.5f);
    }
    d = std::min(d, sdSegment(lx, ly, 34, 12, 62 - p.curl * 30, -26 + p.curl * 20) - 9);
    d = std::min(d, sdBox(lx, ly, 0, 48, 24, 18, 8)); // the wrist
    return d * p.s;
}

Box handBounds(const HandPose& p)
{
    // An open hand reaches about 104 units from its centre at size 1, so this square holds it at
    // any angle.
    float r = 130 * p.s;
    return {p.cx - r, p.cy - r, p.cx + r, p.cy + r};
}

void vignette(Canvas& c, float strength)
{
    float w = c.width(), h = c.height();
    c.each([&](float x, float y, Color u) {
        float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
        // The squared distance is 0 at the centre, 1 at the middle of an edge and 2 in a corner.
        // Up to 0.35 nothing darkens, and corners take the full strength.
        float k = 1 - strength * std::clamp((dx * dx + dy * dy - 0.35f) / 1.2f, 0.f, 1.f);
        return Color{u.r * k, u.g * k, u.b * k, u.a};
    });
}

void stars(Canvas& c, uint32_t seed, float density, float brightness, float maxY)
{
    Rng rng(seed);
    // Density is stars per 1000 square units: 400 x 250 units at density 2 gives 200 stars.
    int n = static_cast<int>(c.width() * std::min(maxY, c.height()) * density / 1000);
    for (int i = 0; i < n; ++i) {
        float x = rng.range(0, c.width()), y = rng.range(0, std::min(maxY, c.height()));
        float b = rng.uniform();
        c.circle(x, y, 0.5f + b * 0.6f, rgb(0.9f, 0.93f, 1, (0.3f + 0.7f * b) * brightness));
        if (b > 0.93f)
            c.glow(x, y, 6, rgb(0.8f, 0.9f, 1), 0.5f * brightness);
    }
}

// A cartoon coin with a face: a grin or a frown.
void coinFace(Canvas& c, float cx, float cy, float r, bool grin)
{
    c.circle(cx, cy, r, linear(cx - r, cy - r, hex(0xffe680), cx + r, cy + r, hex(0xc08a20)));
    c.ring(cx, cy, r * 0.82f, r * 0.08f, hex(0xa87018));
    Color ink = hex(0x5a3a08);
    c.circle(cx - r * 0.3f, cy - r * 0.2f, r * 0.1f, ink);
    c.circle(cx + r * 0.3f, cy - r * 0.2f, r * 0.1f, ink);
    float dy = grin ? 1.f : -1.f;
    for (int i = 0; i < 8; ++i) {
        // The arc runs from 0.5 to 2.66 radians, nearly symmetrical about a quarter turn. Its ends
        // stay near cy + 0.25r, while its middle drops to 0.40r for a grin or rises to 0.10r for a
        // frown.
        float a0 = 0.5f + i * 0.27f, a1 = a0 + 0.27f;
        c.line(cx - std::cos(a0) * r * 0.42f, cy + r * 0.25f + dy * (std::sin(a0) * r * 0.3f - r * 0.15f),
               cx - std::cos(a1) * r * 0.42f, cy + r * 0.25f + dy * (std::sin(a1) * r * 0.3f - r * 0.15f), r * 0.08f,
               ink);
    }
}

} // namespace assetgen
