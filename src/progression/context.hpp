#pragma once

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

// An informational line of the game's output (not an error).
void printInfo(const core::Data& data, std::string_view line);

} // namespace progression
