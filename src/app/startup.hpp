#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/platform/platform.hpp"

namespace core {
struct Game;
}
namespace shell {
class Console;
}

namespace app {

// What start-up needs to know about the system and the command line.
struct StartupOptions
{
    engine::platform::SystemInfo system; // platform name ("Android", "iPhone OS", ...), version, store
    std::optional<std::uint64_t> seed;   // --seed: keeps a run repeatable instead of seeding from the clock
};

// Runs start-up once, every step in its order: constants and channels, the collection timer, the random
// seed, settings, content, the save (fresh when none loads), its repair, the copy, the unlocks, high
// contrast, volumes, the screen-origin clamp and the bonus seconds. Everything it needs is in `game`.
// The screens come after it (`launch`).
void startup(core::Game& game, const StartupOptions& options);

// Installs every screen's constructor in the console's switches.
void installScreens(shell::Console& console);

// Every screen shown follows the window when it changes shape (a resize, fullscreen).
void followWindow(core::Game& game);

// The last step of start-up: the one console, stored as `gfx.console`, its screens installed, and its
// title switch, which opens the title.
std::shared_ptr<shell::Console> launch(core::Game& game);
// The console with every screen installed, showing nothing yet (`launch` then opens the title).
std::shared_ptr<shell::Console> makeConsole(core::Game& game);

} // namespace app
