#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../waitingroom/gameFixture.hpp"
#include "../waitingroom/screenHelpers.hpp"
#include "intro/intro.hpp"
#include "shell/console.hpp"

namespace introtest {

// A game with the console and the intros installed, and the taps and looks the phone tests use.
class PhoneFixture : public roomtest::GameFixture
{
  protected:
    PhoneFixture()
    {
        game.gfx.console = shell::newConsole(game);
        intro::install(*game.gfx.console);
    }

    // Taps the named object through the engine's input and lets the frame deliver it; false when none shows.
    bool tap(const std::string& name)
    {
        if (!roomtest::injectTapOn(engine(), name))
            return false;
        advance(20);
        return true;
    }
    bool shows(const std::string& name) { return roomtest::findVisible(engine().display().stage(), name) != nullptr; }
    bool playing(const std::string& sound)
    {
        auto names = roomtest::effectsPlaying(engine());
        return std::find(names.begin(), names.end(), sound) != names.end();
    }
};

} // namespace introtest
