/*
 * Draws a developer panel over the running game and lets its entries change the save directly:
 * episode, decisions, minigame counters, unlocks and the wait timer. build() creates all pages
 * once under one group, and show() then makes one of them visible, refreshes what depends on the
 * save and lays the matching keys. Taps and keys meet in the same place, because a key only
 * supplies the centre of the entry it stands for. An action edits the game's state, then refreshes
 * the labels it affects. The unlockables grid is the exception to building once: buildGrid()
 * replaces it on each change, and layKeys() has to follow so that the keys find the new objects.
 */
#include "debug/panel.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/data.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "debug/selectors.hpp"
#include "engine/display/display.hpp"
#include "engine/display/image.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"
#include "progression/context.hpp"
#include "progression/season.hpp"
#include "service/gamecenter.hpp"
#include "shell/menu.hpp"
#include "story/game.hpp"
#include "story/text.hpp"

namespace debug {

namespace {

constexpr const char* kFont = "Coder's Crux";
constexpr float kTitleSize = 48;
constexpr float kLineSize = 32;
constexpr float kPanelWidth = 700;
constexpr float kPanelHeight = 500;
constexpr float kButtonRadius = 24;
constexpr float kGridGap = 16;   // between the widest entries of two neighbouring columns
constexpr float kEdgeMargin = 6; // between a page and the edges of the visible screen
constexpr float kDecisionGap = 24;
constexpr float kCell = shell::kLogCell;
constexpr float kCellStep = shell::kLogSpacing;
constexpr int kCellsPerPage = shell::kLogCellsPerPage;
constexpr engine::Color kWideButton{0.8f, 0.2f, 0.6f, 1};

// The decisions a developer most often wants the other way round.
struct KeyDecision
{
    // The title is only the label on the episodes page; episode and scene together address the
    // saved choice.
    const char* title;
    const char* episode;
    int scene;
};
// The position in this array ties things together: it is the index given to cycleDecision(), the
// slot in m_decisions and the order of the number keys.
constexpr std::array<KeyDecision, 4> kKeyDecisions{{
    {"Asteroid", "s1e2", 2},
    {"Left On Ship", "s1e10", 3},
    {"Amanzi", "s3e4", 2},
    {"Finale", "s3e13", 2},
}};
// The order in which cycleDecision() steps through the crew, wrapping from the last to the first.
constexpr std::array<const char*, 4> kCrew{"ein", "rosie", "sarge", "lacie"};

engine::Color tint(const core::Game& game, std::string_view name)
{
    const core::Colour colour = game.data.hard.color(name);
    return {static_cast<float>(colour.r), static_cast<float>(colour.g), static_cast<float>(colour.b), 1};
}

int indexOf(Panel::Page page)
{
    // A page's slot in m_pages is one below its enum value. layKeys() returns for the closed state
    // before it asks parts() for a page.
    return static_cast<int>(page) - 1;
}

// The centre of what a key taps, while a player could see it.
std::optional<engine::Point> centreOf(const std::weak_ptr<engine::DisplayObject>& weak)
{
    // Gives no point once the object is gone, or while it or a parent is hidden, so its key then
    // taps nothing. Alpha is not looked at: the corner button at 0.01 still has a centre.
    const auto object = weak.lock();
    if (!object || !object->isVisible)
        return std::nullopt;
    for (const engine::Group* up = object->parent(); up; up = up->parent())
        if (!up->isVisible)
            return std::nullopt;
    const engine::Bounds box = object->contentBounds();
    return engine::Point{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
}

} // namespace

Panel::Panel(core::Game& game) : m_game(game) {}

Panel::~Panel()
{
    // The timer and the key targets go before the display objects they refer to. The null test
    // below covers a panel destroyed before build() made its objects.
    m_onTop.cancel();
    m_game.engine.input().clearKeyLayer();
    m_game.engine.input().clearKeyTarget(engine::KeyTarget::debugButton);
    for (const auto& object : {std::static_pointer_cast<engine::DisplayObject>(m_grpDebug),
                               std::static_pointer_cast<engine::DisplayObject>(m_debugButton)})
        if (object)
            object->removeSelf();
}

std::shared_ptr<engine::Text> Panel::label(engine::Group& parent, const std::string& text, float x, float y, float size,
                                           const char* name)
{
    auto shown =
        m_game.engine.display().newText(parent, {.text = text, .x = x, .y = y, .font = kFont, .fontSize = size});
    shown->name = name;
    return shown;
}

template <class Action> void Panel::onTap(engine::DisplayObject& object, Action action)
{
    // The listener lives in an object that the panel itself holds, so a shared pointer here would
    // form a cycle and keep both alive. Locking it for the call keeps the panel alive until the
    // action returns.
    std::weak_ptr<Panel> weak = shared_from_this();
    object.addTapListener([weak, action](const engine::TapEvent&) {
        if (auto panel = weak.lock())
            action(*panel);
        return true;
    });
}

Panel::PageParts& Panel::parts(Page page)
{
    return m_pages[static_cast<std::size_t>(indexOf(page))];
}

// ---- the entry button and the pages -------------------------------------------------------------------

void Panel::press()
{
    // Runs on closing as well as on opening. From a sub-page a press leads back to the main page,
    // so leaving the panel from there takes two presses.
    endWait();
    if (m_page == Page::main)
        show(Page::closed);
    else
        show(Page::main);
}

void Panel::show(Page page)
{
    // Has to be read before m_page is overwritten. Only coming from the closed state resets the
    // grid's page and the message; moving between pages keeps them.
    const bool opening = m_page == Page::closed && page != Page::closed;
    m_page = page;
    m_grpDebug->isVisible = page != Page::closed;
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i].group->isVisible = static_cast<int>(i) == indexOf(page);
    // The closed button is almost transparent but stays visible, since hiding it would make
    // centreOf() refuse its key.
    m_debugButton->alpha = page == Page::closed ? 0.01f : 0.5f;
    if (opening) {
        m_unlockablesPage = 1;
        m_message->setText("");
    }
    refreshPosition();
    refreshDecisions();
    refreshCounters();
    // This refills the key list of the unlockables page with new arrows, so it must run before
    // layKeys() reads that list.
    buildGrid();
    keepOnTop();
    layKeys();
}

void Panel::keepOnTop()
{
    // The button is raised last and so ends up in front of the panel, where it can still be
    // pressed to go back or close.
    m_grpDebug->toFront();
    m_debugButton->toFront();
}

// While the panel is open the keys tap its entries; closed, they are the console's again (F10 always
// taps the corner circle).
void Panel::layKeys()
{
    engine::Input& input = m_game.engine.input();
    if (m_page == Page::closed) {
        input.clearKeyLayer();
        return;
    }
    using engine::KeyTarget;
    // The layer stores functions, not points: a target is worked out when asked for, and the weak
    // pointers do not keep removed entries alive.
    std::map<KeyTarget, engine::Input::TargetPoint> layer;
    const std::weak_ptr<engine::DisplayObject> button = m_debugButton;
    layer[KeyTarget::menuButton] = [button] { return centreOf(button); };
    const PageParts& shown = parts(m_page);
    constexpr std::array<KeyTarget, 5> kSlots{KeyTarget::slot1, KeyTarget::slot2, KeyTarget::slot3, KeyTarget::slot4,
                                              KeyTarget::slot5};
    // All five slots get a target. On a page with two entries, slots three to five hold an empty
    // pointer, for which centreOf() gives no point.
    for (std::size_t i = 0; i < kSlots.size(); ++i) {
        std::weak_ptr<engine::DisplayObject> target;
        if (i < shown.keys.size())
            target = shown.keys[i];
        layer[kSlots[i]] = [target] { return centreOf(target); };
    }
    const std::weak_ptr<engine::DisplayObject> space = shown.space;
    layer[KeyTarget::textArea] = [space] { return centreOf(space); };
    input.setKeyLayer(std::move(layer));
}

void Panel::build()
{
    // Must run after a shared pointer owns the panel, because the listeners are made with
    // shared_from_this(), which throws before that. This is why the work is not done in the
    // constructor.
    engine::Display& display = m_game.engine.display();
    engine::Group& stage = display.stage();

    m_grpDebug = display.newGroup(stage);
    m_grpDebug->name = "grpDebug";
    auto background =
        display.newRect(*m_grpDebug, display.contentCentreX(), display.contentCentreY(), kPanelWidth, kPanelHeight);
    background->setFillColor(0, 0, 0);
    background->alpha = 0.95f;
    // These empty listeners claim touches and taps that land between the entries, so they do not
    // go through to the screen beneath.
    background->addTouchListener([](const engine::TouchEvent&) { return true; });
    background->addTapListener([](const engine::TapEvent&) { return true; });
    for (auto& page : m_pages) {
        page.group = display.newGroup(*m_grpDebug);
        // With the group's origin at the centre line, entries use x as an offset from the middle
        // and y as a plain content coordinate.
        page.group->x = display.contentCentreX();
        page.group->y = 0;
    }
    buildMain();
    buildEpisodes();
    buildMinigames();
    buildUnlockables();
    buildAchievements();
    // A page wider than the visible screen (the episode grid on a 4:3 screen) shrinks about its top centre
    // until it fits, so every number and decision stays on screen and takes its tap.
    const engine::ScreenEdges edges = display.edges();
    // With 600 units of room, a page 800 wide is scaled to 0.75. Narrower pages are left at full
    // size, never enlarged.
    const float room = edges.right - edges.left - 2 * kEdgeMargin;
    for (auto& page : m_pages) {
        const float width = page.group->contentBounds().width();
        if (width > room)
            page.group->xScale = page.group->yScale = room / width;
    }

    m_debugButton = display.newCircle(stage, display.screenOriginX() + kButtonRadius,
                                      display.screenOriginY() + kButtonRadius, kButtonRadius);
    m_debugButton->name = "debugButton";
    std::weak_ptr<Panel> weak = shared_from_this();
    m_debugButton->addTouchListener([weak](const engine::TouchEvent& touch) {
        // Only the release acts, so one touch gives one press, but the other phases are claimed
        // too.
        if (touch.phase == engine::Phase::ended)
            if (auto panel = weak.lock())
                panel->press();
        return true;
    });
    const std::weak_ptr<engine::DisplayObject> button = m_debugButton;
    m_game.engine.input().setKeyTarget(engine::KeyTarget::debugButton, [button] { return centreOf(button); });
    // Screens come and go beneath: the panel and its button stay above them.
    m_onTop = m_game.engine.timers().every(25, [weak] {
        if (auto panel = weak.lock())
            panel->keepOnTop();
    });
    // Must come after all the build functions: show() walks every page group and refreshes labels
    // that belong to different pages.
    show(Page::closed);
}

void Panel::buildMain()
{
    PageParts& page = parts(Page::main);
    label(*page.group, "--- DEBUG MENU ---", 0, 60, kTitleSize);
    const std::array<std::pair<const char*, Page>, 4> entries{{{"Episodes", Page::episodes},
                                                               {"Minigames", Page::minigames},
                                                               {"Unlockables", Page::unlockables},
                                                               {"Achievements", Page::achievements}}};
    float y = 120;
    for (const auto& [title, target] : entries) {
        auto entry = label(*page.group, title, 0, y, kTitleSize, title);
        // The target is copied into the listener, which outlives this loop. The order of the list
        // is also the order of the number keys.
        onTap(*entry, [target = target](Panel& panel) { panel.show(target); });
        page.keys.push_back(entry);
        y += 60;
    }
}

void Panel::buildEpisodes()
{
    PageParts& page = parts(Page::episodes);
    engine::Group& group = *page.group;
    label(group, "--- EPISODES ---", 0, 60, kTitleSize);
    m_position = label(group, "", 0, 100, kLineSize, "position");

    // One row a season: the episodes whose content file (or its first variant) exists.
    const auto exists = [this](const std::string& name) {
        std::error_code error;
        // Without a file source nothing exists, and the grid shows only its season labels. The
        // error_code overload reports a failed lookup as false instead of throwing.
        return m_game.data.files && std::filesystem::exists(m_game.data.files->resourcePath(name), error);
    };
    // Column 0 holds the season labels, column N episode N. The columns are as wide as their widest entry
    // with one gap between them, so "10 11 12" stand as far apart as "1 2 3" and the grid stays centred.
    std::array<std::vector<std::shared_ptr<engine::Text>>, 16> columns;
    // A cell's x stays 0 here, because a column's width is known only when all three seasons are
    // in; the loops below place it.
    for (int season = 1; season <= 3; ++season) {
        const float y = 140 + 32 * static_cast<float>(season - 1);
        columns[0].push_back(label(group, "S" + std::to_string(season), 0, y, kLineSize));
        for (int number = 1; number <= 15; ++number) {
            const std::string flag = core::makeEpisodeFlag(season, number);
            if (!exists("data/" + flag + ".json") && !exists("data/" + flag + "a.json"))
                continue;
            auto cell = label(group, std::to_string(number), 0, y, kLineSize);
            cell->name = "debug_" + flag;
            onTap(*cell, [flag](Panel& panel) { panel.selectEpisode(flag); });
            columns[static_cast<std::size_t>(number)].push_back(cell);
        }
    }
    // Columns are laid out from 0, then shifted left by half the total. Widths 20, 10 and 30 give
    // centres 10, 41 and 77 and leave x at 108; without the trailing gap the row is 92 wide, so
    // moving by 46 gives -36, -5 and 31, with edges at -46 and 46.
    float x = 0;
    for (auto& column : columns) {
        // A number that no season has takes no width and no gap.
        if (column.empty())
            continue;
        float width = 0;
        for (const auto& cell : column)
            width = std::max(width, cell->width());
        for (const auto& cell : column)
            cell->x = x + width / 2;
        x += width + kGridGap;
    }
    for (auto& column : columns)
        for (const auto& cell : column)
            cell->x -= (x - kGridGap) / 2;

    // In this font "Left On Ship" is wider than a 160-unit column: the labels follow each other with a
    // gap, as one row centred under the grid.
    x = 0;
    for (std::size_t i = 0; i < kKeyDecisions.size(); ++i) {
        auto decision = label(group, kKeyDecisions[i].title, x, 250, kLineSize);
        // Anchored at its left edge, a label starts exactly at x, so the next start is x plus its
        // width and the gap.
        decision->anchorX = 0;
        decision->name = "decision" + std::to_string(i + 1);
        onTap(*decision, [i](Panel& panel) { panel.cycleDecision(static_cast<int>(i)); });
        m_decisions[i] = decision;
        page.keys.push_back(decision);
        x += decision->width() + kDecisionGap;
    }
    // The last gap is taken off before halving, as in the grid above, or the row would sit too far
    // left.
    for (const auto& decision : m_decisions)
        decision->x -= (x - kDecisionGap) / 2;

    auto skip = label(group, "SKIP SCENE", 0, m_game.engine.display().contentHeight() - 32, kLineSize, "skipScene");
    skip->fill = kWideButton;
    onTap(*skip, [](Panel& panel) { panel.skipScene(); });
    // The entry on the page's space is reached through the text area key, apart from the numbered
    // slots.
    page.space = skip;
}

void Panel::buildMinigames()
{
    PageParts& page = parts(Page::minigames);
    engine::Group& group = *page.group;
    label(group, "--- MINIGAMES ---", 0, 60, kTitleSize);
    label(group, "Ziziz Ozod", 0, 100, 36);
    // A counter is anchored at its right edge, 12 units left of its button: the combo ends at -130
    // and the total at 39. Longer numbers therefore grow to the left and never run into the "+".
    // The texts stay empty until refreshCounters() fills them.
    const auto plus = [&](float x, const char* name, bool combo, std::shared_ptr<engine::Text>& counter) {
        auto button = label(group, "+", x, 140, kLineSize, name);
        onTap(*button, [combo](Panel& panel) { panel.raiseCounter(combo); });
        counter = label(group, "", x - 12, 140, kLineSize);
        counter->anchorX = 1;
        page.keys.push_back(button);
    };
    plus(-118, "comboPlus", true, m_combo);
    plus(51, "totalPlus", false, m_total);
    // the combo's label ends left of its "+"; the total's starts beyond the combo's "+"
    m_total->anchorX = 1;

    auto zero = label(group, "ZERO TIMER", 0, m_game.engine.display().contentHeight() - 32, kLineSize, "zeroTimer");
    zero->fill = kWideButton;
    onTap(*zero, [](Panel& panel) { panel.zeroTimer(); });
    page.space = zero;
}

void Panel::buildUnlockables()
{
    PageParts& page = parts(Page::unlockables);
    label(*page.group, "--- UNLOCKABLES ---", 0, 60, kTitleSize);
    // Only the heading and the message are permanent here; the cells and arrows come from
    // buildGrid().
    m_message = label(*page.group, "", 0, 330, kLineSize, "message");
}

void Panel::buildAchievements()
{
    PageParts& page = parts(Page::achievements);
    label(*page.group, "--- ACHIEVEMENTS ---", 0, 60, kTitleSize);
    auto reset = label(*page.group, "Reset Achievements", 0, 120, 36, "resetAchievements");
    onTap(*reset, [](Panel& panel) {
        // Checked at the tap, not while building, so the entry simply does nothing when there is
        // no such service.
        if (panel.m_game.gamecenter)
            panel.m_game.gamecenter->resetAchievements();
    });
    auto all = label(*page.group, "Unlock All Achievements", 0, 180, 36, "unlockAllAchievements");
    onTap(*all, [](Panel& panel) {
        if (panel.m_game.gamecenter)
            panel.m_game.gamecenter->unlockAllAchievements();
    });
    page.keys = {reset, all};
}

// ---- what the entries do --------------------------------------------------------------------------------

void Panel::endWait()
{
    core::Json& episode = core::table(m_game.data.state, "episode");
    // Read once so that both stamps hold the same moment.
    const std::int64_t now = m_game.data.now();
    episode["time"] = now;
    episode["realTime"] = now;
    episode["bonusTime"] = 0;
}

void Panel::selectEpisode(const std::string& flag)
{
    core::table(m_game.data.state, "episode")["time"] = m_game.data.now();
    m_game.sound.play("uiConfirm");
    // The qualification is needed: inside this member the plain name would find the member itself,
    // not the free function that rewrites state and settings.
    debug::selectEpisode(m_game.data.state, m_game.data.settings, flag, progression::drawOf(m_game));
    progression::season::next(m_game);
    m_game.data.saveSettings();
    refreshPosition();
    refreshDecisions();
}

void Panel::cycleDecision(int index)
{
    const KeyDecision& decision = kKeyDecisions[static_cast<std::size_t>(index)];
    // Example: with "sarge" saved for s1e2 scene 2, a tap on the first entry stores "lacie", and
    // the next tap wraps round to "ein". A decision that was never made stays unmade.
    const std::string saved = core::choice(m_game.data.state, decision.episode, decision.scene);
    const auto at = std::find(kCrew.begin(), kCrew.end(), saved);
    if (at == kCrew.end())
        return; // nothing saved there, or someone outside the four
    const auto following = std::next(at) == kCrew.end() ? kCrew.begin() : std::next(at);
    core::setChoice(m_game.data.state, decision.episode, decision.scene, *following);
    progression::season::next(m_game);
    refreshDecisions();
}

void Panel::skipScene()
{
    if (!m_game.gfx.game || !m_game.gfx.game->text)
        return;
    story::TextObject& text = *m_game.gfx.game->text;
    // the next advance types the scene's last line
    text.line = std::max(0, static_cast<int>(text.script.size()) - 1);
}

void Panel::refreshPosition()
{
    const core::Json& state = m_game.data.state;
    m_position->setText("Season " + std::to_string(core::seasonNumber(state)) + ", Episode " +
                        std::to_string(core::episodeNumber(state)) + ", Scene " +
                        std::to_string(core::sceneNumber(state)));
}

void Panel::refreshDecisions()
{
    for (std::size_t i = 0; i < kKeyDecisions.size(); ++i) {
        const std::string saved = core::choice(m_game.data.state, kKeyDecisions[i].episode, kKeyDecisions[i].scene);
        // A decision without a saved choice gets the default colour; otherwise the label takes the
        // colour of the chosen crew member.
        m_decisions[i]->fill = saved.empty() ? engine::Color{} : tint(m_game, saved);
    }
}

void Panel::refreshCounters()
{
    const core::Json& record = core::field(core::field(m_game.data.state, "minigame"), "zizizOzod");
    m_combo->setText("Combo: " + std::to_string(core::integer(record, "combo")));
    // The total shown is the record's "asteroids" value, the same one raiseCounter() adds to.
    m_total->setText("Total: " + std::to_string(core::integer(record, "asteroids")));
}

void Panel::raiseCounter(bool combo)
{
    core::Json& record = core::table(core::table(m_game.data.state, "minigame"), "zizizOzod");
    if (combo) {
        // The best combo follows only when it is passed: 4 raised to 5 lifts a best of 4 to 5 but
        // leaves a best of 9 alone.
        const std::int64_t raised = core::integer(record, "combo") + 1;
        record["combo"] = raised;
        record["maxCombo"] = std::max(raised, core::integer(record, "maxCombo"));
    } else {
        record["asteroids"] = core::integer(record, "asteroids") + 1;
    }
    m_game.data.saveState();
    refreshCounters();
}

void Panel::zeroTimer()
{
    // Unlike endWait(), this moves only "time" and leaves "realTime" and "bonusTime" as they are.
    core::table(m_game.data.state, "episode")["time"] = m_game.data.now();
}

// ---- the unlockables grid -------------------------------------------------------------------------------

void Panel::buildGrid()
{
    engine::Display& display = m_game.engine.display();
    PageParts& page = parts(Page::unlockables);
    // The old grid goes as a whole, cells and arrows together, so nothing of the previous page
    // stays on screen.
    if (m_grid)
        m_game.gfx.remove(m_grid);
    m_grid = display.newGroup(*page.group);
    page.keys.clear();

    const auto& entries = m_game.data.unlockables;
    const int count = static_cast<int>(entries.size());
    // Entries count from 1 here, in the save's keys and in the cell names, but from 0 in the
    // vector, hence the i - 1 below.
    const int first = (m_unlockablesPage - 1) * kCellsPerPage + 1;
    const auto place = [&](engine::DisplayObject& object, int i) {
        // Six columns and four rows centred on the screen. Cell 8 has index 7, so column 1 and row
        // 1, and sits 1.5 steps left of and half a step above the centre.
        const int onPage = (i - 1) % kCellsPerPage;
        object.x = (static_cast<float>(onPage % 6) - 2.5f) * kCellStep;
        object.y = display.contentCentreY() + (static_cast<float>(onPage / 6) - 1.5f) * kCellStep;
    };
    const core::Json& unlocked = core::field(m_game.data.state, "unlocked");
    for (int i = first; i < first + kCellsPerPage && i <= count; ++i) {
        if (shell::isArrowCell(i))
            continue; // the arrows sit there
        const auto& entry = entries[static_cast<std::size_t>(i - 1)];
        // The save keys its unlocks by the entry's number as text. A locked entry hides its own
        // icon and colour behind the lock image.
        const bool open = core::truthy(core::field(unlocked, std::to_string(i)));
        auto cell = display.newImageRect(*m_grid, open ? "images/log" + entry.icon + ".png" : "images/logLock.png",
                                         kCell, kCell);
        place(*cell, i);
        cell->fill = tint(m_game, open ? entry.color : "ein");
        cell->name = "unlockable" + std::to_string(i);
        onTap(*cell, [i](Panel& panel) { panel.toggle(i); });
    }
    const auto arrow = [&](int cell, const char* name, int by) {
        auto image = display.newImageRect(*m_grid, "images/logArrow.png", kCell, kCell);
        // Adding the page's offset cancels out in the remainder taken by place(), so an arrow
        // keeps the same spot on every page.
        place(*image, first - 1 + cell);
        image->fill = tint(m_game, "ein");
        image->name = name;
        onTap(*image, [by](Panel& panel) {
            panel.m_game.sound.play("uiConfirm");
            panel.turnPage(by);
        });
        return image;
    };
    auto left = arrow(19, "leftArrow", -1);
    left->xScale = -1;
    // An arrow with nowhere to go is hidden, not left out. Both stay in the key list, so the first
    // slot is always left and the second right, and the key of a hidden arrow taps nothing.
    left->isVisible = m_unlockablesPage > 1;
    auto right = arrow(kCellsPerPage, "rightArrow", 1);
    right->isVisible = first - 1 + kCellsPerPage < count;
    page.keys = {left, right};
}

void Panel::toggle(int entry)
{
    core::Json& unlocked = core::table(m_game.data.state, "unlocked");
    const std::string key = std::to_string(entry);
    // The old state, read before the write: it decides both the new value and the wording, so an
    // entry that was open is reported as locked.
    const bool open = core::truthy(core::field(unlocked, key));
    unlocked[key] = !open;
    m_message->setText("\"" + m_game.data.unlockables[static_cast<std::size_t>(entry - 1)].unlocked + "\"" +
                       (open ? " locked." : " unlocked."));
    m_game.data.saveState();
    buildGrid();
    // The rebuild has just replaced the arrows, so the key layer would otherwise still point at
    // the removed ones.
    layKeys();
}

void Panel::turnPage(int by)
{
    // Only the lower end is limited here; the upper end is kept by hiding the right arrow when no
    // entries follow.
    m_unlockablesPage = std::max(1, m_unlockablesPage + by);
    buildGrid();
    layKeys();
}

std::shared_ptr<Panel> init(core::Game& game)
{
    // Ownership by a shared pointer comes first, then build(), which relies on it. The game is
    // given the panel only once it is complete.
    auto panel = std::make_shared<Panel>(game);
    panel->build();
    game.debug = panel;
    return panel;
}

} // namespace debug
