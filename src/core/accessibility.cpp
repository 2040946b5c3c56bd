/*
 * Carries two accessibility settings to where they take effect: contrast rewrites the state's
 * colour entries, so a call with it off brings the constant colours back, and self-voicing sets
 * the speech engine's switch.
 */
#include "core/accessibility.hpp"

#include "core/data.hpp"
#include "core/fields.hpp"
#include "engine/platform/speech.hpp"

namespace accessibility {

void highContrast(core::Data& data)
{
    bool on = core::truthy(core::field(data.settings, "highContrast"));
    core::Json& colors = core::table(data.state, "colors");
    for (const auto& [name, colour] : data.hard.colors) {
        core::Colour shown = on ? core::Colour{1, 1, 1} : colour;
        colors[name] = core::Json::array({shown.r, shown.g, shown.b});
    }
}

void selfVoicing(const core::Data& data, engine::platform::Speech& speech)
{
    speech.setEnabled(core::truthy(core::field(data.settings, "selfVoicing")));
}

} // namespace accessibility
