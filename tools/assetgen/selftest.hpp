#pragma once
// The asset build's own checks, run on planted faults: a near-duplicate picture, a picture that differs,
// text that runs out of its picture or its box. Each must be caught, and what is fine must not be.

#include <string>

namespace assetgen {

// Returns the number of checks that did not behave; `resources` holds the fonts the painters set text in.
int selfTest(const std::string& resources);

} // namespace assetgen
