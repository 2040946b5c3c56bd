#include "engine/input/focusRing.hpp"

#include <algorithm>
#include <cmath>

#include "engine/alerts.hpp"
#include "engine/display/display.hpp"
#include "engine/display/shapes.hpp"

namespace engine {

namespace {

constexpr float kRingMargin = 3;    ///< content units between the focused box and the ring
constexpr float kRingThickness = 2; ///< content units
constexpr Color kRingColour{1, 0.88f, 0.35f, 1};
constexpr float kSeenAlpha = 0.05f; ///< fainter than this cannot be seen (the touch layers at 0.01)

// The ring is drawn but never met by a touch: what it surrounds must stay the first thing under the point.
class Ring : public Rect
{
  protected:
    bool hitLocal(Point) const override { return false; }
};

bool inside(const DisplayObject* object, const DisplayObject* root)
{
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == root)
            return true;
    return false;
}

bool listens(const DisplayObject& object)
{
    return object.hasTapListeners() || object.hasTouchListeners();
}

void collect(const std::shared_ptr<DisplayObject>& object, float alpha, const Input& input, Bounds visible,
             float maxArea, const std::function<bool(const DisplayObject&)>& skip,
             std::vector<std::shared_ptr<DisplayObject>>& out)
{
    if (!object->isVisible || (skip && skip(*object)))
        return;
    alpha *= object->alpha;
    if (object->isGroup())
        for (const auto& child : static_cast<const Group&>(*object).children())
            collect(child, alpha, input, visible, maxArea, skip, out);
    if (!listens(*object) || alpha < kSeenAlpha)
        return;
    const Bounds box = object->contentBounds();
    if (box.isEmpty() || box.width() * box.height() > maxArea || !visible.contains(box.centre()))
        return;
    if (reachable(*object, input))
        out.push_back(object);
}

// Reading order: rows top to bottom (centres within half a button of each other share a row), then left
// to right.
bool readsBefore(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b)
{
    const Point pa = a->contentBounds().centre();
    const Point pb = b->contentBounds().centre();
    if (std::fabs(pa.y - pb.y) > 16)
        return pa.y < pb.y;
    return pa.x < pb.x;
}

} // namespace

bool reachable(const DisplayObject& object, const Input& input)
{
    for (const auto& hit : input.hitList(object.contentBounds().centre()))
        if (listens(*hit))
            return inside(hit.get(), &object);
    return false;
}

std::vector<std::shared_ptr<DisplayObject>> tappableObjects(const Group& root, const Input& input, Bounds visible,
                                                            float maxArea,
                                                            const std::function<bool(const DisplayObject&)>& skip)
{
    std::vector<std::shared_ptr<DisplayObject>> out;
    for (const auto& child : root.children())
        collect(child, root.alpha, input, visible, maxArea, skip, out);
    return out;
}

FocusRing::FocusRing(Display& display, Input& input, Alerts& alerts)
    : m_display(display), m_input(input), m_alerts(alerts), m_pointerSeen(input.pointerActivity())
{
}

FocusRing::~FocusRing()
{
    if (m_ring)
        m_ring->removeSelf();
}

std::vector<std::shared_ptr<DisplayObject>> FocusRing::candidates() const
{
    if (m_alerts.isShown())
        return m_alerts.buttonObjects();
    auto found = m_candidates ? m_candidates() : std::vector<std::shared_ptr<DisplayObject>>{};
    std::erase_if(found, [](const auto& object) { return !object; });
    std::stable_sort(found.begin(), found.end(), readsBefore);
    return found;
}

bool FocusRing::control(Control control, bool down)
{
    if (down)
        m_active = true;
    if (control == Control::back)
        return false;
    if (control != Control::confirm) {
        if (down)
            move(control);
        return true;
    }
    if (down) {
        if (m_pressedAt || m_pressedTextArea)
            return true;
        // Only a focus the player has seen is pressed: Enter on an alert that just came up shows where
        // the focus is first, and never answers it unseen.
        const bool seen = ringShown();
        update();
        if (!seen && m_alerts.isShown())
            return true;
        if (auto focus = focused()) {
            m_pressedAt = focus->contentBounds().centre();
            m_input.injectTouch(Phase::began, *m_pressedAt, kRingTouch);
        } else if (!m_alerts.isShown()) {
            m_pressedTextArea = true;
            m_input.pressKeyTarget(KeyTarget::textArea, true);
        }
        return true;
    }
    if (m_pressedAt) {
        m_input.injectTouch(Phase::ended, *m_pressedAt, kRingTouch);
        m_pressedAt.reset();
    }
    if (m_pressedTextArea) {
        m_input.pressKeyTarget(KeyTarget::textArea, false);
        m_pressedTextArea = false;
    }
    return true;
}

