/*
 * Answers whether taps are paused, tears down screens and display objects, and builds the label on
 * the console strip. Screens are reached through the base pointer each slot keeps beside its typed
 * one, so no concrete screen type is needed here. The label's colour comes from the state's table,
 * its wording from the same tagged string.
 */
#include "core/gfx.hpp"

#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/screen.hpp"
#include "engine/engine.hpp"
#include "engine/numbers.hpp"

namespace core {

namespace {

bool pauses(Screen* screen)
{
    return screen && screen->pausesGame();
}

// The colour of the last brace tag that names one of the table's colours.
std::optional<engine::Color> tagColour(std::string_view text, const Json& colors)
{
    // A later match overwrites an earlier one, while a tag that names no colour leaves the earlier
    // result standing. An opening brace without a closing one ends the scan.
    std::optional<engine::Color> found;
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        std::size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos)
            break;
        const Json& rgb = field(colors, text.substr(open + 1, close - open - 1));
        if (rgb.is_array() && rgb.size() >= 3 && rgb[0].is_number() && rgb[1].is_number() && rgb[2].is_number())
            found = engine::Color{engine::jsonFloat(rgb[0]), engine::jsonFloat(rgb[1]), engine::jsonFloat(rgb[2]), 1};
    }
    return found;
}

} // namespace

bool Gfx::isPaused() const
{
    return context->data.temp.flags.suspended || pauses(console.screen()) || credits || pauses(game.screen()) ||
           intro;
}

void Gfx::stopTimers(Screen& screen)
{
    screen.timers.cancelAll();
    screen.transitions.cancelAll();
}

void Gfx::removeAll()
{
    // The copied pointer keeps the screen alive until its clear() returns, although the slot is
    // already empty. The base pointer has to be read before reset(), which nulls it.
    auto drop = [](auto& slot) {
        // Forget first: a clear that reaches back into the registry finds the field empty.
        auto held = slot.get();
        Screen* screen = slot.screen();
        slot.reset();
        if (screen)
            screen->clear();
    };
    drop(menu);
    drop(title);
    drop(intro);
    drop(game);
    drop(shop);
    drop(summary);
    drop(minigame);
    drop(credits);
}

bool Gfx::remove(const std::shared_ptr<engine::DisplayObject>& object, int depth)
{
    if (depth >= 9 || !object)
        return true;
    if (object->isGroup()) {
        // A copy: removing a child changes the group's list.
        auto children = static_cast<const engine::Group&>(*object).children();
        for (const auto& child : children)
            remove(child, depth + 1);
    }
    object->removeSelf();
    return true;
}

std::shared_ptr<engine::Text> Gfx::centeredText(std::string_view text)
{
    engine::Display& display = context->engine.display();
    const Data& data = context->data;
    // "{rosie}Engines online." closes at index 6, so the text from index 7 shows. Only the first
    // tag is cut: "{ein}Hi {rosie}" shows "Hi {rosie}", and tagColour still sees both tags.
    std::string_view shown = text;
    if (std::size_t close = text.find_first_of("}]"); close != std::string_view::npos)
        shown = text.substr(close + 1);
    // Before a console is set the label goes on the stage.
    engine::Group& parent = console.screen() ? *console.screen() : display.stage();
    auto label = display.newText(parent, {.text = std::string(shown),
                                          .x = display.contentCentreX(),
                                          .y = kConsoleTop + 37 + static_cast<float>(data.hard.textFixY),
                                          .width = 406,
                                          .height = 40,
                                          .font = "Quicksand Bold",
                                          .fontSize = 17,
                                          .align = engine::Align::center});
    if (auto colour = tagColour(text, field(data.state, "colors")))
        label->fill = *colour;
    return label;
}

} // namespace core
