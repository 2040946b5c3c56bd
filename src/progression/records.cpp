/*
 * Looks up values in the save's JSON without changing it; absent keys and tables of the wrong type
 * come out as nullptr or false. `member` is the basic step, and `orEmpty` turns its nullptr back
 * into an object, so nested lookups need no check in between.
 */
#include "progression/records.hpp"

namespace progression {

const json& orEmpty(const json* value)
{
    // Static because `member` returns pointers into what it is given; a temporary would leave them
    // dangling.
    static const json empty = json::object();
    return value ? *value : empty;
}

const json* member(const json& table, std::string_view key)
{
    if (!table.is_object())
        return nullptr;
    auto found = table.find(key);
    return found == table.end() ? nullptr : &*found;
}

bool isSet(const json& table, std::string_view key)
{
    return core::truthy(core::field(table, key));
}

bool flagSet(const json& document, std::string_view name)
{
    return core::flag(document, name);
}

const json* choiceAt(const json& choices, std::string_view episode, std::string_view scene)
{
    const json* record = member(choices, episode);
    if (!record)
        return nullptr;
    const json* value = member(*record, scene);
    // A stored null counts as no decision, so `fillChoices` may still fill it.
    return value && !value->is_null() ? value : nullptr;
}

bool choiceIs(const json& choices, std::string_view episode, std::string_view scene, std::string_view value)
{
    const json* stored = choiceAt(choices, episode, scene);
    // The type test comes first because `get_ref` throws on a value that is not a string.
    return stored && stored->is_string() && stored->get_ref<const std::string&>() == value;
}

std::string episodeFlag(int season, int episode)
{
    return core::makeEpisodeFlag(season, episode);
}

const json* statisticValue(const json& state, std::string_view name, std::string_view field)
{
    const json* value = field.empty() ? member(orEmpty(member(state, "stats")), name)
                                      : member(orEmpty(member(orEmpty(member(state, "minigame")), name)), field);
    return value && value->is_number() ? value : nullptr;
}

bool isDone(const json& choices, std::string_view episode)
{
    const json* record = member(choices, episode);
    return record && isSet(*record, "completed");
}

} // namespace progression
