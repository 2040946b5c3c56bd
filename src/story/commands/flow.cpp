// The story-flow and state commands: holding the script, conditions, story flags, fuel and hull, the crew's
// connections, and the ends of scenes, episodes and seasons.

#include "story/commands/flow.hpp"

#include <regex>

#include "core/fields.hpp"

namespace story {

namespace {

using core::Json;

// "2-7-3-rosie" anywhere in the text: season, episode, scene and the letters of the value.
const std::regex& decisionPattern()
{
    static const std::regex pattern(R"((\d+)-(\d+)-(\d+)-([A-Za-z]+))");
    return pattern;
}
const std::regex& recordedPattern()
{
    static const std::regex pattern(R"((\d+)-(\d+)-(\d+))");
    return pattern;
}

int wholeNumber(const std::string& digits)
{
    // A run of digits too long for an int names no episode; it cannot match anything.
    return digits.size() > 6 ? -1 : std::stoi(digits);
}

const Json& sceneEntry(const Json& document, const std::smatch& match)
{
    const int season = wholeNumber(match[1]);
    const int episode = wholeNumber(match[2]);
    const int scene = wholeNumber(match[3]);
    static const Json none;
    if (season < 0 || episode < 0 || scene < 0)
        return none;
    return core::field(core::field(core::field(document, "choices"), core::makeEpisodeFlag(season, episode)),
                       core::sceneKey(scene));
}

} // namespace

bool lockHolds(std::string_view condition, const Json& state, const Json& settings)
{
    bool inSettings = false;
    bool starred = false;
    bool negated = false;
    std::string test(condition);
    for (bool changed = true; changed && !test.empty();) {
        changed = true;
        if (test[0] == '$' && !inSettings)
            inSettings = true;
        else if (test[0] == '*' && !starred)
            starred = true;
        else if (test[0] == '!' && !negated)
            negated = true;
        else
            changed = false;
        if (changed)
            test.erase(0, 1);
    }
    const Json& document = inSettings ? settings : state;

    bool holds = false;
    std::smatch match;
    if (std::regex_search(test, match, decisionPattern())) {
        const Json& entry = sceneEntry(document, match);
        holds = entry.is_string() && entry.get<std::string>() == match[4].str();
    } else if (std::regex_search(test, match, recordedPattern())) {
        holds = sceneEntry(document, match) == Json(true);
    } else {
        holds = core::flag(document, test);
    }
    return negated ? !holds : holds;
}

FlagChange flagChange(std::string_view argument)
{
    FlagChange change;
    if (argument.starts_with('-')) {
        change.remove = true;
        for (char c : argument)
            if (c != '-')
                change.name.push_back(c);
    } else {
        change.name = std::string(argument);
    }
    return change;
}

void markCompleted(Json& state, std::string_view episodeFlag)
{
    for (std::string_view records : {"choices", "choices_strict"})
        core::table(core::table(state, records), episodeFlag)["completed"] = true;
}

} // namespace story
