#include "engine/display/texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/display/decoder.hpp"
#include "engine/log.hpp"

namespace engine {

void detail::SdlTextureDeleter::operator()(SDL_Texture* texture) const
{
    if (!guarded) {
        SDL_DestroyTexture(texture);
        return;
    }
    if (const auto life = renderer.lock()) {
        // The token is always a RendererLife (see Video); it is ours to note in.
        const_cast<RendererLife*>(static_cast<const RendererLife*>(life.get()))->noteDestroyed(texture);
        SDL_DestroyTexture(texture);
    }
}

TexturePtr guardedTexture(SDL_Texture* texture, const std::weak_ptr<const void>& rendererLife)
{
    return TexturePtr{texture, detail::SdlTextureDeleter{rendererLife, true}};
}

void detail::SdlSurfaceDeleter::operator()(SDL_Surface* surface) const
{
    SDL_FreeSurface(surface);
}

void detail::SdlRendererDeleter::operator()(SDL_Renderer* renderer) const
{
    SDL_DestroyRenderer(renderer);
}

void detail::SdlWindowDeleter::operator()(SDL_Window* window) const
{
    SDL_DestroyWindow(window);
}

namespace {

constexpr std::size_t kFilteredCopies = 4;
// Scaled copies kept per texture: a scrolling picture alternates between two pixel widths as its edges
// round, and a sheet (a font's glyphs) has a copy per frame drawn; together at most a few times the
// texture's own pixels.
constexpr std::size_t kScaledCopies = 512;
constexpr long long kScaledShare = 3;
constexpr long long kScaledSpare = 256 * 256;
constexpr std::size_t kAskedSizes = 64;
/// Times the full-size picture may be decoded again after it went before it is kept for good.
constexpr int kDecodesBeforeKeeping = 2;

TexturePtr makeTexture(SDL_Renderer* renderer, const std::weak_ptr<const void>& life, SDL_Surface* pixels,
                       Sampling sampling)
{
    TexturePtr texture = guardedTexture(SDL_CreateTextureFromSurface(renderer, pixels), life);
    if (texture) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(),
                                sampling == Sampling::nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    return texture;
}

// The parameter rounded finely enough that an animation looks smooth, coarsely enough that a
// 4-second fade makes about a hundred copies rather than one per frame.
std::int64_t stepOf(const Filter& f)
{
    switch (f.kind) {
    case FilterKind::desaturate:
        return std::lround(std::clamp(f.intensity, 0.0f, 1.0f) * 100);
    case FilterKind::exposure:
        return std::lround(f.exposure * 32);
    case FilterKind::hue:
        return ((std::lround(f.angle) % 360) + 360) % 360;
    case FilterKind::linearWipe: {
        const std::int64_t progress = std::lround(std::clamp(f.progress, 0.0f, 1.0f) * 200);
        const std::int64_t smooth = std::lround(std::clamp(f.smoothness, 0.0f, 1.0f) * 100);
        const std::int64_t direction = std::lround(std::atan2(f.directionY, f.directionX) * 100) + 1000;
        return progress + 1000 * (smooth + 1000 * direction);
    }
    default:
        return 0;
    }
}

Uint8 byte(float v)
{
    return static_cast<Uint8>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

void applyToPixels(SDL_Surface* s, const Filter& f)
{
    const int w = s->w, h = s->h;
    // Hue rotation matrix (luminance-preserving), or the wipe's geometry.
    float m[9] = {};
    const float c = std::cos(f.angle * 3.14159265f / 180), sn = std::sin(f.angle * 3.14159265f / 180);
    m[0] = 0.213f + 0.787f * c - 0.213f * sn;
    m[1] = 0.715f - 0.715f * c - 0.715f * sn;
    m[2] = 0.072f - 0.072f * c + 0.928f * sn;
    m[3] = 0.213f - 0.213f * c + 0.143f * sn;
    m[4] = 0.715f + 0.285f * c + 0.140f * sn;
    m[5] = 0.072f - 0.072f * c - 0.283f * sn;
    m[6] = 0.213f - 0.213f * c - 0.787f * sn;
    m[7] = 0.715f - 0.715f * c + 0.715f * sn;
    m[8] = 0.072f + 0.928f * c + 0.072f * sn;
    const float gain = std::exp2(f.exposure);
    const float desat = std::clamp(f.intensity, 0.0f, 1.0f);
    // The wipe runs t from 0 to 1 across the picture along its direction.
    float dx = f.directionX, dy = f.directionY;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-6f) {
        dx = 1;
        dy = 0;
    } else {
        dx /= len;
        dy /= len;
    }
    const float tMin = std::min(0.0f, dx) + std::min(0.0f, dy);
    const float tSpan = std::max(1e-6f, std::fabs(dx) + std::fabs(dy));
    const float smooth = std::clamp(f.smoothness, 0.0f, 1.0f);
    const float progress = std::clamp(f.progress, 0.0f, 1.0f);

    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        const float v = (y + 0.5f) / h;
        for (int x = 0; x < w; ++x) {
            const Uint32 p = row[x];
            float a = float(p >> 24), r = float((p >> 16) & 255), g = float((p >> 8) & 255), b = float(p & 255);
            switch (f.kind) {
            case FilterKind::desaturate: {
                const float lum = 0.299f * r + 0.587f * g + 0.114f * b;
                r += (lum - r) * desat;
                g += (lum - g) * desat;
                b += (lum - b) * desat;
                break;
            }
            case FilterKind::exposure:
                r *= gain;
                g *= gain;
                b *= gain;
                break;
            case FilterKind::hue: {
                const float nr = m[0] * r + m[1] * g + m[2] * b;
                const float ng = m[3] * r + m[4] * g + m[5] * b;
                const float nb = m[6] * r + m[7] * g + m[8] * b;
                r = nr;
                g = ng;
                b = nb;
                break;
            }
            case FilterKind::linearWipe: {
                const float u = (x + 0.5f) / w;
                const float t = ((u * dx + v * dy) - tMin) / tSpan;
                float shown;
                if (smooth <= 0)
                    shown = t <= progress ? 1.0f : 0.0f;
                else
                    shown = std::clamp((progress * (1 + smooth) - t) / smooth, 0.0f, 1.0f);
                a *= shown;
                break;
            }
            default:
                break;
            }
            row[x] = (Uint32(byte(a)) << 24) | (Uint32(byte(r)) << 16) | (Uint32(byte(g)) << 8) | byte(b);
        }
    }
    SDL_UnlockSurface(s);
}

bool isColourFilter(FilterKind kind)
{
    return kind == FilterKind::desaturate || kind == FilterKind::exposure || kind == FilterKind::hue ||
           kind == FilterKind::linearWipe;
}

} // namespace

