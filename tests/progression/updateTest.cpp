/*
 * Checks how saves from older releases are brought up to date, first to layout 2.0.0 and then to
 * 2.9.0. An in-memory store stands in for the documents directory, so a test can place a save and
 * a copy there, run fixFiles and inspect the files, backups and printed lines it leaves. The
 * version in the save decides which steps run. Calling repairTo200 directly examines the first
 * step alone, without any file access.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "progression/update.hpp"

using nlohmann::json;
using progression::compare;

namespace {

// The documents directory in memory.
struct MemoryFiles final : progression::SaveFiles
{
    std::map<std::string, json> files;
    std::vector<std::string> printed;
    int writes = 0;

    std::optional<json> load(std::string_view name) override
    {
        auto found = files.find(std::string(name));
        if (found == files.end())
            return std::nullopt;
        // The caller gets its own copy, so changes to a loaded document reach the store only
        // through save.
        return found->second;
    }
    // Stamps the caller's document before storing it, so the document in memory and the stored one
    // stay equal, _time included. Later comparisons of state and settings with their files depend
    // on this.
    bool save(json& document, std::string_view name) override
    {
        document["_time"] = 1;
        files[std::string(name)] = document;
        // Counts writes of any document, which lets a test prove that an up-to-date save causes
        // none at all.
        ++writes;
        return true;
    }
    void print(std::string_view line) override { printed.emplace_back(line); }
};

// A save as release 1.4 wrote it: episodes done by flags, list records, ZizizOzod in the statistics.
json oldSave(const char* version)
{
    // Inner braces around plain values become JSON arrays, so the s1e3 record is the list
    // ["lacie", 0]. The same braces become an object when every element is a pair that starts with
    // text.
    return {
        {"version", version},
        {"episode", {{"flag", "s1e6"}, {"sceneNumber", 2}, {"episodesToday", 2}, {"content", {{"text", "..."}}}}},
        {"flags",
         {{"s1e1", true},
          {"s1e2", true},
          {"s1e3", true},
          {"s1e4", true},
          {"s1e5", true},
          {"firstContact", true},
          {"ein", true},
          {"menu", true},
          {"suspended", true},
          {"chattering", false}}},
        {"choices",
         {{"s1e1", {"sarge"}},
          {"s1e2", {"x", "ein", "rosie"}},
          {"s1e3", {"lacie", 0}},
          {"s1e5", {"ein", "sarge", "rosie", "lacie", "ein", "sarge"}},
          {"s1e6", {"rosie"}}}},
        {"stats", {{"ein", 2}, {"rosie", 1}, {"asteroids", 42}, {"combo", 3}, {"maxCombo", 9}, {"episodesToday", 7}}},
        {"chatter", {{"played", {{"a1", true}, {"a2", false}, {"a3", 1}}}, {"toPlay", {1, 2}}, {"chance", 3}}},
        {"unlocked", {{"1", true}, {"19", true}, {"21", true}, {"24", true}}},
        {"readData", {{"20", true}, {"22", true}}},
        {"colors", {{"ein", {0.1, 0.2, 0.3}}}},
        {"volume", 1},
        {"powerup", 2},
        {"sound", true},
        {"text", "old"},
    };
}

} // namespace

TEST(Update, compareOrdersVersionsNumberByNumber)
{
    struct Row
    {
        std::optional<std::string_view> a, b;
        bool older;
    };
    // Parts compare as numbers, so 2.10.0 is newer than 2.9.0 although it sorts before it as text.
    // Equal versions are not older, and a missing or empty version on either side gives false,
    // which leaves such a save without repairs.
    const Row rows[] = {
        {"1.4.2", "2.0.0", true},       {"2.5.0", "2.9.0", true},  {"2.10.0", "2.9.0", false},
        {"2.9.0", "2.9.0", false},      {"2.9.1", "2.9.0", false}, {"2.8.9", "2.9.0", true},
        {"3.0.0", "2.9.0", false},      {"2.9.0", "2.9.10", true}, {std::nullopt, "2.0.0", false},
        {"2.0.0", std::nullopt, false}, {"", "2.0.0", false},      {"1-4-2", "2.0.0", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a.value_or("(none)")) + " vs " + std::string(row.b.value_or("(none)")));
        EXPECT_EQ(compare(row.a, row.b), row.older);
    }
}

TEST(Update, theStepTo200RebuildsTheOldLayout)
{
    json file = oldSave("1.4.2");
    json settings = {{"flags", json::object()}};
    progression::repairTo200(file, settings);

    // list records: position p goes under the key p - 1, nothing past position 5 is kept
    EXPECT_EQ(file["choices"]["s1e2"], json({{"0", "x"}, {"1", "ein"}, {"2", "rosie"}, {"completed", true}}));
    // The 0 in the list stays a number; only its place turns into a key.
    EXPECT_EQ(file["choices"]["s1e3"], json({{"0", "lacie"}, {"1", 0}, {"completed", true}}));
    EXPECT_EQ(file["choices"]["s1e5"],
              json({{"0", "ein"}, {"1", "sarge"}, {"2", "rosie"}, {"3", "lacie"}, {"4", "ein"}, {"completed", true}}));
    // episodes done by flags are completed records, created where the old save had none
    EXPECT_EQ(file["choices"]["s1e4"], json({{"completed", true}}));
    // The old save has no s1e6 flag because that episode was still being played, so its record is
    // converted but not marked as completed.
    EXPECT_FALSE(file["choices"]["s1e6"].contains("completed"));
    // An old save does not separate the player's own choices from others, so both records start
    // out the same.
    EXPECT_EQ(file["choices_strict"], file["choices"]);

    EXPECT_EQ(file["episode"]["rawFlag"], "s1e6");
    EXPECT_FALSE(file["episode"].contains("content"));
    EXPECT_EQ(file["minigame"]["zizizOzod"], json({{"asteroids", 42}, {"combo", 3}, {"maxCombo", 9}}));
    EXPECT_EQ(file["minigame"]["zerUdav"], json({{"combo", 0}, {"maxCombo", 0}}));
    EXPECT_EQ(file["stats"]["null"], 0);
    EXPECT_EQ(file["stats"]["kaking"], 0);
    // The old save holds two counts, 7 in the statistics and 2 in the episode record, and the
    // episode's count wins.
    EXPECT_EQ(file["stats"]["episodesToday"], 2);
    EXPECT_EQ(file["colors"], json::object());
    // Only lines marked as played are kept: a2 was false and goes, while the 1 of a3 becomes true.
    // The other chatter fields are dropped.
    EXPECT_EQ(file["chatter"], json({{"played", {{"a1", true}, {"a3", true}}}}));

    // log entries 19 to 22 moved up one; 19 and 24 are the page arrows now
    EXPECT_EQ(file["unlocked"], json({{"1", true}, {"20", true}, {"22", true}, {"21", true}}));
    // Entry 20 also sets 21 and 22 also sets 23, while the old numbers 20 and 22 stay set.
    EXPECT_EQ(file["readData"], json({{"20", true}, {"21", true}, {"22", true}, {"23", true}}));

    for (const char* gone : {"volume", "powerup", "sound", "text"})
        EXPECT_FALSE(file.contains(gone)) << gone;
    // Flags for episodes and for passing states are gone, since finished episodes now live in the
    // choice records. A lasting flag such as firstContact stays and is also carried into the
    // settings.
    EXPECT_EQ(file["flags"], json({{"firstContact", true}, {"ein", true}}));
    EXPECT_EQ(settings["flags"]["firstContact"], true);
    EXPECT_EQ(file["version"], "2.0.0");
}

TEST(Update, oldUnlockMovesNeverClearAnEntry)
{
    struct Row
    {
        const char* name;
        json before;
        json after;
    };
    // Moves must not feed one another. With 19 and 21 set the result is 20, 21 and 22; going
    // upwards one at a time would carry 19 to 20, then 21, 22 and finally 23. Working from 22 down
    // to 19 avoids that. In the list row the first element is entry 1, so the elements at index 0
    // and 2 become entries 1 and 3, and the null is skipped.
    const Row rows[] = {
        {"19 and 21 become 20 and 22", {{"19", true}, {"21", true}}, {{"20", true}, {"21", true}, {"22", true}}},
        {"22 also sets 23", {{"22", true}}, {{"22", true}, {"23", true}}},
        {"19 to 22 all set",
         {{"19", true}, {"20", true}, {"21", true}, {"22", true}},
         {{"20", true}, {"21", true}, {"22", true}, {"23", true}}},
        {"a list of old entries", json::array({true, nullptr, true}), {{"1", true}, {"3", true}}},
        {"24 disappears", {{"24", true}, {"25", true}}, {{"25", true}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        json file = {{"version", "1.0.0"}, {"unlocked", row.before}};
        // Settings start as JSON null here, and the file has no choices, statistics or episode, so
        // the step must cope with a nearly empty save.
        json settings;
        progression::repairTo200(file, settings);
        EXPECT_EQ(file["unlocked"], row.after);
    }
}

TEST(Update, aVeryOldSaveWithACopyGoesThroughBothSteps)
{
    MemoryFiles files;
    json state = oldSave("1.4.2");
    files.files["save"] = state;
    files.files["copy"] = oldSave("1.4.2");
    // The copy gets a different episode so that the check of its rawFlag below shows it was
    // repaired from its own data, not from the save's.
    files.files["copy"]["episode"]["flag"] = "s2e1";
    json settings = {{"flags", json::object()}, {"music", true}};

    progression::fixFiles(state, settings, files);

    // One line is printed for each step, not for each file, although two files go through both
    // steps.
    EXPECT_EQ(files.printed, (std::vector<std::string>{"Updating files from version 1.4.2 to version 2.0.0",
                                                       "Updating files from version 2.0.0 to version 2.9.0"}));
    for (const char* name : {"save", "copy"}) {
        SCOPED_TRACE(name);
        const json& file = files.files[name];
        EXPECT_EQ(file["version"], "2.9.0");
        EXPECT_EQ(file["minigame"]["ruzevuDuze"], json({{"cans", 0}, {"combo", 0}, {"maxCombo", 0}, {"maxLevel", 0}}));
        EXPECT_EQ(file["minigame"]["zizizOzod"]["maxCombo"], 9);
        EXPECT_EQ(file["stats"]["apexX"], 0);
        EXPECT_EQ(file["stats"]["nano4"], 0);
        EXPECT_EQ(file["choices_strict"]["s1e2"]["1"], "ein");
        // the backups hold the file as the first step left it
        const json& backup = files.files[std::string(name) + "_backup"];
        // Both steps write a backup under the same name, so the second replaces the first. What
        // remains is layout 2.0.0, before ruzevuDuze was added.
        EXPECT_EQ(backup["version"], "2.0.0");
        EXPECT_FALSE(backup["minigame"].contains("ruzevuDuze"));
    }
    EXPECT_EQ(files.files["copy"]["episode"]["rawFlag"], "s2e1");
    EXPECT_EQ(files.files["save"]["flags"]["newGamePlus"], true);
    for (const char* flag : {"firstContact", "finishedSeason1", "newGamePlus"})
        EXPECT_EQ(settings["flags"][flag], true) << flag;
    EXPECT_EQ(files.files["settings"], settings);
    // the state in memory is the repaired save
    EXPECT_EQ(state, files.files["save"]);
}

TEST(Update, theBackupOfTheFirstStepDropsOnlyTheLeftoverContent)
{
    MemoryFiles files;
    json state = oldSave("1.4.2");
    files.files["save"] = state;
    json settings;
    // stop after the first step's backup to see it as written
    struct FirstBackup final : progression::SaveFiles
    {
        // Wraps the real store by reference and passes everything on, so the repair runs to its
        // end as usual. The wrapped store must outlive the spy.
        MemoryFiles& inner;
        std::optional<json> backup;
        explicit FirstBackup(MemoryFiles& files) : inner(files) {}
        std::optional<json> load(std::string_view name) override { return inner.load(name); }
        bool save(json& document, std::string_view name) override
        {
            // Only the first backup is kept, since the second step writes the same name again. It
            // is copied before the inner store adds its time stamp.
            if (name == "save_backup" && !backup)
                backup = document;
            return inner.save(document, name);
        }
        void print(std::string_view line) override { inner.print(line); }
    } spy(files);
    progression::fixFiles(state, settings, spy);

    // Stops the test if no backup was seen, because reading an empty optional below would be
    // undefined.
    ASSERT_TRUE(spy.backup);
    json expected = oldSave("1.4.2");
    expected["episode"].erase("content");
    // Removes a time stamp that an earlier save may have left in the document; erasing an absent
    // key does nothing.
    spy.backup->erase("_time");
    EXPECT_EQ(*spy.backup, expected);
    EXPECT_FALSE(files.files.count("copy"));
    EXPECT_FALSE(files.files.count("copy_backup"));
}

TEST(Update, onlyTheStepsTheVersionAsksForRun)
{
    struct Row
    {
        const char* name;
        json version; // null: no version at all
        std::vector<std::string> printed;
        json versionAfter;
    };
    // The 2.10.0 row guards against comparing versions as text, which would put it before 2.9.0
    // and repair a newer save.
    const Row rows[] = {
        {"2.5.0 gets only the second step", "2.5.0", {"Updating files from version 2.5.0 to version 2.9.0"}, "2.9.0"},
        {"2.9.0 is left alone", "2.9.0", {}, "2.9.0"},
        {"2.10.0 is left alone", "2.10.0", {}, "2.10.0"},
        {"3.1.0 is left alone", "3.1.0", {}, "3.1.0"},
        {"a save without a version is never repaired", nullptr, {}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryFiles files;
        json state = {{"episode", {{"flag", "s2e3"}, {"rawFlag", "s2e3"}}},
                      {"minigame", {{"zizizOzod", {{"asteroids", 7}}}}},
                      {"stats", {{"ein", 4}}}};
        if (!row.version.is_null())
            state["version"] = row.version;
        files.files["save"] = state;
        json settings = {{"flags", json::object()}};

        progression::fixFiles(state, settings, files);

        EXPECT_EQ(files.printed, row.printed);
        // Checks for the key first, because indexing would add a null version to the state.
        EXPECT_EQ(state.contains("version") ? state["version"] : json(), row.versionAfter);
        EXPECT_EQ(state["minigame"]["zizizOzod"]["asteroids"], 7);
        EXPECT_EQ(state["stats"]["ein"], 4);
        // A backup belongs to a repair: a save that needs no step must get neither a backup nor
        // any other write.
        EXPECT_EQ(files.files.count("save_backup"), row.printed.empty() ? 0u : 1u);
        if (row.printed.empty()) {
            EXPECT_EQ(files.writes, 0);
        }
    }
}

TEST(Update, aMissingSaveFileSkipsTheCopyToo)
{
    MemoryFiles files;
    files.files["copy"] = {{"version", "2.5.0"}};
    json state = {{"version", "2.5.0"}};
    json settings;
    progression::fixFiles(state, settings, files);
    // The stored copy is old enough for the second step, yet it keeps its version and has no
    // _time, which proves that it was never saved again.
    EXPECT_EQ(files.files["copy"], json({{"version", "2.5.0"}}));
    EXPECT_FALSE(files.files.count("copy_backup"));
}
