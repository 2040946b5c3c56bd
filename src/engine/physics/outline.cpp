// Outlines traced from an image's alpha, and their split into convex pieces for Box2D.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/physics/world.hpp"

namespace engine::physics {

namespace {

using Loop = std::vector<Vec2>;

// Shoelace formula, summed in doubles because products of large pixel coordinates lose digits in
// floats. With y growing downwards the tracer's outer boundaries come out positive and its holes
// negative: pixel (0, 0) gives corners (0, 0), (1, 0), (1, 1), (0, 1) and area 1.
double signedArea(const Loop& p)
{
    double a = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % n];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return a / 2;
}

/// The boundary loops of the opaque pixels, following pixel edges with the opaque side on the right.
std::vector<Loop> traceLoops(const std::uint8_t* rgba, int width, int height, std::uint8_t threshold)
{
    // The bounds are tested before the buffer is read, and everything beyond the image counts as
    // transparent. That closes the boundary of pixels lying on the image's edge.
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height &&
               rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] > threshold;
    };
    // Corners run from 0 to width inclusive, so the stride is width + 1: at width 4, corner (4, 0)
    // is key 4 and (0, 1) is key 5. The decoding of the start corner below must use the same
    // stride.
    const auto key = [width](int x, int y) { return static_cast<std::int64_t>(y) * (width + 1) + x; };
    // Directed unit edges by start corner; a corner has at most two (where two pixels touch diagonally).
    std::unordered_map<std::int64_t, std::vector<std::pair<int, int>>> edges;
    std::size_t count = 0;
    auto add = [&](int x0, int y0, int x1, int y1) {
        edges[key(x0, y0)].push_back({x1, y1});
        ++count;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!opaque(x, y))
                continue;
            // A side adds an edge only where its neighbour is transparent, so sides shared by two
            // opaque pixels leave nothing behind. The four directions must stay consistent, or the
            // edges no longer chain into loops.
            if (!opaque(x, y - 1))
                add(x, y, x + 1, y);
            if (!opaque(x + 1, y))
                add(x + 1, y, x + 1, y + 1);
            if (!opaque(x, y + 1))
                add(x + 1, y + 1, x, y + 1);
            if (!opaque(x - 1, y))
                add(x, y + 1, x, y);
        }
    std::vector<Loop> loops;
    while (count > 0) {
        // count is the number of unused edges, so while it is above zero some corner still has one
        // and start can be dereferenced.
        auto start = std::find_if(edges.begin(), edges.end(), [](const auto& e) { return !e.second.empty(); });
        const int sx = static_cast<int>(start->first % (width + 1));
        const int sy = static_cast<int>(start->first / (width + 1));
        Loop loop;
        int x = sx, y = sy, dx = 0, dy = 0;
        do {
            auto& out = edges[key(x, y)];
            if (out.empty())
                break; // cannot happen for closed boundaries; stay safe on odd input
            // At a diagonal touch take the right turn, so each pixel blob keeps its own loop.
            std::size_t pick = 0;
            if (out.size() > 1) {
                for (std::size_t i = 0; i < out.size(); ++i) {
                    const int ndx = out[i].first - x, ndy = out[i].second - y;
                    // Positive is a right turn when y grows downwards: heading (1, 0), the edge
                    // (0, 1) gives 1 and the edge (0, -1) gives -1. On a loop's first edge dx and
                    // dy are 0, so the first one listed is taken.
                    if (dx * ndy - dy * ndx > 0)
                        pick = i;
                }
            }
            const auto [nx, ny] = out[pick];
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(pick));
            --count;
            const int ndx = nx - x, ndy = ny - y;
            // The first edge differs from the zero direction, so the start corner is recorded even
            // in the middle of a straight run.
            if (ndx != dx || ndy != dy)
                loop.push_back({static_cast<float>(x), static_cast<float>(y)}); // a corner
            dx = ndx;
            dy = ndy;
            x = nx;
            y = ny;
        } while (x != sx || y != sy);
        if (loop.size() >= 3)
            loops.push_back(std::move(loop));
    }
    return loops;
}

// Projects p onto the line and clamps t to the segment, so beyond an end the distance is to that
// end. A segment of zero length gives t = 0, the distance to a, instead of a division by zero.
float distanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b)
{
    const float vx = b.x - a.x, vy = b.y - a.y;
    const float len2 = vx * vx + vy * vy;
    float t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

// Marks in keep the points strictly between first and last that the tolerance requires; the caller
// marks the ends. last may equal p.size(), which wraps to p[0] and closes the loop. Each split
// lies strictly inside the range, so the recursion ends.
void simplify(const Loop& p, std::size_t first, std::size_t last, float tolerance, std::vector<bool>& keep)
{
    float worst = 0;
    std::size_t index = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        const float d = distanceToSegment(p[i], p[first], p[last % p.size()]);
        if (d > worst) {
            worst = d;
            index = i;
        }
    }
    if (worst > tolerance) {
        keep[index] = true;
        simplify(p, first, index, tolerance, keep);
        simplify(p, index, last, tolerance, keep);
    }
}

/// Douglas-Peucker on a closed loop, anchored at its first point and the point farthest from it.
Loop simplifyLoop(const Loop& p, float tolerance)
{
    std::size_t far = 0;
    // Starting below zero makes far move off point 0 even if every distance is 0.
    float best = -1;
    for (std::size_t i = 1; i < p.size(); ++i) {
        const float d = std::hypot(p[i].x - p[0].x, p[i].y - p[0].y);
        if (d > best) {
            best = d;
            far = i;
        }
    }
    std::vector<bool> keep(p.size(), false);
    keep[0] = keep[far] = true;
    simplify(p, 0, far, tolerance, keep);
    simplify(p, far, p.size(), tolerance, keep);
    Loop out;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (keep[i])
            out.push_back(p[i]);
    return out;
}

