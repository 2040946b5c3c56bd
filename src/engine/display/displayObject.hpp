#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animatable.hpp"
#include "engine/display/geometry.hpp"
#include "engine/time.hpp"

namespace engine {

class DisplayObject;
class Group;

/// At or below this combined alpha an object is not drawn: it would change no pixel by more than a
/// level or two, and tap areas at 0.01 would cost a blended fill over their whole box every frame.
inline constexpr float kInvisibleAlpha = 0.01f;
class RenderContext;
class Texture;

/// What an object's drawing depends on, packed into words as it was when the object was last drawn, so
/// that a frame can tell cheaply whether anything on screen would come out differently. Engine use.
class Look
{
  public:
    void add(float v)
    {
        std::uint32_t w;
        std::memcpy(&w, &v, sizeof w);
        put(w);
    }
    void add(int v) { put(static_cast<std::uint32_t>(v)); }
    void add(bool v) { put(v ? 1u : 0u); }
    void add(std::uint64_t v)
    {
        put(static_cast<std::uint32_t>(v));
        put(static_cast<std::uint32_t>(v >> 32));
    }
    void add(const void* p) { add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    void add(const Color& c)
    {
        add(c.r);
        add(c.g);
        add(c.b);
        add(c.a);
    }
    /// Two looks are the same when every word is; one too long to hold is never the same as any.
    bool operator==(const Look& other) const
    {
        return m_size == other.m_size && m_size <= m_words.size() &&
               std::memcmp(m_words.data(), other.m_words.data(), m_size * sizeof(std::uint32_t)) == 0;
    }

  private:
    void put(std::uint32_t w)
    {
        if (m_size < m_words.size())
            m_words[m_size] = w;
        if (m_size <= m_words.size())
            ++m_size;
    }
    std::array<std::uint32_t, 48> m_words; ///< only the first m_size are set
    std::size_t m_size = 0;
};

/// The phases of one touch, from the first contact to the release.
enum class Phase { began, moved, ended, cancelled };

/// One step of a touch, in content coordinates. `target` is the object whose listener is running
/// (empty for screen-wide watchers); it stays alive for the length of the call.
struct TouchEvent
{
    Phase phase = Phase::began;
    int id = 0; ///< which touch: the mouse, a finger, a key or an injected touch
    float x = 0, y = 0;
    float xStart = 0, yStart = 0; ///< where the touch began
    Millis time = 0;              ///< frame clock
    std::shared_ptr<DisplayObject> target;
    bool consumed = false; ///< for watchers: whether an object took the event
};

/// A short touch released near where it began. `numTaps` counts quick taps in the same place.
struct TapEvent
{
    float x = 0, y = 0;
    int numTaps = 1;
    Millis time = 0;
    std::shared_ptr<DisplayObject> target;
};

/// A listener returns true when it consumed the event; objects behind then see nothing.
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;
/// Names a listener on one object, for removal. Unique within that object.
using ListenerId = int;

/// Base of everything drawn: a position, scale, rotation and alpha relative to its parent group,
/// anchors, a tint, an optional mask, touch and tap listeners and hit testing.
/// Owned by its parent group through a shared_ptr; everyone else keeps a shared_ptr it means to keep
/// alive or a weak_ptr. Objects are made by the factories of Display (newRect, newImage, ...).
class DisplayObject : public Animatable, public std::enable_shared_from_this<DisplayObject>
{
  public:
    DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    ~DisplayObject() override;

    // Placement in the parent's coordinates (content units, degrees clockwise, 0..1).
    float x = 0;
    float y = 0;
    float xScale = 1;
    float yScale = 1;
    float rotation = 0;
    float alpha = 1;
    bool isVisible = true;
    /// Where the object's box sits on (x, y): 0 = left/top edge, 0.5 = centre, 1 = right/bottom.
    /// Groups ignore anchors; containers move their children with them.
    float anchorX = 0.5f;
    float anchorY = 0.5f;
    /// Receives touches even while invisible or at alpha 0 (normally those are passed over).
    bool isHitTestable = false;
    /// A tap area: takes touches like any object but is never drawn. Objects whose combined alpha is
    /// at most kInvisibleAlpha are not drawn either (they could not be seen), but they take touches.
    bool isHitOnly = false;
    /// Multiplies the object's colours: the fill of rects, circles and texts, a tint on images.
    Color fill;

    /// A greyscale image whose brightness becomes the object's opacity (black hides); the area
    /// beyond the mask image is hidden. Centred on the object's box, moved by maskX/maskY (local units).
    std::shared_ptr<Texture> mask;
    float maskX = 0;
    float maskY = 0;
    float maskScaleX = 1;
    float maskScaleY = 1;

