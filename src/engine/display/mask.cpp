// Masks: the object is drawn alone into a layer the size of its box on screen, the layer's
// opacity is multiplied by the mask's brightness on the CPU, and the layer is drawn in its place.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/display/displayObject.hpp"
#include "engine/display/group.hpp"
#include "engine/display/renderContext.hpp"
#include "engine/display/texture.hpp"

namespace engine {

void DisplayObject::renderMasked(RenderContext& context, const Affine& toPixels, float alpha)
{
    SDL_Surface* maskPixels = mask->pixels();
    const Bounds box = localBounds();
    const Bounds onScreen = toPixels.apply(box).intersect(context.clip());
    if (!maskPixels || onScreen.isEmpty())
        return;
    const int rx = static_cast<int>(std::floor(onScreen.xMin)), ry = static_cast<int>(std::floor(onScreen.yMin));
    const int rw = static_cast<int>(std::ceil(onScreen.xMax)) - rx, rh = static_cast<int>(std::ceil(onScreen.yMax)) - ry;
    if (rw <= 0 || rh <= 0)
        return;
    SDL_Renderer* renderer = context.renderer();
    TexturePtr layer{SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, rw, rh)};
    if (!layer)
        return;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, layer.get());
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    const Affine toLayer = Affine::translation(float(-rx), float(-ry)) * toPixels;
    {
        RenderContext inner(renderer, context.rendererLife(), context.log(), rw, rh, context.density(), context.now());
        draw(inner, toLayer, 1);
    }
    std::vector<Uint32> pixels(static_cast<std::size_t>(rw) * rh);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), rw * 4);
    SDL_SetRenderTarget(renderer, previous);
    context.applyClip();

    // Layer pixel -> object's local units -> mask pixel. The map is affine, so it is folded into one
    // step per pixel and one per row: the loop below runs over every pixel of the layer each frame.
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
    SDL_LockSurface(maskPixels);
    const auto* maskBase = static_cast<const Uint8*>(maskPixels->pixels);
    for (int py = 0; py < rh; ++py) {
        const float cy = py + 0.5f;
        const float rowX = xc * cy + xt + xa * 0.5f, rowY = yd * cy + yt + yb * 0.5f;
        Uint32* row = pixels.data() + static_cast<std::size_t>(py) * rw;
        for (int px = 0; px < rw; ++px) {
            Uint32& p = row[px];
            const Uint32 a = p >> 24;
            if (a == 0)
                continue;
            const float mx = rowX + xa * px, my = rowY + yb * px;
            Uint32 shown = 0;
            if (mx >= 0 && my >= 0 && mx < maskW && my < maskH) {
                const Uint32 m =
                    reinterpret_cast<const Uint32*>(maskBase + static_cast<int>(my) * maskPixels->pitch)[int(mx)];
                const Uint32 lum = (((m >> 16) & 255) * 77 + ((m >> 8) & 255) * 150 + (m & 255) * 29) >> 8;
                shown = lum * (m >> 24) / 255;
            }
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
    }
    SDL_UnlockSurface(maskPixels);

    std::shared_ptr<SDL_Texture> result = guardedTexture(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, rw, rh), context.rendererLife());
    if (!result)
        return;
    SDL_UpdateTexture(result.get(), nullptr, pixels.data(), rw * 4);
    context.drawLayer(std::move(result), SDL_Rect{rx, ry, rw, rh},
                      static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255)));
}

} // namespace engine
