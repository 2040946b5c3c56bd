// The documents, charts and read-outs the big screen shows: each laid out for what it says, so a contract,
// a claim, an audit and a phone message never pass for the same sheet of paper.

#include "brushes.hpp"
#include "painters.hpp"
#include "rng.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen {

namespace {

// Rows of grey bars standing for small print, `rows` of them from y, in a column x..x+width.
void smallPrint(Canvas& c, Rng& rng, float x, float y, float width, int rows, float pitch, Color col)
{
    for (int i = 0; i < rows; ++i)
        c.rect(x, y + i * pitch, width * rng.range(0.55f, 1), std::max(1.f, pitch * 0.3f), col);
}

// A dotted line between two points.
void dotted(Canvas& c, float x0, float y0, float x1, float y1, float gap, float r, Color col)
{
    float len = std::hypot(x1 - x0, y1 - y0);
    for (float d = 0; d <= len; d += gap)
        c.circle(x0 + (x1 - x0) * d / len, y0 + (y1 - y0) * d / len, r, col);
}

// A little side view of the Vantorel in lines: the long survey hull, a dish, two engine pods. `half` draws
// the second pod broken off at its middle.
void vantorelWire(Canvas& c, float cx, float cy, float s, Color col, bool half)
{
    float lw = std::max(0.8f, 1.2f * s);
    std::vector<float> hull = {cx - 120 * s, cy,         cx - 90 * s,  cy - 22 * s, cx + 80 * s, cy - 22 * s,
                               cx + 120 * s, cy - 4 * s, cx + 110 * s, cy + 14 * s, cx - 96 * s, cy + 16 * s,
                               cx - 120 * s, cy};
    for (size_t i = 0; i + 3 < hull.size(); i += 2)
        c.line(hull[i], hull[i + 1], hull[i + 2], hull[i + 3], lw, col);
    c.line(cx - 20 * s, cy - 22 * s, cx - 10 * s, cy - 44 * s, lw, col); // the dish's mast
    c.ellipse(cx - 6 * s, cy - 50 * s, 18 * s, 6 * s, withAlpha(col, 0.25f));
    c.shape(
        [&](float x, float y) { return std::fabs(sdEllipse(x, y, cx - 6 * s, cy - 50 * s, 18 * s, 6 * s)) - lw / 2; },
        {cx - 30 * s, cy - 60 * s, cx + 20 * s, cy - 40 * s}, solid(col));
    for (int pod = 0; pod < 2; ++pod) {
        float py = cy + (pod ? 26 : -34) * s, len = pod && half ? 50 * s : 100 * s;
        c.shape(
            [&](float x, float y) {
                return std::fabs(sdBox(x, y, cx - 70 * s + len / 2, py, len / 2, 7 * s, 6 * s)) - lw / 2;
            },
            {cx - 80 * s, py - 10 * s, cx + 40 * s, py + 10 * s}, solid(col));
        if (pod && half)
            for (int k = 0; k < 4; ++k) // the jagged break
                c.line(cx - 70 * s + len, py - 7 * s + k * 3.5f * s, cx - 70 * s + len + (k % 2 ? 6 : -2) * s,
                       py - 3.5f * s + k * 3.5f * s, lw, col);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Papers

void contractScroll(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w / 2;
    c.fill(radial(cx, h * 0.3f, w * 0.7f, hex(0x2a1a08), hex(0x080402)));
    // The scroll hangs from a roll at the top and unrolls down past the bottom of the screen.
    float x0 = cx - 92, x1 = cx + 92;
    c.rect(x0, 24, x1 - x0, h - 24, linear(x0, 0, hex(0xd8a848), x1, 0, hex(0xf4d890)));
    c.glow(cx, h * 0.5f, 200, hex(0xffc860), 0.35f);
    c.roundRect(x0 - 14, 10, x1 - x0 + 28, 22, 11, linear(0, 10, hex(0xfff0b0), 0, 32, hex(0xa8782a)));
    Rng rng(seed);
    Color ink = hex(0x6a4410);
    for (int i = 0; i < 11; ++i) { // numbered clauses in ever tinier print
        float y = 42 + i * 16.f, size = 12 - i * 0.5f;
        c.text(std::to_string(1 + i * 9) + ".", kFontPixel, size, x0 + 8, y, ink);
        c.rect(x0 + 30, y + size * 0.45f, (x1 - x0 - 44) * rng.range(0.6f, 1), 1.5f, withAlpha(ink, 0.6f));
    }
    c.text("94.", kFontPixel, 9, x0 + 8, h - 58, ink);
    smallPrint(c, rng, x0 + 30, h - 56, x1 - x0 - 44, 4, 3, withAlpha(ink, 0.5f));
    c.rect(x0 + 24, h - 22, x1 - x0 - 48, 1.5f, ink); // the signature line, still empty
    c.text("X", kFontBold, 12, x0 + 24, h - 38, ink);
    // The gold pen lying across it: the focal point.
    float px = cx + 6, py = h - 30;
    c.shape([&](float x, float y) { return sdSegment(x, y, px - 70, py + 12, px + 70, py - 24) - 3.5f; },
            {px - 76, py - 30, px + 76, py + 18}, linear(px - 70, 0, hex(0xfff4c0), px + 70, 0, hex(0xb07a1a)));
    c.polygon({px - 70, py + 9, px - 70, py + 15, px - 84, py + 16}, hex(0x3a2a0a));
    c.glow(px + 40, py - 16, 24, hex(0xffffff), 0.5f);
    bloom(c, 0.7f, 12, 0.6f);
    vignette(c, 0.5f);
}

void legalClaim(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // A pale office desk under soft light, and a neat stack of eleven pages squared on it.
    c.fill(linear(0, 0, hex(0xc8d4e0), 0, h, hex(0x8a9aac)));
    c.glow(w * 0.3f, 0, 260, hex(0xffffff), 0.4f);
    float px = w * 0.3f, py = 18, pw = w * 0.42f, ph = h - 34;
    for (int i = 10; i >= 0; --i) // page edges, each a hair off the last
        c.rect(px + i * 1.3f, py + i * 1.1f, pw, ph, i ? hex(0xdadfe6) : hex(0xfafbfd));
    c.rect(px + 14, py + ph + 12, pw, 4, rgb(0, 0, 0, 0.12f));
    Color tabs[] = {hex(0xff8a7a), hex(0x7ac8ff), hex(0xffd86a), hex(0x9ae8a0)};
    for (int i = 0; i < 4; ++i)
        c.roundRect(px + pw + 8, py + 30 + i * 34.f, 16, 24, 3, tabs[i]);
    Color ink = hex(0x1a2a4a);
    fitText(c, "RECOVERY OF STOLEN CREW", kFontVegur, 17, px + pw / 2, py + 22, pw - 24, ink);
    c.rect(px + 20, py + 52, pw - 40, 1.5f, ink);
    fitText(c, "PROPERTY OF THE VANTOREL", kFontPixel, 13, px + pw / 2, py + 60, pw - 24, withAlpha(ink, 0.8f));
    Rng rng(seed);
    smallPrint(c, rng, px + 20, py + 88, pw - 40, 8, 9, withAlpha(ink, 0.35f));
    // The pale blue signature, and the paperclip at the corner.
    std::vector<float> sig;
    for (int i = 0; i <= 24; ++i)
        sig.insert(sig.end(), {px + 30 + i * 4.2f, py + ph - 30 + std::sin(i * 1.3f) * 6 - i * 0.3f});
    for (size_t i = 0; i + 3 < sig.size(); i += 2)
        c.line(sig[i], sig[i + 1], sig[i + 2], sig[i + 3], 1.6f, hex(0x4a8ad8));
    c.shape([&](float x, float y) { return std::fabs(sdBox(x, y, px + 30, py + 6, 7, 20, 7)) - 1.2f; },
            {px + 18, py - 18, px + 42, py + 30}, solid(hex(0x8a94a4)));
    vignette(c, 0.25f);
}

void timestampAudit(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x0a0608)));
    // The long column of memories, oldest at the top; the recent ones glow red.
    Rng rng(seed);
    for (int i = 0; i < 22; ++i) {
        float y = 6 + i * 10.5f;
        bool recent = i > 12;
        Color col = recent ? hex(0xff4a3a) : hex(0x5a6a7a);
        int day = 900 - i * 37;
        c.text("ENTRY " + std::to_string(4100 + i * 13), kFontPixel, 10, 14, y, withAlpha(col, 0.8f));
        c.text(std::to_string(std::max(41, day)) + " DAYS", kFontPixel, 10, 150, y, col, 1);
        if (recent)
            c.glow(90, y + 5, 40, hex(0xff3a2a), 0.12f);
    }
    // The one entry enlarged in front, tilted towards the viewer: the focal point.
    float bx = w * 0.42f, by = h * 0.3f, bw = w * 0.54f, bh = 96;
    c.rect(bx + 5, by + 6, bw, bh, rgb(0, 0, 0, 0.6f));
    c.rect(bx, by, bw, bh, linear(bx, by, hex(0x2a0a0a), bx, by + bh, hex(0x140404)));
    c.shape([&](float x, float y) { return std::fabs(sdBox(x, y, bx + bw / 2, by + bh / 2, bw / 2, bh / 2)) - 1; },
            {bx - 2, by - 2, bx + bw + 2, by + bh + 2}, solid(hex(0xff5a4a)));
    fitText(c, "THE COMMANDER SAID YES", kFontVegur, 20, bx + bw / 2, by + 20, bw - 20, hex(0xffe0d8));
    c.text("41 DAYS AGO", kFontPixel, 16, bx + bw / 2, by + 60, hex(0xff5a4a), 0.5f);
    c.glow(bx + bw / 2, by + bh / 2, 120, hex(0xff3a2a), 0.3f);
    bloom(c, 0.6f, 10, 0.5f);
}

