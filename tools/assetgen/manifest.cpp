/*
 * Turns hand-written asset entries into concrete ones and gathers the asset names that written
 * content refers to. For the entries, expand multiplies each template and passes every combination
 * to substitute. For the content, scanContent walks the strings of parsed JSON files, and
 * commandGroups cuts each string into groups that are sorted into the sets of ContentNames. Both
 * scanContent and loadNotes read through readJsonFolder, whose sorted order makes their results
 * repeatable. The functions share no state; everything travels through arguments and return
 * values.
 */
#include "manifest.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace fs = std::filesystem;
using nlohmann::json;

namespace assetgen {

// Works recursively and returns a new value, leaving the input untouched. Object keys are copied
// as they are; only values are substituted.
json substitute(const json& v, const std::map<std::string, std::string>& vars)
{
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        for (const auto& [k, val] : vars) {
            std::string key = "{" + k + "}";
            // The search resumes after the inserted text, so a value that contains its own
            // placeholder can't loop forever. Variables run in key order, so a value that brings
            // in the placeholder of a later key is still replaced.
            for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + val.size()))
                s.replace(at, key.size(), val);
        }
        return s;
    }
    if (v.is_object()) {
        json out = json::object();
        for (auto it = v.begin(); it != v.end(); ++it)
            out[it.key()] = substitute(it.value(), vars);
        return out;
    }
    if (v.is_array()) {
        json out = json::array();
        for (const auto& e : v)
            out.push_back(substitute(e, vars));
        return out;
    }
    return v;
}

// Lists of 2 and 3 values give 6 entries, with the last key varying fastest. An empty list gives
// no entry at all, while an empty "each" object gives one. Entries without "each" pass through
// unchanged, in their place.
std::vector<json> expand(const json& entries)
{
    std::vector<json> out;
    for (const auto& e : entries) {
        if (!e.contains("each")) {
            out.push_back(e);
            continue;
        }
        std::vector<std::pair<std::string, std::vector<std::string>>> lists;
        for (auto it = e["each"].begin(); it != e["each"].end(); ++it)
            lists.emplace_back(it.key(), it.value().get<std::vector<std::string>>());
        json base = e;
        base.erase("each");
        std::map<std::string, std::string> vars;
        // Depth i fixes one value of list i. Each level overwrites its own variable, so at the
        // bottom vars holds exactly one value per list.
        std::function<void(size_t)> walk = [&](size_t i) {
            if (i == lists.size()) {
                out.push_back(substitute(base, vars));
                return;
            }
            for (const auto& v : lists[i].second) {
                vars[lists[i].first] = v;
                walk(i + 1);
            }
        };
        walk(0);
    }
    return out;
}

// For example, "Hi^{sound x}" becomes "Hi{delay slow}{sound x}", then "Hi{delay slow, sound x}",
// and yields the single group "delay slow, sound x". Shorthands must be expanded before the merge
// so that they join the groups next to them.
std::vector<std::string> commandGroups(const std::string& raw)
{
    std::string line;
    for (char c : raw) {
        if (c == '@')
            line += "{delay verySlow}";
        else if (c == '^')
            line += "{delay slow}";
        else if (c == '_')
            line += "{delay normal}";
        else
            line += c;
    }
    for (size_t at = line.find("}{"); at != std::string::npos; at = line.find("}{", at))
        line.replace(at, 2, ", ");
    std::vector<std::string> groups;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '{' && line[i] != '[')
            continue;
        size_t j = i + 1;
        // Either closing sign ends either opening sign. A second "{" stops the search too, and
        // since i stays on the first one, the outer loop can still start a group at the second.
        while (j < line.size() && line[j] != '}' && line[j] != ']' && line[j] != '{')
            ++j;
        if (j >= line.size() || line[j] == '{')
            continue; // unbalanced: the checker reports it
        groups.push_back(line.substr(i + 1, j - i - 1));
        i = j;
    }
    return groups;
}

namespace {

// Returns at least one piece, even for an empty string, which is why scanLine may read words[0]
// unchecked. The separator must not be empty, or the search would never advance.
std::vector<std::string> split(const std::string& s, const std::string& sep)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at = s.find(sep); at != std::string::npos; at = s.find(sep, start)) {
        out.push_back(s.substr(start, at - start));
        start = at + sep.size();
    }
    out.push_back(s.substr(start));
    return out;
}

