#pragma once

#include <optional>

#include "engine/display/displayObject.hpp"

namespace engine {

/// A vertical colour gradient: `top` at the top edge of the object's box, `bottom` at the bottom.
struct Gradient
{
    Color top;
    Color bottom;
};

/// A filled rectangle of width x height, placed on (x, y) by its anchors, with an optional outline
/// drawn inside its edges and an optional vertical gradient in place of the fill colour.
class Rect : public DisplayObject
{
  public:
    float width = 0;
    float height = 0;
    std::optional<Gradient> gradient; ///< multiplied by `fill`
    float strokeWidth = 0;            ///< content units; 0 = no outline
    Color strokeColor{0, 0, 0, 1};

    void setFillGradient(Color top, Color bottom) { gradient = Gradient{top, bottom}; }

    Bounds localBounds() const override { return anchoredBox(width, height); }
    float property(Property p) const override;
    void setProperty(Property p, float value) override;

  protected:
    void draw(RenderContext& context, const Affine& toPixels, float alpha) override;
    void addLook(Look& look) const override
    {
        look.add(width);
        look.add(height);
        look.add(gradient.has_value());
        if (gradient) {
            look.add(gradient->top);
            look.add(gradient->bottom);
        }
        look.add(strokeWidth);
        look.add(strokeColor);
    }
};

/// A filled circle centred on (x, y); anchors move it by fractions of its diameter.
class Circle : public DisplayObject
{
  public:
    float radius = 0;
    float strokeWidth = 0;
    Color strokeColor{0, 0, 0, 1};

    Bounds localBounds() const override { return anchoredBox(2 * radius, 2 * radius); }
    float property(Property p) const override;
    void setProperty(Property p, float value) override;

  protected:
    void draw(RenderContext& context, const Affine& toPixels, float alpha) override;
    bool hitLocal(Point local) const override;
    void addLook(Look& look) const override
    {
        look.add(radius);
        look.add(strokeWidth);
        look.add(strokeColor);
    }
};

} // namespace engine
