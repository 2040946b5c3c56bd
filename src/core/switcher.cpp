#include "core/switcher.hpp"

#include "core/fields.hpp"
#include "core/game.hpp"
#include "engine/engine.hpp"

namespace core {

const std::vector<std::string> kCrewNames = {"ein",   "rosie", "sarge", "lacie", "laciefake", "null",
                                             "kaking", "ebuishi", "nano0", "nano1", "nano2",     "nano3",
                                             "nano4", "apexA", "apexP", "apexE", "apexX",     "lacie2"};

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
    if (names.size() == 1 && names[0] == "all") {
        names = kCrewNames;
        names.emplace_back("menu");
    } else if (names.size() == 1 && names[0] == "characters") {
        names = kCrewNames;
    }
    auto& console = *m_console;
    auto& tweens = console.game().engine.transitions();
    for (const auto& name : names) {
        const std::string key = name + "BtnTrans";
        console.transitions.cancel(key);
        auto colour = button(name + "_cr");
        if (!colour)
            continue;
        switch (look) {
        case Look::dim:
            console.transitions.add(key, tweens.to(colour, {.time = kDimTime, .alpha = 0.0f}));
            break;
        case Look::light:
            console.transitions.add(key, tweens.to(colour, {.time = kLightTime, .alpha = 1.0f}));
            break;
        case Look::blink:
            colour->alpha = 1;
            console.transitions.add(key, tweens.to(colour, {.time = kBlinkPeriod,
                                                            .alpha = 0.0f,
                                                            .easing = engine::Easing::continuousLoop,
                                                            .iterations = -1}));
            break;
        }
    }
    if (look != Look::blink)
        showHideCharacterButtons();
}

void ButtonRow::showHideCharacterButtons()
{
    const Json& state = m_console->game().data.state;
    for (const auto& name : kCrewNames) {
        auto grey = button(name + "_bw");
        auto colour = button(name + "_cr");
        if (!grey && !colour)
            continue;
        const bool shown = flag(state, name);
        for (const auto& half : {grey, colour})
            if (half)
                half->isVisible = shown;
        if (!shown && grey)
            grey->alpha = 1;
    }
}

} // namespace core
