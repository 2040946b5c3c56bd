// What a confirmed crew choice writes into the save, and where previews and chosen lines come from.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "story/commands/choice.hpp"
#include "story/commands/flow.hpp"

namespace {

using nlohmann::json;

// Dereferences the lookup result without a check, so pass only keys the crew table holds. The key
// given and the key recorded may differ in case: "apexA" is looked up here and stored as "apexa".
const core::CrewMember& crew(std::string_view key)
{
    return *core::crewByKey(key);
}

// Builds a fresh state on each call, so a test may change its copy and compare it with a new one.
// Arrays are indexed by scene number minus 1. Scene 1 entries are keyed by the decision alone,
// while scene 2 entries are keyed first by the decision of scene 1.
json stateAtScene(int scene)
{
    return {{"episode",
             {{"flag", "s1e3"},
              {"rawFlag", "s1e3b"},
              {"sceneNumber", scene},
              {"summary", "Before. "},
              {"rawSummary",
               json::array({{{"ein", "Ein led. "}, {"lacie", "Lacie led. "}},
                            {{"ein", {{"rosie", "After Ein, Rosie. "}}}, {"sarge", {{"rosie", "After Sarge. "}}}}})},
              {"choiceSummary", json::array({{{"ein", "{ein}Sensors!"}, {"laciefake", "{lacie}Comms."}}, nullptr})},
              {"chosenText",
               json::array({{{"ein", "{ein 2}EIN: Me?"}}, {{"ein", {{"rosie", "{rosie}ROSIE: After Ein."}}}}})}}},
            {"stats", {{"lacie", 2}, {"ein", 0}}},
            {"flags", {{"skipToScene", true}}},
            {"choices", json::object()}};
}

TEST(ChoiceRecordsTest, aNormalChoiceWritesEveryRecord)
{
    json state = stateAtScene(1);
    story::writeChoiceRecords(state, crew("laciefake"), story::ChoiceMode::normal);
    EXPECT_EQ(state["choices"]["s1e3"]["1"], "laciefake");
    EXPECT_EQ(state["choices_strict"]["s1e3"]["1"], "laciefake");
    EXPECT_EQ(state["episode"]["sceneNumber"], 2);
    EXPECT_EQ(state["episode"]["choice"], "laciefake");
    EXPECT_EQ(state["stats"]["lacie"], 3);          // laciefake counts for lacie
    // A JSON 3 and 3.0 compare equal, so the check above would accept a floating counter; only the
    // dumped text tells them apart.
    EXPECT_EQ(state["stats"]["lacie"].dump(), "3"); // a counter stays a whole number in save.json
    EXPECT_FALSE(state["stats"].contains("laciefake"));
    EXPECT_EQ(state["flags"]["skipToScene"], false);
    EXPECT_EQ(state["episode"]["summary"], "Before. "); // no summary piece for laciefake
}

TEST(ChoiceRecordsTest, summaryKeyedByThePreviousDecision)
{
    json state = stateAtScene(1);
    story::writeChoiceRecords(state, crew("ein"), story::ChoiceMode::normal);
    EXPECT_EQ(state["episode"]["summary"], "Before. Ein led. ");
    // Relies on the call before it, which moved the state to scene 2 and recorded "ein". The piece
    // is then found under rawSummary[1], "ein", "rosie".
    story::writeChoiceRecords(state, crew("rosie"), story::ChoiceMode::normal);
    EXPECT_EQ(state["episode"]["summary"], "Before. Ein led. After Ein, Rosie. ");
    EXPECT_EQ(state["choices"]["s1e3"]["2"], "rosie");
    EXPECT_EQ(state["episode"]["sceneNumber"], 3);
    // sceneNumber is already 3 here, yet the line comes from chosenText[1]: the chosen line
    // belongs to the scene just decided, not the one coming up.
    EXPECT_EQ(story::chosenLine(state, crew("rosie")), "{rosie}ROSIE: After Ein.");
}

TEST(ChoiceRecordsTest, skipModeLeavesStatsSummaryAndFlagAlone)
{
    json state = stateAtScene(1);
    story::writeChoiceRecords(state, crew("apexA"), story::ChoiceMode::skip);
    EXPECT_EQ(state["choices"]["s1e3"]["1"], "apexa");
    EXPECT_EQ(state["choices_strict"]["s1e3"]["1"], "apexa");
    EXPECT_EQ(state["episode"]["sceneNumber"], 2);
    EXPECT_EQ(state["episode"]["choice"], "apexa");
    EXPECT_EQ(state["episode"]["summary"], "Before. ");
    // Comparing the whole object also shows that no new counter was added for the crew member.
    EXPECT_EQ(state["stats"], stateAtScene(1)["stats"]);
    EXPECT_EQ(state["flags"]["skipToScene"], true);
}

TEST(ChoiceRecordsTest, previewsAndChosenLines)
{
    json state = stateAtScene(1);
    EXPECT_EQ(story::previewLine(state, crew("ein")), "{ein}Sensors!");
    EXPECT_EQ(story::previewLine(state, crew("laciefake")), "{lacie}Comms.");
    EXPECT_FALSE(story::previewLine(state, crew("sarge")));
    story::writeChoiceRecords(state, crew("ein"), story::ChoiceMode::normal);
    EXPECT_EQ(story::chosenLine(state, crew("ein")), "{ein 2}EIN: Me?");
    EXPECT_FALSE(story::previewLine(state, crew("ein"))); // scene 2 has none

    // Flag, scene number, stats and choices are absent and the two tables have the wrong kind. The
    // write still succeeds: it records under s1e1, scene 1, and starts the missing counter at 0,
    // so one choice makes it 1.
    json broken = {{"episode", {{"choiceSummary", "oops"}, {"chosenText", json::array({7})}}}};
    EXPECT_FALSE(story::previewLine(broken, crew("ein")));
    story::writeChoiceRecords(broken, crew("ein"), story::ChoiceMode::normal);
    EXPECT_EQ(broken["choices"]["s1e1"]["1"], "ein");
    EXPECT_EQ(broken["stats"]["ein"], 1);
}

TEST(ChoiceRecordsTest, completedMarksBothRecordsAndKeepsDecisions)
{
    json state = stateAtScene(1);
    // Only the ordinary record gets a decision beforehand, so the last check shows that completing
    // an episode creates the strict record without copying decisions into it.
    state["choices"]["s1e3"] = {{"1", "ein"}};
    story::markCompleted(state, "s1e3");
    EXPECT_EQ(state["choices"]["s1e3"], (json{{"1", "ein"}, {"completed", true}}));
    EXPECT_EQ(state["choices_strict"]["s1e3"], (json{{"completed", true}}));
}

} // namespace
