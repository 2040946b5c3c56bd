/*
 * Turns SDL controller events into control presses and stick values for Input. Device events open
 * and close the pads kept in the map, while buttons either go straight to pressControl or come
 * back to the caller as an Extra. Stick motion passes through axis(), which hands on the raw
 * deflection for steering and also derives presses and releases from it. The stick state is one
 * set shared by all pads, not one per pad.
 */
#include "engine/input/gamepad.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.hpp"

namespace engine {

namespace {

// The stick presses a direction past 0.6 and lets go below 0.35, so a stick held near the edge does not
// flicker between the two.
constexpr float kPress = 0.6f;
constexpr float kRelease = 0.35f;

} // namespace

Gamepads::Gamepads(Input& input, Log& log) : m_input(input), m_log(log) {}

Gamepads::~Gamepads()
{
    for (auto& [id, pad] : m_pads)
        SDL_GameControllerClose(pad);
}

// `down` is written only for button events, so it has meaning only when the result is not
// Extra::none.
Gamepads::Extra Gamepads::handleSdlEvent(const SDL_Event& event, bool& down)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // For an added event `which` is a device index; for a removed one it is the instance id,
        // the key of the map.
        SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
        if (!pad) {
            m_log.error(std::string("INPUT: The gamepad could not be opened: ") + SDL_GetError());
            break;
        }
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (m_pads.count(id)) {
            SDL_GameControllerClose(pad); // opened already (the added event comes once per pad present at start)
            break;
        }
        m_pads[id] = pad;
        const char* name = SDL_GameControllerName(pad);
        m_log.info(std::string("INPUT: Gamepad connected: ") + (name ? name : "unnamed"));
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        if (const auto it = m_pads.find(event.cdevice.which); it != m_pads.end()) {
            SDL_GameControllerClose(it->second);
            m_pads.erase(it);
            // An unplugged pad sends no centring motion, so both axes are zeroed here to let go of
            // a direction still pressed.
            axis(true, 0);
            axis(false, 0);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        down = event.type == SDL_CONTROLLERBUTTONDOWN;
        switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
            m_input.pressControl(Control::confirm, down);
            break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
            return Extra::menu;
        case SDL_CONTROLLER_BUTTON_X:
            return Extra::textArea;
        case SDL_CONTROLLER_BUTTON_BACK:
            m_input.pressControl(Control::back, down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            m_input.pressControl(Control::left, down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            m_input.pressControl(Control::right, down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            m_input.pressControl(Control::up, down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            m_input.pressControl(Control::down, down);
            break;
        default:
            break;
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        // SDL's axis runs from -32768 to 32767, so the lowest value would land just below -1
        // without the clamp.
        const float value = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            axis(true, value);
        else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            axis(false, value);
        break;
    }
    default:
        break;
    }
    return Extra::none;
}

void Gamepads::axis(bool horizontal, float value)
{
    (horizontal ? m_x : m_y) = value;
    m_input.setStick(m_x, m_y);
    int& pressing = horizontal ? m_stickX : m_stickY;
    int now = pressing;
    if (std::fabs(value) >= kPress)
        now = value > 0 ? 1 : -1;
    else if (std::fabs(value) < kRelease)
        now = 0;
    if (now == pressing)
        return;
    auto direction = [horizontal](int sign) {
        if (horizontal)
            return sign > 0 ? Control::right : Control::left;
        return sign > 0 ? Control::down : Control::up;
    };
    // The old direction is released first, so a jump from 0.8 to -0.8 sends right up, then left
    // down.
    if (pressing != 0)
        m_input.pressControl(direction(pressing), false);
    pressing = now;
    if (pressing != 0)
        m_input.pressControl(direction(pressing), true);
}

} // namespace engine
