#include "story/font.hpp"

#include <string>

#include "core/game.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"

namespace story {

std::string_view densitySuffix(const core::Game& game)
{
    switch (game.engine.display().metrics().imageDensity()) {
    case 4: return "@4x";
    case 2: return "@2x";
    default: return "";
    }
}

namespace {

std::optional<FontDefinition> readDefinition(core::Game& game, const std::string& name)
{
    const std::string file = "fonts/" + name + ".json";
    auto json = engine::platform::readJson(game.engine.files().resourcePath(file), game.engine.log(), "STORY");
    if (!json) {
        game.engine.log().error("STORY: Could not read the font definition " + file + ".");
        return std::nullopt;
    }
    std::string error;
    auto definition = decodeFontDefinition(*json, error);
    if (!definition)
        game.engine.log().error("STORY: The font definition " + file + " is malformed: " + error);
    return definition;
}

} // namespace

std::shared_ptr<const Font> loadFont(core::Game& game, std::string_view name)
{
    auto font = std::make_shared<Font>();
    const std::string suffix(densitySuffix(game));
    auto definition = readDefinition(game, std::string(name) + suffix);
    font->density = suffix.empty() ? 1 : suffix[1] - '0';
    if (!definition && !suffix.empty()) {
        definition = readDefinition(game, std::string(name));
        font->density = 1;
    }
    if (!definition)
        return font;
    font->definition = std::move(*definition);

    // Sheet frames are in units of the sheet's 1x size, whichever density variant the engine loads.
    engine::SheetOptions options;
    const float perPixel = 1.0f / static_cast<float>(font->density);
    for (const auto& frame : font->definition.frames)
        options.frames.push_back({frame.x * perPixel, frame.y * perPixel, frame.width * perPixel,
                                  frame.height * perPixel});
    font->sheet = game.engine.display().newImageSheet("fonts/" + std::string(name) + ".png", options);
    return font;
}

} // namespace story
