#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/display/displayObject.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/texture.hpp"

namespace engine {

class Fonts;

enum class Align { left, center, right };

/// What a text is made with. `width` 0 keeps each line ("\n" breaks) on one row; otherwise lines wrap
/// at that width and `align` places the rows inside it.
struct TextOptions
{
    std::string text{};
    float x = 0;
    float y = 0;
    float width = 0;    ///< wrap width in content units; 0 = no wrapping
    float height = 0;   ///< box height in content units; 0 = as tall as the text
    std::string font{}; ///< a font name such as "Quicksand Bold"; empty = the default font
    float fontSize = 12;
    Align align = Align::left;
};

/// A string in a TrueType font, rendered at the screen's pixel density so it stays sharp.
/// Filled with `fill` or a vertical gradient over its whole box. A font that cannot be found draws
/// nothing (one "ENGINE:" line is printed) but the object works otherwise.
class Text : public DisplayObject
{
  public:
    Text(std::shared_ptr<Fonts> fonts, const TextOptions& options);
    ~Text() override;

    void setText(std::string value);
    const std::string& text() const { return m_options.text; }
    void setFont(std::string fontName);
    const std::string& font() const { return m_options.font; }
    void setFontSize(float size);
    float fontSize() const { return m_options.fontSize; }
    void setAlign(Align align);
    Align align() const { return m_options.align; }
    /// Wrap width; 0 = no wrapping.
    void setWrapWidth(float width);
    float wrapWidth() const { return m_options.width; }

    /// Multiplied by `fill`; empty = plain fill.
    void setFillGradient(Color top, Color bottom) { gradient = Gradient{top, bottom}; }
    std::optional<Gradient> gradient;

    /// The size of the text's box in content units.
    float width() const;
    float height() const;

    Bounds localBounds() const override { return anchoredBox(width(), height()); }

  protected:
    void draw(RenderContext& context, const Affine& toPixels, float alpha) override;
    void addLook(Look& look) const override
    {
        look.add(m_version);
        look.add(gradient.has_value());
        if (gradient) {
            look.add(gradient->top);
            look.add(gradient->bottom);
        }
    }

  private:
    struct Rendered;
    void invalidate();
    /// Renders (or reuses) the texture for the given pixel density.
    const Rendered* rendered(RenderContext& context, float density);
    void measure() const;

    std::shared_ptr<Fonts> m_fonts;
    TextOptions m_options;
    std::unique_ptr<Rendered> m_rendered;
    mutable float m_width = -1; ///< measured box, -1 until measured
    mutable float m_height = 0;
    std::uint64_t m_version = 0; ///< counts changes to the text and how it is set
};

} // namespace engine
