#include "engine/display/renderContext.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/display/texture.hpp"

namespace engine {

namespace {

Uint8 toByte(float v)
{
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(Color c)
{
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

// Pixel edges are rounded the same way everywhere, so tiles that meet in content units meet on screen.
int edge(float v)
{
    return static_cast<int>(std::lround(v));
}

} // namespace

RenderContext::RenderContext(SDL_Renderer* renderer, std::weak_ptr<const void> rendererLife, Log& log,
                             int targetWidth, int targetHeight, float density, Millis now)
    : m_renderer(renderer), m_rendererLife(std::move(rendererLife)), m_log(log), m_width(targetWidth), m_height(targetHeight), m_density(density), m_now(now)
{
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

RenderContext::~RenderContext()
{
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

bool RenderContext::place(const Bounds& box, const Affine& toPixels, Placement& out) const
{
    const Point p0 = toPixels.apply(Point{box.xMin, box.yMin});
    const Point p1 = toPixels.apply(Point{box.xMax, box.yMax});
    out.flip = SDL_FLIP_NONE;
    if (p1.x < p0.x)
        out.flip |= SDL_FLIP_HORIZONTAL;
    if (p1.y < p0.y)
        out.flip |= SDL_FLIP_VERTICAL;
    out.x0 = edge(std::min(p0.x, p1.x));
    out.x1 = edge(std::max(p0.x, p1.x));
    out.y0 = edge(std::min(p0.y, p1.y));
    out.y1 = edge(std::max(p0.y, p1.y));
    if (out.x1 <= out.x0 || out.y1 <= out.y0)
        return false;
    return !isClippedAway(Bounds{float(out.x0), float(out.y0), float(out.x1), float(out.y1)});
}

void RenderContext::copy(SDL_Texture* texture, const SDL_Rect& src, const Placement& at, Color tint, bool opaque)
{
    const SDL_Rect dst{at.x0, at.y0, at.x1 - at.x0, at.y1 - at.y0};
    const SDL_Color c = toSdl(tint);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_SetTextureBlendMode(texture, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (at.flip == SDL_FLIP_NONE)
        SDL_RenderCopy(m_renderer, texture, &src, &dst);
    else
        SDL_RenderCopyEx(m_renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(at.flip));
}

void RenderContext::drawTexture(SDL_Texture* texture, float u0, float v0, float u1, float v1, const Bounds& box,
                                const Affine& toPixels, Color tint)
{
    if (!texture || tint.a <= 0 || box.isEmpty())
        return;
    if (!toPixels.isAxisAligned()) {
        drawTriangles(texture,
                      {{{box.xMin, box.yMin}, {u0, v0}, tint},
                       {{box.xMax, box.yMin}, {u1, v0}, tint},
                       {{box.xMax, box.yMax}, {u1, v1}, tint},
                       {{box.xMin, box.yMax}, {u0, v1}, tint}},
                      {0, 1, 2, 0, 2, 3}, toPixels);
        return;
    }
    Placement at;
    if (!place(box, toPixels, at))
        return;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const SDL_Rect src{edge(u0 * tw), edge(v0 * th), std::max(1, edge(u1 * tw) - edge(u0 * tw)),
                       std::max(1, edge(v1 * th) - edge(v0 * th))};
    copy(texture, src, at, tint, false);
}

void RenderContext::drawImage(Texture& texture, SDL_Texture* source, float u0, float v0, float u1, float v1,
                              const Bounds& box, const Affine& toPixels, Color tint)
{
    if (!source || tint.a <= 0 || box.isEmpty())
        return;
    if (!toPixels.isAxisAligned()) {
        drawTexture(source, u0, v0, u1, v1, box, toPixels, tint);
        return;
    }
    Placement at;
    if (!place(box, toPixels, at))
        return;
    const int tw = texture.pixelWidth(), th = texture.pixelHeight();
    SDL_Rect src{edge(u0 * tw), edge(v0 * th), std::max(1, edge(u1 * tw) - edge(u0 * tw)),
                 std::max(1, edge(v1 * th) - edge(v0 * th))};
    const int w = at.x1 - at.x0, h = at.y1 - at.y0;
    SDL_Texture* drawn = source;
    if (w != src.w || h != src.h) {
        bool made = false;
        if (SDL_Texture* scaled = texture.scaled(m_renderer, source, src, w, h, made)) {
            drawn = scaled;
            src = {0, 0, w, h};
        }
        if (made)
            applyClip();
    }
    // A wipe's copy has lost its opacity; the colour filters keep the picture's.
    copy(drawn, src, at, tint, texture.isOpaque() && source == texture.sdl());
}

void RenderContext::fillBox(const Bounds& box, const Affine& toPixels, Color top, Color bottom)
{
    if (box.isEmpty() || (top.a <= 0 && bottom.a <= 0))
        return;
    if (toPixels.isAxisAligned() && top == bottom) {
        const Point p0 = toPixels.apply(Point{box.xMin, box.yMin});
        const Point p1 = toPixels.apply(Point{box.xMax, box.yMax});
        const int x0 = edge(std::min(p0.x, p1.x)), x1 = edge(std::max(p0.x, p1.x));
        const int y0 = edge(std::min(p0.y, p1.y)), y1 = edge(std::max(p0.y, p1.y));
        if (x1 <= x0 || y1 <= y0)
            return;
        const SDL_Color c = toSdl(top);
        SDL_SetRenderDrawBlendMode(m_renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRect(m_renderer, &r);
        return;
    }
    drawTriangles(nullptr,
                  {{{box.xMin, box.yMin}, {0, 0}, top},
                   {{box.xMax, box.yMin}, {1, 0}, top},
                   {{box.xMax, box.yMax}, {1, 1}, bottom},
                   {{box.xMin, box.yMax}, {0, 1}, bottom}},
                  {0, 1, 2, 0, 2, 3}, toPixels);
}

void RenderContext::drawTriangles(SDL_Texture* texture, const std::vector<Vertex>& vertices,
                                  const std::vector<int>& indices, const Affine& toPixels)
{
    if (vertices.empty() || indices.empty())
        return;
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (const auto& v : vertices) {
        const Point p = toPixels.apply(v.position);
        out.push_back({{p.x, p.y}, toSdl(v.color), {v.uv.x, v.uv.y}});
    }
    if (texture) {
        // The vertex colours carry the tint; the texture's own modulation stays neutral.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(m_renderer, texture, out.data(), static_cast<int>(out.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void RenderContext::pushClip(const Bounds& pixelBox)
{
    m_clips.push_back(clip().intersect(pixelBox));
    applyClip();
}

void RenderContext::popClip()
{
    if (!m_clips.empty())
        m_clips.pop_back();
    applyClip();
}

Bounds RenderContext::clip() const
{
    if (m_clips.empty())
        return {0, 0, float(m_width), float(m_height)};
    return m_clips.back();
}

bool RenderContext::isClippedAway(const Bounds& pixelBox) const
{
    const Bounds c = clip();
    return c.isEmpty() || pixelBox.isEmpty() || pixelBox.xMax <= c.xMin || pixelBox.xMin >= c.xMax ||
           pixelBox.yMax <= c.yMin || pixelBox.yMin >= c.yMax;
}

void RenderContext::applyClip()
{
    if (m_clips.empty()) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const Bounds c = m_clips.back();
    if (c.isEmpty()) {
        const SDL_Rect none{0, 0, 0, 0};
        SDL_RenderSetClipRect(m_renderer, &none);
        return;
    }
    const int x0 = edge(c.xMin), y0 = edge(c.yMin), x1 = edge(c.xMax), y1 = edge(c.yMax);
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(m_renderer, &r);
}

} // namespace engine
