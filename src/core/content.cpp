/*
 * Turns the JSON content documents into typed tables and answers lookups in them. Each parser
 * checks the shape of its document first, then goes through the elements and passes the smaller
 * pieces to shared helpers for scripts, line tables and lists by scene. A bad piece does not stop
 * the parse: it is added to the caller's `Problems` and skipped or left empty, with its place kept
 * where position carries meaning. The two parsers for values from the save collect the same
 * reports and drop them. Lookups return pointers into the parsed tables, null when nothing
 * matches.
 */
#include "core/content.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "core/utility.hpp"

namespace core {

namespace {

std::string inQuotes(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + 2);
    out.append(1, '"').append(s).append(1, '"');
    return out;
}

std::string typeName(const Json& v)
{
    return v.type_name();
}

// Each parser reports "DATA: <file>: <what>; <what happens>".
void complain(Problems& problems, std::string_view where, const std::string& what)
{
    problems.push_back("DATA: " + std::string(where) + ": " + what);
}

// Accepts digits only, so an empty text, a sign or a space gives nothing. Leading zeros are fine:
// "007" is 7.
std::optional<int> wholeNumber(std::string_view s)
{
    if (s.empty() ||
        !std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    int n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // Digits alone can still be too large for an int: "99999999999" passes the test above and is
    // refused here.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return n;
}

// A table of lines (key to one line); entries that are not strings are reported and skipped.
std::map<std::string, std::string> parseLines(const Json& value, const std::string& where, Problems& problems)
{
    std::map<std::string, std::string> out;
    for (const auto& [key, line] : value.items()) {
        if (line.is_string())
            out[key] = line.get<std::string>();
        else
            complain(problems, where, "entry " + inQuotes(key) + " is a " + typeName(line) + ", not a line; skipped.");
    }
    return out;
}

// An entry may be a line or a table of lines, one level deep. A table inside that table reaches
// parseLines, which reports it as not a line.
SceneLines parseSceneLinesEntry(const Json& value, const std::string& where, Problems& problems)
{
    SceneLines lines;
    for (const auto& [key, entry] : value.items()) {
        if (entry.is_string())
            lines.entries[key] = entry.get<std::string>();
        else if (entry.is_object())
            lines.entries[key] = parseLines(entry, where + " " + inQuotes(key), problems);
        else
            complain(problems, where, "entry " + inQuotes(key) + " is a " + typeName(entry) + "; skipped.");
    }
    return lines;
}

// A list indexed by scene number, each element parsed by `one` (which reports its own faults); nulls and
// elements of the wrong type are empty scenes.
template <class T, class F>
PerScene<T> perScene(const Json& value, std::string_view name, std::string_view key, bool objectsOnly, F one,
                     Problems& problems)
{
    PerScene<T> out;
    // An absent list arrives as null and is no fault, so it is not reported.
    if (value.is_null())
        return out;
    if (!value.is_array()) {
        complain(problems, name, inQuotes(key) + " is a " + typeName(value) + ", not a list by scene; it stays empty.");
        return out;
    }
    // Sized before anything is parsed, so a skipped element leaves an empty scene and the later
    // ones keep their numbers. In [null, {...}] the table stays at index 1, which the messages
    // call scene 2.
    out.scenes.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& element = value[i];
        if (element.is_null())
            continue;
        std::string where = std::string(name) + " " + std::string(key) + " scene " + std::to_string(i + 1);
        // With `objectsOnly` off a list is accepted as well; the episode's "text" needs that,
        // since a scene there may be a bare script.
        if (element.is_object() || (!objectsOnly && element.is_array()))
            out.scenes[i] = one(element, where);
        else
            complain(problems, name,
                     std::string(key) + " scene " + std::to_string(i + 1) + " is a " + typeName(element) +
                         "; the scene has none.");
    }
    return out;
}

} // namespace

const Script* SceneText::scriptFor(std::string_view decision) const
{
    // A plain script answers for every decision, so the argument counts only when the scene is
    // keyed by decision. The pointer refers into this object and lasts only as long as the script
    // stays in place.
    if (plain)
        return &*plain;
    auto it = byDecision.find(std::string(decision));
    return it == byDecision.end() ? nullptr : &it->second;
}

