/*
 * Keeps a picture as floating-point RGBA with straight alpha and turns drawing calls in units into
 * pixel changes. The named shapes each build a distance field and a box for shape(), which works
 * out coverage per pixel and hands it to blendPixel(), where the public `blend` mode applies.
 * clear(), each(), set() and dither() write pixels directly and ignore that mode. Text is
 * rasterised by SDL_ttf from a font cache shared by all canvases behind one lock; the font
 * directory has to be set before a bare font name is used, and the cache emptied before SDL_ttf
 * shuts down.
 */
#include "canvas.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace assetgen {

namespace {

float clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Closes a face when the cache lets go of it, which must happen while SDL_ttf is still running.
struct FontDeleter
{
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
// Frees a surface on every way out of a function, so the early returns in the text and file code
// need no cleanup.
struct SurfaceDeleter
{
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// FreeType is not thread-safe across one face, so every use of a face goes through one lock.
std::mutex g_fontLock;
// Put before font names that have no slash. Changing it does not affect faces already in the
// cache, which are looked up by name and not by path.
std::string g_fontDir;
// Keyed by name and pixel size, as a face is opened at one size. The cache owns the faces;
// pointers from openFont() are only borrowed and die with closeFonts().
std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontDeleter>> g_fonts;

// The caller must hold g_fontLock and keep it while using the face. Locking in here instead would
// deadlock, since the callers already hold the mutex. A failed open is not remembered, so the next
// call tries again and prints again.
TTF_Font* openFont(const std::string& name, int px)
{
    auto key = std::make_pair(name, px);
    auto it = g_fonts.find(key);
    if (it != g_fonts.end())
        return it->second.get();
    if (!TTF_WasInit())
        TTF_Init();
    std::string path = name.find('/') != std::string::npos ? name : g_fontDir + "/" + name;
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f) {
        std::fprintf(stderr, "ASSETGEN: cannot open font %s: %s\n", path.c_str(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    g_fonts[key].reset(f);
    return f;
}

} // namespace

void setFontDirectory(const std::string& dir)
{
    g_fontDir = dir;
}

void closeFonts()
{
    std::lock_guard<std::mutex> lock(g_fontLock);
    g_fonts.clear();
}

Color rgb(float r, float g, float b, float a)
{
    return {r, g, b, a};
}
// Red is in the high byte: 0xffe680 becomes 1, 0.902 and 0.502.
Color hex(uint32_t v, float a)
{
    return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f, a};
}
// Alpha is mixed along with the colour, and t is not clamped: a value outside 0 to 1 runs past the
// end colours, so the gradients clamp it first.
Color mix(Color x, Color y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
Color shade(Color c, float f)
{
    return {clamp01(c.r * f), clamp01(c.g * f), clamp01(c.b * f), c.a};
}
Color withAlpha(Color c, float a)
{
    return {c.r, c.g, c.b, a};
}
Color lighten(Color c, float t)
{
    return mix(c, {1, 1, 1, c.a}, t);
}
Color desaturate(Color c, float t)
{
    // The weights add up to 1, so a grey keeps its value.
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return mix(c, {l, l, l, c.a}, t);
}

Paint solid(Color c)
{
    return [c](float, float) { return c; };
}
Paint linear(float x0, float y0, Color c0, float x1, float y1, Color c1)
{
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    // Both ends at one point would divide by zero; with 1 here the projection is 0 and the whole
    // paint is c0.
    if (len2 <= 0)
        len2 = 1;
    // Projects the point onto the line between the ends, so colour is constant across the
    // gradient's direction and flat beyond either end.
    return [=](float x, float y) { return mix(c0, c1, clamp01(((x - x0) * dx + (y - y0) * dy) / len2)); };
}
Paint radial(float cx, float cy, float r, Color inner, Color outer)
{
    return [=](float x, float y) { return mix(inner, outer, clamp01(std::hypot(x - cx, y - cy) / r)); };
}

float sdCircle(float x, float y, float cx, float cy, float r)
{
    return std::hypot(x - cx, y - cy) - r;
}
// hw and hh are half sizes that include the rounding: the box is shrunk by r and then grown by it.
// For hw = hh = 10 and r = 2, the point 10 to the right of the centre has qx = 2 and qy = -8,
// giving 2 - 2 = 0, exactly on the edge.
float sdBox(float x, float y, float cx, float cy, float hw, float hh, float r)
{
    float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.f) - r;
}
float sdEllipse(float x, float y, float cx, float cy, float rx, float ry)
{
    // A good-enough approximation: exact on the axes, close elsewhere for the ratios painters use.
    float px = (x - cx) / rx, py = (y - cy) / ry;
    float k0 = std::hypot(px, py);
    float k1 = std::hypot(px / rx, py / ry);
    // At the centre the formula would divide by zero; the nearest edge there is the shorter radius
    // away.
    if (k1 <= 1e-6f)
        return -std::min(rx, ry);
    return k0 * (k0 - 1) / k1;
}
// Distance to a bare segment, so it is never negative; callers subtract half a thickness to give
// it a body. The 1e-9 floor turns a zero-length segment into a point.
float sdSegment(float x, float y, float x0, float y0, float x1, float y1)
{
    float px = x - x0, py = y - y0, bx = x1 - x0, by = y1 - y0;
    float h = clamp01((px * bx + py * by) / std::max(bx * bx + by * by, 1e-9f));
    return std::hypot(px - bx * h, py - by * h);
}
// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips at
// each edge that a sideways ray from the point crosses, so areas covered twice by a self-crossing
// outline count as outside. There must be at least one point in v.
float sdPolygon(float x, float y, const std::vector<float>& v)
{
    size_t n = v.size() / 2;
    float d = (x - v[0]) * (x - v[0]) + (y - v[1]) * (y - v[1]);
    float s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[2 * j] - v[2 * i], ey = v[2 * j + 1] - v[2 * i + 1];
        float wx = x - v[2 * i], wy = y - v[2 * i + 1];
        float h = clamp01((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-9f));
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        // One end of an edge counts with >= and the other with <, so a ray through a shared corner
        // is not counted twice.
        bool c1 = y >= v[2 * i + 1], c2 = y<v[2 * j + 1], c3 = ex * wy> ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

// Pixel sizes are rounded and at least 1, while the unit size stays as given: 33.3 units at scale
// 2 make 67 pixels. The buffer size uses m_w and m_h, so they must stay declared before m_px. A
// new canvas is transparent black.
Canvas::Canvas(float uw, float uh, float scale)
    : m_w(std::max(1, static_cast<int>(std::lround(uw * scale)))),
      m_h(std::max(1, static_cast<int>(std::lround(uh * scale)))), m_uw(uw), m_uh(uh), m_scale(scale),
      m_px(static_cast<size_t>(m_w) * m_h * 4, 0.f)
{
}

void Canvas::clear(Color c)
{
    for (size_t i = 0; i < m_px.size(); i += 4) {
        m_px[i] = c.r;
        m_px[i + 1] = c.g;
        m_px[i + 2] = c.b;
        m_px[i + 3] = c.a;
    }
}

// Here i counts pixels, not floats, and is not checked, so callers must clip first. Coverage
// scales the colour's alpha, which makes a half-covered edge pixel the same as a half-transparent
// one.
void Canvas::blendPixel(int i, Color c, float cov)
{
    float* p = &m_px[static_cast<size_t>(i) * 4];
    float a = clamp01(c.a * cov);
    if (a <= 0)
        return;
    switch (blend) {
    case Blend::add:
        // Light is added to the colour, while alpha grows as in normal painting, so a glow on an
        // empty canvas becomes visible.
        p[0] = clamp01(p[0] + c.r * a);
        p[1] = clamp01(p[1] + c.g * a);
        p[2] = clamp01(p[2] + c.b * a);
        p[3] = clamp01(p[3] + a * (1 - p[3]));
        return;
    case Blend::multiply:
        // Only darkens, and leaves alpha alone: 0.8 under a colour of 0.5 at half alpha gives 0.4
        // + 0.2 = 0.6.
        p[0] = p[0] * (1 - a) + p[0] * c.r * a;
        p[1] = p[1] * (1 - a) + p[1] * c.g * a;
        p[2] = p[2] * (1 - a) + p[2] * c.b * a;
        return;
    case Blend::erase:
        // The paint's colour has no effect here, only its alpha.
        p[3] = p[3] * (1 - a);
        return;
    case Blend::normal:
        break;
    }
    float outA = a + p[3] * (1 - a);
    if (outA <= 0)
        return;
    for (int k = 0; k < 3; ++k) {
        float src = k == 0 ? c.r : (k == 1 ? c.g : c.b);
        // Straight alpha needs the division by the new alpha. Half-transparent red over
        // half-transparent blue gives alpha 0.75, with red 0.5 / 0.75 = 0.67 and blue 0.25 / 0.75
        // = 0.33.
        p[k] = (src * a + p[k] * p[3] * (1 - a)) / outA;
    }
    p[3] = outA;
}

// Paints are sampled at pixel centres, here and in each() and shape(): at scale 2 the first pixel
// lies at 0.25 units.
void Canvas::fill(const Paint& paint)
{
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            blendPixel(y * m_w + x, paint((x + 0.5f) / m_scale, (y + 0.5f) / m_scale), 1);
}

// The returned colour replaces the pixel instead of being blended, so a function that wants to
// leave a pixel alone must return `under`.
void Canvas::each(const std::function<Color(float, float, Color)>& f)
{
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x) {
            size_t i = (static_cast<size_t>(y) * m_w + x) * 4;
            Color under{m_px[i], m_px[i + 1], m_px[i + 2], m_px[i + 3]};
            Color c = f((x + 0.5f) / m_scale, (y + 0.5f) / m_scale, under);
            m_px[i] = clamp01(c.r);
            m_px[i + 1] = clamp01(c.g);
            m_px[i + 2] = clamp01(c.b);
            m_px[i + 3] = clamp01(c.a);
        }
}

void Canvas::shape(const Sdf& sdf, Box b, const Paint& paint, float opacity)
{
    // The box is widened by a pixel for the soft edge and cut to the canvas, which keeps the
    // indices below valid. A shape that reaches outside its box is cut off there.
    int x0 = std::max(0, static_cast<int>(std::floor(b.x0 * m_scale)) - 1);
    int y0 = std::max(0, static_cast<int>(std::floor(b.y0 * m_scale)) - 1);
    int x1 = std::min(m_w, static_cast<int>(std::ceil(b.x1 * m_scale)) + 1);
    int y1 = std::min(m_h, static_cast<int>(std::ceil(b.y1 * m_scale)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float ux = (x + 0.5f) / m_scale, uy = (y + 0.5f) / m_scale;
            float d = sdf(ux, uy) * m_scale; // in pixels
            // An edge through the pixel's centre covers half of it; half a pixel further in covers
            // it fully, half a pixel out not at all. This holds only if the field is a true
            // distance near the edge, as a steeper one gives a harder edge.
            float cov = pixelMode ? (d < 0 ? 1.f : 0.f) : clamp01(0.5f - d);
            if (cov > 0)
                blendPixel(y * m_w + x, paint(ux, uy), cov * opacity);
        }
}

void Canvas::rect(float x, float y, float w, float h, Color c)
{
    rect(x, y, w, h, solid(c));
}
void Canvas::rect(float x, float y, float w, float h, const Paint& p)
{
    float cx = x + w / 2, cy = y + h / 2;
    shape([=](float px, float py) { return sdBox(px, py, cx, cy, w / 2, h / 2); }, {x, y, x + w, y + h}, p);
}
void Canvas::roundRect(float x, float y, float w, float h, float r, Color c)
{
    roundRect(x, y, w, h, r, solid(c));
}
void Canvas::roundRect(float x, float y, float w, float h, float r, const Paint& p)
{
    float cx = x + w / 2, cy = y + h / 2;
    // A larger radius would turn the inner box inside out; a 100 x 20 bar asked for 30 gets 10 and
    // ends in half circles.
    r = std::min({r, w / 2, h / 2});
    shape([=](float px, float py) { return sdBox(px, py, cx, cy, w / 2, h / 2, r); }, {x, y, x + w, y + h}, p);
}
void Canvas::circle(float cx, float cy, float r, Color c)
{
    circle(cx, cy, r, solid(c));
}
void Canvas::circle(float cx, float cy, float r, const Paint& p)
{
    shape([=](float x, float y) { return sdCircle(x, y, cx, cy, r); }, {cx - r, cy - r, cx + r, cy + r}, p);
}
void Canvas::ellipse(float cx, float cy, float rx, float ry, Color c)
{
    ellipse(cx, cy, rx, ry, solid(c));
}
void Canvas::ellipse(float cx, float cy, float rx, float ry, const Paint& p)
{
    shape([=](float x, float y) { return sdEllipse(x, y, cx, cy, rx, ry); }, {cx - rx, cy - ry, cx + rx, cy + ry}, p);
}
// The thickness t is centred on r, half of it inside and half outside.
void Canvas::ring(float cx, float cy, float r, float t, Color c)
{
    shape([=](float x, float y) { return std::fabs(sdCircle(x, y, cx, cy, r)) - t / 2; },
          {cx - r - t, cy - r - t, cx + r + t, cy + r + t}, solid(c));
}
// The ends come out round, reaching w / 2 past the end points, which the padded box allows for.
void Canvas::line(float x0, float y0, float x1, float y1, float w, Color c)
{
    shape([=](float x, float y) { return sdSegment(x, y, x0, y0, x1, y1) - w / 2; },
          {std::min(x0, x1) - w, std::min(y0, y1) - w, std::max(x0, x1) + w, std::max(y0, y1) + w}, solid(c));
}
void Canvas::polygon(const std::vector<float>& xy, Color c)
{
    polygon(xy, solid(c));
}
void Canvas::polygon(const std::vector<float>& xy, const Paint& p)
{
    // Fewer than three points enclose nothing, and sdPolygon() reads the first point unasked.
    if (xy.size() < 6)
        return;
    Box b{xy[0], xy[1], xy[0], xy[1]};
    for (size_t i = 0; i < xy.size(); i += 2) {
        b.x0 = std::min(b.x0, xy[i]);
        b.x1 = std::max(b.x1, xy[i]);
        b.y0 = std::min(b.y0, xy[i + 1]);
        b.y1 = std::max(b.y1, xy[i + 1]);
    }
    // Capturing by reference avoids copying the points and holds because shape() is done with the
    // field before it returns.
    shape([&xy](float x, float y) { return sdPolygon(x, y, xy); }, b, p);
}

void Canvas::glow(float cx, float cy, float r, Color c, float strength)
{
    Blend saved = blend;
    // The mode is shared state on the canvas, so it is put back afterwards for the caller's next
    // shapes.
    blend = Blend::add;
    int x0 = std::max(0, static_cast<int>((cx - r) * m_scale)),
        x1 = std::min(m_w, static_cast<int>((cx + r) * m_scale) + 1);
    int y0 = std::max(0, static_cast<int>((cy - r) * m_scale)),
        y1 = std::min(m_h, static_cast<int>((cy + r) * m_scale) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float d = std::hypot((x + 0.5f) / m_scale - cx, (y + 0.5f) / m_scale - cy) / r;
            if (d < 1) {
                // Squaring makes the light fall off fast near the middle and fade gently at the
                // rim: halfway out it is a quarter of the strength.
                float k = (1 - d) * (1 - d) * strength;
                blendPixel(y * m_w + x, c, k);
            }
        }
    blend = saved;
}

float Canvas::textWidth(const std::string& s, const std::string& font, float size)
{
    std::lock_guard<std::mutex> lock(g_fontLock);
    // Measured at four times the size and divided back, which gives quarter-unit precision and a
    // result that does not depend on any canvas's scale. A face that cannot be opened measures 0.
    TTF_Font* f = openFont(font, std::max(1, static_cast<int>(std::lround(size * 4))));
    int w = 0, h = 0;
    if (f)
        TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w / 4.f;
}

float Canvas::textHeight(const std::string& font, float size)
{
    std::lock_guard<std::mutex> lock(g_fontLock);
    TTF_Font* f = openFont(font, std::max(1, static_cast<int>(std::lround(size * 4))));
    // Without a face the size itself stands in, so a layout still gets a usable line height.
    return f ? TTF_FontHeight(f) / 4.f : size;
}

std::pair<int, int> Canvas::textInkRows(const std::string& s, const std::string& font, float size)
{
    Surface surf;
    {
        std::lock_guard<std::mutex> lock(g_fontLock);
        TTF_Font* f = openFont(font, std::max(1, static_cast<int>(std::lround(size))));
        if (!f || s.empty())
            return {0, 0};
        surf.reset(TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255}));
    }
    if (!surf)
        return {0, 0};
    Surface conv(SDL_ConvertSurfaceFormat(surf.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!conv)
        return {0, 0};
    // A top of -1 means no ink has been found yet. Alpha above 127 is the same cut that text()
    // makes in pixel mode, so the rows match what it draws.
    int top = -1, bottom = 0;
    const auto* row0 = static_cast<const uint8_t*>(conv->pixels);
    for (int yy = 0; yy < conv->h; ++yy)
        for (int xx = 0; xx < conv->w; ++xx)
            if (row0[yy * conv->pitch + xx * 4 + 3] > 127) {
                if (top < 0)
                    top = yy;
                bottom = yy + 1;
                break;
            }
    return top < 0 ? std::pair{0, 0} : std::pair{top, bottom};
}

float Canvas::text(const std::string& s, const std::string& font, float size, float x, float y, Color c, float align,
                   float opacity)
{
    if (s.empty())
        return 0;
    Surface surf;
    {
        std::lock_guard<std::mutex> lock(g_fontLock);
        // The face is opened at its final pixel size, so a denser canvas gets sharper glyphs and
        // not enlarged ones.
        TTF_Font* f = openFont(font, std::max(1, static_cast<int>(std::lround(size * m_scale))));
        if (!f)
            return 0;
        // Rendered in white because only the alpha is used, as coverage for the colour c. The
        // surface is separate from the face, so the lock can end here.
        surf.reset(TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255}));
    }
    if (!surf)
        return 0;
    Surface conv(SDL_ConvertSurfaceFormat(surf.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!conv)
        return 0;
    // An 80-pixel text centred on x = 100 at scale 1 starts at 60.
    int ox = static_cast<int>(std::lround(x * m_scale - align * conv->w));
    int oy = static_cast<int>(std::lround(y * m_scale));
    const auto* row0 = static_cast<const uint8_t*>(conv->pixels);
    int lost = 0, covered = 0; // inked pixels that fall outside the canvas, or under its margin
    int margin = static_cast<int>(std::lround(textMargin * m_scale));
    for (int yy = 0; yy < conv->h; ++yy)
        for (int xx = 0; xx < conv->w; ++xx) {
            int px = ox + xx, py = oy + yy;
            const uint8_t* p = row0 + yy * conv->pitch + xx * 4;
            if (px < 0 || py < 0 || px >= m_w || py >= m_h) {
                // Counts only pixels with alpha above 64, so a faint antialiased fringe over the
                // edge raises no report.
                lost += p[3] > 64;
                continue;
            }
            // Ink under the margin is counted but still drawn.
            if (px < margin || py < margin || px >= m_w - margin || py >= m_h - margin)
                covered += p[3] > 64;
            float a = p[3] / 255.f;
            if (pixelMode)
                a = a > 0.5f ? 1.f : 0.f;
            if (a > 0)
                blendPixel(py * m_w + px, c, a * opacity);
        }
    // One report per call at most, and the cut edge goes before the margin. Text at zero opacity
    // is not reported.
    if (lost > 0 && opacity > 0)
        m_overflows.push_back("\"" + s + "\" runs past the picture's edge (" + std::to_string(lost) +
                              " inked pixels cut)");
    else if (covered > 0 && opacity > 0)
        m_overflows.push_back("\"" + s + "\" runs under the " + std::to_string(static_cast<int>(textMargin)) +
                              "-unit frame at the picture's edge (" + std::to_string(covered) + " inked pixels)");
    return conv->w / m_scale;
}

// Copies pixel for pixel through this canvas's blend mode and never looks at the source's scale,
// so a source of another scale would come out the wrong size.
void Canvas::draw(const Canvas& src, float x, float y, float opacity)
{
    int ox = static_cast<int>(std::lround(x * m_scale)), oy = static_cast<int>(std::lround(y * m_scale));
    for (int yy = 0; yy < src.m_h; ++yy)
        for (int xx = 0; xx < src.m_w; ++xx) {
            int px = ox + xx, py = oy + yy;
            if (px < 0 || py < 0 || px >= m_w || py >= m_h)
                continue;
            size_t i = (static_cast<size_t>(yy) * src.m_w + xx) * 4;
            Color c{src.m_px[i], src.m_px[i + 1], src.m_px[i + 2], src.m_px[i + 3]};
            blendPixel(py * m_w + px, c, opacity);
        }
    // Reports are appended on every call, so drawing the same canvas twice lists them twice.
    m_overflows.insert(m_overflows.end(), src.m_overflows.begin(), src.m_overflows.end());
}

Canvas Canvas::upscale(const Canvas& src, int factor)
{
    // The size in units stays the same and the scale grows.
    Canvas out(src.m_uw, src.m_uh, src.m_scale * factor);
    out.pixelMode = src.pixelMode;
    for (int y = 0; y < out.m_h; ++y)
        for (int x = 0; x < out.m_w; ++x) {
            // Rounding can make the copy a little larger than factor times the source: 33 pixels
            // from 33.3 units become 100 at factor 3, and 99 / 3 = 33 would be one past the end.
            int sx = std::min(src.m_w - 1, x / factor), sy = std::min(src.m_h - 1, y / factor);
            for (int k = 0; k < 4; ++k)
                out.m_px[(static_cast<size_t>(y) * out.m_w + x) * 4 + k] =
                    src.m_px[(static_cast<size_t>(sy) * src.m_w + sx) * 4 + k];
        }
    return out;
}

Canvas Canvas::downscale(const Canvas& src, int factor)
{
    // Here the units shrink and the scale stays, the reverse of upscale().
    Canvas out(src.m_uw / factor, src.m_uh / factor, src.m_scale);
    for (int y = 0; y < out.m_h; ++y)
        for (int x = 0; x < out.m_w; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    Color c = src.at(x * factor + dx, y * factor + dy);
                    // Colours are weighted by alpha so that clear pixels don't darken the average:
                    // one opaque white pixel among three clear ones gives white at alpha 0.25.
                    sum[0] += c.r * c.a;
                    sum[1] += c.g * c.a;
                    sum[2] += c.b * c.a;
                    sum[3] += c.a;
                }
            float a = sum[3] / (factor * factor);
            out.set(x, y, sum[3] > 0 ? rgb(sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3], a) : rgb(0, 0, 0, 0));
        }
    return out;
}

