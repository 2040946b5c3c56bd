// Masks. The mask's brightness says how much of each pixel of the object's box on screen shows (its
// coverage, worked out once while the object and its mask keep their place). Where the coverage is
// full, the object's drawing calls go straight into the frame, clipped to that part, and the composer
// redraws them as it does any other call. Only the bands around it where the coverage is partial are
// drawn alone into a layer and multiplied by it: on the GPU where the renderer can multiply a target's
// opacity, by reading the layer back otherwise. A masked object drawn see-through goes through one
// layer as a whole, as its parts must not show through each other.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/display/displayObject.hpp"
#include "engine/display/group.hpp"
#include "engine/display/renderContext.hpp"
#include "engine/display/texture.hpp"

namespace engine {

namespace {

// A part of the box that goes through a layer: what it drew last and what that made, so that a band
// whose calls did not change costs a copy. What it shows is one of two textures filled in turn, so the
// composer, which tells frames apart by their textures, sees each new picture as a change.
struct Band
{
    SDL_Rect rect{};           ///< in the target's pixels
    std::vector<DrawOp> calls; ///< in the band's pixels; every texture among them held
    TexturePtr layer;          ///< read back from, on the CPU
    std::shared_ptr<SDL_Texture> shown[2];
    int next = 0;
    std::shared_ptr<SDL_Texture> coverage; ///< on the GPU: the band's coverage as opacity
    std::shared_ptr<SDL_Texture> result;   ///< what the band shows now (one of `shown`)
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

/// Whether the renderer can multiply a target's opacity (asked once).
enum class Gpu : Uint8 { unknown, yes, no };

} // namespace

// What the last masked frame of an object was made from, and what it made.
struct DisplayObject::MaskCache
{
    const Texture* mask = nullptr;
    std::array<float, 10> geometry{}; ///< toLayer, mask offset and scale
    SDL_Rect at{};
    std::vector<Uint8> coverage; ///< over `at`, a byte a pixel
    bool whole = false;          ///< the bands below are the one layer of the whole box
    SDL_Rect interior{};         ///< full coverage throughout, in the target's pixels (may be empty)
    std::vector<Band> bands;
    Gpu gpu = Gpu::unknown;
};

namespace {

bool sameCalls(const std::vector<DrawOp>& a, const std::vector<DrawOp>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i].sameAs(b[i]))
            return false;
    return true;
}

bool isEmpty(const SDL_Rect& r)
{
    return r.w <= 0 || r.h <= 0;
}

// The largest rectangle of full coverage (the histogram method, one pass over the rows).
SDL_Rect largestFull(const std::vector<Uint8>& coverage, int w, int h)
{
    std::vector<int> heights(static_cast<std::size_t>(w) + 1, 0);
    std::vector<int> stack;
    stack.reserve(static_cast<std::size_t>(w) + 1);
    SDL_Rect best{0, 0, 0, 0};
    long long bestArea = 0;
    for (int y = 0; y < h; ++y) {
        const Uint8* row = coverage.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x)
            heights[x] = row[x] == 255 ? heights[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            while (!stack.empty() && heights[stack.back()] >= heights[x]) {
                const int tall = heights[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long long area = static_cast<long long>(tall) * (x - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = {left, y - tall + 1, x - left, tall};
                }
            }
            stack.push_back(x);
        }
    }
    return best;
}

// The smallest rectangle within `r` holding every pixel the mask shows; empty when it shows none.
SDL_Rect shownWithin(const std::vector<Uint8>& coverage, int stride, const SDL_Rect& r)
{
    int x0 = r.x + r.w, y0 = r.y + r.h, x1 = r.x, y1 = r.y;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const Uint8* row = coverage.data() + static_cast<std::size_t>(y) * stride;
        for (int x = r.x; x < r.x + r.w; ++x) {
            if (row[x] == 0)
                continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y + 1);
        }
    }
    return x1 > x0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

