/*
 * Reads a resources tree and reports what in its manifest, data files and scripts would not work
 * in the scene, as lists of problems, warnings and notes. One Checker does the whole pass: the
 * manifest, the font and the colour table are loaded first, because the script checks look names
 * up in them. A script goes from checkScript to checkLine, which parses the markup and hands each
 * command to checkCommand; what the commands reveal comes back up in a ScriptFacts. The episodes
 * also leave the choices they offer and the flags they set in the Checker, and checkRoutes reads
 * both once the episodes are done. runContentCheck prints the lists and turns them into an exit
 * code.
 */
#include "story/contentCheck.hpp"

#include "core/content.hpp"
#include "core/crew.hpp"
#include "core/hard.hpp"
#include "core/utility.hpp"
#include "engine/platform/utf8.hpp"
#include "progression/records.hpp"
#include "progression/season.hpp"
#include "progression/simulate.hpp"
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
    // The lookup gives null for a key outside the crew table, so an unknown key counts as not
    // skip-only and keeps its full set of checks.
    const core::CrewMember* crew = core::crewByKey(key);
    return crew && crew->skipModeOnly;
}

// The names "specialFX" accepts. checkCommand looks up only the text before the first "-" of the
// argument, so an entry here must not contain a "-" itself.
const std::set<std::string, std::less<>> kEffects = {
    "s3e2a",       "s3e2b",    "s3e2c",  "s3e2d",    "s3e10",     "kill",        "s3e10b",
    "s3e10c",      "s3e13a",   "s3e13b", "s3e13c",   "s3e13d",    "s3e13e",      "god",
    "commandLine", "builders", "sarge",  "oldEarth", "skipScene", "epilogueEIN", "epilogueROSIE"};

// Commands whose argument must be one of a fixed set; a command without a row is not limited here.
// A missing argument is looked up as "", so "darkness" alone passes because its row holds "",
// while "alert" alone is a problem.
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
    // At most one sign is taken off, and only when the caller allows it: "+-5" still fails,
    // because the "-" left over is not a digit.
    if (sign && !s.empty() && (s[0] == '+' || s[0] == '-'))
        s.remove_prefix(1);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Without a point, find gives npos and the whole text becomes the whole part. The fraction is
    // then set to "0" so that the test for an empty fraction passes. "5" and "5.25" are numbers;
    // "5.", ".5" and "1.2.3" are not, the last because its fraction "2.3" holds a point.
    const std::size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view("0") : s.substr(point + 1);
    return !whole.empty() && !fraction.empty() && std::all_of(whole.begin(), whole.end(), digit) &&
           std::all_of(fraction.begin(), fraction.end(), digit);
}

// A number in an argument that the scene would not take (see kLargestScriptNumber), or "".
std::string oversizedNumber(std::string_view arg)
{
    // Walks the argument run by run, so that numbers inside joined fields such as "a/12/3.5" are
    // each tested. A run starts at a digit and takes in digits and points; a sign before it is not
    // part of it.
    for (std::size_t at = 0; at < arg.size();) {
        if (arg[at] < '0' || arg[at] > '9') {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < arg.size() && ((arg[at] >= '0' && arg[at] <= '9') || arg[at] == '.'))
            ++at;
        const std::string_view run = arg.substr(start, at - start);
        // A run that firstNumber accepts is fine. The index already stands behind the run, so the
        // loop goes on from there and still ends.
        if (story::firstNumber(run))
            continue;
        // Keeps the message readable: a run of 30 characters is shown as its first 20 followed by
        // "... (30 digits)", while one of 24 or fewer is shown whole.
        return run.size() > 24 ? std::string(run.substr(0, 20)) + "... (" + std::to_string(run.size()) + " digits)"
                               : std::string(run);
    }
    return "";
}

// The separator is passed on as a view of the one-character parameter, which lives until the call
// returns. The pieces come back as strings of their own.
std::vector<std::string> split(std::string_view s, char sep)
{
    return utility::splitString(s, std::string_view(&sep, 1));
}

