#pragma once

// Comparing two frames read back from the renderer.

#include <SDL.h>

namespace testsupport {

// How many pixels of two same-sized ARGB8888 frames differ in colour (alpha is not shown, so not counted).
inline int differingPixels(const SDL_Surface* a, const SDL_Surface* b)
{
    int count = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x)
            count += (ra[x] & 0xffffff) != (rb[x] & 0xffffff);
    }
    return count;
}

} // namespace testsupport
