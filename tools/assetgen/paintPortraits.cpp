// Portrait busts: one design per speaker of the characters table, five expressions each
// ("" neutral, 2 happy, 3 worried, 4 angry, 5 surprised). A bust is drawn on a 350-unit square:
// the head sits in the upper half so it stays above the console, the shoulders run off the bottom.

#include "painters.hpp"
#include "rng.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Paints a portrait bust from a speaker name and an expression code. The registered painter and
// portraitInto each wrap a canvas in a Pen and hand over to drawPortrait, which turns the code
// into a Mood and picks a design by name. Designs paint from back to front with shared helpers for
// shoulders, eyes, mouths and mood marks, so a later call covers an earlier one and reordering
// calls changes the picture. The canvas behind the Pen is the state they share. Random specks come
// from generators seeded inside the design, so a bust keeps its pattern across its expressions.
enum class Mood { neutral, happy, worried, angry, surprised };

Mood moodOf(const std::string& v)
{
    if (v == "2")
        return Mood::happy;
    if (v == "3")
        return Mood::worried;
    if (v == "4")
        return Mood::angry;
    if (v == "5")
        return Mood::surprised;
    // Every other string ends here, the empty one and unknown codes included, so a bad variant
    // gives a neutral face instead of an error.
    return Mood::neutral;
}

const Color kInk = hex(0x0e111a);

// Everything is drawn in a 350 x 350 frame mapped into the target rectangle.
struct Pen
{
    // Held by reference: the canvas must outlive the Pen, and const methods still paint on it.
    Canvas& c;
    // k must not be zero, because lid() divides by it to get back to portrait units. On a canvas
    // 700 units wide k is 2, so X(175) lands on 350 when ox is 0.
    float ox, oy, k; // origin and scale from portrait units to canvas units
    float X(float x) const { return ox + x * k; }
    float Y(float y) const { return oy + y * k; }
    // For lengths, radii and stroke widths, which scale but must not be shifted by the origin;
    // positions go through X and Y.
    float S(float v) const { return v * k; }

    // Every shape gets a dark outline first: the clean, badge-like look of the whole game.
    void outlined(const std::function<void(float grow)>& draw) const
    {
        draw(5);
        draw(0);
    }
    void circle(float x, float y, float r, Color col, bool outline = true) const
    {
        // The rim is a full ink disc, 4 units larger, under the coloured one. A translucent colour
        // would let that ink show through, so such shapes pass outline = false.
        if (outline)
            c.circle(X(x), Y(y), S(r + 4), kInk);
        // The highlight sits up and to the left of the middle, which lights all round shapes from
        // one side. The far edge is about 0.57r + r = 1.57r from that point, so a gradient of 1.7r
        // still changes there and leaves no flat band.
        c.circle(X(x), Y(y), S(r),
                 radial(X(x - r * 0.35f), Y(y - r * 0.45f), S(r * 1.7f), lighten(col, 0.25f), shade(col, 0.72f)));
    }
    void flatCircle(float x, float y, float r, Color col) const { c.circle(X(x), Y(y), S(r), col); }
    void ellipse(float x, float y, float rx, float ry, Color col, bool outline = true) const
    {
        if (outline)
            c.ellipse(X(x), Y(y), S(rx + 4), S(ry + 4), kInk);
        // The gradient follows the longer radius, so it also spans the long axis of a narrow
        // ellipse such as an ear.
        c.ellipse(X(x), Y(y), S(rx), S(ry),
                  radial(X(x - rx * 0.35f), Y(y - ry * 0.45f), S(std::max(rx, ry) * 1.7f), lighten(col, 0.25f),
                         shade(col, 0.72f)));
    }
    void flatEllipse(float x, float y, float rx, float ry, Color col) const
    {
        c.ellipse(X(x), Y(y), S(rx), S(ry), col);
    }
    void box(float x, float y, float w, float h, float r, Color col, bool outline = true) const
    {
        // x and y are the top left corner. The ink starts 4 units before it and is 8 larger in
        // both sizes; the corner radius grows by 4 as well, which keeps the rim equally thick
        // round the corners.
        if (outline)
            c.roundRect(X(x - 4), Y(y - 4), S(w + 8), S(h + 8), S(r + 4), kInk);
        c.roundRect(X(x), Y(y), S(w), S(h), S(r), linear(0, Y(y), lighten(col, 0.18f), 0, Y(y + h), shade(col, 0.68f)));
    }
    void flatBox(float x, float y, float w, float h, float r, Color col) const
    {
        c.roundRect(X(x), Y(y), S(w), S(h), S(r), col);
    }
    // Points are a flat list of x, y pairs, so the count must be even, and an outlined polygon
    // needs at least one pair. The list is taken by value because it is rewritten in canvas units
    // below.
    void poly(std::vector<float> pts, Color col, bool outline = true) const
    {
        for (size_t i = 0; i < pts.size(); i += 2) {
            pts[i] = X(pts[i]);
            pts[i + 1] = Y(pts[i + 1]);
        }
        if (outline) {
            // Starts as the first point and grows to hold every vertex; the outline is painted
            // within this box plus a margin.
            Box b{pts[0], pts[1], pts[0], pts[1]};
            for (size_t i = 0; i < pts.size(); i += 2) {
                b.x0 = std::min(b.x0, pts[i]);
                b.x1 = std::max(b.x1, pts[i]);
                b.y0 = std::min(b.y0, pts[i + 1]);
                b.y1 = std::max(b.y1, pts[i + 1]);
            }
            // The rim reaches 4 units out, so a margin of 5 leaves one unit for its soft edge
            // before the box cuts it off.
            float g = S(5);
            // Subtracting 4 units from the signed distance pushes the polygon's border outwards by
            // that much, with rounded corners. The points are in canvas units by now, hence S(4).
            c.shape([&](float x, float y) { return sdPolygon(x, y, pts) - S(4); },
                    {b.x0 - g, b.y0 - g, b.x1 + g, b.y1 + g}, solid(kInk));
        }
        c.polygon(pts, col);
    }
    void line(float x0, float y0, float x1, float y1, float w, Color col) const
    {
        c.line(X(x0), Y(y0), X(x1), Y(y1), S(w), col);
    }
    void arc(float cx, float cy, float r, float a0, float a1, float w, Color col) const
    {
        // a stroke along a circle between two angles (radians, 0 = right, clockwise as y grows down)
        float X0 = X(cx), Y0 = Y(cy), R = S(r), W = S(w);
        // Gives a signed distance to the stroke. The box reaches R + W although the stroke ends at
        // R + W / 2, which leaves half a width spare at the edge.
        c.shape(
            [=](float x, float y) {
                float a = std::atan2(y - Y0, x - X0);
                // The sweep is kept as its middle and half width, so a0 must not exceed a1. For a
                // smile from 0.6 to 2.54 the middle is 1.57, straight down, and the half width is
                // 0.97; negative angles lie on the upper half and make arches and frowns.
                float mid = (a0 + a1) / 2, half = (a1 - a0) / 2;
                // Wraps the difference into -pi to pi. Without it an angle just across the seam of
                // atan2 would seem almost a full turn away from the middle.
                float d = std::remainder(a - mid, 6.2831853f);
                // Beyond either end the distance is taken to the nearer end point, which gives the
                // stroke round caps.
                if (std::fabs(d) > half) {
                    float ea = mid + (d > 0 ? half : -half);
                    return std::hypot(x - (X0 + std::cos(ea) * R), y - (Y0 + std::sin(ea) * R)) - W / 2;
                }
                return std::fabs(std::hypot(x - X0, y - Y0) - R) - W / 2;
            },
            {X0 - R - W, Y0 - R - W, X0 + R + W, Y0 + R + W}, solid(col));
    }
    void glow(float x, float y, float r, Color col, float s = 1) const { c.glow(X(x), Y(y), S(r), col, s); }
    // An eyelid: the part of the eye (an ellipse) where `cover` is negative, in the face's colour, shaded
    // towards its edge, with an ink rim along that edge. `cover` takes and returns portrait units.
    void lid(float cx, float cy, float rx, float ry, const std::function<float(float, float)>& cover, Color col) const
    {
        // The canvas calls back with its own coordinates, while cover works in portrait units; u
        // and v undo X and Y.
        auto u = [&](float x) { return (x - ox) / k; };
        auto v = [&](float y) { return (y - oy) / k; };
        Box b{X(cx - rx - 2), Y(cy - ry - 2), X(cx + rx + 2), Y(cy + ry + 2)};
        // The larger of two signed distances is negative only where both are, so this fills the
        // overlap of the eye and the covered side. The cover is scaled by S so that both are in
        // canvas units.
        c.shape([&](float x,
                    float y) { return std::max(sdEllipse(x, y, X(cx), Y(cy), S(rx), S(ry)), S(cover(u(x), v(y)))); },
                b,
                [&](float x, float y) {
                    // Darkens over the last 14 units before the edge: a cover of -14 or deeper
                    // gives the plain colour, -7 half the shading, and 0 at the edge all of it.
                    return mix(col, shade(col, 0.7f), std::clamp(1 + cover(u(x), v(y)) / 14, 0.f, 1.f));
                });
        // Painted after the fill so that the rim lies on top. It is a band 2.5 units to each side
        // of the edge, clipped to an eye one unit larger so that it does not run on across the
        // face.
        c.shape(
            [&](float x, float y) {
                return std::max(sdEllipse(x, y, X(cx), Y(cy), S(rx + 1), S(ry + 1)),
                                std::fabs(S(cover(u(x), v(y)))) - S(2.5f));
            },
            b, solid(kInk));
    }
};

