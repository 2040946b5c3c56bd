#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules behind the story-flow commands that need no screen: `lock` conditions, `flag` names and the
// records an ending writes. The commands themselves (wait, connect, end, credits ...) are in flow.cpp.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace story {

// Whether a `lock` condition holds: optional prefixes ("$" reads the settings instead of the state, "*" is
// ignored, "!" negates; each at most once, in any order), then a decision S-E-N-value (the value's letters
// only), a recorded scene S-E-N (the entry is the boolean true), or a flag name.
bool lockHolds(std::string_view condition, const nlohmann::json& state, const nlohmann::json& settings);

// The first "S-E-N" (or, withValue, "S-E-N-letters") in a text, found in one pass without a regex, so a
// hostile run of 100,000 digits costs no stack. The parts are views into text.
struct SceneReference
{
    std::string_view season, episode, scene, value;
};
std::optional<SceneReference> findSceneReference(std::string_view text, bool withValue);

// Whether a command takes the player out of the scene: `choice`, `end`, `credits`, `finalPhoneOS` and
// `phoneos2` on the script's last line, or an effect that ends the scene itself (a crew ending, a jump,
// the terminal, an epilogue) anywhere. The content check and the scene share this one rule.
bool leavesScene(std::string_view command, const std::optional<std::string>& argument, bool lastLine);
// Whether any command of the script leaves the scene by that rule.
bool scriptLeavesScene(const std::vector<std::string>& script);

// What `flag` does with its argument: the flag name and whether it is removed. "-met-rez" removes
// "metrez" (every "-" goes); an empty name does nothing.
struct FlagChange
{
    std::string name;
    bool remove = false;
};
FlagChange flagChange(std::string_view argument);

// `completed` = true in choices[F] and choices_strict[F] of the state, both made when missing.
void markCompleted(nlohmann::json& state, std::string_view episodeFlag);

} // namespace story