// Sorts each command by its first word and looks only at the first argument. A command that fails
// its own condition, such as "picture off", falls through to the last branch and lands in tags, as
// does "delay slow".
void scanLine(const std::string& line, ContentNames& names)
{
    for (const auto& group : commandGroups(line)) {
        for (const auto& command : split(group, ", ")) {
            auto words = split(command, " ");
            const std::string& name = words[0];
            std::string arg = words.size() > 1 ? words[1] : "";
            if (name == "picture" && !arg.empty() && arg != "off")
                names.pictures.insert(arg);
            else if (name == "sound" && !arg.empty() && arg.find("fadeOut") == std::string::npos &&
                     arg.find("fadeSound") == std::string::npos && arg.find("fadeVoice") == std::string::npos &&
                     arg.find("reset") == std::string::npos)
                names.sounds.insert(arg);
            else if (name == "loop" && !arg.empty())
                names.loops.insert(arg[0] == '-' ? arg.substr(1) : arg);
            else if (name == "music" && !arg.empty() && arg != "stop")
                names.music.insert(arg);
            else if (name == "portrait" && !arg.empty())
                names.portraits.insert(arg);
            else if (name == "explosion" && arg.find('p') != std::string::npos)
                names.pictures.insert("explosion");
            else if (!name.empty())
                names.tags.insert({name, arg});
        }
    }
}

// Iterating a JSON object yields its values, so text in keys is not scanned.
void scanValue(const json& v, ContentNames& names)
{
    if (v.is_string())
        scanLine(v.get<std::string>(), names);
    else if (v.is_structured())
        for (const auto& e : v)
            scanValue(e, names);
}

} // namespace

std::vector<std::pair<std::string, json>> readJsonFolder(const std::string& dir)
{
    std::vector<std::pair<std::string, json>> out;
    // With an error code, a missing or unopenable folder gives an empty result instead of an
    // exception.
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return out;
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(dir, ec))
        if (f.path().extension() == ".json")
            files.push_back(f.path());
    // Directory iteration has no defined order; loadNotes depends on this sort to decide which
    // file wins.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f);
        // With exceptions turned off, a parse failure comes back as a discarded value, tested
        // below.
        json doc = json::parse(in, nullptr, false);
        if (doc.is_discarded())
            std::fprintf(stderr, "ASSETGEN: %s is not valid JSON; skipped\n", f.string().c_str());
        else
            out.emplace_back(f.filename().string(), std::move(doc));
    }
    return out;
}

ContentNames scanContent(const std::string& dataDir)
{
    ContentNames names;
    for (const auto& [file, doc] : readJsonFolder(dataDir)) {
        scanValue(doc, names);
        // Icons are plain field values rather than commands, so the scan above can't pick them up
        // as icons.
        if (file == "unlockables.json" && doc.is_array())
            for (const auto& e : doc)
                if (e.is_object() && e.contains("icon") && e["icon"].is_string() &&
                    !e["icon"].get<std::string>().empty())
                    names.logIcons.insert(e["icon"].get<std::string>());
    }
    return names;
}

json loadNotes(const std::string& notesDir)
{
    // All four kinds exist from the start, so callers find an object for each even when no file
    // mentions it.
    json notes = {
        {"pictures", json::object()}, {"ships", json::object()}, {"sounds", json::object()}, {"music", json::object()}};
    for (const auto& [file, doc] : readJsonFolder(notesDir)) {
        if (!doc.is_object())
            continue;
        // The first file in name order to describe a name wins; later duplicates and non-string
        // descriptions are ignored.
        for (const char* kind : {"pictures", "ships", "sounds", "music"})
            if (doc.contains(kind) && doc[kind].is_object())
                for (auto it = doc[kind].begin(); it != doc[kind].end(); ++it)
                    if (it.value().is_string() && !notes[kind].contains(it.key()))
                        notes[kind][it.key()] = it.value();
    }
    return notes;
}

// The stem is compared as given, so it must already be upper case to match a key. The first
// character to claim it wins, whether by key or by its list.
std::string bannerName(const nlohmann::json& characters, const std::string& stem)
{
    auto upper = [](std::string s) {
        // The cast to unsigned char matters because toupper is undefined for negative values other
        // than EOF.
        for (auto& ch : s)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return s;
    };
    for (auto it = characters.begin(); it != characters.end(); ++it) {
        bool claimed = upper(it.key()) == stem;
        for (const auto& b : it.value().value("banners", nlohmann::json::array()))
            claimed = claimed || (b.is_string() && b.get<std::string>() == stem);
        if (claimed)
            return upper(it.key());
    }
    return "";
}

} // namespace assetgen
