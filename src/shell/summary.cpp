#include "shell/summary.hpp"

#include <algorithm>
#include <cmath>

#include "core/fields.hpp"
#include "core/utility.hpp"

namespace shell::summary {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Applies the "summary" and "discovery" texts an override table holds.
void applyTexts(Json& episode, const Json& texts)
{
    if (const Json& summary = core::field(texts, "summary"); summary.is_string())
        episode["summary"] = summary;
    if (const Json& discovery = core::field(texts, "discovery"); discovery.is_string())
        episode["discovery"] = discovery;
}

// The variant key an override picks: the flag's truth, or the decision stored at [episode, scene].
std::string variantKey(const Json& state, const Json& entry)
{
    if (const Json& flag = core::field(entry, "flag"); flag.is_string())
        return core::flag(state, flag.get<std::string>()) ? "true" : "false";
    const Json& at = core::field(entry, "choice");
    if (!at.is_array() || at.size() != 2 || !at[0].is_string())
        return "";
    int scene = 0;
    if (at[1].is_number_integer())
        scene = at[1].get<int>();
    else if (at[1].is_string())
        scene = std::atoi(at[1].get<std::string>().c_str());
    return core::choice(state, at[0].get<std::string>(), scene);
}

core::Colour colourOf(const Json& state, std::string_view name)
{
    const Json& rgb = core::field(core::field(state, "colors"), name);
    if (!rgb.is_array() || rgb.size() < 3 || !rgb[0].is_number() || !rgb[1].is_number() || !rgb[2].is_number())
        return {};
    return {rgb[0].get<double>(), rgb[1].get<double>(), rgb[2].get<double>()};
}

bool shownBefore(const Json& discoveries, const std::string& line)
{
    return std::any_of(discoveries.begin(), discoveries.end(),
                       [&](const Json& seen) { return seen.is_string() && seen.get_ref<const std::string&>() == line; });
}

} // namespace

void customize(Json& state, const Json& overrides)
{
    const Json& entry = core::field(overrides, core::rawFlag(state));
    if (!entry.is_object())
        return;
    Json& episode = core::table(state, "episode");
    applyTexts(episode, entry);
    const std::string key = variantKey(state, entry);
    if (key.empty())
        return;
    if (const Json& variant = core::field(core::field(entry, "variants"), key); variant.is_object())
        applyTexts(episode, variant);
    if (const Json& closing = core::field(core::field(entry, "append"), key); closing.is_string())
        episode["summary"] = core::text(episode, "summary") + closing.get<std::string>();
}

std::vector<std::string> summaryWords(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    std::string leading;
    while (i < text.size() && isBlank(text[i]))
        leading.push_back(text[i++]);
    while (i < text.size()) {
        std::string word = std::move(leading);
        leading.clear();
        while (i < text.size() && !isBlank(text[i]))
            word.push_back(text[i++]);
        while (i < text.size() && isBlank(text[i]))
            word.push_back(text[i++]);
        words.push_back(std::move(word));
    }
    if (!leading.empty()) // a text of blanks only
        words.push_back(std::move(leading));
    return words;
}

std::vector<std::string> wrapSummary(std::string_view text, const Measure& measure, float maxWidth)
{
    std::vector<std::string> lines(1);
    for (const std::string& word : summaryWords(text)) {
        if (measure(lines.back() + word) <= maxWidth)
            lines.back() += word;
        else
            lines.push_back(word);
    }
    return lines;
}

BarMove barMove(double stat, double change)
{
    BarMove move;
    move.from = static_cast<int>(std::lround(std::clamp(stat, 0.0, 100.0)));
    move.to = static_cast<int>(std::lround(std::clamp(stat + change, 0.0, 100.0)));
    move.duration = std::max(std::abs(move.from - move.to) * 20.0, 500.0);
    return move;
}

float barMaskX(double value)
{
    return static_cast<float>(-440.0 + 440.0 * std::clamp(value, 0.0, 100.0) / 100.0);
}

std::vector<DiscoveryLine> gatherDiscoveries(Json& state, const std::string& thisDiscovery,
                                             const std::map<std::string, std::vector<std::string>>& groups,
                                             const Pick& pick)
{
    std::vector<DiscoveryLine> page{{.text = thisDiscovery, .top = {}, .bottom = {}, .unlock = false}};
    const bool unlocked = core::flag(state, "unlocked");
    const std::size_t full = unlocked ? 3 : 4;
    Json& seen = state["discoveries"];
    if (!seen.is_array())
        seen = Json::array();

    for (const auto* group : utility::shuffleKeyTable(groups, pick)) {
        const std::string& key = group->first;
        if (!core::flag(state, key) && !core::flag(state, key + "fake"))
            continue;
        for (const std::string& line : utility::shuffleTable(group->second, pick)) {
            if (shownBefore(seen, line))
                continue;
            const core::Colour colour = colourOf(state, key);
            page.push_back({.text = line, .top = colour, .bottom = colour, .unlock = false});
            seen.push_back(line);
            break;
        }
        if (page.size() >= full)
            break;
    }

    if (unlocked) {
        page.push_back({.text = std::string(kUnlockLine),
                        .top = colourOf(state, "yellow"),
                        .bottom = colourOf(state, "gold"),
                        .unlock = true});
        core::setFlag(state, "unlocked", false);
    }
    return page;
}

std::string fillHashes(std::string_view text, int number)
{
    const std::string digits = std::to_string(number);
    std::string out;
    for (char c : text) {
        if (c == '#')
            out += digits;
        else
            out.push_back(c);
    }
    return out;
}

std::string clockReading(std::int64_t secondsLeft)
{
    if (secondsLeft <= 0)
        return "00:00:00";
    const std::int64_t hours = secondsLeft / 3600;
    const std::int64_t minutes = (secondsLeft - hours * 3600) / 60;
    const std::int64_t seconds = secondsLeft - hours * 3600 - minutes * 60;
    auto two = [](std::int64_t n) {
        std::string digits = std::to_string(n);
        if (digits.size() < 2)
            digits.insert(digits.begin(), '0');
        return digits;
    };
    return two(hours) + ":" + two(minutes) + ":" + two(seconds);
}

std::vector<ClockGlyph> clockGlyphs(std::string_view reading)
{
    std::vector<ClockGlyph> glyphs;
    float x = 0;
    for (char c : reading) {
        if (c >= '0' && c <= '9') {
            glyphs.push_back({.frame = c - '0' + 1, .x = x});
            x += 42;
        } else if (c == ':') {
            glyphs.push_back({.frame = 11, .x = x - 15});
            x += 11;
        }
    }
    return glyphs;
}

bool foldBonusTime(Json& state)
{
    Json& episode = core::table(state, "episode");
    const std::int64_t bonus = core::integer(episode, "bonusTime");
    if (bonus <= 0)
        return false;
    episode["time"] = std::max<std::int64_t>(0, core::integer(episode, "time") - bonus);
    episode["bonusTime"] = 0;
    return true;
}

} // namespace shell::summary