// The side of the line through (x0, y0) and (x1, y1) to its left as one walks from the first point to the
// second (negative there), in portrait units: the cover of an eyelid whose edge is that line.
std::function<float(float, float)> beyond(float x0, float y0, float x1, float y1)
{
    // The floor on the length avoids a division by zero when both points coincide; the result is
    // then 0 everywhere.
    float dx = x1 - x0, dy = y1 - y0, len = std::max(1e-3f, std::hypot(dx, dy));
    // List the right end first to close a lid from above, as the callers here do, because y grows
    // downwards. From (10, 0) to (0, 0) the point (5, -3) above the edge gives -3, which is
    // covered; swapped ends would cover what lies below.
    return [=](float x, float y) { return ((x - x0) * dy - (y - y0) * dx) / len; };
}

// Shoulders and chest: the lower part of every bust.
void shoulders(const Pen& p, Color col, float width = 250, float top = 232)
{
    // Centred on x = 175. With the default top the box runs from 232 to 412, so its lower rim and
    // rounded corners fall below the 350 frame and the chest looks cut off by the picture.
    p.box(175 - width / 2, top, width, 180, 60, col);
    p.flatBox(175 - width / 2 + 14, top + 10, width - 28, 10, 5, withAlpha(lighten(col, 0.5f), 0.35f));
}

// Two glowing display eyes of a robot, shaped by the mood.
void ledEyes(const Pen& p, float cx, float cy, float gap, float r, Color col, Mood m, Color bg)
{
    // -1 is the eye on the left of the picture and 1 the one on the right; the slants below use
    // the sign to mirror themselves about the nose.
    for (int side : {-1, 1}) {
        float x = cx + side * gap;
        switch (m) {
        case Mood::neutral:
            p.flatEllipse(x, cy, r, r * 1.15f, col);
            break;
        case Mood::happy:
            // The angles span the top of the circle, so the eye becomes an upward arch. Its centre
            // is lowered by half a radius to keep the arch near the eye line.
            p.arc(x, cy + r * 0.5f, r, -2.8f, -0.34f, r * 0.6f, col);
            break;
        case Mood::worried:
            // The eye spans cy - 0.85r to cy + 1.15r, and the patch painted next ends level at cy
            // - 0.35r, so the top half radius is hidden. bg must equal the screen colour behind
            // the eyes, or the patch shows.
            p.flatEllipse(x, cy + r * 0.15f, r * 0.85f, r, col);
            p.poly({x - r * 1.3f, cy - r * 1.2f - (side < 0 ? 0 : r * 0.6f), x + r * 1.3f,
                    cy - r * 1.2f - (side < 0 ? r * 0.6f : 0), x + r * 1.3f, cy - r * 0.35f, x - r * 1.3f,
                    cy - r * 0.35f},
                   bg, false);
            break;
        case Mood::angry:
            // The patch over this eye has a slanted lower edge: 0.2r below cy at the nose and 0.6r
            // above it at the outer end, which reads as a frown. It has no outline, since an ink
            // rim would show on a screen of another colour.
            p.flatEllipse(x, cy, r, r * 1.1f, col);
            p.poly({x - r * 1.4f, cy - r * 1.3f - (side < 0 ? r * 0.9f : 0), x + r * 1.4f,
                    cy - r * 1.3f - (side < 0 ? 0 : r * 0.9f), x + r * 1.4f,
                    cy - r * 0.1f - (side < 0 ? -r * 0.3f : r * 0.5f), x - r * 1.4f,
                    cy - r * 0.1f - (side < 0 ? r * 0.5f : -r * 0.3f)},
                   bg, false);
            break;
        case Mood::surprised:
            p.flatCircle(x, cy, r * 1.3f, col);
            // A hole in the screen colour turns the enlarged disc into a ring.
            p.flatCircle(x, cy, r * 0.55f, bg);
            break;
        }
        // Comes after the switch, so all moods get the halo and it also falls on the patches that
        // shape the eye.
        p.glow(x, cy, r * 3, col, 0.35f);
    }
}

