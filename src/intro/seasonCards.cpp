/*
 * Builds a group on the stage that plays the title cards and then has the console switch scene.
 * season2() and season3() differ only in the picture they hand to cards(). The finishing callback
 * saves state and settings before it clears the cards and asks for the next scene.
 */
#include "intro/seasonCards.hpp"

#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/engine.hpp"
#include "engine/platform/platform.hpp"
#include "intro/titles.hpp"

namespace intro {

namespace {

std::shared_ptr<Intro> cards(core::Game& game, const std::string& seasonCard)
{
    auto intro = std::make_shared<SeasonCards>(game);
    engine::Display& display = game.engine.display();
    display.stage().insert(intro);
    intro->name = "seasonCards";
    auto box = display.newContainer(*intro, 700, 384);
    box->x = display.contentCentreX();
    box->y = display.contentCentreY();
    auto layer = display.newGroup(*box);
    // The offset undoes the container's position: a card at contentCentreX lands at local 0, the
    // middle of the box, so playTitleCards() can keep using content coordinates.
    layer->x = -display.contentCentreX();
    layer->y = -display.contentCentreY();
    // The shop's music stops before the first static begins.
    game.engine.audio().stop(0);
    SeasonCards* self = intro.get();
    playTitleCards(*intro, *layer, seasonCard, [&game, self] {
        game.engine.platform().setKeepAwake(false);
        game.data.saveState();
        game.data.saveSettings();
        self->clear();
        // The scene's switch drops the cards: nothing of them is used after.
        if (game.gfx.console)
            game.gfx.console->scene();
    });
    return intro;
}

} // namespace

std::shared_ptr<Intro> season2(core::Game& game)
{
    return cards(game, "images/seasonTwo.png");
}

std::shared_ptr<Intro> season3(core::Game& game)
{
    return cards(game, "images/seasonThree.png");
}

} // namespace intro
