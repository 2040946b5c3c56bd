/*
 * Turns a font definition from JSON into lookup tables and lays text out with them. Decoding fills
 * the frames, the map from code points to frames and the kerning pairs. A pen then walks the text
 * one code point at a time, keeping position, previous glyph and extents between calls, so text
 * can be placed all at once or bit by bit. The block layout runs such a pen over a whole string
 * and centres the result horizontally.
 */
#include "story/glyphs.hpp"

#include <algorithm>
#include <charconv>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/numbers.hpp"
#include "engine/platform/utf8.hpp"

namespace story {

// Mapping values count from 1, so value 1 is frames[0]. A value beyond the last frame gives null,
// just like an unmapped character.
const GlyphFrame* FontDefinition::glyph(char32_t code) const
{
    auto it = mapping.find(code);
    if (it == mapping.end() || it->second < 1 || it->second > frames.size())
        return nullptr;
    return &frames[it->second - 1];
}

int FontDefinition::kerning(char32_t first, char32_t second) const
{
    auto it = kernings.find({first, second});
    return it == kernings.end() ? 0 : it->second;
}

namespace {

// The whole text must be one non-negative number: "65" gives 65, while "65a", "-1" and an empty
// string give nothing.
std::optional<long> parseCode(std::string_view text)
{
    long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<FontDefinition> decodeFontDefinition(const nlohmann::json& json, std::string& error)
{
    // A missing required part or a value of the wrong type throws inside the JSON library; it is
    // caught below and becomes the error text, so no half-filled definition gets out.
    try {
        FontDefinition def;
        const auto& info = json.at("info");
        def.info.lineHeight = info.at("lineHeight").get<double>();
        def.info.base = info.value("base", 0.0);
        def.info.fontface = info.value("fontface", std::string());
        for (const auto& f : json.at("frames")) {
            GlyphFrame frame;
            frame.id = f.value("id", 0);
            frame.x = f.value("x", 0);
            frame.y = f.value("y", 0);
            frame.width = f.value("width", 0);
            frame.height = f.value("height", 0);
            frame.sourceX = f.value("sourceX", 0);
            frame.sourceY = f.value("sourceY", 0);
            // Without a source size the frame counts as untrimmed, so its own size stands in.
            frame.sourceWidth = f.value("sourceWidth", frame.width);
            frame.sourceHeight = f.value("sourceHeight", frame.height);
            frame.xadvance = f.value("xadvance", 0);
            frame.xoffset = f.value("xoffset", 0);
            frame.yoffset = f.value("yoffset", 0);
            def.frames.push_back(frame);
        }
        for (const auto& [key, index] : json.at("mapping").items()) {
            auto code = parseCode(key);
            // An entry with a bad key or index is skipped and does not fail the font. Whether the
            // index fits the frame list is checked later, in glyph().
            if (code && index.is_number_integer() && index.get<long>() > 0)
                def.mapping[static_cast<char32_t>(*code)] = index.get<std::size_t>();
        }
        if (auto kernings = json.find("kernings"); kernings != json.end() && kernings->is_object()) {
            for (const auto& [key, amount] : kernings->items()) {
                // A pair is written as two codes with a comma, so "65,86" is the kerning between A
                // and V.
                const auto comma = key.find(',');
                if (comma == std::string::npos || !amount.is_number())
                    continue;
                auto first = parseCode(std::string_view(key).substr(0, comma));
                auto second = parseCode(std::string_view(key).substr(comma + 1));
                if (first && second)
                    def.kernings[{static_cast<char32_t>(*first), static_cast<char32_t>(*second)}] = engine::jsonInteger<int>(amount);
            }
        }
        return def;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// The density is the first digit in the suffix, so "@2x" gives 2 and a suffix without a digit
// gives 1. A 1920 x 1080 screen with "@2x" has a ratio of 1.78 and gets 1.6 * 0.5625 / 2 = 0.45; a
// 1024 x 768 screen without suffix gets 1.15 * 0.75 = 0.8625.
double textScaleFactor(int screenWidth, int screenHeight, std::string_view densitySuffix)
{
    const double shorter = std::min(screenWidth, screenHeight);
    const double longer = std::max(screenWidth, screenHeight);
    double density = 1;
    if (auto digit = std::find_if(densitySuffix.begin(), densitySuffix.end(),
                                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        digit != densitySuffix.end())
        density = *digit - '0';
    // Keeps the divisions below away from zero when the screen size is not known or the digit is
    // 0.
    if (shorter <= 0 || density <= 0)
        return 1;
    // Content is scaled uniformly, so the content-units-per-pixel ratio of the two sides is 1.
    return longer / shorter > 1.5 ? 1.6 * (shorter / longer) / density : 1.15 * (shorter / longer) / density;
}

std::optional<PlacedGlyph> GlyphPen::place(char32_t code, double glyphScale, double boxWidth, double boxHeight)
{
    if (m_full)
        return std::nullopt;
    const double lineHeight = m_font->info.lineHeight * m_lineScale;
    if (code == U'\n') {
        m_x = 0;
        m_y += lineHeight;
        m_lowestY = std::max(m_lowestY, m_y);
        return std::nullopt;
    }
    const GlyphFrame* frame = m_font->glyph(code);
    if (!frame)
        return std::nullopt;
    std::optional<PlacedGlyph> placed;
    if (frame->drawn()) {
        // Wrapping goes by glyph, not by word, and looks at where the glyph would start: in a box
        // 100 wide, one starting at 95 stays and may stick out, one at 100 moves down. A box width
        // of 0 turns wrapping off.
        if (boxWidth > 0 && m_x >= boxWidth) {
            m_x = 0;
            m_y += lineHeight;
            if (m_y >= boxHeight) {
                // Once a wrapped line would start at or below the box's bottom the pen is full for
                // good, and later calls return nothing.
                m_full = true;
                return std::nullopt;
            }
            m_lowestY = std::max(m_lowestY, m_y);
        }
        if (m_previous != 0)
            m_x += m_font->kerning(m_previous, code) * glyphScale;
        // The frame pointer points into the font's own frame list, so the subtraction gives its
        // index counted from 0.
        placed = PlacedGlyph{static_cast<std::size_t>(frame - m_font->frames.data()), frame->xoffset * glyphScale + m_x,
                             frame->yoffset * glyphScale + m_y, frame->width * glyphScale,
                             frame->height * glyphScale};
        m_previous = code;
    }
    // A frame with nothing to draw, such as a space, only moves the pen: it neither wraps nor
    // takes part in kerning.
    m_x += frame->xadvance * glyphScale;
    m_widestX = std::max(m_widestX, m_x);
    return placed;
}

TextBlock layoutTextBlock(const FontDefinition& font, std::string_view text, double s,
                          std::optional<std::pair<double, double>> box)
{
    TextBlock block;
    GlyphPen pen(font, s);
    for (char32_t code : engine::platform::utf8CodePoints(text)) {
        if (auto glyph = pen.place(code, s, box ? box->first : 0, box ? box->second : 0))
            block.glyphs.push_back(*glyph);
        // The rest of the text is dropped when the box is full.
        if (pen.full())
            break;
    }
    block.rectWidth = box ? box->first : pen.widestX();
    block.rectHeight = box ? box->second : pen.lowestY();
    // Glyphs may reach past the rectangle, so the real width is measured from their edges. In a
    // box 200 wide, a glyph at 190 that is 20 wide moves to 90 and ends at 110, which makes the
    // block 210 wide.
    double left = -block.rectWidth / 2, right = block.rectWidth / 2;
    for (auto& glyph : block.glyphs) {
        glyph.x -= block.rectWidth / 2;
        left = std::min(left, glyph.x);
        right = std::max(right, glyph.x + glyph.width);
    }
    block.width = right - left;
    return block;
}

} // namespace story
