#include "shell/title.hpp"

#include "core/accessibility.hpp"
#include "core/data.hpp"
#include "core/fields.hpp"
#include "engine/platform/files.hpp"

namespace shell::title {

PlayRoute playRoute(const Json& state, std::int64_t now)
{
    if (core::flag(state, "finishedSeason3"))
        return PlayRoute::waitingRoom;
    if (core::completed(state, "s3e15"))
        return PlayRoute::finaleIntro;
    if (!core::flag(state, "firstContact"))
        return PlayRoute::season1Intro;
    if (core::integer(core::episode(state), "time") < now)
        return PlayRoute::scene;
    return PlayRoute::waitingRoom;
}

void deleteAllSavedData(core::Data& data)
{
    if (data.files)
        data.files->removeDocument(std::string(core::kCopyFile) + ".json");
    data.copy = Json::object();
    for (const char* name : {"finishedSeason1", "finishedSeason2", "newGamePlus", "firstContact"})
        core::clearFlag(data.settings, name);
    data.init();
    // The fresh state carries the constant colours; a player who chose high contrast keeps it.
    accessibility::highContrast(data);
    data.saveState();
    data.saveSettings();
}

std::string highContrastLabel(const Json& settings)
{
    return core::truthy(core::field(settings, "highContrast")) ? "Disable High Contrast Mode"
                                                              : "Enable High Contrast Mode";
}

void toggleHighContrast(core::Data& data)
{
    if (core::truthy(core::field(data.settings, "highContrast"))) {
        if (data.settings.is_object())
            data.settings.erase("highContrast");
    } else {
        if (!data.settings.is_object())
            data.settings = Json::object();
        data.settings["highContrast"] = true;
    }
    accessibility::highContrast(data);
    data.saveState();
    data.saveSettings();
}

} // namespace shell::title
