#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/display/composer.hpp"
#include "engine/display/decoder.hpp"
#include "engine/display/edges.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/display/metrics.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "engine/display/texture.hpp"

namespace engine {

class Fonts;
class Log;
class Video;

/// The scene graph and everything that draws it: the stage, the mapping of the content area onto
/// the screen, the texture cache, the fonts and the factories of display objects.
/// Every factory attaches the new object to the given parent (at the front) and returns it; a
/// resource that cannot be loaded gives a working object that draws nothing, after one "ENGINE:" line.
class Display
{
  public:
    Display(Video& video, Log& log, std::filesystem::path resourceDir);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// The root of the game's display objects.
    Group& stage() { return *m_stage; }
    /// Drawn above the stage: the alert overlay. Engine use.
    Group& overlay() { return *m_overlay; }

    const DisplayMetrics& metrics() const { return m_metrics; }
    /// Re-reads the screen size (after a resize); the frame loop calls it.
    void updateMetrics();
    /// The content x of the screen's left edge as layouts read it: the raw value, raised to the
    /// minimum given to clampScreenOriginX (the game sets -85 at start-up).
    float screenOriginX() const;
    float rawScreenOriginX() const { return m_metrics.screenOriginX; }
    void clampScreenOriginX(float minimum);
    float screenOriginY() const { return m_metrics.screenOriginY; }
    /// The visible screen's edges as layouts read them: screenOriginX() and its mirror, and the top and bottom.
    ScreenEdges edges() const
    {
        const float left = screenOriginX(), top = screenOriginY();
        return {left, kContentWidth - left, top, kContentHeight - top};
    }
    float contentWidth() const { return kContentWidth; }
    float contentHeight() const { return kContentHeight; }
    float contentCentreX() const { return kContentWidth / 2; }
    float contentCentreY() const { return kContentHeight / 2; }

    // Factories. Positions are the object's (x, y); sizes in content units.
    std::shared_ptr<Group> newGroup(Group& parent);
    std::shared_ptr<Container> newContainer(Group& parent, float width, float height);
    std::shared_ptr<Rect> newRect(Group& parent, float x, float y, float width, float height);
    std::shared_ptr<Circle> newCircle(Group& parent, float x, float y, float radius);
    /// A picture at its natural size ("images/x.png" picks x@2x.png or x@4x.png when present and the
    /// screen is dense enough).
    std::shared_ptr<Image> newImage(Group& parent, const std::string& path);
    /// A picture drawn at the given size.
    std::shared_ptr<Image> newImageRect(Group& parent, const std::string& path, float width, float height);
    std::shared_ptr<ImageSheet> newImageSheet(const std::string& path, const SheetOptions& options);
    std::shared_ptr<Sprite> newSprite(Group& parent, std::shared_ptr<ImageSheet> sheet,
                                      std::vector<SequenceData> sequences);
    std::shared_ptr<Text> newText(Group& parent, const TextOptions& options);
    /// A greyscale picture for DisplayObject::mask.
    std::shared_ptr<Texture> newMask(const std::string& path);

    /// Draws the scene as it is now and keeps the part inside `bounds` (content coordinates) as a new
    /// image, centred on the bounds' centre and at the bounds' size.
    std::shared_ptr<Image> captureBounds(Group& parent, const Bounds& bounds);

    /// Sampling of textures loaded from now on (nearest for pixel art); loaded ones keep theirs.
    void setDefaultSampling(Sampling sampling) { m_sampling = sampling; }
    Sampling defaultSampling() const { return m_sampling; }

