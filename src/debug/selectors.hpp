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

// Where `--jump` starts: an episode flag and a scene (1 when none is given).
struct JumpTarget {
    std::string flag;
    int scene = 1;
};
// Reads "s2e8" or "s2e8/2"; a variant letter is accepted and dropped ("s2e4c" is s2e4). Nothing, with
// the reason, for anything else.
std::optional<JumpTarget> parseJumpTarget(std::string_view text, std::string& error);

// Applies the selector of the target's episode, moves the save to it by the episode order, then, for a
// later scene, records a decision for each scene before it (one the content offers there) and makes the
// scene due now. Writes the save. False, with the reason, when the order leads elsewhere or the content
// has no such scene.
bool jump(core::Game& game, const JumpTarget& target, std::string& error);

} // namespace debug
