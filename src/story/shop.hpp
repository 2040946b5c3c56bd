#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/display/displayObject.hpp"
#include "story/storyScreen.hpp"

namespace core {
class Switcher;
}

namespace story {

// Rez's shop: a small dialogue scene in the episode scene's frame, without backdrop, ship or scrolling.
// Rez talks through the text object; at his question the console's four shop buttons (exit, season2,
// season3, merch) light for a two-tap choice, whose confirmed decision plays the script of that name.
// Lives from the console's shop switch to the next switch.
class Shop : public StoryScreen
{
  public:
    Shop(core::Game& game, core::Switcher& console) : StoryScreen(game), m_console(console) {}

    std::string calledBy;                      // "title" or "minigame"; empty when not given
    std::shared_ptr<engine::Image> background; // the shop, 750 x 275, in the view

    // The `shop choice-open` command: lights the four shop buttons and dims the shop.
    void openChoice();
    // A tap on a shop button: advances the text while no choice is open, previews, or confirms.
    void choice(const std::string& decision);

    void clear() override;

    core::Switcher& console() const { return m_console; }

  private:
    core::Switcher& m_console;
};

// The four shop buttons, in slot order.
inline constexpr std::string_view kShopButtons[] = {"exit", "season2", "season3", "merch"};

// The shop module's operations; the episode scene has its own newScene and choice.
namespace shop {

// Builds the shop in the console's contents and loads its script: `script` when the shop content has one of
// that name, else the next banter script once the player has met Rez, else the introduction. The console
// then starts the text with a forced advance.
std::shared_ptr<Shop> newScene(core::Game& game, core::Switcher& console, const std::string& calledBy,
                               const std::string& script);

// The tap handler of the four shop buttons: the shop's choice, if the shop is shown.
void choice(core::Game& game, const std::string& decision);

// Installs the shop's constructor in the console's switch table: the shop, the registry's `shop`, and the
// first line at once.
void installShop(core::Switcher& console);

} // namespace shop

} // namespace story