const std::string* SceneLines::lineFor(std::string_view key, std::string_view previousDecision) const
{
    // A direct line wins over a nested one. With {"a": "x", "b": {"a": "y"}}, key "a" gives "x"
    // even when the previous decision is "b". If the entry under the key is itself a table, the
    // search goes on below.
    if (auto it = entries.find(std::string(key)); it != entries.end())
        if (const auto* line = std::get_if<std::string>(&it->second))
            return line;
    // Nested: the lines sit under the previous decision, whichever crew keys that table holds.
    auto byPrevious = entries.find(std::string(previousDecision));
    if (byPrevious == entries.end())
        return nullptr;
    // The previous decision may name a plain line instead of a table; there is nothing to look
    // into then, and the result is null.
    const auto* nested = std::get_if<Nested>(&byPrevious->second);
    if (!nested)
        return nullptr;
    auto line = nested->find(std::string(key));
    return line == nested->end() ? nullptr : &line->second;
}

const Script* Shop::script(std::string_view name) const
{
    auto it = text.find(std::string(name));
    return it == text.end() ? nullptr : &it->second;
}

bool isArrowCell(int position)
{
    // Positions count from 1 in pages of 24, and cells 19 and 24 of each page hold the arrows: 19,
    // 24, 43, 48 and so on. The test for a positive number is needed because 0 % 24 is 0 as well.
    return position > 0 && (position % 24 == 19 || position % 24 == 0);
}

Script parseScript(const Json& value, std::string_view where, Problems& problems)
{
    Script script;
    if (!value.is_array()) {
        complain(problems, where, "the script is a " + typeName(value) + ", not a list of lines; it stays empty.");
        return script;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i].is_string())
            script.push_back(value[i].get<std::string>());
        else
            complain(problems, where, "line " + std::to_string(i + 1) + " is a " + typeName(value[i]) + "; skipped.");
    }
    return script;
}

// Gives nothing only when the document is no table or has no "text" list. Other faults are
// reported, and the episode is returned with those parts empty.
std::optional<Episode> parseEpisode(const Json& value, std::string_view name, Problems& problems)
{
    if (!value.is_object()) {
        complain(problems, name, "the episode is a " + typeName(value) + ", not a table; it cannot play.");
        return std::nullopt;
    }
    auto text = value.find("text");
    if (text == value.end() || !text->is_array()) {
        complain(problems, name, "the episode has no \"text\" list; it cannot play.");
        return std::nullopt;
    }
    Episode episode;
    // The whole document is kept beside the parsed parts, including members this function does not
    // read.
    episode.raw = value;
    episode.text = perScene<SceneText>(
        *text, name, "text", false,
        [&](const Json& element, const std::string& where) {
            SceneText scene;
            // An empty list still sets `plain`, so scriptFor returns an empty script for that
            // scene. A null scene never gets here and has neither form, so scriptFor returns null
            // for it.
            if (element.is_array()) {
                scene.plain = parseScript(element, where, problems);
            } else {
                for (const auto& [decision, script] : element.items())
                    scene.byDecision[decision] = parseScript(script, where + " " + inQuotes(decision), problems);
            }
            return scene;
        },
        problems);
    // Returns a reference, so the null for a missing member has to outlive the call; hence the
    // static. perScene takes that null as an absent list and reports nothing.
    auto member = [&](const char* key) -> const Json& {
        static const Json none;
        auto it = value.find(key);
        return it == value.end() ? none : *it;
    };
    auto lines = [&](const Json& element, const std::string& where) {
        return parseSceneLinesEntry(element, where, problems);
    };
    episode.summary = perScene<SceneLines>(member("summary"), name, "summary", true, lines, problems);
    episode.choiceSummary = perScene<SceneLines>(member("choiceSummary"), name, "choiceSummary", true, lines, problems);
    episode.chosenText = perScene<SceneLines>(member("chosenText"), name, "chosenText", true, lines, problems);
    const Json& discovery = member("discovery");
    if (discovery.is_string())
        episode.discovery = discovery.get<std::string>();
    else if (!discovery.is_null())
        complain(problems, name, "\"discovery\" is a " + typeName(discovery) + ", not a line; it stays empty.");
    return episode;
}

