/*
 * Collects mouse, finger, key and injected input as queued touches in content coordinates and
 * delivers them when dispatchQueued() runs. dispatch() keeps a record per touch id from began to
 * ended or cancelled, offers each event to the focused object or to the hit list, then to the
 * watchers, and may end in sendTap(). Controls take another path: pressControl() calls its
 * listeners at once, without the queue. The modal root narrows both paths, and callbacks may
 * change the listener lists or touches while they run, so the loops work on copies.
 */
#include "engine/input/input.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/display/display.hpp"

namespace engine {

namespace {

constexpr float kTapDistance = 10;     ///< content units a tap may drift
constexpr Millis kMultiTapGap = 350;   ///< ms between the taps of a double tap
constexpr float kStickDeadZone = 0.2f; ///< a stick at rest seldom reads exactly 0

float distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Front to back: children from the last, each object after what it holds (a group hears of a touch
// on its children after them, and before anything behind it).
void collectHits(const std::shared_ptr<DisplayObject>& object, Point content,
                 std::vector<std::shared_ptr<DisplayObject>>& out)
{
    // An object is passed over only when it is both invisible and not hit testable; an invisible
    // one marked hit testable still takes touches.
    if (!object->isVisible && !object->isHitTestable)
        return;
    if (object->isGroup()) {
        const auto& group = static_cast<const Group&>(*object);
        // An empty clip box means no clipping. Otherwise a point outside it rules out the whole
        // group, even children that reach beyond the box.
        const Bounds clip = group.clipBox();
        if (!clip.isEmpty() && !clip.contains(object->contentToLocal(content)))
            return;
        const std::size_t before = out.size();
        const auto children = group.children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            collectHits(*it, content, out);
        // A group is listed only because something inside it was hit; its own hitTest is not
        // asked.
        if (out.size() > before)
            out.push_back(object);
        return;
    }
    if (object->isTouchable() && object->hitTest(content))
        out.push_back(object);
}

// The root counts as inside itself.
bool isInside(const DisplayObject* object, const DisplayObject* root)
{
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == root)
            return true;
    return false;
}

} // namespace

Input::Input(Display& display, FrameClock& clock) : m_display(display), m_clock(clock) {}

Input::~Input() = default;

int Input::addTouchWatcher(Watcher watcher)
{
    m_watchers.emplace_back(m_nextWatcher, std::move(watcher));
    return m_nextWatcher++;
}

void Input::removeTouchWatcher(int id)
{
    std::erase_if(m_watchers, [id](const auto& w) { return w.first == id; });
}

// Does nothing for a touch that is not in progress. dispatch() works on a copy of the record, so a
// focus set by a listener holds from the touch's next event on.
void Input::setFocus(const std::shared_ptr<DisplayObject>& object, int touchId)
{
    if (const auto it = m_touches.find(touchId); it != m_touches.end())
        it->second.focus = object;
}

void Input::injectTouch(Phase phase, Point content, int touchId)
{
    m_queue.push_back({phase, content, touchId});
}

void Input::injectTap(Point content, int touchId)
{
    injectTouch(Phase::began, content, touchId);
    injectTouch(Phase::ended, content, touchId);
}

int Input::addHoverWatcher(HoverWatcher watcher)
{
    // Touch and hover watchers draw ids from the same counter, so an id of one kind never matches
    // an entry of the other.
    m_hoverWatchers.emplace_back(m_nextWatcher, std::move(watcher));
    return m_nextWatcher++;
}

void Input::removeHoverWatcher(int id)
{
    std::erase_if(m_hoverWatchers, [id](const auto& w) { return w.first == id; });
}

void Input::injectHover(Point content)
{
    // Hovers share the queue with touches, which keeps them in the order they happened.
    m_queue.push_back({Phase::moved, content, kMouseTouch, true});
}

int Input::addControlListener(ControlListener listener)
{
    m_controlListeners.emplace_back(m_nextControlListener, std::move(listener));
    return m_nextControlListener++;
}

void Input::removeControlListener(int id)
{
    std::erase_if(m_controlListeners, [id](const auto& l) { return l.first == id; });
}

void Input::pressControl(Control control, bool down)
{
    if (down)
        ++m_controlActivity;
    // Noted before anyone hears of it, so steer() counts a held direction even when a listener
    // takes the control.
    m_held[control] = down;
    if (!m_modal.lock()) {
        const auto listeners = m_controlListeners; // a listener may remove itself
        for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
            const int id = it->first;
            // The copy may still hold a listener that an earlier one in this loop has removed;
            // such an entry must not be called.
            const bool stillThere = std::any_of(m_controlListeners.begin(), m_controlListeners.end(),
                                                [id](const auto& l) { return l.first == id; });
            if (stillThere && it->second(control, down))
                return;
        }
    }
    if (m_controlFallback)
        m_controlFallback(control, down);
}

