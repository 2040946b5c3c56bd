#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace story {

/// `info` of a font definition, in font pixels.
struct FontInfo
{
    double lineHeight = 0; ///< distance between baselines
    double base = 0;       ///< baseline below the top of a line; carried, the layout does not use it
    std::string fontface;
};

/// One glyph record of `frames`: its rectangle on the glyph sheet and its metrics, font pixels.
struct GlyphFrame
{
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    int xadvance = 0, xoffset = 0, yoffset = 0;

    bool drawn() const { return width > 0 && height > 0; }
};

/// A bitmap font definition for one density: what fonts/NAME[@2x|@4x].json holds.
struct FontDefinition
{
    FontInfo info;
    std::vector<GlyphFrame> frames;                        ///< also the frame list of the glyph sheet, in this order
    std::map<char32_t, std::size_t> mapping;               ///< character code → 1-based index into frames
    std::map<std::pair<char32_t, char32_t>, int> kernings; ///< (first, second) → pen adjustment

    /// The frame of a character, or null when it has no mapping or its record is missing.
    const GlyphFrame* glyph(char32_t code) const;
    int kerning(char32_t first, char32_t second) const;
};

/// Reads a definition from its JSON form; "kernings" may be absent. On a malformed document returns nothing
/// and puts the reason into `error`.
std::optional<FontDefinition> decodeFontDefinition(const nlohmann::json& json, std::string& error);

/// Font pixels → content units for a screen of the given device pixels and density suffix ("", "@2x", "@4x").
/// Phones longer than 3:2 fit the font to the height; everything else to the content area.
double textScaleFactor(int screenWidth, int screenHeight, std::string_view densitySuffix);

/// A glyph the pen put down: the frame index (0-based) and its rectangle in content units, top-left anchored.
struct PlacedGlyph
{
    std::size_t frame = 0;
    double x = 0, y = 0, width = 0, height = 0;
};

/// The pen that lays glyphs out one character at a time, shared by the measuring block and the typewriter.
/// Kerning looks back to the last drawn glyph, so it applies across spaces and line feeds.
class GlyphPen
{
  public:
    /// `lineScale` multiplies the line height; a glyph's own scale is given per character.
    GlyphPen(const FontDefinition& font, double lineScale) : m_font(&font), m_lineScale(lineScale) {}

    /// Lays out one character. With a box, a drawn glyph that finds the pen at or past the box width starts a
    /// new line; a line that would start at or below the box height fills the pen, which then places nothing.
    std::optional<PlacedGlyph> place(char32_t code, double glyphScale, double boxWidth = 0, double boxHeight = 0);

    double x() const { return m_x; }
    double y() const { return m_y; }
    double widestX() const { return m_widestX; }
    double lowestY() const { return m_lowestY; }
    bool full() const { return m_full; }

  private:
    const FontDefinition* m_font;
    double m_lineScale;
    double m_x = 0, m_y = 0, m_widestX = 0, m_lowestY = 0;
    char32_t m_previous = 0; ///< the last drawn glyph; 0 before the first
    bool m_full = false;
};

/// A bitmap text block as laid out for measuring: the glyphs (already shifted so the block is centred on its
/// origin), the size of its invisible rectangle, and the width of the union of rectangle and glyphs.
struct TextBlock
{
    std::vector<PlacedGlyph> glyphs;
    double rectWidth = 0, rectHeight = 0;
    double width = 0;
};

/// Lays out a whole string at scale s, optionally inside a box (width and height given together).
TextBlock layoutTextBlock(const FontDefinition& font, std::string_view text, double s,
                          std::optional<std::pair<double, double>> box = std::nullopt);

} // namespace story