// A mouth of light under the eyes.
void ledMouth(const Pen& p, float cx, float cy, float w, Color col, Mood m)
{
    switch (m) {
    case Mood::neutral:
        p.flatBox(cx - w / 2, cy - 3, w, 6, 3, col);
        break;
    case Mood::happy:
        // The arc is the bottom of a circle centred above the mouth. For w = 36 its lowest point
        // is cy - 16.2 + 21.6, or 5.4 below cy. The worried mouth uses the top of a circle centred
        // below.
        p.arc(cx, cy - w * 0.45f, w * 0.6f, 0.6f, 2.54f, 6, col);
        break;
    case Mood::worried:
        p.arc(cx, cy + w * 0.5f, w * 0.45f, -2.4f, -0.74f, 5, col);
        break;
    case Mood::angry:
        // A bent bar: the outer ends lie lower than the middle, so the corners of the mouth turn
        // down.
        p.poly({cx - w / 2, cy + 4, cx, cy - 5, cx + w / 2, cy + 4, cx + w / 2, cy + 9, cx, cy + 1, cx - w / 2, cy + 9},
               col, false);
        break;
    case Mood::surprised:
        p.flatEllipse(cx, cy + 2, w * 0.2f, w * 0.26f, col);
        break;
    }
}

// Organic faces: eyes with pupils, brows and a drawn mouth.
void faceEyes(const Pen& p, float cx, float cy, float gap, float r, Color iris, Mood m, Color skin)
{
    for (int side : {-1, 1}) {
        float x = cx + side * gap;
        if (m == Mood::happy) {
            // A closed, smiling eye replaces the whole eyeball. The continue skips only the rest
            // of this eye; the brows are drawn in their own loop below.
            p.arc(x, cy + r * 0.4f, r * 0.9f, -2.7f, -0.44f, r * 0.45f, kInk);
            continue;
        }
        // Sizes of the eye parts follow rr, while the small offsets keep to r, so a surprised eye
        // grows without its pupil wandering.
        float rr = m == Mood::surprised ? r * 1.25f : r;
        p.flatEllipse(x, cy, rr, rr * 1.1f, hex(0xfafafa));
        p.flatCircle(x + side * r * 0.05f, cy + r * 0.1f, rr * 0.6f, iris);
        p.flatCircle(x + side * r * 0.05f, cy + r * 0.1f, rr * 0.3f, kInk);
        // The same offset for both eyes, not mirrored, because the glint comes from the upper left
        // like the highlight on round shapes.
        p.flatCircle(x - r * 0.2f, cy - r * 0.25f, rr * 0.18f, hex(0xffffff));
        if (m == Mood::angry) { // a heavy lid, lowest at the inner corner
            // With rr = 12 the edge runs from 9 above cy at the outer corner to 0.6 above it at
            // the inner one. The order of the ends passed to beyond() depends on the side, so that
            // the right end comes first and the lid closes from above on both eyes.
            float outer = cy - rr * 0.75f, inner = cy - rr * 0.05f, xo = x + side * rr, xi = x - side * rr;
            p.lid(x, cy, rr, rr * 1.1f, side < 0 ? beyond(xi, inner, xo, outer) : beyond(xo, outer, xi, inner),
                  shade(skin, 0.9f));
        }
    }
    // brows
    for (int side : {-1, 1}) {
        float x = cx + side * gap, y = cy - r * 1.6f;
        // tilt > 0 lowers the inner end: a frown; < 0 raises it: worry
        float tilt = m == Mood::angry ? 0.4f : (m == Mood::worried ? -0.4f : 0.f);
        // A surprised eye is taller, its top rising from 1.1r to 1.375r above cy; the brow moves
        // from 1.6r to 2.1r and keeps its distance.
        float lift = m == Mood::surprised ? -r * 0.5f : 0;
        // Multiplying by side mirrors the tilt. For an angry left eye with r = 12 the outer end
        // goes up by 4.8 and the inner one down by 4.8.
        p.line(x - r, y + lift + side * tilt * r, x + r, y + lift - side * tilt * r, r * 0.35f, shade(skin, 0.35f));
    }
}

void faceMouth(const Pen& p, float cx, float cy, float w, Mood m, Color lip = kInk)
{
    // Each curve is part of a circle whose centre is moved so that the stroke stays near cy. With
    // w = 30 the smile has centre cy - 12 and radius 18 and dips to cy + 6; the angry arch has
    // centre cy + 21 and radius 21 and peaks exactly at cy.
    switch (m) {
    case Mood::neutral:
        p.line(cx - w / 2, cy, cx + w / 2, cy, 4, lip);
        break;
    case Mood::happy:
        p.arc(cx, cy - w * 0.4f, w * 0.6f, 0.5f, 2.64f, 5, lip);
        break;
    case Mood::worried:
        p.arc(cx, cy + w * 0.55f, w * 0.5f, -2.3f, -0.84f, 4, lip);
        break;
    case Mood::angry:
        p.arc(cx, cy + w * 0.7f, w * 0.7f, -2.2f, -0.94f, 5, lip);
        break;
    case Mood::surprised:
        p.flatEllipse(cx, cy + 2, w * 0.22f, w * 0.28f, lip);
        break;
    }
}

void sweat(const Pen& p, Mood m, float x, float y)
{
    // Despite the name this draws a mark for three moods: a drop, three strokes or a red cross.
    // Neutral and happy leave the picture unchanged. Designs call it last, so the mark lies on
    // top.
    if (m == Mood::worried) {
        p.flatCircle(x, y, 7, hex(0x9fdcff));
        // The triangle's tip, 16 units above the centre, turns the disc into a drop; it has no
        // outline, as ink would separate the two.
        p.poly({x - 6, y - 2, x + 6, y - 2, x, y - 16}, hex(0x9fdcff), false);
    }
    if (m == Mood::surprised) {
        p.line(x - 10, y - 24, x - 16, y - 40, 4, kInk);
        p.line(x, y - 28, x, y - 46, 4, kInk);
        p.line(x + 10, y - 24, x + 16, y - 40, 4, kInk);
    }
    if (m == Mood::angry) {
        p.line(x - 8, y - 8, x + 8, y + 8, 4, hex(0xff5a5a));
        p.line(x - 8, y + 8, x + 8, y - 8, 4, hex(0xff5a5a));
    }
}

// --- The crew -----------------------------------------------------------------------------------

