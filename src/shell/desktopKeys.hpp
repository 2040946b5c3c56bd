#pragma once

#include <memory>
#include <vector>

namespace engine {
class DisplayObject;
}

namespace core {
struct Game;
}

namespace shell {

/// Writes what may be kept before the process ends: the settings always, the save unless a scene or a
/// phone intro is running (then the save on disk stays at that scene's start, as on the way back to
/// the title). The frame loop's end calls it after Ctrl+Q, q or the window's close.
void saveForQuit(core::Game& game);

/// What the focus ring may move to: the console's lit buttons and whatever a player could tap on the
/// screens (the settings page, the menu, the television's games, a phone's apps).
std::vector<std::shared_ptr<engine::DisplayObject>> focusCandidates(core::Game& game);

/// The desktop's own keys: Ctrl+Q and q end the game; Esc on the title asks whether to quit (there the
/// menu key's slot holds the credits). Losing the window's focus during a scene or the waiting room lays
/// the in-game menu over it, which holds the game, the typing line and the audio still; regaining it takes
/// that menu away again. The arrows and a gamepad move the focus ring across focusCandidates.
void installDesktopKeys(core::Game& game);

} // namespace shell
