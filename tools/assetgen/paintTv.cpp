// DidarudEvivaz, the Drift's television, and its three games: pixel art in a four-shade LCD
// palette, drawn at 1x with hard edges (the @2x files are the same pixels, doubled).

#include "painters.hpp"
#include "rng.hpp"

#include <cmath>
#include <vector>

namespace assetgen {

namespace {

// The television's palette: the lit screen colour and its shades.
const Color kLit = rgb(0.64f, 0.68f, 0.5f), kMid = rgb(0.44f, 0.47f, 0.34f), kDark = rgb(0.24f, 0.25f, 0.19f),
            kDeep = rgb(0.16f, 0.17f, 0.13f);
const Color kWhite = rgb(1, 1, 1);

// The pixel face is drawn on a 16-pixel grid: at 16, 32, 48 ... every stroke is whole pixels, at any size
// between some strokes fall between pixels and drop out ("ALL" would read "AII"). Sizes snap down to the grid.
float pixelSize(float size)
{
    // The lower bound matters for small requests: 10 would floor to 0, so it comes back as 16,
    // while 47 comes back as 32.
    return std::max(16.f, std::floor(size / 16) * 16);
}

void ptext(Canvas& c, const std::string& s, float size, float x, float y, Color col, float align = 0)
{
    c.text(s, kFontPixel, pixelSize(size), x, y, col, align);
}

// Text in a strip of its own (a label image): the face's own size, with its inked rows centred on the strip so
// no foot is cut even where the face's line is taller than the strip.
void ptextInStrip(Canvas& c, const std::string& s, float size, float x, Color col, float align)
{
    // Snapping before the loop keeps the size a multiple of 16, so each step down stays on the
    // grid and the loop lands exactly on 16. Text still too wide at 16 is drawn at that size
    // regardless.
    size = pixelSize(size);
    while (size > 16 && Canvas::textWidth(s, kFontPixel, size) > c.width())
        size -= 16;
    const auto [top, bottom] = Canvas::textInkRows(s, kFontPixel, size);
    // Subtracting `top` takes out the blank rows above the ink, so y may be negative. In a 16-unit
    // strip with ink rows 3 to 14, y is 2 - 3 = -1 and the ink lands on rows 2 to 13. The floor
    // keeps the strokes on whole pixels.
    const float y = std::floor((c.height() - static_cast<float>(bottom - top)) / 2) - static_cast<float>(top);
    c.text(s, kFontPixel, size, x, y, col, align);
}

// Lines stacked down from `top`, centred on x, each at its own size, `gap` apart: shrunk together until their
// line heights fit above `bottom`; lines that cannot fit at half their size are told as an overflow.
void stackLines(Canvas& c, const std::vector<std::pair<std::string, float>>& lines, float x, float top, float bottom,
                float gap, Color col)
{
    // Total height at scale k, measured with the same snapped sizes that the drawing loop uses, so
    // what is tested is what gets drawn. `lines` must hold at least one entry: its size is
    // unsigned, and 0 - 1 would wrap to a huge gap count.
    auto height = [&](float k) {
        float sum = gap * (lines.size() - 1);
        for (const auto& [s, size] : lines)
            sum += Canvas::textHeight(kFontPixel, pixelSize(size * k));
        return sum;
    };
    float k = 1;
    // Because sizes snap, the height falls in jumps, not smoothly. A line asked for at 96 drops to
    // 80 on the first step (96 * 0.98 = 94.08), while one asked for at 24 is 16 from the start and
    // stays there.
    while (k > 0.5f && height(k) > bottom - top)
        k -= 0.02f;
    // The report doesn't stop the drawing: the lines are still painted, spilling evenly past both
    // `top` and `bottom`, since the spare room halved below is then negative.
    if (height(k) > bottom - top)
        c.reportOverflow(std::to_string(lines.size()) + " lines need " + std::to_string(static_cast<int>(height(k))) +
                         " units, more than their " + std::to_string(static_cast<int>(bottom - top)));
    float y = top + (bottom - top - height(k)) / 2;
    for (const auto& [s, size] : lines) {
        ptext(c, s, size * k, x, y, col, 0.5f);
        y += Canvas::textHeight(kFontPixel, pixelSize(size * k)) + gap;
    }
}

// Seven-segment digits; index 10 is the colon.
void segmentDigit(Canvas& c, float x, float y, float w, float h, int d, Color col)
{
    // d must lie in 0 to 10, as the table below is indexed without a check. The colon has to leave
    // here because the table has no entry for it.
    if (d == 10) {
        c.rect(x + w / 2 - 4, y + h * 0.3f, 8, 8, col);
        c.rect(x + w / 2 - 4, y + h * 0.62f, 8, 8, col);
        return;
    }
    // Each entry is a set of bits, tested one by one below: 1 top bar, 2 upper right, 4 lower
    // right, 8 bottom bar, 16 lower left, 32 upper left, 64 middle bar.
    static const int segs[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    int s = segs[d];
    // Three bar thicknesses and two uprights add up to h exactly. At 40 x 52, t is 6.4, l is 27.2
    // and hh is 16.4. Bars start t in from the side and uprights t down from the top, so lit
    // segments meet at their corners without overlapping.
    float t = w * 0.16f, l = w - 2 * t, hh = (h - 3 * t) / 2;
    auto H = [&](float yy) { c.rect(x + t, yy, l, t, col); };
    auto V = [&](float xx, float yy) { c.rect(xx, yy, t, hh, col); };
    if (s & 1)
        H(y);
    if (s & 2)
        V(x + w - t, y + t);
    if (s & 4)
        V(x + w - t, y + 2 * t + hh);
    if (s & 8)
        H(y + 2 * t + 2 * hh);
    if (s & 16)
        V(x, y + 2 * t + hh);
    if (s & 32)
        V(x, y + t);
    if (s & 64)
        H(y + t + hh);
}

void smallDigit(Canvas& c, float x, float y, int d, Color col)
{
    // 5 x 7 pixel digits, doubled to fill a 16 x 16 cell
    static const char* glyphs[10][7] = {{"01110", "10001", "10011", "10101", "11001", "10001", "01110"},
                                        {"00100", "01100", "00100", "00100", "00100", "00100", "01110"},
                                        {"01110", "10001", "00001", "00110", "01000", "10000", "11111"},
                                        {"11110", "00001", "00001", "01110", "00001", "00001", "11110"},
                                        {"00010", "00110", "01010", "10010", "11111", "00010", "00010"},
                                        {"11111", "10000", "11110", "00001", "00001", "10001", "01110"},
                                        {"00110", "01000", "10000", "11110", "10001", "10001", "01110"},
                                        {"11111", "00001", "00010", "00100", "01000", "01000", "01000"},
                                        {"01110", "10001", "10001", "01110", "10001", "10001", "01110"},
                                        {"01110", "10001", "10001", "01111", "00001", "00010", "01100"}};
    // The doubled glyph is 10 x 14, so the offsets of 3 and 1 centre it in the 16 x 16 cell. d
    // must be 0 to 9; unlike the seven-segment digits, there is no colon.
    for (int r = 0; r < 7; ++r)
        for (int k = 0; k < 5; ++k)
            if (glyphs[d][r][k] == '1')
                c.rect(x + 3 + k * 2, y + 1 + r * 2, 2, 2, col);
}

// Draws a nine-cornered rock with a rim and three craters. `angle` turns the whole figure and
// `seed` fixes its outline, so calls with the same seed and different angles give the frames of
// one spinning rock.
void rotatedRock(Canvas& c, float cx, float cy, float r, float angle, uint32_t seed, Color fill, Color edge)
{
    // A fresh generator on each call is what holds the shape together between frames: corner i
    // draws the same radius, 75 to 100 percent of r, whatever the angle.
    Rng rng(seed);
    std::vector<float> pts;
    for (int i = 0; i < 9; ++i) {
        float a = angle + i * 6.2831f / 9, rr = r * rng.range(0.75f, 1);
        pts.push_back(cx + std::cos(a) * rr);
        pts.push_back(cy + std::sin(a) * rr);
    }
    // The full outline goes down first in the edge colour, then the same corners pulled in to 82
    // percent are filled over it. A corner 10 units out moves to 8.2, leaving a rim of 1.8 there.
    // Swapping the two polygons would hide the fill.
    std::vector<float> outer = pts;
    c.polygon(outer, edge);
    for (size_t i = 0; i < pts.size(); i += 2) {
        pts[i] = cx + (pts[i] - cx) * 0.82f;
        pts[i + 1] = cy + (pts[i + 1] - cy) * 0.82f;
    }
    c.polygon(pts, fill);
    // Craters sit about a third of a turn apart and follow `angle`, so they spin with the outline.
    // They reach 0.54 r from the centre, inside the fill, whose corners are at least 0.615 r out.
    for (int k = 0; k < 3; ++k) {
        float a = angle * 1.0f + k * 2.1f;
        c.circle(cx + std::cos(a) * r * 0.4f, cy + std::sin(a) * r * 0.4f, r * 0.14f, edge);
    }
}

// Paints one picture chosen by the job's "name"; a name with no branch here leaves the canvas
// untouched.
void ziziz(Canvas& c, const ImageJob& job)
{
    std::string n = job.arg("name");
    float w = c.width(), h = c.height();
    // Calls fn once per cell of the sheet with the frame number, the cell's top-left corner and
    // its width. The branches use that width for vertical placement too, so they count on square
    // cells.
    auto frames = [&](auto fn) {
        for (int f = 0; f < job.sheet.count; ++f) {
            Frame o = frameOrigin(job, f);
            fn(f, o.x, o.y, static_cast<float>(job.sheet.frameW));
        }
    };
    if (n == "background") {
        c.fill(solid(kDeep));
        for (float y = 0; y < h; y += 4)
            c.rect(0, y, w, 1, rgb(0, 0, 0, 0.12f));
    } else if (n == "starsA" || n == "starsB") {
        // Seeding from the picture's name gives each layer its own scatter, repeated whenever it
        // is painted. Positions are floored so the 1- and 2-unit stars stay hard-edged.
        Rng rng(hashString(n));
        int count = n == "starsA" ? 120 : 50;
        for (int i = 0; i < count; ++i) {
            float x = std::floor(rng.range(0, w)), y = std::floor(rng.range(0, h));
            float s = n == "starsB" && rng.chance(0.3f) ? 2 : 1;
            c.rect(x, y, s, s, n == "starsA" ? kMid : kLit);
        }
    } else if (n == "planet") {
        // The centre lies 40 units below the bottom edge, so just a cap 110 units high shows. The
        // second disc is 8 units smaller and leaves a dark rim.
        c.circle(w - 90, h + 40, 150, kDark);
        c.circle(w - 90, h + 40, 142, kMid);
        for (int i = 0; i < 5; ++i)
            c.rect(w - 220 + i * 8.f, h - 90 + i * 16.f, 150 - i * 10.f, 4, kDark);
        // The lighter disc is smaller and shifted up and left, so the dark one shows as a crescent
        // of shadow at the lower right.
        c.circle(120, 40, 14, kDark);
        c.circle(116, 37, 12, kMid);
    } else if (n == "asteroid1" || n == "asteroid2") {
        // Each frame turns the rock by an eighth of a circle, so eight frames make one full turn
        // and frame 8 would match frame 0.
        frames([&](int f, float x, float y, float s) {
            rotatedRock(c, x + s / 2, y + s / 2, s * 0.42f, f * 6.2831f / 8, n == "asteroid1" ? 11 : 23, kMid, kLit);
        });
    } else if (n == "asteroid3") {
        frames([&](int f, float x, float y, float s) {
            rotatedRock(c, x + s / 2, y + s / 2, s * 0.36f, f * 6.2831f / 8, 31, kLit, kWhite);
            if (f % 2 == 0) {
                c.rect(x + 2, y + s / 2, 4, 1, kWhite);
                c.rect(x + s - 6, y + s / 2, 4, 1, kWhite);
            }
        });
    } else if (n == "bullet1") {
        frames([&](int f, float x, float y, float s) {
            c.circle(x + s / 2, y + s / 2, 3 + f, kLit);
            c.circle(x + s / 2, y + s / 2, 1.5f, kWhite);
        });
    } else if (n == "bullet2") {
        frames([&](int f, float x, float y, float s) {
            c.circle(x + s / 2, y + s / 2, 9 + f, kLit);
            c.circle(x + s / 2 - 3, y + s / 2 - 3, 3, kWhite);
            c.circle(x + s / 2 + 3, y + s / 2 + 2, 2, kDark);
        });
    } else if (n == "bullet3") {
        frames([&](int f, float x, float y, float s) {
            c.rect(x + 1, y + s / 2 - 1, s - 2, 2, kLit);
            c.rect(x + s - 6 - f * 2, y + s / 2 - 2, 5, 4, kWhite);
        });
    } else if (n == "explosion") {
        frames([&](int f, float x, float y, float s) {
            // k runs from 1/8 on frame 0 to 1 on frame 7. Over that span the ring widens to 0.45
            // of the cell while its line thins from about 3.6 units to 1, and the sparks ride
            // outwards and shrink from 3.75 to 2.
            float k = (f + 1) / 8.f;
            c.ring(x + s / 2, y + s / 2, s * 0.45f * k, 3 * (1 - k) + 1, kLit);
            Rng rng(f);
            for (int i = 0; i < 8; ++i) {
                float a = i * 0.785f + 0.3f, d = s * 0.4f * k;
                c.rect(x + s / 2 + std::cos(a) * d - 1, y + s / 2 + std::sin(a) * d - 1, 3 - k * 2 + 1, 3 - k * 2 + 1,
                       f < 5 ? kWhite : kMid);
            }
            if (f < 3)
                c.circle(x + s / 2, y + s / 2, s * 0.2f * (1 - k), kWhite);
        });
    } else if (n == "powerup") {
        const char* letters[] = {"M", "R", "F", "S"};
        frames([&](int f, float x, float y, float s) {
            // Two frames per letter, the odd one in white for a blink: frame 5 is letter 2, "F",
            // lit white. With four letters the sheet may hold at most eight frames.
            int kind = f / 2;
            c.roundRect(x + 3, y + 7, s - 6, s - 14, 8, f % 2 ? kWhite : kLit);
            c.roundRect(x + 5, y + 9, s - 10, s - 18, 6, kDark);
            ptext(c, letters[kind], 16, x + s / 2, y + 7, f % 2 ? kWhite : kLit, 0.5f);
        });
    } else if (n == "ufo") {
        frames([&](int f, float x, float y, float s) {
            c.ellipse(x + s / 2, y + s * 0.58f, 14, 6, kLit);
            c.ellipse(x + s / 2, y + s * 0.46f, 7, 6, kMid);
            c.rect(x + s / 2 - 3, y + s * 0.4f, 3, 2, kWhite);
            // One of the four lamps is white per frame, the one whose index equals f, so the light
            // runs left to right over frames 0 to 3.
            for (int i = 0; i < 4; ++i)
                c.rect(x + 6 + i * 6, y + s * 0.58f - 1, 2, 2, i == f ? kWhite : kDark);
        });
    }
}

void ruzevu(Canvas& c, const ImageJob& job)
{
    std::string n = job.arg("name");
    float w = c.width(), h = c.height();
    if (n == "ball") {
        c.circle(8, 8, 7, kWhite);
        c.circle(8, 8, 5.5f, kLit);
        c.rect(5, 4, 3, 2, kWhite);
    } else if (n == "paddle") {
        c.roundRect(0, 3, w, h - 6, 5, kLit);
        c.rect(4, 5, w - 8, 2, kWhite);
        c.rect(0, h - 5, w, 2, kMid);
    } else if (n == "cans") {
        // The frame number picks the look: 0 to 2 are cans in the lit shade with two, one and no
        // marks, 3 to 5 are white cans with a differing nub on top, 6 is a brick, and 7 is left as
        // an empty cell.
        for (int f = 0; f < job.sheet.count; ++f) {
            Frame o = frameOrigin(job, f);
            float x = o.x, y = o.y;
            if (f == 6) { // brick
                c.rect(x + 1, y + 1, 30, 14, kMid);
                c.rect(x + 1, y + 7, 30, 1, kDark);
                c.rect(x + 15, y + 1, 1, 6, kDark);
                continue;
            }
            if (f == 7)
                continue;
            // a cola can lying on its side, dented by hits
            Color body = f >= 3 ? kWhite : kLit;
            c.roundRect(x + 2, y + 2, 28, 12, 3, body);
            c.rect(x + 2, y + 5, 28, 1, kDark);
            c.rect(x + 10, y + 7, 12, 3, f >= 3 ? kLit : kDark);
            if (f == 0 || f == 1) {
                c.rect(x + 6, y + 3, 2, 4, kDark);
                if (f == 0)
                    c.rect(x + 22, y + 9, 3, 3, kDark);
            }
            if (f == 4)
                c.rect(x + 14, y, 4, 2, kWhite);
            if (f == 5)
                c.rect(x + 24, y, 4, 2, kWhite);
        }
    } else if (n == "flames") {
        for (int f = 0; f < job.sheet.count; ++f) {
            Frame o = frameOrigin(job, f);
            // k stays within 0 to 1, so the flame is 6 to 14 units long. Its root is fixed at x 16
            // and the tip points left, reaching x 2 at the longest, still inside the cell. Frame 0
            // has k = 0.5 and a length of 10.
            float k = 0.5f + 0.5f * std::sin(f * 1.3f);
            float len = 6 + 8 * k;
            c.polygon({o.x + 16, o.y + 5, o.x + 16 - len, o.y + 8, o.x + 16, o.y + 11}, kLit);
            c.polygon({o.x + 16, o.y + 6.5f, o.x + 16 - len * 0.5f, o.y + 8, o.x + 16, o.y + 9.5f}, kWhite);
        }
    } else if (n == "logo") {
        stackLines(c, {{"RUZEVU", 96}, {"DUZE", 96}, {"THE DRIFT'S FIZZIEST COLA", 24}}, w / 2, 8, h - 8, 2, kLit);
    }
}

void vegetable(Canvas& c, int kind, int frame, float x, float y)
{
    // Everything is placed from the middle of a 48-unit cell. The second pose sits one unit lower,
    // which makes the pair bob when alternated.
    float cx = x + 24, cy = y + 24 + (frame ? 1.f : 0.f);
    switch (kind) {
    case 0: // cheese
        c.polygon({cx - 16, cy + 10, cx + 16, cy + 10, cx + 16, cy - 2, cx - 10, cy - 12}, kLit);
        c.circle(cx - 4, cy + 2, 3, kMid);
        c.circle(cx + 8, cy + 4, 2, kMid);
        break;
    case 1: // onion
        c.circle(cx, cy + 4, 14, kLit);
        c.polygon({cx - 4, cy - 8, cx + 4, cy - 8, cx, cy - 18}, kLit);
        c.line(cx, cy - 8, cx, cy + 16, 1, kMid);
        break;
    case 2: // carrot
        c.polygon({cx - 8, cy - 10, cx + 8, cy - 10, cx, cy + 18}, kLit);
        c.rect(cx - 6, cy - 18, 3, 8, kWhite);
        c.rect(cx + 2, cy - 18, 3, 8, kWhite);
        c.rect(cx - 5, cy - 2, 6, 1, kMid);
        break;
    case 3: // tomato
        c.circle(cx, cy + 2, 14, kLit);
        c.polygon({cx - 6, cy - 12, cx, cy - 8, cx + 6, cy - 12, cx, cy - 15}, kWhite);
        c.rect(cx - 7, cy - 4, 3, 3, kWhite);
        break;
    case 4: // bomb
        c.circle(cx, cy + 4, 14, kDeep);
        c.circle(cx, cy + 4, 12, kDark);
        c.rect(cx - 3, cy - 14, 6, 6, kMid);
        c.line(cx, cy - 14, cx + 6, cy - 20, 2, kLit);
        // Only the second pose has the spark at the fuse's end, so the bomb flickers as well as
        // bobs.
        if (frame)
            c.rect(cx + 5, cy - 22, 3, 3, kWhite);
        break;
    }
}

void zerUdav(Canvas& c, const ImageJob& job)
{
    std::string n = job.arg("name");
    float w = c.width(), h = c.height();
    // Centre lines of the seven lanes, 64 apart and symmetric about 350. The eyes are placed on
    // them, and the oven's knobs fall midway between: 190 lies between 158 and 222.
    const float lanes[7] = {158, 222, 286, 350, 414, 478, 542};
    if (n == "vegetables") {
        // Five kinds with two poses each: frame 7 is kind 3, the tomato, in pose 1. The count is
        // fixed here instead of read from the sheet, so the sheet has to provide ten cells.
        for (int f = 0; f < 10; ++f) {
            Frame o = frameOrigin(job, f);
            vegetable(c, f / 2, f % 2, o.x, o.y);
        }
    } else if (n == "background") {
        // Squares of 15 on a 16-unit pitch leave a one-unit gap to the right and below, where
        // nothing is painted.
        for (float y = 0; y < h; y += 16)
            for (float x = 0; x < w; x += 16)
                c.rect(x, y, 15, 15, (static_cast<int>(x / 16 + y / 16) % 2) ? kMid : kLit);
    } else if (n == "oven") {
        c.rect(100, 196, 500, 60, kDark);
        c.rect(100, 196, 500, 4, kLit);
        // The knobs keep inside the middle 320 units: on a 4:3 screen the combo sits in the bottom-left corner.
        for (int i = 0; i < 6; ++i) {
            c.circle(190 + i * 64.f, 230, 8, kLit);
            c.rect(189 + i * 64.f, 222, 2, 8, kDark);
        }
        c.rect(10, 0, 80, 256, kDeep);
        c.rect(610, 0, 80, 256, kDeep);
    } else if (n == "eyes1" || n == "eyes2" || n == "eyes3") {
        // The three pictures share out the lanes without overlap: middle three, next pair, outer
        // pair. Each set is symmetric about lane 3, and together they cover all seven.
        std::vector<int> open =
            n == "eyes1" ? std::vector<int>{2, 3, 4} : (n == "eyes2" ? std::vector<int>{1, 5} : std::vector<int>{0, 6});
        for (int lane : open) {
            c.ellipse(lanes[lane], 198, 26, 5, kDeep);
            // The absolute distance less 1 is negative within one unit on either side of the
            // ellipse, which turns the solid shape into a ring about 2 units wide.
            c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, lanes[lane], 198, 22, 4)) - 1; },
                    {0, 0, w, h}, solid(kWhite));
        }
    } else if (n == "pot") {
        for (int f = 0; f < 5; ++f) {
            Frame o = frameOrigin(job, f);
            // The squash goes 0, 4, 6, 2, 0 over the five frames, so the pot sinks and springs
            // back. What is added to the top is taken off the height, keeping the base at y 58: on
            // frame 2 the body starts at 30 and is 28 high. The width grows by the same amount,
            // half on each side.
            float squash = f == 1 ? 4.f : (f == 2 ? 6.f : (f == 3 ? 2.f : 0.f));
            c.roundRect(o.x + 6 - squash / 2, o.y + 24 + squash, 52 + squash, 34 - squash, 6, kMid);
            c.rect(o.x + 2, o.y + 22 + squash, 60, 6, kLit);
            c.rect(o.x, o.y + 30 + squash, 6, 4, kMid);
            c.rect(o.x + 58, o.y + 30 + squash, 6, 4, kMid);
            if (f == 2)
                for (int i = 0; i < 3; ++i)
                    c.rect(o.x + 18 + i * 12.f, o.y + 12, 3, 6, kWhite);
        }
    } else if (n == "potfront") {
        c.roundRect(6, 30, 52, 28, 6, kMid);
        c.rect(10, 36, 44, 2, kLit);
        c.rect(2, 26, 60, 5, kLit);
    } else if (n == "flames") {
        for (int f = 0; f < 2; ++f) {
            Frame o = frameOrigin(job, f);
            for (int i = 0; i < 6; ++i) {
                // Tall and short tongues alternate, and adding f swaps them between the two
                // frames. Subtracting the height from a common base at y 8 keeps their feet level.
                float hgt = ((i + f) % 2) ? 7.f : 4.f;
                c.rect(o.x + 2 + i * 6, o.y + 8 - hgt, 4, hgt, (i + f) % 3 ? kLit : kWhite);
            }
        }
    } else if (n == "explosion") {
        for (int f = 0; f < 9; ++f) {
            Frame o = frameOrigin(job, f);
            // The blast reaches its full radius of 28 on the last frame, k = 9/9. Its core darkens
            // from frame 4 and its outer disc from frame 6, so it seems to burn out from the
            // inside.
            float k = (f + 1) / 9.f;
            c.circle(o.x + 32, o.y + 32, 28 * k, f < 6 ? kWhite : kMid);
            c.circle(o.x + 32, o.y + 32, 20 * k, f < 4 ? kLit : kDark);
            Rng rng(f + 5);
            for (int i = 0; i < 6; ++i)
                c.rect(o.x + rng.range(4, 56), o.y + rng.range(4, 56), 3, 3, kLit);
        }
    } else if (n == "sparkle") {
        for (int f = 0; f < 8; ++f) {
            Frame o = frameOrigin(job, f);
            // The step is about an eighth of a turn, and the absolute value halves the period: the
            // arms measure 6 on frames 0 and 4 and 16 on frames 2 and 6, two pulses per
            // eight-frame loop.
            float r = 6 + 10 * std::fabs(std::sin(f * 0.785f));
            c.rect(o.x + 24 - r, o.y + 23, 2 * r, 2, kWhite);
            c.rect(o.x + 23, o.y + 24 - r, 2, 2 * r, kWhite);
            c.rect(o.x + 20, o.y + 20, 8, 8, kLit);
        }
    } else if (n == "arrow") {
        c.polygon({30, 40, 96, 64, 30, 88}, kLit);
        c.polygon({40, 52, 80, 64, 40, 76}, kWhite);
    }
}

