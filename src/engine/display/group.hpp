#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/display/displayObject.hpp"

namespace engine {

/// A group of display objects drawn in order (the last in front). It owns its children: removing
/// a child or destroying the group lets go of them. A group has no box of its own; its bounds are
/// those of its children, and it ignores anchors.
class Group : public DisplayObject
{
  public:
    ~Group() override;

    /// Adds a child at the front; a child of another group moves here. Returns the child.
    template <class T> std::shared_ptr<T> insert(std::shared_ptr<T> child)
    {
        insertAt(m_children.size(), child);
        return child;
    }
    /// Adds a child at a position (0 = back); positions past the end put it at the front.
    /// A null child, the group itself or one of its ancestors is a programmer error: asserts, or in
    /// release leaves the tree as it was.
    void insertAt(std::size_t index, std::shared_ptr<DisplayObject> child);
    /// Lets go of a child; returns false when it was not one.
    bool remove(const DisplayObject& child);
    /// Lets go of every child.
    void removeAll();

    std::size_t numChildren() const { return m_children.size(); }
    /// The child at a position (0 = back), or null.
    std::shared_ptr<DisplayObject> child(std::size_t index) const;
    /// The first child with the given name, or null.
    std::shared_ptr<DisplayObject> findChild(std::string_view childName) const;
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return m_children; }
    /// Position of a child, or numChildren() when it is none.
    std::size_t indexOf(const DisplayObject& child) const;

    Bounds localBounds() const override;
    void advanceAnimations(Millis ms) override;
    /// Whether a playing sprite is anywhere under it: the frame's animation step walks only those groups.
    bool isAnimated() const override { return m_animatedChildren > 0; }
    /// A child started or stopped animating (a sprite playing, a group that now holds one). Engine use.
    void childAnimationChanged(bool animated);
    bool isGroup() const override { return true; }

    /// Where the children's origin lies in the group's coordinates (containers shift it by the anchors).
    virtual Point childOrigin() const { return {}; }
    /// The box children are clipped to and hit-tested within, in the group's coordinates; empty = none.
    virtual Bounds clipBox() const { return Bounds::empty(); }

  protected:
    void draw(RenderContext& context, const Affine& toPixels, float alpha) override;
    bool hitLocal(Point local) const override;
    void addLook(Look& look) const override { look.add(m_version); }
    bool drawsContentAsLastFrame(float alpha) const override;

  private:
    friend class DisplayObject;
    std::vector<std::shared_ptr<DisplayObject>> m_children;
    std::uint64_t m_version = 0;        ///< counts changes to the children and their order
    std::size_t m_animatedChildren = 0; ///< children for which isAnimated() holds
    bool m_drawnClippedAway = false;    ///< the last frame's pass found the whole group outside the clip
};

/// A group that clips what it holds to a width x height box. Its children's origin is the box's
/// centre, and the anchors place the box on (x, y), carrying the children along.
class Container : public Group
{
  public:
    float width = 0;
    float height = 0;

    Point childOrigin() const override;
    Bounds clipBox() const override;
    Bounds localBounds() const override { return clipBox(); }

    float property(Property p) const override;
    void setProperty(Property p, float value) override;

  protected:
    void addLook(Look& look) const override
    {
        Group::addLook(look);
        look.add(width);
        look.add(height);
    }
};

} // namespace engine
