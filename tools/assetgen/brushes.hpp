#pragma once
// Brushes: the techniques the story's own pictures share. Gradient-mapped noise for sky, coral and fire,
// silhouettes fading into depth fog, an additive light brush, bloom, rim light and a vignette.

#include "canvas.hpp"

#include <functional>
#include <vector>

namespace assetgen {

inline constexpr float kTau = 6.2831853f;

struct Stop
{
    float at;
    Color c;
};
// A gradient map: the colour at t along a few stops.
Color ramp(const std::vector<Stop>& stops, float t);

// Noise through a gradient map over the canvas, at `opacity`, where `mask` (if any) is positive.
void mappedNoise(Canvas& c, uint32_t seed, float scale, const std::vector<Stop>& stops, float opacity,
                 const std::function<float(float, float)>& mask = nullptr);

// A ridge of hills or trees: everything under the line, in `col`, faded towards `fog` by `depth` (0 near, 1 far).
void silhouette(Canvas& c, const std::function<float(float)>& top, Color col, Color fog, float depth);

// An additive stroke of light along a polyline: a soft halo and a bright core, as if drawn in the air.
void lightStroke(Canvas& c, const std::vector<float>& xy, float width, Color col, float strength = 1);

// Bloom: what is brighter than `threshold` spills a soft halo around itself.
void bloom(Canvas& c, float threshold, float radius, float strength);

// A rim of light along the edge of a shape that faces the light at angle `towards` (radians).
void rimLight(Canvas& c, const Sdf& sdf, Box bounds, float towards, float width, Color col, float strength = 1);

void vignette(Canvas& c, float strength);

// A hand's silhouette: a palm, four fingers and a thumb (the Hand, a moon-sized machine, and any human hand).
struct HandPose
{
    float cx, cy, s, angle; // palm centre, size (1: a palm about 80 units wide), turn (0: fingers up)
    float curl = 0;         // 0 open, 1 fingers folded over the palm
};
float sdHand(float x, float y, const HandPose& p);
Box handBounds(const HandPose& p);

// Scattered stars, a few with a halo, above maxY.
void stars(Canvas& c, uint32_t seed, float density, float brightness, float maxY = 1e9f);

// Kaking's mark: a cartoon coin with a face, grinning or frowning.
void coinFace(Canvas& c, float cx, float cy, float r, bool grin);

} // namespace assetgen
