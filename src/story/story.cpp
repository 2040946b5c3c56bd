#include "story/story.hpp"

#include "core/game.hpp"
#include "engine/engine.hpp"
#include "story/glyphs.hpp"

namespace story {

Story& storyModule(core::Game& game)
{
    if (!game.story) {
        auto module = std::make_shared<Story>();
        module->font = loadFont(game, "quicksandBold");
        // The scale follows the definition actually loaded, which is the plain one when a dense one is missing.
        const auto& metrics = game.engine.display().metrics();
        const std::string_view suffix = module->font->density == 4 ? "@4x" : module->font->density == 2 ? "@2x" : "";
        module->textScale = textScaleFactor(metrics.pixelWidth, metrics.pixelHeight, suffix);
        module->characters = makeCharacters();
        module->commandList = makeCommandList();
        game.story = std::move(module);
    }
    return *game.story;
}

} // namespace story
