/*
 * Checks which log entries open for a given save, and how the hints of locked entries change. A
 * test builds a fresh state, alters the few fields a rule looks at and calls unlockEntries, which
 * marks entries in the state and also returns the newly opened ones. Both results are compared,
 * together with the flag that tells the game something new is waiting. Hints take a separate path:
 * changes are computed from the state and then applied to a list of entries.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/content.hpp"
#include "progression/unlock.hpp"

using nlohmann::json;
using progression::unlockEntries;

namespace {

// Every counter starts at zero and every record empty, so an entry that opens in a test is due to
// that test's own changes.
json freshState()
{
    return {
        {"choices", json::object()},
        {"choices_strict", json::object()},
        {"stats", {{"ein", 0}, {"rosie", 0}, {"sarge", 0}, {"lacie", 0}, {"null", 0}}},
        {"minigame",
         {{"zizizOzod", {{"asteroids", 0}, {"combo", 0}, {"maxCombo", 0}}},
          {"zerUdav", {{"combo", 0}, {"maxCombo", 0}}},
          {"ruzevuDuze", {{"cans", 0}, {"combo", 0}, {"maxCombo", 0}, {"maxLevel", 0}}}}},
        {"unlocked", json::object()},
        {"flags", json::object()},
    };
}

std::set<int> unlockedEntries(const json& state)
{
    std::set<int> entries;
    for (const auto& [key, value] : state["unlocked"].items()) {
        // Entries stored as false count as locked and are left out, which matters because a save
        // can hold such values.
        if (value == true)
            entries.insert(std::stoi(key));
    }
    return entries;
}

} // namespace

TEST(Unlock, theTableHas66RulesAndNoneForThePageArrows)
{
    const auto rules = progression::unlockRules();
    EXPECT_EQ(rules.size(), 66u);
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.entry);
        // Entries come in groups of 24, with arrows at places 19 and 24. Entry 43 is 24 + 19, so
        // it can have no rule, and the s2e12 row below goes from 42 straight to 44.
        EXPECT_NE(rule.entry % 24, 0);
        EXPECT_NE(rule.entry % 24, 19);
    }
}

TEST(Unlock, entriesOpenOnTheirConditions)
{
    struct Row
    {
        const char* name;
        std::function<void(json&)> setup;
        std::set<int> expected;
    };
    const Row rows[] = {
        {"nothing earned yet", [](json&) {}, {}},
        {"rosie chosen three times opens 7", [](json& s) { s["stats"]["rosie"] = 3; }, {7}},
        {"rosie twice is not enough", [](json& s) { s["stats"]["rosie"] = 2; }, {}},
        {"a combo of 25 alone opens 10 and 11 but not 12",
         [](json& s) { s["minigame"]["zizizOzod"]["maxCombo"] = 25; },
         {10, 11}},
        {"with the s1e3 scene-2 choice 12 opens too",
         [](json& s) {
             // The choice stored in the next line is the number 0, which still counts as made. A
             // rule must test that the key is there, not that its value is truthy.
             s["minigame"]["zizizOzod"]["maxCombo"] = 25;
             s["choices_strict"]["s1e3"]["2"] = 0;
         },
         {10, 11, 12}},
        {"the player's own s2e4 opens 26",
         [](json& s) {
             s["choices_strict"]["s2e4"] = {{"1", "ein"}, {"completed", true}};
         },
         {26}},
        {"a simulated or copied s2e4 does not",
         [](json& s) {
             s["choices"]["s2e4"] = {{"1", "ein"}, {"completed", true}};
         },
         {}},
        {"an unfinished s2e4 does not",
         [](json& s) {
             // Without completed the episode does not count, although its scene 1 choice is
             // present. The s1e3 condition above is looser, as a single scene value is enough
             // there.
             s["choices_strict"]["s2e4"] = {{"1", "ein"}};
         },
         {}},
        {"ein three times and s1e10 open 20 and 23",
         [](json& s) {
             s["stats"]["ein"] = 3;
             s["choices_strict"]["s1e10"]["completed"] = true;
         },
         {20, 23}},
        {"s2e12 opens its five entries",
         [](json& s) { s["choices_strict"]["s2e12"]["completed"] = true; },
         {30, 42, 44, 45, 46, 47}},
        {"asteroids 400 without the s1e3 choice",
         [](json& s) { s["minigame"]["zizizOzod"]["asteroids"] = 400; },
         {13, 14, 15, 16}},
        {"cola level 3 and kitchen combo 100",
         [](json& s) {
             s["minigame"]["ruzevuDuze"]["maxLevel"] = 3;
             s["minigame"]["zerUdav"]["maxCombo"] = 100;
         },
         {34, 35, 36, 55, 56, 57}},
        {"a missing minigame record or a text value opens nothing",
         [](json& s) {
             s["minigame"].erase("zerUdav");
             // The text "40" would pass the combo limits that 25 already passes if it were
             // converted, so the row shows that only real numbers count.
             s["minigame"]["zizizOzod"]["maxCombo"] = "40";
         },
         {}},
        {"s3e6 opens 64, 66 and 70", [](json& s) { s["choices_strict"]["s3e6"]["completed"] = true; }, {64, 66, 70}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        json state = freshState();
        row.setup(state);
        const auto opened = unlockEntries(state);
        EXPECT_EQ(unlockedEntries(state), row.expected);
        // The returned list must name the same entries as the state, since the state began with
        // none unlocked.
        EXPECT_EQ(std::set<int>(opened.begin(), opened.end()), row.expected);
        EXPECT_EQ(state["flags"].value("unlocked", false), !row.expected.empty());
    }
}

TEST(Unlock, anEntryOpensOnceAndTheAnnouncedFlagStaysAsTheAnnouncerLeftIt)
{
    json state = freshState();
    state["stats"]["rosie"] = 3;
    EXPECT_EQ(unlockEntries(state), std::vector<int>{7});
    state["flags"]["unlocked"] = false; // the waiting room announced it
    // The condition still holds on the second call, but an entry already true is not reported
    // again and the flag is not raised again. Otherwise the same entry would be announced over and
    // over.
    EXPECT_TRUE(unlockEntries(state).empty());
    EXPECT_EQ(state["flags"]["unlocked"], false);
    EXPECT_EQ(state["unlocked"].size(), 1u);
}

TEST(Unlock, entriesTheDebugPanelLockedOpenAgain)
{
    json state = freshState();
    state["stats"]["sarge"] = 5;
    // A false is treated like a missing entry: 8 opens again because sarge's count of 5 is high
    // enough, while 9 keeps its false.
    state["unlocked"] = {{"8", false}, {"9", false}};
    EXPECT_EQ(unlockEntries(state), std::vector<int>{8});
    EXPECT_EQ(state["unlocked"]["8"], true);
    EXPECT_EQ(state["unlocked"]["9"], false); // lacie's condition does not hold
}

TEST(Unlock, aMalformedSaveOpensNothingAndDoesNotThrow)
{
    // The containers have the wrong types, and unlocked and flags are absent altogether, so the
    // rules must check types before reading.
    json state = {{"choices_strict", "broken"}, {"stats", json::array()}, {"minigame", 3}};
    EXPECT_NO_THROW(EXPECT_TRUE(unlockEntries(state).empty()));
}

TEST(Unlock, hintsSharpenForEntriesStillLocked)
{
    // The list is indexed from zero, so entry 12 sits at index 11 and the 36 elements reach past
    // the highest index checked, 32.
    std::vector<core::Unlockable> unlockables(36);
    for (auto& entry : unlockables)
        entry.toUnlock = "???";

    json state = freshState();
    progression::applyHints(progression::hintChanges(state), unlockables);
    EXPECT_EQ(unlockables[11].toUnlock, "???");

    // The s1e3 choice sharpens the hints at 11, 16 and 17, and the finished s2e5 the one at 31.
    // Index 32 shows that neighbours keep their old text.
    state["choices_strict"]["s1e3"]["2"] = 0;
    state["choices_strict"]["s2e5"]["completed"] = true;
    progression::applyHints(progression::hintChanges(state), unlockables);
    EXPECT_EQ(unlockables[11].toUnlock, "Get a combo of 20 in Ziziz Ozod.");
    EXPECT_EQ(unlockables[16].toUnlock, "Shoot 300 asteroids.");
    EXPECT_EQ(unlockables[17].toUnlock, "Shoot 400 asteroids.");
    EXPECT_EQ(unlockables[31].toUnlock, "Choose NULL three times.");
    EXPECT_EQ(unlockables[32].toUnlock, "???");
}
