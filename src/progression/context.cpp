/*
 * Gives the rules their clock reading, random draws, optional documents and output line from the
 * running game.
 */
#include "progression/context.hpp"

#include <filesystem>
#include <string>

#include "core/game.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/platform/files.hpp"

namespace progression {

season::Moment momentOf(const core::Data& data)
{
    return {data.now(), data.weekday()};
}

Draw drawOf(core::Game& game)
{
    // The closure keeps a pointer, so it must not outlive the game's engine, and its copies
    // advance one shared sequence.
    engine::Random* random = &game.engine.random();
    return [random](int low, int high) { return random->range(low, high); };
}

std::optional<json> loadIfPresent(core::Data& data, std::string_view name)
{
    if (!data.files)
        return std::nullopt;
    // Tested first, so an absent file does not reach `loadTable`.
    const auto path = data.files->documentPath(std::string(name) + ".json");
    if (path.empty() || !std::filesystem::exists(path))
        return std::nullopt;
    return data.loadTable(name);
}

void printInfo(const core::Data& data, std::string_view line)
{
    if (data.log)
        data.log->info(line);
}

} // namespace progression
