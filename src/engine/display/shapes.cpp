/*
 * Draws rectangles and circles through a RenderContext and exposes their sizes to code that reads
 * and writes objects by Property. Both draw methods start from localBounds(), so anchors are
 * already applied, and stay in local units; toPixels is handed on with each call. Colours are
 * multiplied by the object's alpha first, and the outline is issued after the body so that it lies
 * on top.
 */
#include "engine/display/shapes.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/renderContext.hpp"

namespace engine {

namespace {

Color times(Color c, Color tint, float alpha)
{
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

// Four bars that never overlap: top and bottom take the full width and the sides fit between them,
// so a translucent outline is not blended twice at the corners. The width is capped at half the
// shorter side: on a 10 x 4 box a width of 3 becomes 2, and the top and bottom bars meet.
void strokeBox(RenderContext& context, const Bounds& box, float width, const Affine& toPixels, Color c)
{
    const float w = std::min(width, std::min(box.width(), box.height()) / 2);
    context.fillBox({box.xMin, box.yMin, box.xMax, box.yMin + w}, toPixels, c, c);
    context.fillBox({box.xMin, box.yMax - w, box.xMax, box.yMax}, toPixels, c, c);
    context.fillBox({box.xMin, box.yMin + w, box.xMin + w, box.yMax - w}, toPixels, c, c);
    context.fillBox({box.xMax - w, box.yMin + w, box.xMax, box.yMax - w}, toPixels, c, c);
}

} // namespace

float Rect::property(Property p) const
{
    if (p == Property::width)
        return width;
    if (p == Property::height)
        return height;
    return DisplayObject::property(p);
}

void Rect::setProperty(Property p, float value)
{
    if (p == Property::width)
        width = value;
    else if (p == Property::height)
        height = value;
    else
        DisplayObject::setProperty(p, value);
}

void Rect::draw(RenderContext& context, const Affine& toPixels, float alpha)
{
    const Bounds box = localBounds();
    if (gradient)
        context.fillBox(box, toPixels, times(gradient->top, fill, alpha), times(gradient->bottom, fill, alpha));
    else
        context.fillBox(box, toPixels, times(fill, {1, 1, 1, 1}, alpha), times(fill, {1, 1, 1, 1}, alpha));
    if (strokeWidth > 0)
        strokeBox(context, box, strokeWidth, toPixels, times(strokeColor, {1, 1, 1, 1}, alpha));
}

float Circle::property(Property p) const
{
    if (p == Property::width || p == Property::height)
        return 2 * radius;
    return DisplayObject::property(p);
}

// Width and height both stand for the diameter, so setting either changes both and the last one
// set wins: 50 gives a radius of 25.
void Circle::setProperty(Property p, float value)
{
    if (p == Property::width || p == Property::height)
        radius = value / 2;
    else
        DisplayObject::setProperty(p, value);
}

// Compares squared distances, which needs no root; a point exactly on the rim counts as a hit.
bool Circle::hitLocal(Point local) const
{
    const Point c = localBounds().centre();
    const float dx = local.x - c.x, dy = local.y - c.y;
    return dx * dx + dy * dy <= radius * radius;
}

void Circle::draw(RenderContext& context, const Affine& toPixels, float alpha)
{
    if (radius <= 0)
        return;
    const Point c = localBounds().centre();
    // Enough segments that the edge stays smooth at the circle's size on screen.
    const float pixelRadius = radius * std::sqrt(std::fabs(toPixels.determinant()));
    // The root of the determinant is the mean scale: at 2 on both axes it is 2, so radius 50
    // covers 100 pixels and gets 80 segments.
    const int segments = std::clamp(static_cast<int>(pixelRadius * 0.8f), 12, 128);
    auto ring = [&](float r, Color color, std::vector<RenderContext::Vertex>& vertices) {
        for (int i = 0; i < segments; ++i) {
            const float a = 2 * 3.14159265f * i / segments;
            vertices.push_back({{c.x + r * std::cos(a), c.y + r * std::sin(a)}, {0, 0}, color});
        }
    };
    std::vector<RenderContext::Vertex> vertices;
    std::vector<int> indices;
    const Color body = times(fill, {1, 1, 1, 1}, alpha);
    vertices.push_back({c, {0, 0}, body});
    ring(radius, body, vertices);
    for (int i = 0; i < segments; ++i) {
        // Vertex 0 is the centre and the ring starts at 1. The modulo closes the fan: with 12
        // segments the last triangle is 0, 12, 1.
        indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % segments});
    }
    context.drawTriangles(nullptr, vertices, indices, toPixels);
    if (strokeWidth > 0) {
        const Color s = times(strokeColor, {1, 1, 1, 1}, alpha);
        std::vector<RenderContext::Vertex> band;
        std::vector<int> bandIndices;
        ring(radius, s, band);
        // A stroke wider than the radius shrinks the inner ring to the centre instead of turning
        // it inside out.
        ring(std::max(0.0f, radius - strokeWidth), s, band);
        for (int i = 0; i < segments; ++i) {
            // The inner ring follows the outer one in the list, so an inner vertex is its outer
            // partner plus `segments`.
            const int a = i, b = (i + 1) % segments, ia = segments + a, ib = segments + b;
            bandIndices.insert(bandIndices.end(), {a, b, ib, a, ib, ia});
        }
        context.drawTriangles(nullptr, band, bandIndices, toPixels);
    }
}

} // namespace engine
