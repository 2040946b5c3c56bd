#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display/displayObject.hpp"
#include "engine/time.hpp"

union SDL_Event;

namespace engine {

class Display;
class FrameClock;

/// Where the desktop keys tap: the game registers the points (content coordinates).
enum class KeyTarget { textArea, slot1, slot2, slot3, slot4, slot5, menuButton, debugButton };

/// What the arrow keys, Space and Enter, Backspace, a gamepad's d-pad, stick, A and Back buttons mean,
/// whatever pressed them. A running game may take them (the minigames; `back` ejects one); what nobody
/// takes moves the focus ring or taps.
enum class Control { left, right, up, down, confirm, back };

/// Turns the mouse, fingers, keys and injected touches into touches with phases and dispatches them:
/// front to back to the objects under the point (the first listener that returns true consumes the
/// event), then to every screen-wide watcher. A touch whose object took the focus goes to that object
/// alone until it ends. A release within 10 units of where the touch began is a tap, sent front to
/// back to tap listeners at that point. Everything runs in the frame's input step.
class Input
{
  public:
    /// Touch ids of the sources; fingers count up from kFingerTouchBase.
    static constexpr int kMouseTouch = 0;
    static constexpr int kInjectedTouch = 1;
    static constexpr int kKeyTouchBase = 100;
    static constexpr int kFingerTouchBase = 1000;

    Input(Display& display, FrameClock& clock);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    using Watcher = std::function<void(const TouchEvent&)>;
    /// Sees every touch after the objects have had it (`consumed` says whether one took it).
    int addTouchWatcher(Watcher watcher);
    void removeTouchWatcher(int id);

    /// Sends the rest of a touch to one object (null: back to hit testing).
    void setFocus(const std::shared_ptr<DisplayObject>& object, int touchId);

    /// Queues a touch at content coordinates; it is dispatched in the next input step, as a real one.
    void injectTouch(Phase phase, Point content, int touchId = kInjectedTouch);
    /// Queues a began and an ended at the same point: a tap through the whole dispatch path.
    void injectTap(Point content, int touchId = kInjectedTouch);

    /// While set, touches go only to objects inside this one (a modal alert), and watchers see none.
    void setModal(std::weak_ptr<DisplayObject> root) { m_modal = std::move(root); }
    void clearModal() { m_modal.reset(); }

    /// The point a desktop key taps, asked at the moment of the key press; no answer = the key does nothing.
    using TargetPoint = std::function<std::optional<Point>()>;
    void setKeyTarget(KeyTarget target, TargetPoint point);
    void setKeyTarget(KeyTarget target, Point point);
    void clearKeyTarget(KeyTarget target);
    /// While set, the keys tap these points instead (an overlay that answers the keys itself); a key it
    /// leaves out still taps its own point. Setting again replaces the layer.
    void setKeyLayer(std::map<KeyTarget, TargetPoint> layer) { m_keyLayer = std::move(layer); }
    void clearKeyLayer() { m_keyLayer.clear(); }
    /// Presses (down = true) or releases a key target as the keyboard would: a touch at its point.
    void pressKeyTarget(KeyTarget target, bool down);

    /// Engine use: an SDL mouse, finger or key event (keys other than the mapped ones are ignored).
    void handleSdlEvent(const SDL_Event& event);
    /// Engine use: dispatches everything queued, in order (the frame's input step).
    void dispatchQueued();
    /// Cancels every touch in progress (the window lost focus).
    void cancelAll();

    /// The mouse moved with no button held, at content coordinates: hover watchers see it in the next
    /// input step. Touch watchers and objects never see hovers.
    using HoverWatcher = std::function<void(Point)>;
    int addHoverWatcher(HoverWatcher watcher);
    void removeHoverWatcher(int id);
    void injectHover(Point content);
    /// Where the mouse last was (content coordinates), if it was ever seen.
    std::optional<Point> pointer() const { return m_pointer; }
    /// Counts the mouse's moves, presses and finger touches: the focus ring goes when it changes.
    long pointerActivity() const { return m_pointerActivity; }

    /// A control pressed (down) or let go. Held directions count for steer(). While no modal alert
    /// shows, the control listeners hear it first, newest first; the first that returns true takes it.
    /// Otherwise it goes to the fallback (the engine's focus ring).
    using ControlListener = std::function<bool(Control control, bool down)>;
    int addControlListener(ControlListener listener);
    void removeControlListener(int id);
    void pressControl(Control control, bool down);
    void setControlFallback(ControlListener fallback) { m_controlFallback = std::move(fallback); }
    /// The gamepad's stick, each axis from -1 to 1 (the engine feeds it; 0 when none is plugged).
    void setStick(float x, float y);
    /// Left and right as a steering value from -1 to 1: held keys and the d-pad give the full value, the
    /// stick its deflection past a small dead zone.
    float steer() const;
    /// Counts every control pressed since start (the focus ring shows once one was).
    long controlActivity() const { return m_controlActivity; }

    /// Touches in progress.
    std::size_t activeTouchCount() const { return m_touches.size(); }

    /// What a touch at this point meets, front to back (inside the modal alert while one shows): the
    /// objects hit and, after each group's children, the group. The autoplay bot reads it to tap only
    /// what a player could reach.
    std::vector<std::shared_ptr<DisplayObject>> hitList(Point content) const;

  private:
    struct Queued
    {
        Phase phase;
        Point content;
        int id;
        bool hover = false;
    };
    struct Active
    {
        Point start;
        Millis startTime;
        std::weak_ptr<DisplayObject> focus;
        Point last;
    };
    void dispatch(const Queued& touch);
    void sendTap(Point content);

    Display& m_display;
    FrameClock& m_clock;
    std::vector<Queued> m_queue;
    std::map<int, Active> m_touches;
    std::vector<std::pair<int, Watcher>> m_watchers;
    int m_nextWatcher = 1;
    std::map<KeyTarget, TargetPoint> m_keyTargets;
    std::map<KeyTarget, TargetPoint> m_keyLayer;
    std::map<KeyTarget, Point> m_keyPressed; ///< where a held key's touch began
    std::weak_ptr<DisplayObject> m_modal;
    bool m_mouseDown = false;
    std::vector<std::pair<int, HoverWatcher>> m_hoverWatchers;
    std::optional<Point> m_pointer;
    long m_pointerActivity = 0;
    std::vector<std::pair<int, ControlListener>> m_controlListeners;
    int m_nextControlListener = 1;
    ControlListener m_controlFallback;
    std::map<Control, bool> m_held;
    Point m_stick{};
    long m_controlActivity = 0;
    // the last tap, to count quick taps in the same place
    Point m_lastTap{};
    Millis m_lastTapTime = -1e9;
    int m_tapCount = 0;
};

} // namespace engine
