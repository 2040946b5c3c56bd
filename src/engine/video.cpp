// The video output. Checklist:
//  [x] window at 1280 x 720, resizable, high-DPI aware; the drawing area is the window's pixel size
//  [x] headless: a software renderer on an offscreen surface, no video driver needed
//  [x] renderer choice: SDL's `software` renderer where the only OpenGL is a software rasteriser
//      (llvmpipe costs about five times the CPU), overridable by setting or VANTOREL_RENDERER
//  [x] no window (no display): one line, then headless
#include "engine/video.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.hpp"

namespace engine {

namespace {

using GetString = const unsigned char* (*)(unsigned int);
constexpr unsigned int kGlRenderer = 0x1F01;

// Opens a hidden OpenGL window for a moment to ask who draws. True for Mesa's software rasterisers.
bool openGlIsSoftware()
{
    const WindowPtr probe{SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)};
    if (!probe)
        return true; // no OpenGL at all: the software renderer is what SDL would fall back to anyway
    bool software = false;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe.get())) {
        if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
            software = name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                                std::strstr(name, "Software Rasterizer") || std::strstr(name, "SWR"));
        }
        SDL_GL_DeleteContext(context);
    } else {
        software = true;
    }
    return software;
}

bool hasGpuRenderNode()
{
#if defined(__linux__)
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0)
            return true;
    return false;
#else
    return true; // other systems: ask OpenGL itself
#endif
}

std::vector<DesktopRect> usableDisplayBounds()
{
    std::vector<DesktopRect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0)
            r = {};
        displays.push_back({r.x, r.y, r.w, r.h});
    }
    return displays;
}

// SDL's index of the render driver of that name, -1 when there is none.
int rendererIndex(const std::string& name)
{
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name)
            return i;
    }
    return -1;
}

std::string chooseRenderer(const VideoConfig& config)
{
    if (const char* env = std::getenv("VANTOREL_RENDERER"); env && *env)
        return std::strcmp(env, "auto") == 0 ? std::string{} : std::string(env);
    if (!config.renderer.empty())
        return config.renderer == "auto" ? std::string{} : config.renderer;
    if (std::getenv("SDL_RENDER_DRIVER"))
        return {}; // SDL's own override stands
    // Without a GPU render node any OpenGL is a software rasteriser; knowing that without the probe keeps
    // Mesa's llvmpipe (about 60 MB) out of the process.
    if (!hasGpuRenderNode())
        return "software";
    return openGlIsSoftware() ? "software" : std::string{};
}

} // namespace

