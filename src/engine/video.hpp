#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/texture.hpp"
#include "engine/windowPlacement.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Log;

struct VideoConfig
{
    bool headless = false;
    int width = 1280; ///< window or headless surface, in pixels
    int height = 720;
    std::string title = "Vantorel";
    /// "" = choose: SDL's default, except SDL's `software` renderer where the only OpenGL is a
    /// software rasteriser. Else an SDL render driver name ("software", "opengl", ...).
    /// The environment variable VANTOREL_RENDERER overrides it.
    std::string renderer{};
    /// Where the player left the window last time (fitted to the displays present); none: centred at
    /// width x height on the first display.
    std::optional<WindowPlacement> placement{};
};

/// The window or, headless, an offscreen software surface, and the SDL renderer drawing into it.
/// Falls back to the headless surface when no window can be opened.
class Video
{
  public:
    Video(const VideoConfig& config, Log& log);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    bool isHeadless() const { return m_window == nullptr; }
    SDL_Renderer* renderer() const { return m_renderer.get(); }
    SDL_Window* window() const { return m_window.get(); }
    /// Expires when the renderer goes; textures that may outlive it hold it (see guardedTexture).
    std::weak_ptr<const void> rendererLife() const { return m_life; }
    /// The same token with the textures destroyed since the last composed frame.
    RendererLife* life() const { return m_life.get(); }
    /// The renderer's name ("software", "opengl", ...).
    std::string rendererName() const;
    /// Whether the output keeps its pixels from one present to the next, so that a frame need only
    /// redraw what changed there: the software renderer's surface does, a GPU's back buffer does not.
    bool outputKeepsPixels() const { return m_outputKeepsPixels; }

    /// The drawing area in pixels (the window's pixel size, not its point size on high-DPI screens).
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    /// Re-reads the output size; true when it changed.
    bool refreshSize();

    void present();
    /// The pixel format that copies to the output fastest (the window's own).
    std::uint32_t outputFormat() const;
    void toggleFullscreen();
    /// The window's icon from a picture; nothing when the file is missing, one line when it is unreadable.
    void setIcon(const std::filesystem::path& picture);
    /// The window's placement now: its windowed bounds (those before fullscreen while fullscreen), its
    /// display and fullscreen; nothing headless.
    std::optional<WindowPlacement> placement() const;
    /// Takes note of the window's windowed bounds after it moved or changed size.
    void noteWindowMoved();
    /// Reads the pixels drawn so far (the whole output) into a new ARGB surface.
    SurfacePtr readPixels() const;

  private:
    void createHeadless(int width, int height);
    void destroy();

    Log& m_log;
    // Members go in reverse order, as in destroy(): the life token first (textures still held elsewhere
    // must not be destroyed after the renderer), then the renderer, then what it draws into.
    WindowPtr m_window;
    SurfacePtr m_surface; ///< headless target
    RendererPtr m_renderer;
    std::shared_ptr<RendererLife> m_life;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
    DesktopRect m_windowed{}; ///< the last bounds seen while not fullscreen
    bool m_outputKeepsPixels = false;
};

} // namespace engine
