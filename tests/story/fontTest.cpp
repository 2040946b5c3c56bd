#include "storyFixture.hpp"

namespace {

namespace fs = std::filesystem;

class FontTest : public storytest::StoryFixture
{
};

TEST_F(FontTest, theDenseScreenGetsTheDenseDefinitionAndSheet)
{
    const auto& font = *module().font;
    EXPECT_EQ(font.density, 2);
    EXPECT_EQ(font.definition.info.lineHeight, 34);
    ASSERT_TRUE(font.sheet);
    EXPECT_EQ(font.sheet->frameCount(), 95);
    EXPECT_FLOAT_EQ(font.sheet->texture()->density(), 2); // the @2x picture, cut in 1x units
    const auto& bang = *font.definition.glyph('!');
    EXPECT_FLOAT_EQ(font.sheet->frame(2).width, bang.width / 2.0f);
    EXPECT_DOUBLE_EQ(module().textScale, 0.45);
    EXPECT_TRUE(errors().empty());
}

TEST_F(FontTest, withoutTheDenseSheetThePlainFontServes)
{
    fs::remove(resources() / "fonts" / "quicksandBold@2x.png");
    EXPECT_EQ(module().font->density, 1);
    EXPECT_EQ(module().font->definition.info.lineHeight, 17);
    EXPECT_DOUBLE_EQ(module().textScale, 0.9); // the same size on screen
    EXPECT_TRUE(errors().empty());
}

TEST_F(FontTest, aSheetWithoutItsDefinitionDrawsNothingRatherThanWrongGlyphs)
{
    fs::remove(resources() / "fonts" / "quicksandBold@2x.json");
    EXPECT_FALSE(module().font->sheet);
    EXPECT_EQ(errors(),
              (std::vector<std::string>{
                  "STORY: Could not read the font definition fonts/quicksandBold@2x.json; text stays invisible."}));
}

TEST_F(FontTest, withoutAnyFontTextIsTypedInvisiblyAndTheGameGoesOn)
{
    fs::remove_all(resources() / "fonts");
    auto text = story::newText(game, {});
    int completed = 0;
    text->textComplete = [&] { ++completed; };
    text->loadScript(std::vector<std::string>{"Still here."});
    text->advance(true);
    advance(5000);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(text->text.empty());
    EXPECT_FALSE(errors().empty());
}

} // namespace