std::string lower(std::string s)
{
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// What a script tells about how its scene goes on.
struct ScriptFacts
{
    // These flags gather over all lines of one script: the commands only ever turn them on.
    // "choice" sets the first and "choice back" the second as well, "end scene" sets endScene,
    // "phoneos2" sets phone, and leaves follows leavesScene.
    bool choice = false, choiceBack = false, endScene = false, leaves = false, phone = false;
};

// Holds all the state of one check. The methods report through problem and warn instead of
// returning errors, so one fault does not hide the next. Use an object for a single run, since run
// moves the report out of it.
class Checker
{
  public:
    explicit Checker(fs::path root) : m_root(std::move(root)) {}

    ContentReport run();

  private:
    void problem(const std::string& where, const std::string& what)
    {
        // A single entry in this list makes runContentCheck return 1, strict or not.
        m_report.problems.push_back("CONTENT: " + where + ": " + what);
    }
    // Legal content that is probably not what its author meant: printed, and failing only a strict check.
    void warn(const std::string& where, const std::string& what)
    {
        m_report.warnings.push_back("CONTENT: " + where + ": warning: " + what);
    }
    // The path is taken from the resources root. Only a regular file counts, so a folder with the
    // right name is still a missing file.
    bool exists(const std::string& rel) const { return fs::is_regular_file(m_root / rel); }
    // A manifest value that must be a file name or stem: the text, or nothing with a problem that says what
    // the manifest holds instead (a hand-edited or half-written manifest never stops the check).
    std::optional<std::string> manifestText(const json& value, const std::string& what)
    {
        // Asking for the type first matters: get<std::string> throws on any other JSON type.
        if (value.is_string())
            return value.get<std::string>();
        problem("manifest.json", what + " is " + std::string(value.type_name()) + ", not a file name");
        return std::nullopt;
    }
    void need(const std::string& where, const std::string& rel, const std::string& what)
    {
        // The text in "what" opens the sentence and the path completes it: "picture door needs
        // images/pictures/door.png, which is not in the resources".
        if (!exists(rel))
            problem(where, what + " needs " + rel + ", which is not in the resources");
    }
    // An empty result means that the problem is already in the report, so callers skip the file
    // without a message of their own.
    std::optional<json> readJson(const std::string& rel);

    // Checks each line and returns what the script as a whole does. Only checkEpisode uses the
    // result; the other callers want the reports alone.
    ScriptFacts checkScript(const core::Script& lines, const std::string& where);
    // "last" tells whether the line ends its script. It is only passed through to leavesScene,
    // whose answer can depend on it.
    void checkLine(const std::string& line, const std::string& where, ScriptFacts& facts, bool last);
    void checkCommand(const Command& c, const std::string& where, ScriptFacts& facts, bool last);
    // Takes the raw flag, which is the file name without ".json", and the parsed content of that
    // file.
    void checkEpisode(const std::string& flag, const json& value);
    void checkManifest();
    // Adds the parser's findings to the caller's list, which run copies into the report later; its
    // own findings go straight to the report.
    void checkChatter(const json& value, core::Problems& problems);
    // Characters of a shown text that the font has no glyph for (they would show as nothing).
    void checkGlyphs(const std::string& text, const std::string& where);
    // A chosen line's first group names its speaker.
    void checkSpeaker(const std::string& line, const std::string& where);
    // Whether the lock's decision can have been made, and recorded, before the scene that reads it.
    void checkLockReads(const SceneReference& decision, const std::string& arg, const std::string& where);
    // Route coverage: every episode file the order can reach from a new game, and only those.
    void checkRoutes();

    // A line the text window cannot show in its two lines at the desktop window's text scale.
    void checkFit(const MarkedLine& marked, const std::string& where);
    // Must run before any script is checked: without m_font the fit and glyph checks return at
    // once and report nothing.
    void loadFont();

    fs::path m_root;
    std::optional<FontDefinition> m_font; // the 1x definition of the text window's font
    // Stays an object through the whole run, even when the manifest cannot be read, so that it can
    // be indexed by name. Indexing a name that is absent adds a null, and contains answers false
    // on that null.
    json m_manifest = json::object();
    // Filled by run from the constants and the configuration. The "color" command and the log
    // entries are checked against its colours, so it has to be ready before them.
    core::Hard m_hard;
    CommandList m_commandList = makeCommandList(); // whatever the game already runs counts as known too
    ContentReport m_report;

    // Where the check stands, for the checks that read the episode order.
    std::string m_rawFlag; // the episode file being checked, "" outside episodes
    // Scene numbers count from 1; 0 means that no episode is being checked.
    int m_scene = 0;
    // What the episodes offer and set, for the routes: "s1e2/2" -> crew keys (lower case); flag names.
    std::map<std::string, std::set<std::string>> m_offered;
    // Filled by the "flag" commands of all checked scripts, not just those of the episodes; a
    // command that removes a flag adds nothing.
    std::set<std::string> m_flagsSet;
};

std::optional<json> Checker::readJson(const std::string& rel)
{
    std::ifstream in(m_root / rel, std::ios::binary);
    if (!in) {
        problem(rel, "cannot be read");
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    try {
        json v = json::parse(text);
        // Counts only files that parsed. The manifest is read elsewhere and is not in this number.
        ++m_report.files;
        return v;
    } catch (const json::parse_error& e) {
        // The place of the fault as an editor shows it: lines and columns from 1.
        const std::size_t at = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
        // The search starts one character before the fault, so a fault on a newline itself still
        // belongs to the line which that newline ends. At offset 0 there is nothing before it, and
        // at - 1 would wrap around.
        const std::size_t lineStart = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        const std::size_t column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
        std::string why = e.what();
        // The library's message starts with its exception id and its own position. Only the part
        // after the first ": " that follows "parse error" is kept, because the position is already
        // in front; if that pattern is absent, the message stays whole.
        if (const auto colon = why.find(": ", why.find("parse error")); colon != std::string::npos)
            why = why.substr(colon + 2);
        problem(rel + " line " + std::to_string(line) + " column " + std::to_string(column),
                "is not valid JSON (" + why + ")");
        return std::nullopt;
    }
}

// Tests from the general to the particular: character tag, known command, fixed arguments, number
// size, then the command's own rules. Each early return leaves one message per fault, and it also
// skips the facts at the end, so an "end" with an argument outside its row does not count as
// leaving the scene.
void Checker::checkCommand(const Command& c, const std::string& where, ScriptFacts& facts, bool last)
{
    // Makes a missing argument and an empty one look alike for the checks below. leavesScene still
    // gets the optional itself, which keeps them apart.
    const std::string arg = c.argument.value_or("");
    const json& characters = m_manifest["characters"];
    // Character keys are looked up before commands, so a character named like a command would be
    // checked as a character.
    if (characters.contains(c.name)) {
        const json& row = characters[c.name];
        if (row.is_object() && row.contains("portrait")) {
            // The variant is joined to the portrait's stem with nothing between them: for the stem
            // "ein", the tag "ein 2" needs images/portraits/ein2.png and "ein" alone needs
            // images/portraits/ein.png.
            if (const auto stem = manifestText(row["portrait"], "the portrait of " + c.name))
                need(where, "images/portraits/" + *stem + arg + ".png",
                     "the tag \"" + c.name + (arg.empty() ? "" : " " + arg) + "\"");
        } else if (!arg.empty())
            problem(where,
                    "the tag \"" + c.name + " " + arg + "\" has a variant, but " + c.name + " shows no portrait");
        return;
    }
    // Being in either list is enough. A command added to the game's own list therefore passes here
    // even before kCommands names it, but it gets no checks of its own until a branch is added
    // below.
    if (!kCommands.count(c.name) && !m_commandList.count(c.name)) {
        problem(where, "unknown command or character key \"" + c.name + "\"");
        return;
    }
    if (auto it = kArguments.find(c.name); it != kArguments.end() && !it->second.count(arg)) {
        problem(where, "\"" + c.name + "\" does not take \"" + arg + "\"");
        return;
    }
    const std::string& n = c.name;
    // Comes before the rules of the single commands, so an oversized number in "wait" or "delay"
    // gives this message and no second one.
    if (const std::string big = oversizedNumber(arg); !big.empty()) {
        problem(where, "\"" + n + "\" cannot take the number " + big + "; it is too large");
        return;
    }
    // From here only the first matching branch runs. Most conditions include the argument, so a
    // harmless form such as "picture off" matches none of them and simply passes on to the facts
    // below.
    if (n == "picture" && !arg.empty() && arg != "off")
        need(where, "images/pictures/" + arg + ".png", "picture " + arg);
    else if (n == "portrait" && !arg.empty())
        need(where, "images/portraits/" + arg + ".png", "portrait " + arg);
    else if (n == "sound" && !arg.empty() && soundRequest(arg).kind == SoundRequest::Kind::play)
        need(where, arg.find('.') != std::string::npos ? arg : "audio/" + arg + ".mp3", "sound " + arg);
    else if (n == "loop") {
        // A leading "-" is not part of the file name: "loop hum" and "loop -hum" both need
        // audio/hum.mp3. A bare "-" leaves an empty name, which is a problem just like no
        // argument.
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
        // The argument is tried as a speed first, since a speed needs no file. A name outside the
        // backdrop table only gives a warning, because the scene carries on with the backdrop it
        // has; a name in the table must have its picture.
        if (arg.empty())
            problem(where, "\"background\" needs a backdrop name or a speed");
        else if (!backdropSpeed(arg)) {
            if (!backdrop(arg))
                warn(where, "backdrop \"" + arg + "\" is not in the backdrop table; the backdrop stays as it is");
            else
                need(where, "images/backgrounds/" + arg + ".jpg", "backdrop " + arg);
        }
    } else if (n == "ship" && !arg.empty() && arg != "0") {
        // The manifest maps the ship's name to a file stem. The name has to be found before it is
        // indexed, or the lookup would add an empty entry for it.
        if (!m_manifest["ships"].contains(arg))
            warn(where, "\"ship " + arg + "\" names no ship; it removes the ship as \"ship 0\" does");
        else if (const auto stem = manifestText(m_manifest["ships"][arg], "ship " + arg)) {
            // Either picture format will do; the message names the .png when both are absent.
            std::string base = "images/ships/" + *stem;
            if (!exists(base + ".png") && !exists(base + ".jpg"))
                problem(where, "ship " + arg + " needs " + base + ".png, which is not in the resources");
        }
    } else if (n == "explosion" && explosion(arg).picture)
        need(where, "images/pictures/explosion.png", "explosion with a picture");
    else if (n == "color" && !arg.empty() && !m_hard.colors.count(arg))
        warn(where, "colour \"" + arg + "\" is not in the colour table; the text keeps its colour");
    else if (n == "delay" && !arg.empty() && arg != "verySlow" && arg != "slow" && arg != "normal" && !isNumber(arg))
        problem(where, "\"delay\" takes verySlow, slow, normal or a number, not \"" + arg + "\"");
    else if ((n == "wait" || n == "static") && !arg.empty() && !isNumber(arg))
        warn(where, "\"" + n + " " + arg + "\" holds no number of ms; it " +
                        (n == "wait" ? "waits 2000 ms" : "runs for its default time"));
    else if ((n == "fuel" || n == "hull") && !isNumber(arg, true))
        problem(where, "\"" + n + "\" takes a signed number, not \"" + arg + "\"");
    else if (n == "connect" || n == "connectQuietly" || n == "disconnect" || n == "disconnectQuietly" || n == "eject") {
        // Keys can be joined by "/", and each is tested by itself, so one wrong key among several
        // is reported by name.
        for (const auto& key : split(arg, '/'))
            if (!isCrewKey(key))
                problem(where, "\"" + n + "\" names \"" + key + "\", which is not a crew key");
    } else if (n == "transform") {
        // The layers a scene always has or that its commands make; an effect may add more of its own.
        static const std::set<std::string, std::less<>> kLayers = {
            "portrait",      "picture", "choiceDarkness", "brightness",    "alert",          "darkness",
            "ship",          "overlay", "flicker",        "emergencyBack", "emergencyFront", "colorFilter",
            "godBackground", "rect",    "aiStars",        "dimmer",        "fader"};
        // A preset passes as it is. Anything else must split into exactly eight fields, and only
        // then is the first one compared with the layers. An unknown layer is no more than a
        // warning, since an effect may have made it.
        const auto fields = split(arg, '/');
        if (!transformPreset(arg) && fields.size() != 8)
            problem(where, "\"transform\" takes a preset or eight fields joined by \"/\", not \"" + arg + "\"");
        else if (!transformPreset(arg) && !kLayers.count(fields[0]))
            warn(where, "\"transform\" moves \"" + fields[0] + "\", which is no layer the scene makes");
    } else if (n == "specialFX") {
        // Only the part before the first "-" has to be a known effect: "kill-2" is looked up as
        // "kill".
        std::string effect = split(arg, '-')[0];
        if (!kEffects.count(effect))
            problem(where, "unknown effect \"" + effect + "\"");
    } else if (n == "flag" && arg.empty())
        problem(where, "\"flag\" needs a name");
    else if (n == "flag" && !flagChange(arg).remove)
        m_flagsSet.insert(flagChange(arg).name);
    else if (n == "lock") {
        if (arg.empty())
            problem(where, "\"lock\" needs a condition");
        else if (auto decision = findSceneReference(arg, true)) {
            // Decisions are recorded in lower case and the test reads letters only, so "nano0" can never match.
            std::string value(decision->value);
            // "all" is let in by hand because it is no crew member's decision: it is the value
            // under which a scene is reached without a choice.
            bool recordable = value == "all";
            for (const core::CrewMember& crew : core::kCrew)
                recordable = recordable ||
                             (value == crew.decision && crew.decision.find_first_of("0123456789") == std::string::npos);
            // A value that cannot match is wrong wherever the lock reads it, so the question of
            // when the scene was played is asked only for the others.
            if (!recordable)
                problem(where, "the lock \"" + arg + "\" tests for \"" + value + "\", which no choice records");
            else
                checkLockReads(*decision, arg, where);
        }
    }
    if (n == "choice") {
        // Set for both kinds of choice, since either one stops the script; choiceBack is kept once
        // set, even if a plain "choice" follows.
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
    // Empty lines are counted too, as are the greetings, so the total is the number of lines
    // looked at and not the number that passed.
    ++m_report.lines;
    if (line.empty()) {
        problem(where, "is empty; the text window would stop on a line that shows nothing");
        return;
    }
    // Balance first: the parser reads an unclosed or nested group as text, which shows braces on screen.
    bool inGroup = false, reported = false;
    // Follows the braces with one flag. Either closing sign ends a group, whichever sign opened
    // it, and inside a group only a further "{" is reported. For "{a {b}}" the second "{" is
    // reported, the first "}" closes the group, and the last "}" stays silent because the line
    // already has its message.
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
    // The line is parsed and checked further even when its groups are unbalanced, so faults in the
    // commands that can still be read show up in the same run.
    MarkedLine marked = parseMarkup(line);
    checkFit(marked, where);
    checkGlyphs(marked.text, where);
    for (const auto& lost : marked.replaced)
        problem(where, "the group \"" + lost +
                           "\" is replaced by the group right after it, so it never runs; write both in one group, "
                           "joined by \", \"");
    // A lock skips its line only from the speaker prefix or a line without visible text.
    size_t colon = marked.text.find(':');
    // The first colon in the visible text counts as the end of the speaker prefix. In "EIN: hello"
    // it is at index 3, so prefixEnd is 4: a lock at position 4 or lower passes and one at 5 or
    // higher is reported. Without a colon the limit is 0.
    int prefixEnd = colon == std::string::npos ? 0 : static_cast<int>(colon) + 1;
    for (const auto& [position, group] : marked.commands) {
        // Works on the raw items, because a split command keeps just one argument. For "wait 500
        // now" the lengths 4 and 3 plus the two spaces give 9, and the text from there, "now", is
        // what the warning shows as ignored.
        for (const auto& item : utility::splitString(group, ", "))
            if (const auto words = utility::splitString(item, " "); words.size() > 2)
                warn(where, "\"" + item + "\": a command reads one word after its name; \"" +
                                item.substr(words[0].size() + words[1].size() + 2) + "\" is ignored");
        // A misplaced lock still goes through checkCommand, so its condition is tested as well.
        for (const auto& command : splitCommands(group)) {
            if (command.name == "lock" && !marked.text.empty() && position > prefixEnd)
                problem(where, "the lock \"" + command.argument.value_or("") +
                                   "\" stands after the speaker prefix, where it skips nothing");
            checkCommand(command, where, facts, last);
        }
    }
}

void Checker::checkGlyphs(const std::string& text, const std::string& where)
{
    if (!m_font)
        return;
    // A set, so a character that occurs many times in one text is reported once. The text is read
    // by code points, which keeps a character of several bytes together as one lookup; spaces and
    // newlines need no glyph.
    std::set<std::string> missing;
    for (const char32_t code : engine::platform::utf8CodePoints(text))
        if (code != ' ' && code != '\n' && !m_font->glyph(code))
            missing.insert(engine::platform::utf8Encode(code));
    for (const auto& character : missing)
        problem(where, "shows \"" + character + "\", which the font has no glyph for; it would show as nothing");
}

void Checker::checkSpeaker(const std::string& line, const std::string& where)
{
    const MarkedLine marked = parseMarkup(line);
    const json& characters = m_manifest["characters"];
    // One character key anywhere in the group is enough, so a group that also sets a delay or a
    // sound still names its speaker.
    bool speaker = false;
    // Position 1 is where the parser files a group that opens the line. A line whose first group
    // stands later has no entry there and is reported.
    if (const auto first = marked.commands.find(1); first != marked.commands.end())
        for (const auto& command : splitCommands(first->second))
            speaker = speaker || characters.contains(command.name);
    if (!speaker)
        problem(where, "does not begin with its speaker's group (such as \"{ein}\"), which the chosen line needs");
}

void Checker::loadFont()
{
    // A tree without the font (the manifest check names it) gets no fit check.
    if (!exists("fonts/quicksandBold.json"))
        return;
    // A file that cannot be parsed has been reported by readJson, so this only leaves m_font
    // empty.
    auto v = readJson("fonts/quicksandBold.json");
    if (!v)
        return;
    std::string error;
    // Assigned even when decoding fails: the optional is then empty, and the reason is in "error".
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
    // Wraps with the font's real widths, measured word by word at the scale above, so a change of
    // font or scale changes which lines pass.
    WrappedLine wrapped =
        wrapLine(marked, [&](std::string_view word) { return layoutTextBlock(*m_font, word, s).width; });
    // What is left over is still marked-up text. It is parsed again because a remainder made only
    // of commands shows nothing and is no overflow.
    if (wrapped.remainder && !parseMarkup(*wrapped.remainder).text.empty())
        problem(where, "does not fit the text window's two lines (\"" + parseMarkup(*wrapped.remainder).text +
                           "\" is left over)");
}

ScriptFacts Checker::checkScript(const core::Script& lines, const std::string& where)
{
    ScriptFacts facts;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Remembers the state before the line, so that only the line which first opens a choice
        // triggers the message and later ones do not repeat it.
        const bool before = facts.choice;
        checkLine(lines[i], where + " line " + std::to_string(i + 1), facts, i + 1 == lines.size());
        // The choice waits for the crew; the lines after it never play.
        if (!before && facts.choice && i + 1 < lines.size())
            problem(where + " line " + std::to_string(i + 2),
                    "can never play: line " + std::to_string(i + 1) + " opens the choice");
    }
    return facts;
}

void Checker::checkEpisode(const std::string& flag, const json& value)
{
    const std::string file = "data/" + flag + ".json";
    core::Problems problems;
    // The parser's findings are copied before the test for a missing episode, so they reach the
    // report even when nothing could be built.
    auto episode = core::parseEpisode(value, file, problems);
    for (const auto& p : problems)
        m_report.problems.push_back(p);
    if (!episode)
        return;
    if (episode->text.size() == 0)
        problem(file, "has no scenes");
    // checkLockReads uses this and m_scene to know which scene is reading. Both are reset at the
    // end of the method; a value left behind would make later scripts look like part of this
    // episode.
    m_rawFlag = flag;
    const auto parts = progression::season::splitRawFlag(flag);
    // The episode flag is built from season and episode alone, so files that differ only in their
    // variant letter put their offers under the same key.
    const std::string episodeFlag = parts ? progression::episodeFlag(parts->season, parts->episode) : flag;
    // The decisions each scene's choice can record, and whether it can end without one.
    std::map<int, std::set<std::string>> reaches; // scene number to the decisions that can arrive at it
    // Scenes are taken in ascending order because each one adds to the decisions that reach the
    // next, and the preview checks of a scene read what the scenes before it have added.
    for (int n = 1; n <= episode->sceneCount(); ++n) {
        m_scene = n;
        const core::SceneText* text = episode->text.at(n);
        std::string scene = file + " scene " + std::to_string(n);
        if (!text) {
            problem(scene, "has no script");
            continue;
        }
        // Brings both forms of a scene into one list: the plain script under an empty key, and one
        // script for each earlier decision. The pointers refer into the episode, which outlives
        // the list.
        std::vector<std::pair<std::string, const core::Script*>> variants;
        if (text->plain)
            variants.emplace_back("", &*text->plain);
        for (const auto& [key, lines] : text->byDecision)
            variants.emplace_back(key, &lines);
        // Both flags hold for the scene as a whole: one variant that opens a choice is enough for
        // the previews to be needed.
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
            // Leaving by "end scene" or "phoneos2" makes no decision, so the next scene is entered
            // under "all".
            if (facts.endScene || facts.phone)
                reaches[n + 1].insert("all");
        }
        if (!anyChoice)
            continue;
        // Previews and chosen lines for every key the choice offers.
        const core::SceneLines* previews = episode->choiceSummary.at(n);
        // May be null; the loops below test for that, and each offered key then gets the warning
        // about its missing line.
        const core::SceneLines* chosen = episode->chosenText.at(n);
        // The offered keys are known only from the previews. Without them nothing is added for the
        // next scene or for the routes, and the checks that depend on it stay quiet.
        if (!previews) {
            warn(scene, "opens a choice but has no choiceSummary previews; the choice shows none");
            continue;
        }
        std::set<std::string> keys;
        // An entry has one of two shapes. Nested, its key is the earlier decision and the inner
        // keys are what is offered after it; flat, its own key is what is offered. So "ein"
        // holding "rosie" offers rosie, while "rosie" with a plain line offers rosie whatever came
        // before.
        for (const auto& [key, entry] : previews->entries) {
            if (const auto* nested = std::get_if<core::SceneLines::Nested>(&entry)) {
                for (const auto& [inner, line] : *nested)
                    keys.insert(inner);
            } else {
                keys.insert(key);
            }
        }
        // The previous decisions the lines can be nested by: those that reach the scene, else the nested keys.
        std::set<std::string> previous = reaches[n];
        // "all" stands for arriving without a decision, so no line is nested under it. If nothing
        // remains, the outer keys of the nested previews are used, and failing those a single
        // empty entry, so that the loops below run at least once.
        previous.erase("all");
        if (previous.empty())
            for (const auto& [key, entry] : previews->entries)
                if (std::holds_alternative<core::SceneLines::Nested>(entry))
                    previous.insert(key);
        if (previous.empty())
            previous.insert("");
        // True when the lines hold one for this key after the given earlier decision; lineFor
        // answers null when there is none.
        auto covered = [&](const core::SceneLines& lines, const std::string& key, const std::string& before) {
            return lines.lineFor(key, before) != nullptr;
        };
        // The test for gaps after an earlier decision is made only when at least one preview is
        // nested, since flat previews do not depend on what came before.
        const bool nestedPreviews = std::any_of(previews->entries.begin(), previews->entries.end(), [](const auto& e) {
            return std::holds_alternative<core::SceneLines::Nested>(e.second);
        });
        for (const auto& key : keys) {
            // A key outside the crew is not entered as a decision, so one misspelling does not
            // cause further reports about the next scene or the routes.
            if (!isCrewKey(key)) {
                problem(scene, "the preview key \"" + key + "\" is not a crew key");
                continue;
            }
            // "choice back" records under the scene before, so its decision comes back to this scene
            reaches[back ? n : n + 1].insert(lower(key));
            // With "choice back" in scene 3 the offer is filed under scene 2, otherwise under
            // scene 3. The keys go in as lower case, and checkRoutes compares the values of the
            // episode order with them as they stand.
            m_offered[episodeFlag + "/" + std::to_string(back ? n - 1 : n)].insert(lower(key));
            if (nestedPreviews)
                for (const auto& before : previous)
                    if (!covered(*previews, key, before))
                        problem(scene, "after " + before + ", the previews have no line for " + key +
                                           ", which is offered there: the scene would show no preview, no chosen "
                                           "line and no banner portrait for it");
            // Placed after the preview test on purpose: such a key still needs its preview, but no
            // chosen line.
            if (skipModeOnly(key))
                continue;
            // Here one earlier decision with a line is enough, while the previews need a line
            // after each of them. The chosen lines are looked up in lower case, unlike the
            // previews, and each line found must name its speaker.
            bool found = false;
            for (const auto& before : previous)
                if (chosen && covered(*chosen, lower(key), before)) {
                    found = true;
                    if (const std::string* line = chosen->lineFor(lower(key), before))
                        checkSpeaker(*line, scene + " chosenText " + lower(key));
                }
            if (!found)
                warn(scene, "offers " + key + " but has no chosenText line for " + lower(key) +
                                "; the choice is recorded and nothing is said");
        }
        // Previews and chosen lines do not pass through checkLine, so their characters are
        // compared with the font here. Only the visible text counts; the groups are parsed away
        // first.
        for (const auto* lines : {previews, chosen})
            if (lines)
                for (const auto& [key, entry] : lines->entries) {
                    const std::string where = scene + (lines == previews ? " choiceSummary " : " chosenText ") + key;
                    if (const auto* line = std::get_if<std::string>(&entry))
                        checkGlyphs(parseMarkup(*line).text, where);
                    else
                        for (const auto& [inner, line] : std::get<core::SceneLines::Nested>(entry))
                            checkGlyphs(parseMarkup(line).text, where + " " + inner);
                }
    }
    // Keyed scripts must hold a script for every decision that can reach them, and no other.
    for (int n = 2; n <= episode->sceneCount(); ++n) {
        // This is a second pass because "choice back" adds decisions to the scene it stands in, so
        // the sets are complete only after the last scene has been read. Scene 1 is left out,
        // having no scene before it.
        const core::SceneText* text = episode->text.at(n);
        if (!text || text->plain)
            continue;
        const auto& decisions = reaches[n];
        // If scene 2 offers ein and rosie while scene 3 has scripts for ein and kill, the first
        // loop reports that rosie has no script and the one below that the script for kill can
        // never play.
        for (const auto& decision : decisions)
            if (!text->byDecision.count(decision))
                problem(file + " scene " + std::to_string(n),
                        "has no script for the decision \"" + decision + "\" that leads to it");
        // Reached by "all" alone, the keyed scripts are what the missing one was meant to be.
        if (decisions.empty() || decisions == std::set<std::string>{"all"})
            continue;
        // Runs only when real decisions are known to arrive. With an empty set, for instance after
        // a scene without previews, each script would be reported without grounds.
        for (const auto& [key, lines] : text->byDecision)
            if (!decisions.count(key))
                problem(file + " scene " + std::to_string(n) + " (after " + key + ")",
                        "can never play: no decision of scene " + std::to_string(n - 1) + " leads to it");
    }
    // Clearing the flag turns off the episode rules of checkLockReads until the next episode sets
    // it again.
    m_rawFlag.clear();
    m_scene = 0;
}

namespace {

// Where an episode stands in the order: its step, and whether it is the first of a pair played either way.
struct OrderPlace
{
    // An index into the episode order. It means something only when "found" is true, because 0 is
    // also the place of the first step.
    std::size_t step = 0;
    bool found = false;
};

OrderPlace placeOf(std::string_view episodeFlag)
{
    // Expects an episode flag without a variant letter. Both episodes of a pair stand in the same
    // step and so get the same index.
    const auto& order = progression::season::episodeOrder();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (std::find(order[i].episodes.begin(), order[i].episodes.end(), episodeFlag) != order[i].episodes.end())
            return {i, true};
    return {};
}

} // namespace

void Checker::checkLockReads(const SceneReference& decision, const std::string& arg, const std::string& where)
{
    const auto here = progression::season::splitRawFlag(m_rawFlag);
    if (!here)
        return; // greetings, chatter, the shop and the log read decisions at any time
    // Reads a run of digits and stops growing at 100000. The largest value before the cut is
    // 1000009, so a long run of digits in a lock cannot overflow the int.
    const auto number = [](std::string_view digits) {
        int n = 0;
        for (char c : digits)
            n = std::min(n * 10 + (c - '0'), 100000);
        return n;
    };
    const int season = number(decision.season), episode = number(decision.episode), scene = number(decision.scene);
    // Both flags are made by the same function from numbers, so they can be compared as text even
    // if the lock writes a number with leading zeros.
    const std::string read = progression::episodeFlag(season, episode);
    const std::string own = progression::episodeFlag(here->season, here->episode);
    const std::string lock = "the lock \"" + arg + "\" reads " + read + "/" + std::to_string(scene);
    if (read == own) {
        // In scene 3 a lock may read scenes 1 and 2. Scene 3 itself counts as too late, since its
        // choice comes after the lines that lead up to it.
        if (scene >= m_scene)
            problem(where, lock + ", a decision this episode has not made yet when the line plays");
        return;
    }
    const OrderPlace mine = placeOf(own), theirs = placeOf(read);
    // Without a place for both episodes there is nothing to compare, so the lock is not judged.
    if (!mine.found || !theirs.found)
        return;
    // Of a pair played in either order, the first played ("a") cannot read the other.
    const bool playedFirst = mine.step == theirs.step && !here->variant.empty() && here->variant == "a";
    // A higher step is played later. Within one step only the variant "a" is held back: the same
    // lock in variant "b" passes, because the other episode of the pair has been played by then.
    if (theirs.step > mine.step || playedFirst) {
        problem(where, lock + ", from an episode played after this one");
        return;
    }
    // A season the player skipped is filled in by the simulation, which leaves some decisions out.
    if (season < here->season && (season == 1 || season == 2)) {
        // The callback answers with the first of its two numbers each time, so no chance enters
        // the table through it. The question is only whether a decision is there, not which one.
        const json table = progression::seasonTable(season, [](int low, int) { return low; });
        const json* value = progression::choiceAt(table, read, std::to_string(scene));
        // An episode absent from the table gives no warning. It must be there, with this scene
        // lacking a decision in text form.
        if (table.contains(read) && (!value || !value->is_string()))
            warn(where, lock + ", which a skipped season leaves without a decision: a player who skipped season " +
                            std::to_string(season) + " never sees the line");
    }
}

void Checker::checkChatter(const json& value, core::Problems& problems)
{
    const std::string file = "data/chatter.json";
    auto items = core::parseChatter(value, file, problems);
    // insert reports whether the id was new, so the second and each later item with the same id
    // gets the problem.
    std::set<std::string> ids;
    for (const auto& item : items) {
        const std::string where = file + " item \"" + item.id + "\"";
        if (!ids.insert(item.id).second)
            problem(where, "repeats the id \"" + item.id + "\"; only the first can ever play");
        checkScript(item.text, where);
    }
    // The raw items, for what the parsed ones no longer show.
    if (!value.is_array())
        return;
    // Goes over the JSON as written, since the parsed items no longer show whether a value was a
    // number or how the flags were spaced. Entries without a text id are passed over, as the
    // messages name the item by it.
    for (const auto& entry : value) {
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string())
            continue;
        const std::string where = file + " item \"" + entry["id"].get<std::string>() + "\"";
        for (const char* key : {"season", "episode", "scene"})
            if (entry.contains(key) && entry[key].is_number())
                warn(where, "\"" + std::string(key) + "\" is the number " + entry[key].dump() +
                                "; the form writes it as text, \"" + entry[key].dump() + "\"");
        if (const auto flags = entry.find("flags"); flags != entry.end() && flags->is_string()) {
            const std::string text = flags->get<std::string>();
            // Each comma must be followed by a space: "a, b" passes, "a,b" does not, and neither
            // does "a,", where the length test comes first so that nothing is read past the end.
            // One message covers the whole text.
            for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', comma + 1))
                if (comma + 1 >= text.size() || text[comma + 1] != ' ') {
                    problem(where, "the flags \"" + text +
                                       "\" need \", \" between conditions; as written they hold a condition that is "
                                       "never true, so the item never plays");
                    break;
                }
        }
    }
}

