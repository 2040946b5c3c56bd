// Masks: the object is drawn alone into a layer the size of its box on screen, the layer's
// opacity is multiplied by the mask's brightness on the CPU, and the layer is drawn in its place.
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

// What the last masked frame of an object was made from, and what it made. Its coverage (how much of
// each layer pixel the mask shows) holds while the object sits in the same place on screen; its layer
// holds while the object draws the same calls, so a still masked object costs one copy a frame.
struct DisplayObject::MaskCache
{
    const Texture* mask = nullptr;
    std::array<float, 10> geometry{}; ///< toLayer, mask offset and scale
    SDL_Rect at{};
    std::vector<Uint8> coverage;
    std::vector<DrawOp> calls; ///< every texture among them held (`owned`), so none can change its address
    TexturePtr layer;          ///< the target the calls are drawn into, kept for its size
    std::vector<Uint32> pixels;
    std::shared_ptr<SDL_Texture> result;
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

    // What the object draws, in the layer's pixels.
    std::vector<DrawOp> calls;
    {
        RenderContext inner(renderer, context.rendererLife(), context.log(), rw, rh, context.density(), context.now(),
                            calls);
        draw(inner, toLayer, 1);
    }
    if (!m_maskCache)
        m_maskCache = std::make_shared<MaskCache>();
    MaskCache& cache = *m_maskCache;
    const SDL_Rect at{rx, ry, rw, rh};
    const std::array<float, 10> geometry{toLayer.a,  toLayer.b, toLayer.c, toLayer.d,  toLayer.tx,
                                         toLayer.ty, maskX,     maskY,     maskScaleX, maskScaleY};
    const bool samePlace = cache.mask == mask.get() && cache.geometry == geometry && cache.at.x == at.x &&
                           cache.at.y == at.y && cache.at.w == at.w && cache.at.h == at.h;
    const bool allHeld =
        std::all_of(calls.begin(), calls.end(), [](const DrawOp& op) { return !op.texture || op.owned; });
    if (samePlace && allHeld && cache.result && sameCalls(calls, cache.calls)) {
        context.drawLayer(cache.result, at, shownAlpha);
        return;
    }

    if (!cache.layer || cache.at.w != rw || cache.at.h != rh) {
        cache.layer =
            guardedTexture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, rw, rh),
                           context.rendererLife());
        if (!cache.layer)
            return;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, cache.layer.get());
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    for (const DrawOp& op : calls)
        op.run(renderer, op.clip);
    SDL_RenderSetClipRect(renderer, nullptr);
    std::vector<Uint32>& pixels = cache.pixels;
    pixels.resize(static_cast<std::size_t>(rw) * rh);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), rw * 4);
    SDL_SetRenderTarget(renderer, previous);
    context.applyClip();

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
        cache.coverage.assign(pixels.size(), 0);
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
    }
    cache.at = at;

    for (std::size_t i = 0; i < pixels.size(); ++i) {
        Uint32& p = pixels[i];
        const Uint32 a = p >> 24;
        if (a == 0)
            continue;
        const Uint32 shown = cache.coverage[i];
        if (a == 255) { // opaque: nothing to undo
            p = (shown << 24) | (p & 0xffffff);
            continue;
        }
        // Drawing over a clear layer left the colours multiplied by their opacity; undo that.
        const Uint32 r = std::min<Uint32>(255, ((p >> 16) & 255) * 255 / a);
        const Uint32 g = std::min<Uint32>(255, ((p >> 8) & 255) * 255 / a);
        const Uint32 b = std::min<Uint32>(255, (p & 255) * 255 / a);
        p = ((a * shown / 255) << 24) | (r << 16) | (g << 8) | b;
    }

    // A new texture each time the picture changes: the composer tells frames apart by their textures.
    std::shared_ptr<SDL_Texture> result =
        guardedTexture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, rw, rh),
                       context.rendererLife());
    cache.result = nullptr;
    cache.calls.clear();
    if (!result)
        return;
    SDL_UpdateTexture(result.get(), nullptr, pixels.data(), rw * 4);
    cache.result = result;
    if (allHeld)
        cache.calls = std::move(calls);
    context.drawLayer(std::move(result), at, shownAlpha);
}

} // namespace engine
