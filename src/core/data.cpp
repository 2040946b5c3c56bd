/*
 * Loads, checks, mends and writes the JSON documents behind the game: the player's files in the
 * documents directory and the content files in the resources. Reads go through load, which turns a
 * failure into one line and an empty result, and has a player's undecodable file set aside before
 * a later write can replace it. freshState holds the layout of a new save: init writes it out, and
 * mendTypes measures a loaded state against it. Both take the colours and version from `hard`, so
 * loadHard belongs before them.
 */
#include "core/data.hpp"

#include <cstdio>
#include <system_error>

#include "core/fields.hpp"
#include "engine/log.hpp"
#include "engine/platform/files.hpp"

namespace core {

namespace {

namespace fs = std::filesystem;

// The crew counted in `stats`; laciefake and lacie2 count as lacie.
constexpr const char* kCrewStats[] = {"ein",   "rosie", "sarge", "lacie", "null",  "kaking", "ebuishi", "nano0",
                                      "nano1", "nano2", "nano3", "nano4", "apexA", "apexP",  "apexE",   "apexX"};

std::string fileName(std::string_view name)
{
    std::string file(name);
    file += ".json";
    return file;
}

// A lines-free log for the engine's writers, so the store prints its own one line instead.
engine::Log& quietLog()
{
    // Built on the first call and shared by save and init from then on.
    static engine::Log quiet = [] {
        engine::Log log;
        log.setSink([](std::string_view) {});
        return log;
    }();
    return quiet;
}

Json freshState(const Data& data)
{
    // Read once, so that `time` and `realTime` of the new episode start equal.
    std::int64_t now = data.now();
    Json stats = Json::object();
    for (const char* crew : kCrewStats)
        stats[crew] = 0;
    stats["hull"] = 100;
    stats["fuel"] = 100;
    stats["changeHull"] = 0;
    stats["changeFuel"] = 0;
    stats["episodesToday"] = 0;

    // A braced list of pairs that each begin with a string becomes a JSON table, so the name must
    // stay first in each entry. The kind of each value matters beyond a new game: mendKinds
    // replaces a loaded field whose kind differs from the one given here.
    return Json{
        {"achievements", Json::object()},
        {"chatter", {{"played", Json::object()}, {"next", 5000}}},
        {"choices", Json::object()},
        {"choices_strict", Json::object()},
        {"colors", data.hard.colorsJson()},
        {"discoveries", Json::array()},
        {"episode",
         {{"flag", "s1e1"},
          {"rawFlag", "s1e1"},
          {"seasonNumber", 1},
          {"episodeNumber", 1},
          {"sceneNumber", 1},
          {"summary", ""},
          {"time", now},
          {"realTime", now},
          {"today", data.weekday()},
          {"episodesToday", 0},
          {"bonusTime", 0},
          {"discovery", ""},
          {"rawSummary", Json::array()},
          {"choiceSummary", Json::array()},
          {"chosenText", Json::array()}}},
        {"flags", {{"ein", true}, {"rosie", true}, {"sarge", true}, {"lacie", true}}},
        {"minigame",
         {{"zizizOzod", {{"asteroids", 0}, {"combo", 0}, {"maxCombo", 0}}},
          {"zerUdav", {{"combo", 0}, {"maxCombo", 0}}},
          {"ruzevuDuze", {{"cans", 0}, {"combo", 0}, {"maxCombo", 0}, {"maxLevel", 0}}}}},
        {"phoneos", Json::object()},
        {"phoneos2", Json::object()},
        {"phoneos3", Json::object()},
        {"readData", Json::object()},
        {"stats", stats},
        {"unlocked", Json::object()},
        {"version", data.hard.version},
    };
}

void report(const Data& data, const Problems& problems)
{
    for (const auto& line : problems)
        data.print(line);
}

} // namespace

void Data::print(std::string_view line) const
{
    if (log) {
        log->error(line);
        return;
    }
    std::string text(line);
    text += '\n';
    // Written by length, not as a format, so a percent sign in a file name prints as it is.
    std::fwrite(text.data(), 1, text.size(), stdout);
}

std::optional<Json> Data::load(std::string_view name, Dir dir)
{
    // Stays empty when the store has no `files`; the disk is then left alone and the call ends in
    // the failure line below.
    fs::path path;
    if (files) {
        std::string file = fileName(name);
        path = dir == Dir::documents ? files->documentPath(file) : files->resourcePath(file);
    }
    std::error_code error;
    if (dir == Dir::documents && !path.empty()) {
        // A folder, a device or a dangling link where the player's file belongs: keep it aside too.
        const auto type = fs::status(path, error).type();
        // status follows a link and symlink_status does not, so a link whose target is gone gives
        // not_found from the first and symlink from the second. A file that simply is not there
        // gives not_found from both and goes on to the read.
        const bool dangling =
            type == fs::file_type::not_found && fs::symlink_status(path, error).type() == fs::file_type::symlink;
        if (dangling || (type != fs::file_type::not_found && type != fs::file_type::regular)) {
            keepCorrupt(path, "is not a file");
            return std::nullopt;
        }
    }
    std::optional<std::string> bytes;
    if (!path.empty())
        bytes = engine::platform::readFile(path);
    if (!bytes) {
        std::string line = "DATA: DATA.LOAD() Failed to load file \"" + std::string(name) + "\".";
        // A player's file that is not there yet (a first launch, no copy before a season ends) is normal;
        // only a missing resource counts as an error.
        if (dir == Dir::documents && log && !path.empty() && !fs::exists(path, error))
            log->info(line);
        else
            print(line);
        return std::nullopt;
    }
    std::string why;
    auto value = engine::platform::parseJsonBounded(*bytes, why,
                                                    dir == Dir::documents ? engine::platform::kMaxPlayerFileBytes
                                                                          : engine::platform::kMaxContentFileBytes);
    if (value)
        return value;

    // Resources are read-only, so a bad one is only named and nothing is moved aside.
    if (dir == Dir::resources) {
        // The reason is matched by its exact text: this one is printed as "is not JSON", any other
        // as the parser worded it. If the parser's text changes, this one must change with it.
        const bool decoded = why != "could not be decoded";
        print("DATA: DATA.LOAD() Could not decode file \"" + std::string(name) + "\"; it " +
              (decoded ? why : std::string("is not JSON")) + ".");
        return std::nullopt;
    }
    keepCorrupt(path, why);
    return std::nullopt;
}

void Data::keepCorrupt(const fs::path& path, std::string_view why) const
{
    // The player's own file: keep what is there before anything replaces it.
    engine::Log lines;
    // keepAside reports to an engine log; this local one hands each line to print, so the lines
    // still reach standard output when the store has no log of its own.
    lines.setSink([this](std::string_view line) { print(line); });
    engine::platform::keepAside(path, why, now(), lines, "DATA");
}

std::optional<Json> Data::loadTable(std::string_view name)
{
    auto value = load(name);
    // An empty result passes straight through, because load has already printed its line and kept
    // what had to be kept. A file holding [] or 5 decodes well and is caught only below.
    if (!value || value->is_object())
        return value;
    if (files)
        keepCorrupt(files->documentPath(fileName(name)), "holds no table");
    return std::nullopt;
}

bool Data::save(Json& value, std::string_view name)
{
    // `state` is null until start-up fills it, so a save made too early is refused here instead of
    // replacing the player's file with null.
    if (!value.is_object()) {
        print("DATA: Parameter passed to DATA.SAVE() was not a table.");
        return false;
    }
    // Set in the caller's own value, which therefore keeps the new `_time` even when the write
    // fails.
    value["_time"] = now();
    fs::path path = files ? files->documentPath(fileName(name)) : fs::path();
    if (path.empty() || !engine::platform::writeJsonAtomic(path, value, quietLog(), "DATA")) {
        std::string shown = path.empty() ? fileName(name) : path.string();
        print("DATA: DATA.SAVE() failed to write file \"" + shown + "\".");
        return false;
    }
    return true;
}

void copyEpisodeContent(Json& record, const Json& content)
{
    const Json& discovery = field(content, "discovery");
    record["discovery"] = discovery.is_string() ? discovery : Json("");
    // The content's summary list goes under another name because the record's own `summary` is a
    // string. A missing list is written as an empty one, so no lines of the previous episode stay
    // behind in the record.
    for (auto [from, to] : {std::pair{"summary", "rawSummary"}, std::pair{"choiceSummary", "choiceSummary"},
                            std::pair{"chosenText", "chosenText"}}) {
        const Json& lines = field(content, from);
        record[to] = lines.is_array() ? lines : Json::array();
    }
}

void Data::init()
{
    // Built beside the current state, which is still needed below for the tables that survive.
    Json fresh = freshState(*this);

    // The first episode's content the save keeps a copy of.
    std::string first = rawFlag(fresh);
    // When the content cannot be loaded, the record keeps the empty lists of freshState and the
    // new game still starts.
    if (auto content = load("data/" + first, Dir::resources); content && content->is_object())
        copyEpisodeContent(fresh["episode"], *content);

    // What a new game never takes away: achievements, minigame records, unlocked entries, read marks.
    for (const char* kept : {"achievements", "minigame", "unlocked", "readData"}) {
        // With a null state, or a field that is no table, the fresh value stays. A table that
        // survives replaces the fresh one whole; the two are not merged.
        const Json& old = field(state, kept);
        if (old.is_object())
            fresh[kept] = old;
    }

    fs::path path = files ? files->documentPath(fileName(kSaveFile)) : fs::path();
    if (path.empty() || !engine::platform::writeJsonAtomic(path, fresh, quietLog(), "DATA")) {
        print("DATA: DATA.INIT() failed to write file \"" + (path.empty() ? std::string("save.json") : path.string()) +
              "\"; the game goes on with the state it had.");
        return;
    }
    // Replaced only after the write has succeeded, so memory never runs ahead of the file with a
    // new game that was not stored.
    state = std::move(fresh);
}

namespace {

// Kinds of JSON value that stand in for each other: any number for a number, any table for a table.
bool sameKind(const Json& a, const Json& b)
{
    // The JSON library has separate types for signed, unsigned and floating numbers. Comparing
    // types alone would reset a hull of 87.5 because the fresh value is the integer 100.
    if (a.is_number() || b.is_number())
        return a.is_number() && b.is_number();
    return a.type() == b.type();
}

// Replaces every value of `state` whose kind differs from the fresh layout's, and adds what is missing,
// down to `depth` levels of tables. Names go into `mended` as "stats.hull".
void mendKinds(Json& state, const Json& fresh, int depth, const std::string& prefix, std::vector<std::string>& mended)
{
    // Walks the fresh layout, not the state, so keys known only to the state are never visited and
    // survive.
    for (const auto& [key, value] : fresh.items()) {
        auto it = state.find(key);
        if (it == state.end()) {
            // Added without an entry in `mended`, so a field that was merely absent causes no
            // printed line.
            state[key] = value;
            continue;
        }
        if (!sameKind(*it, value)) {
            mended.push_back(prefix + key);
            *it = value;
            // The fresh value came in whole, so there is nothing below it left to check.
            continue;
        }
        // Flags, colours and records are keyed by the story; only their own form is checked.
        if (depth > 1 && value.is_object() && key != "flags" && key != "colors")
            mendKinds(*it, value, depth - 1, prefix + key + ".", mended);
    }
}

} // namespace

void Data::mendTypes()
{
    // A null state means there is no save to mend; making one is the work of init.
    if (!state.is_object())
        return;
    Json fresh = freshState(*this);
    std::vector<std::string> mended;
    // Three levels reach the deepest fields of the layout: minigame, then zizizOzod, then combo.
    mendKinds(state, fresh, 3, "", mended);
    // Choice records must be tables of scene keys.
    for (const char* records : {"choices", "choices_strict"}) {
        // mendKinds has just made sure that both records exist and are tables, so this lookup adds
        // nothing and the loop meets real keys. It has to stay after that call.
        Json& table = state[records];
        for (auto it = table.begin(); it != table.end();) {
            if (it->is_object()) {
                ++it;
                continue;
            }
            // The key is read before the erase, which invalidates this iterator; the loop goes on
            // from the one erase returns.
            mended.push_back(std::string(records) + "." + it.key());
            it = table.erase(it);
        }
    }
    if (mended.empty())
        return;
    std::string names;
    for (const auto& name : mended)
        names += (names.empty() ? "" : ", ") + name;
    print("DATA: save.json held fields of the wrong form (" + names + "); they start fresh.");
}

std::optional<Episode> Data::loadEpisode(std::string_view rawFlag)
{
    std::string name = "data/" + std::string(rawFlag);
    auto value = load(name, Dir::resources);
    if (!value)
        return std::nullopt;
    Problems problems;
    auto episode = parseEpisode(*value, name, problems);
    // Reported whether or not an episode came out, so the faults of a rejected file are seen too.
    report(*this, problems);
    return episode;
}

void Data::loadContent()
{
    auto read = [&](const char* name, auto parse) {
        auto value = load(name, Dir::resources);
        Problems problems;
        // A file that failed to load is parsed as null, which gives the table in its parser's
        // empty form.
        auto parsed = parse(value ? *value : Json(), name, problems);
        // After a failed load the parser's complaints about null are dropped, since load has
        // already printed the real cause.
        if (value)
            report(*this, problems);
        return parsed;
    };
    greetings = read("data/greetings", parseGreetings);
    chatter = read("data/chatter", parseChatter);
    unlockables = read("data/unlockables", parseUnlockables);
    shop = read("data/shop", parseShop);
}

void Data::loadHard(std::string_view platformName)
{
    auto constants = load("data/constants", Dir::resources);
    auto config = load("data/config", Dir::resources);
    Problems problems;
    // Either file may be absent: makeHard still runs, with null in its place, and its problems are
    // reported in that case too.
    hard = makeHard(platformName, constants ? *constants : Json(), config ? *config : Json(), problems);
    report(*this, problems);
}

} // namespace core