void toviMessage(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    // Phone-white light on a dark room; the message blown up like a paper note.
    c.fill(radial(w * 0.45f, h * 0.5f, w * 0.6f, hex(0x3a3450), hex(0x0c0a14)));
    float bx = w * 0.16f, by = h * 0.28f, bw = w * 0.62f, bh = 84;
    c.text("tovi", kFontBold, 16, bx + 8, by - 24, hex(0xd8d4f0));
    c.roundRect(bx, by, bw, bh, 22, hex(0xf4f4fa));
    c.polygon({bx + 6, by + bh - 14, bx - 10, by + bh + 8, bx + 26, by + bh - 4}, hex(0xf4f4fa));
    fitText(c, "mine keeps crashing lol", kFontBook, 24, bx + bw / 2, by + 26, bw - 28, hex(0x1a1a2a));
    c.text("11:42 PM", kFontBook, 13, bx + bw, by + bh + 8, hex(0xa8a4c0), 1);
    c.glow(bx + bw / 2, by + bh / 2, 180, hex(0xffffff), 0.2f);
    // A crack of static across the top-right corner.
    Rng rng(seed);
    for (int i = 0; i < 40; ++i) {
        float t = rng.uniform(), x = w * (0.7f + 0.3f * t), y = h * 0.3f * (1 - t) + rng.range(-8, 8);
        c.rect(x - rng.range(4, 30), y, rng.range(6, 40), rng.range(1, 2.5f), rgb(1, 1, 1, rng.range(0.2f, 0.7f)));
    }
    vignette(c, 0.4f);
}

