#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display/filter.hpp"

struct SDL_Texture;
struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Window;
struct SDL_Rect;
struct SDL_Vertex;

namespace engine {

class DecodeJob;
class Log;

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
struct SdlRendererDeleter
{
    void operator()(SDL_Renderer* renderer) const;
};
struct SdlWindowDeleter
{
    void operator()(SDL_Window* window) const;
};
} // namespace detail
using TexturePtr = std::unique_ptr<SDL_Texture, detail::SdlTextureDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, detail::SdlSurfaceDeleter>;
/// A renderer destroys its textures with it: reset it only after the textures' life token (see Video).
using RendererPtr = std::unique_ptr<SDL_Renderer, detail::SdlRendererDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, detail::SdlWindowDeleter>;
/// A texture guarded by the renderer's life token (see SdlTextureDeleter).
TexturePtr guardedTexture(SDL_Texture* texture, const std::weak_ptr<const void>& rendererLife);

/// One picture in video memory, shared by every image, sprite and mask drawn from it.
/// Its content size is its pixel size divided by its density (2 for an "@2x" file).
/// An invalid texture (a file that could not be read) draws nothing and measures 0 x 0.
///
/// A picture from a file is decoded when it is first drawn, not when it is loaded (a headless run that
/// never draws never decodes), and its full-size pixels go again once a copy of the whole picture at the
/// size it is drawn at exists: they are decoded from the file again when something needs them (another
/// size after a resize, a filter, a part of the picture).
class Texture
{
  public:
    Texture() = default;
    /// Takes the pixels; `density` is pixels per content unit. `path` is kept for reloading and messages.
    Texture(SDL_Renderer* renderer, std::weak_ptr<const void> rendererLife, SurfacePtr pixels, float density,
            Sampling sampling, std::string path, bool keepPixels);
    /// A picture in a file, `pixelWidth` x `pixelHeight` as its header says, decoded when first needed.
    /// A file that then cannot be decoded prints one line to `log` and draws nothing.
    Texture(SDL_Renderer* renderer, std::weak_ptr<const void> rendererLife, std::string path, int pixelWidth,
            int pixelHeight, float density, Sampling sampling, Log& log);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    bool isValid() const { return m_texture != nullptr || (m_fromFile && !m_failed); }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    float contentWidth() const { return m_pixelWidth / m_density; }
    float contentHeight() const { return m_pixelHeight / m_density; }
    float density() const { return m_density; }
    Sampling sampling() const { return m_sampling; }
    const std::string& path() const { return m_path; }

    // Engine use.
    /// The full-size picture, decoded from the file when it is not in memory; null when it cannot be.
    std::shared_ptr<SDL_Texture> original();
    SDL_Texture* sdl() { return original().get(); }
    /// True when `filter` draws the picture as it is (filtered() would give the original).
    static bool drawsPlain(const Filter& filter);
    /// True when `source` is the full-size picture itself (not a filtered copy). Decodes nothing.
    bool isOriginal(const SDL_Texture* source) const { return source && source == m_texture.get(); }
    /// The copy of `part` of the full-size picture kept at w x h, if one is; decodes nothing.
    std::shared_ptr<SDL_Texture> keptScaled(const SDL_Rect& part, int w, int h);
    /// The pixels in ARGB8888, read back from the file when they were not kept; null when unreadable.
    SDL_Surface* pixels();
    /// The texture with a colour filter or wipe applied, made once per (kind, rounded parameter)
    /// and kept for the last few values; the plain texture for other kinds.
    /// Held by the frame that draws it, so a copy dropped from the cache while the frame is recorded
    /// lives until the frame has been drawn.
    std::shared_ptr<SDL_Texture> filtered(SDL_Renderer* renderer, const Filter& filter);
    /// The memory the texture and its copies take, in bytes (what is in memory now).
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
    /// The whole picture's copy at w x h made straight from the file's pixels at its first draw, where the
    /// renderer scales on the CPU: the full-size picture is never made, and no later frame makes the copy.
    /// The pixels stay until the next draw: drawn at the same size again, they go (as the full-size picture
    /// goes once its copy exists); asked for anything else, they make the full-size picture without a
    /// second decoding. Null when that does not apply (the picture is in memory, already has copies, is
    /// sampled sharply, or the renderer scales elsewhere): the caller goes the usual way.
    std::shared_ptr<SDL_Texture> scaledFromFile(SDL_Renderer* renderer, const SDL_Rect& part, int w, int h);
    /// `part` of `source` turned (or sheared) as `quad` places its corners, drawn into a w x h copy
    /// (the quad's positions are in the copy's pixels). Made, kept and dropped like scaled copies.
    std::shared_ptr<SDL_Texture> turned(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& part,
                                        const SDL_Vertex (&quad)[4], int w, int h, bool& made);
    /// Drops the scaled copies (the window changed size: the old sizes are not drawn again); the full-size
    /// picture comes back from the file at the next draw if it had gone.
    void dropScaledCopies();
    /// True for a picture from a file that has not been decoded yet and is not being decoded ahead.
    bool awaitsDecoding() const { return m_fromFile && !m_texture && !m_failed && !m_pixels && !m_job && !m_dropped; }
    /// The file's pixels are being decoded ahead (see Decoder); the first draw takes them.
    void decodeAhead(std::shared_ptr<DecodeJob> job) { m_job = std::move(job); }

