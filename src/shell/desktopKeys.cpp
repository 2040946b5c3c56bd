#include "shell/desktopKeys.hpp"

#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/engine.hpp"

namespace shell {

namespace {

// SDL's key codes for these keys are their characters.
constexpr int kEscape = 27;
constexpr int kQ = 'q';

void askToQuit(core::Game& game)
{
    game.engine.alerts().show("Quit Vantorel", "Do you want to leave the ship for now? Your progress is saved.",
                              {"Quit", "Keep Playing"}, [&game](int button) {
                                  if (button == 1)
                                      game.engine.quit();
                              });
}

} // namespace

void saveForQuit(core::Game& game)
{
    game.data.saveSettings();
    if (!game.gfx.game && !game.gfx.intro)
        game.data.saveState();
}

void installDesktopKeys(core::Game& game)
{
    game.engine.setKeyHandler([&game](int key, bool ctrl) {
        if (key == kQ) {
            game.engine.quit();
            return true;
        }
        if (key == kEscape && !ctrl && game.gfx.title && !game.gfx.menu && !game.engine.alerts().isShown()) {
            askToQuit(game);
            return true;
        }
        return false;
    });
    game.engine.setFocusHandler([&game, pausedByFocus = false](bool focused) mutable {
        auto& gfx = game.gfx;
        if (!gfx.console)
            return;
        if (!focused) {
            core::Screen* below = gfx.game ? gfx.game.screen() : gfx.minigame.screen();
            if (below && !gfx.menu && !game.engine.alerts().isShown()) {
                gfx.console->menu(below);
                pausedByFocus = static_cast<bool>(gfx.menu);
            }
        } else if (pausedByFocus) {
            pausedByFocus = false;
            if (gfx.menu)
                gfx.console->menu(nullptr); // closes it, and the screen beneath carries on
        }
    });
}

} // namespace shell