void veyArchive(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w / 2;
    c.fill(linear(0, 0, hex(0x06201e), 0, h, hex(0x020a0a)));
    // A drive's partitions as a grid of blocks; one stands sealed and large in the middle.
    Rng rng(seed);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) {
            float bx = 14 + x * 31.f, by = 12 + y * 40.f;
            c.roundRect(bx, by, 24, 30, 3, withAlpha(hex(0x3ab8a8), rng.range(0.08f, 0.25f)));
        }
    c.roundRect(cx - 110, h * 0.18f, 220, h * 0.64f, 10, hex(0x0a2a28));
    c.shape([&](float x, float y) { return std::fabs(sdBox(x, y, cx, h * 0.5f, 110, h * 0.32f, 10)) - 1; },
            {cx - 114, h * 0.15f, cx + 114, h * 0.85f}, solid(hex(0x6ae8d0)));
    // The padlock: the focal point.
    float ly = h * 0.4f;
    c.shape([&](float x, float y) { return std::fabs(sdCircle(x, y, cx, ly - 4, 16)) - 4; },
            {cx - 22, ly - 26, cx + 22, ly}, solid(hex(0xffc860)));
    c.roundRect(cx - 24, ly - 4, 48, 36, 5, linear(0, ly, hex(0xffe08a), 0, ly + 32, hex(0xc0801a)));
    c.circle(cx, ly + 10, 5, hex(0x3a2808));
    c.rect(cx - 2, ly + 12, 4, 10, hex(0x3a2808));
    c.glow(cx, ly + 10, 70, hex(0xffc860), 0.35f);
    fitText(c, "PERSONAL ARCHIVE. J. VEY.", kFontPixel, 15, cx, h * 0.62f, 200, hex(0x9ff8e8));
    c.text("DO NOT OPEN UNTIL...", kFontPixel, 13, cx, h * 0.72f, hex(0xffc860), 0.5f);
    bloom(c, 0.65f, 10, 0.4f);
}

void kakingBill(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x1a1206), 0, h, hex(0x0a0602)));
    // A gold invoice, slightly turned, with a fat total.
    float px = w * 0.12f, py = 10, pw = w * 0.56f, ph = h - 20;
    c.rect(px, py, pw, ph, linear(px, py, hex(0xfff0c0), px + pw, py + ph, hex(0xe0b860)));
    Color ink = hex(0x4a3008);
    fitText(c, "KAKING HOLDINGS", kFontVegur, 20, px + pw / 2, py + 12, pw - 20, ink);
    c.text("INVOICE", kFontPixel, 12, px + pw / 2, py + 40, withAlpha(ink, 0.7f), 0.5f);
    c.rect(px + 12, py + 58, pw - 24, 1.5f, ink);
    fitText(c, "SNACKS, DECORATIVE, 6 M", kFontPixel, 14, px + pw / 2, py + 68, pw - 24, ink);
    Rng rng(seed);
    smallPrint(c, rng, px + 14, py + 96, pw - 28, 6, 10, withAlpha(ink, 0.25f));
    c.rect(px + 12, py + ph - 56, pw - 24, 2, ink);
    c.text("TOTAL", kFontVegur, 16, px + 14, py + ph - 48, ink);
    c.text("9,999,994", kFontVegur, 24, px + pw - 12, py + ph - 52, hex(0xa01a10), 1);
    // The frowning coin beside it: the focal point.
    coinFace(c, w * 0.82f, h * 0.55f, 44, false);
    c.glow(w * 0.82f, h * 0.55f, 90, hex(0xffd860), 0.3f);
    vignette(c, 0.35f);
}

// ---------------------------------------------------------------------------------------------------------
// Charts and read-outs

