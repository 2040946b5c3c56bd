/*
 * Shrinks pictures to coarse colour grids and lists the pairs whose grids lie close together.
 * Grids from thumbnail share one size, which difference needs to compare them cell by cell.
 * nearDuplicates compares each picture with every later one, so its work grows with the square of
 * the list.
 */
#include "likeness.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
constexpr int kThumbW = 40, kThumbH = 27;
}

Thumb thumbnail(const Canvas& c, float inset)
{
    Thumb t;
    t.rgb.assign(kThumbW * kThumbH * 3, 0);
    // The inset is in canvas units, so it is scaled to pixels: 4 units at scale 2 drop 8 pixels
    // per side.
    int x0 = static_cast<int>(inset * c.scale()), y0 = x0;
    int w = std::max(1, c.pixelWidth() - 2 * x0), h = std::max(1, c.pixelHeight() - 2 * y0);
    std::vector<float> count(kThumbW * kThumbH, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color p = c.at(x0 + x, y0 + y);
            // In a 410 x 275 picture, pixel (205, 100) falls in column 20 of row 9, cell 380.
            int cell = (y * kThumbH / h) * kThumbW + x * kThumbW / w;
            t.rgb[cell * 3] += p.r * p.a;
            t.rgb[cell * 3 + 1] += p.g * p.a;
            t.rgb[cell * 3 + 2] += p.b * p.a;
            count[cell] += 1;
        }
    // A picture smaller than the grid leaves some cells without pixels; dividing by at least 1
    // keeps them black.
    for (size_t i = 0; i < count.size(); ++i)
        for (int k = 0; k < 3; ++k)
            t.rgb[i * 3 + k] /= std::max(1.f, count[i]);
    return t;
}

namespace {
// How far a grid's cells lie from its own mean colour: how much there is to see in it.
float spread(const Thumb& t)
{
    // Holds plain sums until the second loop divides them by the cell count.
    double mean[3] = {0, 0, 0};
    size_t cells = t.rgb.size() / 3;
    for (size_t i = 0; i < cells; ++i)
        for (int k = 0; k < 3; ++k)
            mean[k] += t.rgb[i * 3 + k];
    double sum = 0;
    for (size_t i = 0; i < cells; ++i)
        for (int k = 0; k < 3; ++k)
            sum += std::fabs(t.rgb[i * 3 + k] - mean[k] / cells);
    return static_cast<float>(sum / t.rgb.size());
}
} // namespace

float difference(const Thumb& a, const Thumb& b)
{
    // Grids that cannot be compared get 10, far above the default threshold, and spread is never
    // asked about an empty one.
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return 10;
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        sum += std::fabs(a.rgb[i] - b.rgb[i]);
    float mad = static_cast<float>(sum / a.rgb.size());
    // A cell difference of 0.015 between spreads of 0.2 and 0.1 gives 0.015 / 0.15 = 0.1. The
    // floor of 0.02 avoids dividing by nearly nothing for flat pictures.
    return mad / std::max(0.02f, 0.5f * (spread(a) + spread(b)));
}

std::vector<Likeness> nearDuplicates(const std::vector<std::pair<std::string, Thumb>>& pictures, float threshold)
{
    std::vector<Likeness> found;
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            float d = difference(pictures[i].second, pictures[j].second);
            if (d < threshold)
                found.push_back({pictures[i].first, pictures[j].first, d});
        }
    std::sort(found.begin(), found.end(), [](const Likeness& x, const Likeness& y) { return x.distance < y.distance; });
    return found;
}

} // namespace assetgen
