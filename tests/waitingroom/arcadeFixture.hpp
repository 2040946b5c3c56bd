#pragma once

#include "../support/frames.hpp"
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameFixture.hpp"
#include "screenHelpers.hpp"
#include "shell/console.hpp"
#include "waitingroom/minigame.hpp"
#include "waitingroom/zizizOzod.hpp"

namespace roomtest {

/// The waiting room on the console, booted, with the selection screen up; frames run in full (physics and
/// drawing included) so that bullets fly and contacts arrive.
class ArcadeFixture : public GameFixture {
protected:
    ArcadeFixture()
    {
        game.gfx.console = shell::newConsole(game);
        waitingroom::install(*game.gfx.console);
        game.gfx.console->constructors.scene = [](core::Switcher&, const core::Script&) {};
    }

    /// Opens the waiting room with that much of the wait left and lets it boot.
    void openRoom(std::int64_t secondsLeft = 3600)
    {
        episode()["time"] = clock->now() + secondsLeft;
        episode()["realTime"] = clock->now() + secondsLeft;
        game.gfx.console->minigame();
        ASSERT_TRUE(game.gfx.minigame);
        play(2600);
    }
    waitingroom::Minigame& room() { return *game.gfx.minigame; }
    core::Switcher& console() { return *game.gfx.console; }
    bool shows(const std::string& name) { return findVisible(engine().display().stage(), name) != nullptr; }

    /// The engine's own frames, undrawn, so long games stay quick.
    void play(engine::Millis ms) { testsupport::runFramesUndrawn(engine(), ms); }
    void tapOn(const std::string& name)
    {
        ASSERT_TRUE(injectTapOn(engine(), name)) << name << " is not shown";
        play(20);
    }

    /// Starts ZizizOzod from its preview.
    waitingroom::ZizizOzod& startShooter()
    {
        tapOn("xqZizizOzod");
        auto* shooter = dynamic_cast<waitingroom::ZizizOzod*>(room().running().get());
        EXPECT_NE(shooter, nullptr);
        return *shooter;
    }

    core::Json& shooterRecord() { return core::table(core::table(state(), "minigame"), "zizizOzod"); }
    std::int64_t savedCombo() { return core::integer(shooterRecord(), "combo"); }
};

} // namespace roomtest
