#pragma once

namespace engine {

/// The image effects. Colour filters and the wipe are computed on the CPU and cached per parameter
/// value; the warps draw the image as a mesh of triangles.
enum class FilterKind {
    none,
    desaturate, ///< `intensity` 0 (colour) .. 1 (grey)
    exposure,   ///< `exposure` in stops: each +1 doubles the brightness, -1 halves it
    hue,        ///< `angle` in degrees around the colour wheel
    wobble,     ///< `amplitude`: waves running across the image, about amplitude / 4 units high
    swirl,      ///< `intensity`: radians of twist at the centre, falling to 0 at the edge
    bulge,      ///< `intensity`: 1 = flat, above 1 swells the middle, below 1 pinches it
    linearWipe, ///< `progress` 0 (hidden) .. 1 (shown) along `directionX/Y`, soft over `smoothness`
};

/// The one filter of an image. Each kind reads its own fields; the animatable parameter (what a
/// transition's `filter` value drives) is the one named for the kind above.
struct Filter
{
    FilterKind kind = FilterKind::none;
    float intensity = 0;
    float exposure = 0;
    float angle = 0;
    float amplitude = 0;
    float progress = 0;
    float smoothness = 0; ///< 0..1 of the image's length along the direction
    float directionX = 1; ///< the wipe's direction (1, 0) = left to right
    float directionY = 0;

    /// The animatable parameter of the kind.
    float parameter() const;
    void setParameter(float value);
};

} // namespace engine