void ein(const Pen& p, Mood m, Color body, Color eye)
{
    shoulders(p, shade(body, 0.85f), 230);
    p.box(150, 198, 50, 40, 8, shade(body, 0.6f));
    p.line(175, 60, 175, 24, 6, kInk);
    p.circle(175, 22, 10, hex(0xff5a5a));
    p.ellipse(175, 128, 84, 76, body);
    // The lids below are given this same ellipse, so they fill exactly this socket. Change the two
    // together.
    p.flatEllipse(175, 128, 56, 50, kInk);
    // one large lens; the mood shapes its lid
    float r = m == Mood::surprised ? 40.f : 34.f;
    p.flatCircle(175, 128, r, shade(eye, 0.5f));
    p.flatCircle(175, 128, r * 0.7f, eye);
    p.flatCircle(175, 128, r * 0.3f, kInk);
    p.flatCircle(163, 116, r * 0.16f, hex(0xffffff));
    // Painted before the lids so that a closed lid covers the glow. The happy lid is a circle of
    // radius 60 around y = 196, so it rises to y = 136, a little below the lens centre.
    p.glow(175, 128, 90, eye, 0.35f);
    // The shell's lids close over the lens as the mood asks: a smiling lower lid, a worried slant, a frown.
    if (m == Mood::happy)
        p.lid(
            175, 128, 56, 50, [](float x, float y) { return std::hypot(x - 175, y - 196) - 60; }, body);
    // The edge crosses the middle at y = 91, just above the lens top at 94, so the slant narrows
    // the dark socket and leaves the lens whole.
    if (m == Mood::worried)
        p.lid(175, 128, 56, 50, beyond(230, 98, 120, 84), body);
    if (m == Mood::angry) {
        // The two edges meet at (175, 114), and the larger cover keeps only what lies above both,
        // a V that dips 20 units into the lens at the middle. The smaller cover would let each
        // half spill over the other's side.
        auto left = beyond(175, 114, 110, 92), right = beyond(240, 92, 175, 114);
        p.lid(
            175, 128, 56, 50, [=](float x, float y) { return std::max(left(x, y), right(x, y)); }, body);
    }
    p.flatBox(60, 120, 22, 40, 8, shade(body, 0.6f));
    p.flatBox(268, 120, 22, 40, 8, shade(body, 0.6f));
    sweat(p, m, 262, 80);
}

void rosie(const Pen& p, Mood m, Color body, Color eye)
{
    shoulders(p, body, 250);
    p.circle(175, 290, 22, shade(body, 0.6f));
    p.box(155, 196, 40, 40, 8, shade(body, 0.55f));
    p.box(95, 60, 160, 140, 54, body);
    p.flatBox(108, 100, 134, 58, 26, kInk);
    // kInk is passed as the background because it is the colour of the visor just painted; the
    // lids of the eyes are patches of it.
    ledEyes(p, 175, 126, 32, 14, eye, m, kInk);
    ledMouth(p, 175, 176, 36, shade(body, 0.35f), m);
    // headset
    p.arc(175, 112, 92, -2.9f, -0.24f, 10, kInk);
    p.circle(84, 124, 18, hex(0x3a4558));
    p.circle(266, 124, 18, hex(0x3a4558));
    p.line(266, 140, 236, 176, 5, kInk);
    p.flatCircle(234, 178, 6, eye);
    sweat(p, m, 250, 60);
}

void sarge(const Pen& p, Mood m, Color body, Color visor)
{
    // This design builds its own square torso from boxes instead of calling shoulders(); the two
    // plates come after it so they overlap its corners.
    p.box(40, 230, 270, 160, 30, shade(body, 0.8f));
    p.box(30, 226, 80, 50, 20, body);
    p.box(240, 226, 80, 50, 20, body);
    p.box(150, 194, 50, 40, 6, shade(body, 0.55f));
    p.box(98, 52, 154, 150, 22, body);
    p.flatBox(98, 52, 154, 26, 12, shade(body, 0.75f));
    p.flatBox(110, 108, 130, 32, 8, kInk);
    ledEyes(p, 175, 124, 34, 9, visor, m, kInk);
    p.flatBox(128, 160, 94, 30, 10, shade(body, 0.7f));
    for (int i = 0; i < 4; ++i)
        p.flatBox(138 + i * 20.f, 168, 10, 14, 3, kInk);
    // The grille cannot bend, so a smile is laid across it. The other moods show in the eyes and
    // the mark beside the head.
    if (m == Mood::happy)
        p.arc(175, 150, 30, 0.7f, 2.44f, 4, visor);
    p.flatBox(152, 30, 46, 24, 6, shade(body, 0.6f));
    sweat(p, m, 260, 56);
}

void lacie(const Pen& p, Mood m, Color body, Color eye, bool fake)
{
    shoulders(p, shade(body, 0.9f), 220);
    p.poly({120, 232, 230, 232, 205, 264, 145, 264}, shade(body, 0.6f));
    p.box(158, 190, 34, 44, 10, shade(body, 0.6f));
    // fins that listen, like a waveform
    p.poly({98, 140, 40, 70, 70, 150}, lighten(body, 0.2f));
    p.poly({252, 140, 310, 70, 280, 150}, lighten(body, 0.2f));
    p.ellipse(175, 128, 78, 88, body);
    p.flatEllipse(175, 132, 58, 50, hex(0x12202a));
    // The colour of the face plate is repeated here as the eyes' background; if one changes, the
    // other must too.
    ledEyes(p, 175, 122, 24, 11, eye, m, hex(0x12202a));
    // The fake keeps its smile in every mood, while its eyes still follow m.
    ledMouth(p, 175, 160, 26, eye, fake ? Mood::happy : m);
    // Three waves of radius 12, 22 and 32, fading outwards from full opacity to 0.75 and 0.5.
    for (int i = 0; i < 3; ++i)
        p.arc(175, 40, 12.f + i * 10, -2.4f, -0.74f, 3, withAlpha(eye, 1 - i * 0.25f));
    if (fake) {
        p.flatBox(216, 250, 44, 26, 6, hex(0xffffff));
        // Text goes straight to the canvas, so position and size have to be converted by hand with
        // X, Y and S.
        p.c.text("TM", kFontVegur, p.S(18), p.X(222), p.Y(251), kInk);
    }
    sweat(p, m, 252, 62);
}

void nullBot(const Pen& p, Mood m, Color body)
{
    shoulders(p, shade(body, 0.7f), 200);
    p.box(160, 200, 30, 34, 6, hex(0x3a3a3a));
    p.box(86, 60, 178, 146, 18, body);
    p.flatBox(102, 76, 146, 104, 10, hex(0x141a10));
    Color px = hex(0xd8ff8a);
    // a pixel face on an old screen
    auto block = [&](float x, float y) { p.flatBox(x, y, 12, 12, 1, px); };
    float ey = m == Mood::surprised ? 100.f : 108.f;
    for (int side : {-1, 1}) {
        // Taking off 6, half a block, centres the middle block of each eye on 175 - 34 and 175 +
        // 34.
        float x = 175 + side * 34 - 6;
        if (m == Mood::happy) {
            block(x - 12, ey + 6), block(x, ey - 4), block(x + 12, ey + 6);
        } else if (m == Mood::angry) {
            // The eye steps down towards the nose: offsets -4, 2, 6 on the left eye and 6, 2, -4
            // on the right. The worried eye steps the other way.
            block(x - 12, ey + (side < 0 ? -4 : 6)), block(x, ey + 2), block(x + 12, ey + (side < 0 ? 6 : -4));
        } else if (m == Mood::surprised) {
            block(x, ey), block(x, ey + 12), block(x - 12, ey + 6), block(x + 12, ey + 6);
        } else if (m == Mood::worried) {
            block(x - 12, ey + (side < 0 ? 6 : -2)), block(x, ey + 2), block(x + 12, ey + (side < 0 ? -2 : 6));
        } else {
            block(x - 12, ey + 4), block(x, ey + 4), block(x + 12, ey + 4);
        }
    }
    // y grows downwards, so corners at my with the middle at my + 8 make a smile, and the reverse
    // a frown. Worried and angry share one mouth and differ only in the eyes.
    float my = 148;
    if (m == Mood::happy)
        block(145, my), block(157, my + 8), block(169, my + 8), block(181, my + 8), block(193, my);
    else if (m == Mood::surprised)
        block(163, my), block(175, my), block(163, my + 12), block(175, my + 12);
    else if (m == Mood::worried || m == Mood::angry)
        block(151, my + 8), block(163, my), block(175, my), block(187, my + 8);
    else
        block(157, my + 4), block(169, my + 4), block(181, my + 4);
    // The scan lines come after the face so that they darken the lit blocks as well as the screen.
    for (float y = 78; y < 178; y += 4)
        p.flatBox(104, y, 142, 1.2f, 0, rgb(0, 0, 0, 0.25f));
    p.line(130, 60, 112, 30, 5, kInk);
    p.line(220, 60, 238, 30, 5, kInk);
    p.flatCircle(250, 192, 5, hex(0xff4a3a));
}

