#pragma once

namespace core {
struct Data;
}

namespace accessibility {

// Fills the state's colour table from the setting `highContrast`: every name of the constant table white
// when it is on, its constant colour when it is off. Names the constant table lacks are left alone.
void highContrast(core::Data& data);

} // namespace accessibility
