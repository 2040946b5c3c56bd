#pragma once

namespace core {
struct Data;
}
namespace engine::platform {
class Speech;
}

namespace accessibility {

// Fills the state's colour table from the setting `highContrast`: every name of the constant table white
// when it is on, its constant colour when it is off. Names the constant table lacks are left alone.
void highContrast(core::Data& data);

// Self-voicing from the setting `selfVoicing` (off when absent): the typed lines and the alerts are spoken.
void selfVoicing(const core::Data& data, engine::platform::Speech& speech);

} // namespace accessibility
