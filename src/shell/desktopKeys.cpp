#include "shell/desktopKeys.hpp"

#include "core/game.hpp"
#include "core/sound.hpp"
#include "core/switcher.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/engine.hpp"
#include "engine/input/focusRing.hpp"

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

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool insideRow(const engine::DisplayObject* object, const engine::DisplayObject* row)
{
    for (; object; object = object->parent())
        if (object == row)
            return true;
    return false;
}

// The console's lit buttons: the single ones shown and the colour halves of paired ones last lit or set
// blinking (a blinking button is lit even at the moment it is faint). The blanks hide the code pad.
void litButtons(core::Game& game, std::vector<std::shared_ptr<engine::DisplayObject>>& out)
{
    const std::shared_ptr<core::Switcher> console = game.gfx.console.get();
    if (!console || !console->buttons || !console->buttons->isVisible)
        return;
    const auto& row = *console->buttons;
    for (const auto& [name, button] : row.fields) {
        if (!button || !button->isVisible || name.starts_with("blank") || endsWith(name, "_bw"))
            continue;
        if (endsWith(name, "_cr") && !row.isLit(name.substr(0, name.size() - 3)))
            continue;
        // Only when a touch there reaches the row (nothing of a screen lies over it).
        for (const auto& hit : game.engine.input().hitList(button->contentBounds().centre()))
            if (hit->hasTapListeners() || hit->hasTouchListeners()) {
                if (insideRow(hit.get(), &row))
                    out.push_back(button);
                break;
            }
    }
}

// A sound paused while the window is away: its channel and the play it was, so that only that play resumes
// (a channel the game itself paused, or one that moved on to another sound, is left alone).
struct HeldSound
{
    int channel;
    engine::audio::PlayId play;
};

std::vector<HeldSound> holdSounds(engine::audio::Mixer& mixer)
{
    std::vector<HeldSound> held;
    for (int channel = 1; channel <= core::kChannelCount; ++channel)
        if (mixer.isPlaying(channel) && !mixer.isPaused(channel)) {
            held.push_back({channel, mixer.playId(channel)});
            mixer.pause(channel);
        }
    return held;
}

void releaseSounds(engine::audio::Mixer& mixer, std::vector<HeldSound>& held)
{
    for (const HeldSound& sound : held)
        if (mixer.playId(sound.channel) == sound.play && mixer.isPaused(sound.channel))
            mixer.resume(sound.channel);
    held.clear();
}

} // namespace

std::vector<std::shared_ptr<engine::DisplayObject>> focusCandidates(core::Game& game)
{
    std::vector<std::shared_ptr<engine::DisplayObject>> found;
    litButtons(game, found);
    engine::Engine& engine = game.engine;
    const engine::Bounds visible = engine.display().metrics().visibleBounds();
    const engine::DisplayObject* row =
        game.gfx.console && game.gfx.console->buttons ? game.gfx.console->buttons.get() : nullptr;
    // A tap area bigger than a quarter of the screen is a page or a veil, not a button.
    const float maxArea = engine.display().contentWidth() * engine.display().contentHeight() / 4;
    auto onScreens = engine::tappableObjects(engine.display().stage(), engine.input(), visible, maxArea,
                                             [row](const engine::DisplayObject& object) { return &object == row; });
    found.insert(found.end(), onScreens.begin(), onScreens.end());
    return found;
}

void saveForQuit(core::Game& game)
{
    game.data.saveSettings();
    if (!game.gfx.game && !game.gfx.intro)
        game.data.saveState();
}

void installDesktopKeys(core::Game& game)
{
    game.engine.focusRing().setCandidates([&game] { return focusCandidates(game); });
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
    game.engine.setFocusHandler([&game, pausedByFocus = false, held = std::vector<HeldSound>{}](bool focused) mutable {
        auto& gfx = game.gfx;
        if (!gfx.console)
            return;
        if (!focused) {
            core::Screen* below = gfx.game ? gfx.game.screen() : gfx.shop ? gfx.shop.screen() : gfx.minigame.screen();
            if (below && !gfx.menu && !game.engine.alerts().isShown()) {
                gfx.console->menu(below);
                pausedByFocus = static_cast<bool>(gfx.menu);
            }
            // Where no menu holds the game (the title, a summary, the credits, a phone), the sound holds.
            if (!pausedByFocus && held.empty())
                held = holdSounds(game.engine.audio());
        } else {
            if (pausedByFocus) {
                pausedByFocus = false;
                if (gfx.menu)
                    gfx.console->menu(nullptr); // closes it, and the screen beneath carries on
            }
            releaseSounds(game.engine.audio(), held);
        }
    });
}

} // namespace shell
