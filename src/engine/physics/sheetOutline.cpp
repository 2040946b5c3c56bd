// Outlines of image-sheet frames: the pixels of the frame's rectangle, traced.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/display/image.hpp"
#include "engine/display/texture.hpp"
#include "engine/physics/world.hpp"

namespace engine::physics {

// Frames count from 1. The result is in the sheet's units, relative to the centre of the traced
// rectangle, and empty if the frame or its pixels are unavailable.
std::vector<Vec2> traceOutline(const ImageSheet& sheet, int frame, int coarseness)
{
    const auto& texture = sheet.texture();
    if (!texture || frame < 1 || frame > sheet.frameCount())
        return {};
    SDL_Surface* surface = texture->pixels();
    if (!surface || SDL_LockSurface(surface) != 0)
        return {};
    const float density = texture->density();
    const SheetFrame box = sheet.frame(frame);
    // density turns sheet units into surface pixels: at density 2, x 10 and width 20 become 20 and
    // 40. The origin is clamped first because the size limits depend on it, which keeps the reads
    // below inside the surface.
    const int x0 = std::clamp(static_cast<int>(std::lround(box.x * density)), 0, surface->w);
    const int y0 = std::clamp(static_cast<int>(std::lround(box.y * density)), 0, surface->h);
    const int w = std::clamp(static_cast<int>(std::lround(box.width * density)), 0, surface->w - x0);
    const int h = std::clamp(static_cast<int>(std::lround(box.height * density)), 0, surface->h - y0);
    // ARGB8888 words keep alpha in the top byte; the tracer reads alpha as the fourth byte of four.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t word;
            // Rows are stepped by pitch, since they may be padded.
            std::memcpy(
                &word, static_cast<const std::uint8_t*>(surface->pixels) + (y0 + y) * surface->pitch + (x0 + x) * 4, 4);
            rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = static_cast<std::uint8_t>(word >> 24);
        }
    SDL_UnlockSurface(surface);
    // Coarseness is scaled as well, so the same value simplifies equally in sheet units at any
    // density.
    std::vector<Vec2> outline = traceOutline(rgba.data(), w, h, std::max(1, static_cast<int>(coarseness * density)));
    for (auto& p : outline) {
        p.x /= density;
        p.y /= density;
    }
    return outline;
}

} // namespace engine::physics