void Input::setStick(float x, float y)
{
    m_stick = {x, y};
}

float Input::steer() const
{
    auto held = [this](Control c) {
        const auto it = m_held.find(c);
        return it != m_held.end() && it->second;
    };
    // Left and right held together cancel to 0, and then the stick decides.
    float value = (held(Control::right) ? 1.0f : 0.0f) - (held(Control::left) ? 1.0f : 0.0f);
    // The dead zone is subtracted and the rest stretched to full range, so the value grows from 0
    // without a jump: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and 1 gives 1.
    if (value == 0 && std::fabs(m_stick.x) > kStickDeadZone)
        value = (m_stick.x - std::copysign(kStickDeadZone, m_stick.x)) / (1 - kStickDeadZone);
    return std::clamp(value, -1.0f, 1.0f);
}

void Input::setKeyTarget(KeyTarget target, TargetPoint point)
{
    m_keyTargets[target] = std::move(point);
}

void Input::setKeyTarget(KeyTarget target, Point point)
{
    m_keyTargets[target] = [point] { return std::optional<Point>(point); };
}

void Input::clearKeyTarget(KeyTarget target)
{
    m_keyTargets.erase(target);
}

// Each target has a touch id of its own, such as 101 for slot1, so several keys can be held at
// once. The release goes to the stored point, not a newly asked one, so the touch ends where it
// began and counts as a tap even if the target has moved or the layer has changed.
void Input::pressKeyTarget(KeyTarget target, bool down)
{
    const int id = kKeyTouchBase + static_cast<int>(target);
    if (down) {
        if (m_keyPressed.count(target))
            return;
        const TargetPoint* where = nullptr;
        // An entry in the layer hides the base target even when it answers with no point.
        if (const auto it = m_keyLayer.find(target); it != m_keyLayer.end())
            where = &it->second;
        else if (const auto base = m_keyTargets.find(target); base != m_keyTargets.end())
            where = &base->second;
        // Calling an empty std::function would throw, hence the second test.
        const std::optional<Point> point = where && *where ? (*where)() : std::nullopt;
        if (!point)
            return;
        m_keyPressed[target] = *point;
        injectTouch(Phase::began, *point, id);
    } else if (const auto it = m_keyPressed.find(target); it != m_keyPressed.end()) {
        injectTouch(Phase::ended, it->second, id);
        m_keyPressed.erase(it);
    }
}