void damageSurvey(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x0c141e), 0, h, hex(0x060a10)));
    // The wireframe of the ship behind, to the right; engine two drawn as half.
    vantorelWire(c, w * 0.7f, h * 0.55f, 0.88f, withAlpha(hex(0x5fd4ff), 0.8f), true);
    // A yellow typed checklist over its left half.
    float px = 14, py = 14, pw = w * 0.42f, ph = h - 28;
    c.rect(px + 4, py + 5, pw, ph, rgb(0, 0, 0, 0.5f));
    c.rect(px, py, pw, ph, hex(0xf8e47a));
    Color ink = hex(0x2a2410);
    c.text("DAMAGE", kFontPixel, 16, px + 10, py + 8, ink);
    Rng rng(seed);
    const char* marks = "VVXVXXVV";
    for (int i = 0; i < 8; ++i) {
        float y = py + 34 + i * 24.f;
        c.rect(px + 10, y, 12, 12, withAlpha(ink, 0.15f));
        if (marks[i] == 'V') {
            c.line(px + 11, y + 6, px + 15, y + 11, 2, hex(0x1a7a2a));
            c.line(px + 15, y + 11, px + 23, y - 1, 2, hex(0x1a7a2a));
        } else {
            c.line(px + 10, y, px + 22, y + 12, 2, hex(0xc02a1a));
            c.line(px + 22, y, px + 10, y + 12, 2, hex(0xc02a1a));
        }
        c.rect(px + 30, y + 5, (pw - 44) * rng.range(0.5f, 1), 2.5f, withAlpha(ink, 0.6f));
    }
    // The doodled smiley in the margin.
    float sx = px + pw - 22, sy = py + 16;
    c.ring(sx, sy, 9, 1.2f, ink);
    c.circle(sx - 3, sy - 2, 1.2f, ink);
    c.circle(sx + 3, sy - 2, 1.2f, ink);
    c.line(sx - 4, sy + 3, sx, sy + 5, 1.2f, ink);
    c.line(sx, sy + 5, sx + 4, sy + 3, 1.2f, ink);
    bloom(c, 0.8f, 10, 0.3f);
}

void graveyardMap(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x061218)));
    for (float r = 40; r < w; r += 40) // range rings around the ship
        c.ring(40, h - 30, r, 0.8f, rgb(0.4f, 0.8f, 1, 0.12f));
    Rng rng(seed);
    // The Drift's worlds, small and scattered.
    for (int i = 0; i < 9; ++i) {
        float x = rng.range(30, w * 0.6f), y = rng.range(20, h - 40);
        c.circle(x, y, rng.range(2, 5), hex(0x3a8aa8));
    }
    // The dotted course from the ship to the grey cloud of wrecks.
    float gx = w * 0.74f, gy = h * 0.34f;
    dotted(c, 40, h - 30, w * 0.4f, h * 0.55f, 7, 1.4f, hex(0xffd27a));
    dotted(c, w * 0.4f, h * 0.55f, gx - 30, gy + 10, 7, 1.4f, hex(0xffd27a));
    c.polygon({34, h - 24, 40, h - 40, 46, h - 24}, hex(0x9fe8ff));
    c.glow(gx, gy, 90, hex(0x8a96a8), 0.35f);
    for (int i = 0; i < 90; ++i) { // tiny ship icons, grey and still
        float a = rng.range(0, kTau), r = std::sqrt(rng.uniform()) * 60;
        float x = gx + std::cos(a) * r * 1.3f, y = gy + std::sin(a) * r * 0.8f;
        c.polygon({x - 3, y + 1.5f, x + 3, y, x - 3, y - 1.5f}, withAlpha(hex(0xa8b0bc), rng.range(0.4f, 0.9f)));
    }
    c.text("THE GRAVEYARD", kFontPixel, 15, gx, gy + 60, hex(0xcfd6e0), 0.5f);
}

void ductScan(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x010603)));
    Color line = hex(0x3aff7a);
    // The ducts as a maze of green lines through the ship.
    float ys[] = {h * 0.25f, h * 0.5f, h * 0.75f};
    for (float y : ys)
        c.rect(20, y, w - 40, 2, withAlpha(line, 0.6f));
    float xs[] = {60, 140, 230, 310};
    for (int i = 0; i < 4; ++i)
        c.rect(xs[i], ys[i % 2], 2, ys[i % 2 + 1] - ys[i % 2], withAlpha(line, 0.6f));
    // The galley box, and the sonar's sweep.
    float gx = w - 100, gy = ys[2] - 26;
    c.rect(gx, gy + 4, 72, 44, hex(0x010603));
    c.shape([&](float x, float y) { return std::fabs(sdBox(x, y, gx + 36, gy + 26, 36, 22)) - 1; },
            {gx - 2, gy, gx + 76, gy + 52}, solid(line));
    c.text("GALLEY", kFontPixel, 13, gx + 36, gy + 20, line, 0.5f);
    c.each([&](float x, float y, Color u) {
        float a = std::atan2(y - h / 2, x - w / 2), d = std::fmod(a + kTau * 2 - 0.6f, kTau);
        float k = std::max(0.f, 1 - d / 1.2f) * 0.18f;
        return Color{u.r, std::min(1.f, u.g + k), u.b + k * 0.4f, u.a};
    });
    // The warm orange blip and its dotted trail: the focal point.
    float bx = 230, by = ys[1];
    dotted(c, 60, ys[0], 60, ys[1], 8, 1.3f, hex(0xff9a3a));
    dotted(c, 60, ys[1], bx - 8, ys[1], 8, 1.3f, hex(0xff9a3a));
    c.circle(bx, by, 6, hex(0xffb060));
    c.glow(bx, by, 40, hex(0xff8a2a), 0.8f);
    c.text("AIR DUCTS", kFontPixel, 13, 14, 8, withAlpha(line, 0.8f));
    (void)seed;
    bloom(c, 0.6f, 8, 0.5f);
}