// The unnamed colour is ignored: this design fixes its own suit and gold, so changing the crew
// colour does not alter it.
void kaking(const Pen& p, Mood m, Color)
{
    Color suit = hex(0xe9e6f0), gold = hex(0xf2c84b);
    shoulders(p, suit, 280, 226);
    p.poly({175, 232, 150, 300, 175, 350, 200, 300}, gold);
    p.box(150, 196, 50, 36, 8, hex(0xd8d4e0));
    p.ellipse(175, 128, 90, 80, suit);
    // a gold crown of antennae: the CEO
    p.poly({105, 64, 120, 20, 145, 52, 175, 8, 205, 52, 230, 20, 245, 64}, gold);
    p.flatBox(112, 100, 126, 48, 22, kInk);
    ledEyes(p, 175, 124, 30, 13, gold, m, kInk);
    p.circle(214, 124, 22, rgb(0, 0, 0, 0), false);
    // A sweep from -3.14 to 3.14 closes the ring; the round caps cover the tiny gap left at the
    // seam.
    p.arc(214, 124, 22, -3.14f, 3.14f, 4, gold); // monocle
    p.line(236, 128, 246, 170, 3, gold);
    // The resting face has a smiling mouth over neutral eyes. The other moods pass through
    // unchanged.
    faceMouth(p, 175, 176, 50, m == Mood::neutral ? Mood::happy : m, kInk);
    p.c.text("$", kFontVegur, p.S(30), p.X(166), p.Y(250), kInk);
}

void ebuishi(const Pen& p, Mood m, Color)
{
    Color fur = hex(0xf4f0ff), scarf = hex(0x8a7ad8);
    shoulders(p, hex(0x5a5090), 200, 240);
    p.box(90, 226, 170, 30, 14, scarf);
    // The ears go before the head so that the head covers their inner edges.
    p.ellipse(96, 120, 22, 70, fur);
    p.ellipse(254, 120, 22, 70, fur);
    p.flatEllipse(96, 124, 10, 50, hex(0xffc8e0));
    p.flatEllipse(254, 124, 10, 50, hex(0xffc8e0));
    p.circle(175, 140, 82, fur);
    faceEyes(p, 175, 140, 32, 18, hex(0x3a2a6a), m, fur);
    faceMouth(p, 175, 184, 22, m);
    p.flatEllipse(130, 170, 12, 7, withAlpha(hex(0xff9ec7), 0.6f));
    p.flatEllipse(220, 170, 12, 7, withAlpha(hex(0xff9ec7), 0.6f));
    sweat(p, m, 250, 70);
}

// who is the speaker name without its "anti" prefix. Unknown or empty values fall through to the
// last design, so a copy is drawn in every case.
void anti(const Pen& p, Mood m, const std::string& who)
{
    Color a = crewColor("anti"), body = mix(hex(0x3a1636), a, 0.55f), eye = hex(0xff3a5a);
    if (who == "ein")
        ein(p, m, body, eye);
    else if (who == "rosie")
        rosie(p, m, body, eye);
    else if (who == "sarge")
        sarge(p, m, body, eye);
    else
        lacie(p, m, body, eye, false);
    // the Hand's mark on every copy: five fingers over the brow
    for (int i = 0; i < 5; ++i)
        p.flatBox(139 + i * 15.f, 4 + (i == 0 || i == 4 ? 12 : 0), 11, 30, 5, a);
    // The palm spans y 30 to 42 and overlaps the lower ends of all five bars, which stop at 34 or,
    // for the two outer ones, at 46. That joins them into one mark.
    p.flatBox(136, 30, 78, 12, 6, a);
}

void hand(const Pen& p, Mood m)
{
    Color a = crewColor("anti"), body = hex(0x4a1a46);
    shoulders(p, body, 300, 236);
    // Fingers and thumb are painted before the palm, which starts at y = 100 and hides their lower
    // ends. The two outer fingers sit 26 units lower.
    for (int i = 0; i < 4; ++i)
        p.box(92 + i * 44.f, 10 + (i == 0 || i == 3 ? 26 : 0), 34, 120, 17, mix(body, a, 0.35f));
    p.box(262, 110, 60, 34, 17, mix(body, a, 0.35f));
    p.box(82, 100, 186, 130, 40, body);
    p.flatBox(104, 146, 142, 26, 13, kInk);
    // Height of the glowing slit. Half of it is taken off the top and used as corner radius, so
    // the slit stays centred on y = 159 with round ends; at 22 it still fits the dark slot of 26.
    float open = m == Mood::surprised ? 22.f : (m == Mood::angry ? 8.f : 14.f);
    p.flatBox(116, 159 - open / 2, 118, open, open / 2, a);
    p.glow(175, 159, 110, a, 0.5f);
    if (m == Mood::happy)
        p.arc(175, 176, 40, 0.6f, 2.54f, 5, a);
}

// --- Everyone else ------------------------------------------------------------------------------

struct Folk
{
    // Folk is filled by position, so the order of these fields matters to every design below. hair
    // is not used by humanoid(); the extras of each design paint with it.
    Color skin, hair, clothes, iris;
    // Half width and half height of the head; a design that leaves them out gets this slightly
    // tall oval.
    float headRx = 70, headRy = 78;
};

