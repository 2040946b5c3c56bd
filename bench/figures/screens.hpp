#pragma once
// One screen of the real game brought up as a player would find it, for the figures program and the
// screen benchmarks: title, typing, finished, waiting, zizizozod, ruzevuduze, summary, summarybars,
// banner.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/startup.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "debug/selectors.hpp"
#include "engine/engine.hpp"
#include "shell/console.hpp"
#include "story/game.hpp"
#include "story/text.hpp"
#include "waitingroom/minigame.hpp"

namespace figures {

inline double nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// The frontmost visible object of that name under a group.
inline std::shared_ptr<engine::DisplayObject> findShown(const engine::Group& group, const std::string& name)
{
    const auto& children = group.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const auto& c = *it;
        if (!c->isVisible)
            continue;
        if (c->name == name)
            return c;
        if (c->isGroup())
            if (auto found = findShown(static_cast<const engine::Group&>(*c), name))
                return found;
    }
    return nullptr;
}

/// The game at one screen, with what a player does there each frame (a tap when a line has typed out,
/// a shot now and then in a minigame).
class ScreenRun
{
  public:
    ScreenRun(const std::string& screen, bool headless)
        : m_documents(std::filesystem::temp_directory_path() / ("vantorel-figures-" + std::to_string(::getpid()))),
          m_engine(engine::EngineConfig{
              .headless = headless, .resourceDir = resources(), .documentsDir = m_documents, .seed = 7}),
          m_game{m_engine}
    {
        m_game.platform = &m_engine.platform();
        app::startup(m_game, {.system = m_game.platform->systemInfo(), .seed = 7});
        if (screen == "title") {
            m_console = app::launch(m_game);
        } else if (screen == "typing" || screen == "finished" || screen == "banner") {
            m_console = app::makeConsole(m_game);
            std::string why;
            if (!debug::jump(m_game, {.flag = "s1e1", .scene = 1}, why))
                std::fprintf(stderr, "figures: %s\n", why.c_str());
            m_console->scene();
        } else {
            m_console = app::makeConsole(m_game);
            auto& episode = core::table(m_game.data.state, "episode");
            episode["time"] = m_engine.wallClock().now() + 3600;
            episode["realTime"] = m_engine.wallClock().now() + 3600;
            if (screen == "summary" || screen == "summarybars")
                m_console->summary();
            else
                m_console->minigame();
        }
        m_engine.runFrame();
        firstFrameNs = nowNs();
        settle(screen);
    }
    ~ScreenRun()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_documents, ignored);
    }

    engine::Engine& engine() { return m_engine; }
    /// One frame with the player's part in it.
    void frame()
    {
        if (m_each)
            m_each();
        m_engine.runFrame();
    }
    /// Frames paced as the game's own loop paces them in a window, for `ms` of wall time.
    void runFor(double ms, const std::function<void()>& after = {})
    {
        const double end = nowNs() + ms * 1e6;
        while (nowNs() < end && !m_engine.quitRequested()) {
            const double begun = nowNs();
            frame();
            if (after)
                after();
            const double spentMs = (nowNs() - begun) / 1e6;
            if (!m_engine.isHeadless() && spentMs < engine::kFrameMs)
                SDL_Delay(static_cast<Uint32>(engine::kFrameMs - spentMs));
            else if (m_engine.isHeadless() && nowNs() >= end)
                break;
        }
    }
    /// Frames, paced or not, for `ms` of game time.
    void advance(double ms)
    {
        const double end = m_engine.now() + ms;
        while (m_engine.now() < end && !m_engine.quitRequested()) {
            const double begun = nowNs();
            frame();
            const double spentMs = (nowNs() - begun) / 1e6;
            if (!m_engine.isHeadless() && spentMs < engine::kFrameMs)
                SDL_Delay(static_cast<Uint32>(engine::kFrameMs - spentMs));
        }
    }

    double firstFrameNs = 0;

  private:
    static std::filesystem::path resources()
    {
        // VANTOREL_FIGURES_RESOURCES runs two builds on one resource tree (scripts/compare-screens.sh).
        if (const char* tree = std::getenv("VANTOREL_FIGURES_RESOURCES"); tree && *tree)
            return tree;
        // The resource tree of the build: beside the game, one folder up from the bench programs.
        return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "resources";
    }
    story::TextObject* text()
    {
        auto scene = m_game.gfx.game ? m_game.gfx.game.get() : nullptr;
        return scene && scene->text ? scene->text.get() : nullptr;
    }
    bool tapOn(const std::string& name)
    {
        auto object = findShown(m_engine.display().stage(), name);
        if (!object)
            return false;
        const auto box = object->contentBounds();
        m_engine.input().injectTap({(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2});
        return true;
    }
    // Lets the screen come up (the static, the room's boot, a game's start) and sets the player's part.
    void settle(const std::string& screen)
    {
        if (screen == "typing") {
            // A player taps once when the line has typed out (again after half a second if nothing came of it).
            m_each = [this] {
                auto* t = text();
                if (!t || t->flags.saying) {
                    m_tappedAt = -1e9;
                } else if (m_engine.now() - m_tappedAt >= 500 && tapOn("touchRect1")) {
                    m_tappedAt = m_engine.now();
                }
            };
            advance(1500);
        } else if (screen == "finished") {
            advance(1500);
            for (int i = 0; i < 600 && text() && text()->flags.saying; ++i)
                advance(50);
            advance(500);
        } else if (screen == "banner") {
            // The selection banner as a script shows it, halfway through its 7 s.
            advance(1500);
            if (m_game.gfx.game)
                m_game.gfx.game->showSelection("rosie");
            advance(3000);
        } else if (screen == "zizizozod" || screen == "ruzevuduze") {
            advance(3000);
            tapOn(screen == "zizizozod" ? "xqZizizOzod" : "xqRuzevuDuze");
            advance(3000);
            m_each = [this] {
                if (++m_frames % 20 == 0)
                    m_engine.input().injectTap({256.0f + float((m_frames * 37) % 200) - 100, 200});
            };
        } else if (screen == "summarybars") {
            // Page 2, with both bars' masks moving every frame as they do while a bar fills or empties.
            advance(3000);
            tapOn("touch"); // the text sped up and finished
            advance(1000);
            tapOn("touch"); // on to the bars
            advance(1510);
            m_each = [this] {
                const float maskX = -440 + float((m_frames++ * 7) % 440);
                for (const char* bar : {"hull", "fuel"})
                    if (auto group =
                            std::dynamic_pointer_cast<engine::Group>(findShown(m_engine.display().stage(), bar)))
                        if (auto fill = group->child(1))
                            fill->maskX = maskX;
            };
        } else {
            advance(3000);
        }
    }

    std::filesystem::path m_documents;
    engine::Engine m_engine;
    core::Game m_game;
    std::shared_ptr<shell::Console> m_console;
    std::function<void()> m_each;
    long m_frames = 0;
    double m_tappedAt = -1e9;
};

} // namespace figures
