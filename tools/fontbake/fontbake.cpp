// fontbake: renders a TrueType face into the game's bitmap font, one definition and one glyph sheet per density.
//
//   fontbake --font Quicksand-Bold.ttf --out DIR [--name quicksandBold]
//
// writes DIR/NAME.json, NAME@2x.json, NAME@4x.json and NAME.png, NAME@2x.png, NAME@4x.png.
// A definition holds `info`, `frames`, `mapping` and `kernings`. The output is a pure function of the
// font file: same font, same bytes.
//
// Metrics: the face is rendered at 17 px per em per density step (17, 34, 68 px); the pen advances are
// designed once at 1x (taken from the finest rendering) and multiplied by the density, so a text measures
// the same in content units on every device of one shape. Every glyph rectangle carries a 1 px transparent
// margin so linear sampling never bleeds a neighbour in.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFirstCode = 32;
constexpr int kLastCode = 126;
constexpr int kPixelsPerEm = 17; // at 1x; the line height equals the em
constexpr int kMargin = 1;       // transparent border around every glyph rectangle, sheet pixels
constexpr int kGap = 1;          // extra space between rectangles on the sheet

struct Density
{
    std::string suffix;
    int factor;
    int lineHeight;
    int base;
};

// The base of @4x is 47, not 48: it is the value the layout data has always carried.
const Density kDensities[] = {{"", 1, 17, 12}, {"@2x", 2, 34, 24}, {"@4x", 4, 68, 47}};

// Pairs that read too loose in this face at console size: T before round lower case, Y around
// commas and full stops, slashes. All tighten by one 1x pixel.
const char* const kKerningPairs[] = {"47,47",  "84,111", "84,100", "47,74", "84,101", "84,113",
                                     "84,103", "55,47",  "44,89",  "46,89", "89,44",  "89,46",
                                     "76,89",  "89,74",  "84,97",  "84,99", "86,65"};

struct SurfaceDeleter
{
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct FontDeleter
{
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontDeleter>;

struct Glyph
{
    int code = 0;
    Surface image; // trimmed ink plus margin; empty for glyphs without ink
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
    int x = 0; // place on the sheet
    int y = 0;
};

int alphaAt(const SDL_Surface* s, int x, int y)
{
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
    return a;
}

// Renders one character and cuts it to its ink. Returns false when the font has no such glyph.
bool renderGlyph(TTF_Font* font, const Density& density, int code, Glyph& glyph)
{
    glyph.code = code;
    if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(code)))
        return false;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, static_cast<Uint32>(code), &minx, &maxx, &miny, &maxy, &advance);
    if (code == ' ') {
        glyph.yoffset = density.base + density.factor;
        return true;
    }
    const char text[2] = {static_cast<char>(code), 0};
    Surface raw(TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255}));
    if (!raw)
        return false;
    Surface rgba(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!rgba)
        return false;
    int left = rgba->w, top = rgba->h, right = -1, bottom = -1;
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alphaAt(rgba.get(), x, y) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    SDL_UnlockSurface(rgba.get());
    if (right < 0)
        return true; // no ink: advances but draws nothing

    // The line is rendered with its pen at x = max(0, -minx) and its baseline at the font's ascent.
    const int penX = std::max(0, -minx);
    const int baseline = TTF_FontAscent(font);
    const int w = right - left + 1 + 2 * kMargin;
    const int h = bottom - top + 1 + 2 * kMargin;
    glyph.image.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!glyph.image)
        return false;
    SDL_FillRect(glyph.image.get(), nullptr, 0x00FFFFFF);
    SDL_SetSurfaceBlendMode(rgba.get(), SDL_BLENDMODE_NONE);
    SDL_Rect from{left, top, right - left + 1, bottom - top + 1};
    SDL_Rect to{kMargin, kMargin, from.w, from.h};
    SDL_BlitSurface(rgba.get(), &from, glyph.image.get(), &to);
    glyph.xoffset = left - penX - kMargin;
    glyph.yoffset = top - baseline + density.base - kMargin;
    return true;
}

// Shelf packing in code order; rows of a fixed width. Returns the sheet height.
int pack(std::vector<Glyph>& glyphs, int sheetWidth)
{
    int x = kGap, y = kGap, rowHeight = 0;
    for (auto& g : glyphs) {
        const int w = g.image ? g.image->w : 0;
        const int h = g.image ? g.image->h : 0;
        if (x + w + kGap > sheetWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        g.x = x;
        g.y = y;
        x += w + kGap;
        rowHeight = std::max(rowHeight, h);
    }
    return y + rowHeight + kGap;
}

bool writeSheet(const std::vector<Glyph>& glyphs, int width, int height, const std::string& path)
{
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!sheet)
        return false;
    SDL_FillRect(sheet.get(), nullptr, 0x00FFFFFF);
    for (const auto& g : glyphs) {
        if (!g.image)
            continue;
        SDL_SetSurfaceBlendMode(g.image.get(), SDL_BLENDMODE_NONE);
        SDL_Rect to{g.x, g.y, g.image->w, g.image->h};
        SDL_BlitSurface(g.image.get(), nullptr, sheet.get(), &to);
    }
    return IMG_SavePNG(sheet.get(), path.c_str()) == 0;
}