void humanoid(const Pen& p, Mood m, const Folk& f, const std::function<void()>& extras, float eyeGap = 30)
{
    shoulders(p, f.clothes, 240, 236);
    p.box(155, 196, 40, 44, 12, shade(f.skin, 0.85f));
    p.ellipse(175, 130, f.headRx, f.headRy, f.skin);
    faceEyes(p, 175, 126, eyeGap, 12, f.iris, m, f.skin);
    faceMouth(p, 175, 176, 30, m, shade(f.skin, 0.35f));
    // Runs after the face, so hair, goggles and beards may cover it, and before sweat, so the mood
    // mark stays visible. The call ends before humanoid returns, which lets callers capture their
    // locals by reference.
    extras();
    sweat(p, m, 248, 70);
}

void person(const Pen& p, const std::string& n, Mood m)
{
    if (n == "man" || n == "veyForties" || n == "veyCardigan") {
        // Commander Vey: white-bearded in uniform as the crew remember him; in his forties for the Directorate's
        // official portrait, greying; in his old cardigan in the cabin for his video logs.
        Folk f{hex(0xe8bc96), hex(0xcfd2d8), hex(0x2a3a5a), hex(0x4a6a8a)};
        if (n == "veyForties")
            f.hair = hex(0x857a70); // salt and pepper
        if (n == "veyCardigan")
            f.clothes = hex(0x7a6a4a);
        humanoid(p, m, f, [&] {
            p.poly({110, 90, 120, 52, 175, 40, 230, 52, 240, 90, 215, 70, 135, 70}, f.hair);
            p.poly({120, 160, 130, 205, 175, 218, 220, 205, 230, 160, 200, 186, 150, 186}, f.hair);
            // A second mouth on top of the beard, whose upper edge at y = 186 has a rim reaching
            // up to 182. Without it the beard would cut into the lower part of a smile or an open
            // mouth.
            faceMouth(p, 175, 178, 26, m, shade(f.skin, 0.3f));
            if (n == "veyCardigan") { // the cardigan's open front over a pale shirt, two buttons
                p.poly({150, 250, 175, 350, 200, 250}, hex(0xe8e2d4));
                p.flatCircle(168, 300, 4, hex(0x4a3a22));
                p.flatCircle(166, 330, 4, hex(0x4a3a22));
            } else {
                p.flatBox(120, 262, 30, 14, 3, hex(0xffd27a));
            }
        });
    } else if (n == "girl") {
        Folk f{hex(0xf3cfae), hex(0x7a4a2a), hex(0xff8ab0), hex(0x3a7a4a)};
        humanoid(p, m, f, [&] {
            p.poly({105, 110, 115, 55, 175, 42, 235, 55, 245, 110, 225, 76, 125, 76}, f.hair);
            p.circle(86, 132, 20, f.hair);
            p.circle(264, 132, 20, f.hair);
            p.flatEllipse(132, 160, 10, 6, withAlpha(hex(0xff8a8a), 0.5f));
            p.flatEllipse(218, 160, 10, 6, withAlpha(hex(0xff8a8a), 0.5f));
        });
    } else if (n == "amanzi") {
        Folk f{hex(0xf0a070), hex(0x2a1a3a), hex(0x3a5a4a), hex(0x8a3a2a)};
        humanoid(p, m, f, [&] {
            p.circle(175, 50, 26, f.hair);
            p.poly({108, 100, 118, 62, 175, 52, 232, 62, 242, 100, 220, 80, 130, 80}, f.hair);
            p.box(118, 70, 114, 24, 12, hex(0x3a4558));
            p.flatCircle(145, 82, 9, hex(0x9fdcff));
            p.flatCircle(205, 82, 9, hex(0x9fdcff));
        });
    } else if (n == "rez") {
        Folk f{hex(0xe0a050), hex(0x7a2a8a), hex(0x8a3a2a), hex(0x3a2a1a), 76, 74};
        humanoid(p, m, f, [&] {
            p.poly({96, 80, 175, 20, 254, 80, 240, 92, 110, 92}, f.hair);
            p.flatBox(100, 80, 150, 16, 8, hex(0xffd27a));
            // Two triangles meet tip to tip at (175, 54) and form one ornament; outlines would cut
            // it in half.
            p.poly({168, 40, 182, 40, 175, 54}, hex(0xbfe8ff), false);
            p.poly({168, 68, 182, 68, 175, 54}, hex(0xbfe8ff), false);
            p.ellipse(175, 150, 12, 10, shade(f.skin, 0.85f));
            p.c.text("Rez", kFontPixel, p.S(16), p.X(160), p.Y(270), hex(0xffd27a));
        });
    } else if (n == "junker") {
        Folk f{hex(0xa08070), hex(0x4a3a2a), hex(0x6a4a2a), hex(0xffb347), 78, 72};
        humanoid(p, m, f, [&] {
            // Welding goggles over the eyes and a breathing grille over the mouth, so both carry the mood:
            // the lenses' pupils and shutters, and the grille's slots.
            p.box(100, 96, 150, 34, 14, hex(0x3a3a3a));
            Color lens = hex(0xffb347);
            for (int side : {-1, 1}) {
                float x = 175 + side * 30, y = 113;
                p.flatCircle(x, y, 14, lens);
                if (m == Mood::happy)
                    p.arc(x, y + 5, 8, -2.7f, -0.44f, 4, kInk);
                else
                    p.flatCircle(x, y + (m == Mood::worried ? 4.f : 0.f), m == Mood::surprised ? 9.f : 6.f, kInk);
                if (m == Mood::angry) // the shutters drop towards the nose
                    p.lid(x, y, 14, 14,
                          side < 0 ? beyond(x + 14, y + 2, x - 14, y - 9) : beyond(x + 14, y - 9, x - 14, y + 2),
                          hex(0x2a2a2a));
                // The opposite slant to anger: the end at the nose sits 10 above the lens centre,
                // the outer end only 2 above. The right end again comes first in both calls, to
                // cover what is above.
                if (m == Mood::worried)
                    p.lid(x, y, 14, 14,
                          side < 0 ? beyond(x + 14, y - 10, x - 14, y - 2) : beyond(x + 14, y - 2, x - 14, y - 10),
                          hex(0x2a2a2a));
            }
            // Height of the grille, which hangs from y = 168 and so opens downwards, like a jaw.
            float open = m == Mood::surprised ? 52.f : (m == Mood::angry ? 30.f : 40.f);
            p.box(130, 168, 90, open, 8, hex(0x8a8a90));
            for (int i = 0; i < 4; ++i) {
                // the slots bow into a smile, sag into a frown, or clench shut
                float bow = m == Mood::happy ? (i == 0 || i == 3 ? -6.f : 2.f)
                                             : (m == Mood::worried ? (i == 0 || i == 3 ? 4.f : -2.f) : 0.f);
                // An open slot leaves 7 units above and below, so a grille of 40 has slots of 26.
                // Bowed for a smile, the outer slots start at y = 169 and the inner ones at 177,
                // still inside the frame.
                float slot = m == Mood::angry ? 8.f : open - 14;
                p.flatBox(140 + i * 19.f, 168 + (open - slot) / 2 + bow, 12, slot, 2, kInk);
            }
            float browTilt = m == Mood::angry ? 10.f : (m == Mood::worried ? -8.f : 0.f),
                  lift = m == Mood::surprised ? -10.f : 0.f;
            // The inner ends take + browTilt and the outer ones -: in anger the left brow runs
            // from y = 74 down to 94 at the nose.
            p.line(118, 84 + lift - browTilt, 160, 84 + lift + browTilt, 7, f.hair);
            p.line(190, 84 + lift + browTilt, 232, 84 + lift - browTilt, 7, f.hair);
            p.line(100, 60, 250, 50, 6, hex(0x6a4a2a));
        });
    } else if (n == "san") {
        // The head is 88 units to each side instead of 70, and the eye gap passed at the end goes
        // from 30 to 38 with it.
        Folk f{hex(0x5ac8b0), hex(0x2a8a7a), hex(0x2a3a6a), hex(0x1a2a3a), 88, 68};
        humanoid(
            p, m, f,
            [&] {
                p.poly({90, 110, 40, 70, 60, 140}, shade(f.skin, 0.8f));
                p.poly({260, 110, 310, 70, 290, 140}, shade(f.skin, 0.8f));
                p.poly({130, 236, 175, 276, 220, 236}, hex(0xffd27a));
            },
            38);
    } else if (n == "yooski") {
        Folk f{hex(0xffd0e8), hex(0xff5ab8), hex(0x8a2ad8), hex(0x3a1a4a)};
        humanoid(p, m, f, [&] {
            // The fixed seed gives the sparkles the same places in every mood, so only the face
            // changes between expressions.
            Rng rng(3);
            for (int i = 0; i < 14; ++i) {
                float a = i * 0.45f + 3.3f;
                // The sine is positive below the middle; the test drops the five curls at the
                // bottom and keeps nine. Only the first has an outline, since the curls overlap
                // and a later rim would be drawn across its neighbour.
                if (std::sin(a) < 0.55f) // the curls stop short of the chin, so the mouth shows
                    p.circle(175 + std::cos(a) * 92, 110 + std::sin(a) * 80, 24, f.hair, i == 0);
            }
            p.box(112, 104, 126, 34, 14, kInk);
            Color bar = hex(0x8a6aff);
            for (int side : {-1, 1}) {
                float x = 175 + side * 30;
                if (m == Mood::happy)
                    p.arc(x, 124, 18, -2.6f, -0.54f, 6, bar);
                else if (m == Mood::surprised)
                    p.flatEllipse(x, 121, 16, 11, bar);
                else if (m == Mood::angry || m == Mood::worried) {
                    float inner = m == Mood::angry ? 6.f : -5.f; // the inner end drops in anger, rises in worry
                    p.line(x - 22, 121 - inner * side, x + 22, 121 + inner * side, 9, bar);
                } else
                    p.flatBox(x - 25, 115, 50, 12, 6, bar);
            }
            // Sits 2 units below the mouth that humanoid drew, so the two merge: the neutral
            // stroke grows from 4 to 6 units thick.
            faceMouth(p, 175, 178, 30, m, shade(f.skin, 0.35f));
            for (int i = 0; i < 5; ++i)
                p.flatCircle(rng.range(60, 290), rng.range(30, 220), 4, hex(0xfff6a0));
        });
    } else if (n == "barabon" || n == "baradon") {
        bool grumpy = n == "barabon";
        Folk f{grumpy ? hex(0x8a9a6a) : hex(0x9ab07a),
               hex(0x5a4a3a),
               grumpy ? hex(0x6a3a2a) : hex(0x3a5a6a),
               hex(0x2a2a1a),
               86,
               76};
        // The grumpy one has no calm face: neutral becomes angry. humanoid receives mm, so the red
        // cross appears too, and his neutral and angry busts look alike.
        Mood mm = (grumpy && m == Mood::neutral) ? Mood::angry : m;
        humanoid(
            p, mm, f,
            [&] {
                p.poly({105, 90, 80, 30, 128, 72}, hex(0xe8dcc0));
                p.poly({245, 90, 270, 30, 222, 72}, hex(0xe8dcc0));
                p.ellipse(175, 152, 22, 14, shade(f.skin, 0.85f));
            },
            34);
    } else if (n == "illi") {
        Color glowc = hex(0x8fe8ff);
        p.glow(175, 150, 170, glowc, 0.8f);
        // Body and head are translucent over the glow painted first, so both do without an
        // outline, whose ink disc or box would show through them.
        p.box(110, 230, 130, 160, 60, withAlpha(glowc, 0.8f), false);
        p.ellipse(175, 150, 64, 70, withAlpha(lighten(glowc, 0.4f), 0.95f), false);
        for (int side : {-1, 1}) {
            float x = 175 + side * 24;
            if (m == Mood::happy)
                p.arc(x, 152, 11, -2.7f, -0.44f, 5, hex(0x1a4a6a));
            else
                p.flatEllipse(x, 146, m == Mood::surprised ? 14.f : 11.f, m == Mood::surprised ? 16.f : 14.f,
                              hex(0x1a4a6a));
        }
        Color ink = hex(0x1a4a6a);
        if (m == Mood::angry || m == Mood::worried)
            for (int side : {-1, 1}) {
                float inner = m == Mood::angry ? 6.f : -6.f;
                // The second point is the one near the nose: at y = 128 in anger against 116 at
                // the outer end, and the reverse in worry.
                p.line(175 + side * 36, 122 - inner, 175 + side * 12, 122 + inner, 4, ink);
            }
        switch (m) {
        case Mood::happy:
            p.arc(175, 170, 16, 0.5f, 2.64f, 5, ink);
            break;
        case Mood::worried:
            p.arc(175, 192, 14, -2.4f, -0.74f, 4, ink);
            break;
        case Mood::angry:
            p.line(160, 184, 190, 180, 4, ink);
            break;
        case Mood::surprised:
            p.flatEllipse(175, 184, 7, 10, ink);
            break;
        default:
            p.line(166, 182, 184, 182, 4, ink);
        }
        p.flatCircle(175, 96, 8, hex(0xffffff));
        p.glow(175, 96, 30, hex(0xffffff), 0.8f);
    } else if (n == "xazanda") {
        Color body = hex(0x2a3a8a);
        p.ellipse(175, 200, 150, 110, body);
        p.ellipse(175, 240, 110, 60, hex(0x8ab0ff), false);
        faceEyes(p, 175, 178, 54, 20, hex(0x1a1a4a), m, body);
        // As with the CEO, a neutral mood gets a smile.
        faceMouth(p, 175, 238, 40, m == Mood::neutral ? Mood::happy : m, kInk);
        Rng rng(9);
        for (int i = 0; i < 10; ++i)
            p.flatCircle(rng.range(60, 290), rng.range(110, 160), rng.range(3, 6), hex(0x9fffff));
        p.poly({60, 150, 20, 110, 40, 190}, body);
    } else {
        // the swarm: a face made of glittering particles
        static const std::map<std::string, Color> colors = {{"nano", hex(0xc8f7ff)},  {"boson", hex(0xb9e8ff)},
                                                            {"quark", hex(0xffd2e6)}, {"glu", hex(0xc9ffcf)},
                                                            {"mu", hex(0xd7e9ff)},    {"duke", hex(0xd8d8c0)}};
        // Any name not matched above reaches this branch, and one missing from the table gets this
        // pale blue, so an unknown speaker still has a bust.
        Color col = colors.count(n) ? colors.at(n) : hex(0xcfefff);
        // Seeding from the name gives each speaker an own pattern that stays put from mood to
        // mood.
        Rng rng(hashString(n));
        int count = n == "nano" ? 420 : 260;
        for (int i = 0; i < count; ++i) {
            // The square root spreads the dots evenly over the disc. Half the radius holds a
            // quarter of the area, and a draw of 0.25 gives r = 0.5, so a quarter of the dots fall
            // there; a plain draw would crowd the centre.
            float a = rng.range(0, 6.283f), r = std::sqrt(rng.uniform());
            float x = 175 + std::cos(a) * r * (n == "nano" ? 120 : 90),
                  y = 150 + std::sin(a) * r * (n == "nano" ? 110 : 90);
            p.flatCircle(x, y, rng.range(2, 5), withAlpha(col, rng.range(0.5f, 1)));
        }
        // Comes before the eyes and mouth, which would otherwise be lit up and lose their
        // contrast.
        p.glow(175, 150, 130, col, 0.5f);
        // The features are gaps in the glitter, dark and wide enough to read through it.
        for (int side : {-1, 1}) {
            float x = 175 + side * 32;
            if (m == Mood::happy)
                p.arc(x, 148, 14, -2.7f, -0.44f, 8, kInk);
            else if (m == Mood::worried) {
                p.flatCircle(x, 144, 10, kInk);
                p.line(x - side * 18, 116, x + side * 14, 124, 6, kInk); // raised at the inner end
            } else
                p.flatCircle(x, 140, m == Mood::surprised ? 17.f : 13.f, kInk);
        }
        faceMouth(p, 175, 188, 40, m);
        if (m == Mood::happy || m == Mood::surprised || m == Mood::worried)
            faceMouth(p, 175, 188, 38, m); // drawn twice: a bolder stroke
        if (n == "duke") {
            p.arc(205, 140, 18, -3.14f, 3.14f, 4, hex(0xffd27a));
            p.poly({140, 170, 175, 162, 210, 170, 200, 178, 175, 172, 150, 178}, hex(0x8a8a70), false);
        }
        // The duke frowns when neutral as well. These brows drop from y = 110 at the outer end to
        // 124 at the nose.
        if (m == Mood::angry || (n == "duke" && m == Mood::neutral))
            for (int side : {-1, 1})
                p.line(175 + side * 44, 118 - 8, 175 + side * 14, 124, 6, kInk);
    }
}