// The one painter behind every television image. "part" selects the branch, and the three games
// are handed the whole job so they can read "name" from it themselves. An unknown part paints
// nothing.
void tv(Canvas& c, const ImageJob& job)
{
    std::string part = job.arg("part");
    float w = c.width(), h = c.height();
    if (part == "ziziz")
        return ziziz(c, job);
    if (part == "ruzevu")
        return ruzevu(c, job);
    if (part == "zerUdav")
        return zerUdav(c, job);
    if (part == "clock") {
        // Eleven cells, not ten: f is passed straight on as the digit, and 10 draws the colon.
        for (int f = 0; f < 11; ++f) {
            Frame o = frameOrigin(job, f);
            // A 1 lights only its right-hand segments: moved to the cell's middle, it leaves no hole beside it.
            const float shift = f == 1 ? -17.f : 0.f;
            // In a digit 40 wide the right-hand bars are centred at 36.8, so a shift of -17 brings
            // them to 19.8, next to the middle at 20.
            segmentDigit(c, o.x + 12 + shift, o.y + 6, 40, 52, f, kWhite);
        }
    } else if (part == "comboDigits") {
        for (int f = 0; f < 10; ++f) {
            Frame o = frameOrigin(job, f);
            smallDigit(c, o.x, o.y, f, kWhite);
        }
    } else if (part == "comboLabel") {
        ptextInStrip(c, "COMBO", 16, 0, kWhite, 0);
    } else if (part == "bootup") {
        c.fill(solid(kLit));
        ptext(c, "DidarudEvivaz", 64, w / 2, 70, kDark, 0.5f);
        ptext(c, "LINKING THE DRIFT...", 16, w / 2, 160, kDark, 0.5f);
        // Ten blocks on a 20-unit pitch span 200 units around the centre; seven are dark, so the
        // bar reads as 70 percent loaded.
        for (int i = 0; i < 10; ++i)
            c.rect(w / 2 - 100 + i * 20.f, 190, 16, 8, i < 7 ? kDark : kMid);
    } else if (part == "slogan") {
        ptextInStrip(c, "ALL OF THE DRIFT, ALL OF THE TIME", 16, w / 2, kLit, 0.5f);
    } else if (part == "logo") {
        Color col = job.arg("tone") == "dark" ? kDeep : kLit;
        // Starting at 80 and stepping by 16 keeps to the pixel grid, so ptext leaves the size as
        // it is and the ink rows measured below match what is drawn. The 8 units held back leave 4
        // clear on each side.
        float size = 80;
        while (size > 16 && Canvas::textWidth("DidarudEvivaz", kFontPixel, size) > w - 8)
            size -= 16;
        const auto [top, bottom] = Canvas::textInkRows("DidarudEvivaz", kFontPixel, size);
        ptext(c, "DidarudEvivaz", size, w / 2, std::floor((h - static_cast<float>(bottom - top)) / 2) - top, col, 0.5f);
    } else if (part == "preview") {
        // The selection screen strokes a 2-unit frame over the preview's edge; the labels keep clear of it.
        std::string n = job.arg("name");
        c.fill(solid(kDeep));
        // Has to be set before labelY, which is worked out from it: the label's line ends 6 units
        // above the bottom edge, the margin plus 2.
        c.textMargin = 4;
        float labelY = h - c.textMargin - 2 - Canvas::textHeight(kFontPixel, 16);
        if (n == "zizizOzod") {
            Rng rng(5);
            for (int i = 0; i < 25; ++i)
                c.rect(std::floor(rng.range(0, w)), std::floor(rng.range(0, h)), 1, 1, kMid);
            // Seed 11 and these two shades are those of "asteroid1", so the preview shows the same
            // rock as the game, at a smaller size.
            rotatedRock(c, 74, 26, 12, 0.4f, 11, kMid, kLit);
            ptext(c, "ZIZIZ OZOD", 16, w / 2, labelY, kLit, 0.5f);
        } else if (n == "zerUdav") {
            c.rect(0, 70, w, 30, kDark);
            c.rect(0, 70, w, 2, kLit);
            ptext(c, "ZER UDAV", 16, w / 2, labelY, kLit, 0.5f); // on the stove's front, under the pot
        } else {
            // Any other name ends up here. Five bricks 16 wide on an 18-unit pitch run from x 6 to
            // 94, in two rows.
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 2; ++j)
                    c.roundRect(6 + i * 18.f, 20 + j * 10.f, 16, 8, 2, kLit);
            ptext(c, "RUZEVU DUZE", 16, w / 2, labelY, kLit, 0.5f);
        }
    } else if (part == "eject") {
        c.roundRect(1, 1, 30, 30, 5, kDark);
        c.polygon({7, 18, 16, 8, 25, 18}, kLit);
        c.rect(7, 21, 18, 4, kLit);
    }
}

} // namespace

void registerTvPainters()
{
    // Files the painter under the key "tv"; assigning through the index replaces an earlier entry
    // of that name, so calling this twice does no harm.
    painters()["tv"] = tv;
}

} // namespace assetgen
