// The save side of a crew choice: preview and chosen lines, and the records of a confirmed decision.

#include "story/commands/choice.hpp"
#include "core/fields.hpp"
#include "story/commands/commandList.hpp"
#include "story/game.hpp"
#include "story/text.hpp"

namespace story {

namespace {

using core::Json;

// The entry of scene n of a per-scene table: a list from scene 1, or (hand-edited saves) a table keyed
// "1", "2", ...
const Json& sceneOf(const Json& perScene, int scene)
{
    static const Json none;
    if (perScene.is_array())
        return scene >= 1 && static_cast<std::size_t>(scene) <= perScene.size() ? perScene[scene - 1] : none;
    return core::field(perScene, core::sceneKey(scene));
}

std::optional<std::string> stringAt(const Json& table, std::string_view key)
{
    const Json& value = core::field(table, key);
    if (value.is_string())
        return value.get<std::string>();
    return std::nullopt;
}

// The previous decision of the state's episode before scene n.
std::string previousDecision(const Json& state, int scene)
{
    return core::choice(state, core::episodeFlag(state), scene - 1);
}

} // namespace

std::optional<std::string> sceneLine(const Json& perScene, int scene, const core::CrewMember& crew,
                                     std::string_view previous)
{
    const Json& entry = sceneOf(perScene, scene);
    for (std::string_view name : {crew.key, crew.decision})
        if (auto line = stringAt(entry, name))
            return line;
    const Json& nested = core::field(entry, previous);
    for (std::string_view name : {crew.key, crew.decision})
        if (auto line = stringAt(nested, name))
            return line;
    return std::nullopt;
}

std::optional<std::string> previewLine(const Json& state, const core::CrewMember& crew)
{
    const int scene = core::sceneNumber(state);
    return sceneLine(core::field(core::episode(state), "choiceSummary"), scene, crew, previousDecision(state, scene));
}

std::optional<std::string> chosenLine(const Json& state, const core::CrewMember& crew)
{
    const int scene = core::sceneNumber(state) - 1;
    return sceneLine(core::field(core::episode(state), "chosenText"), scene, crew, previousDecision(state, scene));
}

void writeChoiceRecords(Json& state, const core::CrewMember& crew, ChoiceMode mode)
{
    const std::string flag = core::episodeFlag(state);
    const int scene = core::sceneNumber(state);
    const std::string decision(crew.decision);
    // Read before this decision is written: a summary keyed by the previous decision needs that one.
    std::optional<std::string> piece;
    if (mode == ChoiceMode::normal)
        piece = sceneLine(core::field(core::episode(state), "rawSummary"), scene, crew, previousDecision(state, scene));

    core::setChoice(state, flag, scene, decision, "choices");
    core::setChoice(state, flag, scene, decision, "choices_strict");
    Json& episode = core::table(state, "episode");
    episode["sceneNumber"] = scene + 1;
    episode["choice"] = decision;
    if (mode == ChoiceMode::skip)
        return;

    if (piece)
        episode["summary"] = core::text(episode, "summary") + *piece;
    Json& stats = core::table(state, "stats");
    const std::string member(crew.member);
    stats[member] = core::numberValue(core::number(stats, member) + 1);
    core::table(state, "flags")["skipToScene"] = false;
}

void addChoiceCommands(CommandList& list)
{
    // Opens a crew choice; "back" records it under the previous scene.
    list["choice"] = [](TextObject& text, const std::optional<std::string>& argument) {
        if (auto* scene = dynamic_cast<Scene*>(storyScreenOf(text)))
            scene->openChoice(argument && *argument == "back");
    };
    // A banner the script shows by itself, without a decision.
    list["selection"] = [](TextObject& text, const std::optional<std::string>& argument) {
        if (auto* scene = dynamic_cast<Scene*>(storyScreenOf(text)); scene && argument)
            scene->showSelection(*argument);
    };
}

} // namespace story