Video::Video(const VideoConfig& config, Log& log) : m_log(log)
{
    if (config.headless) {
        createHeadless(config.width, config.height);
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        m_log.error(std::string("ENGINE: Could not start the video system (") + SDL_GetError() +
                    "); running without a window.");
        createHeadless(config.width, config.height);
        return;
    }
    const std::string driver = chooseRenderer(config);
    if (driver == "software")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    DesktopRect bounds{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width, config.height};
    bool fullscreen = false;
    if (config.placement) {
        const WindowPlacement fitted =
            fitToDisplays(*config.placement, usableDisplayBounds(), config.width, config.height);
        bounds = fitted.bounds;
        fullscreen = fitted.fullscreen;
    }
    m_window.reset(SDL_CreateWindow(config.title.c_str(), bounds.x, bounds.y, bounds.w, bounds.h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (m_window) {
        noteWindowMoved();
        // Fullscreen on the display the window was placed on, with the windowed bounds kept for leaving it.
        if (fullscreen)
            SDL_SetWindowFullscreen(m_window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (m_window) {
        const int index = driver.empty() ? -1 : rendererIndex(driver);
        if (!driver.empty() && index < 0)
            m_log.error("ENGINE: No renderer named \"" + driver + "\"; using SDL's choice.");
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), index, 0));
        if (!m_renderer && index >= 0) {
            // The asked-for renderer cannot start here (an OpenGL one without OpenGL): SDL's own
            // rasteriser draws the same picture.
            const std::string why = SDL_GetError();
            m_renderer.reset(SDL_CreateRenderer(m_window.get(), rendererIndex("software"), 0));
            if (m_renderer)
                m_log.error("ENGINE: The " + driver + " renderer could not start (" + why +
                            "); drawing with the software one.");
        }
    }
    if (!m_renderer) {
        m_log.error(std::string("ENGINE: Could not open a window (") + SDL_GetError() + "); running without one.");
        destroy();
        createHeadless(config.width, config.height);
        return;
    }
    m_life = std::make_shared<RendererLife>();
    m_outputKeepsPixels = rendererName() == "software";
    refreshSize();
}

Video::~Video()
{
    destroy();
}

void Video::destroy()
{
    m_life.reset(); // first: textures still held elsewhere must not be destroyed after the renderer
    m_renderer.reset();
    if (m_window) {
        m_window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    m_surface.reset();
}

void Video::createHeadless(int width, int height)
{
    m_life.reset();
    m_renderer.reset();
    m_surface.reset(
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888));
    if (m_surface)
        m_renderer.reset(SDL_CreateSoftwareRenderer(m_surface.get()));
    if (!m_renderer)
        m_log.error(std::string("ENGINE: Could not create the offscreen renderer: ") + SDL_GetError());
    m_life = std::make_shared<RendererLife>();
    m_outputKeepsPixels = true; // its own surface, which nothing else draws on
    m_pixelWidth = m_surface ? m_surface->w : 0;
    m_pixelHeight = m_surface ? m_surface->h : 0;
}

std::string Video::rendererName() const
{
    SDL_RendererInfo info;
    if (m_renderer && SDL_GetRendererInfo(m_renderer.get(), &info) == 0)
        return info.name;
    return "none";
}

bool Video::refreshSize()
{
    if (!m_renderer)
        return false;
    int w = m_pixelWidth, h = m_pixelHeight;
    if (m_window)
        SDL_GetRendererOutputSize(m_renderer.get(), &w, &h);
    const bool changed = w != m_pixelWidth || h != m_pixelHeight;
    m_pixelWidth = w;
    m_pixelHeight = h;
    return changed;
}

void Video::present()
{
    if (m_renderer)
        SDL_RenderPresent(m_renderer.get());
}

std::uint32_t Video::outputFormat() const
{
    if (m_window) {
        const Uint32 format = SDL_GetWindowPixelFormat(m_window.get());
        if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888)
            return format;
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

void Video::toggleFullscreen()
{
    if (!m_window)
        return;
    const bool full = SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(m_window.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Video::setIcon(const std::filesystem::path& picture)
{
    std::error_code error;
    if (!m_window || !std::filesystem::is_regular_file(picture, error))
        return;
    SurfacePtr icon{IMG_Load(picture.c_str())};
    if (!icon) {
        m_log.error("ENGINE: Could not read the window icon " + picture.string() + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(m_window.get(), icon.get());
}

std::optional<WindowPlacement> Video::placement() const
{
    if (!m_window)
        return std::nullopt;
    WindowPlacement p;
    p.bounds = m_windowed;
    p.display = std::max(0, SDL_GetWindowDisplayIndex(m_window.get()));
    p.fullscreen = (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    return p;
}

void Video::noteWindowMoved()
{
    // Fullscreen, maximised and minimised bounds are the desktop's, not the player's choice of window.
    constexpr Uint32 kNotWindowed = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;
    if (!m_window || (SDL_GetWindowFlags(m_window.get()) & kNotWindowed) != 0)
        return;
    SDL_GetWindowPosition(m_window.get(), &m_windowed.x, &m_windowed.y);
    SDL_GetWindowSize(m_window.get(), &m_windowed.w, &m_windowed.h);
}

SurfacePtr Video::readPixels() const
{
    if (!m_renderer)
        return nullptr;
    SurfacePtr out{SDL_CreateRGBSurfaceWithFormat(0, m_pixelWidth, m_pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!out)
        return nullptr;
    SDL_SetRenderTarget(m_renderer.get(), nullptr);
    if (SDL_RenderReadPixels(m_renderer.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0)
        return nullptr;
    return out;
}

} // namespace engine