// Reading outside the canvas gives the nearest edge pixel, which lets downscale() run over the
// border; set() ignores such positions instead.
Color Canvas::at(int px, int py) const
{
    px = std::clamp(px, 0, m_w - 1);
    py = std::clamp(py, 0, m_h - 1);
    size_t i = (static_cast<size_t>(py) * m_w + px) * 4;
    return {m_px[i], m_px[i + 1], m_px[i + 2], m_px[i + 3]};
}

void Canvas::set(int px, int py, Color c)
{
    if (px < 0 || py < 0 || px >= m_w || py >= m_h)
        return;
    size_t i = (static_cast<size_t>(py) * m_w + px) * 4;
    m_px[i] = clamp01(c.r);
    m_px[i + 1] = clamp01(c.g);
    m_px[i + 2] = clamp01(c.b);
    m_px[i + 3] = clamp01(c.a);
}

void Canvas::flipVertical()
{
    // Stops at half the height, since going on would swap the rows back. The middle row of an odd
    // height stays put.
    for (int y = 0; y < m_h / 2; ++y)
        for (int x = 0; x < m_w * 4; ++x)
            std::swap(m_px[static_cast<size_t>(y) * m_w * 4 + x], m_px[static_cast<size_t>(m_h - 1 - y) * m_w * 4 + x]);
}