PerScene<std::map<std::string, std::string>> parseSummary(const Json& value)
{
    // Reports are gathered because the helpers need somewhere to put them, then dropped: damaged
    // entries of the save are left out silently, and a value that is not a list gives no scenes.
    Problems ignored;
    if (!value.is_array())
        return {};
    return perScene<std::map<std::string, std::string>>(
        value, "save", "rawSummary", true,
        [&](const Json& element, const std::string& where) { return parseLines(element, where, ignored); }, ignored);
}

PerScene<SceneLines> parseSceneLines(const Json& value)
{
    Problems ignored;
    if (!value.is_array())
        return {};
    return perScene<SceneLines>(
        value, "save", "lines", true,
        [&](const Json& element, const std::string& where) { return parseSceneLinesEntry(element, where, ignored); },
        ignored);
}

std::vector<std::string> parseGreetings(const Json& value, std::string_view name, Problems& problems)
{
    return parseScript(value, name, problems);
}

std::optional<Range> parseRange(std::string_view text)
{
    auto pieces = utility::splitString(text, "-");
    if (pieces.empty() || pieces.size() > 2)
        return std::nullopt;
    // A single number is its own first and last piece, so "4" becomes 4 to 4 and "1-9" becomes 1
    // to 9. Three pieces, as in "1-2-3", are refused above.
    auto first = wholeNumber(pieces.front());
    auto last = wholeNumber(pieces.back());
    if (!first || !last)
        return std::nullopt;
    return Range{*first, *last};
}

