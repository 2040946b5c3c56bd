#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/content.hpp"
#include "story/storyScreen.hpp"

namespace core {
class Switcher;
struct CrewMember;
} // namespace core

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
    std::shared_ptr<engine::Image> background2;   // absent for a still backdrop
    std::shared_ptr<engine::Container> selection; // the selection banner, while shown

    // Replaces the backdrop: two scrolling tiles of w x h, or one still image; the speed drops to 0 unless
    // kept. Width and height default to 750 x 88.
    void changeBackground(std::string_view name, bool keepSpeed, bool still, float width = 750, float height = 88);

    // The `choice` command: lights the connected crew and dims the scene. "back" records the decision
    // under the previous scene's number.
    void openChoice(bool back);
    // A tap on a crew button: previews, confirms, or advances the text while no choice is open.
    void tapCrew(const std::string& key);
    // The `selection` command: the banner of a key (a crew key, "kakingAlt", or any name), shown by the
    // script itself without a decision; it leaves after 7 s and the script goes on.
    void showSelection(const std::string& key);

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
    // A confirmed choice while skipping: records, the script of the decision, and the scene goes on.
    void confirmSkip(const core::CrewMember& crew);
    // A confirmed choice: records, schedule, achievements, unlocks and the one save, then the banner and
    // the steps after it.
    void confirmNormal(const core::CrewMember& crew);
    void closeChoice();
    // The banner itself: plate, icon wall, splash, name and title plates, its sound and title line.
    void showBanner(const std::string& key);
    // After a confirmed choice: the chosen line at 2.5 s, then at 7.5 s the static and the summary (at the
    // end of an episode) or the waiting room.
    void afterChoice(const core::CrewMember& crew);
    // After a script's own banner: the next speaker at once, the text again at 2.5 s, the banner gone at 7.5 s.
    void bannerLeaves();
    // Puts the text window back after the banner, with the chosen line first when there is one.
    void showChosenLine(const std::optional<std::string>& line);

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