Texture::Texture(SDL_Renderer* renderer, std::weak_ptr<const void> rendererLife, SurfacePtr pixels, float density,
                 Sampling sampling, std::string path, bool keepPixels)
    : m_rendererLife(std::move(rendererLife)), m_renderer(renderer), m_density(density > 0 ? density : 1),
      m_sampling(sampling), m_path(std::move(path))
{
    if (!pixels)
        return;
    m_pixelWidth = pixels->w;
    m_pixelHeight = pixels->h;
    m_opaque = everyPixelOpaque(pixels.get());
    if (renderer)
        m_texture = makeTexture(renderer, m_rendererLife, pixels.get(), sampling);
    if (keepPixels || !renderer)
        m_pixels = std::move(pixels);
}

Texture::Texture(SDL_Renderer* renderer, std::weak_ptr<const void> rendererLife, std::string path, int pixelWidth,
                 int pixelHeight, float density, Sampling sampling, Log& log)
    : m_rendererLife(std::move(rendererLife)), m_renderer(renderer), m_fromFile(renderer != nullptr), m_log(&log),
      m_pixelWidth(pixelWidth), m_pixelHeight(pixelHeight), m_density(density > 0 ? density : 1), m_sampling(sampling),
      m_path(std::move(path))
{
}

Texture::~Texture() = default;

SurfacePtr Texture::decode(bool* opaque)
{
    if (auto job = std::move(m_job))
        return job->take(opaque);
    return Decoder::decodeFile(m_path, opaque);
}

SDL_Surface* Texture::pixels()
{
    m_pixelsOnTrial = false; // asked for: they stay
    if (m_pixels || m_path.empty())
        return m_pixels.get();
    m_pixels = decode();
    return m_pixels.get();
}