// Splits the box (`w` x `h`, coverage known) into the part of full coverage and the bands around it that
// show anything, all in the box's pixels.
void split(const std::vector<Uint8>& coverage, int w, int h, SDL_Rect& interior, std::vector<SDL_Rect>& bands)
{
    bands.clear();
    const SDL_Rect shown = shownWithin(coverage, w, {0, 0, w, h});
    interior = isEmpty(shown) ? SDL_Rect{0, 0, 0, 0} : largestFull(coverage, w, h);
    if (isEmpty(shown))
        return;
    if (isEmpty(interior)) {
        bands.push_back(shown);
        return;
    }
    const SDL_Rect& s = shown;
    const SDL_Rect& o = interior;
    const SDL_Rect around[4] = {{s.x, s.y, s.w, o.y - s.y},                    // above
                                {s.x, o.y + o.h, s.w, s.y + s.h - o.y - o.h},  // below
                                {s.x, o.y, o.x - s.x, o.h},                    // left
                                {o.x + o.w, o.y, s.x + s.w - o.x - o.w, o.h}}; // right
    for (const SDL_Rect& r : around) {
        if (isEmpty(r))
            continue;
        const SDL_Rect part = shownWithin(coverage, w, r);
        if (!isEmpty(part))
            bands.push_back(part);
    }
}

// The call moved by (-dx, -dy) and clipped to `within` (in the moved pixels); false when nothing of it is
// left there.
bool moved(const DrawOp& op, int dx, int dy, const SDL_Rect& within, DrawOp& out)
{
    out = op;
    out.dst.x -= dx;
    out.dst.y -= dy;
    out.clip.x -= dx;
    out.clip.y -= dy;
    out.bounds.x -= dx;
    out.bounds.y -= dy;
    for (SDL_Vertex& v : out.vertices) {
        v.position.x -= float(dx);
        v.position.y -= float(dy);
    }
    return SDL_IntersectRect(&out.clip, &within, &out.clip) && SDL_IntersectRect(&out.bounds, &out.clip, &out.bounds);
}

// The calls that reach a band, in its own pixels.
std::vector<DrawOp> callsWithin(const std::vector<DrawOp>& calls, const SDL_Rect& band)
{
    std::vector<DrawOp> out;
    const SDL_Rect local{0, 0, band.w, band.h};
    DrawOp op;
    for (const DrawOp& call : calls)
        if (SDL_HasIntersection(&call.bounds, &band) && moved(call, band.x, band.y, local, op))
            out.push_back(std::move(op));
    return out;
}

// Draws the calls into `target` (cleared first), leaving the renderer on its previous target.
void drawInto(SDL_Renderer* renderer, SDL_Texture* target, const std::vector<DrawOp>& calls)
{
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, target);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    for (const DrawOp& op : calls)
        op.run(renderer, op.clip);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderTarget(renderer, previous);
}

// Multiplies a target's colour and opacity by a texture's opacity; a layer drawn over a clear target holds
// colours already multiplied by their opacity, so `kPremultiplied` draws it. Zero where the renderer has
// no such blending (SDL's software renderer).
const SDL_BlendMode kTimesOpacity =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
const SDL_BlendMode kPremultiplied =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);

// The band masked on the GPU: its calls into a layer, whose colour and opacity are then multiplied by the
// coverage. False when the renderer cannot blend so (then it is not asked again).
bool maskOnGpu(RenderContext& context, Band& band, const std::vector<Uint8>& coverage, int stride, const SDL_Rect& at,
               Gpu& gpu)
{
    if (gpu == Gpu::no)
        return false;
    SDL_Renderer* renderer = context.renderer();
    const int w = band.rect.w, h = band.rect.h;
    std::shared_ptr<SDL_Texture>& target = band.shown[band.next];
    if (!target) {
        target = guardedTexture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h),
                                context.rendererLife());
        if (!target)
            return false;
        if (SDL_SetTextureBlendMode(target.get(), kPremultiplied) != 0) {
            gpu = Gpu::no;
            target.reset();
            return false;
        }
    }
    if (!band.coverage) {
        std::shared_ptr<SDL_Texture> opacity =
            guardedTexture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h),
                           context.rendererLife());
        if (!opacity || SDL_SetTextureBlendMode(opacity.get(), kTimesOpacity) != 0) {
            gpu = Gpu::no;
            return false;
        }
        std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            const Uint8* row =
                coverage.data() + static_cast<std::size_t>(band.rect.y - at.y + y) * stride + (band.rect.x - at.x);
            for (int x = 0; x < w; ++x)
                pixels[static_cast<std::size_t>(y) * w + x] = (Uint32(row[x]) << 24) | 0xffffff;
        }
        SDL_UpdateTexture(opacity.get(), nullptr, pixels.data(), w * 4);
        band.coverage = std::move(opacity);
    }
    gpu = Gpu::yes;
    drawInto(renderer, target.get(), band.calls);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, target.get());
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetTextureColorMod(band.coverage.get(), 255, 255, 255);
    SDL_SetTextureAlphaMod(band.coverage.get(), 255);
    SDL_RenderCopy(renderer, band.coverage.get(), nullptr, nullptr);
    SDL_SetRenderTarget(renderer, previous);
    band.result = target;
    band.blend = kPremultiplied;
    band.next ^= 1;
    return true;
}

