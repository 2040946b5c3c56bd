/*
 * Plays the chain of title cards, each step started by the one before it. staticThen() puts a
 * static in front of a step, through the console when there is one and otherwise as a plain wait.
 * playTitleCards() creates the pictures in the first callback and afterwards only switches which
 * is visible. `done` is copied from closure to closure until the last static ends.
 */
#include "intro/titles.hpp"

#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/engine.hpp"
#include "intro/intro.hpp"

namespace intro {

void staticThen(Intro& host, int ms, bool keepAudio, bool collect, std::function<void()> then,
                const std::string& colorName)
{
    core::Game& game = host.game();
    if (game.gfx.console) {
        game.gfx.console->staticTransition(ms, std::move(then), keepAudio, colorName, collect);
        return;
    }
    host.timers.add("static", game.engine.timers().after(ms, std::move(then)));
}

void playTitleCards(Intro& host, engine::Group& layer, const std::string& seasonCard, std::function<void()> done)
{
    core::Game& game = host.game();
    engine::Display& display = game.engine.display();
    engine::Timers& clock = game.engine.timers();
    auto cards = display.newGroup(layer);
    cards->name = "titleCards";
    std::weak_ptr<engine::Group> weakCards = cards;
    Intro* self = &host;

    // Card 1: static, then the maker's logo with the season card and the hidden game logo behind it.
    staticThen(host, 1000, true, false, [self, weakCards, seasonCard, done, &game, &display, &clock] {
        // The console's static is not in the host's registry, so it can end after the cards are
        // gone; then nothing is drawn and no later card is scheduled.
        auto cards = weakCards.lock();
        if (!cards)
            return;
        game.sound.volume();
        game.sound.music("titles");
        const float cx = display.contentCentreX();
        const float cy = display.contentCentreY();
        auto black = display.newRect(*cards, cx, cy, 700, 384);
        black->setFillColor(0, 0, 0);
        auto logo = display.newImageRect(*cards, "images/vantorel.png", 489, 121);
        logo->x = cx, logo->y = cy, logo->isVisible = false;
        logo->name = "vantorel";
        // The wipe starts at progress 0, and the `logoWipe` tween below takes it to 1.
        logo->filter = engine::Filter{.kind = engine::FilterKind::linearWipe, .progress = 0, .smoothness = 1};
        auto season = display.newImageRect(*cards, seasonCard, 480, 270);
        season->x = cx, season->y = cy, season->isVisible = false;
        auto maker = display.newImageRect(*cards, "images/morvane.png", 480, 270);
        maker->x = cx, maker->y = cy;

        // Card 2, five seconds after card 1's static.
        self->timers.add("card2", clock.after(5000, [self, maker, season, logo, done, &game, &clock] {
            staticThen(*self, 1000, true, false, [self, maker, season, logo, done, &game, &clock] {
                maker->isVisible = false;
                season->isVisible = true;
                // Card 3, five seconds after card 2's static.
                self->timers.add("card3", clock.after(5000, [self, season, logo, done, &game, &clock] {
                    // Card 4 counts from the start of card 3, not from its static.
                    self->timers.add("card4",
                                     clock.after(7000, [self, done] { staticThen(*self, 1000, false, true, done); }));
                    // Counted from the first static, this one runs from 12 s to 13 s; card 4's
                    // timer, already set, fires at 12 + 7 = 19 s and `done` runs at 20 s.
                    staticThen(*self, 1000, true, false, [self, season, logo, &game] {
                        season->isVisible = false;
                        logo->isVisible = true;
                        auto& tweens = game.engine.transitions();
                        // Growth would last until 21 s, past `done` at 20 s, so the logo is still
                        // moving under the final static; the wipe is over by 16.5 s.
                        self->transitions.add("logoGrow",
                                              tweens.to(logo, {.time = 8000, .xScale = 1.1f, .yScale = 1.1f}));
                        self->transitions.add("logoWipe",
                                              tweens.to(logo, {.time = 3000, .delay = 500, .filter = 1.0f}));
                    });
                }));
            });
        }));
    });
}

} // namespace intro