std::shared_ptr<SDL_Texture> Texture::original()
{
    if (m_texture || !m_fromFile || m_failed || m_rendererLife.expired())
        return m_texture;
    // Kept pixels (a filter or an outline asked for them) serve; else the file is read for this alone.
    SurfacePtr loaded;
    SDL_Surface* source = m_pixels.get();
    bool opaque = false;
    if (source) {
        opaque = m_pixelsOnTrial ? m_opaque : everyPixelOpaque(source);
    } else {
        loaded = decode(&opaque); // told where it was decoded, perhaps on the decoder's thread
        source = loaded.get();
    }
    if (source && (source->w != m_pixelWidth || source->h != m_pixelHeight))
        source = nullptr; // the file changed under us: its header no longer matches what was measured
    if (source) {
        m_opaque = opaque;
        m_texture = makeTexture(m_renderer, m_rendererLife, source, m_sampling);
    }
    // Needed again after it went (a zoom, a part, a filter, a second size): decoded again. A picture that
    // scrolls on fractions of a pixel is drawn at two widths, one pixel apart: once both copies exist it
    // may go again. Needed a second time after that, it stays, until the window's size changes.
    if (m_dropped && source)
        ++m_decodedAgain;
    if (m_texture && m_pixelsOnTrial) {
        m_pixels.reset(); // they made the first copy and the full-size picture now; nothing else asked
        m_pixelsOnTrial = false;
    }
    if (!m_texture)
        undecodable();
    return m_texture;
}

void Texture::undecodable()
{
    m_failed = true;
    if (m_log)
        m_log->error("ENGINE: Could not decode the image \"" + m_path + "\"; it draws nothing.");
}

std::shared_ptr<SDL_Texture> Texture::scaledFromFile(SDL_Renderer* renderer, const SDL_Rect& part, int w, int h)
{
    const bool whole = part.x == 0 && part.y == 0 && part.w == m_pixelWidth && part.h == m_pixelHeight;
    if (!renderer || !whole || w <= 0 || h <= 0 || !m_fromFile || m_texture || m_pixels || m_failed || m_dropped ||
        !m_scaled.empty() || m_sampling != Sampling::linear || m_rendererLife.expired())
        return nullptr;
    // The software renderer's scaled copy is SDL_SoftStretchLinear over the picture's own pixels; done here
    // on the decoded pixels, it is the same copy without the full-size picture first. Other renderers
    // scale on the GPU and keep their way.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "software") != 0)
        return nullptr;
    bool opaque = false;
    SurfacePtr loaded = decode(&opaque);
    if (!loaded || loaded->w != m_pixelWidth || loaded->h != m_pixelHeight) {
        undecodable();
        return nullptr;
    }
    m_opaque = opaque;
    TexturePtr copy = guardedTexture(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h), m_rendererLife);
    void* into = nullptr;
    int pitch = 0;
    bool drawn = copy && SDL_LockTexture(copy.get(), nullptr, &into, &pitch) == 0;
    if (drawn) {
        // The software renderer hands out the texture's own pixels: the copy is scaled straight into them.
        SurfacePtr target{SDL_CreateRGBSurfaceWithFormatFrom(into, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888)};
        SDL_Rect from = part;
        drawn = target && SDL_SoftStretchLinear(loaded.get(), &from, target.get(), nullptr) == 0;
        SDL_UnlockTexture(copy.get());
    }
    // Kept either way: a failed copy leaves the usual path the pixels without decoding them again.
    m_pixels = std::move(loaded);
    m_pixelsOnTrial = true;
    if (!drawn)
        return nullptr;
    SDL_SetTextureBlendMode(copy.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(copy.get(), SDL_ScaleModeLinear);
    keepScaled(ScaledKey{this, part.x, part.y, part.w, part.h, w, h, {}}, std::move(copy));
    return m_scaled.front().texture;
}

bool Texture::drawsPlain(const Filter& filter)
{
    if (!isColourFilter(filter.kind))
        return true;
    // The identities need no copy.
    return (filter.kind == FilterKind::desaturate || filter.kind == FilterKind::exposure ||
            filter.kind == FilterKind::hue) &&
           stepOf(filter) == 0;
}

std::size_t Texture::ScaledKeyHash::operator()(const ScaledKey& k) const
{
    std::size_t h = std::hash<const void*>{}(k.source);
    auto mix = [&h](int v) { h ^= std::size_t(unsigned(v)) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height})
        mix(v);
    for (int v : k.quad)
        mix(v);
    return h;
}

std::shared_ptr<SDL_Texture> Texture::findScaled(const ScaledKey& key)
{
    // Most pictures are drawn at one size: the copy used last, at the front, is the one asked for.
    if (!m_scaled.empty() && m_scaled.front().key == key)
        return m_scaled.front().texture;
    const auto at = m_scaledAt.find(key);
    if (at == m_scaledAt.end())
        return nullptr;
    m_scaled.splice(m_scaled.begin(), m_scaled, at->second);
    return m_scaled.front().texture;
}

