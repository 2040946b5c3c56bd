/*
 * Converts save files of older layouts step by step, choosing the steps by the version stored in
 * the state. `fix` wraps the data store as `SaveFiles` and hands over to `fixFiles`, which loads
 * each file, backs it up, repairs it, writes it back and then reloads the state from disk. The
 * repairs work on the files, not on the state in memory, so changes to the state must be saved
 * before a step and read back after it. Each repair ends by writing its version, which keeps it
 * from running on the same save again.
 */
#include "progression/update.hpp"

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "engine/platform/files.hpp"
#include "progression/context.hpp"
#include "progression/records.hpp"
#include "progression/season.hpp"

namespace progression {

namespace {

// Compared field by field as numbers, so 2.10.0 is newer than 2.9.0, which a text comparison would
// get wrong.
struct Version
{
    long major = 0;
    long minor = 0;
    long patch = 0;
};

// Three whole numbers, each after a single separator ("2.9.0"); missing parts count as 0.
std::optional<Version> parseVersion(std::string_view text)
{
    std::array<long, 3> parts = {0, 0, 0};
    std::size_t found = 0;
    std::size_t at = 0;
    while (at < text.size() && found < parts.size()) {
        // Anything that is not a digit is passed over, so "v2.9" gives 2, 9, 0. Reading stops
        // after the third number.
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        long value = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
            value = value * 10 + (text[at++] - '0');
        parts[found++] = value;
    }
    // Text without a single digit is no version at all, rather than 0.0.0.
    if (found == 0)
        return std::nullopt;
    return Version{parts[0], parts[1], parts[2]};
}

std::string numberKey(std::size_t position)
{
    return std::to_string(position);
}

// Tables that old releases kept as lists (numeric keys) become objects with decimal-string keys.
void stringKeys(json& parent, std::string_view key)
{
    json* value = parent.is_object() && parent.contains(key) ? &parent[std::string(key)] : nullptr;
    // A table that is already an object is left alone, so calling this again does no harm.
    if (!value || !value->is_array())
        return;
    json keyed = json::object();
    for (std::size_t index = 0; index < value->size(); ++index) {
        // List index 0 becomes key "1" and holes are dropped: [true, null, true] turns into {"1":
        // true, "3": true}.
        if (!(*value)[index].is_null())
            keyed[numberKey(index + 1)] = (*value)[index];
    }
    *value = std::move(keyed);
}

// An old choice record was a list of up to five decisions; position p goes to scene key p - 1.
json rebuildRecord(const json& old)
{
    // The list ["ein", "rosie"] becomes {"0": "ein", "1": "rosie"}. Keys outside the five
    // positions are lost, and a second run would shift everything down once more, so a record may
    // pass through here only once. Input that is neither list nor object gives an empty record.
    json record = json::object();
    for (std::size_t position = 1; position <= 5; ++position) {
        const json* value = nullptr;
        if (old.is_array() && position <= old.size())
            value = &old[position - 1];
        else if (old.is_object())
            value = member(old, numberKey(position)); // a list written with holes decodes as an object
        if (value && !value->is_null())
            record[numberKey(position - 1)] = *value;
    }
    return record;
}

// Log cells 19 and 24 became the page arrows: entries 19 to 22 move up one, nothing is ever cleared.
void moveLogEntries(json& entries)
{
    if (!entries.is_object())
        return;
    // Runs downwards so that each entry moves once. Going upwards, a set 19 would set 20, which
    // would then set 21, and so on up to 23.
    for (int from = 22; from >= 19; --from) {
        if (isSet(entries, std::to_string(from)))
            entries[std::to_string(from + 1)] = true;
    }
    entries.erase("19");
    entries.erase("24");
}

// Runs before the backup is written, so the backup carries no episode content either.
void dropContent(json& file)
{
    if (json* episode = file.is_object() && file.contains("episode") ? &file["episode"] : nullptr) {
        if (episode->is_object())
            episode->erase("content");
    }
}

// The save's version, when it has one as text.
std::optional<std::string_view> versionOf(const json& state)
{
    const json* version = member(state, "version");
    if (!version || !version->is_string())
        return std::nullopt;
    // The view points into the string held by `state`, so it must be used before that state is
    // changed or replaced.
    return version->get_ref<const std::string&>();
}

std::string versionText(const json& state)
{
    const json* version = member(state, "version");
    if (!version)
        return "nil";
    return version->is_string() ? version->get<std::string>() : version->dump();
}

// The save comes first because `fixFiles` stops at the first file it cannot load.
const char* const kFiles[] = {"save", "copy"};

} // namespace

bool compare(std::optional<std::string_view> a, std::optional<std::string_view> b)
{
    if (!a || !b)
        return false;
    // `older` holds a and `newer` holds b, whichever is really older. Equal versions give false,
    // so a file already at a step's version does not go through it again.
    const auto older = parseVersion(*a);
    const auto newer = parseVersion(*b);
    if (!older || !newer)
        return false;
    if (older->major != newer->major)
        return older->major < newer->major;
    if (older->minor != newer->minor)
        return older->minor < newer->minor;
    return older->patch < newer->patch;
}

void repairTo200(json& file, json& settings)
{
    // These references stay valid while other keys are added to or erased from the same object,
    // since json keeps its objects in a std::map by default. Replacing the whole table would break
    // them.
    json& flags = table(file, "flags");
    json& settingsFlags = table(settings, "flags");
    if (isSet(flags, "firstContact"))
        settingsFlags["firstContact"] = true;
    if (isSet(flags, "s1e10"))
        flags["finishedSeason1"] = true;

    json& episode = table(file, "episode");
    // Makes `rawFlag` equal to `flag`. `mendRawFlag` looks for exactly this equality later.
    if (const json* flag = member(episode, "flag"); flag && !flag->is_null())
        episode["rawFlag"] = *flag;

    // The keys must be episode names or decimal strings before the lookups and the loop below use
    // them.
    stringKeys(file, "choices");
    json& choices = table(file, "choices");
    for (int n = 1; n <= 10; ++n) {
        const std::string name = episodeFlag(1, n);
        if (isSet(flags, name) && !member(choices, name))
            choices[name] = json::object();
    }
    // Only values are replaced, never keys, so the iteration is not disturbed.
    for (auto& [name, record] : choices.items())
        record = rebuildRecord(record);

    json& chatter = table(file, "chatter");
    stringKeys(chatter, "played");
    json played = json::object();
    for (const auto& [id, heard] : table(chatter, "played").items()) {
        // Keeps heard lines only and reduces each to true: {"3": 1, "4": false} becomes {"3":
        // true}.
        if (!heard.is_null() && heard != false)
            played[id] = true;
    }
    chatter["played"] = std::move(played);

    // ZizizOzod kept its totals among the crew statistics; a total the old save lacks starts at 0.
    json& stats = table(file, "stats");
    // Replaces the whole `minigame` table. The totals are copied, not moved, so they also remain
    // in `stats`.
    file["minigame"] = {
        {"zizizOzod",
         {{"asteroids", number(stats, "asteroids")},
          {"combo", number(stats, "combo")},
          {"maxCombo", number(stats, "maxCombo")}}},
        {"zerUdav", {{"combo", 0}, {"maxCombo", 0}}},
    };
    stats["null"] = 0;
    stats["kaking"] = 0;
    stats["episodesToday"] = number(episode, "episodesToday");

    file["colors"] = json::object(); // start-up fills it from the constants

    // Must come before `moveLogEntries`, which looks entries up by string key and does nothing on
    // a list.
    stringKeys(file, "unlocked");
    stringKeys(file, "readData");

    // Turns each episode flag into a `completed` mark on that episode's record. It has to follow
    // `rebuildRecord`, which would drop the mark, and precede the loop below that erases these
    // flags.
    for (int season = 1; season <= 2; ++season) {
        for (int n = 1; n <= 13; ++n) {
            const std::string name = episodeFlag(season, n);
            if (isSet(flags, name))
                table(choices, name)["completed"] = true;
        }
    }
    // A separate copy taken after the marks are set, so both tables start out equal and can then
    // differ.
    file["choices_strict"] = choices;

    moveLogEntries(table(file, "unlocked"));
    moveLogEntries(table(file, "readData"));

    episode.erase("content");
    for (const char* obsolete : {"volume", "powerup", "sound", "text"})
        file.erase(obsolete);
    for (const char* obsolete : {"toPlay", "block", "line", "chance"})
        chatter.erase(obsolete);
    for (const char* obsolete : {"endingData", "creditsRolling", "musicDoesntLoop", "menu", "disableMenu", "chattering",
                                 "saying", "suspended"})
        flags.erase(obsolete);
    for (int season = 1; season <= 2; ++season) {
        for (int n = 1; n <= 13; ++n)
            flags.erase(episodeFlag(season, n));
    }
    // Ends this step for the file, and still counts as older than 2.9.0, so the next step follows.
    file["version"] = "2.0.0";
}

// Writes zeros over whatever these keys held, so it must not run on a file that already has
// progress in them. The zeros matter: an achievement rule treats an absent value as not met, but
// reports a stored 0 as 0 percent.
void repairTo290(json& file)
{
    table(file, "minigame")["ruzevuDuze"] = {{"cans", 0}, {"combo", 0}, {"maxCombo", 0}, {"maxLevel", 0}};
    json& stats = table(file, "stats");
    for (const char* crew :
         {"ebuishi", "nano0", "nano1", "nano2", "nano3", "nano4", "apexA", "apexP", "apexE", "apexX"})
        stats[crew] = 0;
    file["version"] = "2.9.0";
}

// A save older than 2.0.0 goes through both steps, one between 2.0.0 and 2.9.0 only through the
// second, and one without a version text through neither.
void fixFiles(json& state, json& settings, SaveFiles& files)
{
    auto eachFile = [&](auto&& repair) {
        for (const char* name : kFiles) {
            auto file = files.load(name);
            if (!file || !file->is_object())
                break; // no save means no copy is touched either
            dropContent(*file);
            // Written before the repair, while the file still has its old layout.
            files.save(*file, std::string(name) + "_backup");
            repair(*file);
            files.save(*file, name);
            // `repairTo200` may have set flags in the settings, so they are saved along with each
            // file.
            files.save(settings, "settings");
        }
    };
    auto reload = [&] {
        // Without this the state would keep its old layout, and the next save would put it back
        // over the repaired file. If loading fails, the state stays as it is.
        if (auto reloaded = files.load("save"); reloaded && reloaded->is_object())
            state = std::move(*reloaded);
    };

    if (compare(versionOf(state), "2.0.0")) {
        files.print("Updating files from version " + versionText(state) + " to version 2.0.0");
        if (files.load("copy")) {
            // A copy means a season was finished before: the player is on a second playthrough.
            json& settingsFlags = table(settings, "flags");
            for (const char* flag : {"firstContact", "finishedSeason1", "newGamePlus"})
                settingsFlags[flag] = true;
            table(state, "flags")["newGamePlus"] = true;
            // The repair loads the save from disk, so the `newGamePlus` flag set just above would
            // be lost if it were not written first.
            files.save(state, "save");
            files.save(settings, "settings");
        }
        eachFile([&](json& file) { repairTo200(file, settings); });
        reload();
    }

    // Reads the version again from the reloaded state, which is how a save that has just reached
    // 2.0.0 continues here.
    if (compare(versionOf(state), "2.9.0")) {
        files.print("Updating files from version " + versionText(state) + " to version 2.9.0");
        eachFile([](json& file) { repairTo290(file); });
        reload();
    }
}

namespace {

// The documents directory through the data store.
class DocumentFiles final : public SaveFiles
{
  public:
    // Keeps only a reference, so the data store must outlive this object.
    explicit DocumentFiles(core::Data& data) : m_data(data) {}

