// settings.json as start-up reads it from the documents directory: kept aside or taken in, then written.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "core/data.hpp"
#include "core/startup.hpp"
#include "engine/log.hpp"
#include "engine/platform/files.hpp"

namespace {

namespace fs = std::filesystem;

// Members are initialised in declaration order and `files` is built from `dir` and `log`, so it
// must stay below them. The process id in the directory name keeps fuzzers running side by side
// apart.
struct Fixture {
    fs::path dir = fs::temp_directory_path() / ("vantorel-fuzz-settings-" + std::to_string(::getpid()));
    engine::Log log;
    engine::platform::Files files{dir, VANTOREL_RESOURCES, log};
    core::Data data;
    Fixture()
    {
        fs::create_directories(dir);
        log.setSink([](std::string_view) {});
        data.log = &log;
        data.files = &files;
        data.loadHard("Linux");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture;
    std::error_code error;
    // Emptied for each input, so a file left by the one before cannot influence this one.
    fs::remove_all(fixture.dir, error);
    fs::create_directories(fixture.dir, error);
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before loadSettings runs.
    std::ofstream(fixture.dir / "settings.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    core::loadSettings(fixture.data);
    if (!fixture.data.settings.is_object() || !fixture.data.saveSettings())
        __builtin_trap();
    return 0;
}
