/*
 * Turns lists of button names into alpha tweens on the colour halves of the console's buttons. The
 * dim, light and blink calls all pass through change, which replaces the fade kept under a
 * button's key and notes the new look in m_looks, the record isLit answers from. Crew buttons are
 * also shown or hidden by the flags in the save state.
 */
#include "core/switcher.hpp"

#include "core/crew.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "engine/engine.hpp"

namespace core {

namespace {

constexpr engine::Millis kDimTime = 100;
constexpr engine::Millis kLightTime = 200;
constexpr engine::Millis kBlinkPeriod = 1500;

} // namespace

std::shared_ptr<ConsoleButton> ButtonRow::button(std::string_view name) const
{
    auto it = fields.find(name);
    return it == fields.end() ? nullptr : it->second;
}

void ButtonRow::dim(std::vector<std::string> names)
{
    change(Look::dim, std::move(names));
}

void ButtonRow::light(std::vector<std::string> names)
{
    change(Look::light, std::move(names));
}

void ButtonRow::blink(std::vector<std::string> names)
{
    change(Look::blink, std::move(names));
}

void ButtonRow::change(Look look, std::vector<std::string> names)
{
    const bool all = names.size() == 1 && names[0] == "all";
    if (all || (names.size() == 1 && names[0] == "characters")) {
        // A group word counts only as the sole entry: {"all"} becomes the crew keys plus "menu",
        // but in {"all", "play"} it is looked up as a button name.
        names.clear();
        for (const CrewMember& crew : kCrew)
            names.emplace_back(crew.key);
        if (all)
            names.emplace_back("menu");
    }
    auto& console = *m_console;
    auto& tweens = console.game().engine.transitions();
    for (const auto& name : names) {
        const std::string key = name + "BtnTrans";
        // Cancelled first, so that two tweens never drive the same alpha.
        console.transitions.cancel(key);
        auto colour = button(colourButton(name));
        if (!colour)
            continue;
        // Recorded as the fade starts, so isLit already answers for the new look while the alpha
        // is still moving.
        m_looks[name] = look;
        switch (look) {
        case Look::dim:
            console.transitions.add(key, tweens.to(colour, {.time = kDimTime, .alpha = 0.0f}));
            break;
        case Look::light:
            console.transitions.add(key, tweens.to(colour, {.time = kLightTime, .alpha = 1.0f}));
            break;
        case Look::blink:
            // A half left at 0 by dim would otherwise blink from 0 to 0 and stay unseen.
            colour->alpha = 1;
            console.transitions.add(key, tweens.to(colour, {.time = kBlinkPeriod,
                                                            .alpha = 0.0f,
                                                            .easing = engine::Easing::continuousLoop,
                                                            .iterations = -1}));
            break;
        }
    }
    // Blinking leaves visibility alone, so a hidden crew button stays hidden.
    if (look != Look::blink)
        showHideCharacterButtons();
}

bool ButtonRow::isLit(std::string_view name) const
{
    // A name never changed in this row has no entry and counts as unlit.
    const auto it = m_looks.find(name);
    return it != m_looks.end() && it->second != Look::dim;
}

void ButtonRow::showHideCharacterButtons()
{
    const Json& state = m_console->game().data.state;
    for (const CrewMember& crew : kCrew) {
        auto grey = button(crew.greyButton());
        auto colour = button(crew.colourButton());
        if (!grey && !colour)
            continue;
        const bool shown = flag(state, crew.key);
        for (const auto& half : {grey, colour})
            if (half)
                half->isVisible = shown;
        if (!shown && grey)
            grey->alpha = 1;
    }
}

} // namespace core
