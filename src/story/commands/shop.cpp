// The `shop` command of Rez's scripts: "action-parameter" opens the shop's choice, leaves the shop, skips
// ahead to a later season, or opens the merchandise page.

#include <string>

#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/engine.hpp"
#include "engine/platform/platform.hpp"
#include "progression/season.hpp"
#include "progression/simulate.hpp"
#include "story/commands/commandList.hpp"
#include "story/shop.hpp"
#include "story/text.hpp"

namespace story {

namespace {

constexpr const char* kMerchFallback = "https://vantorel.example/merch";

Shop* shopOf(core::Game& game)
{
    return game.gfx.shop ? game.gfx.shop.get().get() : nullptr;
}

// Clears the shop's text and plays one of its scripts from the start.
void play(core::Game& game, const std::string& key)
{
    Shop* shop = shopOf(game);
    if (!shop || !shop->text)
        return;
    shop->text->clear();
    if (const auto* lines = game.data.shop.script(key))
        shop->text->loadScript(*lines);
    else
        game.engine.log().error("STORY: the shop has no script \"" + key + "\"; Rez has nothing to add.");
    shop->text->advance();
}

// Brings the save to the first episode of `season` (2 or 3): the decisions of every earlier season taken
// from the copy where the player has not completed the episode, the seasons simulated in turn, NEW GAME+
// ended unless that season was finished before, the next episode chosen and the state saved.
void skipTo(core::Game& game, int season)
{
    auto& data = game.data;
    if (!data.state.is_object())
        return;
    if (data.copy)
        if (const auto& copied = core::field(*data.copy, "choices"); copied.is_object())
            for (int s = 1; s < season; ++s)
                progression::takeFromCopy(s, data.state, copied);
    for (int s = 1; s < season; ++s)
        progression::simulate(game, s);
    if (!core::flag(data.settings, season == 2 ? "finishedSeason2" : "finishedSeason3")) {
        core::table(data.settings, "flags")["newGamePlus"] = false;
        data.saveSettings();
    }
    progression::season::next(game);
    data.saveState();
}

// A native alert with the two skip buttons; taps stay out while it shows. `onYes` runs for "Yes, do it.".
void confirm(core::Game& game, std::string title, std::string message, std::function<void()> onYes)
{
    game.data.temp.flags.suspended = true;
    game.engine.alerts().show(std::move(title), std::move(message), {"Yes, do it.", "No, don't do it!"},
                              [&game, onYes = std::move(onYes)](int button) {
                                  game.data.temp.flags.suspended = false;
                                  if (button == 1)
                                      onYes();
                              });
}

void special(core::Game& game, const std::string& name)
{
    if (name == "simseason1") {
        confirm(game, "Simulate Season 1",
                "Would you like to skip to the beginning of season 2? Rez will quickly play the rest of season 1 "
                "for you.",
                [&game] { play(game, "simulateSeason1"); });
    } else if (name == "skipseason1") {
        confirm(game, "Skip To Season 2",
                "Would you like to skip to the beginning of season 2? Rez will use your decisions from the last "
                "time you finished season 1.",
                [&game] {
                    skipTo(game, 2);
                    play(game, "season1Recap");
                });
    } else if (name == "startseason2" || name == "startseason3") {
        skipTo(game, name == "startseason2" ? 2 : 3);
        game.data.temp.flags.suspended = false;
        if (game.gfx.console)
            game.gfx.console->intro(name == "startseason2" ? "season2" : "season3");
    } else if (name == "simseason2") {
        confirm(game, "Simulate Season 1/2",
                "Would you like to skip to the beginning of season 3? Rez will quickly play the episodes leading "
                "up to it for you.",
                [&game] {
                    play(game, core::flag(game.data.state, "finishedSeason1") ? "simulateSeason2" : "simulateBoth");
                });
    } else if (name == "skipseason2") {
        confirm(game, "Skip To Season 3",
                "Would you like to skip to the beginning of season 3? Rez will use your decisions from the last "
                "time you finished season 2.",
                [&game] {
                    skipTo(game, 3);
                    play(game, "season2Recap");
                });
    }
}

std::string merchUrl(core::Game& game)
{
    if (auto config = game.data.load("data/config", core::Dir::resources))
        if (auto url = core::text(core::field(*config, "urls"), "merch"); !url.empty())
            return url;
    return kMerchFallback;
}

void shopCommand(TextObject& text, const std::optional<std::string>& argument)
{
    core::Game& game = text.game();
    const std::string whole = argument.value_or("");
    const auto dash = whole.find('-');
    const std::string action = whole.substr(0, dash);
    const std::string parameter = dash == std::string::npos ? "" : whole.substr(dash + 1);

    if (action == "choice") {
        if (Shop* open = shopOf(game))
            open->openChoice();
    } else if (action == "exit") {
        if (auto* console = game.gfx.console ? game.gfx.console.get().get() : nullptr) {
            const std::string caller = shopOf(game) ? shopOf(game)->calledBy : "";
            console->staticTransition(1000, [console, caller] {
                if (caller == "minigame")
                    console->minigame();
                else
                    console->title();
            });
        }
    } else if (action == "special") {
        special(game, parameter);
    } else if (action == "website" && parameter == "merch") {
        if (game.platform)
            game.platform->openUrl(merchUrl(game));
    }

    if (!core::flag(game.data.settings, "metRez")) {
        core::setFlag(game.data.settings, "metRez");
        game.data.saveSettings();
    }
}

} // namespace

void addShopCommands(CommandList& list)
{
    list["shop"] = shopCommand;
}

} // namespace story