    std::optional<json> load(std::string_view name) override { return loadIfPresent(m_data, name); }
    bool save(json& document, std::string_view name) override { return m_data.save(document, name); }
    void print(std::string_view line) override { printInfo(m_data, line); }

  private:
    core::Data& m_data;
};

// Old releases knew episodes without variants: a save standing in s2e4 names no content file. The
// episode order knows which version the player's decisions lead to.
void mendRawFlag(core::Data& data)
{
    json& episode = table(data.state, "episode");
    const json* raw = member(episode, "rawFlag");
    const json* flag = member(episode, "flag");
    // Goes on only when `rawFlag` is text equal to `flag` and no content file of that name exists.
    // A save that already names a loadable episode is not touched.
    if (!raw || !raw->is_string() || !flag || *raw != *flag || !data.files ||
        data.files->resourceExists("data/" + raw->get<std::string>() + ".json"))
        return;
    const auto found = season::findNext(data.state);
    if (!found)
        return;
    auto parts = season::splitRawFlag(found->rawFlag);
    // The result is taken only if it has a variant and belongs to the same season and episode as
    // `flag`. This can pick the variant, but cannot move the player to another episode.
    if (parts && !parts->variant.empty() && episodeFlag(parts->season, parts->episode) == *flag) {
        episode["rawFlag"] = found->rawFlag;
        data.saveState();
    }
}

} // namespace

void fix(core::Data& data)
{
    if (!data.state.is_object())
        return;
    // Must be read before `fixFiles`, which brings the version up to 2.9.0 and would make this
    // test false.
    const bool old = compare(versionOf(data.state), "2.9.0");
    DocumentFiles files(data);
    fixFiles(data.state, data.settings, files);
    if (old)
        mendRawFlag(data);
}

void fix(core::Game& game)
{
    fix(game.data);
}

} // namespace progression
