#pragma once

#include <memory>
#include <string_view>

#include "story/glyphs.hpp"

namespace core {
struct Game;
}
namespace engine {
class ImageSheet;
}

namespace story {

/// The loaded bitmap font: the glyph sheet and the definition of the device's density. Shared by every
/// text object for the whole run.
struct Font
{
    std::shared_ptr<engine::ImageSheet> sheet; ///< "fonts/" + name + ".png" cut by the definition's frames
    FontDefinition definition;                 ///< info, frames, mapping, kernings
    int density = 1;                           ///< 1, 2 or 4: the definition's pixels per 1x sheet unit
};

/// Loads the glyph sheet "fonts/" + NAME + ".png" (the engine picks the @2x or @4x picture for a dense screen)
/// and the definition of the picture's density, NAME + suffix, from the resource fonts folder, and cuts the
/// sheet by its frames. A missing sheet or definition prints one "STORY:" line and gives a font without
/// glyphs: text is typed invisibly and the game goes on.
std::shared_ptr<const Font> loadFont(core::Game& game, std::string_view name);

} // namespace story
