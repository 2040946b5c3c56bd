/*
 * Renders a string through Fonts, measures it and draws it as one textured box. The rendered
 * surface is cached with its density: measure() fills the cache as a side effect of asking for the
 * size, rendered() adds the texture when a frame needs it, and draw() places that inside the box.
 * The setters drop the cache when they change the options, while `gradient` is a public field and
 * is therefore compared at each draw. Without fonts the box is just the size given in the options
 * and nothing is drawn.
 */
#include "engine/display/text.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/display/fonts.hpp"
#include "engine/display/renderContext.hpp"

namespace engine {

/// The text as last rendered: white glyphs (or the gradient baked in) at one pixel density.
struct Text::Rendered
{
    // Pixels per content unit of the surface; dividing the surface's size by it gives content
    // units.
    float density = 0;
    // The gradient baked into `texture`, empty for plain glyphs.
    std::optional<Gradient> gradient;
    // Glyphs without any gradient, so a new gradient can be baked without rendering the text
    // again. Null when rendering gave nothing.
    SurfacePtr surface;
    std::shared_ptr<SDL_Texture> texture; ///< shared with the frames that draw it
};

namespace {

Uint8 channel(float v)
{
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Colours each row between the gradient's ends; `top` and `bottom` rows are those of the text's box.
void bakeGradient(SDL_Surface* s, const Gradient& g, float boxHeightPixels)
{
    // Pixels are read as 32-bit values with alpha in the top byte, so the surface must have that
    // layout. Each pixel's colour is replaced and its alpha, the glyph's coverage, is scaled.
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Sampled at the row's centre: in a box 40 pixels tall, row 9 gives 9.5 / 40 = 0.2375.
        // Rows below the box take the bottom colour.
        const float t = boxHeightPixels > 1 ? std::clamp((y + 0.5f) / boxHeightPixels, 0.0f, 1.0f) : 0;
        const Color c{g.top.r + (g.bottom.r - g.top.r) * t, g.top.g + (g.bottom.g - g.top.g) * t,
                      g.top.b + (g.bottom.b - g.top.b) * t, g.top.a + (g.bottom.a - g.top.a) * t};
        const Uint32 rgb = (Uint32(channel(c.r)) << 16) | (Uint32(channel(c.g)) << 8) | channel(c.b);
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 a = static_cast<Uint32>((row[x] >> 24) * std::clamp(c.a, 0.0f, 1.0f) + 0.5f);
            row[x] = (a << 24) | rgb;
        }
    }
    SDL_UnlockSurface(s);
}

} // namespace

Text::Text(std::shared_ptr<Fonts> fonts, const TextOptions& options) : m_fonts(std::move(fonts)), m_options(options)
{
    x = options.x;
    y = options.y;
}

// Defined here because unique_ptr needs the complete Rendered to delete it.
Text::~Text() = default;

// The version is part of addLook(), so a change shows in the object's look even if the box keeps
// its size.
void Text::invalidate()
{
    m_rendered.reset();
    m_width = -1;
    ++m_version;
}

void Text::setText(std::string value)
{
    // Setting the same text again keeps the cached rendering.
    if (value == m_options.text)
        return;
    m_options.text = std::move(value);
    invalidate();
}

void Text::setFont(std::string fontName)
{
    m_options.font = std::move(fontName);
    invalidate();
}

void Text::setFontSize(float size)
{
    m_options.fontSize = size;
    invalidate();
}

void Text::setAlign(Align align)
{
    m_options.align = align;
    invalidate();
}

void Text::setWrapWidth(float width)
{
    m_options.width = std::max(0.0f, width);
    invalidate();
}

