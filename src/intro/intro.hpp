#pragma once

#include <string>

#include "core/screen.hpp"

namespace core {
struct Game;
}

namespace intro {

// Base of what the console keeps as its current intro (the registry's `intro`): a phone, or the title
// cards of a later season. Drawn at the root of the scene, in front of the console, for as long as it runs.
class Intro : public core::Screen
{
  public:
    explicit Intro(core::Game& game) : m_game(game) {}
    core::Game& game() const { return m_game; }

  private:
    core::Game& m_game;
};

} // namespace intro

namespace core {
class Switcher;
}

namespace intro {

// Makes the intro of that name ("season1", "season2", "season3", "twisted", "finale") and keeps it as the
// registry's `intro`; false when there is no such intro.
bool start(core::Game& game, const std::string& name);

// Gives the console's `intro` switch its constructor.
void install(core::Switcher& console);

} // namespace intro
