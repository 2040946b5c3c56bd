#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/platform.hpp"

namespace core {

struct Data;
struct Game;

// What start-up needs to know about the system and the command line.
struct StartupOptions
{
    engine::platform::SystemInfo system; // platform name ("Android", "iPhone OS", ...), version, store
    std::optional<std::uint64_t> seed;   // --seed: keeps a run repeatable instead of seeding from the clock
};

// Runs start-up once, every step in its order: constants and channels, the collection timer, the random
// seed, settings, content, the save (fresh when none loads), its repair, the copy, the unlocks, high
// contrast, volumes, the screen-origin clamp and the bonus seconds. Everything it needs is in `game`.
void startup(Game& game, const StartupOptions& options);

// The single steps, for tests.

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
