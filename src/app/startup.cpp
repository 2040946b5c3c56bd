#include "app/startup.hpp"

#include <string>

#include "core/accessibility.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/startup.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"
#include "intro/intro.hpp"
#include "progression/unlock.hpp"
#include "progression/update.hpp"
#include "service/gamecenter.hpp"
#include "shell/console.hpp"
#include "shell/credits.hpp"
#include "shell/menu.hpp"
#include "shell/summary.hpp"
#include "shell/title.hpp"
#include "story/game.hpp"
#include "story/shop.hpp"
#include "waitingroom/minigame.hpp"

namespace app {

void startup(core::Game& game, const StartupOptions& options)
{
    engine::Engine& engine = game.engine;
    core::Data& data = game.data;

    // The data store and its constants, the sound player's channels, the game service (which signs in as
    // the application starts).
    const engine::platform::SystemInfo& system = options.system;
    data.log = &engine.log();
    data.files = &engine.files();
    data.now = [&engine] { return engine.wallClock().now(); };
    data.weekday = [&engine] { return engine.wallClock().weekday(); };
    data.loadHard(system.platformName);
    game.sound.attach(engine.audio().shared_from_this(), engine.timers());
    engine.alerts().setFont("Quicksand Bold");
    service::newGamecenter(game, system);

    // Android hides its system bars (or dims them before 4.4); desktops have none.
    if (system.platformName == "Android")
        engine.log().info("MAIN: system UI visibility " + core::systemUiVisibility(system.platformVersion));

    // One incremental collection step every 20 ms for the life of the process: drop one cached sound and
    // one cached texture that nothing uses any more.
    engine.timers().every(20, [&engine] {
        engine.audio().releaseOneUnused();
        engine.display().releaseOneUnusedTexture();
    });

    // Random numbers from the clock, unless the command line fixed them.
    engine.random().seed(options.seed ? *options.seed : static_cast<std::uint64_t>(engine.wallClock().now()));

    // The audio session's ambient mixing and the status bar exist on phones only.

    // Settings, the content tables, the shop's starting banter.
    core::loadSettings(data);
    data.loadContent();
    data.shop.banterCounter = engine.random().upTo(static_cast<int>(data.shop.banter.size()));

    // The save, its repair, the copy.
    core::loadState(data);
    progression::fix(game);
    data.mendTypes();
    core::loadCopy(data);

    // A scene skip never survives a restart.
    core::clearFlag(data.state, "skipToScene");

    // Unlocks, colours, self-voicing, volumes, the screen's left edge.
    progression::unlock(game);
    accessibility::highContrast(data);
    accessibility::selfVoicing(data, engine.speech());
    game.sound.volume();
    engine.display().clampScreenOriginX(core::kScreenOriginMinimum);

    // Bonus seconds still owed are granted in full.
    core::foldBonusTime(data.state);
}

void installScreens(shell::Console& console)
{
    intro::install(console);
    story::installScene(console);
    shell::installTitle(console);
    waitingroom::install(console);
    shell::installSummary(console);
    shell::installMenu(console);
    story::shop::installShop(console);
    shell::installCredits(console);
}

void followWindow(core::Game& game)
{
    // After a resize or fullscreen every screen shown moves what it laid out against the old screen's edges.
    game.engine.setResizeHandler([&game] {
        const engine::ScreenEdges edges = game.engine.display().edges();
        const core::Gfx& gfx = game.gfx;
        for (core::Screen* screen :
             {gfx.console.screen(), gfx.title.screen(), gfx.intro.screen(), gfx.game.screen(), gfx.shop.screen(),
              gfx.summary.screen(), gfx.minigame.screen(), gfx.credits.screen(), gfx.menu.screen()})
            if (screen)
                screen->followScreen(edges);
    });
}

std::shared_ptr<shell::Console> makeConsole(core::Game& game)
{
    auto console = shell::newConsole(game);
    game.gfx.console = console;
    installScreens(*console);
    followWindow(game);
    return console;
}

std::shared_ptr<shell::Console> launch(core::Game& game)
{
    auto console = makeConsole(game);
    console->title();
    return console;
}

} // namespace app
