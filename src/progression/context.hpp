#pragma once

#include <optional>
#include <string_view>

#include "progression/records.hpp"
#include "progression/season.hpp"

namespace core {
struct Data;
struct Game;
} // namespace core

// What the rules take from the running game besides the data store: the wall clock and the generator.
namespace progression {

// Now on the wall clock, in whole seconds, with the local weekday.
season::Moment momentOf(const core::Data& data);

// The program's one seeded generator.
Draw drawOf(core::Game& game);

// A documents file the game may or may not have written yet (the copy): nothing, without a line, when
// there is none; the data store's `loadTable` otherwise (a damaged one is kept aside and reported).
std::optional<json> loadIfPresent(core::Data& data, std::string_view name);

// An informational line of the game's output (not an error).
void printInfo(const core::Data& data, std::string_view line);

} // namespace progression
