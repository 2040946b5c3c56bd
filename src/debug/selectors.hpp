#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "progression/records.hpp"

namespace core {
struct Game;
}

// The episode selectors of the debug panel: each rewrites the saved state as if the player had just
// reached that episode, with plausible earlier decisions drawn at random. They write `choices` only,
// never the strict choices that achievements and unlocks read.
namespace debug {

// Runs the selector of an episode flag ("s2e8", no variant letter) on the state and settings; false
// for a flag that has none (the state is then unchanged).
bool selectEpisode(nlohmann::json& state, nlohmann::json& settings, std::string_view flag,
                   const progression::Draw& draw);

// Sets the earlier decisions that make the episode order pick that variant of an episode ('a' of s2e4a:
// EIN at s1e2's second decision); nothing for a letter the episode has not.
void applyVariant(nlohmann::json& state, std::string_view flag, char variant);

// Where `--jump` starts: an episode flag and a scene (1 when none is given).
struct JumpTarget {
    std::string flag;
    int scene = 1;
    char variant = 0; ///< 'a' for "s2e4a": the earlier decisions are set so the order picks that file
};
// Reads "s2e8", "s2e4c" or "s2e8/2". Nothing, with the reason, for anything else, a variant letter the
// episode has not among it.
std::optional<JumpTarget> parseJumpTarget(std::string_view text, std::string& error);

// Applies the selector of the target's episode, moves the save to it by the episode order, then, for a
// later scene, records a decision for each scene before it (one the content offers there) and makes the
// scene due now. Writes the save. False, with the reason, when the order leads elsewhere or the content
// has no such scene.
bool jump(core::Game& game, const JumpTarget& target, std::string& error);

} // namespace debug
