/*
 * Checks how a season's choices are filled in and how its flags and counters are reset. Choices
 * come from a table built with a draw function, and pinning that draw to its low or high bound
 * turns the drawn names into exact values to compare. The table then feeds the filling step, while
 * records from a copy and the season reset are applied to JSON documents changed in place. The
 * tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "progression/simulate.hpp"

using nlohmann::json;

namespace {

progression::Draw first()
{
    return [](int low, int) { return low; };
}

// Returning the upper bound as it stands works only because the range is inclusive: for s1e1 scene
// 1 the low bound gives ein and the high bound gives lacie.
progression::Draw last()
{
    return [](int, int high) { return high; };
}

} // namespace

TEST(Simulate, seasonTablesDrawFromTheirListsAndKeepFixedValues)
{
    struct Row
    {
        int season;
        const char* episode;
        const char* scene;
        json byFirst; // value when every draw takes the first name
        json byLast;  // ... and the last
    };
    // Rows with equal columns give the same value at both ends of the draw, such as rosie in s1e2
    // scene 2 or the number 0 in s1e3 scene 2. Where the columns differ they show the two ends of
    // that scene's list, so reordering a list breaks its row.
    const Row rows[] = {
        {1, "s1e1", "1", "ein", "lacie"},
        {1, "s1e2", "2", "rosie", "rosie"},
        {1, "s1e3", "2", 0, 0},
        {1, "s1e7", "2", 0, 0},
        {1, "s1e10", "3", "sarge", "sarge"},
        {2, "s2e1", "3", "rosie", "rosie"},
        {2, "s2e3", "2", "rosie", "laciefake"},
        {2, "s2e4", "1", "ein", "laciefake"},
        {2, "s2e6", "1", "laciefake", "laciefake"},
        {2, "s2e6", "2", "ein", "kaking"},
        {2, "s2e10", "3", "ein", "lacie"},
        {2, "s2e12", "4", "ein", "lacie"},
        {2, "s2e12", "5", "lacie", "lacie"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.episode) + "/" + row.scene);
        // Indexing a non-const json adds a missing key as null, so an absent episode or scene
        // fails the comparison instead of throwing.
        EXPECT_EQ(progression::seasonTable(row.season, first())[row.episode][row.scene], row.byFirst);
        EXPECT_EQ(progression::seasonTable(row.season, last())[row.episode][row.scene], row.byLast);
    }
    EXPECT_EQ(progression::seasonTable(1, first()).size(), 10u);
    EXPECT_EQ(progression::seasonTable(2, first()).size(), 12u);
    // An episode with nothing to choose still has an entry, an empty object, and counts towards
    // the twelve.
    EXPECT_EQ(progression::seasonTable(2, first())["s2e5"], json::object());
}

TEST(Simulate, fillingKeepsThePlayersChoicesAndCompletesEveryRecord)
{
    // The table holds rosie for s1e2 scene 2 whatever the draw, so finding ein there afterwards
    // proves that the existing choice won.
    json state = {{"choices", {{"s1e2", {{"2", "ein"}}}, {"s1e4", {{"1", nullptr}}}}}};
    progression::fillChoices(state, progression::seasonTable(1, last()));

    EXPECT_EQ(state["choices"]["s1e2"]["2"], "ein");
    EXPECT_EQ(state["choices"]["s1e2"]["1"], "lacie");
    EXPECT_EQ(state["choices"]["s1e4"]["1"], "lacie"); // a null is no decision
    const std::set<std::string> crew = {"ein", "rosie", "sarge", "lacie"};
    for (int episode = 1; episode <= 10; ++episode) {
        const std::string flag = progression::episodeFlag(1, episode);
        SCOPED_TRACE(flag);
        EXPECT_EQ(state["choices"][flag]["completed"], true);
        EXPECT_TRUE(crew.count(state["choices"][flag]["1"].get<std::string>()));
    }
    // Filled-in choices must stay out of choices_strict, because the unlock rules read that record
    // as the player's own.
    EXPECT_FALSE(state.contains("choices_strict"));
}

TEST(Simulate, takeFromCopyFillsOnlyMissingOrUnfinishedRecords)
{
    // The s2e2 record has no completed flag, so it counts as unfinished. The text "null" is a name
    // that can be chosen, unlike the JSON null in the filling test.
    json state = {{"choices", {{"s2e1", {{"1", "rosie"}, {"completed", true}}}, {"s2e2", {{"1", "null"}}}}}};
    const json copy = {{"s2e1", {{"1", "null"}, {"completed", true}}},
                       {"s2e2", {{"1", "rosie"}, {"2", "rosie"}, {"completed", true}}},
                       {"s2e13", {{"1", "sarge"}, {"completed", true}}},
                       {"s3e1", {{"1", "ein"}, {"completed", true}}}};
    progression::takeFromCopy(2, state, copy);
    EXPECT_EQ(state["choices"]["s2e1"]["1"], "rosie");
    EXPECT_EQ(state["choices"]["s2e2"], copy["s2e2"]);
    // An episode beyond the twelve in the season table is still taken, while s3e1 stays out
    // because its season is not 2.
    EXPECT_EQ(state["choices"]["s2e13"], copy["s2e13"]);
    EXPECT_FALSE(state["choices"].contains("s3e1"));
}

TEST(Simulate, theSeasonResetsFlagsShipAndDay)
{
    struct Row
    {
        const char* name;
        int season;
        json stateNano; // null: absent
        json copyNano;  // null: no copy flag
        bool nanoAfter;
    };
    // In season 2 a nano already in the state outranks the copy: the first row has true on both
    // sides and ends false. The copy's value counts when the state has none, as in the second row.
    const Row rows[] = {
        {"season 2 sets a true nano false", 2, true, true, false},
        {"season 2 takes a true nano from the copy", 2, nullptr, true, true},
        {"season 2 without a copy flag", 2, nullptr, nullptr, false},
        {"season 2 with a false copy flag", 2, nullptr, false, false},
        {"season 1 leaves nano alone", 1, true, nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        json state = {
            {"flags",
             {{"ein", true},
              {"null", true},
              {"kaking", true},
              {"skipToScene", true},
              {"endEpisode", true},
              {"fasterTravel", true},
              {"slowerTravel", true},
              {"finishedSeason2", true}}},
            {"stats", {{"hull", 40}, {"fuel", 12}, {"changeHull", -5}, {"changeFuel", 3}}},
            {"episode", {{"episodesToday", 3}, {"today", 2}}},
            {"phoneos2", {{"apexA", true}}},
        };
        if (!row.stateNano.is_null())
            state["flags"]["nano"] = row.stateNano;
        json copyFlags = json::object();
        if (!row.copyNano.is_null())
            copyFlags["nano"] = row.copyNano;
        json settings = {{"flags", json::object()}};

        progression::resetSeason(row.season, state, settings, &copyFlags, 6);

        // Reading a key that does not exist through a const json is undefined, so nano, which may
        // be absent, is read with value() and a default.
        const json& flags = state["flags"];
        EXPECT_EQ(flags.value("nano", false), row.nanoAfter);
        EXPECT_EQ(flags["ein"], false);
        EXPECT_EQ(flags["null"], row.season == 2 ? json(false) : json(true));
        EXPECT_EQ(flags["firstContact"], true);
        EXPECT_EQ(flags["finishedSeason1"], true);
        // The state starts with this flag true, so the season 1 row proves that the reset clears
        // it.
        EXPECT_EQ(flags["finishedSeason2"], row.season == 2);
        EXPECT_EQ(settings["flags"]["firstContact"], true);
        EXPECT_EQ(settings["flags"]["finishedSeason1"], true);
        EXPECT_EQ(settings["flags"].value("finishedSeason2", false), row.season == 2);
        for (const char* gone : {"skipToScene", "endEpisode", "fasterTravel", "slowerTravel"})
            EXPECT_FALSE(flags.contains(gone)) << gone;
        EXPECT_EQ(state["stats"], json({{"hull", 100}, {"fuel", 100}, {"changeHull", 0}, {"changeFuel", 0}}));
        EXPECT_EQ(state["episode"]["episodesToday"], 0);
        EXPECT_EQ(state["episode"]["today"], 6);
        EXPECT_EQ(state["phoneos2"].empty(), row.season == 2);
    }
}
