#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/content.hpp"
#include "story/storyScreen.hpp"

namespace core {
class Switcher;
}

namespace story {

// The episode scene: one scene of an episode over a scrolling backdrop behind the ship, with the speaker's
// portrait, pictures on the big screen and effect overlays, above the console whose text window types the
// script. It ends with a crew choice and its banner, with the end of the episode, or with a plain end of
// scene; the console's switches take it down with `clear`.
class Scene : public StoryScreen
{
public:
    Scene(core::Game& game, core::Switcher& console);

    std::shared_ptr<engine::Group> background; // the bottom layer: the backdrop images
    std::shared_ptr<engine::Image> background1;
    std::shared_ptr<engine::Image> background2; // absent for a still backdrop
    std::shared_ptr<engine::Container> selection; // the selection banner, while shown

    // Replaces the backdrop: two scrolling tiles of w x h, or one still image; the speed drops to 0 unless
    // kept. Width and height default to 750 x 88.
    void changeBackground(std::string_view name, bool keepSpeed, bool still, float width = 750, float height = 88);

    // The `choice` command: lights the connected crew and dims the scene. "back" records the decision
    // under the previous scene's number.
    void openChoice(bool back);
    // A tap on a crew button: previews, confirms, or advances the text while no choice is open.
    void tapCrew(const std::string& key);
    // The selection banner for a key; `confirmed` after a choice, else shown by the script itself.
    void showSelection(const std::string& key, bool confirmed);

    // One 20 ms step of the backdrop's scroll.
    void scroll();

    // While the banner shows, the speaker stands in front of it.
    void portraitShown() override;

    void clear() override;
    // The tap areas too stop taking taps while the menu lies over the scene.
    core::MenuParts menuParts() override;
    bool pausesGame() const override { return brightness != nullptr || selection != nullptr; }

    core::Switcher& console() const { return m_console; }

private:
    void confirmSkip(const std::string& key);
    void confirmNormal(const std::string& key);
    void closeChoice();

    core::Switcher& m_console;
    std::shared_ptr<engine::Group> m_iconWall;
};

// Builds the scene in the console's contents, hooks the crew and menu buttons, and saves the state. The
// console then loads the script and starts the first line.
std::shared_ptr<Scene> newScene(core::Game& game, core::Switcher& console);

// The tap handler of every crew button: the scene's choice, if a scene is shown.
void choice(core::Game& game, std::string_view key);

// Installs the scene's constructor in the console's switch table: newScene, the registry's `game`, the
// script and its first line at once.
void installScene(core::Switcher& console);

// The first command of a line's first brace group, spaces removed ("{ein 2}EIN: ..." names "ein2").
std::string firstCommandName(std::string_view line);

} // namespace story