void Checker::checkRoutes()
{
    namespace season = progression::season;
    // Seasons without any file are not written yet: their routes are not judged.
    std::set<int> written;
    // One existing file is enough for a season to count as written. The order must hold only flags
    // that splitRawFlag can read, because the result is used without a test.
    for (const auto& step : season::episodeOrder())
        for (const auto& branch : step.branches)
            for (const auto& rawFlag : branch.rawFlags)
                if (exists("data/" + rawFlag + ".json"))
                    written.insert(season::splitRawFlag(rawFlag)->season);
    // A step without branches plays the file named after its first episode, so it is looked up
    // separately.
    for (const auto& step : season::episodeOrder())
        if (step.branches.empty() && exists("data/" + step.episodes.front() + ".json"))
            written.insert(season::splitRawFlag(step.episodes.front())->season);

    // Why a condition can never hold, or "".
    const auto never = [&](const season::RouteCondition& c) -> std::string {
        // A flag condition can hold as soon as any checked script sets the flag; where that script
        // stands in the order is not compared.
        if (!c.flag.empty())
            return m_flagsSet.count(std::string(c.flag)) ? "" : "no script sets the flag " + std::string(c.flag);
        // A decision from a season without files cannot be judged, so the condition counts as
        // possible.
        const auto decided = season::splitRawFlag(c.episode);
        if (!decided || !written.count(decided->season))
            return "";
        // The key has the form that checkEpisode writes, episode flag, "/" and scene number, such
        // as "s1e2/2". One offered value out of those listed is enough.
        const auto offered = m_offered.find(std::string(c.episode) + "/" + std::string(c.scene));
        for (const auto value : c.values)
            if (offered != m_offered.end() && offered->second.count(std::string(value)))
                return "";
        std::string values;
        for (const auto value : c.values)
            values += (values.empty() ? "" : " or ") + std::string(value);
        return std::string(c.episode) + " scene " + std::string(c.scene) + " never offers " + values;
    };
    // A file is reachable when some branch that plays it can be taken.
    std::map<std::string, std::string> unreachable; // file -> why
    std::set<std::string> reachable;
    for (const auto& step : season::episodeOrder())
        for (const auto& branch : step.branches) {
            // A branch needs all its conditions, so the first one that cannot hold settles it, and
            // that reason is kept for the message.
            std::string why;
            for (const auto& condition : branch.all)
                if (why.empty())
                    why = never(condition);
            // The same file may belong to several branches. Both collections are filled completely
            // before anything is reported, so a file blocked in one branch but open in another is
            // not called unreachable.
            for (const auto& rawFlag : branch.rawFlags) {
                if (why.empty())
                    reachable.insert(rawFlag);
                else
                    unreachable.emplace(rawFlag, why);
            }
        }
    // Files that do not exist are left to run, which reports them as missing.
    for (const auto& [rawFlag, why] : unreachable)
        if (!reachable.count(rawFlag) && exists("data/" + rawFlag + ".json"))
            problem("data/" + rawFlag + ".json", "no new game reaches it: " + why);

    // Files that look like episodes but that no rule of the order plays.
    std::set<std::string> named;
    for (const auto& step : season::episodeOrder()) {
        if (step.branches.empty())
            named.insert(step.episodes.front());
        for (const auto& branch : step.branches)
            named.insert(branch.rawFlags.begin(), branch.rawFlags.end());
    }
    // The whole name has to match: "s1e2a.json" looks like an episode, "s1e2-old.json" does not.
    // The pattern is static so that it is built once.
    static const std::regex episodeName(R"(s[0-9]+e[0-9]+[a-z]*\.json)");
    std::error_code ec;
    // A sorted set, because a directory is listed in no fixed order; the report then comes out the
    // same each time.
    std::set<std::string> strays;
    for (const auto& f : fs::directory_iterator(m_root / "data", ec)) {
        const std::string name = f.path().filename().string();
        if (std::regex_match(name, episodeName) && !named.count(f.path().stem().string()))
            strays.insert(name);
    }
    for (const auto& name : strays)
        problem("data/" + name, "no rule of the episode order plays it");
}