    /// An optional label for debugging and for finding children by name.
    std::string name;

    void setFillColor(float r, float g, float b, float a = 1) { fill = {r, g, b, a}; }

    /// The group that owns this object, or null when detached.
    Group* parent() const { return m_parent; }
    /// Detaches the object from its parent. What still holds it keeps it; a second call does nothing.
    /// Safe to call from inside the object's own listeners.
    void removeSelf();
    /// Moves the object to the front (last drawn) or the back of its parent's children.
    void toFront();
    void toBack();

    /// The object's box in content coordinates (the stage's coordinates), with every parent's transform.
    Bounds contentBounds() const;
    Point localToContent(Point local) const;
    Point contentToLocal(Point content) const;
    /// Local coordinates to content coordinates, through every parent.
    Affine contentTransform() const;
    /// Local coordinates to the parent's coordinates.
    Affine localTransform() const;

    /// Listeners run in the order they were added; the first one that returns true consumes the event.
    ListenerId addTouchListener(TouchListener listener);
    ListenerId addTapListener(TapListener listener);
    void removeListener(ListenerId id);
    void removeAllListeners();
    bool hasTouchListeners() const;
    bool hasTapListeners() const;
    /// Runs the object's listeners; true when one consumed the event. The input dispatcher calls these.
    bool dispatchTouch(TouchEvent event);
    bool dispatchTap(TapEvent event);

    /// Whether a point (content coordinates) lies on the object, ignoring visibility.
    bool hitTest(Point content) const;
    /// Whether the object and all its parents are visible, and it is opaque enough to be touched.
    bool isTouchable() const;

    // Animatable: the properties transitions and physics bodies drive.
    float property(Property p) const override;
    void setProperty(Property p, float value) override;

    /// Draws the object and what it holds. Engine use: the renderer calls it on the stage.
    void render(RenderContext& context, const Affine& parentToPixels, float parentAlpha);
    /// Whether drawing the object and what it holds now would issue the calls of the last frame's pass,
    /// as far as its own state tells (textures that went and the clock are the display's to check).
    /// Engine use: a frame in which nothing changed is not drawn.
    bool drawsAsLastFrame(float parentAlpha) const;

    /// The box in the object's own coordinates (before its own transform). Empty when it draws nothing.
    virtual Bounds localBounds() const { return Bounds::empty(); }
    /// Advances sprite animations by ms of frame time; groups pass it on. Engine use.
    virtual void advanceAnimations(Millis ms) { (void)ms; }
    /// Whether advanceAnimations may do anything (a playing sprite, a group).
    virtual bool isAnimated() const { return false; }
    /// True for groups and containers.
    virtual bool isGroup() const { return false; }

  protected:
    /// Adds what the object's own drawing depends on beyond its placement, alpha, tint and mask (sizes,
    /// its picture, its frame, its text). Every field that changes what draw() issues belongs here.
    virtual void addLook(Look& look) const { (void)look; }
    /// Whether what the object draws beyond its look is as it was: a group's children, a picture that
    /// moves with the clock. `alpha` is the combined alpha it draws at.
    virtual bool drawsContentAsLastFrame(float alpha) const
    {
        (void)alpha;
        return true;
    }
    /// Draws the object itself with the full transform to pixels and the combined alpha.
    virtual void draw(RenderContext& context, const Affine& toPixels, float alpha) = 0;
    /// Called in place of draw while the object is faded out: it gets ready to be drawn soon (a picture
    /// fading in has its file decoded ahead).
    virtual void prepare(RenderContext& context) { (void)context; }
    /// Whether a point in local coordinates lies on the object; the default is its local box.
    virtual bool hitLocal(Point local) const { return localBounds().contains(local); }
    /// The box made of width x height placed by the anchors around the local origin.
    Bounds anchoredBox(float width, float height) const
    {
        return {-anchorX * width, -anchorY * height, (1 - anchorX) * width, (1 - anchorY) * height};
    }

  private:
    friend class Group;
    struct Listener
    {
        ListenerId id;
        TouchListener touch;
        TapListener tap;
    };
    void renderMasked(RenderContext& context, const Affine& toPixels, float alpha);
    Look look() const;

    struct MaskCache;
    std::shared_ptr<MaskCache> m_maskCache; ///< the last masked layer, while a mask is drawn
    Group* m_parent = nullptr;              ///< the owner; it clears this when it lets go
    Look m_drawnLook;                       ///< the look at the last frame's pass (empty before the first)
    std::vector<Listener> m_listeners;
    ListenerId m_nextListener = 1;
};

} // namespace engine
