#include "progression/context.hpp"

#include "core/game.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

namespace progression {

season::Moment momentOf(const core::Data& data)
{
    return {data.now(), data.weekday()};
}

Draw drawOf(core::Game& game)
{
    engine::Random* random = &game.engine.random();
    return [random](int low, int high) { return random->range(low, high); };
}

void printInfo(const core::Data& data, std::string_view line)
{
    if (data.log)
        data.log->info(line);
}

} // namespace progression