void Checker::checkManifest()
{
    std::ifstream in(m_root / "manifest.json");
    // Parsing without exceptions gives a discarded value for an absent or broken file. That value
    // is no object, so both cases end in the branch below.
    m_manifest = json::parse(in, nullptr, false);
    if (!m_manifest.is_object()) {
        problem((m_root / "manifest.json").string(), "is missing or unreadable: build the resources first");
        // Empty tables let the rest of the check go on. No character is known then, so the
        // character tags in the scripts are reported as unknown commands as well.
        m_manifest = json::object({{"characters", json::object()}, {"ships", json::object()}});
        return;
    }
    // Everything the code asks for by name.
    const auto list = [this](const json& value, const std::string& what) {
        // A null, which is also what an absent entry gives, passes as an empty list without a
        // message. Any other value that is neither array nor object is reported and then treated
        // as empty.
        if (!value.is_null() && !value.is_array() && !value.is_object())
            problem("manifest.json", what + " is " + std::string(value.type_name()) + ", not a list");
        return value.is_array() || value.is_object() ? value : json::array();
    };
    for (const char* kind : {"images", "sounds", "music"})
        for (const auto& e : list(m_manifest[kind], kind)) {
            // An entry that is no object, or has no path, becomes null here, and manifestText
            // reports it instead of the lookup throwing.
            const auto path =
                manifestText(e.is_object() ? e.value("path", json()) : json(), std::string("a path of ") + kind);
            if (path && !exists(*path))
                problem("resources", *path + " is missing");
        }
    // A value that is not an object is treated as holding no sets, because value() may only be
    // called on an object.
    const json& voices = m_manifest["voices"];
    for (const auto& set : list(voices.is_object() ? voices.value("sets", json()) : json(), "the voice sets"))
        if (const auto stem = manifestText(set, "a voice set"))
            for (int i = 1; i <= 8; ++i) {
                // A set listed in the manifest must have all eight samples, while the "voice"
                // command in a script is content when the first one exists.
                std::string path = "audio/voices/" + *stem + std::to_string(i) + ".wav";
                if (!exists(path))
                    problem("resources", path + " is missing");
            }
    const json fonts = list(m_manifest["fonts"], "the fonts");
    // The fonts may be an array or an object. Only an object's iterator has a key, and asking an
    // array's for one throws, so each use of key() is guarded.
    for (auto it = fonts.begin(); it != fonts.end(); ++it)
        if (const auto file = manifestText(it.value(), "the font " + (fonts.is_object() ? it.key() : std::string())))
            if (!exists(*file))
                problem("resources",
                        "the font " + (fonts.is_object() ? it.key() : *file) + " (" + *file + ") is missing");
}

