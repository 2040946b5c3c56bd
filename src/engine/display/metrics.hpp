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

/// The screen shape (long side : short side) above which the content area letterboxes.
struct LetterBoxAbove
{
    int longSide, shortSide;
};
/// A phone letterboxes above 3:2, so a 3:2 phone is zoomed and loses a strip at the top and bottom.
inline constexpr LetterBoxAbove kPhoneScreens{3, 2};
/// A desktop window can take any shape, and a zoomed 3:2 window would cut the console's buttons: every
/// window wider than the content area itself letterboxes.
inline constexpr LetterBoxAbove kDesktopWindows{4, 3};

/// letterBox when the long side over the short side is greater than the rule's shape, else zoomEven.
ScaleMode scaleModeFor(int pixelWidth, int pixelHeight, LetterBoxAbove rule = kDesktopWindows);
DisplayMetrics computeMetrics(int pixelWidth, int pixelHeight, LetterBoxAbove rule = kDesktopWindows);

} // namespace engine
