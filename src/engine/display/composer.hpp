#pragma once

#include <vector>

#include "engine/display/renderContext.hpp"
#include "engine/display/texture.hpp"

namespace engine {

/// Clears each part to black and issues, clipped to it, every call that touches it: a frame redrawn where
/// it changed, into the current target.
void redrawParts(SDL_Renderer* renderer, const std::vector<DrawOp>& calls, const std::vector<SDL_Rect>& parts);

/// Keeps the last frame in a texture and brings it up to date by redrawing only the parts of the screen
/// whose drawing calls changed: a call that is new, gone, different or moved in the drawing order marks
/// what it covers, and every call is replayed clipped to those parts. A frame that changed nothing is
/// not drawn at all. Engine use: the display composes every frame through one.
class Composer
{
  public:
    /// Composes the recorded frame into the kept texture and, when anything changed, copies that to the
    /// renderer's output: only the parts that changed when the output keeps its pixels from one present
    /// to the next (the software renderer's), the whole frame otherwise. False when nothing changed (the
    /// output was left alone). The frame's calls are kept; `ops` is handed back empty, with its room, for
    /// recording the next frame.
    bool compose(SDL_Renderer* renderer, RendererLife* life, std::vector<DrawOp>& ops, int width, int height,
                 Uint32 format, bool outputKeepsPixels = false);
    /// The next frame is composed whole (the output was lost, or the window was exposed).
    void invalidate()
    {
        m_whole = true;
        m_outputCurrent = false;
    }
    /// Whether the kept frame is the output's at this size, so that a frame that changed nothing may
    /// leave it as it is.
    bool isCurrent(int width, int height, Uint32 format) const
    {
        return m_frame && !m_whole && width == m_width && height == m_height && format == m_format;
    }
    /// A frame that was not drawn because nothing changed: it redrew nothing, and its calls are the last's.
    void skip() { m_dirty.clear(); }
    /// The last composed frame, as ARGB8888 pixels; null when none was composed.
    SurfacePtr readPixels(SDL_Renderer* renderer) const;
    /// The parts of the screen the last compose redrew (the whole screen for a full frame).
    const std::vector<SDL_Rect>& lastDirty() const { return m_dirty; }
    /// The drawing calls of the last composed frame.
    const std::vector<DrawOp>& lastFrame() const { return m_previous; }
    /// Frees the kept texture (before the renderer goes).
    void reset();

  private:
    void findDirty(const std::vector<DrawOp>& ops, RendererLife* life);
    /// Matches ops[from, to) with m_previous[prevFrom, prevTo) wherever they were, noting what changed.
    void matchMiddle(const std::vector<DrawOp>& ops, std::size_t from, std::size_t to, std::size_t prevFrom,
                     std::size_t prevTo);
    bool isGone(const SDL_Texture* texture) const;

    TexturePtr m_frame;
    int m_width = 0;
    int m_height = 0;
    Uint32 m_format = 0;
    bool m_whole = true;
    bool m_outputCurrent = false; ///< the output shows the kept frame as of the last compose
    std::vector<DrawOp> m_previous;
    std::vector<SDL_Rect> m_dirty;
    // Kept from frame to frame for their room.
    std::vector<const SDL_Texture*> m_gone;
    std::vector<SDL_Rect> m_raw;
    std::vector<char> m_matched;
};

} // namespace engine