std::shared_ptr<SDL_Texture> Texture::keptScaled(const SDL_Rect& part, int w, int h)
{
    auto kept = findScaled(ScaledKey{this, part.x, part.y, part.w, part.h, w, h, {}});
    if (kept && m_pixelsOnTrial) {
        // Drawn at the size of its first copy again: the pixels that made it go, as the full-size picture
        // goes once its copy exists.
        m_pixels.reset();
        m_pixelsOnTrial = false;
        m_dropped = true;
    }
    return kept;
}

std::shared_ptr<SDL_Texture> Texture::filtered(SDL_Renderer* renderer, const Filter& filter)
{
    if (drawsPlain(filter))
        return original();
    if (!isValid())
        return nullptr;
    const std::int64_t step = stepOf(filter);
    for (auto it = m_filtered.begin(); it != m_filtered.end(); ++it) {
        if (it->kind == filter.kind && it->step == step) {
            m_filtered.splice(m_filtered.begin(), m_filtered, it);
            return m_filtered.front().texture;
        }
    }
    SDL_Surface* source = pixels();
    if (!source)
        return original();
    SurfacePtr copy{SDL_DuplicateSurface(source)};
    if (!copy)
        return original();
    // Computed at the rounded value, so a cached copy is the same whichever frame made it.
    Filter rounded = filter;
    switch (filter.kind) {
    case FilterKind::desaturate:
        rounded.intensity = float(step) / 100;
        break;
    case FilterKind::exposure:
        rounded.exposure = float(step) / 32;
        break;
    case FilterKind::hue:
        rounded.angle = float(step);
        break;
    default:
        rounded.progress = std::lround(std::clamp(filter.progress, 0.0f, 1.0f) * 200) / 200.0f;
        break;
    }
    applyToPixels(copy.get(), rounded);
    TexturePtr texture = makeTexture(renderer, m_rendererLife, copy.get(), m_sampling);
    if (!texture)
        return original();
    m_filtered.push_front({filter.kind, step, std::move(texture)});
    if (m_filtered.size() > kFilteredCopies) {
        // Scaled copies of the copy that goes must go with it: a new texture may get its address.
        SDL_Texture* gone = m_filtered.back().texture.get();
        for (auto it = m_scaled.begin(); it != m_scaled.end();) {
            if (it->key.source != gone) {
                ++it;
                continue;
            }
            m_scaledPixels -= it->pixels;
            m_scaledAt.erase(it->key);
            it = m_scaled.erase(it);
        }
        m_asked.remove_if([gone](const ScaledKey& k) { return k.source == gone; });
        m_filtered.pop_back();
    }
    return m_filtered.front().texture;
}

std::shared_ptr<SDL_Texture> Texture::scaled(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& part, int w,
                                             int h, bool& made)
{
    const ScaledKey key{keyOf(source), part.x, part.y, part.w, part.h, w, h, {}};
    const bool wholeScale = part.w > 0 && part.h > 0 && w % part.w == 0 && h % part.h == 0;
    if (m_sampling == Sampling::nearest && !wholeScale)
        return copyFor(renderer, source, key, made, [&] { return sharpCopy(renderer, source, part, w, h); });
    return copyFor(renderer, source, key, made, [&] {
        // A straight copy through the renderer's scaler: the same pixels a scaled draw would blend.
        return SDL_RenderCopy(renderer, source, &part, nullptr) == 0;
    });
}

bool Texture::sharpCopy(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& part, int w, int h)
{
    // Pixel art at a scale that is not whole: nearest sampling alone would draw some of its pixels one
    // screen pixel wide and others two, and drop whole rows below 1:1. Enlarged first by the whole factor
    // that reaches the size, every pixel alike, and then smoothed down to the size, each stroke keeps its
    // weight and place and only its edges soften.
    const int fx = std::max(1, (w + part.w - 1) / part.w), fy = std::max(1, (h + part.h - 1) / part.h);
    TexturePtr large = guardedTexture(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, part.w * fx, part.h * fy),
        m_rendererLife);
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (!large || SDL_SetRenderTarget(renderer, large.get()) != 0)
        return SDL_RenderCopy(renderer, source, &part, nullptr) == 0;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureScaleMode(source, SDL_ScaleModeNearest);
    const bool enlarged = SDL_RenderCopy(renderer, source, &part, nullptr) == 0;
    SDL_SetRenderTarget(renderer, target);
    if (!enlarged)
        return SDL_RenderCopy(renderer, source, &part, nullptr) == 0;
    SDL_SetTextureBlendMode(large.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(large.get(), SDL_ScaleModeLinear);
    return SDL_RenderCopy(renderer, large.get(), nullptr, nullptr) == 0;
}