void throatBreath(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x140a24), 0, h, hex(0x08040e)));
    Color chalk = hex(0xe0d0ff);
    // The Throat drawn as a mouth at five moments along a time line: open, closing, shut, opening, open.
    float open[] = {1, 0.55f, 0.08f, 0.55f, 1};
    for (int i = 0; i < 5; ++i) {
        float x = 44 + i * 76.f, y = h * 0.4f, o = open[i] * 26;
        c.shape([&](float px, float py) { return sdEllipse(px, py, x, y, 28, o + 2); },
                {x - 32, y - 32, x + 32, y + 32}, solid(withAlpha(hex(0x7a4ad8), 0.35f)));
        for (int lip = 0; lip < 2; ++lip) {
            float s = lip ? 1.f : -1.f;
            for (int k = 0; k < 10; ++k) {
                float t0 = -1 + k * 0.2f, t1 = t0 + 0.2f;
                c.line(x + t0 * 28, y + s * o * (1 - t0 * t0), x + t1 * 28, y + s * o * (1 - t1 * t1), 1.6f, chalk);
            }
        }
    }
    c.line(16, h * 0.68f, w - 16, h * 0.68f, 1.2f, chalk);
    for (int i = 0; i < 5; ++i)
        c.rect(44 + i * 76.f, h * 0.68f - 4, 1.2f, 8, chalk);
    // The thin thread of signal, slipping through while the mouth is open.
    lightStroke(c, {8, h * 0.4f, 44, h * 0.4f, 82, h * 0.38f, 120, h * 0.36f}, 1, hex(0x5fd4ff), 0.8f);
    // Two clocks: an hour on one side, a day on the other.
    for (int k = 0; k < 2; ++k) {
        float x = k ? w - 70 : 70, y = h * 0.86f;
        c.ring(x, y, 14, 1.5f, chalk);
        c.line(x, y, x, y - 10, 1.5f, chalk);
        c.line(x, y, x + (k ? 8 : -7), y + 4, 1.5f, chalk);
        c.text(k ? "ONE DAY" : "ONE HOUR", kFontPixel, 13, x + (k ? -22 : 22), y - 6, chalk, k ? 1.f : 0.f);
    }
    (void)seed;
    bloom(c, 0.7f, 8, 0.4f);
}

void throatDrive(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height(), cx = w * 0.42f, cy = h * 0.52f;
    c.fill(linear(0, 0, hex(0x10101a), 0, h, hex(0x06060c)));
    for (float x = 0; x < w; x += 20)
        c.rect(x, 0, 0.6f, h, rgb(1, 1, 1, 0.04f));
    // The ring-shaped engine in cutaway: dark metal, violet light in its core.
    c.glow(cx, cy, 150, hex(0x8a4aff), 0.6f);
    c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, 110, 70)) - 18; },
            {cx - 140, cy - 100, cx + 140, cy + 100},
            [&](float, float y) { return mix(hex(0x5a5c6a), hex(0x1a1a22), (y - cy + 90) / 180); });
    c.shape([&](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, 110, 70)) - 4; },
            {cx - 140, cy - 100, cx + 140, cy + 100}, solid(hex(0xc8a8ff)));
    for (int i = 0; i < 16; ++i) { // the ring's ribs
        float a = i * kTau / 16;
        c.line(cx + std::cos(a) * 92, cy + std::sin(a) * 52, cx + std::cos(a) * 128, cy + std::sin(a) * 88, 2,
               hex(0x2a2a34));
    }
    c.ellipse(cx, cy, 40, 22, withAlpha(hex(0xe8d8ff), 0.7f));
    // Gold sales-pitch handwriting: arrows and price tags.
    Color gold = hex(0xffd04a);
    c.line(w - 80, 40, cx + 96, cy - 50, 2, gold);
    c.polygon({cx + 96, cy - 50, cx + 108, cy - 48, cx + 100, cy - 40}, gold);
    c.text("TOLL ROAD!", kFontBold, 18, w - 12, 18, gold, 1);
    c.line(w - 90, h - 50, cx + 60, cy + 40, 2, gold);
    c.roundRect(w - 110, h - 58, 96, 30, 6, withAlpha(gold, 0.2f));
    c.text("TOLL: FOREVER", kFontBold, 13, w - 62, h - 52, gold, 0.5f);
    c.text("THROAT DRIVE", kFontPixel, 14, 12, 10, hex(0xc8a8ff));
    (void)seed;
    bloom(c, 0.6f, 12, 0.6f);
}

