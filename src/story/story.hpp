#pragma once

#include <memory>

#include "story/characters.hpp"
#include "story/commands/commandList.hpp"
#include "story/font.hpp"

namespace core {
struct Game;
}

namespace story {

/// The story module: the shared font, its text scale factor, the characters table and the command table.
/// Made once, on first use, and kept in the Game for the whole run; a later change of screen shape is not
/// followed.
struct Story
{
    std::shared_ptr<const Font> font;
    double textScale = 1; ///< s: font pixels → content units on this screen
    CharacterTable characters;
    CommandList commandList;
};

/// The story module of this run, loading it on the first call.
Story& storyModule(core::Game& game);

} // namespace story
