#pragma once
// The asset manifest: loading the hand-written list, expanding its "each" entries, and adding what
// the written content asks for (portrait variants, pictures, sounds, loops, music, log icons).

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

// Names the content uses, gathered from every script line of content/data.
struct ContentNames
{
    std::set<std::string> pictures, sounds, loops, music, portraits, logIcons;
    std::set<std::pair<std::string, std::string>> tags; // character key, variant
};

// Replaces "{var}" in every string of a JSON value.
nlohmann::json substitute(const nlohmann::json& v, const std::map<std::string, std::string>& vars);

// Expands "each" entries into one entry per combination of their lists.
std::vector<nlohmann::json> expand(const nlohmann::json& entries);

// Every .json file of a folder, sorted by name, parsed (invalid ones are reported and left out).
std::vector<std::pair<std::string, nlohmann::json>> readJsonFolder(const std::string& dir);

// Walks every string of every JSON file under dataDir and collects the names its command groups use.
ContentNames scanContent(const std::string& dataDir);

// Splits one script line into its command groups (the text between braces or square brackets), after
// the delay shorthands and the "}{" merge, the way the text object reads them.
std::vector<std::string> commandGroups(const std::string& line);

// The name a selection banner's plate shows for its stem ("NANO1" shows "BOSON"): the upper-case key of the
// character whose key is the stem in lower case, or of the character whose "banners" list holds the stem.
// Empty when no character of the table names it.
std::string bannerName(const nlohmann::json& characters, const std::string& stem);

// Reads every art-notes file: {"pictures": {name: description}, "ships", "sounds", "music"}.
nlohmann::json loadNotes(const std::string& notesDir);

} // namespace assetgen