// Every name leads to a drawing: those not listed go to person(), which ends in the swarm. A name
// starting with "anti" is cut to the crew member it copies, so "antiein" becomes "ein".
void drawPortrait(const Pen& p, const std::string& name, const std::string& variant)
{
    Mood m = moodOf(variant);
    if (name == "ein")
        ein(p, m, crewColor("ein"), hex(0x5fd4ff));
    else if (name == "rosie")
        rosie(p, m, crewColor("rosie"), hex(0x9ff4ff));
    else if (name == "sarge")
        sarge(p, m, crewColor("sarge"), hex(0xff4a3a));
    else if (name == "lacie")
        lacie(p, m, crewColor("lacie"), hex(0xeaffff), false);
    else if (name == "laciefake")
        lacie(p, m, lighten(crewColor("lacie"), 0.15f), hex(0xffffff), true);
    else if (name == "null")
        nullBot(p, m, crewColor("null"));
    else if (name == "kaking")
        kaking(p, m, crewColor("kaking"));
    else if (name == "ebuishi")
        ebuishi(p, m, crewColor("ebuishi"));
    else if (name.rfind("anti", 0) == 0)
        anti(p, m, name.substr(4));
    else if (name == "hand")
        hand(p, m);
    else
        person(p, name, m);
}

void portrait(Canvas& c, const ImageJob& job)
{
    // Only the width sets the scale, so the canvas should be square: a lower one cuts off the
    // shoulders, and a taller one leaves a strip below the 350 frame.
    Pen p{c, 0, 0, c.width() / 350.f};
    drawPortrait(p, job.arg("name"), job.arg("variant"));
}

} // namespace

