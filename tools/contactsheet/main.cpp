// contactsheet [--columns N] OUT.png IN1.png IN2.png ...: the pictures in a grid of four (or N) columns, each
// fitted into 320 x 180 with its own shape kept, with a small gap, on a dark page. For paging through what an
// autoplay run looked like, or a screen at several window shapes.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr int kCellWidth = 320;
constexpr int kCellHeight = 180;
constexpr int kGap = 8;

struct SurfaceDeleter
{
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

} // namespace

int main(int argc, char** argv)
{
    int kColumns = 4;
    if (argc > 2 && std::string_view(argv[1]) == "--columns") {
        kColumns = std::max(1, std::atoi(argv[2]));
        argv += 2;
        argc -= 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: contactsheet [--columns N] OUT.png IN.png...\n");
        return 2;
    }
    const int count = argc - 2;
    const int rows = (count + kColumns - 1) / kColumns;
    const int width = kColumns * kCellWidth + (kColumns + 1) * kGap;
    const int height = rows * kCellHeight + (rows + 1) * kGap;
    Surface page{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!page) {
        std::fprintf(stderr, "CONTACTSHEET: cannot make a %d x %d page: %s\n", width, height, SDL_GetError());
        return 1;
    }
    SDL_FillRect(page.get(), nullptr, SDL_MapRGB(page->format, 24, 24, 28));
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        Surface picture{IMG_Load(argv[i + 2])};
        if (!picture) {
            std::fprintf(stderr, "CONTACTSHEET: cannot read %s: %s; its cell stays empty\n", argv[i + 2],
                         IMG_GetError());
            ++failures;
            continue;
        }
        SDL_Rect cell{kGap + (i % kColumns) * (kCellWidth + kGap), kGap + (i / kColumns) * (kCellHeight + kGap),
                      kCellWidth, kCellHeight};
        // A 4:3 or 21:9 frame keeps its shape: fitted into the cell and centred in it.
        const double fit = std::min(double(kCellWidth) / picture->w, double(kCellHeight) / picture->h);
        const int w = std::max(1, int(picture->w * fit)), h = std::max(1, int(picture->h * fit));
        cell = {cell.x + (kCellWidth - w) / 2, cell.y + (kCellHeight - h) / 2, w, h};
        // Linear filtering: a nearest-neighbour shrink drops thin strokes of small text.
        Surface same{SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
        if (!same || SDL_SoftStretchLinear(same.get(), nullptr, page.get(), &cell) != 0)
            SDL_BlitScaled(picture.get(), nullptr, page.get(), &cell);
    }
    if (IMG_SavePNG(page.get(), argv[1]) != 0) {
        std::fprintf(stderr, "CONTACTSHEET: cannot write %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
