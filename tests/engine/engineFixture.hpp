#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.hpp"

namespace enginetest {

/// A fresh directory under the system's temporary one, removed with the object.
struct TempDir
{
    std::filesystem::path path;
    TempDir()
    {
        static int counter = 0;
        path = std::filesystem::temp_directory_path() /
               ("vantorel-engine-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

/// A headless engine on a screen of the given pixel size, with a temporary resource and documents
/// directory and the log captured.
struct HeadlessEngine
{
    TempDir dir;
    std::vector<std::string> lines;
    std::unique_ptr<engine::Engine> engine;

    explicit HeadlessEngine(int width = 1024, int height = 768)
    {
        std::filesystem::create_directories(dir.path / "resources" / "images");
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{.headless = true,
                                                                       .width = width,
                                                                       .height = height,
                                                                       .resourceDir = dir.path / "resources",
                                                                       .documentsDir = dir.path / "documents"});
        engine->log().setSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    engine::Display& display() { return engine->display(); }
    engine::Group& stage() { return engine->display().stage(); }

    /// Writes a w x h PNG under resources/ whose pixel (x, y) has the colour paint(x, y) (0xAARRGGBB).
    template <class Paint> void writeImage(const std::string& name, int w, int h, Paint paint)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = paint(x, y);
        const auto file = dir.path / "resources" / name;
        std::filesystem::create_directories(file.parent_path());
        IMG_SavePNG(s, file.c_str());
        SDL_FreeSurface(s);
    }

    /// Draws the frame and returns the colour of pixel (x, y) as 0xRRGGBB.
    Uint32 pixel(int x, int y)
    {
        if (!frame)
            grab();
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(frame->pixels) + y * frame->pitch);
        return row[x] & 0xffffff;
    }
    /// The colour at a content point.
    Uint32 at(float cx, float cy)
    {
        const auto p = display().metrics().contentToPixels().apply(engine::Point{cx, cy});
        return pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    /// Renders now; pixel() reads this frame until the next grab().
    void grab()
    {
        display().render();
        frame = engine->video().readPixels();
    }

    engine::SurfacePtr frame;
};

inline int red(Uint32 c)
{
    return int((c >> 16) & 255);
}
inline int green(Uint32 c)
{
    return int((c >> 8) & 255);
}
inline int blue(Uint32 c)
{
    return int(c & 255);
}

} // namespace enginetest
