#pragma once

#include "engine/display/geometry.hpp"

namespace engine {

/// The content area every position is given in: 512 x 384 units, landscape.
inline constexpr float kContentWidth = 512;
inline constexpr float kContentHeight = 384;

/// letterBox: the whole content area shows and the screen extends past it on the long side.
/// zoomEven: the screen is filled at one scale and what overflows is cropped.
enum class ScaleMode { letterBox, zoomEven };

/// How the content area maps onto a screen of some pixel size.
struct DisplayMetrics
{
    int pixelWidth = 0;
    int pixelHeight = 0;
    ScaleMode scaleMode = ScaleMode::zoomEven;
    float scale = 1;   ///< pixels per content unit
    float offsetX = 0; ///< pixel position of content (0, 0)
    float offsetY = 0;
    /// Content coordinates of the screen's top-left corner (negative when the screen shows more).
    float screenOriginX = 0;
    float screenOriginY = 0;
    /// The visible area in content units.
    float actualContentWidth = kContentWidth;
    float actualContentHeight = kContentHeight;

    /// Content units to pixels.
    Affine contentToPixels() const { return Affine{scale, 0, 0, scale, offsetX, offsetY}; }
    Point toContent(Point pixel) const { return {(pixel.x - offsetX) / scale, (pixel.y - offsetY) / scale}; }
    /// The visible screen in content coordinates.
    Bounds visibleBounds() const
    {
        return {screenOriginX, screenOriginY, screenOriginX + actualContentWidth, screenOriginY + actualContentHeight};
    }
    /// The image density to pick: 4 from a scale of 3, 2 from 1.5, else 1.
    int imageDensity() const { return scale >= 3 ? 4 : scale >= 1.5f ? 2 : 1; }
};

/// letterBox when the long side over the short side is greater than 1.5, else zoomEven.
ScaleMode scaleModeFor(int pixelWidth, int pixelHeight);
DisplayMetrics computeMetrics(int pixelWidth, int pixelHeight);

} // namespace engine