void Input::handleSdlEvent(const SDL_Event& event)
{
    const DisplayMetrics& metrics = m_display.metrics();
    // Mouse positions come in window points; the drawing area may have more pixels (high DPI).
    auto fromWindow = [&](int wx, int wy) {
        float sx = 1, sy = 1;
        // SDL's mouse events hold the window id at the same place as its window events, so it can
        // be read through event.window. A window 800 points wide with 1600 pixels gives a factor
        // of 2; if the window or its size is unavailable, the factor stays 1.
        if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            if (ww > 0 && wh > 0) {
                sx = float(metrics.pixelWidth) / ww;
                sy = float(metrics.pixelHeight) / wh;
            }
        }
        return metrics.toContent({wx * sx, wy * sy});
    };
    // SDL gives finger positions as fractions of the window, from 0 to 1.
    auto fromFinger = [&](float fx, float fy) {
        return metrics.toContent({fx * metrics.pixelWidth, fy * metrics.pixelHeight});
    };
    // The low 16 bits give ids from 1000 to 66535, clear of the mouse, injected and key ranges.
    auto fingerId = [](SDL_FingerID f) { return kFingerTouchBase + static_cast<int>(f & 0xffff); };

    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports fingers as a mouse with this id; the finger events below cover them,
        // and taking both would double each touch.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            break;
        m_mouseDown = true;
        ++m_pointerActivity;
        injectTouch(Phase::began, fromWindow(event.button.x, event.button.y), kMouseTouch);
        break;
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            break;
        const Point at = fromWindow(event.motion.x, event.motion.y);
        m_pointer = at;
        ++m_pointerActivity;
        if (m_mouseDown)
            injectTouch(Phase::moved, at, kMouseTouch);
        else
            injectHover(at);
        break;
    }
    case SDL_MOUSEBUTTONUP:
        // Without a press on record, for instance after cancelAll(), the release is dropped.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !m_mouseDown)
            break;
        m_mouseDown = false;
        injectTouch(Phase::ended, fromWindow(event.button.x, event.button.y), kMouseTouch);
        break;
    case SDL_FINGERDOWN:
        ++m_pointerActivity;
        injectTouch(Phase::began, fromFinger(event.tfinger.x, event.tfinger.y), fingerId(event.tfinger.fingerId));
        break;
    case SDL_FINGERMOTION:
        injectTouch(Phase::moved, fromFinger(event.tfinger.x, event.tfinger.y), fingerId(event.tfinger.fingerId));
        break;
    case SDL_FINGERUP:
        injectTouch(Phase::ended, fromFinger(event.tfinger.x, event.tfinger.y), fingerId(event.tfinger.fingerId));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat)
            break;
        const bool down = event.type == SDL_KEYDOWN;
        std::optional<Control> control;
        switch (event.key.keysym.sym) {
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            control = Control::confirm;
            break;
        case SDLK_LEFT:
            control = Control::left;
            break;
        case SDLK_RIGHT:
            control = Control::right;
            break;
        case SDLK_UP:
            control = Control::up;
            break;
        case SDLK_DOWN:
            control = Control::down;
            break;
        case SDLK_BACKSPACE:
            control = Control::back;
            break;
        default:
            break;
        }
        if (control) {
            pressControl(*control, down);
            break;
        }
        std::optional<KeyTarget> target;
        switch (event.key.keysym.sym) {
        case SDLK_1:
        case SDLK_KP_1:
            target = KeyTarget::slot1;
            break;
        case SDLK_2:
        case SDLK_KP_2:
            target = KeyTarget::slot2;
            break;
        case SDLK_3:
        case SDLK_KP_3:
            target = KeyTarget::slot3;
            break;
        case SDLK_4:
        case SDLK_KP_4:
            target = KeyTarget::slot4;
            break;
        case SDLK_5:
        case SDLK_KP_5:
            target = KeyTarget::slot5;
            break;
        case SDLK_ESCAPE:
            target = KeyTarget::menuButton;
            break;
        case SDLK_F10:
            target = KeyTarget::debugButton;
            break;
        default:
            break;
        }
        if (target)
            pressKeyTarget(*target, down);
        break;
    }
    default:
        break;
    }
}

void Input::dispatchQueued()
{
    // Listeners may queue more (a tap injected from a callback): those wait for the next frame.
    auto queue = std::move(m_queue);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before listeners
    // queue more.
    m_queue.clear();
    for (const auto& touch : queue)
        dispatch(touch);
}

void Input::cancelAll()
{
    // The cancels are gathered first because dispatch() erases from m_touches, which would break a
    // loop over it. They are then sent directly, not queued, and a cancelled touch never becomes a
    // tap.
    std::vector<Queued> cancels;
    for (const auto& [id, active] : m_touches)
        cancels.push_back({Phase::cancelled, active.last, id});
    m_queue.clear();
    m_keyPressed.clear();
    m_mouseDown = false;
    m_held.clear(); // a key let go in another window never comes back up here
    m_stick = {};
    for (const auto& c : cancels)
        dispatch(c);
}

