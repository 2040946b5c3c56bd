#include "story/contentCheck.hpp"

#include "core/content.hpp"
#include "core/crew.hpp"
#include "core/hard.hpp"
#include "core/utility.hpp"
#include "story/commands/commandList.hpp"
#include "story/commands/effects.hpp"
#include "story/commands/flow.hpp"
#include "story/commands/presentation.hpp"
#include "story/glyphs.hpp"
#include "story/markup.hpp"
#include "story/wrap.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace story {

namespace {

// The commands a script line may use, by the files that define them: presentation, story flow, choices,
// the shop, fades and effects, scene effects.
const std::set<std::string, std::less<>> kCommands = {"character",
                                                      "color",
                                                      "delay",
                                                      "voice",
                                                      "portrait",
                                                      "picture",
                                                      "center",
                                                      "flip",
                                                      "transform",
                                                      "sound",
                                                      "loop",
                                                      "music",
                                                      "mute",
                                                      "vibrate",
                                                      "wait",
                                                      "lock",
                                                      "flag",
                                                      "fuel",
                                                      "hull",
                                                      "connect",
                                                      "connectQuietly",
                                                      "disconnect",
                                                      "disconnectQuietly",
                                                      "eject",
                                                      "end",
                                                      "credits",
                                                      "finalPhoneOS",
                                                      "phoneos2",
                                                      "notify",
                                                      "choice",
                                                      "selection",
                                                      "shop",
                                                      "fade",
                                                      "fade2",
                                                      "specialFX",
                                                      "background",
                                                      "ship",
                                                      "rumble",
                                                      "explosion",
                                                      "alert",
                                                      "darkness",
                                                      "brightness",
                                                      "flicker",
                                                      "emergency",
                                                      "static"};

bool isCrewKey(std::string_view key)
{
    return core::crewByKey(key) != nullptr;
}

// Crew keys offered only while skipping: their confirmation shows no banner and speaks no chosen line.
bool skipModeOnly(std::string_view key)
{
    const core::CrewMember* crew = core::crewByKey(key);
    return crew && crew->skipModeOnly;
}

const std::set<std::string, std::less<>> kEffects = {
    "s3e2a",       "s3e2b",    "s3e2c",  "s3e2d",    "s3e10",     "kill",        "s3e10b",
    "s3e10c",      "s3e13a",   "s3e13b", "s3e13c",   "s3e13d",    "s3e13e",      "god",
    "commandLine", "builders", "sarge",  "oldEarth", "skipScene", "epilogueEIN", "epilogueROSIE"};

const std::map<std::string, std::set<std::string, std::less<>>, std::less<>> kArguments = {
    {"alert", {"on", "visualOff", "off"}},
    {"darkness", {"on", "off", "blink", ""}},
    {"brightness", {"fullscreen", "now", "black", "on", "off"}},
    {"emergency", {"on", "off"}},
    {"fade", {"out", "in"}},
    {"fade2", {"out", "in", "inFast", "fire"}},
    {"end", {"", "season2", "scene", "choice"}},
};

// Digits, optionally signed, optionally with a fraction: checked by hand, since std::regex recurses once
// per character and a line of 100,000 digits would take the checker's stack.
bool isNumber(std::string_view s, bool sign = false)
{
    if (sign && !s.empty() && (s[0] == '+' || s[0] == '-'))
        s.remove_prefix(1);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const std::size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view("0") : s.substr(point + 1);
    return !whole.empty() && !fraction.empty() && std::all_of(whole.begin(), whole.end(), digit) &&
           std::all_of(fraction.begin(), fraction.end(), digit);
}

// A number in an argument that the scene would not take (see kLargestScriptNumber), or "".
std::string oversizedNumber(std::string_view arg)
{
    for (std::size_t at = 0; at < arg.size();) {
        if (arg[at] < '0' || arg[at] > '9') {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < arg.size() && ((arg[at] >= '0' && arg[at] <= '9') || arg[at] == '.'))
            ++at;
        const std::string_view run = arg.substr(start, at - start);
        if (story::firstNumber(run))
            continue;
        return run.size() > 24 ? std::string(run.substr(0, 20)) + "... (" + std::to_string(run.size()) + " digits)"
                               : std::string(run);
    }
    return "";
}

std::vector<std::string> split(std::string_view s, char sep)
{
    return utility::splitString(s, std::string_view(&sep, 1));
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// What a script tells about how its scene goes on.
struct ScriptFacts
{
    bool choice = false, choiceBack = false, endScene = false, leaves = false, phone = false;
};

class Checker
{
  public:
    explicit Checker(fs::path root) : m_root(std::move(root)) {}

    ContentReport run();

  private:
    void problem(const std::string& where, const std::string& what)
    {
        m_report.problems.push_back("CONTENT: " + where + ": " + what);
    }
    bool exists(const std::string& rel) const { return fs::is_regular_file(m_root / rel); }
    // A manifest value that must be a file name or stem: the text, or nothing with a problem that says what
    // the manifest holds instead (a hand-edited or half-written manifest never stops the check).
    std::optional<std::string> manifestText(const json& value, const std::string& what)
    {
        if (value.is_string())
            return value.get<std::string>();
        problem("manifest.json", what + " is " + std::string(value.type_name()) + ", not a file name");
        return std::nullopt;
    }
    void need(const std::string& where, const std::string& rel, const std::string& what)
    {
        if (!exists(rel))
            problem(where, what + " needs " + rel + ", which is not in the resources");
    }
    std::optional<json> readJson(const std::string& rel);

    ScriptFacts checkScript(const core::Script& lines, const std::string& where);
    void checkLine(const std::string& line, const std::string& where, ScriptFacts& facts, bool last);
    void checkCommand(const Command& c, const std::string& where, ScriptFacts& facts, bool last);
    void checkEpisode(const std::string& flag, const json& value);
    void checkManifest();

    // A line the text window cannot show in its two lines at the desktop window's text scale.
    void checkFit(const MarkedLine& marked, const std::string& where);
    void loadFont();

    fs::path m_root;
    std::optional<FontDefinition> m_font; // the 1x definition of the text window's font
    json m_manifest = json::object();
    core::Hard m_hard;
    CommandList m_commandList = makeCommandList(); // whatever the game already runs counts as known too
    ContentReport m_report;
};

std::optional<json> Checker::readJson(const std::string& rel)
{
    std::ifstream in(m_root / rel);
    if (!in) {
        problem(rel, "cannot be read");
        return std::nullopt;
    }
    json v = json::parse(in, nullptr, false);
    if (v.is_discarded()) {
        problem(rel, "is not valid JSON");
        return std::nullopt;
    }
    ++m_report.files;
    return v;
}

void Checker::checkCommand(const Command& c, const std::string& where, ScriptFacts& facts, bool last)
{
    const std::string arg = c.argument.value_or("");
    const json& characters = m_manifest["characters"];
    if (characters.contains(c.name)) {
        const json& row = characters[c.name];
        if (row.is_object() && row.contains("portrait")) {
            if (const auto stem = manifestText(row["portrait"], "the portrait of " + c.name))
                need(where, "images/portraits/" + *stem + arg + ".png",
                     "the tag \"" + c.name + (arg.empty() ? "" : " " + arg) + "\"");
        } else if (!arg.empty())
            problem(where,
                    "the tag \"" + c.name + " " + arg + "\" has a variant, but " + c.name + " shows no portrait");
        return;
    }
    if (!kCommands.count(c.name) && !m_commandList.count(c.name)) {
        problem(where, "unknown command or character key \"" + c.name + "\"");
        return;
    }
    if (auto it = kArguments.find(c.name); it != kArguments.end() && !it->second.count(arg)) {
        problem(where, "\"" + c.name + "\" does not take \"" + arg + "\"");
        return;
    }
    const std::string& n = c.name;
    if (const std::string big = oversizedNumber(arg); !big.empty()) {
        problem(where, "\"" + n + "\" cannot take the number " + big + "; it is too large");
        return;
    }
    if (n == "picture" && !arg.empty() && arg != "off")
        need(where, "images/pictures/" + arg + ".png", "picture " + arg);
    else if (n == "portrait" && !arg.empty())
        need(where, "images/portraits/" + arg + ".png", "portrait " + arg);
    else if (n == "sound" && !arg.empty() && soundRequest(arg).kind == SoundRequest::Kind::play)
        need(where, arg.find('.') != std::string::npos ? arg : "audio/" + arg + ".mp3", "sound " + arg);
    else if (n == "loop") {
        std::string name = !arg.empty() && arg[0] == '-' ? arg.substr(1) : arg;
        if (name.empty())
            problem(where, "\"loop\" needs a sound name");
        else
            need(where, "audio/" + name + ".mp3", "loop " + name);
    } else if (n == "music" && arg != "stop") {
        if (arg.empty())
            problem(where, "\"music\" needs a track name or \"stop\"");
        else
            need(where, "audio/music/" + arg + ".mp3", "music " + arg);
    } else if (n == "voice" && !arg.empty())
        need(where, "audio/voices/" + arg + "1.wav", "voice " + arg);
    else if (n == "background") {
        if (arg.empty())
            problem(where, "\"background\" needs a backdrop name or a speed");
        else if (!backdropSpeed(arg)) {
            if (!backdrop(arg))
                problem(where, "backdrop \"" + arg + "\" is not in the backdrop table");
            else
                need(where, "images/backgrounds/" + arg + ".jpg", "backdrop " + arg);
        }
    } else if (n == "ship" && !arg.empty() && arg != "0") {
        if (!m_manifest["ships"].contains(arg))
            problem(where, "\"ship\" takes 0 to 6, not \"" + arg + "\"");
        else if (const auto stem = manifestText(m_manifest["ships"][arg], "ship " + arg)) {
            std::string base = "images/ships/" + *stem;
            if (!exists(base + ".png") && !exists(base + ".jpg"))
                problem(where, "ship " + arg + " needs " + base + ".png, which is not in the resources");
        }
    } else if (n == "explosion" && explosion(arg).picture)
        need(where, "images/pictures/explosion.png", "explosion with a picture");
    else if (n == "color" && !arg.empty() && !m_hard.colors.count(arg))
        problem(where, "colour \"" + arg + "\" is not in the colour table");
    else if (n == "delay" && !arg.empty() && arg != "verySlow" && arg != "slow" && arg != "normal" && !isNumber(arg))
        problem(where, "\"delay\" takes verySlow, slow, normal or a number, not \"" + arg + "\"");
    else if ((n == "wait" || n == "static") && !arg.empty() && !isNumber(arg))
        problem(where, "\"" + n + "\" takes a number of ms, not \"" + arg + "\"");
    else if ((n == "fuel" || n == "hull") && !isNumber(arg, true))
        problem(where, "\"" + n + "\" takes a signed number, not \"" + arg + "\"");
    else if (n == "connect" || n == "connectQuietly" || n == "disconnect" || n == "disconnectQuietly" || n == "eject") {
        for (const auto& key : split(arg, '/'))
            if (!isCrewKey(key))
                problem(where, "\"" + n + "\" names \"" + key + "\", which is not a crew key");
    } else if (n == "transform") {
        if (!transformPreset(arg) && split(arg, '/').size() != 8)
            problem(where, "\"transform\" takes a preset or eight fields joined by \"/\", not \"" + arg + "\"");
    } else if (n == "specialFX") {
        std::string effect = split(arg, '-')[0];
        if (!kEffects.count(effect))
            problem(where, "unknown effect \"" + effect + "\"");
    } else if (n == "flag" && arg.empty())
        problem(where, "\"flag\" needs a name");
    else if (n == "lock") {
        if (arg.empty())
            problem(where, "\"lock\" needs a condition");
        else if (auto decision = findSceneReference(arg, true)) {
            // Decisions are recorded in lower case and the test reads letters only, so "nano0" can never match.
            std::string value(decision->value);
            bool recordable = value == "all";
            for (const core::CrewMember& crew : core::kCrew)
                recordable = recordable ||
                             (value == crew.decision && crew.decision.find_first_of("0123456789") == std::string::npos);
            if (!recordable)
                problem(where, "the lock \"" + arg + "\" tests for \"" + value + "\", which no choice records");
        }
    }
    if (n == "choice") {
        facts.choice = true;
        facts.choiceBack = facts.choiceBack || arg == "back";
    }
    if (n == "end" && arg == "scene")
        facts.endScene = true;
    if (n == "phoneos2")
        facts.phone = true;
    if (leavesScene(n, c.argument, last))
        facts.leaves = true;
}

void Checker::checkLine(const std::string& line, const std::string& where, ScriptFacts& facts, bool last)
{
    ++m_report.lines;
    // Balance first: the parser reads an unclosed or nested group as text, which shows braces on screen.
    bool inGroup = false, reported = false;
    for (char c : line) {
        if (!inGroup && (c == '{' || c == '['))
            inGroup = true;
        else if (inGroup && (c == '}' || c == ']'))
            inGroup = false;
        else if (!reported && inGroup && c == '{') {
            problem(where, "a group opens inside another group");
            reported = true;
        } else if (!reported && !inGroup && (c == '}' || c == ']')) {
            problem(where, std::string("a \"") + c + "\" closes no group");
            reported = true;
        }
    }
    if (inGroup && !reported)
        problem(where, "a group is not closed");
    MarkedLine marked = parseMarkup(line);
    checkFit(marked, where);
    // A lock skips its line only from the speaker prefix or a line without visible text.
    size_t colon = marked.text.find(':');
    int prefixEnd = colon == std::string::npos ? 0 : static_cast<int>(colon) + 1;
    for (const auto& [position, group] : marked.commands)
        for (const auto& command : splitCommands(group)) {
            if (command.name == "lock" && !marked.text.empty() && position > prefixEnd)
                problem(where, "the lock \"" + command.argument.value_or("") +
                                   "\" stands after the speaker prefix, where it skips nothing");
            checkCommand(command, where, facts, last);
        }
}

void Checker::loadFont()
{
    // A tree without the font (the manifest check names it) gets no fit check.
    if (!exists("fonts/quicksandBold.json"))
        return;
    auto v = readJson("fonts/quicksandBold.json");
    if (!v)
        return;
    std::string error;
    m_font = decodeFontDefinition(*v, error);
    if (!m_font)
        problem("fonts/quicksandBold.json", "is not a font definition: " + error);
}

void Checker::checkFit(const MarkedLine& marked, const std::string& where)
{
    if (!m_font || marked.text.empty())
        return;
    // The window's 16:9 text scale for the 1x definition.
    const double s = textScaleFactor(1280, 720, "");
    WrappedLine wrapped =
        wrapLine(marked, [&](std::string_view word) { return layoutTextBlock(*m_font, word, s).width; });
    if (wrapped.remainder && !parseMarkup(*wrapped.remainder).text.empty())
        problem(where, "does not fit the text window's two lines (\"" + parseMarkup(*wrapped.remainder).text +
                           "\" is left over)");
}

ScriptFacts Checker::checkScript(const core::Script& lines, const std::string& where)
{
    ScriptFacts facts;
    for (size_t i = 0; i < lines.size(); ++i)
        checkLine(lines[i], where + " line " + std::to_string(i + 1), facts, i + 1 == lines.size());
    return facts;
}

void Checker::checkEpisode(const std::string& flag, const json& value)
{
    const std::string file = "data/" + flag + ".json";
    core::Problems problems;
    auto episode = core::parseEpisode(value, "data/" + flag, problems);
    for (const auto& p : problems)
        m_report.problems.push_back(p);
    if (!episode)
        return;
    if (episode->text.size() == 0)
        problem(file, "has no scenes");
    // The decisions each scene's choice can record, and whether it can end without one.
    std::map<int, std::set<std::string>> reaches; // scene number to the decisions that can arrive at it
    for (int n = 1; n <= episode->sceneCount(); ++n) {
        const core::SceneText* text = episode->text.at(n);
        std::string scene = file + " scene " + std::to_string(n);
        if (!text) {
            problem(scene, "has no script");
            continue;
        }
        std::vector<std::pair<std::string, const core::Script*>> variants;
        if (text->plain)
            variants.emplace_back("", &*text->plain);
        for (const auto& [key, lines] : text->byDecision)
            variants.emplace_back(key, &lines);
        bool anyChoice = false, back = false;
        for (const auto& [key, lines] : variants) {
            std::string where = key.empty() ? scene : scene + " (after " + key + ")";
            if (lines->empty()) {
                problem(where, "has an empty script");
                continue;
            }
            ScriptFacts facts = checkScript(*lines, where);
            if (!facts.leaves)
                problem(where, "does not end with a command that leaves the scene (choice, end, credits, "
                               "finalPhoneOS, phoneos2 or an ending effect)");
            anyChoice = anyChoice || facts.choice;
            back = back || facts.choiceBack;
            if (facts.endScene || facts.phone)
                reaches[n + 1].insert("all");
        }
        if (!anyChoice)
            continue;
        // Previews and chosen lines for every key the choice offers.
        const core::SceneLines* previews = episode->choiceSummary.at(n);
        const core::SceneLines* chosen = episode->chosenText.at(n);
        if (!previews) {
            problem(scene, "opens a choice but has no choiceSummary previews");
            continue;
        }
        std::set<std::string> keys;
        for (const auto& [key, entry] : previews->entries) {
            if (const auto* nested = std::get_if<core::SceneLines::Nested>(&entry)) {
                for (const auto& [inner, line] : *nested)
                    keys.insert(inner);
            } else {
                keys.insert(key);
            }
        }
        for (const auto& key : keys) {
            if (!isCrewKey(key)) {
                problem(scene, "the preview key \"" + key + "\" is not a crew key");
                continue;
            }
            // "choice back" records under the scene before, so its decision comes back to this scene
            reaches[back ? n : n + 1].insert(lower(key));
            if (skipModeOnly(key))
                continue;
            bool found = false;
            if (chosen)
                for (const auto& [ck, entry] : chosen->entries) {
                    if (ck == lower(key) && std::holds_alternative<std::string>(entry))
                        found = true;
                    if (const auto* nested = std::get_if<core::SceneLines::Nested>(&entry))
                        found = found || nested->count(lower(key)) > 0;
                }
            if (!found)
                problem(scene, "offers " + key + " but has no chosenText line for " + lower(key));
        }
    }
    // Keyed scripts must hold a script for every decision that can reach them.
    for (const auto& [n, decisions] : reaches) {
        const core::SceneText* text = episode->text.at(n);
        if (!text || text->plain)
            continue;
        for (const auto& decision : decisions)
            if (!text->byDecision.count(decision))
                problem(file + " scene " + std::to_string(n),
                        "has no script for the decision \"" + decision + "\" that leads to it");
    }
}

void Checker::checkManifest()
{
    std::ifstream in(m_root / "manifest.json");
    m_manifest = json::parse(in, nullptr, false);
    if (!m_manifest.is_object()) {
        problem((m_root / "manifest.json").string(), "is missing or unreadable: build the resources first");
        m_manifest = json::object({{"characters", json::object()}, {"ships", json::object()}});
        return;
    }
    // Everything the code asks for by name.
    const auto list = [this](const json& value, const std::string& what) {
        if (!value.is_null() && !value.is_array() && !value.is_object())
            problem("manifest.json", what + " is " + std::string(value.type_name()) + ", not a list");
        return value.is_array() || value.is_object() ? value : json::array();
    };
    for (const char* kind : {"images", "sounds", "music"})
        for (const auto& e : list(m_manifest[kind], kind)) {
            const auto path =
                manifestText(e.is_object() ? e.value("path", json()) : json(), std::string("a path of ") + kind);
            if (path && !exists(*path))
                problem("resources", *path + " is missing");
        }
    const json& voices = m_manifest["voices"];
    for (const auto& set : list(voices.is_object() ? voices.value("sets", json()) : json(), "the voice sets"))
        if (const auto stem = manifestText(set, "a voice set"))
            for (int i = 1; i <= 8; ++i) {
                std::string path = "audio/voices/" + *stem + std::to_string(i) + ".wav";
                if (!exists(path))
                    problem("resources", path + " is missing");
            }
    const json fonts = list(m_manifest["fonts"], "the fonts");
    for (auto it = fonts.begin(); it != fonts.end(); ++it)
        if (const auto file = manifestText(it.value(), "the font " + (fonts.is_object() ? it.key() : std::string())))
            if (!exists(*file))
                problem("resources",
                        "the font " + (fonts.is_object() ? it.key() : *file) + " (" + *file + ") is missing");
}

ContentReport Checker::run()
{
    checkManifest();
    loadFont();
    // Constants and configuration: their own forms, and the colour table the scripts use.
    {
        json constants = readJson("data/constants.json").value_or(json());
        json config = readJson("data/config.json").value_or(json());
        std::vector<std::string> problems;
        m_hard = core::makeHard("Linux", constants, config, problems);
        for (const auto& p : problems)
            m_report.problems.push_back(p);
    }
    core::Problems problems;
    if (auto v = readJson("data/greetings.json")) {
        auto lines = core::parseGreetings(*v, "data/greetings", problems);
        for (size_t i = 0; i < lines.size(); ++i) {
            ScriptFacts facts;
            checkLine(lines[i], "data/greetings.json line " + std::to_string(i + 1), facts, false);
        }
    }
    if (auto v = readJson("data/chatter.json")) {
        auto items = core::parseChatter(*v, "data/chatter", problems);
        std::set<std::string> ids;
        for (size_t i = 0; i < items.size(); ++i) {
            std::string where = "data/chatter.json item " + std::to_string(i + 1) + " (" + items[i].id + ")";
            if (!ids.insert(items[i].id).second)
                problem(where, "repeats the id \"" + items[i].id + "\"; only the first can ever play");
            checkScript(items[i].text, where);
        }
    }
    if (auto v = readJson("data/unlockables.json")) {
        auto entries = core::parseUnlockables(*v, "data/unlockables", problems);
        for (size_t i = 0; i < entries.size(); ++i) {
            int position = static_cast<int>(i) + 1;
            if (core::isArrowCell(position))
                continue;
            std::string where = "data/unlockables.json entry " + std::to_string(position);
            need(where, "images/log" + entries[i].icon + ".png", "the icon \"" + entries[i].icon + "\"");
            if (!m_hard.colors.count(entries[i].color))
                problem(where, "colour \"" + entries[i].color + "\" is not in the colour table");
            checkScript(entries[i].text, where);
        }
    }
    if (auto v = readJson("data/shop.json")) {
        core::Shop shop = core::parseShop(*v, "data/shop", problems);
        for (const auto& [name, lines] : shop.text)
            checkScript(lines, "data/shop.json text " + name);
        for (size_t i = 0; i < shop.banter.size(); ++i)
            checkScript(shop.banter[i], "data/shop.json banter " + std::to_string(i + 1));
        for (const char* key : {"season2", "season3", "merch", "exit"})
            if (!shop.choiceSummary.count(key))
                problem("data/shop.json", std::string("has no choiceSummary preview for the ") + key + " button");
    }
    for (const auto& p : problems)
        m_report.problems.push_back(p);

    // The episodes the episode order can reach, by season; a season not written yet is only a note.
    std::vector<std::vector<std::string>> seasons(3);
    for (int e = 1; e <= 10; ++e)
        seasons[0].push_back("s1e" + std::to_string(e));
    for (const char* f : {"s2e1", "s2e2", "s2e3", "s2e4a", "s2e4b", "s2e4c", "s2e4d", "s2e5", "s2e6", "s2e7", "s2e8a",
                          "s2e8b", "s2e9a", "s2e9b", "s2e10", "s2e11", "s2e12a", "s2e12b", "s2e13"})
        seasons[1].push_back(f);
    for (int e = 1; e <= 13; ++e)
        seasons[2].push_back("s3e" + std::to_string(e));
    for (const char* v : {"a", "b", "c", "d"}) {
        seasons[2].push_back(std::string("s3e14") + v);
        seasons[2].push_back(std::string("s3e15") + v);
    }
    for (size_t s = 0; s < seasons.size(); ++s) {
        std::vector<std::string> missing;
        for (const auto& flag : seasons[s])
            if (!exists("data/" + flag + ".json"))
                missing.push_back(flag);
        if (missing.size() == seasons[s].size()) {
            m_report.notes.push_back("CONTENT: season " + std::to_string(s + 1) + " has no episode files yet");
            continue;
        }
        for (const auto& flag : missing)
            problem("data/" + flag + ".json", "is missing; the episode order can reach it");
        for (const auto& flag : seasons[s])
            if (exists("data/" + flag + ".json"))
                if (auto v = readJson("data/" + flag + ".json"))
                    checkEpisode(flag, *v);
    }
    // Every other data file must at least decode.
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(m_root / "data", ec)) {
        static const std::regex known(
            R"(s[0-9]+e[0-9]+[a-d]?\.json|greetings\.json|chatter\.json|unlockables\.json|shop\.json|constants\.json|config\.json)");
        std::string name = f.path().filename().string();
        if (f.path().extension() == ".json" && !std::regex_match(name, known))
            readJson("data/" + name);
    }
    return std::move(m_report);
}

} // namespace

ContentReport checkContent(const fs::path& resources)
{
    return Checker(resources).run();
}

int runContentCheck(const fs::path& resources, std::FILE* out, CheckOptions options)
{
    ContentReport report = checkContent(resources);
    for (const auto& p : report.problems)
        std::fprintf(out, "%s\n", p.c_str());
    for (const auto& w : report.warnings)
        std::fprintf(out, "%s\n", w.c_str());
    for (const auto& n : report.notes)
        std::fprintf(out, "%s\n", n.c_str());
    const std::size_t warnings = report.warnings.size();
    std::fprintf(out, "CONTENT: %zu problem%s and %zu warning%s in %d files, %d script lines checked (%s)%s\n",
                 report.problems.size(), report.problems.size() == 1 ? "" : "s", warnings, warnings == 1 ? "" : "s",
                 report.files, report.lines, resources.string().c_str(),
                 options.strict && warnings > 0 ? "; strict: the warnings fail the check" : "");
    return report.problems.empty() && (!options.strict || warnings == 0) ? 0 : 1;
}

} // namespace story
