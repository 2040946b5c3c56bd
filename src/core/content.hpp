#pragma once

// Typed forms of the JSON content files under data/. They keep the meaning of the JSON: arrays indexed by
// scene number (scene 1 first) with empty scenes, scripts keyed by the previous decision, and preview lines
// that may be nested by the previous decision. Parsing never throws: what is malformed is skipped and each
// fault is added to a list of problems, one printable line each.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace core {

using Json = nlohmann::json;

// A list of script lines in the markup of the text object.
using Script = std::vector<std::string>;

// Problems found while parsing, each a line ready to print ("DATA: ...").
using Problems = std::vector<std::string>;

// Entries indexed by scene number, 1 first; a scene without an entry is empty.
template <class T> struct PerScene
{
    std::vector<std::optional<T>> scenes; // scenes[0] belongs to scene 1

    // The entry of scene n (from 1), or null when the scene has none or lies outside the list.
    const T* at(int scene) const
    {
        if (scene < 1 || static_cast<std::size_t>(scene) > scenes.size() || !scenes[scene - 1])
            return nullptr;
        return &*scenes[scene - 1];
    }
    std::size_t size() const { return scenes.size(); }
};

// One scene's script: the same lines whatever came before, or lines per decision key of the previous scene.
struct SceneText
{
    std::optional<Script> plain;
    std::map<std::string, Script> byDecision;

    // The lines for the previous decision: the keyed entry when there is one, else the plain script;
    // null when the scene is keyed and holds nothing for that decision.
    const Script* scriptFor(std::string_view decision) const;
};

// One scene's preview lines (choiceSummary) or chosen lines (chosenText): key to line, or nested by the
// previous decision. The shapes are told apart per key: an entry that is itself a table means nested.
struct SceneLines
{
    using Nested = std::map<std::string, std::string>;
    std::map<std::string, std::variant<std::string, Nested>> entries;

    // The line for `key` (a crew key as written on the console, or a decision key). When the entry under
    // `key` is a table, the line is looked up under the previous decision, then `key`.
    const std::string* lineFor(std::string_view key, std::string_view previousDecision) const;
};

// One episode content file, data/ + raw flag + ".json".
struct Episode
{
    PerScene<SceneText> text;     // required
    PerScene<SceneLines> summary; // summary pieces, maybe by the previous decision
    PerScene<SceneLines> choiceSummary;
    PerScene<SceneLines> chosenText;
    std::string discovery;

    // The file as decoded, for the parts the save keeps a copy of.
    nlohmann::json raw = nlohmann::json::object();

    // Number of scenes with a script.
    int sceneCount() const { return static_cast<int>(text.size()); }
};

// A range of whole numbers, both ends included: "3" or "1-9".
struct Range
{
    int first = 0;
    int last = 0;

    bool single() const { return first == last; }
    bool contains(int n) const { return n >= first && n <= last; }
};

// A chatter condition: a state flag name, or a decision S-E-N-name; `negated` for a leading "!".
struct ChatterCondition
{
    bool negated = false;
    std::string flag; // set for a flag condition
    int season = 0;   // set (non-zero) for a decision condition
    int episode = 0;
    int scene = 0;
    std::string decision;

    bool isDecision() const { return season != 0; }
};

// One waiting-room chatter item.
struct ChatterItem
{
    std::string id;
    Range season;
    Range episode;
    Range scene;
    std::vector<ChatterCondition> flags;
    Script text;

    // Key items play before the others: a single episode number or a single scene number.
    bool keyItem() const { return episode.single() || scene.single(); }
};

// One ship's log entry of data/unlockables.json; its number is its position from 1.
struct Unlockable
{
    std::string icon;     // picture "images/log" + icon + ".png"
    std::string color;    // key of the colour table
    std::string unlocked; // title of the unlocked entry
    std::string toUnlock; // hint while locked; replaced by some unlocks while the game runs
    Script text;
};

// Rez's shop content, data/shop.json, plus the run-time banter position.
struct Shop
{
    std::map<std::string, Script> text;               // intro, season2, season3, merch, exit, ... by name
    std::vector<Script> banter;                       // later visits, taken in turn
    std::map<std::string, std::string> choiceSummary; // shop button name to preview line
    int banterCounter = 1;                            // in memory only: banter script shown last, from 1

    // The script of that name, or null.
    const Script* script(std::string_view name) const;
};

// The credit rolls of data/credits.json: roll lines, each a text whose first (or last) character may be a
// marker ("^" heading, "`" image, "<" sketch, "~" class photo, a last "@" starts the end block). A line of
// the ordinary roll may begin "{season N}": it names someone the player meets in season N, and rolls only
// once the player has got that far.
struct CreditLists
{
    Script ordinary; // white on black, at the ends of seasons 1 and 2 and from the title
    Script final;    // dark on off-white, once the story is over
};

// The ordinary roll's lines for a player in `season`: the lines of later seasons left out, the "{season N}"
// of the others taken off.
Script creditsForSeason(const Script& lines, int season);

// The positions of the page arrows in the log: never read, never unlocked (19, 24, 43, 48, ...).
bool isArrowCell(int position);

// Parsers: the value as decoded, the content name for the lines ("data/s1e1"), the problems found.
Script parseScript(const nlohmann::json& value, std::string_view where, Problems& problems);
std::optional<Episode> parseEpisode(const nlohmann::json& value, std::string_view name, Problems& problems);
std::vector<std::string> parseGreetings(const nlohmann::json& value, std::string_view name, Problems& problems);
std::vector<ChatterItem> parseChatter(const nlohmann::json& value, std::string_view name, Problems& problems);
std::vector<Unlockable> parseUnlockables(const nlohmann::json& value, std::string_view name, Problems& problems);
Shop parseShop(const nlohmann::json& value, std::string_view name, Problems& problems);
CreditLists parseCredits(const nlohmann::json& value, std::string_view name, Problems& problems);

// The per-scene forms of the copies the save keeps of an episode ("rawSummary", "choiceSummary",
// "chosenText" of `episode`); anything that is not a list gives an empty one.
PerScene<std::map<std::string, std::string>> parseSummary(const nlohmann::json& value);
PerScene<SceneLines> parseSceneLines(const nlohmann::json& value);

// "3" or "1-9"; nothing when the text is not one or two whole numbers joined by "-".
std::optional<Range> parseRange(std::string_view text);
// One chatter condition ("metRez", "!nano", "1-2-2-sarge"); nothing for an empty text.
std::optional<ChatterCondition> parseChatterCondition(std::string_view text);

} // namespace core
