/*
 * Works out how the fixed content area maps onto a screen: the screen's shape picks between
 * fitting the area and filling the screen, and that choice sets the scale from which the offsets
 * and visible extents follow.
 */
#include "engine/display/metrics.hpp"

#include <algorithm>

namespace engine {

ScaleMode scaleModeFor(int pixelWidth, int pixelHeight, LetterBoxAbove rule)
{
    const int longSide = std::max(pixelWidth, pixelHeight), shortSide = std::min(pixelWidth, pixelHeight);
    if (shortSide <= 0)
        return ScaleMode::zoomEven;
    // Strictly greater: a screen of the rule's own shape is zoomed (on a phone a 3:2 screen, like a 4:3 one).
    return static_cast<long>(rule.shortSide) * longSide > static_cast<long>(rule.longSide) * shortSide
               ? ScaleMode::letterBox
               : ScaleMode::zoomEven;
}

DisplayMetrics computeMetrics(int pixelWidth, int pixelHeight, LetterBoxAbove rule)
{
    DisplayMetrics m;
    m.pixelWidth = std::max(1, pixelWidth);
    m.pixelHeight = std::max(1, pixelHeight);
    m.scaleMode = scaleModeFor(m.pixelWidth, m.pixelHeight, rule);
    const float sx = m.pixelWidth / kContentWidth, sy = m.pixelHeight / kContentHeight;
    // The smaller ratio fits the whole area, the larger covers the screen. A 1600 x 768 window
    // letterboxes at scale 2, giving offsetX 288, screenOriginX -144 and actualContentWidth 800.
    m.scale = m.scaleMode == ScaleMode::letterBox ? std::min(sx, sy) : std::max(sx, sy);
    m.offsetX = (m.pixelWidth - kContentWidth * m.scale) / 2;
    m.offsetY = (m.pixelHeight - kContentHeight * m.scale) / 2;
    m.screenOriginX = -m.offsetX / m.scale;
    m.screenOriginY = -m.offsetY / m.scale;
    m.actualContentWidth = m.pixelWidth / m.scale;
    m.actualContentHeight = m.pixelHeight / m.scale;
    return m;
}

} // namespace engine
