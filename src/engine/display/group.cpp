/*
 * Holds an ordered list of children and passes drawing, bounds, hit tests and animation down to
 * them. The list and each child's parent pointer change together, and insertions and removals
 * raise the version. A count of animated children lets advanceAnimations() skip still branches,
 * and the parent hears of it only when the count leaves or reaches zero. Container builds on this
 * with a clip box and an origin for its children.
 */
#include "engine/display/group.hpp"

#include <algorithm>

#include "engine/display/renderContext.hpp"
#include "engine/expects.hpp"

namespace engine {

Group::~Group()
{
    // Children held elsewhere outlive the group, and their raw parent pointer would dangle.
    for (auto& c : m_children)
        c->m_parent = nullptr;
}

void Group::insertAt(std::size_t index, std::shared_ptr<DisplayObject> child)
{
    // A group may not hold nothing, itself or one of its own ancestors.
    bool cycle = false;
    for (const Group* p = this; p && child; p = p->m_parent)
        cycle = cycle || p == child.get();
    if (!expects(child && !cycle))
        return;
    // Detaching comes before the index is clamped, because the old parent may be this group. With
    // three children, moving the first to index 3 leaves two, so the index becomes 2 and the child
    // lands last.
    if (child->m_parent)
        child->m_parent->remove(*child);
    child->m_parent = this;
    index = std::min(index, m_children.size());
    ++m_version;
    // Asked before the move below, which leaves `child` null.
    const bool animated = child->isAnimated();
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    if (animated)
        childAnimationChanged(true);
}

bool Group::remove(const DisplayObject& child)
{
    const auto it =
        std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == m_children.end())
        return false;
    // Keep the child alive until it has been unlinked, in case this was its last owner.
    auto keep = *it;
    keep->m_parent = nullptr;
    m_children.erase(it);
    ++m_version;
    if (keep->isAnimated())
        childAnimationChanged(false);
    return true;
}

void Group::removeAll()
{
    // The old children are released when this local list goes out of scope, after the group is
    // already empty and its count settled.
    auto children = std::move(m_children);
    m_children.clear();
    ++m_version;
    for (auto& c : children)
        c->m_parent = nullptr;
    const bool animated = m_animatedChildren > 0;
    m_animatedChildren = 0;
    // The parent counts this group as one animated child however many it held, so one call is
    // enough.
    if (animated && parent())
        parent()->childAnimationChanged(false);
}

std::shared_ptr<DisplayObject> Group::child(std::size_t index) const
{
    return index < m_children.size() ? m_children[index] : nullptr;
}

std::shared_ptr<DisplayObject> Group::findChild(std::string_view childName) const
{
    for (const auto& c : m_children)
        if (c->name == childName)
            return c;
    return nullptr;
}

std::size_t Group::indexOf(const DisplayObject& child) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == &child)
            return i;
    // The number of children stands for "not found", so callers compare with it before using the
    // index.
    return m_children.size();
}

Bounds Group::localBounds() const
{
    Bounds box;
    const Point o = childOrigin();
    const Affine toGroup = Affine::translation(o.x, o.y);
    for (const auto& c : m_children)
        if (c->isVisible)
            box.include((toGroup * c->localTransform()).apply(c->localBounds()));
    return box;
}

void Group::childAnimationChanged(bool animated)
{
    const bool was = m_animatedChildren > 0;
    if (animated)
        ++m_animatedChildren;
    else if (m_animatedChildren > 0)
        --m_animatedChildren;
    // Going from 0 to 1 reports true, from 1 to 2 reports nothing, and from 1 to 0 reports false;
    // `!was` is the new state.
    if (was != (m_animatedChildren > 0))
        if (Group* group = parent())
            group->childAnimationChanged(!was);
}

void Group::advanceAnimations(Millis ms)
{
    if (m_animatedChildren == 0)
        return;
    // A sprite's listener may change the tree; walk a copy of the children that animate.
    std::vector<std::shared_ptr<DisplayObject>> animated;
    for (const auto& c : m_children)
        if (c->isAnimated())
            animated.push_back(c);
    for (const auto& c : animated)
        c->advanceAnimations(ms);
}

void Group::draw(RenderContext& context, const Affine& toPixels, float alpha)
{
    const Bounds clip = clipBox();
    const Bounds pixels = clip.isEmpty() ? clip : toPixels.apply(clip);
    const bool clippedAway = !clip.isEmpty() && context.isClippedAway(pixels);
    // Children of a clipped group get no render() call, so this flag lets
    // drawsContentAsLastFrame() answer without comparing them.
    if (context.keepsLooks())
        m_drawnClippedAway = clippedAway;
    if (clippedAway)
        return;
    // The early return comes before this push, so each push meets its pop below.
    if (!clip.isEmpty())
        context.pushClip(pixels);
    const Point o = childOrigin();
    const Affine toChildren = toPixels * Affine::translation(o.x, o.y);
    // This walks the list itself, not a copy, so nothing called from here may add or remove
    // children of this group.
    for (const auto& c : m_children)
        c->render(context, toChildren, alpha);
    if (!clip.isEmpty())
        context.popClip();
}

bool Group::drawsContentAsLastFrame(float alpha) const
{
    // Outside the clip, with itself and everything above it as they were, it still draws nothing.
    if (m_drawnClippedAway)
        return true;
    for (const auto& c : m_children)
        if (!c->drawsAsLastFrame(alpha))
            return false;
    return true;
}

bool Group::hitLocal(Point local) const
{
    const Bounds clip = clipBox();
    if (!clip.isEmpty() && !clip.contains(local))
        return false;
    const Point o = childOrigin();
    // Undoes the origin shift that draw() applies to the children.
    const Point inChildren{local.x - o.x, local.y - o.y};
    for (const auto& c : m_children) {
        if (!c->isVisible && !c->isHitTestable)
            continue;
        const Affine t = c->localTransform();
        // At scale 0 the inverse is the zero transform, which would send every point to (0, 0) and
        // could report a hit on a child that covers no area.
        if (std::fabs(t.determinant()) < 1e-12f)
            continue;
        if (c->hitLocal(t.inverse().apply(inChildren)))
            return true;
    }
    return false;
}

Point Container::childOrigin() const
{
    // Puts the children's (0, 0) at the centre of the box whatever the anchors are: 200 x 100 with
    // both anchors at 0 gives (100, 50), and anchors of 0.5 give (0, 0).
    return {(0.5f - anchorX) * width, (0.5f - anchorY) * height};
}

Bounds Container::clipBox() const
{
    // At width 0 the box has xMin equal to xMax, which does not count as empty, so it still clips.
    return anchoredBox(width, height);
}

float Container::property(Property p) const
{
    if (p == Property::width)
        return width;
    if (p == Property::height)
        return height;
    return Group::property(p);
}

void Container::setProperty(Property p, float value)
{
    // Resizing changes the clip box and, unless the anchor is 0.5, shifts the children; it does
    // not scale them.
    if (p == Property::width)
        width = value;
    else if (p == Property::height)
        height = value;
    else
        Group::setProperty(p, value);
}

} // namespace engine
