/*
 * Checks the constants that core::makeHard builds from a platform name, a constants document and a
 * config document, with problems reported through a vector the caller passes in. One test feeds it
 * the fixture files, the others feed it null or malformed JSON, so they also cover what it
 * supplies without any content. The font table is handed to a real engine::Fonts as well, to see
 * that its names lead to faces.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/hard.hpp"
#include "engine/display/fonts.hpp"
#include "engine/log.hpp"

namespace {

using Json = nlohmann::json;

// A missing or malformed file makes parse throw, so the test fails here and does not go on with an
// empty document.
Json fixture(const std::string& name)
{
    std::ifstream in(std::string(VANTOREL_FIXTURES) + "/data/" + name + ".json");
    return Json::parse(in);
}

TEST(Hard, constantsFromCodeAndContent)
{
    std::vector<std::string> problems;
    auto hard = core::makeHard("Linux", fixture("constants"), fixture("config"), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(hard.achievements["apple"].size(), 42u);
    EXPECT_EQ(hard.achievements["apple"][38], "vnTheEnd");
    ASSERT_EQ(hard.achievements["google"].size(), 42u);
    for (const auto& id : hard.achievements["google"])
        EXPECT_EQ(id.size(), 18u);
    EXPECT_EQ(hard.colors.size(), 21u);
    EXPECT_EQ(hard.color("sarge"), (core::Colour{0.34, 0.8, 0.39}));
    EXPECT_EQ(hard.color("nobody"), (core::Colour{1, 1, 1}));
    EXPECT_EQ(hard.system, "other");
    EXPECT_EQ(hard.textFixY, -4);
    EXPECT_EQ(hard.version, "3.1.0");
    EXPECT_TRUE(hard.defaultSettings["flags"].is_object());
    EXPECT_DOUBLE_EQ(hard.portraitOffsets["nano"].scale, 0.6);
    EXPECT_DOUBLE_EQ(hard.portraitOffsets["rez"].scale, 1); // a missing part stays neutral
    EXPECT_EQ(hard.discoveries["ein"].front(), "EIN counted # stars.");
    EXPECT_EQ(hard.notifications["ein"].size(), 1u);
    for (const char* kind : {"apple", "other"})
        for (const char* font : {"Coder's Crux", "Quicksand Bold", "Quicksand Book", "Vegur Bold"})
            EXPECT_TRUE(hard.fonts[kind].count(font)) << kind << " " << font;
    auto colors = hard.colorsJson();
    EXPECT_EQ(colors["rosie"], Json::array({1, 0.35, 0.4}));
}

// The font table names faces the engine finds in the built resource tree, for either system kind.
TEST(Hard, everyPlatformFontResolvesInTheResources)
{
    std::vector<std::string> problems;
    auto hard = core::makeHard("Linux", Json(), Json(), problems);
    engine::Log log;
    std::vector<std::string> lines;
    // Set before Fonts is built, so lines logged during its construction are caught too.
    log.setSink([&](std::string_view line) { lines.emplace_back(line); });
    engine::Fonts fonts(log, VANTOREL_RESOURCES);
    for (const auto& [kind, table] : hard.fonts)
        for (const auto& [name, font] : table)
            EXPECT_NE(fonts.face(font, 17), nullptr) << kind << ": " << name << " as " << font;
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST(Hard, systemKindByPlatform)
{
    std::vector<std::string> problems;
    for (const char* apple : {"Mac OS X", "iPhone OS"}) {
        auto hard = core::makeHard(apple, Json(), Json(), problems);
        EXPECT_EQ(hard.system, "apple");
        EXPECT_EQ(hard.textFixY, 0);
    }
    EXPECT_EQ(core::makeHard("Android", Json(), Json(), problems).system, "other");
}

TEST(Hard, missingOrMalformedContentFallsBackToEmptyTables)
{
    std::vector<std::string> problems;
    // Three faults go in and three problems must come out: discoveries is a number, ein's offset
    // is a string, and the google list holds just the 5-character "short", while good ids have 18.
    auto hard = core::makeHard("Linux", Json{{"discoveries", 4}, {"portraitOffsets", {{"ein", "left"}}}},
                               Json{{"achievements", {{"google", {"short"}}}}}, problems);
    EXPECT_TRUE(hard.discoveries.empty());
    EXPECT_TRUE(hard.portraitOffsets.empty());
    EXPECT_TRUE(hard.achievements["google"].empty());
    EXPECT_EQ(problems.size(), 3u);
}

} // namespace
