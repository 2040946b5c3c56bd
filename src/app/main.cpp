/*
 * Parses the command line and runs the mode it asks for. Help, version, the desktop notification,
 * the content check and the story map each return before an engine exists. Otherwise the engine is
 * built first, then the game that refers to it, then start-up fills the game's data, and only
 * after that does a screen open, at the title or at the jump's target. The run ends in the
 * autoplay bot or in the engine's loop. Arguments that cannot be used exit with 2, a jump the game
 * refuses with 1.
 */
#include <cstdio>

#include "app/startup.hpp"
#include "core/game.hpp"
#include "core/version.hpp"
#include "debug/autoplay.hpp"
#include "debug/panel.hpp"
#include "debug/selectors.hpp"
#include "debug/storyMap.hpp"
#include "engine/commandLine.hpp"
#include "engine/engine.hpp"
#include "engine/platform/desktopSchedule.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/platform.hpp"
#include "shell/console.hpp"
#include "shell/desktopKeys.hpp"
#include "story/contentCheck.hpp"

int main(int argc, char** argv)
{
    const engine::ParsedCommandLine parsed = engine::parseCommandLine(argc, argv);
    if (parsed.error) {
        std::fprintf(stderr, "vantorel: %s\n%s\n", parsed.error->c_str(), engine::usageLine().c_str());
        return 2;
    }
    const engine::CommandLine& options = parsed.options;
    if (options.help) {
        std::fputs(engine::helpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts(core::kVersion);
        return 0;
    }
    if (options.desktopNotification) {
        // Run by a desktop timer while the game may be closed: the notification, then the game if clicked.
        engine::Log log;
        const auto documents =
            engine::platform::documentsDirectory(options.documents ? options.documents->string() : "", log);
        // The command that starts the game from the notification. It repeats the directories given
        // to this run, so the game opens on the same documents and resources.
        engine::platform::Command game{engine::platform::runningExecutable()};
        if (options.documents)
            game.insert(game.end(), {"--documents", options.documents->string()});
        if (options.resources)
            game.insert(game.end(), {"--resources", options.resources->string()});
        return engine::platform::showDesktopNotification(*options.desktopNotification, documents, std::move(game));
    }
    // Called only by the two modes below, so a run that opens the game does not look the directory
    // up here.
    const auto resources = [&] {
        return engine::platform::resourceDirectory(options.resources ? options.resources->string() : "");
    };
    if (options.checkContent)
        return story::runContentCheck(resources(), stdout, {.strict = options.strict});
    if (options.storyMap)
        return debug::writeStoryMap(resources(), *options.storyMap, stderr, options.season.value_or(0));

    // Parsed before the engine is built, so a target that cannot be read ends with the usage line
    // and no window.
    std::optional<debug::JumpTarget> jump;
    if (options.jump) {
        std::string why;
        jump = debug::parseJumpTarget(*options.jump, why);
        if (!jump) {
            std::fprintf(stderr, "vantorel: %s\n%s\n", why.c_str(), engine::usageLine().c_str());
            return 2;
        }
    }

    std::optional<debug::AutoplayOptions> autoplay;
    if (options.autoplay) {
        std::string why;
        autoplay = debug::autoplayOptions(options, why);
        if (!autoplay) {
            std::fprintf(stderr, "vantorel: %s\n%s\n", why.c_str(), engine::usageLine().c_str());
            return 2;
        }
    }

    engine::Engine engine(engine::EngineConfig{
        .headless = options.headless,
        .width = options.size ? options.size->first : 1280,
        .height = options.size ? options.size->second : 720,
        .resourceDir = options.resources.value_or(""),
        .documentsDir = options.documents.value_or(""),
        // The bot moves the wall clock through the waits, in a window too.
        .wallClock = autoplay ? std::make_unique<engine::FakeWallClock>(engine::SystemWallClock().now()) : nullptr,
        .seed = options.seed.value_or(1),
        // A size given for the run is that run's alone: the remembered window is neither used nor changed.
        .rememberWindow = !options.size,
    });

    core::Game game{engine};
    game.platform = &engine.platform();
    // The seed is handed on as an optional: without one start-up seeds from the clock, while the
    // engine's configuration above falls back to 1.
    app::startup(game, {.system = game.platform->systemInfo(), .seed = options.seed});
    if (jump) {
        // An author's shortcut: the save moves to that episode and scene, which opens at once.
        auto console = app::makeConsole(game);
        std::string why;
        if (!debug::jump(game, *jump, why)) {
            std::fprintf(stderr, "vantorel: --jump %s: %s\n", options.jump->c_str(), why.c_str());
            return 1;
        }
        console->scene();
    } else {
        app::launch(game);
    }
    // The developer's panel: in a build whose constants ask for it, or for this run.
    if (options.debug || game.data.hard.debug)
        debug::init(game);

    // The bot's run returns here, so the desktop keys and the save on quitting belong to ordinary
    // runs alone.
    if (autoplay)
        return debug::Autoplay(game, std::move(*autoplay)).run();

    shell::installDesktopKeys(game);
    engine::RunOptions run{.frames = options.frames};
    if (options.screenshot)
        run.screenshots.push_back({*options.screenshotAt, *options.screenshot});
    const int status = engine.run(run);
    // Saves only when a quit was requested; a loop that ends for another reason goes straight to
    // the exit status.
    if (engine.quitRequested())
        shell::saveForQuit(game);
    return status;
}
