/*
 * Keeps objects beside the screen's edges with relative moves: pin() stores a weak reference and
 * the edges the object was placed against, and follow() adds only the difference to the new edges,
 * so shifts made elsewhere in between are kept.
 */
#include "engine/display/edges.hpp"

#include <algorithm>

#include "engine/display/displayObject.hpp"

namespace engine {

void EdgePins::pin(const std::shared_ptr<DisplayObject>& object, const ScreenEdges& edges, Horizontal horizontal,
                   Vertical vertical)
{
    if (!object)
        return;
    // A second pin of the same object replaces the first: the layout placed it again.
    std::erase_if(m_pins, [&](const Pin& pin) { return pin.object.expired() || pin.object.lock() == object; });
    m_pins.push_back({object, horizontal, vertical, edges});
}

void EdgePins::follow(const ScreenEdges& edges)
{
    std::erase_if(m_pins, [](const Pin& pin) { return pin.object.expired(); });
    for (Pin& pin : m_pins) {
        auto object = pin.object.lock();
        // Pinned left at 0 with x = 20, an object moves to x = -10 when the left edge becomes -30.
        if (pin.horizontal == Horizontal::left)
            object->x += edges.left - pin.at.left;
        else if (pin.horizontal == Horizontal::right)
            object->x += edges.right - pin.at.right;
        if (pin.vertical == Vertical::top)
            object->y += edges.top - pin.at.top;
        else if (pin.vertical == Vertical::bottom)
            object->y += edges.bottom - pin.at.bottom;
        // The next shift starts from here; otherwise this one would be added again.
        pin.at = edges;
    }
}

} // namespace engine
