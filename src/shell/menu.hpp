#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/screen.hpp"
#include "core/switcher.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"

namespace core {
struct Game;
}
namespace story {
class TextObject;
}

namespace shell {

inline constexpr engine::Millis kMenuSlide = 200;     ///< every page change slides this long
inline constexpr engine::Millis kMenuNextPage = 300;  ///< the next page is built this long after a slide starts
inline constexpr int kLogCellsPerPage = 24;           ///< six to a row, four rows
inline constexpr int kLogColumns = 6;
inline constexpr float kLogCell = 48;                 ///< a cell is 48 x 48
inline constexpr float kLogSpacing = 1.1f * kLogCell; ///< 52.8 between cells, both ways
inline constexpr float kLogFirstColumn = -64;         ///< the first column's centre, from the menu's centre

/// The content x of an icon slot (1 to 4): a fifth of the content width apart.
constexpr float menuSlotX(int slot)
{
    return 0.2f * 512.0f * static_cast<float>(slot);
}

/// Whether entry number i (from 1) is one of the page-arrow cells: the 19th and 24th of every page.
constexpr bool isArrowCell(int i)
{
    return (i - 5 * (i / kLogCellsPerPage)) % 19 == 0 || i % kLogCellsPerPage == 0;
}

/// The mission computer: lies over the scene, the shop or the waiting room while the console's menu
/// button is on, freezing the screen beneath, and shows a row of large icons. It offers the ship's log
/// (the unlockable entries with their texts), the game service's leaderboards, the audio switches, and the
/// way back to the title. The console's `menu` switch opens and closes it; closing thaws the screen
/// beneath exactly where it stopped.
///
/// Tappable objects carry names for bots: the icons "Log", "GameCenter", "Settings", "Back", "Music",
/// "Sound", "Voice"; "returnButton"; on the log page the cells "entry1" ... "entryN", "leftArrow",
/// "rightArrow", and the page's tap areas "logArea" (over the page) and "logConsole" (over the text window, and
/// beside the button row; the first found is the text window's).
class Menu : public core::Screen {
public:
    enum class Page { main, log, settings };

    Menu(core::Game& game, core::Switcher& console);
    ~Menu() override;

    struct Flags {
        bool waiting = false; ///< icons slide: every tap is ignored
    } flags;
    Page screen = Page::main;
    std::shared_ptr<engine::Container> frame;   ///< 700 x 256 centred at (256, 128), clips what slides
    std::shared_ptr<story::TextObject> text;    ///< reads log texts: text only, voices on
    std::shared_ptr<engine::Text> centeredText; ///< the strip label naming the page or the last action
    std::shared_ptr<engine::Rect> background;   ///< 700 x 256 black at 75 %, swallows every touch
    std::shared_ptr<engine::Image> returnButton; ///< only over the scene or the waiting room
    std::shared_ptr<engine::Group> page;        ///< the display objects of the page shown
    std::map<std::string, std::shared_ptr<engine::Image>, std::less<>> icons; ///< the page's icons by name

    /// The log page while shown. Entry numbers count from 1; 0 marks nothing.
    struct LogPage {
        std::shared_ptr<engine::Group> grid;    ///< the cells and the arrows
        std::shared_ptr<engine::Group> markers; ///< unread markers, above the grid
        std::vector<std::shared_ptr<engine::Image>> cells; ///< entry i at i - 1; null for arrow cells
        std::map<int, std::shared_ptr<engine::Image>> unread;
        std::shared_ptr<engine::Image> leftArrow;
        std::shared_ptr<engine::Image> rightArrow;
        std::shared_ptr<engine::Rect> area;         ///< over the whole page, behind the cells
        std::shared_ptr<engine::Group> consoleArea; ///< in the console group: beside the row, over the text
        int number = 1;   ///< the page shown, from 1
        int selected = 0; ///< the entry tapped last
        int reading = 0;  ///< the entry whose text is being read
    } logPage;

    /// What the menu paused beneath it (`suspendedTimers`, `suspendedTransitions`, and the sounds).
    core::Suspended suspended;

    void main(bool slideIn);
    void log();
    void gamecenter();
    void settings();
    void suspendBackground();
    void resumeBackground();
    /// Asks whether to leave for the title; ignored while icons slide.
    void returnToTitle();

    /// Stops the menu, thaws the screen beneath and removes the menu. A second call does nothing.
    void clear() override;
    /// Keeps the return button in the visible screen's top left corner.
    void relayout() override;

    // The log page's taps, as a finger gives them.
    void tapEntry(int number);
    void tapLogPage();
    void turnPage(int by);

    /// Where the screen beneath is kept while the menu lies over it.
    std::weak_ptr<core::Screen> below;
    core::MenuParts belowParts;
    bool pausedPhysics = false; ///< the waiting room's world ran and was paused

private:
    std::shared_ptr<Menu> self();
    void setLabel(const std::string& label);
    void removeLabel();
    void confirmSound();
    std::shared_ptr<engine::Image> makeIcon(const std::string& name, int slot, const std::string& tint);
    void tapIcon(const std::string& name, std::function<void()> action);
    void slideIcons(float fromX, bool toThere);
    void leaveMain(void (Menu::*next)());
    void showLogPage();
    void leaveLog();
    void leaveSettings();
    void flipSetting(const char* key, const char* kind, const char* tint);
    void release(engine::Millis after);
    void dropPage();
    bool unlocked(int number) const;

    core::Game& m_game;
    core::Switcher& m_console;
    std::vector<std::pair<std::shared_ptr<engine::DisplayObject>, float>> m_tapAreaAlpha;
    bool m_labelWasVisible = true;
    bool m_cleared = false;
};

/// Builds the menu over `below` (null: nothing to freeze) in the console's contents and shows the main page.
std::shared_ptr<Menu> newMenu(core::Game& game, core::Switcher& console, core::Screen* below);

/// Installs the menu in the console's `menu` switch: newMenu, kept in the registry's `menu`.
void installMenu(core::Switcher& console);

} // namespace shell
