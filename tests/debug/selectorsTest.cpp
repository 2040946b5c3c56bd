// The debug panel's episode selectors and the --jump target they serve.

#include "debug/selectors.hpp"

#include <gtest/gtest.h>

#include "progression/season.hpp"

namespace {

using nlohmann::json;

// A new game's state: the four crew connected, nothing decided.
json newState()
{
    // The hull starts below 100 and one chatter entry is already played, so the tests below can
    // see a selector refill the first and empty the second.
    return {{"choices", json::object()},
            {"flags", {{"ein", true}, {"rosie", true}, {"sarge", true}, {"lacie", true}}},
            {"stats", {{"hull", 80}, {"fuel", 70}}},
            {"chatter", {{"played", {{"x", true}}}}}};
}

// Gives repeatable draws from low to high, both included; high must not be below low. Each
// returned function owns its copy of the seed, so equal seeds replay equal draws. The upper bits
// are used because the low bits of such a generator repeat quickly. For example, seed 1 becomes
// 1103527590, shifted right by 16 that is 16838, and a draw from 1 to 4 gives 1 + 16838 % 4 = 3.
progression::Draw drawFrom(unsigned seed)
{
    return [seed](int low, int high) mutable {
        seed = seed * 1103515245u + 12345u;
        return low + static_cast<int>((seed >> 16) % static_cast<unsigned>(high - low + 1));
    };
}

TEST(SelectorsTest, everySelectorLeadsTheEpisodeOrderToItsOwnEpisodeWhateverIsDrawn)
{
    std::vector<std::string> flags;
    for (int e = 1; e <= 10; ++e)
        flags.push_back("s1e" + std::to_string(e));
    for (int e = 1; e <= 13; ++e)
        flags.push_back("s2e" + std::to_string(e));
    // s3e6 is left out of the general list and checked by itself in the next test.
    for (int e = 1; e <= 15; ++e)
        if (e != 6)
            flags.push_back("s3e" + std::to_string(e));
    // 37 episodes with 8 seeds make 296 cases, each on a fresh state, so no selection leans on
    // what an earlier one left behind.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        for (const auto& flag : flags) {
            SCOPED_TRACE(flag + " seed " + std::to_string(seed));
            json state = newState();
            json settings = json::object();
            ASSERT_TRUE(debug::selectEpisode(state, settings, flag, drawFrom(seed)));
            auto next = progression::season::findNext(state);
            ASSERT_TRUE(next);
            // The next episode may be a variant file such as s2e4a, while the selector names only
            // s2e4, so season and number are compared without the letter.
            auto parts = progression::season::splitRawFlag(next->rawFlag);
            ASSERT_TRUE(parts);
            EXPECT_EQ("s" + std::to_string(parts->season) + "e" + std::to_string(parts->episode), flag);
        }
    }
}

TEST(SelectorsTest, seasonThreeCompletesTheFinaleWithEinAndGreenWithSarge)
{
    json state = newState(), settings = json::object();
    debug::selectEpisode(state, settings, "s3e1", drawFrom(1));
    // The decision in scene 5 of s2e12 tells the two selections apart: ein for the start of season
    // 3, sarge for s2e13 below.
    EXPECT_EQ(state["choices"]["s2e12"]["5"], "ein");
    EXPECT_EQ(state["choices"]["s2e12"]["completed"], true);
    EXPECT_EQ(state["flags"]["finishedSeason2"], true);
    // The finished season is recorded in the settings as well as in the state, and both must
    // agree.
    EXPECT_EQ(settings["flags"]["finishedSeason2"], true);
    EXPECT_EQ(state["flags"]["ein"], false);
    EXPECT_EQ(state["stats"]["hull"], 100);
    EXPECT_FALSE(state.contains("choices_strict")); // never the player's own record

    state = newState();
    debug::selectEpisode(state, settings, "s2e13", drawFrom(1));
    EXPECT_EQ(state["choices"]["s2e12"]["5"], "sarge");
    // s3e6 is reached exactly when nano is set
    state = newState();
    debug::selectEpisode(state, settings, "s3e6", drawFrom(1));
    EXPECT_EQ(progression::season::findNext(state)->rawFlag, "s3e6");
    EXPECT_EQ(state["chatter"]["played"], json::object());
}

TEST(SelectorsTest, jumpTargetsAreAnEpisodeAndAnOptionalScene)
{
    struct Case {
        const char* text;
        const char* flag; // nullptr: refused
        int scene;
    };
    // A missing scene means 1, and the letter is dropped from the flag. A letter is accepted only
    // where that variant exists: s2e4c passes, s2e8c and s1e5a do not. A slash needs a number of
    // at least 1 after it.
    const Case cases[] = {
        {"s2e8", "s2e8", 1}, {"s2e8/2", "s2e8", 2}, {"s2e4c", "s2e4", 1}, {"s3e15a/1", "s3e15", 1},
        {"s3e16", nullptr, 0}, {"s2e8/", nullptr, 0}, {"s2e8/x", nullptr, 0}, {"s2e8/0", nullptr, 0},
        {"", nullptr, 0},       {"e8", nullptr, 0},     {"s2e8c", nullptr, 0}, {"s1e5a", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto target = debug::parseJumpTarget(c.text, error);
        if (!c.flag) {
            EXPECT_FALSE(target);
            EXPECT_NE(error.find("--jump"), std::string::npos);
            // A refused text has no target, so the checks below must not read one.
            continue;
        }
        ASSERT_TRUE(target) << error;
        EXPECT_EQ(target->flag, c.flag);
        EXPECT_EQ(target->scene, c.scene);
    }
}

} // namespace

namespace {

// The jump's variant decisions, applied to a selector's state, lead the order to that very file.
TEST(SelectorsTest, aJumpToAVariantSetsTheDecisionsThatPickIt)
{
    const char* variants[] = {"s2e4a", "s2e4b", "s2e4c", "s2e4d", "s2e8a", "s2e8b", "s2e9a", "s2e9b",
                              "s2e12a", "s2e12b", "s3e14a", "s3e14b", "s3e14c", "s3e14d", "s3e15a", "s3e15d"};
    for (const char* variant : variants)
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(variant) + " seed " + std::to_string(seed));
            std::string error;
            auto target = debug::parseJumpTarget(variant, error);
            ASSERT_TRUE(target) << error;
            json state = newState(), settings = json::object();
            ASSERT_TRUE(debug::selectEpisode(state, settings, target->flag, drawFrom(seed)));
            // Runs after the selector, because it adjusts the state the selector has just filled
            // with drawn decisions. The result is then compared with its letter, which the first
            // test ignores.
            debug::applyVariant(state, target->flag, target->variant);
            auto next = progression::season::findNext(state);
            ASSERT_TRUE(next);
            EXPECT_EQ(next->rawFlag, variant);
        }
}

} // namespace
