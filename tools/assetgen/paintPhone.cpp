// The player's phone: boot, status bar, bezel, home icons, the five apps and Rozazidir.
// The words come from content/art-text/phones.json; the twisted phone draws the same screens gone
// wrong (darker, glitched) and hides APEX's letters at the places the hunt's tap targets expect.

#include "painters.hpp"
#include "rng.hpp"

#include <cmath>

namespace assetgen {

namespace {

// Paints every picture of the in-game phone for the asset generator, choosing what to draw from
// the job's arguments. Control enters at the phone painter, which branches on the "part" argument
// and either draws a small piece in place or hands over to a helper for a whole screen. Text comes
// from the job's word tables through phoneWords, is cleaned by strings and stripDirections, and is
// then measured and laid out on the canvas. A "twisted" flag travels down to most helpers and
// swaps colours, adds letters and finishes with glitch bands. Random detail is seeded from names
// or fixed numbers, so the same job paints the same picture again.
const Color kInk = hex(0x1b2233), kPaper = hex(0xf4f6fa), kAccent = hex(0x3a7bd5), kGlitch = hex(0xe04dd8);

// Hands back a reference into the job's words without copying, so the result is usable for as long
// as those words live.
const nlohmann::json& phoneWords(const ImageJob& job, const std::string& phone)
{
    // Static because the function returns a reference: a local object would be gone by the time
    // the caller read it.
    static const nlohmann::json empty = nlohmann::json::object();
    if (!job.words || !job.words->contains("phones") || !(*job.words)["phones"].contains(phone))
        return empty;
    return (*job.words)["phones"][phone];
}

// Turns a JSON value into plain strings. Anything but an array gives an empty list, and entries
// that are not strings are dropped, so later ones move up and an index here can differ from the
// index in the file.
std::vector<std::string> strings(const nlohmann::json& j)
{
    std::vector<std::string> out;
    if (j.is_array())
        for (const auto& e : j)
            if (e.is_string())
                out.push_back(e.get<std::string>());
    return out;
}

// Cuts a line at its first '[' and trims the spaces left in front of it, so "Hi there [pause]"
// becomes "Hi there". Text after the closing bracket goes too, which means a direction belongs at
// the end of a line.
std::string stripDirections(const std::string& s)
{
    size_t at = s.find('[');
    std::string out = at == std::string::npos ? s : s.substr(0, at);
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Greedy word wrap by measured width.
std::vector<std::string> wrap(const std::string& text, const std::string& font, float size, float width)
{
    // Builds lines one word at a time: flush tries the pending word on the current line and starts
    // a new line when the measured result is too wide. Repeated spaces collapse, because an empty
    // word is ignored, and empty text gives no lines at all.
    std::vector<std::string> lines;
    std::string line, word;
    auto flush = [&]() {
        if (word.empty())
            return;
        std::string trial = line.empty() ? word : line + " " + word;
        // The check for a non-empty line lets a single word wider than the limit stand on a line
        // of its own. Without it an empty line would be pushed first; the word itself is not
        // split.
        if (!line.empty() && Canvas::textWidth(trial, font, size) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = trial;
        }
        word.clear();
    };
    for (char ch : text) {
        if (ch == ' ')
            flush();
        else
            word += ch;
    }
    // The loop flushes on spaces, so the last word is still pending here and would be lost without
    // this call.
    flush();
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Lays thin, translucent, full-width bands over whatever is already painted, so callers run it
// after the parts it should cross. The seed fixes their places and colours.
void glitch(Canvas& c, uint32_t seed, int bands)
{
    Rng rng(seed);
    for (int i = 0; i < bands; ++i) {
        float y = rng.range(0, c.height()), hh = rng.range(1, 4);
        c.rect(0, y, c.width(), hh, withAlpha(rng.chance(0.5f) ? kGlitch : hex(0x3affe0), 0.35f));
    }
}

// Fills the canvas with the named background; a name without a branch of its own gets the blue one
// with pale waves. The twisted look changes the colours of the named ones and puts ten glitch
// bands over any of them.
void wallpaper(Canvas& c, const std::string& name, bool twisted)
{
    float w = c.width(), h = c.height();
    uint32_t seed = static_cast<uint32_t>(hashString(name));
    if (name == "flower") {
        c.fill(linear(0, 0, twisted ? hex(0x2a0a2a) : hex(0xffd6e8), 0, h, twisted ? hex(0x0a0410) : hex(0xb48ad8)));
        float cx = w * 0.62f, cy = h * 0.5f;
        for (int i = 0; i < 8; ++i) {
            // 0.785 radians is an eighth of a turn, so eight petals close the ring. Their centres
            // lie 70 from the middle with a radius of 60, which leaves a small gap there that the
            // disc drawn next covers.
            float a = i * 0.785f;
            c.ellipse(cx + std::cos(a) * 70, cy + std::sin(a) * 70, 60, 60,
                      withAlpha(twisted ? hex(0x8a2a6a) : hex(0xff8ac0), 0.85f));
        }
        c.circle(cx, cy, 46, twisted ? hex(0x3affe0) : hex(0xffd24a));
        for (int i = 0; i < 30; ++i) {
            Rng rng(seed + i);
            c.circle(cx + rng.range(-30, 30), cy + rng.range(-30, 30), 3, twisted ? hex(0x0a2a2a) : hex(0xc88a1a));
        }
    } else if (name == "texture") {
        c.fill(solid(twisted ? hex(0x1a1a22) : hex(0xe6e9ef)));
        // Rows are 8 apart and fmod(y, 16) gives 0 or 8 in turn, so every second row of dots
        // starts half a step to the right and the pattern is staggered.
        for (float y = 0; y < h; y += 8)
            for (float x = std::fmod(y, 16.f); x < w; x += 16)
                c.rect(x, y, 2, 2, twisted ? hex(0x2a2a36) : hex(0xd8dce4));
    } else if (name == "music") {
        c.fill(linear(0, 0, twisted ? hex(0x140414) : hex(0x2a1a4a), w, h, twisted ? hex(0x000000) : hex(0x0a2a4a)));
        Rng rng(seed);
        for (int i = 0; i < 14; ++i)
            c.circle(rng.range(0, w), rng.range(0, h), rng.range(20, 80), rgb(1, 1, 1, 0.04f));
    } else if (name == "message") {
        c.fill(solid(twisted ? hex(0x1e1e26) : hex(0xeef1f6)));
    } else {
        c.fill(linear(0, 0, hex(0x3a5aa8), 0, h, hex(0x1a2a5a)));
        // Each wave is a distance function that is negative within 8 units of a sine curve, giving
        // a band 16 thick. The curves start at 0.3 of the height, lie 30 apart and swing 20 either
        // way, with i also shifting the phase so they do not run parallel.
        for (int i = 0; i < 6; ++i)
            c.shape(
                [=](float x, float y) { return std::fabs(y - (h * 0.3f + i * 30 + std::sin(x / 80 + i) * 20)) - 8; },
                {0, 0, w, h}, solid(rgb(1, 1, 1, 0.05f)));
    }
    if (twisted)
        glitch(c, seed, 10);
}

// An app icon: a rounded tile with a symbol, and its name under it (76 x 96).
void icon(Canvas& c, const std::string& name)
{
    // The two colours are the top and bottom of the tile's gradient. The second one also paints
    // the hole in the settings gear, so that the hole blends into the tile.
    struct Look
    {
        Color a, b;
        const char* label;
    };
    static const std::map<std::string, Look> looks = {{"settings", {hex(0x9aa4b8), hex(0x5a6478), "Settings"}},
                                                      {"messages", {hex(0x5ad87a), hex(0x1a9a4a), "Messages"}},
                                                      {"photos", {hex(0xffd27a), hex(0xff7a5a), "Photos"}},
                                                      {"clock", {hex(0x3a3a4a), hex(0x12121a), "Clock"}},
                                                      {"music", {hex(0xff6ab0), hex(0xa02a8a), "Music"}},
                                                      {"rozazidir", {hex(0x1a2a4a), hex(0x050a14), "Rozazidir"}}};
    const Look& l = looks.count(name) ? looks.at(name) : looks.at("settings");
    c.roundRect(4, 4, 68, 68, 16, linear(0, 4, l.a, 0, 72, l.b));
    float cx = 38, cy = 38;
    Color wcol = rgb(1, 1, 1);
    if (name == "settings") {
        // Eight thick spokes reach 22 from the centre and the hub of radius 16 covers their inner
        // ends, so just the tips show as teeth. The spokes have to come before the hub, and the
        // hub before its hole.
        for (int i = 0; i < 8; ++i) {
            float a = i * 0.785f;
            c.line(cx, cy, cx + std::cos(a) * 22, cy + std::sin(a) * 22, 7, wcol);
        }
        c.circle(cx, cy, 16, wcol);
        c.circle(cx, cy, 7, l.b);
    } else if (name == "messages") {
        c.roundRect(cx - 22, cy - 16, 44, 30, 12, wcol);
        c.polygon({cx - 12, cy + 10, cx - 2, cy + 12, cx - 16, cy + 22}, wcol);
    } else if (name == "photos") {
        for (int i = 0; i < 6; ++i) {
            float a = i * 1.047f;
            c.ellipse(cx + std::cos(a) * 11, cy + std::sin(a) * 11, 10, 10, withAlpha(wcol, 0.75f));
        }
    } else if (name == "clock") {
        c.circle(cx, cy, 24, wcol);
        c.line(cx, cy, cx, cy - 17, 3, kInk);
        c.line(cx, cy, cx + 12, cy, 3, kInk);
    } else if (name == "music") {
        c.circle(cx - 9, cy + 12, 8, wcol);
        c.rect(cx - 3, cy - 18, 4, 30, wcol);
        c.polygon({cx - 3, cy - 18, cx + 16, cy - 10, cx + 16, cy - 2, cx - 3, cy - 10}, wcol);
    } else {
        // Rozazidir: a tiny dish listening to the sky
        c.shape([=](float x, float y) { return std::fabs(std::hypot(x - (cx - 6), y - (cy + 6)) - 18) - 3; },
                {cx - 30, cy - 30, cx + 30, cy + 30}, solid(hex(0x5fd4ff)));
        c.line(cx - 6, cy + 6, cx + 12, cy - 12, 3, hex(0x5fd4ff));
        c.circle(cx + 14, cy - 14, 4, hex(0xffffff));
        c.glow(cx + 14, cy - 14, 14, hex(0x5fd4ff), 0.8f);
    }
    c.text(l.label, kFontBold, 12, 38, 77, rgb(1, 1, 1), 0.5f);
}

// Fills the whole canvas with the title bar, adds a one-unit dividing line along its foot and
// centres the label. An empty label leaves a plain bar.
void header(Canvas& c, const std::string& label, bool twisted)
{
    c.rect(
        0, 0, c.width(), c.height(),
        linear(0, 0, twisted ? hex(0x2a2a34) : hex(0xfafbfd), 0, c.height(), twisted ? hex(0x1a1a22) : hex(0xdfe3ea)));
    c.rect(0, c.height() - 1, c.width(), 1, twisted ? hex(0x44445a) : hex(0xb8bfcc));
    if (!label.empty())
        c.text(label, kFontVegur, 15, c.width() / 2, 5, twisted ? hex(0xd8d8e8) : kInk, 0.5f);
}

// Stacks a conversation's lines as bubbles from the top down, then adds the extras that belong to
// certain conversations. The extras use fixed coordinates, not the bubbles' positions, so a change
// in the text does not move them.
void messageBody(Canvas& c, const ImageJob& job)
{
    std::string phone = job.arg("phone"), name = job.arg("name");
    bool twisted = job.flag("twisted");
    auto lines = strings(phoneWords(job, phone)["conversations"][name]);
    float y = 10, maxW = 360;
    Color bubble = twisted ? hex(0x2e2e3a) : hex(0xffffff), text = twisted ? hex(0xe4e4f0) : kInk;
    if (name == "ending")
        bubble = hex(0xdbeaff);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string say = stripDirections(lines[i]);
        // Tested on the raw line, since stripDirections would already have cut the bracketed word
        // away. Such lines get no bubble.
        bool attachment = lines[i].find("attachment") != std::string::npos;
        if (attachment)
            continue;
        if (name == "gamebot2" && i == 0)
            say = "Y0ur ovens are f-u-l-l";
        // Wrapping at 336 instead of 360 leaves room for 12 units of padding on each side of the
        // text, the same 24 that is added back to the bubble's width below.
        auto rows = wrap(say, kFontBook, 14, maxW - 24);
        // Each row takes 18 units and the padding 12, so a two-row message makes a bubble 48 high.
        float bh = rows.size() * 18.f + 12;
        // Stops at the first bubble that would come within 4 units of the foot. That message and
        // all after it are left out, even if a shorter one would still have fitted.
        if (y + bh > c.height() - 4)
            break;
        float bw = 24;
        for (const auto& r : rows)
            bw = std::max(bw, Canvas::textWidth(r, kFontBook, 14) + 24);
        c.roundRect(10, y, bw, bh, 10, bubble);
        if (!twisted)
            c.roundRect(10, y + bh - 2, bw, 2, 1, rgb(0, 0, 0, 0.06f));
        for (size_t r = 0; r < rows.size(); ++r)
            c.text(rows[r], kFontBook, 14, 22, y + 5 + r * 18.f, text);
        y += bh + 8;
    }
    if (twisted) {
        glitch(c, static_cast<uint32_t>(hashString(name)), 6);
        if (name == "lacie") {
            // the first piece of APEX's name: a glitchy A on the hunt's tap target
            float ax = 98, ay = 184;
            // Three copies a unit or so apart give the letter a colour fringe: the middle one is
            // white, the ones before and after it are in the glitch colour. Drawing them after the
            // bands keeps the letter on top.
            for (int k = 0; k < 3; ++k)
                c.text("A", kFontVegur, 22, ax + (k - 1) * 1.5f, ay - 13 + (k - 1),
                       withAlpha(k == 1 ? hex(0xffffff) : kGlitch, 0.9f), 0.5f);
        }
    }
    if (name == "ending") {
        // the attachment tile where the final credits open
        float cx = 72, cy = 200, w = 125, h = 67.5f;
        c.roundRect(cx - w / 2, cy - h / 2, w, h, 8, hex(0x1b2233));
        c.roundRect(cx - w / 2 + 3, cy - h / 2 + 3, w - 6, h - 6, 6, hex(0x2a3a5a));
        c.rect(cx - w / 2 + 10, cy - 18, 22, 28, hex(0xe8eef8));
        c.polygon({cx - w / 2 + 24, cy - 18, cx - w / 2 + 32, cy - 10, cx - w / 2 + 24, cy - 10}, hex(0xa0b0c8));
        c.text("vantorel.log", kFontBold, 12, cx - w / 2 + 38, cy - 16, hex(0xffffff));
        c.text("tap to open", kFontBook, 10, cx - w / 2 + 38, cy, hex(0x9fd8ff));
    }
}

// Paints one row of the conversation list: a coloured disc with an initial, the sender's name and
// a one-line preview of the last message. A sender with no entry under "names" is shown by its
// key.
void inboxRow(Canvas& c, const ImageJob& job)
{
    std::string phone = job.arg("phone"), name = job.arg("name");
    bool twisted = job.flag("twisted");
    const auto& words = phoneWords(job, phone);
    std::string who =
        words.contains("names") && words["names"].contains(name) ? words["names"][name].get<std::string>() : name;
    auto lines = strings(words["conversations"][name]);
    std::string preview = lines.empty() ? "" : stripDirections(lines.back());
    c.fill(solid(twisted ? hex(0x24242e) : hex(0xffffff)));
    c.rect(0, c.height() - 1, c.width(), 1, twisted ? hex(0x3a3a4a) : hex(0xd8dce4));
    Color av = name == "apex" ? kGlitch : (name == "ending" ? hex(0x5fd4ff) : hex(0x8a9ab8));
    c.circle(22, 32, 15, av);
    c.text(who.substr(0, 1), kFontVegur, 16, 22, 21, rgb(1, 1, 1), 0.5f);
    c.text(who, kFontVegur, 13, 44, 10, twisted ? hex(0xe4e4f0) : kInk);
    std::string cut = preview;
    // Drops characters from the end until the text and its dots fit. The 50 units held back are
    // the 44 of the left edge plus 6 on the right. The dots count even for text that is still
    // whole, so one that fits only without them is shortened too.
    while (!cut.empty() && Canvas::textWidth(cut + "...", kFontBook, 11) > c.width() - 50)
        cut.pop_back();
    c.text(cut.size() < preview.size() ? cut + "..." : cut, kFontBook, 11, 44, 32,
           twisted ? hex(0x9a9ab0) : hex(0x6a7488));
}

// Paints the named scene with a mix of canvas fractions and fixed sizes, which is why thumbnails
// are made from a full-size picture and not by calling this on a small canvas. A name without a
// branch paints no scene.
void photo(Canvas& c, const std::string& name, bool twisted)
{
    float w = c.width(), h = c.height();
    uint32_t seed = static_cast<uint32_t>(hashString(name));
    Color dusk = hex(0x1a2a4a), snow = hex(0xe8f0fa);
    if (name == "snow") {
        c.fill(linear(0, 0, hex(0x0a1020), 0, h, hex(0x2a3a5a)));
        c.rect(w * 0.55f, h * 0.25f, 8, h * 0.5f, hex(0x3a2a1a));
        c.circle(w * 0.56f, h * 0.25f, 8, hex(0xffe0a0));
        c.glow(w * 0.56f, h * 0.25f, 90, hex(0xffc070), 0.8f);
        c.rect(0, h * 0.78f, w, h * 0.22f, snow);
        Rng rng(seed);
        for (int i = 0; i < 160; ++i)
            c.circle(rng.range(0, w), rng.range(0, h), rng.range(1, 2.5f), rgb(1, 1, 1, rng.range(0.5f, 1)));
        // These streaks draw from the same generator after the snowflakes have taken their
        // numbers, so the flakes fall in the same places on both phones. Moving this loop up would
        // rearrange them.
        if (twisted)
            for (int i = 0; i < 12; ++i)
                c.rect(0, rng.range(0, h), w, 2, rgb(1, 1, 1, 0.3f));
    } else if (name == "mountain") {
        c.fill(linear(0, 0, hex(0x8ab8e8), 0, h, hex(0xe0ecf8)));
        c.polygon({0, h * 0.75f, w * 0.3f, h * 0.2f, w * 0.5f, h * 0.5f, w * 0.7f, h * 0.15f, w, h * 0.7f, w, h, 0, h},
                  hex(0x5a6a8a));
        c.polygon({w * 0.25f, h * 0.3f, w * 0.3f, h * 0.2f, w * 0.36f, h * 0.32f}, snow);
        c.polygon({w * 0.64f, h * 0.26f, w * 0.7f, h * 0.15f, w * 0.77f, h * 0.28f}, snow);
        c.rect(0, h * 0.85f, w, h * 0.15f, snow);
    } else if (name == "lake") {
        c.fill(linear(0, 0, hex(0xb8d0e8), 0, h * 0.5f, hex(0xe8eef6)));
        c.rect(0, h * 0.45f, w, h * 0.55f, linear(0, h * 0.45f, hex(0xcfe0f0), 0, h, hex(0xa8c4e0)));
        c.ellipse(w * 0.5f, h * 0.7f, 26, 9, hex(0x1a3a5a));
        c.polygon({0, h * 0.45f, w * 0.2f, h * 0.3f, w * 0.45f, h * 0.45f}, hex(0x3a5a4a));
    } else if (name == "peanut" || name == "peanut2") {
        c.fill(linear(0, 0, hex(0x8a5a3a), 0, h, hex(0x4a2a1a)));
        bool asleep = name == "peanut2";
        // In the twisted picture the waking dog stands further right, at 0.7 of the width, and its
        // eyes are shifted by 10 as well. The sleeping one keeps its place.
        float cx = twisted && !asleep ? w * 0.7f : w * 0.5f, cy = h * 0.55f;
        if (asleep)
            for (int i = 0; i < 6; ++i)
                c.rect(w * 0.1f + i * 55.f, h * 0.6f, 50, 60, i % 2 ? hex(0xd83a3a) : hex(0x3a9a5a));
        c.ellipse(cx, cy + 30, 70, 40, hex(0xd8a86a));
        c.circle(cx - 40, cy - 10, 36, hex(0xe0b078));
        c.ellipse(cx - 70, cy - 20, 14, 26, hex(0x8a5a2a));
        c.ellipse(cx - 12, cy - 30, 14, 26, hex(0x8a5a2a));
        if (!asleep) {
            c.rect(cx - 60, cy + 10, 120, 40, hex(0xd83a3a));
            for (int i = 0; i < 5; ++i)
                c.rect(cx - 55 + i * 24.f, cy + 20, 12, 6, hex(0xffffff));
            float look = twisted ? 10.f : 0.f;
            c.circle(cx - 52 + look, cy - 14, 4, kInk);
            c.circle(cx - 30 + look, cy - 14, 4, kInk);
        } else {
            c.line(cx - 56, cy - 12, cx - 46, cy - 12, 2, kInk);
            c.line(cx - 34, cy - 12, cx - 24, cy - 12, 2, kInk);
        }
        c.circle(cx - 40, cy + 4, 6, kInk);
    } else if (name == "cake") {
        c.fill(linear(0, 0, hex(0x3a2a4a), 0, h, hex(0x1a1020)));
        c.ellipse(w / 2, h * 0.8f, 130, 20, hex(0xe8e8f0));
        c.polygon({w / 2 - 90, h * 0.78f, w / 2 - 80, h * 0.42f, w / 2 + 90, h * 0.36f, w / 2 + 96, h * 0.78f},
                  hex(0xffb0c8));
        c.polygon({w / 2 - 82, h * 0.48f, w / 2 - 80, h * 0.42f, w / 2 + 90, h * 0.36f, w / 2 + 92, h * 0.44f},
                  hex(0xffffff));
        if (twisted) {
            const char* crew[] = {"ein", "rosie", "sarge", "lacie"};
            for (int i = 0; i < 4; ++i) {
                // Four candles 30 apart start 45 left of the middle, at -45, -15, 15 and 45, so
                // the row stays centred but for the candles' own width.
                float x = w / 2 - 45 + i * 30.f;
                c.rect(x, h * 0.22f, 6, 26, crewColor(crew[i]));
                c.glow(x + 3, h * 0.2f, 18, crewColor(crew[i]), 0.9f);
            }
        } else {
            std::vector<float> star;
            // Ten corners, 0.628 radians or 36 degrees apart, alternate between radius 18 and
            // radius 8, which makes a five-pointed star. Starting at -1.5708, a quarter turn back,
            // puts the first point straight up.
            for (int i = 0; i < 10; ++i) {
                float a = -1.5708f + i * 0.628f, r = i % 2 ? 8.f : 18.f;
                star.push_back(w / 2 + 20 + std::cos(a) * r);
                star.push_back(h * 0.26f + std::sin(a) * r);
            }
            c.polygon(star, hex(0xffd24a));
        }
    }
    (void)dusk;
    if (twisted) {
        // The twisted phone keeps the same photos, subtly wrong: drained, dimmed and gone faintly green, as if
        // seen through the other ship's eyes.
        c.each([](float, float, Color u) {
            // A weighted brightness gives the grey that each pixel is pulled 60 percent towards.
            // The channels are then dimmed with green least, so pure white ends as 0.5, 0.62, 0.5.
            // Alpha is kept.
            float l = 0.3f * u.r + 0.59f * u.g + 0.11f * u.b;
            Color grey = mix(u, rgb(l, l, l, u.a), 0.6f);
            return Color{grey.r * 0.5f, grey.g * 0.62f, grey.b * 0.5f, u.a};
        });
        // Comes after the dimming so that the bands keep their bright colours.
        glitch(c, seed, 4);
    }
}

// Draws a dial 200 across around a fixed centre, so the canvas needs to be about 204 square.
// Angles are measured clockwise from twelve, hence the sine for x and the negated cosine for y.
void clockFace(Canvas& c, const std::string& time)
{
    float cx = 102, cy = 102;
    c.circle(cx, cy, 100, hex(0x1b2233));
    c.circle(cx, cy, 94, hex(0xfafbfd));
    for (int i = 0; i < 12; ++i) {
        // 0.5236 radians is 30 degrees, one hour. Every third mark is thicker, which picks out
        // twelve, three, six and nine.
        float a = i * 0.5236f;
        c.line(cx + std::sin(a) * 80, cy - std::cos(a) * 80, cx + std::sin(a) * 88, cy - std::cos(a) * 88,
               i % 3 ? 2.f : 4.f, kInk);
    }
    // Time "1" shows 11:59, "2" shows 12:00 and anything else 8:02. The hour includes its
    // fraction, so at 11:59 it is about 11.98 and the short hand stops just before twelve. The
    // minutes below have to agree with this choice.
    float hours = time == "1" ? 11 + 59 / 60.f : (time == "2" ? 0 : 8 + 2 / 60.f);
    float minutes = time == "1" ? 59 : (time == "2" ? 0 : 2);
    float ha = hours / 12 * 6.2832f, ma = minutes / 60 * 6.2832f;
    c.line(cx, cy, cx + std::sin(ha) * 48, cy - std::cos(ha) * 48, 7, kInk);
    c.line(cx, cy, cx + std::sin(ma) * 72, cy - std::cos(ma) * 72, 4, kInk);
    // The red hand follows no seconds value: it stands a fixed 0.3 radians, about 17 degrees,
    // ahead of the minute hand.
    c.line(cx, cy, cx + std::sin(ma + 0.3f) * 78, cy - std::cos(ma + 0.3f) * 78, 1.5f, hex(0xe04a4a));
    c.circle(cx, cy, 6, hex(0xe04a4a));
}

// Prints a log as one line of text per row on black, coloured by content. The twisted flag alone
// picks which phone's words are read; there is no separate phone argument as there is for
// messages.
void logImage(Canvas& c, const ImageJob& job)
{
    std::string name = job.arg("name");
    bool twisted = job.flag("twisted");
    auto lines = strings(phoneWords(job, twisted ? "twisted" : "season1")[name]);
    c.fill(solid(rgb(0, 0, 0, 1)));
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string s = stripDirections(lines[i]);
        bool last = i + 1 == lines.size();
        Color col = hex(0x9fffb0);
        if (s.rfind("ERROR", 0) == 0 || s.rfind("WARNING", 0) == 0)
            col = hex(0xff7a6a);
        // Comes after the ERROR and WARNING test and overrides it, so a warning that names the
        // commander is blue, not red.
        if (s.find("Commander") != std::string::npos || s.find("VANTOREL") != std::string::npos)
            col = hex(0x5fd4ff);
        // Row i of the covers lies 5 units above this picture's top plus 27 per row: one line per row.
        // The last row ends at the picture's foot: its line is raised just enough to keep its descenders.
        float x = 8, y = std::min(i * 27.f - 1, c.height() - Canvas::textHeight(kFontPixel, 15));
        if (twisted && last) {
            // The hunt's E target sits 80 units in on this row: the line starts there, its first E lit.
            x = 74;
            // The single letter is printed over the start of the line at the same place and size,
            // so the two match as long as the last line begins with E. Adding or removing log
            // lines changes the row this lands on.
            c.text(s, kFontPixel, 15, x, y, kGlitch);
            c.text("E", kFontPixel, 15, x, y, hex(0xffffff));
            continue;
        }
        c.text(s, kFontPixel, 15, x, y, col);
    }
    if (twisted)
        glitch(c, 77, 5);
}

// Paints the player: cover art on the left and three songs on the right. The order of the songs is
// fixed here and the words supply just their titles and composers; a missing title falls back to
// the song's key, a missing composer to nothing.
void musicScreen(Canvas& c, const ImageJob& job)
{
    bool twisted = job.flag("twisted");
    const auto& words = phoneWords(job, twisted ? "twisted" : "season1");
    std::vector<std::string> order = twisted ? std::vector<std::string>{"stress", "scaryspace", "otherside"}
                                             : std::vector<std::string>{"moonlightsonata", "clairdelune", "gymnopedie"};
    float w = c.width(), h = c.height();
    c.roundRect(0, 0, w, h, 14, rgb(0, 0, 0, 0.55f));
    c.roundRect(
        14, 14, 170, 170, 10,
        linear(14, 14, twisted ? hex(0x3a0a3a) : hex(0x5a3ad8), 184, 184, twisted ? hex(0x0a0a0a) : hex(0xff6ab0)));
    c.circle(99, 99, 50, rgb(0, 0, 0, 0.4f));
    c.circle(99, 99, 12, rgb(1, 1, 1, 0.8f));
    for (int i = 0; i < 3; ++i) {
        // Row centres lie 33.5 apart, at 46.5 and 13 above the middle and 20.5 below it. The
        // hidden letter further down repeats these numbers for the third row, so both have to
        // change together.
        float cy = h / 2 - 46.5f + i * 33.5f;
        const std::string& k = order[i];
        std::string title =
            words.contains("songs") && words["songs"].contains(k) ? words["songs"][k].get<std::string>() : k;
        std::string by = words.contains("composers") && words["composers"].contains(k)
                             ? words["composers"][k].get<std::string>()
                             : "";
        c.rect(w / 2 + 97.5f - 172, cy + 16, 345, 1, rgb(1, 1, 1, 0.15f));
        c.text(title, kFontVegur, 14, 226, cy - 14, rgb(1, 1, 1));
        c.text(by, kFontBook, 10, 226, cy + 2, rgb(1, 1, 1, 0.6f));
    }
    if (twisted) {
        // the P of the hunt, faint, on the third row 28 units left of its centre
        float px = w / 2 + 97.5f - 28, py = h / 2 - 46.5f + 2 * 33.5f;
        c.text("P", kFontVegur, 16, px, py - 10, withAlpha(kGlitch, 0.55f), 0.5f);
        glitch(c, 91, 4);
    }
    c.text(twisted ? "NOW LISTENING" : "Music", kFontVegur, 12, 20, h - 22, rgb(1, 1, 1, 0.7f));
}

// Chooses the drawing by the "part" argument. Sizes come from the canvas where a piece can stretch
// and are fixed where its layout is, and an unknown part leaves the canvas as it was.
void phone(Canvas& c, const ImageJob& job)
{
    std::string part = job.arg("part");
    bool twisted = job.flag("twisted");
    float w = c.width(), h = c.height();
    if (part == "logo") {
        c.ring(30, h / 2, 22, 5, rgb(1, 1, 1));
        c.circle(46, h / 2 - 16, 6, hex(0x5fd4ff));
        c.text("orbit", kFontVegur, 34, 62, h / 2 - 22, rgb(1, 1, 1));
    } else if (part == "progressFilled") {
        c.roundRect(0, 0, w, h, 3, rgb(1, 1, 1));
    } else if (part == "progressEmpty") {
        // The box is inset by half a unit and the band reaches half a unit to each side of its
        // edge, so the outline is one unit thick and ends exactly at the canvas border.
        c.shape([&](float x,
                    float y) { return std::fabs(sdBox(x, y, w / 2, h / 2, w / 2 - 0.5f, h / 2 - 0.5f, 3)) - 0.5f; },
                {0, 0, w, h}, solid(rgb(1, 1, 1)));
    } else if (part == "statusBar") {
        c.rect(0, 0, w, h, linear(0, 0, rgb(0, 0, 0, 0.7f), 0, h, rgb(0, 0, 0, 0.45f)));
    } else if (part == "signal") {
        // Each bar starts 3 higher and is 3 taller than the one before, so all four stand on the
        // same line at 16.
        for (int i = 0; i < 4; ++i)
            c.rect(2 + i * 5.f, 13 - i * 3.f, 3.5f, 3 + i * 3.f, rgb(1, 1, 1, 0.9f));
        if (twisted) {
            c.line(3, 2, 21, 15, 2.5f, kGlitch);
            c.line(21, 2, 3, 15, 2.5f, kGlitch);
        }
    } else if (part == "battery") {
        c.roundRect(1, 3, 22, 10, 2, rgb(1, 1, 1, 0.9f));
        c.roundRect(2.5f, 4.5f, 19, 7, 1, rgb(0, 0, 0, 0.9f));
        c.rect(4, 6, 13, 4, hex(0x6dff9c));
        c.rect(23, 6, 3, 4, rgb(1, 1, 1, 0.9f));
    } else if (part == "bezel") {
        // The extra 20 units push the bottom of the shape off the canvas, so its lower edge runs
        // straight out of the picture while the top corners stay round.
        c.roundRect(0, 0, w, h + 20, 26, linear(0, 0, hex(0x2a2f3a), 0, h, hex(0x111419)));
        c.rect(0, 0, w, 2, hex(0x4a5262));
        c.circle(w / 2, h - 24 - 34 + 24, 38, hex(0x0a0c10)); // the home button's socket
        for (int i = 0; i < 12; ++i)
            c.roundRect(80 + i * 8.f, h / 2, 3, 14, 1.5f, hex(0x0a0c10));
    } else if (part == "home") {
        // Pressed, the button's face and symbol move down one unit and turn darker, while the dark
        // rim stays put.
        bool down = job.arg("state") == "down";
        c.circle(34, 34, 33, hex(0x0a0c10));
        c.circle(34, 34 + (down ? 1.f : 0.f), 30,
                 linear(0, 4, down ? hex(0x2a2f3a) : hex(0x4a5262), 0, 64, hex(0x1a1d24)));
        c.roundRect(24, 24 + (down ? 1.f : 0.f), 20, 20, 5, withAlpha(rgb(1, 1, 1), down ? 0.5f : 0.8f));
        c.roundRect(27, 27 + (down ? 1.f : 0.f), 14, 14, 3, down ? hex(0x2a2f3a) : hex(0x3a404c));
    } else if (part == "icon") {
        icon(c, job.arg("name"));
    } else if (part == "wallpaper") {
        wallpaper(c, job.arg("name"), twisted);
    } else if (part == "header") {
        header(c, job.arg("label"), twisted);
    } else if (part == "option") {
        // Both numbers count from 1. The setting k has to be 1 to 3, since k - 1 picks the title,
        // and stoi throws if the argument is not a number.
        int k = std::stoi(job.arg("k", "1")), v = std::stoi(job.arg("v", "1"));
        c.roundRect(0, 0, w, h, 18, rgb(1, 1, 1, 0.92f));
        const char* titles[] = {"Time format", "Wallpaper", "Phone sounds"};
        c.text(titles[k - 1], kFontVegur, 15, w / 2, 12, kInk, 0.5f);
        if (k == 1) {
            c.text(v == 1 ? "11:59 PM" : "23:59", kFontVegur, 26, w / 2, 58, kAccent, 0.5f);
            c.text(v == 1 ? "12-hour" : "24-hour", kFontBook, 13, w / 2, 104, hex(0x6a7488), 0.5f);
        } else if (k == 2) {
            // The preview takes the target's scale, so it is painted at the same resolution as the
            // card it is placed on.
            Canvas thumb(90, 60, c.scale());
            wallpaper(thumb, v == 1 ? "flower" : "stars", false);
            if (v == 2) {
                // The starfield has no branch in wallpaper, so its preview is made here: this fill
                // covers the default waves before the stars go on.
                thumb.fill(linear(0, 0, hex(0x070b1c), 0, 60, hex(0x0b0714)));
                starfield(thumb, 4, 4, 0, 1);
            }
            c.draw(thumb, w / 2 - 45, 44);
            c.text(v == 1 ? "Flower" : "Starfield", kFontBook, 13, w / 2, 112, hex(0x6a7488), 0.5f);
        } else {
            c.roundRect(w / 2 - 30, 60, 60, 30, 15, v == 1 ? hex(0x5ad87a) : hex(0xc0c6d0));
            // The knob sits 15 to either side of the middle, the centre of the pill's rounded end,
            // and its radius of 13 leaves a rim of 2.
            c.circle(v == 1 ? w / 2 + 15 : w / 2 - 15, 75, 13, rgb(1, 1, 1));
            c.text(v == 1 ? "On" : "Off", kFontBook, 13, w / 2, 104, hex(0x6a7488), 0.5f);
        }
    } else if (part == "notification") {
        c.roundRect(6, 2, w - 12, h - 4, 10, rgb(0.97f, 0.98f, 1, 0.96f));
        Canvas ic(76, 96, c.scale());
        icon(ic, "rozazidir");
        c.roundRect(14, 7, 26, 26, 7, hex(0x1a2a4a));
        c.circle(27, 20, 6, hex(0x5fd4ff));
        std::string t = job.words && job.words->contains("phones") && (*job.words)["phones"].contains("notification")
                            ? (*job.words)["phones"]["notification"].get<std::string>()
                            : "ROZAZIDIR  Signal detected! Tap to listen.";
        c.text(t, kFontVegur, 15, 50, 10, kInk);
    } else if (part == "inboxBackground" || part == "thumbBackground") {
        c.fill(solid(twisted ? hex(0x1a1a22) : hex(0xf7f8fb)));
        c.rect(w - 1, 0, 1, h, twisted ? hex(0x3a3a4a) : hex(0xd0d6e0));
    } else if (part == "photo" || part == "thumbnail") {
        std::string name = job.arg("name");
        if (part == "photo") {
            photo(c, name, twisted);
            // A white frame 4 units wide, flush with the edge, drawn after the photo so that it
            // also covers any glitch bands there.
            c.shape([&](float x, float y) { return std::fabs(sdBox(x, y, w / 2, h / 2, w / 2 - 2, h / 2 - 2)) - 2; },
                    {0, 0, w, h}, solid(rgb(1, 1, 1)));
        } else {
            // The scene is painted on its full 400 by 232 layout at a reduced scale, so its pixel
            // height matches the thumbnail's and fixed-size details shrink with it.
            float s = c.scale() * h / 232;
            Canvas full(400, 232, s);
            photo(full, name, twisted);
            // Centres the scene and lets the sides run off the canvas. With a thumbnail 70 by 58
            // the scene is 100 wide, so the offset is -15 and 15 units are lost on each side.
            c.draw(full, -(400 * h / 232 - w) / 2, 0);
        }
    } else if (part == "musicScreen") {
        musicScreen(c, job);
    } else if (part == "playing") {
        // The three bars are 4, 11 and 6 high, and each top is worked out from 12 so that they
        // share one baseline.
        for (int i = 0; i < 3; ++i)
            c.rect(1 + i * 5.f, 12 - (4 + (i % 2) * 6.f + i * 1.f), 3.5f, 4 + (i % 2) * 6.f + i * 1.f,
                   twisted ? kGlitch : hex(0x5ad8ff));
    } else if (part == "notPlaying") {
        c.polygon({2, 1, 11, 6, 2, 11}, rgb(1, 1, 1, 0.7f));
    } else if (part == "log") {
        logImage(c, job);
    } else if (part == "inboxRow") {
        inboxRow(c, job);
    } else if (part == "messageBody") {
        messageBody(c, job);
    } else if (part == "clockFace") {
        clockFace(c, job.arg("time"));
    } else if (part == "alarmBackground") {
        c.roundRect(0, 0, w, h, 16, rgb(1, 1, 1, 0.9f));
        c.text("Alarms", kFontVegur, 18, 20, 12, kInk);
    } else if (part == "alarmWakeup" || part == "alarmRozazidir") {
        bool wake = part == "alarmWakeup";
        // Stands in when the words hold no alarms. The entries go by position: time, label and,
        // for the wake-up alarm, how often it repeats.
        nlohmann::json fallback =
            wake ? nlohmann::json{"8:00 AM", "Wake up", "every day"} : nlohmann::json{"12:00 AM", "Rozazidir"};
        // Points at either the fallback or the loaded words, so the fallback has to stay in scope
        // until the strings are taken out below.
        const nlohmann::json* al = &fallback;
        if (job.words && job.words->contains("phones") && (*job.words)["phones"].contains("alarms"))
            al = &(*job.words)["phones"]["alarms"][wake ? "wakeup" : "rozazidir"];
        auto t = strings(*al);
        c.roundRect(0, 0, w, h, 10, wake ? hex(0xeef1f6) : hex(0x1a2a4a));
        Color ink = wake ? kInk : hex(0x9fd8ff);
        if (wake) {
            c.text(t.size() > 0 ? t[0] : "", kFontVegur, 34, 14, 14, ink);
            c.text(t.size() > 1 ? t[1] : "", kFontBook, 16, 16, 62, ink);
            c.text(t.size() > 2 ? t[2] : "", kFontBook, 12, 16, 84, hex(0x6a7488));
            c.roundRect(w - 62, 40, 48, 26, 13, hex(0x5ad87a));
            c.circle(w - 27, 53, 11, rgb(1, 1, 1));
        } else {
            // One line inside the rounded ends: shrunk until it keeps clear of them.
            c.textMargin = 8;
            std::string line = (t.size() > 0 ? t[0] : "") + "   " + (t.size() > 1 ? t[1] : "");
            float size = 13;
            // Goes down from 13 in half steps and stops at 9, readable size winning over fit: a
            // line still too long at 9 is drawn at 9. The limit leaves 12 units free at each end,
            // matching the x the text starts from.
            while (size > 9 && Canvas::textWidth(line, kFontVegur, size) > w - 2 * (c.textMargin + 4))
                size -= 0.5f;
            c.text(line, kFontVegur, size, c.textMargin + 4, (h - Canvas::textHeight(kFontVegur, size)) / 2, ink);
        }
    }
}

} // namespace

// The one function visible outside: everything above has internal linkage, so no phone picture can
// be painted until this has put the painter in the shared table. Calling it again just stores the
// same entry.
void registerPhonePainters()
{
    painters()["phone"] = phone;
}

} // namespace assetgen
