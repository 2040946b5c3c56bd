#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/fields.hpp"
#include "engine/numbers.hpp"

namespace {

using core::Json;

// Saves written by hand or by old versions: every reader must shrug.
TEST(Fields, wrongTypedSavesNeverThrow)
{
    const Json saves[] = {
        Json(),
        Json(42),
        Json("text"),
        Json::array({1, 2}),
        Json{{"flags", "metRez"}, {"episode", "s1e1"}, {"choices", Json::array()}},
        Json{{"flags", Json{{"metRez", "yes"}}},
             {"episode", Json{{"flag", 7}, {"sceneNumber", "2"}}},
             {"choices", Json{{"s1e2", "sarge"}}}},
        Json{{"episode", Json{{"seasonNumber", -3}, {"episodeNumber", 1e30}, {"sceneNumber", 2.0}}}},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.dump());
        EXPECT_NO_THROW({
            core::flag(save, "metRez");
            core::choice(save, "s1e2", 2);
            core::completed(save, "s1e2");
            core::episodeFlag(save);
            core::rawFlag(save);
            core::seasonNumber(save);
            core::episodeNumber(save);
            core::sceneNumber(save);
            core::integer(core::episode(save), "time");
        });
        EXPECT_GE(core::seasonNumber(save), 1);
    }
    EXPECT_TRUE(core::flag(saves[5], "metRez")); // any value but false and null is on
    EXPECT_EQ(core::episodeFlag(saves[5]), "s1e1");
    EXPECT_EQ(core::sceneNumber(saves[5]), 1);
    EXPECT_EQ(core::seasonNumber(saves[6]), 1);
    EXPECT_EQ(core::episodeNumber(saves[6]), 1);
    EXPECT_EQ(core::sceneNumber(saves[6]), 2);
}

TEST(Fields, flagsAbsentCountAsOff)
{
    Json state = Json::object();
    EXPECT_FALSE(core::flag(state, "metRez"));
    core::setFlag(state, "metRez");
    EXPECT_TRUE(core::flag(state, "metRez"));
    core::setFlag(state, "metRez", false);
    EXPECT_FALSE(core::flag(state, "metRez"));
    core::clearFlag(state, "metRez");
    EXPECT_FALSE(state["flags"].contains("metRez"));
    Json broken{{"flags", "oops"}};
    core::setFlag(broken, "nano");
    EXPECT_TRUE(core::flag(broken, "nano"));
}

TEST(Fields, choiceRecordsUseTextSceneKeys)
{
    Json state = Json::parse(R"({"choices": {"s1e2": {"1": "sarge", "2": "ein", "completed": true}}})");
    EXPECT_EQ(core::choice(state, "s1e2", 2), "ein");
    EXPECT_EQ(core::choice(state, "s1e2", 3), "");
    EXPECT_TRUE(core::completed(state, "s1e2"));
    EXPECT_FALSE(core::completed(state, "s1e3"));
    core::setChoice(state, "s1e3", 1, "rosie", "choices_strict");
    EXPECT_EQ(state["choices_strict"]["s1e3"]["1"], "rosie");
    EXPECT_EQ(core::choice(state, "s1e3", 1), "");
    EXPECT_EQ(core::choice(state, "s1e3", 1, "choices_strict"), "rosie");
}

// Start-up, the summary and the menu fold owed bonus seconds by this one rule; numbers from a hand-edited
// save saturate instead of overflowing.
TEST(Fields, bonusTimeFoldsOnceNeverBelowZeroWhateverTheNumbers)
{
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    struct Row
    {
        Json episode;
        bool folded;
        std::int64_t time;
    };
    const Row rows[] = {
        {{{"time", 1000}, {"bonusTime", 300}}, true, 700},
        {{{"time", 1000}, {"bonusTime", 5000}}, true, 0},
        {{{"time", 1000}, {"bonusTime", 0}}, false, 1000},
        {{{"time", 1000}, {"bonusTime", -50}}, false, 1000},
        {{{"time", 1000}, {"bonusTime", 1e308}}, true, 0},
        {{{"time", 1000}, {"bonusTime", 9223372036854775808ull}}, true, 0},
        {{{"time", 1e300}, {"bonusTime", 10}}, true, kMax - 10},
        {{{"time", -kMax}, {"bonusTime", kMax}}, true, 0},
        {{{"time", "soon"}, {"bonusTime", "lots"}}, false, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.episode.dump());
        Json state{{"episode", row.episode}};
        EXPECT_EQ(core::foldBonusTime(state), row.folded);
        if (row.time >= 0) {
            EXPECT_EQ(core::integer(state["episode"], "time"), row.time);
        }
        if (row.folded) {
            EXPECT_EQ(state["episode"]["bonusTime"], 0);
            EXPECT_FALSE(core::foldBonusTime(state)) << "folded once only";
        }
    }
    Json odd{{"episode", "s1e1"}};
    EXPECT_FALSE(core::foldBonusTime(odd));
    EXPECT_EQ(core::integer(Json{{"n", -1e300}}, "n"), std::numeric_limits<std::int64_t>::min());
}

} // namespace

namespace {

// Numbers from outside taken in without undefined behaviour.
TEST(Numbers, parsedAndConvertedNumbersStayInRange)
{
    EXPECT_EQ(engine::parseNumber("12.5"), 12.5);
    EXPECT_EQ(engine::parseNumber("+3"), 3);
    EXPECT_FALSE(engine::parseNumber("1" + std::string(309, '0')));
    EXPECT_FALSE(engine::parseNumber("inf"));
    EXPECT_FALSE(engine::parseNumber("12x"));
    EXPECT_FALSE(engine::parseNumber(""));
    EXPECT_EQ(engine::parseWhole<int>("2147483647"), 2147483647);
    EXPECT_FALSE(engine::parseWhole<int>("2147483648"));
    EXPECT_EQ(engine::jsonInteger<int>(Json(1e300)), std::numeric_limits<int>::max());
    EXPECT_EQ(engine::jsonInteger<int>(Json(-1e300)), std::numeric_limits<int>::min());
    EXPECT_EQ(engine::jsonInteger<int>(Json(18446744073709551615ull)), std::numeric_limits<int>::max());
    EXPECT_EQ(engine::jsonInteger<std::int64_t>(Json(9223372036854775808ull)),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(engine::jsonInteger<int>(Json("7"), 3), 3);
    EXPECT_EQ(engine::jsonFloat(Json(1e300)), std::numeric_limits<float>::max());
    EXPECT_EQ(engine::jsonFloat(Json(0.5)), 0.5f);
}

} // namespace
