#pragma once
// Likeness: finds pictures that look the same to a player although they are named apart.
//
// Each picture is reduced to a 40 x 27 grid of average colours (composited over black), which keeps its
// composition and palette and drops fine detail. The difference of two pictures is the mean absolute
// difference of their cells (red, green and blue, 0..1), divided by how much the pictures hold: the mean
// distance of their cells from their own average colour. So a dark picture with a little in it is held to
// its little, and one that is merely dark like another is not called its copy. Under kNearDuplicate (0.2,
// a cell difference of a fifth of the pictures' own spread) two pictures are near-duplicates: the same
// motif with another label or corner measures 0 to 0.14; two different crew members in the same hologram
// frame measure 0.23 and more, unrelated compositions 0.5 to 1.4.

#include "canvas.hpp"

#include <string>
#include <vector>

namespace assetgen {

inline constexpr float kNearDuplicate = 0.2f;

struct Thumb
{
    std::vector<float> rgb; // kThumbW x kThumbH cells, three channels each
};

// The grid of a picture; `inset` units of frame are left out on every side.
Thumb thumbnail(const Canvas& c, float inset = 0);
// The difference of two grids: 0 for the same picture; 1 or more for unrelated ones.
float difference(const Thumb& a, const Thumb& b);

struct Likeness
{
    std::string a, b;
    float distance;
};
// Every pair under the threshold, closest first.
std::vector<Likeness> nearDuplicates(const std::vector<std::pair<std::string, Thumb>>& pictures,
                                     float threshold = kNearDuplicate);

} // namespace assetgen