// Twice the signed area of triangle o, a, b: positive when the path turns the way a loop of
// positive signedArea does, 0 when the three are in line.
double cross(const Vec2& o, const Vec2& a, const Vec2& b)
{
    return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
}

// Needs a, b, c in positive winding. Points on an edge count as inside, so a vertex touching a
// candidate ear blocks it.
bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c)
{
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Tests each corner's turn and expects positive winding. The small negative margin lets flat
// corners through.
bool convex(const std::vector<int>& poly, const Loop& v)
{
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i)
        if (cross(v[poly[i]], v[poly[(i + 1) % n]], v[poly[(i + 2) % n]]) < -1e-9)
            return false;
    return true;
}

} // namespace

std::vector<Vec2> traceOutline(const std::uint8_t* rgba, int width, int height, int coarseness,
                               std::uint8_t alphaThreshold)
{
    if (!rgba || width <= 0 || height <= 0)
        return {};
    std::vector<Loop> loops = traceLoops(rgba, width, height, alphaThreshold);
    if (loops.empty())
        return {};
    // The outer boundary of the biggest blob encloses the most; holes and specks are dropped.
    auto biggest = std::max_element(loops.begin(), loops.end(), [](const Loop& a, const Loop& b) {
        return std::abs(signedArea(a)) < std::abs(signedArea(b));
    });
    // The tolerance is half a pixel per step of coarseness. A one-pixel staircase strays about
    // 0.71 from its diagonal, so coarseness 1 (0.5) keeps the steps and coarseness 2 (1.0) smooths
    // them away.
    Loop outline = simplifyLoop(*biggest, std::max(0.5f, coarseness * 0.5f));
    // Moves the origin from the top left corner to the image's centre: at width 64, x goes from
    // 0..64 to -32..32.
    for (auto& p : outline) {
        p.x -= width / 2.0f;
        p.y -= height / 2.0f;
    }
    return outline;
}

std::vector<std::vector<Vec2>> convexPieces(const std::vector<Vec2>& polygon)
{
    Loop v = polygon;
    if (v.size() < 3)
        return {};
    if (signedArea(v) < 0)
        std::reverse(v.begin(), v.end()); // ear clipping below wants positive winding
    // Ear clipping into triangles of vertex indices.
    std::vector<int> left(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        left[i] = static_cast<int>(i);
    std::vector<std::vector<int>> pieces;
    std::size_t guard = 0;
    while (left.size() > 3 && guard < 4 * v.size() * v.size()) {
        ++guard;
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const int a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
            // Only a corner that turns the positive way, with no other remaining vertex in its
            // triangle, can be cut off without leaving the polygon.
            if (cross(v[a], v[b], v[c]) <= 0)
                continue; // reflex or flat corner
            bool empty = true;
            for (int other : left)
                if (other != a && other != b && other != c && insideTriangle(v[other], v[a], v[b], v[c])) {
                    empty = false;
                    break;
                }
            if (!empty)
                continue;
            pieces.push_back({a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped)
            break; // a self-touching outline: keep what was clipped
    }
    // A triangle passed in skips the loop and lands here too. A remainder without positive area is
    // dropped.
    if (left.size() == 3 && cross(v[left[0]], v[left[1]], v[left[2]]) > 0)
        pieces.push_back(left);

    // Merge neighbouring pieces while the result stays convex and within Box2D's 8 vertices.
    for (bool merged = true; merged;) {
        // Every merge restarts the search, because the joined piece may now fit a neighbour
        // refused before. The erase also invalidates q, so merged must end all the inner loops.
        merged = false;
        for (std::size_t i = 0; i < pieces.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                const auto& p = pieces[i];
                const auto& q = pieces[j];
                // The two shared vertices are counted once: two triangles give 3 + 3 - 2 = 4.
                if (p.size() + q.size() - 2 > 8)
                    continue;
                for (std::size_t a = 0; a < p.size() && !merged; ++a) {
                    const int u = p[a], w = p[(a + 1) % p.size()];
                    auto at = std::find(q.begin(), q.end(), w);
                    if (at == q.end() || q[(static_cast<std::size_t>(at - q.begin()) + 1) % q.size()] != u)
                        continue;
                    // p runs u -> w, q runs w -> u: splice q's other vertices in between.
                    std::vector<int> joined(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(a) + 1);
                    const std::size_t start = static_cast<std::size_t>(at - q.begin());
                    // q[start] is w and the next one is u, so the others begin at offset 2. For p
                    // = {3, 0, 1} and q = {1, 2, 3} the shared edge is 1 -> 3, and joined becomes
                    // {3, 0, 1, 2}.
                    for (std::size_t k = 2; k < q.size(); ++k)
                        joined.push_back(q[(start + k) % q.size()]);
                    joined.insert(joined.end(), p.begin() + static_cast<std::ptrdiff_t>(a) + 1, p.end());
                    if (!convex(joined, v))
                        continue;
                    pieces[i] = std::move(joined);
                    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
    std::vector<std::vector<Vec2>> out;
    for (const auto& piece : pieces) {
        std::vector<Vec2> points;
        for (int index : piece)
            points.push_back(v[index]);
        out.push_back(std::move(points));
    }
    return out;
}

} // namespace engine::physics