// The band masked on the CPU: its calls into a layer, read back, each pixel's opacity times the coverage.
void maskByReadBack(RenderContext& context, Band& band, const std::vector<Uint8>& coverage, int stride,
                    const SDL_Rect& at)
{
    SDL_Renderer* renderer = context.renderer();
    band.result.reset();
    const int w = band.rect.w, h = band.rect.h;
    if (!band.layer) {
        band.layer =
            guardedTexture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h),
                           context.rendererLife());
        if (!band.layer)
            return;
    }
    std::shared_ptr<SDL_Texture>& shown = band.shown[band.next];
    if (!shown)
        shown = guardedTexture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h),
                               context.rendererLife());
    void* locked = nullptr;
    int pitch = 0;
    if (!shown || SDL_LockTexture(shown.get(), nullptr, &locked, &pitch) != 0)
        return;
    drawInto(renderer, band.layer.get(), band.calls);
    // Read straight into the texture's pixels (SDL's software renderer hands out the surface itself).
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, band.layer.get());
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, locked, pitch);
    SDL_SetRenderTarget(renderer, previous);
    for (int y = 0; y < h; ++y) {
        const Uint8* shownRow =
            coverage.data() + static_cast<std::size_t>(band.rect.y - at.y + y) * stride + (band.rect.x - at.x);
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(locked) + static_cast<std::size_t>(y) * pitch);
        for (int x = 0; x < w; ++x) {
            Uint32& p = row[x];
            const Uint32 a = p >> 24;
            if (a == 0)
                continue;
            const Uint32 cover = shownRow[x];
            if (a == 255) { // opaque: nothing to undo
                p = (cover << 24) | (p & 0xffffff);
                continue;
            }
            // Drawing over a clear layer left the colours multiplied by their opacity; undo that.
            const Uint32 r = std::min<Uint32>(255, ((p >> 16) & 255) * 255 / a);
            const Uint32 g = std::min<Uint32>(255, ((p >> 8) & 255) * 255 / a);
            const Uint32 b = std::min<Uint32>(255, (p & 255) * 255 / a);
            p = ((a * cover / 255) << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockTexture(shown.get());
    band.result = shown;
    band.blend = SDL_BLENDMODE_BLEND;
    band.next ^= 1;
}

} // namespace

