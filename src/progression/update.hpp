#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace core {
struct Data;
struct Game;
} // namespace core

// The save repair (`update`): brings save.json and copy.json written by older releases up to the
// current layout once at start-up, in two steps (to 2.0.0 and to 2.9.0), backing each file up first.
namespace progression {

using nlohmann::json;

// True when version a is older than b. A missing version (or one without a number) is never older.
bool compare(std::optional<std::string_view> a, std::optional<std::string_view> b);

// The save files as the repair sees them: the documents directory, or a fake in tests.
class SaveFiles
{
  public:
    virtual ~SaveFiles() = default;
    // The decoded file, or nothing when it is missing or does not decode.
    virtual std::optional<json> load(std::string_view name) = 0;
    // Writes the document (which gains `_time`); false when it cannot be written.
    virtual bool save(json& document, std::string_view name) = 0;
    // One line of the game's output.
    virtual void print(std::string_view line) = 0;
};

// The step to 2.0.0 on one file (the save or the copy), after its backup: old flags, list records and
// the ZizizOzod totals in `stats` become the new layout. Sets settings flags the file implies.
void repairTo200(json& file, json& settings);

// The step to 2.9.0 on one file: the cola game's record and the season-3 crew statistics.
void repairTo290(json& file);

// Runs both steps as the state's version asks, reading and writing through `files`, and leaves the
// reloaded state in `state`. Prints one line per step.
void fixFiles(json& state, json& settings, SaveFiles& files);

// The start-up repair on the data store's documents directory.
void fix(core::Data& data);
void fix(core::Game& game);

} // namespace progression