std::shared_ptr<SDL_Texture> Texture::turned(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& part,
                                             const SDL_Vertex (&quad)[4], int w, int h, bool& made)
{
    ScaledKey key{keyOf(source), part.x, part.y, part.w, part.h, w, h, {}};
    for (int i = 0; i < 4; ++i) {
        key.quad[2 * i] = static_cast<int>(std::lround(quad[i].position.x * 64));
        key.quad[2 * i + 1] = static_cast<int>(std::lround(quad[i].position.y * 64));
    }
    return copyFor(renderer, source, key, made, [&] {
        static const int indices[6] = {0, 1, 2, 0, 2, 3};
        return SDL_RenderGeometry(renderer, source, quad, 4, indices, 6) == 0;
    });
}

template <class Draw>
std::shared_ptr<SDL_Texture> Texture::copyFor(SDL_Renderer* renderer, SDL_Texture* source, const ScaledKey& key,
                                              bool& made, Draw draw)
{
    made = false;
    if (!renderer || !source || key.width <= 0 || key.height <= 0)
        return nullptr;
    if (auto kept = findScaled(key))
        return kept;
    const auto asked = std::find(m_asked.begin(), m_asked.end(), key);
    if (asked == m_asked.end()) {
        m_asked.push_front(key);
        if (m_asked.size() > kAskedSizes)
            m_asked.pop_back();
        return nullptr;
    }
    m_asked.erase(asked);
    const int w = key.width, h = key.height;
    TexturePtr copy = guardedTexture(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h), m_rendererLife);
    if (!copy)
        return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, copy.get()) != 0)
        return nullptr;
    made = true;
    // The source's own pixels and opacity, over nothing.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    const bool drawn = draw();
    SDL_SetRenderTarget(renderer, previous);
    SDL_RenderSetClipRect(renderer, nullptr);
    if (!drawn)
        return nullptr;
    SDL_SetTextureBlendMode(copy.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(copy.get(), m_sampling == Sampling::nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    keepScaled(key, std::move(copy));
    // The whole picture now has a copy at the size it is drawn at: the full-size pixels may go. They come
    // back from the file if a part, a filter, a turn or another size needs them.
    const bool whole =
        key.x == 0 && key.y == 0 && key.w == m_pixelWidth && key.h == m_pixelHeight && key.quad == std::array<int, 8>{};
    if (whole && m_fromFile && key.source == this && m_decodedAgain < kDecodesBeforeKeeping) {
        m_texture.reset();
        m_dropped = true;
    }
    return m_scaled.front().texture;
}

void Texture::keepScaled(const ScaledKey& key, TexturePtr copy)
{
    const long long pixels = static_cast<long long>(key.width) * key.height;
    m_scaled.push_front({key, std::move(copy), pixels});
    m_scaledAt[key] = m_scaled.begin();
    m_scaledPixels += pixels;
    const long long budget = kScaledShare * m_pixelWidth * m_pixelHeight + kScaledSpare;
    // The last two stay whatever they cost: a picture on fractions of a pixel is drawn at two widths, and
    // with one copy each width would make its copy anew (a scrolling backdrop's two tiles, every frame).
    while (m_scaled.size() > 2 && (m_scaled.size() > kScaledCopies || m_scaledPixels > budget)) {
        m_scaledPixels -= m_scaled.back().pixels;
        m_scaledAt.erase(m_scaled.back().key);
        m_scaled.pop_back();
    }
}

long long Texture::bytes() const
{
    long long pixels = m_scaledPixels + (m_texture ? static_cast<long long>(m_pixelWidth) * m_pixelHeight : 0);
    if (m_pixels)
        pixels += static_cast<long long>(m_pixels->w) * m_pixels->h;
    for (const auto& f : m_filtered)
        pixels += f.texture ? static_cast<long long>(m_pixelWidth) * m_pixelHeight : 0;
    return 4 * pixels + (m_job ? m_job->heldBytes() : 0);
}

void Texture::dropScaledCopies()
{
    m_scaled.clear();
    m_scaledAt.clear();
    m_asked.clear();
    m_scaledPixels = 0;
    m_dropped = false;
    m_decodedAgain = 0;
}

} // namespace engine
