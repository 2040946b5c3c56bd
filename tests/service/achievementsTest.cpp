/*
 * Checks how a save's JSON state is turned into achievement reports. One test pins the shape of
 * the rule table; the main one runs a list of cases, each of which fills a bare state, has it
 * evaluated and compares the reports under chosen prefixes with the expected ones. Two more cover
 * a store with no achievement list and a save whose fields have the wrong types. The tests share
 * only the constant list of names, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "service/achievements.hpp"

using nlohmann::json;
using service::AchievementReport;
using service::evaluateAchievements;

namespace {

// Holds 42 names, as many as the positions the table test demands, so a name added here has to go
// with the counts there.
const std::vector<std::string> kApple = {
    "vnBeatSeasonOne",  "vnSpeechless",      "vnBoulderFingers", "vnStardust",      "vnChooseEIN",
    "vnChooseROSIE",    "vnChooseSARGE",     "vnChooseLACIE",    "zizizOzodCombo2", "zizizOzodCombo5",
    "zizizOzodCombo10", "zizizOzodCombo20",  "zizizOzodCombo40", "vnChooseNULL",    "vnS2EndingEIN",
    "vnS2EndingROSIE",  "vnS2EndingSARGE",   "vnS2EndingLACIE",  "vnNano",          "vnBrian",
    "vnDetective",      "zerUdavCombo20",    "zerUdavCombo50",   "zerUdavCombo100", "zerUdavCombo150",
    "zerUdavCombo200",  "vnChooseKaking",    "vnS3EndingEIN",    "vnS3EndingROSIE", "vnS3EndingSARGE",
    "vnS3EndingLACIE",  "vnS3BaraBara",      "vnS3SaveAmanzi",   "vnS3LeaveAmanzi", "vnS3ColdTurkey",
    "vnS3NanoEnding",   "vnS3Apex",          "vnS3Hand",         "vnTheEnd",        "revuRizidTotal25",
    "revuRizidTotal50", "revuRizidTotal100",
};

// A state with no progress records at all, so only what a row sets up can report.
json bareState()
{
    // "minigame" and "stats" are left out altogether. A setup can still write to them, because the
    // non-const operator[] inserts a missing key as null and turns that null into an object when
    // it is indexed further.
    return {{"choices_strict", json::object()}, {"flags", json::object()}, {"achievements", json::object()}};
}

// Evaluates the state against kApple and keeps the reports under the given prefixes in the order
// they came. The rows compare whole vectors, so that order counts.
std::vector<AchievementReport> reportsFor(const json& state, const std::vector<std::string>& prefixes)
{
    std::vector<AchievementReport> reports;
    for (const auto& report : evaluateAchievements(state, kApple)) {
        for (const auto& prefix : prefixes) {
            // Searching backwards from position 0 can match only at the start of the identifier. A
            // report that fits two prefixes would be kept twice, so the prefixes of one row must
            // not overlap.
            if (report.identifier.rfind(prefix, 0) == 0)
                reports.push_back(report);
        }
    }
    return reports;
}

} // namespace

// With 45 rules on 42 positions, some positions carry more than one rule.
TEST(Achievements, theTableHas45RowsOverThe42Positions)
{
    const auto rules = service::achievementRules();
    EXPECT_EQ(rules.size(), 45u);
    std::vector<int> positions;
    for (const auto& rule : rules)
        positions.push_back(rule.position);
    // std::unique below drops only adjacent repeats, so its count means something only when the
    // positions are sorted.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(positions.front(), 1);
    EXPECT_EQ(positions.back(), 42);
    // 42 distinct whole numbers from 1 to 42 leave no gap. This check has to come last, since
    // std::unique overwrites the vector and leaves its tail unspecified.
    EXPECT_EQ(std::unique(positions.begin(), positions.end()) - positions.begin(), 42);
}

TEST(Achievements, rowsReportWhatTheStateEarned)
{
    struct Row
    {
        const char* name;
        std::function<void(json&)> setup;
        std::vector<std::string> prefixes; // which reports to look at
        // Each entry pairs an identifier with its percentage, where std::nullopt means completed
        // outright with no percentage. An empty list demands that nothing under the prefixes is
        // reported.
        std::vector<AchievementReport> expected;
    };
    const Row rows[] = {
        {"combo 1 gives 50 % and 2 %",
         [](json& s) {
             // A combo of 1 out of 2, 5, 10, 20 and 40 is 50, 20, 10, 5 and 2.5 %; the last is
             // expected as 2, so the fraction is cut off.
             s["minigame"]["zizizOzod"] = {{"combo", 1}};
         },
         {"zizizOzodCombo"},
         {{"zizizOzodCombo2", 50},
          {"zizizOzodCombo5", 20},
          {"zizizOzodCombo10", 10},
          {"zizizOzodCombo20", 5},
          {"zizizOzodCombo40", 2}}},
        {"the combos follow the current combo, not the best",
         [](json& s) {
             // Counting maxCombo would give 100 % here; the expected 0 shows that combo decides.
             s["minigame"]["zizizOzod"] = {{"combo", 0}, {"maxCombo", 40}};
         },
         {"zizizOzodCombo40"},
         {{"zizizOzodCombo40", 0}}},
        {"cans 130 report 100 % at most",
         [](json& s) {
             // Against 25, 50 and 100 cans, 130 would make 520, 260 and 130 %, so all three
             // reports meet the cap.
             s["minigame"]["ruzevuDuze"] = {{"cans", 130}};
         },
         {"revuRizidTotal"},
         {{"revuRizidTotal25", 100}, {"revuRizidTotal50", 100}, {"revuRizidTotal100", 100}}},
        {"a statistic of 0 still reports 0 %",
         [](json& s) {
             // A stored 0 is a record and is reported, unlike the missing "stats" of the "no
             // record" row below.
             s["stats"] = {{"ein", 0}};
         },
         {"vnChooseEIN"},
         {{"vnChooseEIN", 0}}},
        {"two of three is 66 %",
         [](json& s) {
             // 2 of 3 is 66.67 %, which is cut to 66 and not rounded to 67.
             s["stats"] = {{"kaking", 2}};
         },
         {"vnChooseKaking"},
         {{"vnChooseKaking", 66}}},
        {"no record means no report", [](json&) {}, {"vnChoose", "zerUdav", "revuRizid"}, {}},
        {"stardust needs s1e9 first",
         [](json& s) {
             // The asteroids alone do not even give a report of 0 %; the next row adds the
             // completed s1e9 and gets 50.
             s["minigame"]["zizizOzod"] = {{"asteroids", 250}};
         },
         {"vnStardust"},
         {}},
        {"stardust at half way",
         [](json& s) {
             s["minigame"]["zizizOzod"] = {{"asteroids", 250}};
             s["choices_strict"]["s1e9"]["completed"] = true;
         },
         {"vnStardust"},
         {{"vnStardust", 50}}},
        {"a flag achievement completes",
         [](json& s) { s["flags"]["speechless"] = true; },
         {"vnSpeechless"},
         {{"vnSpeechless", std::nullopt}}},
        {"lacie at s3e4 saves Amanzi once s3e4 is done",
         [](json& s) {
             // The choice is stored under the key "2". The wide prefix "vnS3" also proves that the
             // opposite achievement, vnS3LeaveAmanzi, is not reported beside this one.
             s["choices_strict"]["s3e4"] = {{"2", "lacie"}, {"completed", true}};
         },
         {"vnS3"},
         {{"vnS3SaveAmanzi", std::nullopt}}},
        {"sarge at s3e4 saves Amanzi too",
         [](json& s) {
             s["choices_strict"]["s3e4"] = {{"2", "sarge"}, {"completed", true}};
         },
         {"vnS3"},
         {{"vnS3SaveAmanzi", std::nullopt}}},
        {"ein at s3e4 leaves Amanzi",
         [](json& s) {
             s["choices_strict"]["s3e4"] = {{"2", "ein"}, {"completed", true}};
         },
         {"vnS3"},
         {{"vnS3LeaveAmanzi", std::nullopt}}},
        {"rosie at s3e4 leaves Amanzi",
         [](json& s) {
             s["choices_strict"]["s3e4"] = {{"2", "rosie"}, {"completed", true}};
         },
         {"vnS3"},
         {{"vnS3LeaveAmanzi", std::nullopt}}},
        {"an unfinished s3e4 reports nothing",
         [](json& s) {
             // The same choice as in the first s3e4 row, but without "completed".
             s["choices_strict"]["s3e4"] = {{"2", "lacie"}};
         },
         {"vnS3"},
         {}},
        {"cold turkey by lacie at s3e5",
         [](json& s) {
             s["choices_strict"]["s3e5"] = {{"2", "lacie"}, {"completed", true}};
         },
         {"vnS3"},
         {{"vnS3ColdTurkey", std::nullopt}}},
        {"a simulated s3e5 does not count",
         [](json& s) {
             // The same record as in the row above, but under "choices" instead of
             // "choices_strict", so it earns nothing.
             s["choices"] = {{"s3e5", {{"2", "lacie"}, {"completed", true}}}};
         },
         {"vnS3"},
         {}},
        {"the ending needs s3e15 and the s3e13 choice",
         [](json& s) {
             s["choices_strict"]["s3e13"] = {{"2", "ein"}};
         },
         {"vnS3Ending"},
         {}},
        {"the ending by ein",
         [](json& s) {
             // Who ends the season comes from s3e13, while the completion is looked for at s3e15;
             // the row above shows that the choice alone is not enough.
             s["choices_strict"]["s3e13"] = {{"2", "ein"}};
             s["choices_strict"]["s3e15"] = {{"completed", true}};
         },
         {"vnS3Ending"},
         {{"vnS3EndingEIN", std::nullopt}}},
        {"the detective needs laciefake at s2e6",
         [](json& s) {
             s["choices_strict"]["s2e6"] = {{"1", "laciefake"}, {"completed", true}};
         },
         {"vnDetective"},
         {{"vnDetective", std::nullopt}}},
        {"nano needs s2e4 and the flag",
         [](json& s) {
             s["choices_strict"]["s2e4"] = {{"completed", true}};
             s["flags"]["nano"] = true;
         },
         {"vnNano"},
         {{"vnNano", std::nullopt}}},
        {"an achievement recorded complete is skipped",
         [](json& s) {
             s["minigame"]["ruzevuDuze"] = {{"cans", 130}};
             // Only a recorded true skips an achievement. The false of revuRizidTotal50 means it
             // was unfinished, so it is reported again, as is revuRizidTotal100, which has no
             // record.
             s["achievements"] = {{"revuRizidTotal25", true}, {"revuRizidTotal50", false}};
         },
         {"revuRizidTotal"},
         {{"revuRizidTotal50", 100}, {"revuRizidTotal100", 100}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh state for each row keeps one setup from earning something in the next.
        json state = bareState();
        row.setup(state);
        EXPECT_EQ(reportsFor(state, row.prefixes), row.expected);
    }
}

TEST(Achievements, aStoreWithoutAListReportsNothing)
{
    json state = bareState();
    // With kApple this flag completes vnSpeechless, so the empty list alone keeps the result
    // empty.
    state["flags"]["speechless"] = true;
    EXPECT_TRUE(evaluateAchievements(state, {}).empty());
}

TEST(Achievements, aMalformedSaveReportsNothingAndDoesNotThrow)
{
    // None of these values is an object, and nlohmann throws a type_error when such a value is
    // indexed by a string key, so the evaluation has to cope with the wrong kinds itself.
    const json state = {{"choices_strict", 3}, {"minigame", "x"}, {"stats", json::array()}, {"achievements", 1}};
    EXPECT_NO_THROW(EXPECT_TRUE(evaluateAchievements(state, kApple).empty()));
}
