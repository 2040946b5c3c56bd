#pragma once

#include <memory>

#include "core/data.hpp"
#include "core/gfx.hpp"
#include "core/sound.hpp"

namespace engine {
class Engine;
namespace platform {
class Platform;
}
} // namespace engine
namespace service {
class Gamecenter;
}
namespace story {
struct Story;
}
namespace debug {
class Panel;
}

namespace core {

// The one context of a run: the engine handle, the data store, the screen registry, the sound player and
// the game service. There are no hidden globals; everything above the engine gets a Game& and reads what
// it needs from here. Tests build a fresh Game on a headless engine with a temporary documents directory.
// An aggregate: a later module adds its member with one line (a shared_ptr to a forward-declared type).
struct Game
{
    // A constructor, not aggregate initialisation: clang 14 cannot make_unique an aggregate.
    explicit Game(engine::Engine& e) : engine(e) {}

    engine::Engine& engine;
    Data data{};
    Gfx gfx{this};
    Sound sound{&data};
    engine::platform::Platform* platform = nullptr;        // the engine's: web addresses, vibration, system info
    std::shared_ptr<service::Gamecenter> gamecenter{};      // the platform game service, once its module made it
    std::shared_ptr<story::Story> story{};                  // the story module: font, characters, commands
    std::shared_ptr<debug::Panel> debug{};                  // the developer's panel, only when asked for
};

} // namespace core
