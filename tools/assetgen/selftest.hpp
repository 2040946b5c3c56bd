#pragma once
// The asset build's own checks, run on planted faults: a near-duplicate picture, a picture that differs,
// and text that runs out of its picture. Each must be caught (or, for the different picture, not).

#include <string>

namespace assetgen {

// Returns the number of checks that did not behave; `resources` holds the fonts the painters set text in.
int selfTest(const std::string& resources);

} // namespace assetgen
