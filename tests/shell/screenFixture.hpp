#pragma once

#include "../support/frames.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/fields.hpp"
#include "core/game.hpp"
#include "app/startup.hpp"
#include "core/startup.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/engine.hpp"
#include "engine/platform/platform.hpp"
#include "shell/console.hpp"

namespace shelltest {

namespace fs = std::filesystem;
using core::Json;

constexpr engine::Seconds kNow = 1704189600; // Tuesday 2024-01-02 10:00 UTC

// The whole game as start-up leaves it, on the built resources and a fresh documents directory, with the
// console made and the switches the title and summary lead to recorded instead of built.
class ScreenFixture : public ::testing::Test
{
protected:
    // `window`: a real window on SDL's dummy video driver, fed with SDL events as a desktop would.
    explicit ScreenFixture(int width = 640, int height = 360, bool window = false)
        : documents(fs::temp_directory_path() /
                    ("vantorel-shell-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::remove_all(documents);
        fs::create_directories(documents);
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{
            .headless = !window,
            .width = width,
            .height = height,
            .resourceDir = VANTOREL_RESOURCES,
            .documentsDir = documents,
            .wallClock = std::make_unique<engine::FakeWallClock>(kNow),
        });
        engine->log().setSink([this](std::string_view line) { lines.emplace_back(line); });
        game = std::make_unique<core::Game>(*engine);
        game->platform = &platform;
        app::startup(*game, {.system = platform.info, .seed = 7});
        console = shell::newConsole(*game);
        game->gfx.console = console;
        console->constructors.scene = [this](core::Switcher&, const core::Script&) { switched.push_back("scene"); };
        console->constructors.minigame = [this](core::Switcher&, bool) { switched.push_back("minigame"); };
        console->constructors.intro = [this](const std::string& name) {
            switched.push_back("intro " + name);
            return true;
        };
        console->constructors.shop = [this](core::Switcher&, const std::string& origin, const std::string&) {
            switched.push_back("shop " + origin);
        };
        console->constructors.credits = [this](core::Switcher&, std::function<void()>) {
            switched.push_back("credits");
        };
        lines.clear();
    }
    ~ScreenFixture() override
    {
        console.reset();
        game.reset(); // the game goes before the engine it runs on
        engine.reset();
        fs::remove_all(documents);
    }

    Json& state() { return game->data.state; }
    engine::FakeWallClock& wallClock() { return *engine->fakeWallClock(); }

    // The engine's own frames, drawn, until exactly ms have passed.
    void advance(engine::Millis ms) { testsupport::runFrames(*engine, ms); }
    // Long waits: the same frames, undrawn.
    void skip(engine::Millis ms) { testsupport::runFramesUndrawn(*engine, ms); }
    // A tap at the centre of an object, through the input path, dispatched in the next frame.
    void tap(const std::shared_ptr<engine::DisplayObject>& object)
    {
        ASSERT_TRUE(object);
        const engine::Bounds box = object->contentBounds();
        engine->input().injectTap({(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2});
        engine->runFrame();
    }
    void tapButton(const char* name)
    {
        ASSERT_TRUE(console->buttons);
        tap(console->buttons->button(name));
    }

    // The file name of what plays on a channel ("" when nothing does).
    std::string playing(int channel) const
    {
        if (!engine->audio().isPlaying(channel))
            return "";
        auto sound = engine->audio().soundOn(channel);
        return sound ? fs::path(sound->path()).filename().string() : "";
    }
    // How many effect channels play the sound of that file name.
    int effectsPlaying(const std::string& file) const
    {
        int count = 0;
        for (int channel = core::kFirstEffectChannel; channel <= core::kChannelCount; ++channel)
            count += playing(channel) == file;
        return count;
    }

    // Saves the frame as it is now under the build's screenshots folder, for a person to look at.
    void screenshot(const std::string& name)
    {
        const fs::path folder = fs::path(VANTOREL_RESOURCES).parent_path() / "screenshots";
        fs::create_directories(folder);
        EXPECT_TRUE(engine->screenshot(folder / (name + ".png")));
    }

    fs::path documents;
    std::vector<std::string> lines;
    engine::platform::HeadlessPlatform platform;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<core::Game> game;
    std::shared_ptr<shell::Console> console;
    std::vector<std::string> switched; // the switches reached: "scene", "minigame", "intro season1" ...
};

} // namespace shelltest