void DisplayObject::renderMasked(RenderContext& context, const Affine& toPixels, float alpha)
{
    SDL_Surface* maskPixels = mask->pixels();
    const Bounds box = localBounds();
    const Bounds onScreen = toPixels.apply(box).intersect(context.clip());
    if (!maskPixels || onScreen.isEmpty())
        return;
    const int rx = static_cast<int>(std::floor(onScreen.xMin)), ry = static_cast<int>(std::floor(onScreen.yMin));
    const int rw = static_cast<int>(std::ceil(onScreen.xMax)) - rx,
              rh = static_cast<int>(std::ceil(onScreen.yMax)) - ry;
    if (rw <= 0 || rh <= 0)
        return;
    SDL_Renderer* renderer = context.renderer();
    const Affine toLayer = Affine::translation(float(-rx), float(-ry)) * toPixels;
    const Uint8 shownAlpha = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
    const SDL_Rect at{rx, ry, rw, rh};

    // What the object draws, in the target's pixels, within its box.
    std::vector<DrawOp> calls;
    {
        RenderContext inner(renderer, context.rendererLife(), context.log(), context.targetWidth(),
                            context.targetHeight(), context.density(), context.now(), calls);
        inner.setWholeMasks(context.wholeMasks());
        inner.setKeepsLooks(context.keepsLooks());
        inner.pushClip(Bounds{float(rx), float(ry), float(rx + rw), float(ry + rh)});
        draw(inner, toPixels, 1);
        if (inner.drewProvisionally())
            context.noteProvisional();
    }
    context.applyClip();
    if (!m_maskCache)
        m_maskCache = std::make_shared<MaskCache>();
    MaskCache& cache = *m_maskCache;
    const std::array<float, 10> geometry{toLayer.a,  toLayer.b, toLayer.c, toLayer.d,  toLayer.tx,
                                         toLayer.ty, maskX,     maskY,     maskScaleX, maskScaleY};
    const bool samePlace = cache.mask == mask.get() && cache.geometry == geometry && cache.at.x == at.x &&
                           cache.at.y == at.y && cache.at.w == at.w && cache.at.h == at.h;
    const bool whole = shownAlpha < 255 || context.wholeMasks();

    if (!samePlace) {
        // Layer pixel -> object's local units -> mask pixel. The map is affine, so it is folded into one
        // step per pixel and one per row.
        const Affine toLocal = toLayer.inverse();
        // Groups carry the mask on their children's origin, other objects on the middle of their box.
        const Point centre = isGroup() ? static_cast<const Group*>(this)->childOrigin() : box.centre();
        const float density = mask->density();
        const float sx = maskScaleX != 0 ? maskScaleX : 1e-6f, sy = maskScaleY != 0 ? maskScaleY : 1e-6f;
        const float mw = mask->contentWidth(), mh = mask->contentHeight();
        const float xa = toLocal.a * density / sx, xc = toLocal.c * density / sx;
        const float xt = ((toLocal.tx - centre.x - maskX) / sx + mw / 2) * density;
        const float yb = toLocal.b * density / sy, yd = toLocal.d * density / sy;
        const float yt = ((toLocal.ty - centre.y - maskY) / sy + mh / 2) * density;
        const float maskW = float(maskPixels->w), maskH = float(maskPixels->h);
        cache.coverage.assign(static_cast<std::size_t>(rw) * rh, 0);
        SDL_LockSurface(maskPixels);
        const auto* maskBase = static_cast<const Uint8*>(maskPixels->pixels);
        for (int py = 0; py < rh; ++py) {
            const float cy = py + 0.5f;
            const float rowX = xc * cy + xt + xa * 0.5f, rowY = yd * cy + yt + yb * 0.5f;
            Uint8* row = cache.coverage.data() + static_cast<std::size_t>(py) * rw;
            for (int px = 0; px < rw; ++px) {
                const float mx = rowX + xa * px, my = rowY + yb * px;
                if (mx >= 0 && my >= 0 && mx < maskW && my < maskH) {
                    const Uint32 m =
                        reinterpret_cast<const Uint32*>(maskBase + static_cast<int>(my) * maskPixels->pitch)[int(mx)];
                    const Uint32 lum = (((m >> 16) & 255) * 77 + ((m >> 8) & 255) * 150 + (m & 255) * 29) >> 8;
                    row[px] = static_cast<Uint8>(lum * (m >> 24) / 255);
                }
            }
        }
        SDL_UnlockSurface(maskPixels);
        cache.mask = mask.get();
        cache.geometry = geometry;
        cache.at = at;
    }
    if (!samePlace || whole != cache.whole) {
        cache.whole = whole;
        cache.bands.clear();
        std::vector<SDL_Rect> parts;
        if (whole) {
            cache.interior = {0, 0, 0, 0};
            parts.push_back({0, 0, rw, rh});
        } else {
            split(cache.coverage, rw, rh, cache.interior, parts);
            cache.interior.x += rx;
            cache.interior.y += ry;
        }
        for (const SDL_Rect& part : parts) {
            Band band;
            band.rect = {part.x + rx, part.y + ry, part.w, part.h};
            cache.bands.push_back(std::move(band));
        }
    }

    // Full coverage: the calls themselves, clipped to it.
    if (!isEmpty(cache.interior))
        for (const DrawOp& call : calls)
            if (SDL_HasIntersection(&call.bounds, &cache.interior))
                context.replay(call, cache.interior);

    const bool allHeld =
        std::all_of(calls.begin(), calls.end(), [](const DrawOp& op) { return !op.texture || op.owned; });
    for (Band& band : cache.bands) {
        std::vector<DrawOp> within = callsWithin(calls, band.rect);
        if (within.empty()) { // nothing drawn there
            band.result.reset();
            band.calls.clear();
            continue;
        }
        if (!(allHeld && band.result && sameCalls(within, band.calls))) {
            band.calls = std::move(within);
            if (whole || !maskOnGpu(context, band, cache.coverage, rw, at, cache.gpu))
                maskByReadBack(context, band, cache.coverage, rw, at);
            context.applyClip();
            if (!allHeld) {
                // Calls naming textures they do not hold cannot be compared with a later frame's.
                context.drawLayer(band.result, band.rect, shownAlpha, band.blend);
                band.result.reset();
                band.calls.clear();
                continue;
            }
        }
        context.drawLayer(band.result, band.rect, shownAlpha, band.blend);
    }
}

} // namespace engine