void Text::measure() const
{
    // A cached entry with a null surface counts as measured too, so an empty text is not rendered
    // again at each call.
    if (m_width >= 0 && m_fonts && m_rendered && m_rendered->density == m_fonts->density())
        return;
    if (!m_fonts) {
        m_width = m_options.width;
        m_height = m_options.height;
        return;
    }
    const float density = m_fonts->density();
    SurfacePtr s = m_fonts->render(m_options, density);
    float w = s ? s->w / density : 0, h = s ? s->h / density : 0;
    if (!s && m_options.text.empty()) {
        // An empty text is one line tall, so layouts that stack texts keep their rhythm.
        TextOptions probe = m_options;
        probe.text.assign(1, ' ');
        if (SurfacePtr line = m_fonts->render(probe, density))
            h = line->h / density;
    }
    // Sizes set in the options win over the rendered ones. A surface 300 pixels wide at density 2
    // measures 150 units, but 200 if the wrap width is 200.
    m_width = m_options.width > 0 ? m_options.width : w;
    m_height = m_options.height > 0 ? m_options.height : h;
    // Keep the surface for drawing at this density.
    auto* self = const_cast<Text*>(this);
    // The new entry has no texture yet; rendered() makes it from this surface.
    self->m_rendered = std::make_unique<Rendered>();
    self->m_rendered->density = density;
    self->m_rendered->surface = std::move(s);
}

float Text::width() const
{
    measure();
    return m_width;
}

float Text::height() const
{
    measure();
    return m_height;
}

const Text::Rendered* Text::rendered(RenderContext& context, float density)
{
    if (!m_fonts)
        return nullptr;
    const float boxHeight = height(); // may measure, so before the cache is looked at
    if (!m_rendered || m_rendered->density != density) {
        m_rendered = std::make_unique<Rendered>();
        m_rendered->density = density;
        m_rendered->surface = m_fonts->render(m_options, density);
    }
    if (!m_rendered->surface)
        return m_rendered.get();
    // The has_value() comparison must come first: once both agree and `gradient` is set, the
    // cached gradient is set as well and may be dereferenced.
    if (!m_rendered->texture || m_rendered->gradient.has_value() != gradient.has_value() ||
        (gradient &&
         (m_rendered->gradient->top != gradient->top || m_rendered->gradient->bottom != gradient->bottom))) {
        SDL_Surface* source = m_rendered->surface.get();
        SurfacePtr coloured;
        if (gradient) {
            // Baked into a duplicate, since the cached surface must keep its plain glyphs for the
            // next gradient.
            coloured.reset(SDL_DuplicateSurface(source));
            if (coloured)
                bakeGradient(coloured.get(), *gradient, boxHeight * density);
            source = coloured ? coloured.get() : source;
        }
        m_rendered->texture =
            guardedTexture(SDL_CreateTextureFromSurface(context.renderer(), source), context.rendererLife());
        m_rendered->gradient = gradient;
        if (m_rendered->texture) {
            SDL_SetTextureBlendMode(m_rendered->texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(m_rendered->texture.get(), SDL_ScaleModeLinear);
        }
    }
    return m_rendered.get();
}

void Text::draw(RenderContext& context, const Affine& toPixels, float alpha)
{
    const Rendered* r = rendered(context, context.density());
    if (!r || !r->texture || !r->surface)
        return;
    const Bounds box = localBounds();
    // The size of the rendered surface, which can differ from the box when the options set a width
    // or height.
    const float w = r->surface->w / r->density, h = r->surface->h / r->density;
    float left = box.xMin;
    // Shifts the surface as a whole: 150 units wide in a box of 200, it starts 25 in when centred
    // and 50 in when aligned right.
    if (m_options.align == Align::center)
        left = box.xMin + (box.width() - w) / 2;
    else if (m_options.align == Align::right)
        left = box.xMax - w;
    const Bounds placed{left, box.yMin, left + w, box.yMin + h};
    // The fill tints the glyphs or multiplies the baked gradient. The texture is also passed as
    // its owner, because a recorded call may run after a setter has dropped the cache.
    context.drawTexture(r->texture.get(), 0, 0, 1, 1, placed, toPixels, {fill.r, fill.g, fill.b, fill.a * alpha},
                        r->texture);
}

} // namespace engine