// Commander Jonas Vey's official portrait, from the Directorate's files: in his forties, greying, in uniform,
// square to the camera under even studio light, the colony's seal behind him.
void veyPortrait(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(radial(w * 0.5f, h * 0.4f, w * 0.6f, hex(0x4a5a72), hex(0x1a2232)));
    // The seal behind his shoulder, out of focus.
    c.circle(w * 0.78f, h * 0.3f, 40, withAlpha(hex(0x8a9ab0), 0.25f));
    c.polygon({w * 0.78f, h * 0.3f - 22, w * 0.78f + 19, h * 0.3f + 12, w * 0.78f - 19, h * 0.3f + 12},
              withAlpha(hex(0xc8d4e4), 0.25f));
    portraitInto(c, "veyForties", "", w * 0.5f - h * 0.5f, h * 0.04f, h);
    // The file's frame: a thin rule, his name and rank on a plate.
    c.shape([&](float x, float y) { return std::fabs(sdBox(x, y, w / 2, h / 2, w / 2 - 10, h / 2 - 10)) - 0.6f; },
            {0, 0, w, h}, solid(withAlpha(hex(0xd8c890), 0.7f)));
    c.roundRect(w * 0.5f - 90, h - 40, 180, 26, 3, hex(0x1a1a1a));
    fitText(c, "COMMANDER JONAS VEY", kFontVegur, 14, w * 0.5f, h - 35, 170, hex(0xd8c890));
    (void)seed;
    vignette(c, 0.35f);
}

// A video log: Vey old now, white-bearded, in his worn cardigan in the cabin, leaning in close to the camera;
// the warm lamp at his side, the REC light on, the tape's time running.
void veyRecording(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x3a2a1a), 0, h, hex(0x140c06)));
    // The cabin behind him: a shelf of keepsakes, a porthole of stars, all soft.
    c.rect(w * 0.04f, h * 0.34f, w * 0.3f, 4, hex(0x5a4028));
    Rng rng(seed);
    for (int i = 0; i < 6; ++i)
        c.roundRect(w * 0.05f + i * 18.f, h * 0.34f - rng.range(10, 24), 12, 24, 2,
                    withAlpha(hex(0x8a6a4a), rng.range(0.4f, 0.7f)));
    c.circle(w * 0.84f, h * 0.28f, 30, hex(0x0a0c14));
    c.ring(w * 0.84f, h * 0.28f, 30, 4, hex(0x4a3a2a));
    for (int i = 0; i < 12; ++i)
        c.circle(w * 0.84f + rng.range(-22, 22), h * 0.28f + rng.range(-22, 22), 0.7f, rgb(1, 1, 1, 0.6f));
    c.glow(w * 0.12f, h * 0.62f, 120, hex(0xffb060), 0.45f); // the lamp
    // Him, close, a little off centre and leaning in: bigger than the frame wants.
    portraitInto(c, "veyCardigan", "", w * 0.5f - h * 0.62f, h * 0.0f, h * 1.2f);
    c.glow(w * 0.3f, h * 0.5f, 90, hex(0xffc880), 0.2f);
    // The camera's marks.
    c.circle(24, 22, 6, hex(0xff3a3a));
    c.glow(24, 22, 16, hex(0xff3a3a), 0.6f);
    c.text("REC", kFontPixel, 14, 36, 14, hex(0xff3a3a));
    c.text("LOG 11,204", kFontPixel, 14, w - 12, 14, rgb(1, 1, 1, 0.8f), 1);
    for (float y = 0; y < h; y += 3)
        c.rect(0, y, w, 1, rgb(0, 0, 0, 0.12f));
    vignette(c, 0.55f);
}

// EIN's answer to Pim being typed on the console, in her father's voice: 'Dear Pim,' at the top, the cursor
// blinking after the words so far, a little ship drawn in the margin.
void pimReply(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x0a1410)));
    Color ink = hex(0xbfffd0);
    c.roundRect(18, 14, w - 36, h - 28, 6, hex(0x0e1c16));
    c.text("LETTER  -  DRAFT", kFontPixel, 14, 30, 22, withAlpha(ink, 0.5f));
    c.text("Dear Pim,", kFontVegur, 26, 40, 52, ink);
    const char* lines[] = {"It is your dad. Well. It is not.", "It is EIN, writing the way your"};
    float y = 96;
    for (const char* line : lines) {
        c.text(line, kFontPixel, 16, 40, y, withAlpha(ink, 0.85f));
        y += 22;
    }
    float cx = 40 + Canvas::textWidth("dad would.", kFontPixel, 16);
    c.text("dad would.", kFontPixel, 16, 40, y, withAlpha(ink, 0.85f));
    c.rect(cx + 4, y + 2, 8, 14, ink); // the cursor
    c.glow(cx + 8, y + 9, 14, ink, 0.4f);
    // The doodle in the margin: a little ship with a smoke trail, drawn in a few strokes.
    float sx = w - 90, sy = h - 70;
    std::vector<float> hull = {sx - 26, sy + 4, sx - 10, sy - 8,  sx + 20, sy - 6,
                               sx + 28, sy + 2, sx + 14, sy + 10, sx - 18, sy + 10};
    for (size_t i = 0; i < hull.size(); i += 2)
        c.line(hull[i], hull[i + 1], hull[(i + 2) % hull.size()], hull[(i + 3) % hull.size()], 1.2f,
               withAlpha(ink, 0.7f));
    for (int i = 0; i < 5; ++i)
        c.ring(sx - 34 - i * 9.f, sy + 2 - i * 3.f, 2.5f + i, 1, withAlpha(ink, 0.5f - i * 0.08f));
    (void)seed;
    for (float yy = 0; yy < h; yy += 2)
        c.rect(0, yy, w, 0.6f, rgb(0, 0, 0, 0.2f));
    bloom(c, 0.6f, 6, 0.4f);
}

