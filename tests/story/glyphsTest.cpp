#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "story/glyphs.hpp"

namespace {

story::FontDefinition bakedFont(const std::string& suffix)
{
    std::ifstream in(std::string(VANTOREL_RESOURCES) + "/fonts/quicksandBold" + suffix + ".json");
    std::string error;
    auto def = story::decodeFontDefinition(nlohmann::json::parse(in, nullptr, false), error);
    EXPECT_TRUE(def) << error;
    return def ? *def : story::FontDefinition{};
}

const story::GlyphFrame& frameOf(const story::FontDefinition& font, char c)
{
    return *font.glyph(static_cast<char32_t>(c));
}

TEST(Glyphs, bakedDefinitionsCarryTheFaceMetrics)
{
    struct Row
    {
        const char* suffix;
        double lineHeight, base;
        int space, kerning;
    };
    const Row rows[] = {{"", 17, 12, 5, -1}, {"@2x", 34, 24, 10, -2}, {"@4x", 68, 47, 20, -4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.suffix);
        auto font = bakedFont(row.suffix);
        EXPECT_EQ(font.info.lineHeight, row.lineHeight);
        EXPECT_EQ(font.info.base, row.base);
        EXPECT_EQ(font.info.fontface, "Quicksand");
        ASSERT_EQ(font.frames.size(), 95u);
        EXPECT_EQ(font.mapping.at(32), 1u);
        EXPECT_EQ(font.mapping.at(126), 95u);
        EXPECT_EQ(font.frames[40].id, 72); // code order
        EXPECT_EQ(frameOf(font, ' ').xadvance, row.space);
        EXPECT_FALSE(frameOf(font, ' ').drawn());
        EXPECT_EQ(font.kernings.size(), 17u);
        EXPECT_EQ(font.kerning('T', 'o'), row.kerning);
        EXPECT_EQ(font.kerning('V', 'A'), row.kerning);
        EXPECT_EQ(font.kerning('o', 'T'), 0);
    }
}

TEST(Glyphs, textScaleFactorForEveryScreenShape)
{
    struct Row
    {
        int width, height;
        const char* suffix;
        double s;
    };
    // device pixels (either orientation) and density suffix → font pixels to content units
    const Row rows[] = {
        {1920, 1080, "@2x", 0.45},
        {3840, 2160, "@4x", 0.225},
        {2048, 1536, "@2x", 0.43125},
        {960, 640, "@2x", 0.38333333},
        {480, 320, "", 0.76666667},
        {1080, 1920, "@2x", 0.45},
        {2340, 1080, "@2x", 1.6 * 1080 / 2340 / 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + row.suffix);
        EXPECT_NEAR(story::textScaleFactor(row.width, row.height, row.suffix), row.s, 1e-6);
    }
}

TEST(Glyphs, kerningAppliesAcrossSpacesAndLineFeeds)
{
    auto font = bakedFont("");
    const double s = 0.75;
    const auto& T = frameOf(font, 'T');
    const auto& o = frameOf(font, 'o');
    const auto& space = frameOf(font, ' ');
    struct Row
    {
        const char* text;
        double penBeforeO, lineOfO;
    };
    const Row rows[] = {
        {"To", T.xadvance - 1.0, 0},
        {"T o", T.xadvance + space.xadvance - 1.0, 0},
        {"T\no", -1.0, 1}, // the line feed keeps the previous glyph
        {"oo", static_cast<double>(o.xadvance), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        story::GlyphPen pen(font, s);
        std::optional<story::PlacedGlyph> last;
        for (const char* c = row.text; *c; ++c)
            if (auto g = pen.place(static_cast<char32_t>(*c), s))
                last = g;
        ASSERT_TRUE(last);
        EXPECT_DOUBLE_EQ(last->x, (row.penBeforeO + o.xoffset) * s);
        EXPECT_DOUBLE_EQ(last->y, o.yoffset * s + row.lineOfO * font.info.lineHeight * s);
        EXPECT_DOUBLE_EQ(last->width, o.width * s);
    }
}

TEST(Glyphs, spacesAndUnmappedCharacters)
{
    auto font = bakedFont("");
    const double s = 0.5;
    auto spaces = story::layoutTextBlock(font, "   ", s);
    EXPECT_TRUE(spaces.glyphs.empty());
    EXPECT_DOUBLE_EQ(spaces.width, 3 * 5 * s);
    EXPECT_DOUBLE_EQ(spaces.rectHeight, 0);
    EXPECT_DOUBLE_EQ(story::layoutTextBlock(font, " ", s).width, 5 * s);

    // é (no mapping) and DEL (outside 32-126) neither draw nor advance
    auto plain = story::layoutTextBlock(font, "ab", s);
    auto mixed = story::layoutTextBlock(font,
                                        "a\xC3\xA9\x7F"
                                        "b",
                                        s);
    EXPECT_EQ(mixed.glyphs.size(), 2u);
    EXPECT_DOUBLE_EQ(mixed.width, plain.width);
}

TEST(Glyphs, blockIsCentredAndAlineFeedAddsALine)
{
    auto font = bakedFont("");
    auto block = story::layoutTextBlock(font, "Hi\nHo", 1);
    EXPECT_DOUBLE_EQ(block.rectHeight, 17);
    ASSERT_EQ(block.glyphs.size(), 4u);
    EXPECT_DOUBLE_EQ(block.glyphs[0].x, frameOf(font, 'H').xoffset - block.rectWidth / 2);
    EXPECT_DOUBLE_EQ(block.glyphs[2].y, frameOf(font, 'H').yoffset + 17.0);
}

TEST(Glyphs, boxWrapsAtItsWidthAndStopsAtItsHeight)
{
    auto font = bakedFont("");
    // 20 "W"s overflow a 60-wide box; two lines of 17 fit in 39, the third would start at 51
    auto block = story::layoutTextBlock(font, std::string(20, 'W'), 1, std::pair{60.0, 39.0});
    const int perLine = static_cast<int>(std::ceil(60.0 / frameOf(font, 'W').xadvance));
    EXPECT_EQ(block.glyphs.size(), static_cast<std::size_t>(3 * perLine));
    EXPECT_DOUBLE_EQ(block.glyphs.back().y, frameOf(font, 'W').yoffset + 34.0);
    EXPECT_DOUBLE_EQ(block.rectWidth, 60);
}

TEST(Glyphs, sameTextMeasuresTheSameOnOneTwoAndFourTimesDevicesOfOneShape)
{
    const std::string text = "EIN: Hello there, To you. 1,000 Ty/J!";
    struct Row
    {
        const char* suffix;
        int width, height;
    };
    const Row rows[] = {{"", 1024, 576}, {"@2x", 2048, 1152}, {"@4x", 4096, 2304}};
    double advance1x = 0, width1x = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.suffix);
        auto font = bakedFont(row.suffix);
        const double s = story::textScaleFactor(row.width, row.height, row.suffix);
        story::GlyphPen pen(font, s);
        for (char c : text)
            pen.place(static_cast<char32_t>(c), s);
        const double width = story::layoutTextBlock(font, text, s).width;
        if (advance1x == 0) {
            advance1x = pen.widestX();
            width1x = width;
        }
        EXPECT_NEAR(pen.widestX(), advance1x, 1e-9);                        // the advances are the same design
        EXPECT_NEAR(width, width1x, story::textScaleFactor(1024, 576, "")); // the ink differs by < 1 px at 1x
    }
}

TEST(Glyphs, malformedDefinitionIsRefusedWithAReason)
{
    std::string error;
    EXPECT_FALSE(story::decodeFontDefinition(nlohmann::json::parse(R"({"info": {}, "frames": []})"), error));
    EXPECT_FALSE(error.empty());
    auto noKernings = story::decodeFontDefinition(
        nlohmann::json::parse(R"({"info": {"lineHeight": 10}, "frames": [{"id": 65, "width": 2, "height": 2,
        "xadvance": 3}], "mapping": {"65": 1, "66": 2, "x": 1}})"),
        error);
    ASSERT_TRUE(noKernings);
    EXPECT_TRUE(noKernings->kernings.empty());
    EXPECT_NE(noKernings->glyph('A'), nullptr);
    EXPECT_EQ(noKernings->glyph('B'), nullptr); // its record is missing
}

} // namespace
