/*
 * Looks up an intro's constructor by name, keeps the intro it makes in the game's graphics record,
 * and gives the console a callback that runs this lookup.
 */
#include "intro/intro.hpp"

#include "core/game.hpp"
#include "core/switcher.hpp"
#include "intro/finale.hpp"
#include "intro/season1.hpp"
#include "intro/seasonCards.hpp"
#include "intro/twisted.hpp"

namespace intro {

bool start(core::Game& game, const std::string& name)
{
    using Constructor = std::shared_ptr<Intro> (*)(core::Game&);
    static const std::pair<const char*, Constructor> kIntros[] = {
        {"season1", season1}, {"season2", season2}, {"season3", season3}, {"twisted", twisted}, {"finale", finale},
    };
    for (const auto& [key, make] : kIntros)
        if (name == key) {
            // The new intro replaces the one held here; an unknown name leaves it as it was.
            game.gfx.intro = make(game);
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