void Canvas::dither(float amount, uint32_t seed)
{
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x) {
            // The offsets run from -0.47 to 0.47 times the amount and average zero, so overall
            // brightness holds apart from clamping. The seed only shifts the 4 x 4 pattern: its
            // lowest two bits move the rows, the next two the columns. All three channels get the
            // same offset, so the grain has no tint.
            float d = ((kBayer[(y + seed) & 3][(x + (seed >> 2)) & 3] + 0.5f) / 16.f - 0.5f) * amount;
            size_t i = (static_cast<size_t>(y) * m_w + x) * 4;
            for (int k = 0; k < 3; ++k)
                m_px[i + k] = clamp01(m_px[i + k] + d);
        }
}

Canvas Canvas::load(const std::string& path, float scale)
{
    Surface raw(IMG_Load(path.c_str()));
    if (!raw)
        return Canvas(1, 1, 1);
    Surface s(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    Canvas c(s->w / scale, s->h / scale, scale);
    const auto* row0 = static_cast<const uint8_t*>(s->pixels);
    // The canvas size went through a division and a rounding, so the loops stay within both sizes.
    for (int y = 0; y < std::min(c.m_h, s->h); ++y)
        for (int x = 0; x < std::min(c.m_w, s->w); ++x) {
            const uint8_t* p = row0 + y * s->pitch + x * 4;
            c.set(x, y, rgb(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f));
        }
    return c;
}

bool Canvas::save(const std::string& path, int quality) const
{
    // Only a path ending in lower-case .jpg gives a JPEG; any other is written as PNG.
    bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, m_w, m_h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s)
        return false;
    auto* dst = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x) {
            const float* p = &m_px[(static_cast<size_t>(y) * m_w + x) * 4];
            // Rows are stepped by the surface's pitch, which may be wider than its pixels.
            uint8_t* q = dst + y * s->pitch + x * 4;
            float a = jpeg ? 1.f : p[3];
            for (int k = 0; k < 3; ++k) {
                // JPEG has no alpha: flatten onto black, which every backdrop sits on anyway.
                float v = jpeg ? p[k] * p[3] : p[k];
                q[k] = static_cast<uint8_t>(std::lround(clamp01(v) * 255));
            }
            q[3] = static_cast<uint8_t>(std::lround(clamp01(a) * 255));
        }
    int rc = jpeg ? IMG_SaveJPG(s.get(), path.c_str(), quality) : IMG_SavePNG(s.get(), path.c_str());
    if (rc != 0) {
        std::fprintf(stderr, "ASSETGEN: cannot write %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace assetgen
