#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/content.hpp"
#include "core/hard.hpp"

namespace engine {
class Log;
namespace platform {
class Files;
}
} // namespace engine

namespace core {

// Scratch data of the running process; never saved.
struct Temp
{
    struct Flags
    {
        bool suspended = false; // an effect, wait, alert, banner or transition runs: taps are ignored
        bool choosing = false;  // a crew or shop choice is open
        bool sc432411 = false;  // the waiting room's wait-skip code is armed
    };
    Flags flags;
    std::string selectedCharacter; // the crew button previewed during a choice
    std::string selectedDecision;  // the shop decision awaiting confirmation
    std::string touchTarget;       // the console button under the finger
    bool loggedIntoGamecenter = false;

    // Returning to the title starts a fresh scratch table; only the sign-in survives.
    void reset()
    {
        Temp fresh;
        fresh.loggedIntoGamecenter = loggedIntoGamecenter;
        *this = fresh;
    }
};

// Where `load` and `save` look: the player's documents directory or the game's read-only resources.
enum class Dir { documents, resources };

// The data store: one shared table of the game's data, read and written directly by every module.
// `settings`, `state` and `copy` are JSON documents with the exact layouts of settings.json, save.json and
// copy.json, so unknown keys survive a round trip. Whoever changes persistent data calls `save` at once;
// the process may be killed at any moment. Read JSON fields through core/fields.hpp, which never throws.
struct Data
{
    nlohmann::json settings = nlohmann::json::object(); // settings.json
    nlohmann::json state;                               // save.json; null until start-up loads or makes one
    Temp temp;
    Hard hard;
    // The "choices" and "flags" of copy.json, absent while no copy exists. Every reader checks first.
    std::optional<nlohmann::json> copy;

    // Content tables, read from the resources at start-up.
    std::vector<std::string> greetings;
    std::vector<ChatterItem> chatter;
    std::vector<Unlockable> unlockables;
    Shop shop;

    // Where lines go, where files live and what time it is: the engine's, set by start-up (tests set their
    // own). Not owned; they outlive the store.
    engine::Log* log = nullptr;
    const engine::platform::Files* files = nullptr;
    std::function<std::int64_t()> now = [] { return std::int64_t{0}; }; // whole seconds of the wall clock
    std::function<int()> weekday = [] { return 1; };                    // 1 = Sunday ... 7 = Saturday

    // The decoded file name + ".json" of the directory, or nothing when it is missing, cannot be opened
    // ("DATA: DATA.LOAD() Failed to load file "name".") or does not decode. A documents file that does not
    // decode is kept as NAME.corrupt-<moment>.json first, so nothing the player had is lost.
    std::optional<nlohmann::json> load(std::string_view name, Dir dir = Dir::documents);
    // `load` of a documents file that must hold a table (settings, save, copy): one that decodes to
    // anything else is kept as a corrupt copy too.
    std::optional<nlohmann::json> loadTable(std::string_view name);

    // Writes `value` as name + ".json" in the documents directory atomically (temporary file, flush, fsync,
    // rename) after setting its `_time` to now. False, with a printed line, when the value is not a table
    // or the file cannot be written; the previous file is then left whole. The resources are never written.
    bool save(nlohmann::json& value, std::string_view name);

    bool saveState() { return save(state, "save"); }
    bool saveSettings() { return save(settings, "settings"); }

    // A fresh game state at "s1e1", written to save.json. Achievements, minigame records, unlocked entries
    // and read marks of the current state survive. No `_time` is set.
    void init();

    // Gives every field of the state that has the wrong form (a string where a table belongs, a missing
    // `episode`) its fresh value, and drops choice records that are not tables, with one printed line.
    // Story flags, colours and unknown keys are left as they are. Start-up runs it after the save repair.
    void mendTypes();

    // The episode content file data/ + raw flag, or nothing (with a printed line) when missing or malformed.
    std::optional<Episode> loadEpisode(std::string_view rawFlag);

    // Reads greetings, chatter, unlockables and shop, in that order. A missing or malformed file prints its
    // line and leaves that table empty.
    void loadContent();

    // Builds `hard` for the platform ("Linux", "Android", "iPhone OS", ...) from the code and the content
    // files data/constants and data/config.
    void loadHard(std::string_view platformName);

    // One error line ("DATA: ..."), through the engine's log.
    void print(std::string_view line) const;

  private:
    void keepCorrupt(const std::filesystem::path& path, std::string_view why) const;
};

// Copies what the save keeps of an episode's content into its episode record: "discovery" (a line, or
// empty), and "summary" (as "rawSummary"), "choiceSummary" and "chosenText" (lists, or empty). The one rule
// for a new game, an episode's start and the scene switch.
void copyEpisodeContent(nlohmann::json& record, const nlohmann::json& content);

// Names of the documents files.
inline constexpr std::string_view kSettingsFile = "settings";
inline constexpr std::string_view kSaveFile = "save";
inline constexpr std::string_view kCopyFile = "copy";

} // namespace core
