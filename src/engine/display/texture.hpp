#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/filter.hpp"

struct SDL_Texture;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Vertex;

namespace engine {

/// How a texture is sampled when drawn larger or smaller than its pixels.
enum class Sampling { linear, nearest };

/// What the renderer's life token points at: the textures destroyed since the frame was last composed,
/// so that a texture made later at a gone one's address is not taken for it. Engine use.
struct RendererLife
{
    static constexpr std::size_t kKept = 4096; ///< past this many the frame is composed anew
    std::vector<const SDL_Texture*> destroyed;
    bool overflowed = false;
    void noteDestroyed(const SDL_Texture* texture)
    {
        if (destroyed.size() < kKept)
            destroyed.push_back(texture);
        else
            overflowed = true;
    }
};

namespace detail {
/// Textures that may outlive the renderer (the game can keep display objects past the engine) carry
/// the renderer's life token and are only destroyed while it lives; SDL frees the rest with it.
struct SdlTextureDeleter
{
    std::weak_ptr<const void> renderer;
    bool guarded = false;
    void operator()(SDL_Texture* texture) const;
};
struct SdlSurfaceDeleter
{
    void operator()(SDL_Surface* surface) const;
};
} // namespace detail
using TexturePtr = std::unique_ptr<SDL_Texture, detail::SdlTextureDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, detail::SdlSurfaceDeleter>;
/// A texture guarded by the renderer's life token (see SdlTextureDeleter).
TexturePtr guardedTexture(SDL_Texture* texture, const std::weak_ptr<const void>& rendererLife);

/// One picture in video memory, shared by every image, sprite and mask drawn from it.
/// Its content size is its pixel size divided by its density (2 for an "@2x" file).
/// An invalid texture (a file that could not be read) draws nothing and measures 0 x 0.
class Texture
{
  public:
    Texture() = default;
    /// Takes the pixels; `density` is pixels per content unit. `path` is kept for reloading and messages.
    Texture(SDL_Renderer* renderer, std::weak_ptr<const void> rendererLife, SurfacePtr pixels, float density,
            Sampling sampling, std::string path, bool keepPixels);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    bool isValid() const { return m_texture != nullptr; }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    float contentWidth() const { return m_pixelWidth / m_density; }
    float contentHeight() const { return m_pixelHeight / m_density; }
    float density() const { return m_density; }
    Sampling sampling() const { return m_sampling; }
    const std::string& path() const { return m_path; }

    // Engine use.
    SDL_Texture* sdl() const { return m_texture.get(); }
    /// The pixels in ARGB8888, read back from the file when they were not kept; null when unreadable.
    SDL_Surface* pixels();
    /// The texture with a colour filter or wipe applied, made once per (kind, rounded parameter)
    /// and kept for the last few values; the plain texture for other kinds.
    /// Held by the frame that draws it, so a copy dropped from the cache while the frame is recorded
    /// lives until the frame has been drawn.
    std::shared_ptr<SDL_Texture> filtered(SDL_Renderer* renderer, const Filter& filter);
    /// The memory the texture and its copies take, in bytes.
    long long bytes() const;
    /// When the display's cache last handed it out (its order of use). Engine use.
    std::uint64_t lastLoaded = 0;
    /// True when every pixel is fully opaque: drawn untinted by alpha, it needs no blending.
    bool isOpaque() const { return m_opaque; }
    /// `part` of `source` (this texture or one of its filtered copies) already scaled to w x h pixels by
    /// the renderer's own scaler, so drawing it 1:1 shows what a scaled draw would, without rescaling the
    /// picture every frame. Made the second time a size is asked for (an animated zoom asks each size
    /// once and keeps drawing scaled); the last few sizes are kept. Null when there is none yet.
    /// Leaves the renderer's target as it was but its clip cleared when it made one (`made`).
    std::shared_ptr<SDL_Texture> scaled(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& part, int w, int h,
                                        bool& made);
    /// `part` of `source` turned (or sheared) as `quad` places its corners, drawn into a w x h copy
    /// (the quad's positions are in the copy's pixels). Made, kept and dropped like scaled copies.
    std::shared_ptr<SDL_Texture> turned(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& part,
                                        const SDL_Vertex (&quad)[4], int w, int h, bool& made);
    /// Drops the scaled copies (the window changed size: the old sizes are not drawn again).
    void dropScaledCopies();

  private:
    struct FilteredCopy
    {
        FilterKind kind;
        std::int64_t step; ///< the parameter, rounded (and the wipe's other settings)
        std::shared_ptr<SDL_Texture> texture;
    };
    std::weak_ptr<const void> m_rendererLife;
    std::shared_ptr<SDL_Texture> m_texture;
    SurfacePtr m_pixels;
    std::list<FilteredCopy> m_filtered; ///< most recently used first
    struct ScaledKey
    {
        SDL_Texture* source;
        int x, y, w, h; ///< the part of the source
        int width, height;
        std::array<int, 8> quad; ///< a turned copy's corners in 1/64 pixels; zeros for a scaled one
        bool operator==(const ScaledKey&) const = default;
    };
    bool sharpCopy(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& part, int w, int h);
    template <class Draw>
    std::shared_ptr<SDL_Texture> copyFor(SDL_Renderer* renderer, const ScaledKey& key, bool& made, Draw draw);
    struct ScaledCopy
    {
        ScaledKey key;
        std::shared_ptr<SDL_Texture> texture;
        long long pixels;
    };
    std::list<ScaledCopy> m_scaled; ///< most recently used first
    std::list<ScaledKey> m_asked;   ///< sizes asked for once and not made yet, most recent first
    long long m_scaledPixels = 0;   ///< of all the scaled copies
    bool m_opaque = false;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    float m_density = 1;
    Sampling m_sampling = Sampling::linear;
    std::string m_path;
};

} // namespace engine