  private:
    /// The file's pixels in ARGB8888: those decoded ahead, else read now. Null when unreadable.
    /// `opaque`, when given, tells whether every pixel is fully opaque.
    SurfacePtr decode(bool* opaque = nullptr);

    struct FilteredCopy
    {
        FilterKind kind;
        std::int64_t step; ///< the parameter, rounded (and the wipe's other settings)
        std::shared_ptr<SDL_Texture> texture;
    };
    std::weak_ptr<const void> m_rendererLife;
    SDL_Renderer* m_renderer = nullptr;     ///< used only while m_rendererLife lives
    std::shared_ptr<SDL_Texture> m_texture; ///< the full-size picture; may go and come back when m_fromFile
    SurfacePtr m_pixels;
    std::shared_ptr<DecodeJob> m_job;   ///< the first decoding, done ahead; taken by the first draw
    std::list<FilteredCopy> m_filtered; ///< most recently used first
    struct ScaledKey
    {
        const void* source; ///< `this` for the full-size picture (its pixels may go), else the filtered copy
        int x, y, w, h;     ///< the part of the source
        int width, height;
        std::array<int, 8> quad; ///< a turned copy's corners in 1/64 pixels; zeros for a scaled one
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash
    {
        std::size_t operator()(const ScaledKey& k) const;
    };
    bool sharpCopy(SDL_Renderer* renderer, SDL_Texture* source, const SDL_Rect& part, int w, int h);
    /// Keeps `copy` as the copy for `key`, dropping the least recently used past the budget.
    void keepScaled(const ScaledKey& key, TexturePtr copy);
    /// Marks the picture as one that draws nothing and says so once.
    void undecodable();
    template <class Draw>
    std::shared_ptr<SDL_Texture> copyFor(SDL_Renderer* renderer, SDL_Texture* source, const ScaledKey& key, bool& made,
                                         Draw draw);
    const void* keyOf(const SDL_Texture* source) const
    {
        return isOriginal(source) ? static_cast<const void*>(this) : source;
    }
    struct ScaledCopy
    {
        ScaledKey key;
        std::shared_ptr<SDL_Texture> texture;
        long long pixels;
    };
    std::list<ScaledCopy> m_scaled; ///< most recently used first
    /// Where each copy is in m_scaled: a font's sheet draws hundreds of them every frame.
    std::unordered_map<ScaledKey, std::list<ScaledCopy>::iterator, ScaledKeyHash> m_scaledAt;
    /// The copy of `key` moved to the front of m_scaled, or null.
    std::shared_ptr<SDL_Texture> findScaled(const ScaledKey& key);
    std::list<ScaledKey> m_asked; ///< sizes asked for once and not made yet, most recent first
    long long m_scaledPixels = 0; ///< of all the scaled copies
    bool m_opaque = false;
    bool m_fromFile = false;      ///< the full-size picture can be decoded from m_path again
    bool m_failed = false;        ///< decoding the file failed (said once)
    bool m_dropped = false;       ///< the full-size picture went once a copy at its drawn size existed
    bool m_pixelsOnTrial = false; ///< m_pixels made the first copy and stay only until the next draw
    int m_decodedAgain = 0;       ///< times it was decoded again after that; at two it stays (until a resize)
    Log* m_log = nullptr;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    float m_density = 1;
    Sampling m_sampling = Sampling::linear;
    std::string m_path;
};

} // namespace engine