    Fonts& fonts() { return *m_fonts; }
    /// A texture from the cache or the resource directory (never null; invalid when unreadable).
    /// A picture is decoded when first drawn, or ahead on the decoder's thread when it is about to show:
    /// prefetched, or on screen while faded out (fading in next).
    std::shared_ptr<Texture> loadTexture(const std::string& path);
    /// Loads a picture about to be shown (the next line's portrait) and has it decoded ahead after the
    /// next frame, so the frame that shows it does not wait on the file. Nothing is decoded while no
    /// frames are drawn.
    void prefetch(const std::string& path);
    /// Decoded pixels waiting for their first draw stay within this many bytes.
    static constexpr long long kDecodeAheadBudget = 16ll << 20;
    Decoder& decoder() { return *m_decoder; }
    /// Drops cached textures that nothing else uses, the least recently used first, until those left
    /// unused fit in the budget for pictures kept for later screens; returns how many went.
    std::size_t releaseUnusedTextures();
    /// Drops one such texture; false when there was none beyond the budget.
    bool releaseOneUnusedTexture();
    /// Bytes of pictures nothing uses that stay decoded for the screens that come back to them.
    static constexpr long long kDefaultUnusedBudget = 24ll << 20;
    void setUnusedTextureBudget(long long bytes) { m_unusedBudget = bytes; }
    std::size_t cachedTextureCount() const { return m_textures.size(); }

    /// Draws the frame (stage, then overlay) into the video's output. Only what changed since the last
    /// frame is redrawn; true when the output changed, false when the frame is the same as the last
    /// (then it need not be presented again).
    bool render();
    /// The next frame is drawn whole and presented (the window was exposed or its pixels lost).
    void invalidate() { m_composer.invalidate(); }
    /// What the last render redrew, in pixels (the whole screen for a full frame; empty when nothing).
    const std::vector<SDL_Rect>& lastRedrawn() const { return m_composer.lastDirty(); }
    /// The drawing calls of the last frame (the screen benchmarks replay them straight to SDL).
    const std::vector<DrawOp>& lastFrame() const { return m_composer.lastFrame(); }
    /// Renders the frame now and writes it as a PNG; false (and one line) when it cannot.
    bool saveFrame(const std::filesystem::path& file);
    /// The frame clock's time for warp filters that move on their own (wobble). Set by the engine.
    void setTime(Millis now) { m_now = now; }
    /// Masked objects drawn the slow way, each as one layer read back whole (tests compare with it).
    void setWholeMasks(bool whole) { m_wholeMasks = whole; }
    /// Frames that were not drawn at all because nothing in the scene had changed.
    long framesUnchanged() const { return m_framesUnchanged; }
    /// Draws the frames that would not be drawn anyway and counts those in which the drawing came out
    /// different after all (tests use it to show that skipping never misses a change).
    void setCheckUnchanged(bool check) { m_checkUnchanged = check; }
    long missedChanges() const { return m_missedChanges; }

  private:
    std::filesystem::path resolve(const std::string& path, float& density) const;
    std::size_t releaseUnused(std::size_t most);
    void noteUndecoded(const std::shared_ptr<Texture>& texture);
    /// Hands the pictures loaded since the last frame and not drawn in it to the decoder.
    void decodeAhead();
    void renderScene(SDL_Renderer* renderer, const Affine& contentToPixels, int width, int height);

    Video& m_video;
    Log& m_log;
    std::filesystem::path m_resourceDir;
    std::shared_ptr<Fonts> m_fonts;
    std::shared_ptr<Group> m_root; ///< holds the stage and the overlay
    std::shared_ptr<Group> m_stage;
    std::shared_ptr<Group> m_overlay;
    DisplayMetrics m_metrics;
    float m_originMinimum = -1e9f;
    Sampling m_sampling = Sampling::linear;
    std::map<std::tuple<std::string, Sampling, int>, std::shared_ptr<Texture>> m_textures;
    Millis m_now = 0;
    Composer m_composer;
    long long m_unusedBudget = kDefaultUnusedBudget;
    std::uint64_t m_loads = 0;
    bool m_wholeMasks = false;
    /// The last frame's pass drew the same calls as the one before: the scene had settled (copies made at
    /// their second ask, pictures decoded), so while nothing changes its calls stay the same.
    bool m_settled = false;
    Affine m_drawnTransform;
    long m_framesUnchanged = 0;
    bool m_checkUnchanged = false;
    long m_missedChanges = 0;
    std::vector<DrawOp> m_ops; ///< the frame being recorded; kept for its room
    std::unique_ptr<Decoder> m_decoder;
    /// Pictures about to show and not decoded yet (prefetched, or faded out in the last frame): handed to
    /// m_decoder after the frame unless it drew them.
    std::vector<std::weak_ptr<Texture>> m_undecoded;
};

} // namespace engine
