#include "progression/context.hpp"

#include <random>

#include "core/game.hpp"
#include "engine/log.hpp"

namespace progression {

season::Moment momentOf(const core::Data& data)
{
    return {data.now(), data.weekday()};
}

Draw drawOf(core::Game&)
{
    // Until the engine's generator is reachable through the game, draw from the system's entropy.
    return [](int low, int high) {
        std::random_device device;
        return std::uniform_int_distribution<int>(low, high)(device);
    };
}

void printInfo(const core::Data& data, std::string_view line)
{
    if (data.log)
        data.log->info(line);
}

} // namespace progression
