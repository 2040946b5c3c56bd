#pragma once

#include <memory>
#include <vector>

namespace engine {

class DisplayObject;

/// The visible screen's edges in content units, as layouts read them (the left edge clamped as the
/// display clamps it, the right edge its mirror about the content's centre).
struct ScreenEdges
{
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

/// Objects laid out against an edge of the visible screen. When the screen changes shape, follow() moves each
/// by as much as its edges moved since it was placed, so it keeps its distance from them; an object that is
/// gone is dropped quietly.
class EdgePins
{
  public:
    enum class Horizontal { none, left, right };
    enum class Vertical { none, top, bottom };

    /// `object` now stands where the layout put it against `edges`.
    void pin(const std::shared_ptr<DisplayObject>& object, const ScreenEdges& edges, Horizontal horizontal,
             Vertical vertical = Vertical::none);
    void follow(const ScreenEdges& edges);
    void clear() { m_pins.clear(); }
    std::size_t size() const { return m_pins.size(); }

  private:
    struct Pin
    {
        std::weak_ptr<DisplayObject> object;
        Horizontal horizontal;
        Vertical vertical;
        ScreenEdges at;
    };
    std::vector<Pin> m_pins;
};

} // namespace engine
