#pragma once

// What a crew choice reads from and writes into the save: the preview and chosen lines of the episode
// record and the choice records of a confirmed decision. The scene (story/game.cpp) drives them.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/crew.hpp"

namespace story {

// A line of a per-scene table of the episode record (`choiceSummary`, `chosenText`, `rawSummary`): the
// entry of scene n under the crew key (or its decision), or, where the scene is keyed by the previous
// decision, under that decision and then the key. Nothing when the table has no such line.
std::optional<std::string> sceneLine(const nlohmann::json& perScene, int scene, const core::CrewMember& crew,
                                     std::string_view previousDecision);

// The preview of a crew member at the scene the state is at (`choiceSummary`).
std::optional<std::string> previewLine(const nlohmann::json& state, const core::CrewMember& crew);
// The line the chosen crew member speaks on the banner (`chosenText`), for the scene the choice was made
// at: one before the state's scene, since the records are written.
std::optional<std::string> chosenLine(const nlohmann::json& state, const core::CrewMember& crew);

// Writes a confirmed decision for the state's current episode and scene n: choices and choices_strict
// [F][n], `sceneNumber` n + 1 and `choice`. A normal choice also appends the summary piece of scene n,
// counts the crew member's statistic and sets `skipToScene` false; a skip-mode choice does neither.
// Saves nothing.
enum class ChoiceMode { skip, normal };
void writeChoiceRecords(nlohmann::json& state, const core::CrewMember& crew, ChoiceMode mode);

} // namespace story
