// gameservice.json as the desktop's game service reads it, then a report and the write that follows.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/timer.hpp"
#include "service/localGameService.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    // The process id keeps fuzzers running side by side out of each other's folder.
    static const fs::path dir = fs::temp_directory_path() / ("vantorel-fuzz-gameservice-" + std::to_string(::getpid()));
    std::error_code error;
    // Clears what the previous input left, so a run depends on its own bytes alone.
    fs::remove_all(dir, error);
    fs::create_directories(dir, error);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // service is built on it.
    std::ofstream(dir / "gameservice.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Log log;
    log.setSink([](std::string_view) {});
    engine::FrameClock clock;
    engine::Timers timers(clock);
    {
        // The fixed clock keeps runs repeatable, and the inner block destroys the service before
        // the timers and log it was given.
        service::LocalGameService local(dir / "gameservice.json", timers, log, [] { return std::int64_t{1704189600}; });
        local.reportScore("zizizOzod", 10);
        local.reportAchievement("firstSteps", 50, false, {});
        timers.advanceTo(1000);
    }
    return 0;
}
