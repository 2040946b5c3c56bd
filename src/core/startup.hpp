#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace core {

struct Data;

// The steps of start-up that need nothing above the data store; the application runs them in its order.

// Android's system bars: "immersiveSticky" from version 4.4 (the first three characters as a number:
// "10.0" reads as 10), "lowProfile" below. A version that is no number at all counts as new.
std::string systemUiVisibility(std::string_view androidVersion);
// Settings from settings.json, or the defaults, written back at once.
void loadSettings(Data& data);
// The save from save.json, or a fresh one (written by init; kept in memory when it cannot be written).
void loadState(Data& data);
// The copy: "choices" and "flags" of copy.json and nothing else, or absent.
void loadCopy(Data& data);

// The content x of the screen's left edge is never taken further left than this.
inline constexpr float kScreenOriginMinimum = -85;

} // namespace core