ContentReport Checker::run()
{
    // Must stay first: the character, ship and portrait checks of the scripts read the manifest it
    // loads.
    checkManifest();
    loadFont();
    // Constants and configuration: their own forms, and the colour table the scripts use.
    {
        // A file that cannot be read becomes a null value, so the constants are still built after
        // readJson has reported it.
        json constants = readJson("data/constants.json").value_or(json());
        json config = readJson("data/config.json").value_or(json());
        std::vector<std::string> problems;
        // The platform name is fixed, so the check does not depend on the machine it runs on. The
        // result has to be in place before the first script, or the colours would be compared with
        // an empty default.
        m_hard = core::makeHard("Linux", constants, config, problems);
        for (const auto& p : problems)
            m_report.problems.push_back(p);
    }
    // Shared by the parsers of the files below and copied into the report after the credits. The
    // episodes keep lists of their own.
    core::Problems problems;
    if (auto v = readJson("data/greetings.json")) {
        auto lines = core::parseGreetings(*v, "data/greetings.json", problems);
        for (size_t i = 0; i < lines.size(); ++i) {
            // Each greeting stands alone, so it gets fresh facts, and "last" is false because a
            // greeting has no scene to leave.
            ScriptFacts facts;
            checkLine(lines[i], "data/greetings.json line " + std::to_string(i + 1), facts, false);
        }
    }
    if (auto v = readJson("data/chatter.json"))
        checkChatter(*v, problems);
    if (auto v = readJson("data/unlockables.json")) {
        auto entries = core::parseUnlockables(*v, "data/unlockables.json", problems);
        for (size_t i = 0; i < entries.size(); ++i) {
            // Cells count from 1, in the reports and for isArrowCell. Arrow cells are skipped, so
            // their icon, colour and text are not checked.
            int position = static_cast<int>(i) + 1;
            if (core::isArrowCell(position))
                continue;
            std::string where = "data/unlockables.json entry " + std::to_string(position);
            // The icon name is appended straight to "images/log": the icon "Star" needs
            // images/logStar.png.
            need(where, "images/log" + entries[i].icon + ".png", "the icon \"" + entries[i].icon + "\"");
            if (!m_hard.colors.count(entries[i].color))
                problem(where, "colour \"" + entries[i].color + "\" is not in the colour table");
            checkScript(entries[i].text, where);
        }
    }
    if (auto v = readJson("data/shop.json")) {
        core::Shop shop = core::parseShop(*v, "data/shop.json", problems);
        for (const auto& [name, lines] : shop.text)
            checkScript(lines, "data/shop.json text " + name);
        for (size_t i = 0; i < shop.banter.size(); ++i)
            checkScript(shop.banter[i], "data/shop.json banter " + std::to_string(i + 1));
        // Each of these four buttons needs its preview; further keys in the file are not looked at
        // here.
        for (const char* key : {"season2", "season3", "merch", "exit"})
            if (!shop.choiceSummary.count(key))
                problem("data/shop.json", std::string("has no choiceSummary preview for the ") + key + " button");
    }
    // The credits may be left out (nothing rolls); when they are there, their season marks must read.
    if (std::error_code missing; fs::exists(m_root / "data/credits.json", missing))
        if (auto v = readJson("data/credits.json"))
            core::parseCredits(*v, "data/credits.json", problems);
    for (const auto& p : problems)
        m_report.problems.push_back(p);

    // The episodes the episode order can reach, by season; a season not written yet is only a note.
    std::vector<std::vector<std::string>> seasons(3);
    // Season 1 goes to index 0. A flag that cannot be split, or whose season lies outside 1 to 3,
    // is dropped, which keeps the index inside the vector.
    auto file = [&](const std::string& rawFlag) {
        const auto parts = progression::season::splitRawFlag(rawFlag);
        if (parts && parts->season >= 1 && parts->season <= 3)
            seasons[static_cast<std::size_t>(parts->season - 1)].push_back(rawFlag);
    };
    for (const auto& step : progression::season::episodeOrder()) {
        if (step.branches.empty())
            file(step.episodes.front());
        // Several branches can play the same file. It is entered once, or it would be read twice
        // and each of its problems reported twice.
        for (const auto& branch : step.branches)
            for (const auto& rawFlag : branch.rawFlags)
                if (std::find(seasons[0].begin(), seasons[0].end(), rawFlag) == seasons[0].end() &&
                    std::find(seasons[1].begin(), seasons[1].end(), rawFlag) == seasons[1].end() &&
                    std::find(seasons[2].begin(), seasons[2].end(), rawFlag) == seasons[2].end())
                    file(rawFlag);
    }
    for (size_t s = 0; s < seasons.size(); ++s) {
        std::vector<std::string> missing;
        for (const auto& flag : seasons[s])
            if (!exists("data/" + flag + ".json"))
                missing.push_back(flag);
        // When no file of the season exists, one note replaces a problem for each file. As soon as
        // one exists, each of the others that is absent becomes a problem.
        if (missing.size() == seasons[s].size()) {
            m_report.notes.push_back("CONTENT: season " + std::to_string(s + 1) + " has no episode files yet");
            continue;
        }
        for (const auto& flag : missing)
            problem("data/" + flag + ".json", "is missing; the episode order can reach it");
        // The absent files were reported just above, so they are passed over here and readJson
        // does not report them a second time.
        for (const auto& flag : seasons[s])
            if (exists("data/" + flag + ".json"))
                if (auto v = readJson("data/" + flag + ".json"))
                    checkEpisode(flag, *v);
    }
    // Has to come after the last episode: a choice or flag not yet collected would make its routes
    // look closed.
    checkRoutes();
    // Every other data file must at least decode.
    std::error_code ec;
    // The pattern names the files that have a form of their own. Any other .json file is only
    // parsed, for the sake of the syntax report, and its content is dropped.
    for (const auto& f : fs::directory_iterator(m_root / "data", ec)) {
        static const std::regex known(
            R"(s[0-9]+e[0-9]+[a-z]*\.json|greetings\.json|chatter\.json|unlockables\.json|shop\.json|credits\.json|constants\.json|config\.json)");
        std::string name = f.path().filename().string();
        if (f.path().extension() == ".json" && !std::regex_match(name, known))
            readJson("data/" + name);
    }
    // A member is not moved by a plain return, so the move is written out. It leaves the Checker
    // without its report, which is why run is called once per object.
    return std::move(m_report);
}

} // namespace

ContentReport checkContent(const fs::path& resources)
{
    // Each call works with a new Checker, so nothing carries over from one tree to another.
    return Checker(resources).run();
}

int runContentCheck(const fs::path& resources, std::FILE* out, CheckOptions options)
{
    ContentReport report = checkContent(resources);
    // The lists are printed by weight: problems, then warnings, then notes, with the totals last.
    // The stream stays open for the caller.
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
    // With no problems and two warnings this gives 0 normally and 1 under the strict option; one
    // problem gives 1 either way. Notes do not count.
    return report.problems.empty() && (!options.strict || warnings == 0) ? 0 : 1;
}

} // namespace story
