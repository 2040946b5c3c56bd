/*
 * Gives display objects their place in the tree, their coordinate mapping, touch and tap
 * listeners, numeric properties and the common part of drawing. Transforms are worked out on
 * demand by walking the parent links, so nothing has to be updated when an object or an ancestor
 * moves. render() goes down the tree with the parent's transform and alpha, and can store each
 * object's look; drawsAsLastFrame() later compares against it to tell whether a frame may be
 * skipped. The two share their visibility tests and have to stay in step.
 */
#include "engine/display/displayObject.hpp"

#include <algorithm>

#include "engine/display/group.hpp"
#include "engine/display/renderContext.hpp"

namespace engine {

namespace {

// A listener may add or remove listeners: run over a copy, skipping the ones removed meanwhile.
template <class Listeners, class Run> bool runListeners(const Listeners& live, Run run)
{
    // The copy also keeps a callback alive while it runs, even if it removes itself. Listeners
    // added during the run wait for the next event, and the first one to return true ends it.
    const Listeners listeners = live;
    for (const auto& l : listeners) {
        const bool stillThere = std::any_of(live.begin(), live.end(), [&](const auto& o) { return o.id == l.id; });
        if (stillThere && run(l))
            return true;
    }
    return false;
}

} // namespace

DisplayObject::~DisplayObject() = default;

void DisplayObject::removeSelf()
{
    // This may release the last reference to the object, so nothing may touch it afterwards.
    if (m_parent)
        m_parent->remove(*this);
}

void DisplayObject::toFront()
{
    Group* parent = m_parent;
    if (!parent)
        return;
    // The parent may be the only owner; without this reference the object could be destroyed
    // between remove and insertAt.
    auto self = shared_from_this();
    parent->remove(*this);
    // The count is read after the removal: of three children two are left, and index 2 is the
    // place behind them.
    parent->insertAt(parent->numChildren(), self);
}

void DisplayObject::toBack()
{
    Group* parent = m_parent;
    if (!parent)
        return;
    auto self = shared_from_this();
    parent->remove(*this);
    parent->insertAt(0, self);
}

Affine DisplayObject::localTransform() const
{
    // A point is scaled first, then rotated, then moved: local x 3 with xScale 2 and x 10 gives
    // 16, not 26. Steps that would change nothing are skipped.
    Affine t = Affine::translation(x, y);
    if (rotation != 0)
        t = t * Affine::rotation(rotation);
    if (xScale != 1 || yScale != 1)
        t = t * Affine::scaling(xScale, yScale);
    return t;
}

Affine DisplayObject::contentTransform() const
{
    Affine t = localTransform();
    for (const Group* p = m_parent; p; p = p->m_parent) {
        const Point o = p->childOrigin();
        // Each ancestor is applied on the left, outside what is gathered so far, with its child
        // origin in between. A child at x 5 in a group at x 100 with xScale 2 and origin 0 ends at
        // 110.
        t = p->localTransform() * Affine::translation(o.x, o.y) * t;
    }
    return t;
}

Point DisplayObject::localToContent(Point local) const
{
    return contentTransform().apply(local);
}

Point DisplayObject::contentToLocal(Point content) const
{
    return contentTransform().inverse().apply(content);
}

Bounds DisplayObject::contentBounds() const
{
    return contentTransform().apply(localBounds());
}

ListenerId DisplayObject::addTouchListener(TouchListener listener)
{
    // One of the two callbacks is left empty, and that is how the other methods tell touch
    // listeners from tap listeners. The id goes up with each listener, so removing one never frees
    // its id for another.
    m_listeners.push_back({m_nextListener, std::move(listener), nullptr});
    return m_nextListener++;
}

ListenerId DisplayObject::addTapListener(TapListener listener)
{
    m_listeners.push_back({m_nextListener, nullptr, std::move(listener)});
    return m_nextListener++;
}

void DisplayObject::removeListener(ListenerId id)
{
    std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

void DisplayObject::removeAllListeners()
{
    m_listeners.clear();
}

bool DisplayObject::hasTouchListeners() const
{
    return std::any_of(m_listeners.begin(), m_listeners.end(), [](const Listener& l) { return bool(l.touch); });
}

bool DisplayObject::hasTapListeners() const
{
    return std::any_of(m_listeners.begin(), m_listeners.end(), [](const Listener& l) { return bool(l.tap); });
}

bool DisplayObject::dispatchTouch(TouchEvent event)
{
    // Besides naming the target, this reference keeps the object and its listener list alive if a
    // callback removes it from the scene.
    event.target = shared_from_this();
    return runListeners(m_listeners, [&](const Listener& l) { return l.touch && l.touch(event); });
}

bool DisplayObject::dispatchTap(TapEvent event)
{
    event.target = shared_from_this();
    return runListeners(m_listeners, [&](const Listener& l) { return l.tap && l.tap(event); });
}

bool DisplayObject::hitTest(Point content) const
{
    const Affine t = contentTransform();
    // A scale of 0 here or in an ancestor flattens the object to a line or point; the transform
    // then has no inverse and nothing can be hit.
    if (std::fabs(t.determinant()) < 1e-12f)
        return false;
    return hitLocal(t.inverse().apply(content));
}

bool DisplayObject::isTouchable() const
{
    float combined = alpha;
    if (!isVisible)
        return isHitTestable;
    for (const Group* p = m_parent; p; p = p->m_parent) {
        if (!p->isVisible)
            return false;
        // Alphas multiply down the tree, so a single 0 in the chain makes the product 0, and then
        // only isHitTestable lets touches through.
        combined *= p->alpha;
    }
    return combined > 0 || isHitTestable;
}

float DisplayObject::property(Property p) const
{
    switch (p) {
    case Property::x:
        return x;
    case Property::y:
        return y;
    case Property::xScale:
        return xScale;
    case Property::yScale:
        return yScale;
    case Property::rotation:
        return rotation;
    case Property::alpha:
        return alpha;
    case Property::maskX:
        return maskX;
    case Property::maskY:
        return maskY;
    default:
        return 0;
    }
}

void DisplayObject::setProperty(Property p, float value)
{
    switch (p) {
    case Property::x:
        x = value;
        break;
    case Property::y:
        y = value;
        break;
    case Property::xScale:
        xScale = value;
        break;
    case Property::yScale:
        yScale = value;
        break;
    case Property::rotation:
        rotation = value;
        break;
    case Property::alpha:
        // Keeps a value that overshoots, such as 1.2, in range. The field can also be written
        // directly, which is why drawing clamps it again.
        alpha = std::clamp(value, 0.0f, 1.0f);
        break;
    case Property::maskX:
        maskX = value;
        break;
    case Property::maskY:
        maskY = value;
        break;
    default:
        break;
    }
}

Look DisplayObject::look() const
{
    Look l;
    for (float v : {x, y, xScale, yScale, rotation, alpha, anchorX, anchorY, maskX, maskY, maskScaleX, maskScaleY})
        l.add(v);
    l.add(isVisible);
    l.add(isHitOnly);
    l.add(fill);
    // The mask counts by address: another texture changes the look, new content in the same one
    // does not. Any new field that affects drawing has to be added here or in addLook(), or its
    // changes would be skipped.
    l.add(static_cast<const void*>(mask.get()));
    addLook(l);
    return l;
}

bool DisplayObject::drawsAsLastFrame(float parentAlpha) const
{
    if (!(look() == m_drawnLook))
        return false;
    // The equal look covers both flags, so the object was not drawn last time either.
    if (!isVisible || isHitOnly)
        return true;
    const float combined = parentAlpha * std::clamp(alpha, 0.0f, 1.0f);
    return combined <= kInvisibleAlpha || drawsContentAsLastFrame(combined);
}

void DisplayObject::render(RenderContext& context, const Affine& parentToPixels, float parentAlpha)
{
    // Stored before the early returns so that hidden and faded-out objects can be compared next
    // time too.
    if (context.keepsLooks())
        m_drawnLook = look();
    if (!isVisible || isHitOnly)
        return;
    const float combined = parentAlpha * std::clamp(alpha, 0.0f, 1.0f);
    if (combined <= kInvisibleAlpha) {
        // Nothing is drawn at this alpha, but the object gets its chance to make ready, as for a
        // picture about to fade in.
        prepare(context);
        return;
    }
    const Affine toPixels = parentToPixels * localTransform();
    if (mask) {
        renderMasked(context, toPixels, combined);
        return;
    }
    draw(context, toPixels, combined);
}

} // namespace engine
