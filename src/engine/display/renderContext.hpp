#pragma once

#include <SDL_render.h>

#include <memory>
#include <vector>

#include "engine/display/filter.hpp"
#include "engine/display/geometry.hpp"
#include "engine/time.hpp"

namespace engine {

/// One drawing call of a frame, in pixels, as the renderer is asked for it: a texture copied, a box
/// filled, or triangles. Frames are recorded as lists of these so that the next frame can tell which
/// parts of the screen changed. Engine use.
struct DrawOp
{
    enum class Kind : Uint8 { copy, fill, triangles };
    Kind kind = Kind::fill;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_Rect dst{};
    SDL_Rect clip{};   ///< the clip in force (the whole target when none)
    SDL_Rect bounds{}; ///< every pixel it may touch, within the clip
    std::vector<SDL_Vertex> vertices{};
    std::vector<int> indices{};
    /// Keeps the texture alive until the frame is drawn (a mask's layer, a copy a cache let go meanwhile).
    std::shared_ptr<SDL_Texture> owned{};
    /// hash() as it was when the op was recorded (recorded ops are not changed afterwards).
    std::size_t key = 0;

    bool sameAs(const DrawOp& other) const;
    std::size_t hash() const;
    /// Issues the call, clipped to `clip` (already within the op's own).
    void run(SDL_Renderer* renderer, const SDL_Rect& clip) const;
};

class Log;
class Texture;

/// One pass of drawing the scene graph into a target (the screen, a capture, a mask's layer).
/// Display objects draw through its helpers, which pick SDL's cheapest call for the transform:
/// a plain copy for axis-aligned boxes, triangles otherwise. Engine use only.
class RenderContext
{
  public:
    RenderContext(SDL_Renderer* renderer, std::weak_ptr<const void> rendererLife, Log& log, int targetWidth,
                  int targetHeight, float density, Millis now);
    /// A pass that records its drawing calls into `record` instead of issuing them.
    RenderContext(SDL_Renderer* renderer, std::weak_ptr<const void> rendererLife, Log& log, int targetWidth,
                  int targetHeight, float density, Millis now, std::vector<DrawOp>& record);
    ~RenderContext();

    SDL_Renderer* renderer() const { return m_renderer; }
    /// For textures made while drawing that outlive the frame (see guardedTexture).
    const std::weak_ptr<const void>& rendererLife() const { return m_rendererLife; }
    Log& log() const { return m_log; }
    /// Pixels per content unit of the display (texts render at it).
    float density() const { return m_density; }
    Millis now() const { return m_now; }
    int targetWidth() const { return m_width; }
    int targetHeight() const { return m_height; }

    /// Draws part (u0..u1, v0..v1, in 0..1 of the texture) of a texture over `box` (local units).
    /// `keep`, when given, is the texture's owner: the recorded call holds it until the frame is done.
    void drawTexture(SDL_Texture* texture, float u0, float v0, float u1, float v1, const Bounds& box,
                     const Affine& toPixels, Color tint, std::shared_ptr<SDL_Texture> keep = {});
    /// Draws part of an image's texture as `filter` colours it (the texture itself or a filtered copy).
    /// Drawn at a pixel size other than the texture's own, it draws a copy scaled once to that size;
    /// an opaque texture drawn without transparency is copied without blending.
    void drawImage(Texture& texture, const Filter& filter, float u0, float v0, float u1, float v1, const Bounds& box,
                   const Affine& toPixels, Color tint);
    /// Fills `box` with a colour that runs from `top` to `bottom`.
    void fillBox(const Bounds& box, const Affine& toPixels, Color top, Color bottom);
    /// Triangles in local units with texture coordinates 0..1; colour applies to all of them.
    struct Vertex
    {
        Point position;
        Point uv;
        Color color;
    };
    void drawTriangles(SDL_Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                       const Affine& toPixels);

    /// Copies a texture made for this frame alone (kept alive as long as the frame needs it) 1:1 to a
    /// pixel rectangle, at an opacity.
    void drawLayer(std::shared_ptr<SDL_Texture> layer, const SDL_Rect& dst, Uint8 alpha,
                   SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    /// Issues or records a call that another pass recorded over this target, clipped to `within` (pixels)
    /// and to the current clip.
    void replay(const DrawOp& op, const SDL_Rect& within);

    /// The frame's own pass (and the passes inside it, such as a mask's): objects note how they were
    /// drawn, so that the next frame can tell whether anything changed. Captures keep nothing.
    bool keepsLooks() const { return m_keepsLooks; }
    void setKeepsLooks(bool keeps) { m_keepsLooks = keeps; }

    /// Whether a call of this pass was drawn a way the next frame will not draw it: a picture scaled by the
    /// renderer until its copy at that size is made (at the size's second ask); or a picture whose first
    /// copy was made from its file's pixels, which the next frame's draw lets go.
    bool drewProvisionally() const { return m_provisional; }
    void noteProvisional() { m_provisional = true; }

    /// Masked objects drawn the slow way, each as one layer read back whole (to compare the quick way with).
    bool wholeMasks() const { return m_wholeMasks; }
    void setWholeMasks(bool whole) { m_wholeMasks = whole; }

    /// Clips what follows to a box (pixels), within the current clip. Pairs with popClip.
    void pushClip(const Bounds& pixelBox);
    /// Ends the last pushClip. Without one it is a programmer error: asserts, or in release prints an
    /// "ENGINE:" line and leaves the clip as it is.
    void popClip();
    /// The current clip in pixels (the whole target when none).
    Bounds clip() const;
    /// True when a pixel box lies wholly outside the current clip.
    bool isClippedAway(const Bounds& pixelBox) const;
    /// Sets the renderer's clip to this context's again (after drawing into another target).
    void applyClip();
    /// A picture that is about to show (faded out now) and not decoded yet: the frame's pass notes it in
    /// `upcoming` for decoding ahead; other passes ignore it.
    void noteUpcoming(const std::shared_ptr<Texture>& texture)
    {
        if (m_upcoming)
            m_upcoming->push_back(texture);
    }
    void setUpcoming(std::vector<std::weak_ptr<Texture>>* upcoming) { m_upcoming = upcoming; }

  private:
    /// Where an axis-aligned box lands: the pixel rectangle and its flips; false when nothing shows.
    struct Placement
    {
        int x0, y0, x1, y1;
        int flip;
    };
    bool place(const Bounds& box, const Affine& toPixels, Placement& out) const;
    /// Draws a turned picture from a copy turned once; false when it must be drawn as triangles.
    bool drawTurned(Texture& texture, const std::shared_ptr<SDL_Texture>& source, float u0, float v0, float u1,
                    float v1, const Bounds& box, const Affine& toPixels, Color tint);
    void copy(SDL_Texture* texture, const SDL_Rect& src, const Placement& at, Color tint, bool opaque,
              std::shared_ptr<SDL_Texture> keep = {});
    /// Records the op or issues it now.
    void emit(DrawOp&& op);
    SDL_Rect clipRect() const;

    SDL_Renderer* m_renderer;
    std::weak_ptr<const void> m_rendererLife;
    Log& m_log;
    int m_width;
    int m_height;
    float m_density;
    Millis m_now;
    std::vector<Bounds> m_clips;
    std::vector<DrawOp>* m_record = nullptr;
    bool m_wholeMasks = false;
    bool m_keepsLooks = false;
    bool m_provisional = false;
    std::vector<std::weak_ptr<Texture>>* m_upcoming = nullptr;
};

} // namespace engine