void FocusRing::move(Control direction)
{
    const auto all = candidates();
    if (all.empty())
        return;
    auto focus = m_focus.lock();
    if (!focus || std::find(all.begin(), all.end(), focus) == all.end()) {
        m_focus = m_alerts.isShown() ? all.back() : all.front();
        update();
        return;
    }
    const Bounds here = focus->contentBounds();
    const Point from = here.centre();
    // How far apart two ranges lie (0 when they overlap): a wide target straight above or below counts as
    // straight on even when its centre is off to the side.
    auto apart = [](float aMin, float aMax, float bMin, float bMax) {
        return std::max(0.0f, std::max(bMin - aMax, aMin - bMax));
    };
    std::shared_ptr<DisplayObject> best;
    float bestScore = 0;
    for (const auto& candidate : all) {
        if (candidate == focus)
            continue;
        const Bounds there = candidate->contentBounds();
        const Point to = there.centre();
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        float ahead = 0, aside = 0;
        switch (direction) {
        case Control::left:
            ahead = -dx, aside = apart(here.yMin, here.yMax, there.yMin, there.yMax) + 0.1f * std::fabs(dy);
            break;
        case Control::right:
            ahead = dx, aside = apart(here.yMin, here.yMax, there.yMin, there.yMax) + 0.1f * std::fabs(dy);
            break;
        case Control::up:
            ahead = -dy, aside = apart(here.xMin, here.xMax, there.xMin, there.xMax) + 0.1f * std::fabs(dx);
            break;
        case Control::down:
            ahead = dy, aside = apart(here.xMin, here.xMax, there.xMin, there.xMax) + 0.1f * std::fabs(dx);
            break;
        case Control::confirm:
        case Control::back:
            return;
        }
        if (ahead < 1)
            continue;
        // Straight on counts more than nearer but off to the side.
        const float score = ahead + 2 * aside;
        if (!best || score < bestScore)
            best = candidate, bestScore = score;
    }
    if (best)
        m_focus = best;
    update();
}

std::shared_ptr<DisplayObject> FocusRing::focused() const
{
    return m_active ? m_focus.lock() : nullptr;
}

bool FocusRing::ringShown() const
{
    return m_ring && m_ring->isVisible;
}

void FocusRing::hideRing()
{
    if (m_ring)
        m_ring->isVisible = false;
}

void FocusRing::update()
{
    if (m_input.pointerActivity() != m_pointerSeen) {
        // The mouse or a finger is back: the ring goes, and confirm is the text area's again.
        m_pointerSeen = m_input.pointerActivity();
        m_active = false;
        m_focus.reset();
    }
    if (!m_active) {
        hideRing();
        return;
    }
    const auto all = candidates();
    auto focus = m_focus.lock();
    if (focus && std::find(all.begin(), all.end(), focus) == all.end())
        focus.reset();
    // An alert has to be answered: its last button, the one that leaves things as they are (as Esc does),
    // takes the focus at once.
    if (!focus && m_alerts.isShown() && !all.empty())
        focus = all.back();
    m_focus = focus;
    if (!focus) {
        hideRing();
        return;
    }
    if (!m_ring) {
        m_ring = std::make_shared<Ring>();
        m_display.overlay().insert(m_ring);
        m_ring->name = "focusRing";
        m_ring->setFillColor(0, 0, 0, 0);
        m_ring->strokeWidth = kRingThickness;
        m_ring->strokeColor = kRingColour;
    }
    const Bounds box = focus->contentBounds();
    m_ring->x = box.centre().x;
    m_ring->y = box.centre().y;
    m_ring->width = box.width() + 2 * kRingMargin;
    m_ring->height = box.height() + 2 * kRingMargin;
    m_ring->isVisible = true;
    m_ring->toFront();
}

} // namespace engine
