#include "intro/intro.hpp"

#include "core/game.hpp"
#include "intro/season1.hpp"
#include "core/switcher.hpp"

namespace intro {

bool start(core::Game& game, const std::string& name)
{
    if (name == "season1") {
        game.gfx.intro = season1(game);
        return true;
    }
    return false;
}

void install(core::Switcher& console)
{
    core::Game& game = console.game();
    console.constructors.intro = [&game](const std::string& name) { return start(game, name); };
}

} // namespace intro
