/*
 * Fills the data store's settings, state and copy from their files; each loader handles a missing
 * table itself, so the caller gets no result to check.
 */
#include "core/startup.hpp"

#include <cstdlib>

#include "core/data.hpp"
#include "core/fields.hpp"

namespace core {

std::string systemUiVisibility(std::string_view androidVersion)
{
    // "4.4.2" is cut to "4.4", which parses to the same double as the literal below and so passes
    // the comparison.
    std::string head(androidVersion.substr(0, 3));
    char* end = nullptr;
    double version = std::strtod(head.c_str(), &end);
    if (end == head.c_str())
        return "immersiveSticky";
    return version >= 4.4 ? "immersiveSticky" : "lowProfile";
}

void loadSettings(Data& data)
{
    if (auto settings = data.loadTable(kSettingsFile)) {
        data.settings = std::move(*settings);
        return;
    }
    data.settings = data.hard.defaultSettings;
    data.saveSettings();
}

void loadState(Data& data)
{
    if (auto state = data.loadTable(kSaveFile)) {
        data.state = std::move(*state);
        return;
    }
    data.init();
    // Nothing could be written: play on with a fresh state in memory.
    if (!data.state.is_object()) {
        data.state = Json::object();
        data.mendTypes();
    }
}

void loadCopy(Data& data)
{
    // Cleared first, so a failed load leaves no earlier copy behind.
    data.copy.reset();
    auto copy = data.loadTable(kCopyFile);
    if (!copy)
        return;
    // A part the file lacks is skipped, since indexing it would add a null.
    Json kept = Json::object();
    for (const char* part : {"choices", "flags"})
        if (copy->contains(part))
            kept[part] = std::move((*copy)[part]);
    data.copy = std::move(kept);
}

} // namespace core
