#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

/// A point in content units (or pixels, where a function says so).
struct Point
{
    float x = 0;
    float y = 0;
};

/// An axis-aligned box, as contentBounds() gives it: xMin..xMax, yMin..yMax.
/// An empty box (nothing drawn) has xMin > xMax.
struct Bounds
{
    float xMin = 0;
    float yMin = 0;
    float xMax = -1;
    float yMax = -1;

    static Bounds empty() { return {}; }
    static Bounds fromCentre(float x, float y, float width, float height)
    {
        return {x - width / 2, y - height / 2, x + width / 2, y + height / 2};
    }
    bool isEmpty() const { return xMin > xMax || yMin > yMax; }
    float width() const { return isEmpty() ? 0 : xMax - xMin; }
    float height() const { return isEmpty() ? 0 : yMax - yMin; }
    Point centre() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    bool contains(Point p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }

    void include(Point p)
    {
        if (isEmpty()) {
            *this = {p.x, p.y, p.x, p.y};
            return;
        }
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
    }
    void include(const Bounds& b)
    {
        if (b.isEmpty())
            return;
        include(Point{b.xMin, b.yMin});
        include(Point{b.xMax, b.yMax});
    }
    Bounds intersect(const Bounds& b) const
    {
        if (isEmpty() || b.isEmpty())
            return empty();
        Bounds r{std::max(xMin, b.xMin), std::max(yMin, b.yMin), std::min(xMax, b.xMax), std::min(yMax, b.yMax)};
        return r.isEmpty() ? empty() : r;
    }
};

/// A colour with components 0..1, as the content and the scripts write them.
struct Color
{
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    bool operator==(const Color&) const = default;
};

/// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine
{
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    bool operator==(const Affine&) const = default;

    static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// Clockwise on screen for positive degrees, since y points down.
    static Affine rotation(float degrees)
    {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    /// (*this) after o: first o, then this.
    Affine operator*(const Affine& o) const
    {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float determinant() const { return a * d - b * c; }
    /// The inverse; a degenerate transform (scale 0) gives the zero transform.
    Affine inverse() const
    {
        const float det = determinant();
        if (std::fabs(det) < 1e-12f)
            return {0, 0, 0, 0, 0, 0};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    /// True when the transform keeps boxes axis-aligned (no rotation or shear; flips allowed).
    bool isAxisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
    /// The box that holds the transformed box.
    Bounds apply(const Bounds& box) const
    {
        if (box.isEmpty())
            return box;
        Bounds r;
        r.include(apply(Point{box.xMin, box.yMin}));
        r.include(apply(Point{box.xMax, box.yMin}));
        r.include(apply(Point{box.xMin, box.yMax}));
        r.include(apply(Point{box.xMax, box.yMax}));
        return r;
    }
};

} // namespace engine
