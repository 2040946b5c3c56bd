#pragma once

// The story map behind `vantorel --story-map FILE`: the shape of the story as the content files and the
// episode order give it, for an author who wants to see every branch at once.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace debug {

// Every step of the episode order with the files it can play, each file's scenes (how the script is
// keyed, the choice with the crew keys offered and their preview and chosen lines), the waits, the routes
// that pick variants with the episode each branch leads to, and the log entries each episode or decision
// opens. A file that is missing or does not decode is named in `problems` and mapped without scenes.
nlohmann::json storyMap(const std::filesystem::path& resources, std::vector<std::string>& problems);

// The part of the map that belongs to one season: its episodes, its routes and the edges among them.
nlohmann::json seasonOf(const nlohmann::json& map, int season);

// The map as a Graphviz graph: a cluster per season, the variants of a step side by side, the routes as
// edges labelled with the decisions that take them.
std::string storyMapDot(const nlohmann::json& map);

// Writes the map to `file`: JSON for a ".json" name, Graphviz for ".dot"; with a season (1 to 3), that
// season's part only. Returns the exit status and prints one line per problem to `err`.
int writeStoryMap(const std::filesystem::path& resources, const std::filesystem::path& file, std::FILE* err,
                  int season = 0);

} // namespace debug
