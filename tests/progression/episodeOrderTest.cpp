/*
 * Pins down which episode the season rules name next and what loading one does to the state.
 * findNext reads the finished marks and decisions under choices and the flags, and answers with a
 * raw flag such as s2e4a and an effect. Records are kept under the plain flag, s2e4, so the
 * variant letter has to come off before an episode is marked done. playOrder repeats that step to
 * compare whole playthroughs, while the other tests look at single answers, at taking a raw flag
 * apart and at loadEpisode.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "progression/records.hpp"
#include "progression/season.hpp"

using nlohmann::json;
using progression::season::Effect;
using progression::season::findNext;

namespace {

// Plays through the episode order: each episode found next is marked done, with the decisions of
// `decisions` (flag -> record) already in place, until no episode follows. Returns the raw flags in order.
std::string playOrder(const json& decisions, const json& flags = json::object())
{
    json state = {{"choices", decisions}, {"flags", flags}};
    std::string order;
    // Keeps a rule that names a finished episode again from looping for ever. The longest order
    // expected below has 36 episodes, so 60 leaves room.
    for (int guard = 0; guard < 60; ++guard) {
        const auto next = findNext(state);
        if (!next)
            break;
        order += (order.empty() ? "" : " ") + next->rawFlag;
        std::string flag = next->rawFlag;
        // s2e4a becomes s2e4, the key its record is kept under; s1e10 ends in a digit and stays as
        // it is.
        while (std::isalpha(static_cast<unsigned char>(flag.back())))
            flag.pop_back();
        state["choices"][flag]["completed"] = true;
    }
    return order;
}

const std::string kSeason1 = "s1e1 s1e2 s1e3 s1e4 s1e5 s1e6 s1e7 s1e8 s1e9 s1e10";

} // namespace

TEST(EpisodeOrder, variantsFollowTheDecisions)
{
    struct Row
    {
        const char* name;
        json decisions;
        json flags;
        std::string expected; // the whole order after season 1
    };
    // In the names, s1e2/2 ein means that field 2 of the record s1e2 holds ein. The letters follow
    // the crew: a for ein, b for rosie, c for sarge, d for lacie, both for s2e4 and for the
    // closing s3e14 and s3e15. Without a decision s2e4 falls back to b, while the closing pair is
    // left out, as in the first row. s3e6 appears in that row alone, because nano is exactly true
    // there; false, 1 or a missing flag passes it over.
    const Row rows[] = {
        {"s1e2/2 ein plays s2e4a; s2e1/3 null plays s2e3 first; s2e7/3 ein plays s2e8a",
         {{"s1e2", {{"2", "ein"}}}, {"s2e1", {{"3", "null"}}}, {"s2e7", {{"3", "ein"}}}},
         {{"nano", true}},
         "s2e1 s2e3 s2e2 s2e4a s2e5 s2e6 s2e7 s2e8a s2e9b s2e10 s2e11 s2e12a "
         "s3e1 s3e2 s3e3 s3e4 s3e5 s3e6 s3e7 s3e8 s3e9 s3e10 s3e11 s3e12 s3e13"},
        {"s1e2/2 rosie plays s2e4b; s2e1/3 rosie plays s2e2 first; s2e7/3 lacie plays s2e9a then s2e8b",
         {{"s1e2", {{"2", "rosie"}}},
          {"s2e1", {{"3", "rosie"}}},
          {"s2e7", {{"3", "lacie"}}},
          {"s3e13", {{"2", "rosie"}}}},
         json::object(),
         "s2e1 s2e2 s2e3 s2e4b s2e5 s2e6 s2e7 s2e9a s2e8b s2e10 s2e11 s2e12a "
         "s3e1 s3e2 s3e3 s3e4 s3e5 s3e7 s3e8 s3e9 s3e10 s3e11 s3e12 s3e13 s3e14b s3e15b"},
        {"s1e2/2 sarge plays s2e4c; any other s2e1/3 passes s2e2 and s2e3 over; s2e12b; s2e13 after sarge",
         {{"s1e2", {{"2", "sarge"}}},
          {"s2e1", {{"3", "ein"}}},
          {"s2e7", {{"2", "rosie"}, {"3", "null"}}},
          {"s2e8", {{"2", "ein"}}},
          {"s2e9", {{"2", "lacie"}}},
          {"s2e12", {{"5", "sarge"}}},
          {"s3e13", {{"2", "sarge"}}}},
         {{"nano", false}},
         "s2e1 s2e4c s2e5 s2e6 s2e7 s2e8a s2e9b s2e10 s2e11 s2e12b s2e13 "
         "s3e1 s3e2 s3e3 s3e4 s3e5 s3e7 s3e8 s3e9 s3e10 s3e11 s3e12 s3e13 s3e14c s3e15c"},
        {"s1e2/2 lacie plays s2e4d; s2e12b needs all three decisions; nano must be exactly true",
         {{"s1e2", {{"2", "lacie"}}},
          {"s2e7", {{"2", "rosie"}, {"3", "rosie"}}},
          {"s2e8", {{"2", "ein"}}},
          {"s2e9", {{"2", "sarge"}}},
          {"s3e13", {{"2", "lacie"}}}},
         {{"nano", 1}},
         "s2e1 s2e4d s2e5 s2e6 s2e7 s2e9a s2e8b s2e10 s2e11 s2e12a "
         "s3e1 s3e2 s3e3 s3e4 s3e5 s3e7 s3e8 s3e9 s3e10 s3e11 s3e12 s3e13 s3e14d s3e15d"},
        {"no s2e7/3 decision passes s2e8 and s2e9 over; ein closes with the a versions",
         {{"s3e13", {{"2", "ein"}}}},
         json::object(),
         "s2e1 s2e4b s2e5 s2e6 s2e7 s2e10 s2e11 s2e12a "
         "s3e1 s3e2 s3e3 s3e4 s3e5 s3e7 s3e8 s3e9 s3e10 s3e11 s3e12 s3e13 s3e14a s3e15a"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(playOrder(row.decisions, row.flags), kSeason1 + " " + row.expected);
    }
}

TEST(EpisodeOrder, rulesNameTheirExtraEffects)
{
    struct Row
    {
        const char* name;
        json choices;
        std::string rawFlag;
        Effect effect;
    };
    // Finishes the earlier seasons whole, with 10 episodes in season 1 and 13 in a later one, then
    // the given season up to last. doneUpTo(2, 3) marks s1e1 to s1e10 and s2e1 to s2e3, so s2e4
    // comes next.
    auto doneUpTo = [](int season, int last) {
        json choices = json::object();
        for (int s = 1; s <= season; ++s) {
            for (int e = 1; e <= (s < season ? (s == 1 ? 10 : 13) : last); ++e)
                choices[progression::episodeFlag(s, e)]["completed"] = true;
        }
        return choices;
    };
    const Row rows[] = {
        {"a fresh game starts at s1e1", json::object(), "s1e1", Effect::none},
        {"s1e3 sets the day's count to 0", doneUpTo(1, 2), "s1e3", Effect::countZero},
        {"s2e1 prepares season 1", doneUpTo(1, 10), "s2e1", Effect::prepareSeason1},
        {"s2e4 sets the day's count to 1", doneUpTo(2, 3), "s2e4b", Effect::countOne},
        {"s3e1 prepares season 2", doneUpTo(2, 13), "s3e1", Effect::prepareSeason2},
        {"an unfinished record is not done", {{"s1e1", {{"1", "ein"}}}}, "s1e1", Effect::none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The state has no flags object at all, and the rules must cope with that.
        const auto next = findNext({{"choices", row.choices}});
        ASSERT_TRUE(next);
        EXPECT_EQ(next->rawFlag, row.rawFlag);
        EXPECT_EQ(next->effect, row.effect);
    }
}

TEST(EpisodeOrder, nothingFollowsTheFinaleOrAFinaleWithoutCrew)
{
    json state = {{"choices", json::object()}};
    for (int e = 1; e <= 10; ++e)
        state["choices"][progression::episodeFlag(1, e)]["completed"] = true;
    for (int e = 1; e <= 13; ++e) {
        state["choices"][progression::episodeFlag(2, e)]["completed"] = true;
        state["choices"][progression::episodeFlag(3, e)]["completed"] = true;
    }
    // After s3e13 the order goes on with the variant of the crew member chosen there. null is not
    // one of the four, so nothing follows.
    state["choices"]["s3e13"]["2"] = "null";
    EXPECT_FALSE(findNext(state));

    // With ein the a versions would follow, so both records have to be finished before the order
    // ends.
    state["choices"]["s3e13"]["2"] = "ein";
    state["choices"]["s3e14"]["completed"] = true;
    state["choices"]["s3e15"]["completed"] = true;
    EXPECT_FALSE(findNext(state));
}

TEST(EpisodeOrder, splitRawFlagReadsSeasonEpisodeAndVariant)
{
    struct Row
    {
        const char* text;
        bool valid;
        int season, episode;
        const char* variant;
    };
    const Row rows[] = {
        {"s2e4a", true, 2, 4, "a"}, {"s3e15d", true, 3, 15, "d"}, {"s1e10", true, 1, 10, ""},
        {"x1e1", false, 0, 0, ""},  {"s1", false, 0, 0, ""},      {"s1e1-", false, 0, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto parts = progression::season::splitRawFlag(row.text);
        // Must hold before parts is read. Rows that are rightly refused stop after it, and their
        // zeros are not compared.
        ASSERT_EQ(parts.has_value(), row.valid);
        if (!parts)
            continue;
        EXPECT_EQ(parts->season, row.season);
        EXPECT_EQ(parts->episode, row.episode);
        EXPECT_EQ(parts->variant, row.variant);
    }
}

TEST(EpisodeOrder, loadEpisodeTakesTheContentAndStartsAtSceneOne)
{
    // An episode left in scene 4 with a choice, a summary and the endEpisode flag, so that each
    // leftover can be seen to go.
    json state = {{"episode",
                   {{"flag", "s2e3"},
                    {"rawFlag", "s2e3"},
                    {"sceneNumber", 4},
                    {"summary", "So far."},
                    {"choice", "rosie"},
                    {"seasonNumber", 2},
                    {"episodeNumber", 3}}},
                  {"flags", {{"endEpisode", true}, {"nano", true}}}};
    const json content = {
        {"text", json::array()}, {"discovery", "A cold signal."}, {"summary", {{{"ein", "You followed EIN."}}}}};
    progression::season::loadEpisode(state, "s2e4a", content);
    const json& episode = state["episode"];
    EXPECT_EQ(episode["rawFlag"], "s2e4a");
    EXPECT_EQ(episode["flag"], "s2e4");
    EXPECT_EQ(episode["seasonNumber"], 2);
    EXPECT_EQ(episode["episodeNumber"], 4);
    EXPECT_EQ(episode["sceneNumber"], 1);
    EXPECT_EQ(episode["summary"], "");
    EXPECT_EQ(episode["discovery"], "A cold signal.");
    // The content's summary is kept as rawSummary; the episode's own summary starts as empty text
    // and is not a copy of it.
    EXPECT_EQ(episode["rawSummary"], content["summary"]);
    EXPECT_EQ(episode["choiceSummary"], json::array());
    EXPECT_EQ(episode["chosenText"], json::array());
    EXPECT_FALSE(episode.contains("choice"));
    // endEpisode goes with the episode left behind, while nano stays for the season 3 rules.
    EXPECT_FALSE(state["flags"].contains("endEpisode"));
    EXPECT_EQ(state["flags"]["nano"], true);
}