nlohmann::ordered_json definition(const std::vector<Glyph>& glyphs, const Density& density)
{
    nlohmann::ordered_json def;
    def["info"] = {{"lineHeight", density.lineHeight}, {"base", density.base}, {"fontface", "Quicksand"}};
    auto frames = nlohmann::ordered_json::array();
    auto mapping = nlohmann::ordered_json::object();
    for (const auto& g : glyphs) {
        const int w = g.image ? g.image->w : 0;
        const int h = g.image ? g.image->h : 0;
        frames.push_back({{"id", g.code},
                          {"x", g.x},
                          {"y", g.y},
                          {"width", w},
                          {"height", h},
                          {"sourceX", 0},
                          {"sourceY", 0},
                          {"sourceWidth", w},
                          {"sourceHeight", h},
                          {"xadvance", g.xadvance},
                          {"xoffset", g.xoffset},
                          {"yoffset", g.yoffset}});
        mapping[std::to_string(g.code)] = static_cast<int>(frames.size());
    }
    def["frames"] = std::move(frames);
    def["mapping"] = std::move(mapping);
    auto kernings = nlohmann::ordered_json::object();
    for (const char* pair : kKerningPairs)
        kernings[pair] = -density.factor;
    def["kernings"] = std::move(kernings);
    return def;
}

// Pen advances in 1x pixels, rounded from the finest rendering.
std::vector<int> designAdvances(const std::string& fontPath)
{
    const int finest = kDensities[std::size(kDensities) - 1].factor;
    Font font(TTF_OpenFont(fontPath.c_str(), kPixelsPerEm * finest));
    std::vector<int> advances(kLastCode + 1, 0);
    if (!font)
        return {};
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        int minx, maxx, miny, maxy, advance = 0;
        if (TTF_GlyphMetrics32(font.get(), static_cast<Uint32>(code), &minx, &maxx, &miny, &maxy, &advance) == 0)
            advances[code] = static_cast<int>(std::lround(static_cast<double>(advance) / finest));
    }
    return advances;
}

bool bake(const std::string& fontPath, const std::string& outDir, const std::string& name)
{
    const std::vector<int> advances = designAdvances(fontPath);
    if (advances.empty()) {
        std::fprintf(stderr, "FONTBAKE: cannot open font \"%s\": %s\n", fontPath.c_str(), TTF_GetError());
        return false;
    }
    for (const auto& density : kDensities) {
        Font font(TTF_OpenFont(fontPath.c_str(), kPixelsPerEm * density.factor));
        if (!font) {
            std::fprintf(stderr, "FONTBAKE: cannot open font \"%s\": %s\n", fontPath.c_str(), TTF_GetError());
            return false;
        }
        std::vector<Glyph> glyphs;
        for (int code = kFirstCode; code <= kLastCode; ++code) {
            Glyph g;
            if (!renderGlyph(font.get(), density, code, g)) {
                std::fprintf(stderr, "FONTBAKE: the font has no glyph for code %d; it stays unmapped\n", code);
                continue;
            }
            g.xadvance = advances[code] * density.factor;
            glyphs.push_back(std::move(g));
        }
        const int sheetWidth = 256 * density.factor;
        const int sheetHeight = pack(glyphs, sheetWidth);
        const std::string base = outDir + "/" + name + density.suffix;
        if (!writeSheet(glyphs, sheetWidth, sheetHeight, base + ".png")) {
            std::fprintf(stderr, "FONTBAKE: cannot write \"%s.png\": %s\n", base.c_str(), SDL_GetError());
            return false;
        }
        std::ofstream out(base + ".json", std::ios::binary | std::ios::trunc);
        out << definition(glyphs, density).dump(1) << '\n';
        if (!out) {
            std::fprintf(stderr, "FONTBAKE: cannot write \"%s.json\"\n", base.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string fontPath, outDir, name = "quicksandBold";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--font")
            fontPath = argv[i + 1];
        else if (option == "--out")
            outDir = argv[i + 1];
        else if (option == "--name")
            name = argv[i + 1];
    }
    if (fontPath.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: fontbake --font FILE.ttf --out DIR [--name quicksandBold]\n");
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "FONTBAKE: %s\n", TTF_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    const bool ok = bake(fontPath, outDir, name);
    IMG_Quit();
    TTF_Quit();
    return ok ? 0 : 1;
}
