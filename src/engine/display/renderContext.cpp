/*
 * Turns boxes, pictures and triangles, given with a transform to pixels, into DrawOps that either
 * run on the SDL renderer at once or are appended to a vector. The draw calls discard what can't
 * show, round to whole pixels and end in emit, which gives the op the current clip and drops it if
 * nothing is left. Replayed ops keep their own clip, narrowed further. All paths share the clip
 * stack, so each pushClip needs its popClip. Pictures that are resized or turned go through copies
 * asked of the Texture; m_provisional is set when such a copy was missing or only stands in for
 * now.
 */
#include "engine/display/renderContext.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/display/texture.hpp"
#include "engine/expects.hpp"

namespace engine {

namespace {

Uint8 toByte(float v)
{
    // Clamped first, so values outside 0 to 1 can't wrap around in the byte; 0.5 becomes 127.5 and
    // rounds to 128.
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

RenderContext::RenderContext(SDL_Renderer* renderer, std::weak_ptr<const void> rendererLife, Log& log, int targetWidth,
                             int targetHeight, float density, Millis now)
    : m_renderer(renderer), m_rendererLife(std::move(rendererLife)), m_log(log), m_width(targetWidth),
      m_height(targetHeight), m_density(density), m_now(now)
{
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

RenderContext::RenderContext(SDL_Renderer* renderer, std::weak_ptr<const void> rendererLife, Log& log, int targetWidth,
                             int targetHeight, float density, Millis now, std::vector<DrawOp>& record)
    : RenderContext(renderer, std::move(rendererLife), log, targetWidth, targetHeight, density, now)
{
    // Set after the delegated constructor has run, so the renderer's clip is reset here too. Only
    // the address is kept: the vector must outlive this context.
    m_record = &record;
}

RenderContext::~RenderContext()
{
    // A recording context sets no clip while drawing, so it leaves the renderer's clip alone when
    // it ends.
    if (!m_record)
        SDL_RenderSetClipRect(m_renderer, nullptr);
}

namespace {

bool sameRect(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

std::size_t mix(std::size_t h, std::size_t v)
{
    // The running hash is shifted into itself, so the order of the values counts and not just
    // which values they are.
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

std::size_t hashRect(std::size_t h, const SDL_Rect& r)
{
    return mix(mix(mix(mix(h, std::size_t(r.x)), std::size_t(r.y)), std::size_t(r.w)), std::size_t(r.h));
}

Uint32 packed(SDL_Color c)
{
    // One byte per channel, red highest, so two packed values are equal exactly when the colours
    // are: {255, 128, 0, 255} gives 0xFF8000FF. The casts come before the shifts because a channel
    // of 128 or more shifted by 24 would not fit an int.
    return (Uint32(c.r) << 24) | (Uint32(c.g) << 16) | (Uint32(c.b) << 8) | c.a;
}

} // namespace

bool DrawOp::sameAs(const DrawOp& o) const
{
    // What decides the pixels is compared, clip included; bounds, key and owned are left out.
    // Textures count as the same by address, not by content.
    if (kind != o.kind || blend != o.blend || flip != o.flip || packed(color) != packed(o.color) ||
        texture != o.texture || !sameRect(src, o.src) || !sameRect(dst, o.dst) || !sameRect(clip, o.clip) ||
        vertices.size() != o.vertices.size() || indices != o.indices)
        return false;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const SDL_Vertex &a = vertices[i], &b = o.vertices[i];
        if (a.position.x != b.position.x || a.position.y != b.position.y || a.tex_coord.x != b.tex_coord.x ||
            a.tex_coord.y != b.tex_coord.y || packed(a.color) != packed(b.color))
            return false;
    }
    return true;
}

std::size_t DrawOp::hash() const
{
    // Equal ops hash equal, but not the reverse: texture coordinates, vertex colours and indices
    // are left out, so a match still needs sameAs. The texture goes in by address, which makes a
    // key meaningful only within one run of the program.
    std::size_t h = mix(mix(mix(std::size_t(kind), std::size_t(blend)), std::size_t(flip)), packed(color));
    h = mix(h, reinterpret_cast<std::uintptr_t>(texture));
    h = hashRect(hashRect(hashRect(h, src), dst), clip);
    // Positions count to 1/64 pixel here but exactly in sameAs: x of 10.001 and 10.002 both give
    // 640.
    for (const SDL_Vertex& v : vertices)
        h = mix(mix(h, std::size_t(std::lround(v.position.x * 64))), std::size_t(std::lround(v.position.y * 64)));
    return h;
}

void DrawOp::run(SDL_Renderer* renderer, const SDL_Rect& within) const
{
    // The clip stays set on the renderer after the op has run.
    SDL_RenderSetClipRect(renderer, &within);
    switch (kind) {
    case Kind::fill:
        SDL_SetRenderDrawBlendMode(renderer, blend);
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer, &dst);
        break;
    case Kind::copy:
        // Modulation and blend mode stay with the texture in SDL, and several ops may share one
        // texture, so each copy sets all three before drawing.
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_SetTextureBlendMode(texture, blend);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopy(renderer, texture, &src, &dst);
        else
            SDL_RenderCopyEx(renderer, texture, &src, &dst, 0, nullptr, flip);
        break;
    case Kind::triangles:
        if (texture) {
            // The vertex colours carry the tint; the texture's own modulation stays neutral.
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
        // SDL takes the blend mode from the texture when there is one and from the renderer when
        // there is none, so both are set.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        break;
    }
}

SDL_Rect RenderContext::clipRect() const
{
    if (m_clips.empty())
        return {0, 0, m_width, m_height};
    const Bounds c = m_clips.back();
    // A zero-size rectangle intersects nothing, so emit and replay drop every op while the clip is
    // empty.
    if (c.isEmpty())
        return {0, 0, 0, 0};
    // The edges are rounded, not the size: 10.4 to 20.6 becomes 10 to 21, 11 wide, and a neighbour
    // starting at 20.6 starts at 21 as well.
    const int x0 = edge(c.xMin), y0 = edge(c.yMin), x1 = edge(c.xMax), y1 = edge(c.yMax);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void RenderContext::emit(DrawOp&& op)
{
    // The clip must be in place before the key is made, because the hash covers it. Bounds shrink
    // to the visible part: {90, 0, 20, 10} under a clip of {0, 0, 100, 50} becomes {90, 0, 10,
    // 10}.
    op.clip = clipRect();
    if (!SDL_IntersectRect(&op.bounds, &op.clip, &op.bounds))
        return;
    if (m_record) {
        op.key = op.hash();
        m_record->push_back(std::move(op));
        return;
    }
    op.run(m_renderer, op.clip);
}

bool RenderContext::place(const Bounds& box, const Affine& toPixels, Placement& out) const
{
    // Two opposite corners describe the result only if the transform doesn't turn the box, so
    // callers check isAxisAligned first. A mirrored axis shows as swapped corners: if x runs from
    // 100 to 80, the box becomes 80 to 100 with a horizontal flip.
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
    // A box thinner than a pixel can round to nothing, such as 10.1 to 10.4, and is then not
    // drawn.
    if (out.x1 <= out.x0 || out.y1 <= out.y0)
        return false;
    return !isClippedAway(Bounds{float(out.x0), float(out.y0), float(out.x1), float(out.y1)});
}

void RenderContext::copy(SDL_Texture* texture, const SDL_Rect& src, const Placement& at, Color tint, bool opaque,
                         std::shared_ptr<SDL_Texture> keep)
{
    DrawOp op;
    op.kind = DrawOp::Kind::copy;
    op.texture = texture;
    op.owned = std::move(keep);
    op.src = src;
    op.dst = {at.x0, at.y0, at.x1 - at.x0, at.y1 - at.y0};
    op.bounds = op.dst;
    op.color = toSdl(tint);
    // Blending is skipped only if neither the picture nor the tint lets anything through. The
    // rounded byte is tested, so an alpha of 0.999 counts as full.
    op.blend = opaque && op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    op.flip = static_cast<SDL_RendererFlip>(at.flip);
    emit(std::move(op));
}

void RenderContext::drawLayer(std::shared_ptr<SDL_Texture> layer, const SDL_Rect& dst, Uint8 alpha, SDL_BlendMode blend)
{
    if (!layer || dst.w <= 0 || dst.h <= 0)
        return;
    DrawOp op;
    op.kind = DrawOp::Kind::copy;
    op.texture = layer.get();
    op.owned = std::move(layer);
    // The layer is copied 1:1 from its top-left corner, so it has to be at least as large as dst.
    op.src = {0, 0, dst.w, dst.h};
    op.dst = dst;
    op.bounds = dst;
    op.color = {255, 255, 255, alpha};
    op.blend = blend;
    emit(std::move(op));
}

void RenderContext::replay(const DrawOp& op, const SDL_Rect& within)
{
    DrawOp copy = op;
    const SDL_Rect here = clipRect();
    // Three clips apply together: the op's recorded one, within, and this context's current one.
    // Bounds are then cut to the result, and an op with nothing left is neither recorded nor run.
    if (!SDL_IntersectRect(&copy.clip, &within, &copy.clip) || !SDL_IntersectRect(&copy.clip, &here, &copy.clip) ||
        !SDL_IntersectRect(&copy.bounds, &copy.clip, &copy.bounds))
        return;
    if (m_record) {
        m_record->push_back(std::move(copy));
        return;
    }
    copy.run(m_renderer, copy.clip);
}

void RenderContext::drawTexture(SDL_Texture* texture, float u0, float v0, float u1, float v1, const Bounds& box,
                                const Affine& toPixels, Color tint, std::shared_ptr<SDL_Texture> keep)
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
        // drawTriangles takes no owner, and emit may have dropped the op as clipped, so the last
        // recorded op receives it only if it draws this texture. Without a record the op has
        // already run and needs no owner.
        if (keep && m_record && !m_record->empty() && m_record->back().texture == texture)
            m_record->back().owned = std::move(keep);
        return;
    }
    Placement at;
    if (!place(box, toPixels, at))
        return;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Source edges are rounded like screen edges, and at least one pixel is taken so that a tiny
    // part of the texture still has something to stretch.
    const SDL_Rect src{edge(u0 * tw), edge(v0 * th), std::max(1, edge(u1 * tw) - edge(u0 * tw)),
                       std::max(1, edge(v1 * th) - edge(v0 * th))};
    copy(texture, src, at, tint, false, std::move(keep));
}

void RenderContext::drawImage(Texture& texture, const Filter& filter, float u0, float v0, float u1, float v1,
                              const Bounds& box, const Affine& toPixels, Color tint)
{
    if (tint.a <= 0 || box.isEmpty() || !texture.isValid())
        return;
    const bool plain = Texture::drawsPlain(filter);
    if (!toPixels.isAxisAligned()) {
        const std::shared_ptr<SDL_Texture> source = texture.filtered(m_renderer, filter);
        if (!source)
            return;
        // True means the picture is drawn or lies outside the clip; false falls through to drawing
        // the source as two triangles.
        if (drawTurned(texture, source, u0, v0, u1, v1, box, toPixels, tint))
            return;
        drawTexture(source.get(), u0, v0, u1, v1, box, toPixels, tint, source);
        return;
    }
    Placement at;
    if (!place(box, toPixels, at))
        return;
    const int tw = texture.pixelWidth(), th = texture.pixelHeight();
    SDL_Rect src{edge(u0 * tw), edge(v0 * th), std::max(1, edge(u1 * tw) - edge(u0 * tw)),
                 std::max(1, edge(v1 * th) - edge(v0 * th))};
    const int w = at.x1 - at.x0, h = at.y1 - at.y0;
    const bool resized = w != src.w || h != src.h;
    // The plain picture's copy at this size needs the full-size pixels no more (they may be gone).
    if (plain && resized) {
        // A copy already kept at this size is tried first, then one made from the file; only if
        // both fail are the full-size pixels asked for below.
        auto kept = texture.keptScaled(src, w, h);
        if (!kept && (kept = texture.scaledFromFile(m_renderer, src, w, h)))
            m_provisional = true; // drawn again next frame, the pixels that made the copy go (or serve)
        if (kept) {
            // Taken before the call: arguments are evaluated in no fixed order, so get() beside
            // the move could read an emptied pointer.
            SDL_Texture* raw = kept.get();
            copy(raw, {0, 0, w, h}, at, tint, texture.isOpaque(), std::move(kept));
            return;
        }
    }
    const std::shared_ptr<SDL_Texture> source = texture.filtered(m_renderer, filter);
    if (!source)
        return;
    std::shared_ptr<SDL_Texture> drawn = source;
    if (resized) {
        bool made = false;
        if (auto scaled = texture.scaled(m_renderer, source.get(), src, w, h, made)) {
            drawn = std::move(scaled);
            // The copy holds just the wanted part at its final size, so all of it is drawn 1:1. If
            // there is none, the source is stretched by the renderer instead and the result marked
            // provisional.
            src = {0, 0, w, h};
        } else {
            m_provisional = true;
        }
        // Puts the current clip back on the renderer, so later drawing doesn't depend on the clip
        // state that making the copy left behind.
        if (made)
            applyClip();
    }
    // A wipe's copy has lost its opacity; the colour filters keep the picture's.
    const bool opaque = texture.isOpaque() && (plain || texture.isOriginal(source.get()));
    SDL_Texture* raw = drawn.get();
    copy(raw, src, at, tint, opaque, std::move(drawn));
}

bool RenderContext::drawTurned(Texture& texture, const std::shared_ptr<SDL_Texture>& source, float u0, float v0,
                               float u1, float v1, const Bounds& box, const Affine& toPixels, Color tint)
{
    // The picture is turned once into a copy of its box on screen, placed on whole pixels; later frames
    // that turn it the same way copy that 1:1 (a picture that only moves costs a plain copy).
    const Affine turn{toPixels.a, toPixels.b, toPixels.c, toPixels.d, 0, 0};
    const Point corners[4] = {turn.apply(Point{box.xMin, box.yMin}), turn.apply(Point{box.xMax, box.yMin}),
                              turn.apply(Point{box.xMax, box.yMax}), turn.apply(Point{box.xMin, box.yMax})};
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Written as a negation so that NaN extents are turned away too, before the casts to int
    // below.
    if (!(x1 - x0 < 4096 && y1 - y0 < 4096))
        return false;
    // One pixel of margin on each side: corners from x -50 to 0 give ox -51 and w 52. With a tx of
    // 200.4, rounded to 200, the copy covers 149 to 201.
    const int ox = static_cast<int>(std::floor(x0)) - 1, oy = static_cast<int>(std::floor(y0)) - 1;
    const int w = static_cast<int>(std::ceil(x1)) + 1 - ox, h = static_cast<int>(std::ceil(y1)) + 1 - oy;
    const int tx = edge(toPixels.tx), ty = edge(toPixels.ty);
    const Placement at{tx + ox, ty + oy, tx + ox + w, ty + oy + h, SDL_FLIP_NONE};
    // Checked before asking for the turned copy, so none is made for a picture that can't be seen;
    // true tells drawImage there is nothing left to do.
    if (isClippedAway(Bounds{float(at.x0), float(at.y0), float(at.x1), float(at.y1)}))
        return true;
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = {{corners[i].x - float(ox), corners[i].y - float(oy)}, {255, 255, 255, 255}, {uv[i][0], uv[i][1]}};
    const int tw = texture.pixelWidth(), th = texture.pixelHeight();
    const SDL_Rect part{edge(u0 * tw), edge(v0 * th), edge(u1 * tw) - edge(u0 * tw), edge(v1 * th) - edge(v0 * th)};
    bool made = false;
    auto turned = texture.turned(m_renderer, source.get(), part, quad, w, h, made);
    if (made)
        applyClip();
    if (!turned) {
        m_provisional = true;
        return false;
    }
    SDL_Texture* raw = turned.get();
    // Blended even for an opaque picture, since the copy's upright box also covers area outside
    // the turned picture.
    copy(raw, SDL_Rect{0, 0, w, h}, at, tint, false, std::move(turned));
    return true;
}

void RenderContext::fillBox(const Bounds& box, const Affine& toPixels, Color top, Color bottom)
{
    if (box.isEmpty() || (top.a <= 0 && bottom.a <= 0))
        return;
    // One colour on an upright box is a plain rectangle fill; a gradient or a turned box needs
    // vertices.
    if (toPixels.isAxisAligned() && top == bottom) {
        const Point p0 = toPixels.apply(Point{box.xMin, box.yMin});
        const Point p1 = toPixels.apply(Point{box.xMax, box.yMax});
        const int x0 = edge(std::min(p0.x, p1.x)), x1 = edge(std::max(p0.x, p1.x));
        const int y0 = edge(std::min(p0.y, p1.y)), y1 = edge(std::max(p0.y, p1.y));
        if (x1 <= x0 || y1 <= y0)
            return;
        DrawOp op;
        op.kind = DrawOp::Kind::fill;
        op.color = toSdl(top);
        op.blend = op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        op.dst = {x0, y0, x1 - x0, y1 - y0};
        op.bounds = op.dst;
        emit(std::move(op));
        return;
    }
    // Two triangles share the diagonal from the first corner to the third; SDL blends the vertex
    // colours between top and bottom.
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
    DrawOp op;
    op.kind = DrawOp::Kind::triangles;
    op.texture = texture;
    op.vertices.reserve(vertices.size());
    // Starts inside out, so the first vertex sets all four limits.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const auto& v : vertices) {
        const Point p = toPixels.apply(v.position);
        op.vertices.push_back({{p.x, p.y}, toSdl(v.color), {v.uv.x, v.uv.y}});
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    op.indices = indices;
    // A pixel of margin: the rasteriser's edges may round either way.
    x0 = std::clamp(x0, -1e6f, 1e6f);
    // Only the bounds are clamped, which keeps the casts to int in range; the vertices keep their
    // real positions.
    y0 = std::clamp(y0, -1e6f, 1e6f);
    x1 = std::clamp(x1, -1e6f, 1e6f);
    y1 = std::clamp(y1, -1e6f, 1e6f);
    // With x from 10.2 to 20.7, bx is 9 and the width 13, covering 9 to 22.
    const int bx = static_cast<int>(std::floor(x0)) - 1, by = static_cast<int>(std::floor(y0)) - 1;
    op.bounds = {bx, by, static_cast<int>(std::ceil(x1)) + 1 - bx, static_cast<int>(std::ceil(y1)) + 1 - by};
    emit(std::move(op));
}

void RenderContext::pushClip(const Bounds& pixelBox)
{
    // The box is in pixels, not content units. It is cut by the clip already in force, so a nested
    // clip can't show more than the one around it: 50 to 150 inside 0 to 100 leaves 50 to 100.
    m_clips.push_back(clip().intersect(pixelBox));
    applyClip();
}

void RenderContext::popClip()
{
    // An unmatched call is reported and leaves the empty stack as it is, because pop_back on an
    // empty vector is undefined.
    if (expects(!m_clips.empty(), m_log, "ENGINE: A clip ended that was never begun; drawing goes on as clipped."))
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
    // Boxes that only touch the clip's edge count as outside: one starting at x 100 is gone when
    // the clip ends at 100.
    return c.isEmpty() || pixelBox.isEmpty() || pixelBox.xMax <= c.xMin || pixelBox.xMin >= c.xMax ||
           pixelBox.yMax <= c.yMin || pixelBox.yMin >= c.yMax;
}

void RenderContext::applyClip()
{
    if (m_record)
        return; // recorded ops carry their clip
    if (m_clips.empty()) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const Bounds c = m_clips.back();
    if (c.isEmpty()) {
        // An empty clip must be passed as a zero-size rectangle, since null would turn clipping
        // off and let everything show.
        const SDL_Rect none{0, 0, 0, 0};
        SDL_RenderSetClipRect(m_renderer, &none);
        return;
    }
    // Rounded as in clipRect, so the renderer's clip agrees with the one emit gives its ops.
    const int x0 = edge(c.xMin), y0 = edge(c.yMin), x1 = edge(c.xMax), y1 = edge(c.yMax);
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(m_renderer, &r);
}

} // namespace engine
