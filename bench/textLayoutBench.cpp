// The work of one story line before it types: markup, and wrapping with a block measured for every word.

#include <benchmark/benchmark.h>

#include "story/glyphs.hpp"
#include "story/markup.hpp"
#include "story/wrap.hpp"

namespace {

// A face of 95 glyphs with the story font's proportions at @2x (34 px lines, 10 px space).
story::FontDefinition benchFont()
{
    story::FontDefinition font;
    font.info.lineHeight = 34;
    for (int code = 32; code <= 126; ++code) {
        // The space gets no bitmap, only its advance. Other widths run from 14 to 22: 'A' is 65,
        // 65 % 9 is 2, so 16.
        const int width = code == 32 ? 0 : 14 + code % 9;
        font.frames.push_back({.id = code,
                               .width = width,
                               .height = width ? 26 : 0,
                               .xadvance = code == 32 ? 10 : 18,
                               .xoffset = -1,
                               .yoffset = 2});
        // Read after the push_back, so frame numbers count from 1: the space maps to 1 and '~' to
        // 95. Taken before it, they would count from 0.
        font.mapping[static_cast<char32_t>(code)] = font.frames.size();
    }
    // The pair is 'T' then 'o'.
    font.kernings[{84, 111}] = -2;
    return font;
}

const char* const kLine =
    "{ein}EIN: Commander, the link is open^ and the Throat is breathing again. {sound ping2}Rosie "
    "wants the engines warm, Sarge wants them cold, and Lacie wants to know who moved her "
    "coffee.{wait 500}";

void BM_parseAndWrapALongLine(benchmark::State& state)
{
    const auto font = benchFont();
    // Holds the font by reference, so the font must outlive every wrapLine call that is given
    // this.
    const story::Measure measure = [&](std::string_view word) {
        return story::layoutTextBlock(font, word, 0.45).width;
    };
    for (auto _ : state) {
        // Parsing stays inside the loop, so each iteration pays for markup and wrapping together.
        auto wrapped = story::wrapLine(story::parseMarkup(kLine), measure);
        benchmark::DoNotOptimize(wrapped);
    }
}
BENCHMARK(BM_parseAndWrapALongLine);

void BM_placeTheGlyphsOfTwoLines(benchmark::State& state)
{
    const auto font = benchFont();
    const std::string shown = "Commander, the link is open and the Throat is breathing\nagain. Rosie wants the engines";
    for (auto _ : state) {
        // A fresh pen for each pass, so that every iteration places the same glyphs from the same
        // start instead of carrying on where the last pass ended.
        story::GlyphPen pen(font, 0.45);
        for (char c : shown)
            benchmark::DoNotOptimize(pen.place(static_cast<char32_t>(c), 0.45, 455, 39));
    }
}
BENCHMARK(BM_placeTheGlyphsOfTwoLines);

} // namespace
