/*
 * Runs a dialogue scene whose script can stop for a choice among four console buttons, the
 * confirmed button picking the next script. The constructor placed in the console's table builds
 * the scene, stores it in game.gfx.shop and starts its text; later taps come back through that
 * pointer. What a tap means hangs on temp.flags.choosing: openChoice raises it, while a confirmed
 * choice or a new scene lowers it.
 */
#include "story/shop.hpp"

#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/engine.hpp"
#include "story/commands/commandList.hpp"
#include "story/text.hpp"

namespace story {

void Shop::openChoice()
{
    if (text)
        runCommand(*text, "voice");
    if (m_console.buttons) {
        m_console.buttons->dim({"menu"});
        m_console.buttons->light({std::string(kShopButtons[0]), std::string(kShopButtons[1]),
                                  std::string(kShopButtons[2]), std::string(kShopButtons[3])});
    }
    // Reused if the layer still stands. It is made fully transparent, so nothing darkens until the
    // transform command below acts on it.
    if (!choiceDarkness) {
        choiceDarkness = m_game.engine.display().newRect(*overlay, 0, 0, 700, 256);
        choiceDarkness->name = "choiceDarkness";
        choiceDarkness->setFillColor(0, 0, 0);
        choiceDarkness->alpha = 0;
    }
    if (text)
        runCommand(*text, "transform", "choiceDarkness/n/n/n/n/0.6/300/n");
    m_game.data.temp.flags.choosing = true;
}

void Shop::choice(const std::string& decision)
{
    auto& temp = m_game.data.temp;
    // A tap during a pause, an open menu, a suspension or a line still being said is dropped
    // whole: it neither advances the text nor previews.
    if (m_game.gfx.isPaused() || m_game.gfx.menu || temp.flags.suspended || (text && text->flags.saying))
        return;
    // Passed as a function so the summary is looked up only when a tap previews. A decision
    // without a summary leaves the text window empty.
    const auto preview = [this, &decision]() -> std::optional<std::string> {
        const auto& previews = m_game.data.shop.choiceSummary;
        if (auto found = previews.find(decision); found != previews.end())
            return found->second;
        return std::nullopt;
    };
    if (!twoTapChoice(m_console.buttons.get(), kShopButtons, decision, temp.selectedDecision, preview))
        return;
    if (const auto* script = m_game.data.shop.script(decision); script && text)
        text->loadScript(*script);
    else
        m_game.engine.log().error("STORY: the shop has no script \"" + decision + "\"; Rez has nothing to add.");
    // This also empties the field, so the next openChoice builds a fresh transparent layer.
    dropLayer("choiceDarkness");
    if (m_console.buttons) {
        m_console.buttons->dim({std::string(kShopButtons[0]), std::string(kShopButtons[1]),
                                std::string(kShopButtons[2]), std::string(kShopButtons[3])});
        m_console.buttons->light({"menu"});
    }
    // Lowered before the advance below, so a choice that the new script might open during that
    // call stays open.
    temp.flags.choosing = false;
    if (text) {
        text->flags.saying = false;
        text->advance();
    }
}

void Shop::clear()
{
    // Only lets go of the reference; the image sits in the view, which the base clear takes off
    // the display.
    background.reset();
    StoryScreen::clear();
}

namespace {

// The script of a visit: the one asked for, else the next banter script (from the second visit on), else
// the introduction.
const core::Script* visitScript(core::Shop& shop, bool metRez, const std::string& key)
{
    // An unknown key falls through to the same choice as an empty one.
    if (!key.empty())
        if (const auto* asked = shop.script(key))
            return asked;
    if (metRez && !shop.banter.empty()) {
        const int count = static_cast<int>(shop.banter.size());
        // The counter is 1-based and kept in the shop data between visits. With three scripts 0
        // becomes 1, 2 becomes 3 and 3 wraps to 1; adding count before the second remainder brings
        // even -1 into range, as 3.
        shop.banterCounter = (shop.banterCounter % count + count) % count + 1;
        return &shop.banter[static_cast<std::size_t>(shop.banterCounter - 1)];
    }
    return shop.script("intro");
}

} // namespace

namespace shop {

std::shared_ptr<Shop> newScene(core::Game& game, core::Switcher& console, const std::string& calledBy,
                               const std::string& script)
{
    auto& display = game.engine.display();
    auto shop = std::make_shared<Shop>(game, console);
    shop->name = "shop";
    console.contents->insert(shop);
    std::weak_ptr<Shop> weak = shop;
    shop->calledBy = calledBy;

    shop->makeView();
    shop->background = display.newImageRect(*shop->view, "images/ships/shop.png", 750, 275);
    shop->overlay = display.newContainer(*shop, 700, 256);
    shop->overlay->x = display.contentCentreX();
    shop->overlay->y = kSceneY;

    shop->makeTouchscreen(console); // the same tap areas as the episode scene

    shop->text = newText(game, std::static_pointer_cast<core::Screen>(shop));
    if (const auto* lines = visitScript(game.data.shop, core::flag(game.data.settings, "metRez"), script))
        shop->text->loadScript(*lines);

    // The listeners hold no reference to this scene; the free choice() looks up the current one at
    // each tap.
    shop->hookButtons(console.buttons.get(), kShopButtons,
                      [](core::Game& g, const std::string& key) { choice(g, key); });

    // These values live in the game data and outlast a scene. A leftover selectedDecision would
    // let the first tap on that button confirm without a preview.
    game.data.temp.flags.choosing = false;
    game.data.temp.flags.suspended = false;
    game.data.temp.selectedDecision.clear();
    return shop;
}

void choice(core::Game& game, const std::string& decision)
{
    if (game.gfx.shop)
        game.gfx.shop->choice(decision);
}

void installShop(core::Switcher& console)
{
    console.constructors.shop = [](core::Switcher& owner, const std::string& origin, const std::string& script) {
        core::Game& game = owner.game();
        auto shop = newScene(game, owner, origin, script);
        // Registered before the first advance, so whatever that call reaches through gfx.shop is
        // already the new scene.
        game.gfx.shop = shop;
        shop->text->advance(true);
    };
}

} // namespace shop

} // namespace story
