/*
 * Builds a bitmap font from two resources that must agree: the glyph sheet picture and the JSON
 * definition that says where each glyph lies in it. The picture is loaded first because its
 * density picks the definition. A failed step is logged and the font goes back without a sheet, so
 * callers get a non-null pointer in either case.
 */
#include "story/font.hpp"

#include <string>

#include "core/game.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"

namespace story {

namespace {

std::optional<FontDefinition> readDefinition(core::Game& game, const std::string& name)
{
    const std::string file = "fonts/" + name + ".json";
    auto json = engine::platform::readJson(game.engine.files().resourcePath(file), game.engine.log(), "STORY");
    if (!json) {
        game.engine.log().error("STORY: Could not read the font definition " + file + "; text stays invisible.");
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
    // The picture the engine picks for this screen decides which definition addresses it.
    const std::string sheetPath = "fonts/" + std::string(name) + ".png";
    auto& display = game.engine.display();
    auto texture = display.loadTexture(sheetPath);
    if (!texture->isValid()) {
        game.engine.log().error("STORY: Could not load the glyph sheet " + sheetPath + "; text stays invisible.");
        return font;
    }
    // Definitions come in three densities, so others round down: a picture of density 3 uses the
    // @2x definition, one below 2 the plain one.
    font->density = texture->density() >= 4 ? 4 : texture->density() >= 2 ? 2 : 1;
    const char* suffix = font->density == 4 ? "@4x" : font->density == 2 ? "@2x" : "";
    auto definition = readDefinition(game, std::string(name) + suffix);
    if (!definition)
        return font;
    font->definition = std::move(*definition);

    // Sheet frames are in units of the sheet's 1x size.
    engine::SheetOptions options;
    // The definition counts pixels of its own picture: at density 4 a frame 84 pixels wide becomes
    // 84 * 0.25 = 21 sheet units.
    const float perPixel = 1.0f / static_cast<float>(font->density);
    for (const auto& frame : font->definition.frames)
        options.frames.push_back(
            {frame.x * perPixel, frame.y * perPixel, frame.width * perPixel, frame.height * perPixel});
    font->sheet = display.newImageSheet(sheetPath, options);
    display.prefetch(sheetPath); // every story text draws from it: decoded before the first one shows
    return font;
}

} // namespace story