void portraitInto(Canvas& c, const std::string& name, const std::string& variant, float x, float y, float size,
                  BustStyle style)
{
    // The bust gets its own canvas so that the style passes below recolour only the bust and not
    // what c already holds. It uses the scale of c, so both have the same resolution.
    Canvas bust(size, size, c.scale());
    Pen p{bust, 0, 0, size / 350.f};
    drawPortrait(p, name, variant);
    if (style == BustStyle::hologram)
        bust.each([](float, float yy, Color u) {
            // Brightness with weights that add up to 1, so white gives 1 and black 0.
            float l = 0.3f * u.r + 0.59f * u.g + 0.11f * u.b;
            // Just over half of each colour moves towards a blue tint of the same brightness. The
            // constant parts lift black to 0.2, 0.3, 0.35 before mixing, so ink lines turn bluish
            // too.
            Color holo = mix(u, rgb(0.4f * l + 0.2f, 0.9f * l + 0.3f, l + 0.35f, u.a), 0.55f);
            // Of every 6 units of height the first 2 lose a quarter of their opacity, which makes
            // the stripes.
            if (static_cast<int>(yy * 0.5f) % 3 == 0)
                holo.a *= 0.75f;
            return holo;
        });
    if (style == BustStyle::sketch)
        bust.each([](float, float, Color u) {
            // dark lines stay ink, colours fade to a wash on the paper
            float l = 0.3f * u.r + 0.59f * u.g + 0.11f * u.b;
            // Keeps the pixel's own alpha, so the clear surroundings stay clear and soft edges
            // stay soft.
            Color ink = rgb(0.17f, 0.17f, 0.2f, u.a);
            // The outline colour has a brightness of about 0.07 and falls under the limit of 0.15,
            // so outlines turn to pencil grey. Anything brighter is paled and mixed with the paper
            // tone.
            return l < 0.15f ? ink : withAlpha(mix(lighten(u, 0.45f), rgb(0.97f, 0.96f, 0.94f), 0.35f), u.a * 0.9f);
        });
    // The position is applied only here, which is why the Pen above starts at 0, 0. A style other
    // than the two handled above is drawn unchanged at full opacity.
    c.draw(bust, x, y, style == BustStyle::hologram ? 0.92f : 1.f);
}

void registerPortraitPainters()
{
    // Jobs can find this painter under "portrait" only after this has run; an entry already stored
    // under that key is replaced.
    painters()["portrait"] = portrait;
}

} // namespace assetgen
