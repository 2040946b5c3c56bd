#include "core/startup.hpp"

#include <cstdlib>

#include "core/accessibility.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"
#include "progression/unlock.hpp"
#include "progression/update.hpp"
#include "service/gamecenter.hpp"

namespace core {

std::string systemUiVisibility(std::string_view androidVersion)
{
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
    data.copy.reset();
    auto copy = data.loadTable(kCopyFile);
    if (!copy)
        return;
    Json kept = Json::object();
    for (const char* part : {"choices", "flags"})
        if (copy->contains(part))
            kept[part] = std::move((*copy)[part]);
    data.copy = std::move(kept);
}

void startup(Game& game, const StartupOptions& options)
{
    engine::Engine& engine = game.engine;
    Data& data = game.data;

    // 1. The data store and its constants, the sound player's channels, the game service (which signs in
    // as the application starts).
    const engine::platform::SystemInfo& system = options.system;
    data.log = &engine.log();
    data.files = &engine.files();
    data.now = [&engine] { return engine.wallClock().now(); };
    data.weekday = [&engine] { return engine.wallClock().weekday(); };
    data.loadHard(system.platformName);
    game.sound.attach(engine.audio().shared_from_this(), engine.timers());
    engine.alerts().setFont("Quicksand Bold");
    service::newGamecenter(game, system);

    // 2. Android hides its system bars (or dims them before 4.4); desktops have none.
    if (system.platformName == "Android")
        engine.log().info("MAIN: system UI visibility " + systemUiVisibility(system.platformVersion));

    // 3. One incremental collection step every 20 ms for the life of the process: drop one cached
    // sound and one cached texture that nothing uses any more.
    engine.timers().every(20, [&engine] {
        engine.audio().releaseOneUnused();
        engine.display().releaseOneUnusedTexture();
    });

    // 4. Random numbers from the clock, unless the command line fixed them.
    engine.random().seed(options.seed ? *options.seed : static_cast<std::uint64_t>(engine.wallClock().now()));

    // 5. and 6. The audio session's ambient mixing and the status bar exist on phones only.

    // 7. to 9. Settings, the content tables, the shop's starting banter.
    loadSettings(data);
    data.loadContent();
    data.shop.banterCounter = engine.random().upTo(static_cast<int>(data.shop.banter.size()));

    // 10. to 12. The save, its repair, the copy.
    loadState(data);
    progression::fix(game);
    data.mendTypes();
    loadCopy(data);

    // 13. A scene skip never survives a restart.
    clearFlag(data.state, "skipToScene");

    // 14. to 17. Unlocks, colours, volumes, the screen's left edge.
    progression::unlock(game);
    accessibility::highContrast(data);
    game.sound.volume();
    engine.display().clampScreenOriginX(kScreenOriginMinimum);

    // 18. Bonus seconds still owed are granted in full.
    foldBonusTime(data.state);

    // 19. The console: newConsole, stored as gfx.console, then its title operation, which opens the title.
}

} // namespace core