std::vector<std::shared_ptr<DisplayObject>> Input::hitList(Point content) const
{
    std::vector<std::shared_ptr<DisplayObject>> hits;
    // The modal root is held weakly, so once the object is gone the whole display can be hit
    // again.
    if (auto modal = m_modal.lock()) {
        collectHits(modal, content, hits);
        return hits;
    }
    // The overlay lies above the stage.
    Group& overlay = m_display.overlay();
    const auto overlayChildren = overlay.children();
    // Walking the children directly leaves the overlay and the stage themselves out of the list.
    for (auto it = overlayChildren.rbegin(); it != overlayChildren.rend(); ++it)
        collectHits(*it, content, hits);
    const auto stageChildren = m_display.stage().children();
    for (auto it = stageChildren.rbegin(); it != stageChildren.rend(); ++it)
        collectHits(*it, content, hits);
    return hits;
}

void Input::dispatch(const Queued& touch)
{
    if (touch.hover) {
        const auto watchers = m_hoverWatchers;
        for (const auto& entry : watchers) {
            const int id = entry.first;
            if (std::any_of(m_hoverWatchers.begin(), m_hoverWatchers.end(),
                            [id](const auto& w) { return w.first == id; }))
                entry.second(touch.content);
        }
        return;
    }
    auto it = m_touches.find(touch.id);
    if (touch.phase == Phase::began) {
        m_touches[touch.id] = Active{touch.content, m_clock.now(), {}, touch.content};
        it = m_touches.find(touch.id);
    } else if (it == m_touches.end()) {
        return; // a release or move without a press (pressed outside the window)
    }
    it->second.last = touch.content;
    // Copied, and erased if finished, before any listener runs: a callback may call setFocus() or
    // cancelAll(), and the iterator could not be relied on after that.
    const Active active = it->second;
    if (touch.phase == Phase::ended || touch.phase == Phase::cancelled)
        m_touches.erase(it);

    TouchEvent event;
    event.phase = touch.phase;
    event.id = touch.id;
    event.x = touch.content.x;
    event.y = touch.content.y;
    event.xStart = active.start.x;
    event.yStart = active.start.y;
    event.time = m_clock.now();

    const auto modal = m_modal.lock();
    bool consumed = false;
    // The focused object gets the event alone, and a false from it does not pass the event on to
    // others. A focus that has died, or lies outside the modal root, falls back to hit testing.
    if (auto focus = active.focus.lock(); focus && (!modal || isInside(focus.get(), modal.get()))) {
        consumed = focus->dispatchTouch(event);
    } else {
        for (const auto& object : hitList(touch.content)) {
            if (object->hasTouchListeners() && object->dispatchTouch(event)) {
                consumed = true;
                break;
            }
        }
    }
    // Uses the modal root as it was before the objects were called, so an alert opened by one of
    // them does not hide this event from the watchers.
    if (!modal) {
        event.consumed = consumed;
        const auto watchers = m_watchers;
        for (const auto& entry : watchers) {
            const auto& id = entry.first; // not a structured binding: clang 14 cannot capture one
            const bool stillThere =
                std::any_of(m_watchers.begin(), m_watchers.end(), [&](const auto& w) { return w.first == id; });
            if (stillThere)
                entry.second(event);
        }
    }
    // Only the start and end points are compared, so a touch that wanders off and returns is still
    // a tap, whether or not it was consumed. A drift of 6 by 8 units is exactly 10 and counts.
    if (touch.phase == Phase::ended && distance(active.start, touch.content) <= kTapDistance)
        sendTap(touch.content);
}

void Input::sendTap(Point content)
{
    const Millis now = m_clock.now();
    // Each tap is measured against the one before it, not the first: taps in one place at 1000,
    // 1300 and 1600 ms count 1, 2, 3, and one at 2000 starts again at 1. The count runs on even
    // when no object takes the tap.
    if (now - m_lastTapTime <= kMultiTapGap && distance(content, m_lastTap) <= kTapDistance)
        ++m_tapCount;
    else
        m_tapCount = 1;
    m_lastTap = content;
    m_lastTapTime = now;
    TapEvent event{content.x, content.y, m_tapCount, now, nullptr};
    // The hit list is built afresh, so changes made by the touch listeners and watchers, such as a
    // new modal root, already apply to the tap.
    for (const auto& object : hitList(content))
        if (object->hasTapListeners() && object->dispatchTap(event))
            return;
}

} // namespace engine
