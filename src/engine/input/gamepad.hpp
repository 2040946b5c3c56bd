#pragma once

#include <map>

#include "engine/input/input.hpp"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Log;

/// Game controllers through SDL's game controller API, plugged in and out while the game runs. The d-pad
/// and the left stick are the four directions, A is confirm, Back is `back`; B and Start are the menu key
/// (the engine hands those to its Esc), X the text area. The left stick also steers (Input::steer).
class Gamepads
{
  public:
    /// What a pad button asks of the engine beyond the controls.
    enum class Extra { none, menu, textArea };

    Gamepads(Input& input, Log& log);
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// Handles a controller event; returns what the engine should do besides (the menu key, the text area).
    /// `down` says whether that extra is a press or a release.
    Extra handleSdlEvent(const SDL_Event& event, bool& down);

    /// Pads open now.
    std::size_t count() const { return m_pads.size(); }

  private:
    void axis(bool horizontal, float value);

    Input& m_input;
    Log& m_log;
    std::map<int, _SDL_GameController*> m_pads; ///< by joystick instance id
    int m_stickX = 0;                           ///< -1, 0, 1: the direction the stick presses now
    int m_stickY = 0;
    float m_x = 0, m_y = 0;
};

} // namespace engine
