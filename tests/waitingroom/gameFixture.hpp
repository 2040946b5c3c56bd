#pragma once

#include "../support/frames.hpp"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../engine/engineFixture.hpp"
#include "core/data.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "engine/engine.hpp"
#include "engine/platform/notifications.hpp"

namespace roomtest {

/// A Game on a headless 1280 x 720 engine that reads the built resource tree, with its own documents
/// directory, a fake wall clock at Tuesday 2024-01-02 10:00 UTC (local = UTC) and the log captured.
/// The state is a fresh one at s1e1.
class GameFixture : public ::testing::Test {
protected:
    GameFixture()
        : clock(new engine::FakeWallClock()),
          engineHandle(std::make_unique<engine::Engine>(
              engine::EngineConfig{.headless = true,
                                   .width = 1280,
                                   .height = 720,
                                   .resourceDir = VANTOREL_RESOURCES,
                                   .documentsDir = dir.path / "documents",
                                   .wallClock = std::unique_ptr<engine::WallClock>(clock)})),
          game{*engineHandle}
    {
        engineHandle->log().setSink([this](std::string_view line) { lines.emplace_back(line); });
        core::Data& data = game.data;
        data.log = &engineHandle->log();
        data.files = &engineHandle->files();
        data.now = [this] { return clock->now(); };
        data.loadHard("Linux");
        data.settings = core::Json{{"music", true}, {"sound", true}, {"voice", true}, {"flags", core::Json::object()}};
        data.init();
        game.sound.attach(engineHandle->audio().shared_from_this(), engineHandle->timers());
    }

    engine::Engine& engine() { return *engineHandle; }
    core::Json& state() { return game.data.state; }
    core::Json& episode() { return core::table(state(), "episode"); }
    const std::vector<engine::platform::Notification>& pending() { return engine().notifications().pending(); }

    /// The engine's own frames, undrawn, so long waits stay quick.
    void advance(engine::Millis ms) { testsupport::runFramesUndrawn(engine(), ms); }

    enginetest::TempDir dir;
    engine::FakeWallClock* clock; // owned by the engine
    std::unique_ptr<engine::Engine> engineHandle;
    core::Game game;
    std::vector<std::string> lines;
};

} // namespace roomtest
