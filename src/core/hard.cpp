/*
 * Gathers the run's constants: tables built into the code, plus what can be read from the decoded
 * constants and config documents. makeHard fills one Hard from top to bottom and hands the same
 * problem list to each reader, so a bad entry costs only itself and a line to print. The readers
 * for portraits and lists expect an object, which makeHard checks before calling them.
 */
#include "core/hard.hpp"

#include "core/version.hpp"

namespace core {

namespace {

using Json = nlohmann::json;

// Apple's identifiers are ours to name; position i of both lists is the same achievement.
const std::vector<std::string> kAppleAchievements = {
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

// Components run from 0 to 1. The numbered sarge entries step from near grey to the full green:
// red falls through 0.78, 0.77, 0.75, 0.69 and 0.58 to 0.34 while green stays at 0.8.
const std::map<std::string, Colour> kColors = {
    {"anti", {0.88, 0.3, 0.85}},    {"antidata", {0.9, 0.31, 0.87}},
    {"black", {0, 0, 0}},           {"ebuishi", {1, 1, 1}},
    {"ein", {0.77, 0.8, 0.8}},      {"god", {0.98, 0.74, 1}},
    {"gold", {0.75, 0.75, 0.2}},    {"kaking", {1, 1, 1}},
    {"lacie", {0.62, 0.8, 0.84}},   {"laciefake", {0.62, 0.8, 0.84}},
    {"lcd", {0.9, 0.9, 0.7}},       {"null", {0.97, 0.76, 0.09}},
    {"rosie", {1, 0.35, 0.4}},      {"sarge-5", {0.78, 0.8, 0.78}},
    {"sarge-4", {0.77, 0.8, 0.77}}, {"sarge-3", {0.75, 0.8, 0.75}},
    {"sarge-2", {0.69, 0.8, 0.7}},  {"sarge-1", {0.58, 0.8, 0.6}},
    {"sarge", {0.34, 0.8, 0.39}},   {"white", {1, 1, 1}},
    {"yellow", {1, 1, 0}},
};

// The platform's name for each of the game's faces. Every one ships in the resource tree's fonts/
// (CodersCrux.ttf, QuicksandBold.ttf, QuicksandBook.ttf, VegurBold.otf); Apple systems know them by their
// PostScript names, the others by their family names, and the engine finds either.
const std::map<std::string, std::map<std::string, std::string>> kFonts = {
    {"apple",
     {{"Coder's Crux", "CodersCrux"},
      {"Quicksand Bold", "Quicksand-Bold"},
      {"Quicksand Book", "Quicksand-Book"},
      {"Vegur Bold", "Vegur-Bold"}}},
    {"other",
     {{"Coder's Crux", "Coder's Crux"},
      {"Quicksand Bold", "Quicksand Bold"},
      {"Quicksand Book", "Quicksand Book"},
      {"Vegur Bold", "Vegur Bold"}}},
};

// A first launch plays with every kind of sound on; high contrast stays absent until chosen.
Json defaultSettings()
{
    // Sound::fullVolume counts an absent key as off, so all three kinds must be written out as
    // true to be heard.
    return Json{{"music", true}, {"sound", true}, {"voice", true}, {"flags", Json::object()}};
}

// Copies one table of string lists into the given map. An absent key is no fault and adds no
// problem line; a wrong type does.
void readLists(const Json& from, std::string_view key, std::map<std::string, std::vector<std::string>>& into,
               std::vector<std::string>& problems)
{
    auto it = from.find(key);
    if (it == from.end())
        return;
    if (!it->is_object()) {
        problems.push_back("DATA: \"" + std::string(key) + "\" of data/constants is not a table; it stays empty.");
        return;
    }
    for (const auto& [name, list] : it->items()) {
        if (!list.is_array()) {
            problems.push_back("DATA: \"" + std::string(key) + "\" entry \"" + name +
                               "\" of data/constants is not a list; skipped.");
            continue;
        }
        // Elements that are not strings are dropped without a problem line: ["a", 3, "b"] becomes
        // two lines. A list with no strings at all still makes an entry, with an empty vector.
        std::vector<std::string> lines;
        for (const auto& line : list)
            if (line.is_string())
                lines.push_back(line.get<std::string>());
        into[name] = std::move(lines);
    }
}

void readPortraits(const Json& from, std::map<std::string, PortraitOffset>& into, std::vector<std::string>& problems)
{
    auto it = from.find("portraitOffsets");
    if (it == from.end())
        return;
    if (!it->is_object()) {
        problems.push_back("DATA: \"portraitOffsets\" of data/constants is not a table; it stays empty.");
        return;
    }
    for (const auto& item : it->items()) {
        // Named, not bound: clang 14's lambdas cannot capture a structured binding.
        const std::string& name = item.key();
        const auto& value = item.value();
        // {"x": 0, "y": 60, "scale": 0.6}; a missing part keeps its neutral value
        if (!value.is_object()) {
            problems.push_back("DATA: portrait offset \"" + name + "\" of data/constants is not a table; skipped.");
            continue;
        }
        // Starts from the neutral offset, and each part overwrites its own field only if it is a
        // number. {"y": 60} therefore gives x 0, y 60 and scale 1.
        PortraitOffset offset;
        auto part = [&](const char* key, double& into) {
            auto p = value.find(key);
            if (p != value.end() && p->is_number())
                into = p->get<double>();
        };
        part("x", offset.x);
        part("y", offset.y);
        part("scale", offset.scale);
        into[name] = offset;
    }
}

// Returns either exactly kAchievementCount identifiers or none. The list runs parallel to the
// Apple one, so a list of another length could pair an identifier with the wrong achievement.
std::vector<std::string> readGoogleIds(const Json& config, std::vector<std::string>& problems)
{
    // Stays null unless config, its "achievements" and the "google" entry below it are all there.
    // That case ends in the count check as 0 identifiers and is reported like a list of the wrong
    // length.
    const Json* list = nullptr;
    if (config.is_object()) {
        auto a = config.find("achievements");
        if (a != config.end() && a->is_object()) {
            auto g = a->find("google");
            if (g != a->end())
                list = &*g;
        }
    }
    // An element that is not a string becomes an empty one instead of being skipped, which keeps
    // the later identifiers at their positions and the count unchanged.
    std::vector<std::string> ids;
    if (list && list->is_array())
        for (const auto& id : *list)
            ids.push_back(id.is_string() ? id.get<std::string>() : std::string());
    if (ids.size() != kAchievementCount) {
        problems.push_back("DATA: data/config holds " + std::to_string(ids.size()) +
                           " google achievement identifiers instead of 42; the google list stays empty.");
        ids.clear();
    }
    return ids;
}

} // namespace

Json Hard::colorsJson() const
{
    // Starting from an object makes an empty table come out as {} and not null. Each colour is
    // three plain numbers without alpha, the form tagColour in gfx.cpp accepts.
    Json out = Json::object();
    for (const auto& [name, c] : colors)
        out[name] = Json::array({c.r, c.g, c.b});
    return out;
}

Colour Hard::color(std::string_view name) const
{
    // A lookup with find() never adds an entry. The fallback is a default Colour, 1 in every
    // component, so a caller cannot tell an unknown name from "white".
    auto it = colors.find(std::string(name));
    return it == colors.end() ? Colour{} : it->second;
}

Hard makeHard(std::string_view platformName, const Json& constants, const Json& config,
              std::vector<std::string>& problems)
{
    Hard hard;
    hard.achievements["apple"] = kAppleAchievements;
    hard.achievements["google"] = readGoogleIds(config, problems);
    hard.colors = kColors;
    // Any other name, "Android" and "Linux" included, counts as "other". The text correction on
    // the next line depends on this result, so the order matters: 0 for "apple", -4 for the rest.
    hard.system = (platformName == "Mac OS X" || platformName == "iPhone OS") ? "apple" : "other";
    hard.textFixY = hard.system == "apple" ? 0 : -4;
    hard.fonts = kFonts;
    hard.defaultSettings = defaultSettings();
    hard.version = kVersion;
    if (config.is_object()) {
        auto debug = config.find("debug");
        // Only a real boolean true switches this on; 1 or "true" leaves it off, without a problem
        // line.
        hard.debug = debug != config.end() && debug->is_boolean() && debug->get<bool>();
    }
    // Null stands for a missing file and passes silently. Any other value that is not an object is
    // reported once, and the three story tables stay empty.
    if (constants.is_object()) {
        readPortraits(constants, hard.portraitOffsets, problems);
        readLists(constants, "discoveries", hard.discoveries, problems);
        readLists(constants, "notifications", hard.notifications, problems);
    } else if (!constants.is_null()) {
        problems.push_back("DATA: data/constants is not a table; portraits, discoveries and notifications stay empty.");
    }
    return hard;
}

} // namespace core