std::optional<ChatterCondition> parseChatterCondition(std::string_view text)
{
    ChatterCondition condition;
    // Only one leading "!" is taken off; a second one would stay as part of the flag's name.
    // Nothing left after it means no condition, which parseChatter handles itself.
    if (!text.empty() && text.front() == '!') {
        condition.negated = true;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // S-E-N-name: three whole numbers and a name of letters.
    auto pieces = utility::splitString(text, "-");
    // "!1-2-3-abc" becomes a negated condition on season 1, episode 2, scene 3 and decision "abc".
    // Four pieces that fail a test fall through and the whole text names a flag: "0-2-3-abc"
    // because the season must be above 0, "1-2-3-a1" because of the digit in the name.
    if (pieces.size() == 4) {
        auto s = wholeNumber(pieces[0]);
        auto e = wholeNumber(pieces[1]);
        auto n = wholeNumber(pieces[2]);
        const std::string& name = pieces[3];
        bool letters = !name.empty() && std::all_of(name.begin(), name.end(),
                                                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
        if (s && e && n && letters && *s > 0) {
            condition.season = *s;
            condition.episode = *e;
            condition.scene = *n;
            condition.decision = name;
            return condition;
        }
    }
    condition.flag = std::string(text);
    return condition;
}

std::vector<ChatterItem> parseChatter(const Json& value, std::string_view name, Problems& problems)
{
    std::vector<ChatterItem> items;
    if (!value.is_array()) {
        complain(problems, name, "the chatter is a " + typeName(value) + ", not a list; there is no chatter.");
        return items;
    }
    // A bad id, range or `flags` drops the whole item, since it could otherwise play at the wrong
    // time. A bad line in its text costs only that line.
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& entry = value[i];
        std::string where = std::string(name) + " item " + std::to_string(i + 1);
        if (!entry.is_object()) {
            complain(problems, where, "is a " + typeName(entry) + ", not a table; skipped.");
            continue;
        }
        ChatterItem item;
        auto id = entry.find("id");
        if (id == entry.end() || !id->is_string() || id->get<std::string>().empty()) {
            complain(problems, where, "has no \"id\"; skipped.");
            continue;
        }
        item.id = id->get<std::string>();
        where = std::string(name) + " item " + inQuotes(item.id);
        bool ok = true;
        // Each key is paired with a pointer to the item's own range, so one loop body fills all
        // three. All three are required: a missing key leaves `parsed` empty and the item is
        // dropped.
        for (auto [key, range] : {std::pair{"season", &item.season}, std::pair{"episode", &item.episode},
                                  std::pair{"scene", &item.scene}}) {
            auto it = entry.find(key);
            std::optional<Range> parsed;
            // A text goes through parseRange and a bare number such as 3 becomes 3 to 3. Negative
            // and fractional numbers are not unsigned, so they are refused.
            if (it != entry.end() && it->is_string())
                parsed = parseRange(it->get<std::string>());
            else if (it != entry.end() && it->is_number_unsigned())
                parsed = Range{it->get<int>(), it->get<int>()};
            if (!parsed) {
                complain(problems, where, inQuotes(key) + " is not a number or a range such as \"1-9\"; skipped.");
                ok = false;
                break;
            }
            *range = *parsed;
        }
        if (!ok)
            continue;
        auto flags = entry.find("flags");
        if (flags != entry.end() && flags->is_string()) {
            // An empty piece ("" or "a, , b") names the empty flag, which is never set: such an item never
            // plays, as its author wrote it. Only a missing `flags` means no condition.
            for (const auto& piece : utility::splitString(flags->get<std::string>(), ", ")) {
                auto condition = parseChatterCondition(piece);
                // Both "" and "!" come back as nothing, so the piece itself decides whether the
                // condition on the empty flag is negated.
                if (!condition) {
                    condition = ChatterCondition{};
                    condition->negated = piece == "!";
                }
                item.flags.push_back(*condition);
            }
        } else if (flags != entry.end() && !flags->is_null()) {
            complain(problems, where, "\"flags\" is not a text of conditions; skipped.");
            continue;
        }
        auto text = entry.find("text");
        // A missing text is passed on as null, which parseScript reports; the item is still kept,
        // with an empty script.
        item.text = parseScript(text == entry.end() ? Json() : *text, where, problems);
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<Unlockable> parseUnlockables(const Json& value, std::string_view name, Problems& problems)
{
    std::vector<Unlockable> entries;
    if (!value.is_array()) {
        complain(problems, name, "the log is a " + typeName(value) + ", not a list; it stays empty.");
        return entries;
    }
    // A missing field and one of the wrong type both read as an empty text, without a report.
    auto textOf = [](const Json& entry, const char* key) {
        auto it = entry.find(key);
        return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // Every element adds exactly one entry, even a faulty one, so the entry at index i keeps
    // position i + 1. Dropping one would shift the later entries against the cells that
    // isArrowCell picks out.
    for (std::size_t i = 0; i < value.size(); ++i) {
        int position = static_cast<int>(i + 1);
        const Json& entry = value[i];
        Unlockable unlockable;
        // The page-arrow cells are placeholders that only keep the numbering.
        if (isArrowCell(position)) {
            entries.push_back(unlockable);
            continue;
        }
        std::string where = std::string(name) + " entry " + std::to_string(position);
        if (!entry.is_object()) {
            complain(problems, where, "is a " + typeName(entry) + ", not a table; it shows empty.");
            entries.push_back(unlockable);
            continue;
        }
        unlockable.icon = textOf(entry, "icon");
        unlockable.color = textOf(entry, "color");
        unlockable.unlocked = textOf(entry, "unlocked");
        unlockable.toUnlock = textOf(entry, "toUnlock");
        auto text = entry.find("text");
        if (text != entry.end())
            unlockable.text = parseScript(*text, where, problems);
        entries.push_back(std::move(unlockable));
    }
    // The count includes the arrow cells and the faulty entries, as they fill places too.
    if (entries.size() < 24)
        complain(problems, name, "holds " + std::to_string(entries.size()) + " entries; the log needs at least 24.");
    return entries;
}

Shop parseShop(const Json& value, std::string_view name, Problems& problems)
{
    Shop shop;
    if (!value.is_object()) {
        complain(problems, name, "the shop is a " + typeName(value) + ", not a table; Rez has nothing to say.");
        return shop;
    }
    auto text = value.find("text");
    if (text != value.end() && text->is_object()) {
        for (const auto& [key, script] : text->items()) {
            std::string where = std::string(name) + " " + inQuotes(key);
            // "banter" is a list of scripts, while every other key holds a single script.
            if (key == "banter") {
                if (!script.is_array()) {
                    complain(problems, where, "is not a list of scripts.");
                    continue;
                }
                // A faulty script is reported but still added, empty, so `banter` has as many
                // scripts as the document lists.
                for (std::size_t i = 0; i < script.size(); ++i)
                    shop.banter.push_back(parseScript(script[i], where + " " + std::to_string(i + 1), problems));
            } else {
                shop.text[key] = parseScript(script, where, problems);
            }
        }
    } else {
        complain(problems, name, "has no \"text\" table; Rez has nothing to say.");
    }
    if (shop.banter.empty())
        complain(problems, name, "has no \"banter\" script; later visits stay silent.");
    auto previews = value.find("choiceSummary");
    if (previews != value.end() && previews->is_object())
        shop.choiceSummary = parseLines(*previews, std::string(name) + " choiceSummary", problems);
    return shop;
}

namespace {

constexpr std::string_view kSeasonPrefix = "{season ";

// The season of a "{season N}" line and the length of its prefix; nothing for a line without one, a
// season of 0 for a prefix that is not "{season 1}" to "{season 3}".
std::optional<std::pair<int, std::size_t>> seasonPrefix(std::string_view line)
{
    // A line shorter than the prefix is compared as far as it goes, so it simply does not match.
    if (line.substr(0, kSeasonPrefix.size()) != kSeasonPrefix)
        return std::nullopt;
    const std::size_t close = line.find('}');
    // The prefix is 8 characters long: in "{season 2}Ann" the brace is at 9, the number is "2" and
    // the length returned is 10. Without a closing brace the count is still huge, so substr stops
    // at the end of the line.
    const std::string_view number = line.substr(kSeasonPrefix.size(), close - kSeasonPrefix.size());
    // Only one character can be a season, so "{season 12}" gives 0. A character that is no digit
    // gives a value the range test below turns into 0 too.
    const int season = close != std::string_view::npos && number.size() == 1 ? number[0] - '0' : 0;
    const bool known = season >= 1 && season <= 3;
    return std::pair{known ? season : 0, close == std::string_view::npos ? std::size_t{0} : close + 1};
}

} // namespace

Script creditsForSeason(const Script& lines, int season)
{
    Script kept;
    // For season 2, "{season 2}Ann" is kept as "Ann", "{season 3}Bob" is left out, and a line
    // without a prefix stays as it is. The order of the lines does not change.
    for (const std::string& line : lines) {
        const auto prefix = seasonPrefix(line);
        if (!prefix)
            kept.push_back(line);
        else if (prefix->first <= season)
            kept.push_back(line.substr(prefix->second));
    }
    return kept;
}

// Valid season prefixes stay in the lists, because creditsForSeason needs them to choose the lines
// for a given season.
CreditLists parseCredits(const Json& value, std::string_view name, Problems& problems)
{
    CreditLists lists;
    if (!value.is_object()) {
        complain(problems, name, "the credits are a " + typeName(value) + ", not a table; nothing rolls.");
        return lists;
    }
    // Each list is looked up by itself, so a missing one is reported and stays empty while the
    // other still loads.
    for (auto [key, list] : {std::pair{"ordinary", &lists.ordinary}, std::pair{"final", &lists.final}}) {
        auto found = value.find(key);
        if (found == value.end())
            complain(problems, name, std::string("has no ") + inQuotes(key) + " list; that roll is empty.");
        else
            *list = parseScript(*found, std::string(name) + " " + inQuotes(key), problems);
    }
    // A season the roll cannot read would leave a name out for good, or print the braces: the line rolls
    // in every season, its prefix taken off.
    for (std::string& line : lists.ordinary)
        if (auto prefix = seasonPrefix(line); prefix && prefix->first == 0) {
            complain(problems, name,
                     "line " + inQuotes(line) +
                         " starts with a season that is not {season 1} to {season 3}; it rolls "
                         "in every season.");
            line = line.substr(prefix->second);
        }
    return lists;
}

} // namespace core
