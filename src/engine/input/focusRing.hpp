#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display/geometry.hpp"
#include "engine/input/input.hpp"

namespace engine {

class Alerts;
class Display;
class DisplayObject;
class Group;
class Rect;

/// The controls nobody else took (see Input::pressControl): the arrows and a gamepad's d-pad or stick
/// move a focus across what can be tapped, and confirm (Space, Enter, the pad's A) taps the focused object
/// with a real touch, or, with nothing in focus, the text area as Space always did. While an alert shows,
/// its buttons are the only places to go, and the last one (Esc's, which changes nothing) takes the focus.
/// The ring round the focus shows once a control was pressed and goes as soon as the mouse or a finger
/// moves; with the ring gone, confirm taps the text area again.
class FocusRing
{
  public:
    /// Touch id of the ring's taps.
    static constexpr int kRingTouch = 90;

    FocusRing(Display& display, Input& input, Alerts& alerts);
    ~FocusRing();
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    /// What may take the focus now, in any order (the game knows which of its buttons are lit).
    using Candidates = std::function<std::vector<std::shared_ptr<DisplayObject>>()>;
    void setCandidates(Candidates candidates) { m_candidates = std::move(candidates); }

    /// The input's control fallback: moves the focus or taps. Returns true when it used the control.
    bool control(Control control, bool down);
    /// A gamepad was used (any button): the ring may show, and an alert's last button takes the focus.
    void wake() { m_active = true; }
    /// Once a frame before drawing: drops a focus that can no longer be tapped and places the ring.
    void update();

    /// The object in focus while the ring shows, else null.
    std::shared_ptr<DisplayObject> focused() const;
    bool ringShown() const;
    /// The ring itself (tests look at its box).
    const std::shared_ptr<Rect>& ring() const { return m_ring; }

  private:
    std::vector<std::shared_ptr<DisplayObject>> candidates() const;
    void move(Control direction);
    void hideRing();

    Display& m_display;
    Input& m_input;
    Alerts& m_alerts;
    Candidates m_candidates;
    std::weak_ptr<DisplayObject> m_focus;
    std::shared_ptr<Rect> m_ring;
    bool m_active = false; ///< a control was pressed since the pointer last moved
    long m_pointerSeen = 0;
    /// Where a held confirm pressed: the ring's touch at this point, or the text area's key.
    std::optional<Point> m_pressedAt;
    bool m_pressedTextArea = false;
};

/// What a player could tap in a tree of display objects: visible, opaque enough to be seen, with a tap or
/// touch listener, no larger than `maxArea` (whole-screen tap areas are not buttons), inside `visible`, and
/// the first thing a touch at its centre meets. `skip` (optional) leaves out an object and all it holds.
std::vector<std::shared_ptr<DisplayObject>> tappableObjects(const Group& root, const Input& input, Bounds visible,
                                                            float maxArea,
                                                            const std::function<bool(const DisplayObject&)>& skip = {});

/// Whether a touch at the object's centre reaches it first (nothing with listeners lies in front).
bool reachable(const DisplayObject& object, const Input& input);

} // namespace engine
