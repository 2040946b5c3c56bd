#include "engine/display/metrics.hpp"

#include <algorithm>

namespace engine {

ScaleMode scaleModeFor(int pixelWidth, int pixelHeight)
{
    const int longSide = std::max(pixelWidth, pixelHeight), shortSide = std::min(pixelWidth, pixelHeight);
    if (shortSide <= 0)
        return ScaleMode::zoomEven;
    // Strictly greater: a 3:2 screen is zoomed, like a 4:3 one.
    return 2L * longSide > 3L * shortSide ? ScaleMode::letterBox : ScaleMode::zoomEven;
}

DisplayMetrics computeMetrics(int pixelWidth, int pixelHeight)
{
    DisplayMetrics m;
    m.pixelWidth = std::max(1, pixelWidth);
    m.pixelHeight = std::max(1, pixelHeight);
    m.scaleMode = scaleModeFor(m.pixelWidth, m.pixelHeight);
    const float sx = m.pixelWidth / kContentWidth, sy = m.pixelHeight / kContentHeight;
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