// LACIE's self-audit on the big screen: pale blue entries one after another, legible, and at the bottom entry
// five blurred behind a padlock that is cracking open.
void selfAudit(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0x06101c), 0, h, hex(0x020810)));
    Color ink = hex(0xa8d8ff);
    c.text("SELF-AUDIT  /  LC-1", kFontPixel, 14, 16, 10, withAlpha(ink, 0.6f));
    Rng rng(seed);
    const char* entries[] = {"ENTRY ONE", "ENTRY TWO", "ENTRY THREE", "ENTRY FOUR"};
    float y = 34;
    for (int i = 0; i < 4; ++i, y += 36) {
        c.text(entries[i], kFontPixel, 16, 20, y, ink);
        for (int l = 0; l < 2; ++l) // the entry's lines, as bars of small type
            c.rect(20, y + 16 + l * 7.f, rng.range(w * 0.4f, w * 0.7f), 2.5f, withAlpha(ink, 0.35f));
    }
    // Entry five: blurred under frosted glass, the lock over it splitting.
    float fy = y + 4;
    for (int k = 0; k < 6; ++k)
        c.text("ENTRY FIVE", kFontPixel, 16, 20 + rng.range(-3, 3), fy + rng.range(-2, 2), withAlpha(ink, 0.12f));
    c.rect(10, fy - 6, w - 20, 34, withAlpha(hex(0x8ab8e8), 0.12f));
    float lx = w * 0.66f, ly = fy + 8;
    c.shape([&](float x, float yy) { return std::fabs(sdCircle(x, yy, lx, ly - 10, 11)) - 2.5f; },
            {lx - 16, ly - 26, lx + 16, ly - 8},
            [&](float, float yy) {
                return yy < ly - 8 ? hex(0xffd24a) : Color{0, 0, 0, 0};
            });
    c.roundRect(lx - 15, ly - 8, 30, 24, 3, hex(0xffd24a));
    c.circle(lx, ly + 2, 3, hex(0x3a2a08));
    c.line(lx - 2, ly - 8, lx + 3, ly + 2, 1.4f, hex(0x1a1204)); // the crack
    c.line(lx + 3, ly + 2, lx - 1, ly + 9, 1.4f, hex(0x1a1204));
    c.line(lx - 1, ly + 9, lx + 4, ly + 16, 1.4f, hex(0x1a1204));
    c.glow(lx + 2, ly + 4, 30, hex(0xfff0a0), 0.6f); // light through the split
    for (float yy = 0; yy < h; yy += 2)
        c.rect(0, yy, w, 0.6f, rgb(0, 0, 0, 0.2f));
    bloom(c, 0.7f, 8, 0.5f);
}

// The ship's log as the console lists it, each line signed; on one near the bottom, the signature 'LC-1' circled
// in yellow, tiny, like a price tag.
void logScroll(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x050a08)));
    Color ink = hex(0x9fe8c0);
    Rng rng(seed);
    const char* signers[] = {"EIN", "ROSIE", "SARGE", "LACIE", "EIN", "SARGE", "LC-1", "ROSIE", "EIN"};
    float y = 10, cx = 0, cy = 0;
    for (int i = 0; i < 9; ++i, y += 26) {
        float alpha = 0.35f + 0.65f * (1 - std::fabs(i - 6) / 7.f); // the list fades towards its ends
        c.text(std::to_string(30410 + i * 3), kFontPixel, 14, 14, y, withAlpha(ink, alpha * 0.6f));
        c.rect(64, y + 6, rng.range(w * 0.35f, w * 0.55f), 3, withAlpha(ink, alpha * 0.5f));
        float sw = Canvas::textWidth(signers[i], kFontPixel, 14);
        c.text(signers[i], kFontPixel, 14, w - 18, y, withAlpha(ink, alpha), 1);
        if (i == 6) {
            cx = w - 18 - sw / 2;
            cy = y + 7;
        }
    }
    c.shape([&](float x, float yy) { return std::fabs(sdEllipse(x, yy, cx, cy, 24, 11)) - 1.2f; },
            {cx - 30, cy - 16, cx + 30, cy + 16}, solid(hex(0xffe040)));
    c.line(cx - 24, cy - 4, cx - 44, cy - 14, 1.2f, hex(0xffe040)); // the tag's string
    c.glow(cx, cy, 30, hex(0xffe040), 0.3f);
    for (float yy = 0; yy < h; yy += 2)
        c.rect(0, yy, w, 0.6f, rgb(0, 0, 0, 0.2f));
}

