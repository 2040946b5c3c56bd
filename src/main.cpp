/*
 * Reads the command line, builds the engine and the game on top of it, and hands control to one of
 * several endings. Option errors, the version and the content check end the run before an engine
 * exists. Otherwise start-up fills the game, the console is created and the scenes are installed
 * on it, and then either the jump target or the title opens. Control ends in the autoplay bot or
 * in the engine's own loop, whose result becomes the exit status.
 */
#include <cstdio>

#include "core/game.hpp"
#include "core/startup.hpp"
#include "core/version.hpp"
#include "debug/autoplay.hpp"
#include "debug/selectors.hpp"
#include "engine/commandLine.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/platform.hpp"
#include "intro/intro.hpp"
#include "story/game.hpp"
#include "shell/console.hpp"
#include "shell/summary.hpp"
#include "shell/title.hpp"
#include "waitingroom/minigame.hpp"
#include "shell/menu.hpp"
#include "shell/credits.hpp"
#include "story/shop.hpp"
#include "story/contentCheck.hpp"

int main(int argc, char** argv)
{
    const engine::ParsedCommandLine parsed = engine::parseCommandLine(argc, argv);
    if (parsed.error) {
        std::fprintf(stderr, "vantorel: %s\n%s\n", parsed.error->c_str(), engine::usageLine().c_str());
        return 2;
    }
    const engine::CommandLine& options = parsed.options;
    if (options.version) {
        std::puts(core::kVersion);
        return 0;
    }
    if (options.checkContent)
        return story::runContentCheck(
            engine::platform::resourceDirectory(options.resources ? options.resources->string() : ""), stdout);

    // Parsed ahead of the engine, so a malformed target ends with status 2 and the usage line; a
    // well-formed one that the game cannot jump to ends with status 1 further down.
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
        .resourceDir = options.resources.value_or(""),
        .documentsDir = options.documents.value_or(""),
        // The bot moves the wall clock through the waits, in a window too.
        .wallClock = autoplay ? std::make_unique<engine::FakeWallClock>(engine::SystemWallClock().now()) : nullptr,
        .seed = options.seed.value_or(1),
    });

    // Declared after the engine it refers to, so it is destroyed first.
    core::Game game{engine};
    game.platform = &engine.platform();
    // Takes the seed as an optional, so a run without one can still be told apart here, while the
    // engine itself falls back to 1.
    core::startup(game, {.system = game.platform->systemInfo(), .seed = options.seed});
    // The last step of start-up: the one console, which opens the title.
    game.gfx.console = shell::newConsole(game);
    intro::install(*game.gfx.console);
    story::installScene(*game.gfx.console);
    shell::installTitle(*game.gfx.console);
    waitingroom::install(*game.gfx.console);
    shell::installSummary(*game.gfx.console);
    shell::installMenu(*game.gfx.console);
    story::shop::installShop(*game.gfx.console);
    shell::installCredits(*game.gfx.console);
    if (jump) {
        // An author's shortcut: the save moves to that episode and scene, which opens at once.
        std::string why;
        if (!debug::jump(game, *jump, why)) {
            std::fprintf(stderr, "vantorel: --jump %s: %s\n", options.jump->c_str(), why.c_str());
            return 1;
        }
        game.gfx.console->scene();
    } else {
        game.gfx.console->title();
    }

    // Returns before the engine's own loop, so the RunOptions below play no part in a bot run.
    if (autoplay)
        return debug::Autoplay(game, std::move(*autoplay)).run();

    engine::RunOptions run{.frames = options.frames};
    // `screenshotAt` must be set whenever `screenshot` is, as both are dereferenced together.
    if (options.screenshot)
        run.screenshots.push_back({*options.screenshotAt, *options.screenshot});
    return engine.run(run);
}
