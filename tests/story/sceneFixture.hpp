#pragma once

#include "../support/frames.hpp"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/fields.hpp"
#include "core/game.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"
#include "shell/console.hpp"
#include "story/game.hpp"
#include "story/text.hpp"

namespace scenetest {

namespace fs = std::filesystem;

// A whole game on a headless 1280 x 720 engine: the built resource tree (images, sounds, fonts, the real
// content) with the fixture episodes of tests/fixtures/scene in place of the real ones of those names
// (unless asked for the real content only), a fresh save in a temporary documents
// directory, the console with the scene's constructor, and the frame clock moved by hand.
class SceneFixture : public ::testing::Test
{
  protected:
    explicit SceneFixture(bool fixtureEpisodes = true, int width = 1280, int height = 720)
        : root(makeRoot(fixtureEpisodes)), engine(config(root, width, height)), game{engine}
    {
        engine.log().setSink([this](std::string_view line) { lines.emplace_back(line); });
        game.data.log = &engine.log();
        game.data.files = &engine.files();
        game.platform = &engine.platform();
        game.data.now = [this] { return engine.wallClock().now(); };
        game.data.loadHard("Linux");
        game.data.hard.defaultDelay = 1; // lines type out quickly
        game.data.settings = game.data.hard.defaultSettings;
        game.data.init();
        game.sound.attach(engine.audio().shared_from_this(), engine.timers());
        game.gfx.console = shell::newConsole(game);
        story::installScene(*game.gfx.console);
    }
    ~SceneFixture() override
    {
        game.gfx.removeAll();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    static fs::path makeRoot(bool fixtureEpisodes)
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        const fs::path dir =
            fs::temp_directory_path() / ("vantorel-scene-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "resources" / "data");
        const fs::path built(VANTOREL_RESOURCES);
        for (const char* folder : {"images", "audio", "fonts"})
            fs::create_directory_symlink(built / folder, dir / "resources" / folder);
        for (const auto& entry : fs::directory_iterator(built / "data"))
            fs::copy_file(entry.path(), dir / "resources" / "data" / entry.path().filename());
        if (!fixtureEpisodes)
            return dir;
        for (const auto& entry : fs::directory_iterator(fs::path(VANTOREL_FIXTURES) / "scene"))
            fs::copy_file(entry.path(), dir / "resources" / "data" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        return dir;
    }
    static engine::EngineConfig config(const fs::path& dir, int width, int height)
    {
        return {.headless = true,
                .width = width,
                .height = height,
                .resourceDir = dir / "resources",
                .documentsDir = dir / "documents"};
    }

    // Puts the save at an episode and scene and opens the console's scene switch.
    void openScene(const std::string& flag, int scene = 1)
    {
        auto& record = core::table(game.data.state, "episode");
        record["flag"] = flag;
        record["rawFlag"] = flag;
        record["episodeNumber"] = std::stoi(flag.substr(flag.find('e') + 1));
        record["sceneNumber"] = scene;
        game.gfx.console->scene();
    }

    // The engine's own frames, undrawn, until exactly ms have passed.
    void advance(engine::Millis ms) { testsupport::runFramesUndrawn(engine, ms); }

    story::Scene* scene() { return game.gfx.game ? game.gfx.game.get().get() : nullptr; }
    story::TextObject& text() { return *scene()->text; }
    core::Json& state() { return game.data.state; }

    // A released touch on the scene's tap area.
    void tapScreen()
    {
        if (!scene())
            return;
        engine::TouchEvent event;
        event.phase = engine::Phase::ended;
        scene()->touchRect1->dispatchTouch(event);
    }
    // A tap on a crew button's black-and-white half.
    void tapCrew(const std::string& key)
    {
        auto button = game.gfx.console->buttons->button(key + "_bw");
        ASSERT_TRUE(button) << key;
        button->dispatchTap({});
    }
    // Waits until the line is typed and every effect has let go of taps, then taps once.
    void nextLine(engine::Millis patience = 20000)
    {
        for (engine::Millis waited = 0; waited < patience; waited += 50) {
            if (scene() && !text().flags.saying && !game.gfx.isPaused() && !game.data.temp.flags.choosing)
                break;
            advance(50);
        }
        tapScreen();
    }
    // Taps until a choice is open (or the scene is gone), remembering every line shown.
    void playToChoice(int maxLines = 60)
    {
        for (int i = 0; i < maxLines && scene() && !game.data.temp.flags.choosing; ++i) {
            nextLine();
            if (scene() && text().raw_text)
                shown.push_back(*text().raw_text);
        }
        advance(400);
    }
    bool wasShown(std::string_view part) const
    {
        for (const auto& line : shown)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    bool hasLine(std::string_view part) const
    {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    fs::path root;
    engine::Engine engine;
    core::Game game;
    std::vector<std::string> lines; // printed
    std::vector<std::string> shown; // lines typed
};

} // namespace scenetest