// A too-cheerful corporate slide: BRIAN: COST / BENEFIT, kilograms of ship eaten a day rising off the top of the
// chart, the BENEFITS column empty, Kaking's little coin in the corner.
void costBenefit(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(linear(0, 0, hex(0xe8f4ff), 0, h, hex(0xbfd8f0)));
    Color navy = hex(0x1a3a6a);
    float base = h * 0.84f, left = 40;
    c.line(left, base, w * 0.9f, base, 1.5f, navy);
    c.line(left, base, left, h * 0.2f, 1.5f, navy);
    c.text("KG OF SHIP EATEN / DAY", kFontPixel, 14, left, base + 4, withAlpha(navy, 0.7f));
    Rng rng(seed);
    for (int i = 0; i < 7; ++i) { // the cost bars, each taller, the last off the top
        float bh = 18 * std::pow(1.55f, static_cast<float>(i)), x = left + 14 + i * 26.f;
        float top = std::max(0.f, base - bh);
        c.rect(x, top, 18, base - top, linear(x, 0, hex(0xff6a5a), x + 18, 0, hex(0xd83a3a)));
        if (base - bh < 0)
            c.polygon({x - 3, 6, x + 9, -4, x + 21, 6}, hex(0xd83a3a)); // and still going
    }
    // The benefits column: a dotted outline with nothing in it.
    float bx = w * 0.72f;
    c.shape([&](float x, float y) { return std::fabs(sdBox(x, y, bx + 20, base - 50, 20, 50)) - 0.7f; },
            {bx - 2, base - 102, bx + 42, base + 2},
            [&](float x, float y) { return withAlpha(navy, (static_cast<int>((x + y) / 4) % 2) ? 0.7f : 0.f); });
    c.text("BENEFITS", kFontPixel, 14, bx + 20, base + 4, navy, 0.5f);
    coinFace(c, w - 26, h - 24, 12, true);
    // The title over everything, on the slide's own band: the chart has already gone through it.
    c.roundRect(w * 0.5f - 130, 6, 260, 32, 8, withAlpha(hex(0xf4faff), 0.92f));
    fitText(c, "BRIAN: COST / BENEFIT", kFontVegur, 22, w * 0.5f, 10, 240, navy);
    (void)rng;
}

// Inside a dead hall's relay: a wall-sized table of tiny glowing entries, all dim green, one row in the middle
// lit white; a torch beam full of dust crossing it.
void handshakeIndex(Canvas& c, uint32_t seed)
{
    float w = c.width(), h = c.height();
    c.fill(solid(hex(0x020604)));
    Rng rng(seed);
    float rowH = 9;
    int highlight = 13;
    for (int r = 0; r < 28; ++r) {
        float y = 6 + r * rowH;
        bool lit = r == highlight;
        for (float x = 8; x < w - 8;) {
            float cw = rng.range(10, 40);
            if (!lit)
                c.rect(x, y + 2, cw, 3, withAlpha(hex(0x3aff6a), rng.range(0.12f, 0.35f)));
            x += cw + 6;
        }
    }
    float hy = 6 + highlight * rowH - 3;
    c.rect(0, hy, w, 14, withAlpha(hex(0xffffff), 0.12f));
    fitText(c, "Handshake, human. Recent. Protocol: Rozazidir.", kFontPixel, 14, w * 0.5f, hy, w - 30, hex(0xffffff));
    c.glow(w * 0.5f, hy + 7, 120, hex(0xdfffe8), 0.2f);
    // The torch beam from the lower left, and the dust in it.
    Blend saved = c.blend;
    c.blend = Blend::add;
    c.polygon({-10, h + 10, 40, h + 10, w * 0.72f, -10, w * 0.5f, -10}, withAlpha(hex(0xfff0d0), 0.07f));
    c.blend = saved;
    for (int i = 0; i < 80; ++i) {
        float t = rng.uniform(), x = 15 + (w * 0.61f - 15) * t + rng.range(-24, 24), y = h + 10 - (h + 20) * t;
        c.circle(x, y, rng.range(0.3f, 0.9f), rgb(1, 0.96f, 0.88f, rng.range(0.2f, 0.6f)));
    }
    bloom(c, 0.7f, 8, 0.5f);
    vignette(c, 0.5f);
}

} // namespace

void addRecordPictures(std::map<std::string, StoryPainter>& table)
{
    table.insert({
        {"contractScroll", contractScroll},
        {"legalClaim", legalClaim},
        {"timestampAudit", timestampAudit},
        {"toviMessage", toviMessage},
        {"veyArchive", veyArchive},
        {"kakingBill", kakingBill},
        {"damageSurvey", damageSurvey},
        {"graveyardMap", graveyardMap},
        {"ductScan", ductScan},
        {"throatBreath", throatBreath},
        {"throatDrive", throatDrive},
        {"veyPortrait", veyPortrait},
        {"veyRecording", veyRecording},
        {"pimReply", pimReply},
        {"selfAudit", selfAudit},
        {"logScroll", logScroll},
        {"costBenefit", costBenefit},
        {"handshakeIndex", handshakeIndex},
    });
}

} // namespace assetgen
