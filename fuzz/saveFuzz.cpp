// A save.json (and copy.json beside it) through the reader, the version repair and the type mending,
// then written out again: the whole of start-up's path for the player's progress, in memory.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/data.hpp"
#include "core/fields.hpp"
#include "engine/log.hpp"
#include "engine/platform/files.hpp"
#include "progression/update.hpp"

namespace {

// Documents live in the map by name, so a load during the repair sees what an earlier save for the
// same input wrote. A name the map lacks loads as nothing.
class MemoryFiles final : public progression::SaveFiles {
public:
    std::map<std::string, nlohmann::json, std::less<>> files;
    std::optional<nlohmann::json> load(std::string_view name) override
    {
        auto found = files.find(name);
        return found == files.end() ? std::nullopt : std::optional<nlohmann::json>(found->second);
    }
    bool save(nlohmann::json& document, std::string_view name) override
    {
        files[std::string(name)] = document;
        return true;
    }
    void print(std::string_view) override {}
};

core::Data& store()
{
    // Both statics are built on the first call and reused by later inputs, so loadHard runs once.
    // The log comes first because `data` keeps a pointer to it, and statics are destroyed in
    // reverse order.
    static engine::Log quiet = [] {
        engine::Log log;
        log.setSink([](std::string_view) {});
        return log;
    }();
    static core::Data data = [] {
        core::Data d;
        d.log = &quiet;
        d.loadHard("Linux");
        return d;
    }();
    return data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string why;
    auto save = engine::platform::parseJsonBounded(std::string_view(reinterpret_cast<const char*>(data), size), why);
    if (!save || !save->is_object())
        return 0;
    core::Data& d = store();
    MemoryFiles files;
    files.files["save"] = *save;
    files.files["copy"] = *save;
    // A copy for each input, so nothing the repair does to the settings reaches the shared
    // constants.
    nlohmann::json settings = d.hard.defaultSettings;
    nlohmann::json state = *save;
    progression::fixFiles(state, settings, files);
    // The calls below read the state as a table, so a result of another type is replaced by an
    // empty one.
    d.state = state.is_object() ? state : nlohmann::json::object();
    d.mendTypes();
    core::foldBonusTime(d.state);
    core::sceneNumber(d.state);
    core::episodeNumber(d.state);
    core::seasonNumber(d.state);
    // What the next save writes must read back.
    const std::string written = d.state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The replace handler turns invalid UTF-8 into U+FFFD instead of throwing, so what is tested
    // here is the written text itself.
    if (!engine::platform::parseJsonBounded(written, why))
        __builtin_trap();
    return 0;
}
