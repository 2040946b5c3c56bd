#pragma once
// The ship's own sounds (its hum, engine, fuel intake, knock and cough) and the Visitor's hum: recipes
// by name, each from a seed.

#include "audio.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace assetgen {

const std::map<std::string, std::function<Audio(uint64_t)>>& shipRecipes();

} // namespace assetgen
