#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/group.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "engine/timer.hpp"

namespace core {
struct Game;
}

namespace debug {

/// The developer's panel laid over the whole screen: it jumps the save to any episode with plausible
/// earlier decisions, cycles the four key decisions, skips scenes and waits, raises the shooter's
/// counters, toggles log entries and resets or completes the achievements. It only edits the save; the
/// screens read the result as they would a player's.
///
/// An invisible circle in the top-left corner of the screen (and F10) opens it on its main page; from
/// another page it goes back to the main page, from the main page it closes. While it is open the keys
/// tap its own entries as they tap the console's buttons: 1 to 5 the page's first five entries, Space the
/// page's wide button, Esc the corner circle.
///
/// Tappable objects carry names for tests and bots: "debugButton"; on the main page "Episodes",
/// "Minigames", "Unlockables", "Achievements"; "debug_s1e1" ... "debug_s3e15", "decision1" ... "decision4",
/// "skipScene"; "comboPlus", "totalPlus", "zeroTimer"; "unlockable1" ... "unlockableN", "leftArrow",
/// "rightArrow"; "resetAchievements", "unlockAllAchievements".
class Panel : public std::enable_shared_from_this<Panel>
{
  public:
    enum class Page { closed, main, episodes, minigames, unlockables, achievements };

    explicit Panel(core::Game& game);
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    /// The entry button's touch ending: ends the current wait, then steps closed -> main -> closed, or
    /// from another page back to main. May be called from a touch or timer callback.
    void press();
    /// Shows one page (closed hides the panel). May be called from a touch callback.
    void show(Page page);
    Page page() const { return m_page; }

    /// What the labels show now (tests read them as a player reads the screen).
    std::string position() const { return m_position ? m_position->text() : std::string(); }
    std::string message() const { return m_message ? m_message->text() : std::string(); }
    int unlockablesPage() const { return m_unlockablesPage; }

    /// Builds every display object; `init` calls it once.
    void build();

  private:
    struct PageParts
    {
        std::shared_ptr<engine::Group> group;
        std::vector<std::shared_ptr<engine::DisplayObject>> keys; ///< what 1 to 5 tap
        std::shared_ptr<engine::DisplayObject> space;             ///< what Space and Enter tap
    };

    std::shared_ptr<engine::Text> label(engine::Group& parent, const std::string& text, float x, float y, float size,
                                        const char* name = "");
    // A tap listener that runs `action` on the panel while it lives.
    template <class Action> void onTap(engine::DisplayObject& object, Action action);
    PageParts& parts(Page page);

    void buildMain();
    void buildEpisodes();
    void buildMinigames();
    void buildUnlockables();
    void buildAchievements();

    void endWait();
    void selectEpisode(const std::string& flag);
    void cycleDecision(int index);
    void skipScene();
    void refreshPosition();
    void refreshDecisions();
    void refreshCounters();
    void raiseCounter(bool combo);
    void zeroTimer();
    void buildGrid();
    void toggle(int entry);
    void turnPage(int by);
    void keepOnTop();
    void layKeys();

    core::Game& m_game;
    Page m_page = Page::closed;
    std::shared_ptr<engine::Circle> m_debugButton;
    std::shared_ptr<engine::Group> m_grpDebug;
    std::array<PageParts, 5> m_pages{}; // main, episodes, minigames, unlockables, achievements
    std::shared_ptr<engine::Text> m_position;
    std::array<std::shared_ptr<engine::Text>, 4> m_decisions{};
    std::shared_ptr<engine::Text> m_combo;
    std::shared_ptr<engine::Text> m_total;
    std::shared_ptr<engine::Group> m_grid;
    std::shared_ptr<engine::Text> m_message;
    int m_unlockablesPage = 1;
    engine::Timer m_onTop;
};

/// Builds the panel, keeps it in `game.debug` and returns it. The start-up calls it only when the data
/// store's `debug` constant is on or the command line asks for the panel.
std::shared_ptr<Panel> init(core::Game& game);

} // namespace debug
