/*
 * Builds and runs the pause menu laid over a frozen screen, with its main, log and audio pages.
 * newMenu suspends the screen beneath before it builds anything of its own, and clear undoes that
 * suspension when the menu goes. One page exists at a time: dropPage throws the old group away and
 * the page method fills a new one. A page change sets flags.waiting, slides the old page out,
 * starts the next from a timer, and lets taps through again once the new page has slid in. Timers
 * and tap listeners hold the menu weakly, so one that outlives it does nothing.
 */
#include "shell/menu.hpp"

#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/startup.hpp"
#include "engine/engine.hpp"
#include "engine/physics/world.hpp"
#include "engine/platform/platform.hpp"
#include "service/gamecenter.hpp"
#include "shell/console.hpp"
#include "story/text.hpp"

namespace shell {

namespace {

constexpr float kMenuX = 256; // the menu's centre in content units
constexpr float kMenuY = 128;
constexpr float kMenuWidth = 700;
constexpr float kMenuHeight = 256;
constexpr float kIconSize = 96;
constexpr float kGridHeight = 4 * kLogSpacing;
constexpr float kGridSlide = 1.25f * kGridHeight; // the grid comes from, and leaves by, this far

// Local x of an icon slot inside the menu.
float slotLocalX(int slot)
{
    // The frame sits at kMenuX and its children are placed relative to it, so a slot at content x
    // 256 becomes 0 here.
    return menuSlotX(slot) - kMenuX;
}

// Where entry i (from 1) sits in the grid of its page.
engine::Point cellPosition(int i)
{
    // Entries count from 1, so 1 is taken off before dividing; without it the last entry of a page
    // would land in the first cell. The four rows lie at -1.5, -0.5, 0.5 and 1.5 spacings, which
    // centres the grid on the menu.
    const int onPage = (i - 1) % kLogCellsPerPage;
    const int column = onPage % kLogColumns;
    const int row = onPage / kLogColumns;
    return {kLogFirstColumn + kLogSpacing * static_cast<float>(column), (static_cast<float>(row) - 1.5f) * kLogSpacing};
}

int pageOf(int i)
{
    // Pages count from 1 as well: entry kLogCellsPerPage is still on page 1 and the one after it
    // opens page 2.
    return (i - 1) / kLogCellsPerPage + 1;
}

engine::Color tint(const core::Game& game, std::string_view name)
{
    return core::toColor(game.data.hard.color(name));
}

std::string platformName(const core::Game& game)
{
    return game.platform ? game.platform->systemInfo().platformName : std::string();
}

// A rect that takes taps while nothing of it is drawn.
std::shared_ptr<engine::Rect> tapArea(engine::Display& display, engine::Group& parent, float x, float y, float width,
                                      float height, const char* name)
{
    auto area = display.newRect(parent, x, y, width, height);
    area->alpha = 0;
    area->isHitTestable = true;
    area->name = name;
    return area;
}

} // namespace

Menu::Menu(core::Game& game, core::Switcher& console) : m_game(game), m_console(console) {}

Menu::~Menu() = default;

std::shared_ptr<Menu> Menu::self()
{
    // Needs a shared_ptr that already owns the menu, so it cannot be used in the constructor. That
    // is why newMenu calls main only after make_shared.
    return std::static_pointer_cast<Menu>(shared_from_this());
}

// ---- the screen beneath ------------------------------------------------------------------------------------

void Menu::suspendBackground()
{
    auto& audio = m_game.engine.audio();
    audio.pause(0);
    // The voice is stopped, not just paused, so the resume in resumeBackground has no half-spoken
    // line to carry on with.
    audio.stop(core::kVoiceChannel);
    auto screen = below.lock();
    // With no screen beneath, only the audio is held; belowParts and suspended stay empty.
    if (!screen)
        return;
    belowParts = screen->menuParts();
    if (belowParts.pauseText)
        belowParts.pauseText();
    suspended = screen->suspend();
    for (const auto& area : belowParts.touchscreens) {
        // Each area's own alpha is kept, since the areas need not share one value;
        // resumeBackground puts back exactly these.
        m_tapAreaAlpha.emplace_back(area, area->alpha);
        area->alpha = 0;
    }
    if (belowParts.centeredText) {
        // Remembers whether the label was showing, so that one the screen had hidden itself does
        // not appear when the menu closes.
        m_labelWasVisible = belowParts.centeredText->isVisible;
        belowParts.centeredText->isVisible = false;
    }
    // The frozen screen stays drawn beneath the dark background: it is the still image.
}

void Menu::resumeBackground()
{
    // A screen that went away while the menu was open is not revived. The stored state is dropped
    // and the audio resumed in either case.
    if (below.lock()) {
        suspended.resume();
        // Locked a second time because resuming the suspended work comes first; the screen is
        // called only if it still exists after that.
        if (auto screen = below.lock())
            screen->resume();
        if (belowParts.resumeText)
            belowParts.resumeText();
        if (belowParts.centeredText)
            belowParts.centeredText->isVisible = m_labelWasVisible;
        for (auto& [area, alpha] : m_tapAreaAlpha)
            area->alpha = alpha;
    }
    m_tapAreaAlpha.clear();
    suspended = {};
    belowParts = {};
    m_game.engine.audio().resume(0);
}

// ---- shared pieces ---------------------------------------------------------------------------------------

void Menu::setLabel(const std::string& label)
{
    // The old label goes first, otherwise two would lie on top of each other and the first could
    // no longer be removed from here.
    removeLabel();
    centeredText = m_game.gfx.centeredText(label);
}

void Menu::removeLabel()
{
    if (centeredText)
        centeredText->removeSelf();
    centeredText.reset();
}

void Menu::confirmSound()
{
    sounds.add(m_game.sound.play("uiConfirm"));
}

// Lifts the tap lock after the given time, normally the length of the slide that brings a page in.
// A page that sets waiting and never comes here would leave its icons dead.
void Menu::release(engine::Millis after)
{
    std::weak_ptr<Menu> weak = self();
    timers.add("release", m_game.engine.timers().after(after, [weak] {
        if (auto menu = weak.lock())
            menu->flags.waiting = false;
    }));
}

void Menu::dropPage()
{
    // The console areas hang in the console's group and not in the page, so removing the page
    // would leave them behind, still taking taps.
    if (logPage.consoleArea)
        logPage.consoleArea->removeSelf();
    // This also forgets the page number, the selection and the entry being read, so the log opens
    // afresh each time.
    logPage = {};
    icons.clear();
    if (page)
        m_game.gfx.remove(page);
    page = m_game.engine.display().newGroup(*frame);
    // The log page's tap area covers the whole page; the return button stays in front of it.
    if (returnButton)
        returnButton->toFront();
}

std::shared_ptr<engine::Image> Menu::makeIcon(const std::string& name, int slot, const std::string& tintName)
{
    // The name is part of the picture's path: "Log" loads images/menuLog.png. It is also the key
    // in icons, which tapIcon and flipSetting look up with at(), so an icon must be made before
    // either is used on it.
    auto icon = m_game.engine.display().newImageRect(*page, "images/menu" + name + ".png", kIconSize, kIconSize);
    icon->x = slotLocalX(slot);
    icon->y = 0;
    icon->fill = tint(m_game, tintName);
    icon->name = name;
    icons[name] = icon;
    return icon;
}

// The icon's tap: ignored while icons slide; plays the confirmation and clears the label first.
void Menu::tapIcon(const std::string& name, std::function<void()> action)
{
    std::weak_ptr<Menu> weak = self();
    // The actions passed in capture a bare this. They run only after the lock below has succeeded,
    // and the locked pointer keeps that this valid until the action returns, even when the action
    // closes the menu.
    icons.at(name)->addTapListener([weak, action = std::move(action)](const engine::TapEvent&) {
        auto menu = weak.lock(); // keeps the menu alive when the tap closes it
        if (!menu || menu->flags.waiting)
            return true;
        menu->confirmSound();
        menu->removeLabel();
        action();
        return true;
    });
}

// Slides every icon of the page from x to its own place, or from its place onto x.
void Menu::slideIcons(float x, bool toThere)
{
    auto& tweens = m_game.engine.transitions();
    for (const auto& [name, icon] : icons) {
        // The current x is taken as the resting place, so sliding in is meant for freshly made
        // icons; one caught halfway through a slide would settle where it was caught.
        const float own = icon->x;
        if (!toThere)
            icon->x = x;
        transitions.add(name + "Slide", tweens.to(icon, {.time = kMenuSlide, .x = toThere ? x : own}));
    }
}

bool Menu::unlocked(int number) const
{
    // The table is keyed by the entry's number as text, counted from 1 like the log's cells.
    return core::truthy(core::field(core::field(m_game.data.state, "unlocked"), std::to_string(number)));
}

// ---- main page -------------------------------------------------------------------------------------------

void Menu::main(bool slideIn)
{
    screen = Page::main;
    dropPage();
    const bool ios = service::followsIos(platformName(m_game));
    // Where the platform does not follow iOS the Game Center icon is hidden and the later icons
    // close the gap: Settings moves from slot 3 to 2 and Back from 4 to 3.
    const int shift = ios ? 0 : 1;
    makeIcon("Log", 1, "lacie");
    makeIcon("GameCenter", 2, "sarge")->isVisible = ios;
    makeIcon("Settings", 3 - shift, "rosie");
    makeIcon("Back", 4 - shift, "ein");
    tapIcon("Log", [this] { leaveMain(&Menu::log); });
    tapIcon("Settings", [this] { leaveMain(&Menu::settings); });
    tapIcon("GameCenter", [this] { gamecenter(); });
    tapIcon("Back", [this] { m_console.menu(nullptr); });
    if (slideIn) {
        slideIcons(slotLocalX(1), false);
        release(kMenuSlide);
    } else {
        // Without a slide there is nothing to wait for, so taps count at once. This is the way
        // newMenu opens the first page.
        flags.waiting = false;
    }
    if (text)
        text->clear();
    setLabel("Mission Computer");
}

void Menu::leaveMain(void (Menu::*next)())
{
    // Stays set across the page change; log and settings each clear it through release once their
    // own slide is over.
    flags.waiting = true;
    slideIcons(slotLocalX(1), true);
    // The icons stay on screen until the next page calls dropPage, so their listeners are taken
    // off now to keep a second tap from starting another page change.
    for (const auto& [name, icon] : icons)
        icon->removeAllListeners();
    std::weak_ptr<Menu> weak = self();
    timers.add("nextPage", m_game.engine.timers().after(kMenuNextPage, [weak, next] {
        if (auto menu = weak.lock())
            ((*menu).*next)();
    }));
}

void Menu::gamecenter()
{
    // The main page stays as it is under the leaderboards; only the label and the text change.
    if (text)
        text->clear();
    setLabel("Leaderboards and Achievements");
    service::gamecenter::leaderboards(m_game);
}

// ---- log page --------------------------------------------------------------------------------------------

void Menu::log()
{
    screen = Page::log;
    dropPage();
    auto& display = m_game.engine.display();
    const auto& entries = m_game.data.unlockables;
    const auto& readData = core::field(m_game.data.state, "readData");
    std::weak_ptr<Menu> weak = self();

    // Behind everything of the page, and beside the console's button row and over the text window: a tap
    // there goes on with the selected entry.
    auto onPage = [weak](const engine::TapEvent&) {
        if (auto menu = weak.lock(); menu && !menu->flags.waiting)
            menu->tapLogPage();
        return true;
    };
    logPage.area = tapArea(display, *page, 0, 0, kMenuWidth, kMenuHeight, "logArea");
    logPage.area->addTapListener(onPage);
    // Parented to the console because these areas lie outside the menu's frame. Whoever drops the
    // log page must therefore remove this group by hand, as dropPage, leaveLog and clear do.
    logPage.consoleArea = display.newGroup(m_console);
    logPage.consoleArea->name = "logConsoleAreas";
    const float textTop = core::kConsoleTop;
    tapArea(display, *logPage.consoleArea, kMenuX, textTop + 25, kMenuWidth, 50, "logConsole");
    // The two side areas span x from -292 to 58 and from 455 to 805, which leaves the strip
    // between 58 and 455 free for the console's buttons.
    tapArea(display, *logPage.consoleArea, 58 - 175, textTop + 200, 350, 400, "logConsole");
    tapArea(display, *logPage.consoleArea, 455 + 175, textTop + 200, 350, 400, "logConsole");
    for (const auto& child : logPage.consoleArea->children())
        child->addTapListener(onPage);

    makeIcon("Back", 1, "ein");
    tapIcon("Back", [this] { leaveLog(); });

    logPage.grid = display.newGroup(*page);
    logPage.markers = display.newGroup(*page);
    for (int i = 1; i <= static_cast<int>(entries.size()); ++i) {
        if (isArrowCell(i)) {
            // An arrow's cell keeps an empty place in the list, so that cells[k] is always entry k
            // + 1. The unlockables are counted the same way, and one standing at an arrow's number
            // is never shown.
            logPage.cells.push_back(nullptr);
            continue;
        }
        const auto& entry = entries[static_cast<std::size_t>(i) - 1];
        const bool open = unlocked(i);
        // A locked entry gets the lock picture but still takes taps, because tapEntry then shows
        // how to unlock it.
        auto cell = display.newImageRect(
            *logPage.grid, open ? "images/log" + entry.icon + ".png" : "images/logLock.png", kLogCell, kLogCell);
        const auto at = cellPosition(i);
        cell->x = at.x;
        cell->y = at.y;
        cell->fill = tint(m_game, open ? entry.color : "ein");
        cell->name = "entry" + std::to_string(i);
        cell->addTapListener([weak, i](const engine::TapEvent&) {
            if (auto menu = weak.lock(); menu && !menu->flags.waiting)
                menu->tapEntry(i);
            return true;
        });
        logPage.cells.push_back(cell);
        if (open && !core::truthy(core::field(readData, std::to_string(i)))) {
            // Markers live in a layer of their own above the grid, and the map's key is the entry
            // number, so tapLogPage can remove a single one when its entry is read.
            auto marker = display.newImageRect(*logPage.markers, "images/logUnread.png", kLogCell, kLogCell);
            marker->x = at.x;
            marker->y = at.y;
            logPage.unread[i] = marker;
        }
    }
    auto arrow = [&](int cell, const char* name, int by) {
        auto image = display.newImageRect(*logPage.grid, "images/logArrow.png", kLogCell, kLogCell);
        const auto at = cellPosition(cell);
        image->x = at.x;
        image->y = at.y;
        image->fill = tint(m_game, "ein");
        image->name = name;
        image->addTapListener([weak, by](const engine::TapEvent&) {
            if (auto menu = weak.lock(); menu && !menu->flags.waiting) {
                menu->confirmSound();
                menu->turnPage(by);
            }
            return true;
        });
        return image;
    };
    logPage.leftArrow = arrow(19, "leftArrow", -1);
    // Both arrows use the same picture; a negative scale mirrors it for the left one.
    logPage.leftArrow->xScale = -1;
    logPage.rightArrow = arrow(kLogCellsPerPage, "rightArrow", 1);
    // Comes after the arrows are made, as it also decides which of them show.
    showLogPage();

    auto& tweens = m_game.engine.transitions();
    // Cells and markers are separate layers, so both get the same start, time and end; otherwise
    // the markers would drift off their cells during the slide.
    for (const auto& layer : {logPage.grid, logPage.markers}) {
        layer->y = kGridSlide;
        transitions.add(layer == logPage.grid ? "gridSlide" : "markersSlide",
                        tweens.to(layer, {.time = kMenuSlide, .y = 0}));
    }
    release(kMenuSlide);
    if (text)
        text->clear();
    setLabel("Ship Log");
}

void Menu::showLogPage()
{
    const int shown = logPage.number;
    // Cells of the other pages exist all the time and are merely hidden, so turning a page builds
    // nothing.
    for (std::size_t k = 0; k < logPage.cells.size(); ++k)
        if (const auto& cell = logPage.cells[k])
            cell->isVisible = pageOf(static_cast<int>(k) + 1) == shown;
    for (const auto& [i, marker] : logPage.unread)
        marker->isVisible = pageOf(i) == shown;
    if (logPage.leftArrow)
        logPage.leftArrow->isVisible = shown >= 2;
    // Shown only while entries remain beyond this page: a list that exactly fills page 1 gives no
    // right arrow. turnPage has no range check and depends on the arrows being hidden at either
    // end.
    if (logPage.rightArrow)
        logPage.rightArrow->isVisible = shown * kLogCellsPerPage < static_cast<int>(logPage.cells.size());
}

void Menu::tapEntry(int number)
{
    // The first tap on an entry selects it and shows its label; a second tap on the same entry
    // counts as a tap on the page, which starts the reading or carries it on.
    if (number == logPage.selected) {
        tapLogPage();
        return;
    }
    confirmSound();
    logPage.selected = number;
    // Choosing another entry breaks off the one being read.
    logPage.reading = 0;
    if (text)
        text->clear();
    const auto& entry = m_game.data.unlockables.at(static_cast<std::size_t>(number) - 1);
    setLabel(unlocked(number) ? entry.unlocked : entry.toUnlock);
}

void Menu::tapLogPage()
{
    if (!text)
        return;
    if (logPage.reading) {
        if (text->flags.saying)
            return; // a line being typed is neither skipped nor hurried
        // The script has run out: with three lines, the tap that finds line at 3 clears the text
        // and the selection instead of advancing.
        if (text->line >= static_cast<int>(text->script.size())) {
            text->clear();
            logPage.selected = logPage.reading = 0;
            return;
        }
        text->advance();
        return;
    }
    const int number = logPage.selected;
    if (!number || !unlocked(number))
        return; // a locked entry cannot be read
    const auto& entry = m_game.data.unlockables.at(static_cast<std::size_t>(number) - 1);
    core::table(m_game.data.state, "readData")[std::to_string(number)] = true;
    // A marker exists only for an unlocked entry not read before, so the state is written to disk
    // on the first reading and not on later ones.
    if (auto marker = logPage.unread.find(number); marker != logPage.unread.end()) {
        marker->second->removeSelf();
        logPage.unread.erase(marker);
        m_game.data.saveState();
    }
    removeLabel();
    // An entry without text still counts as read and loses its marker, but reading stays 0 because
    // there are no lines to step through.
    if (entry.text.empty())
        return;
    logPage.reading = number;
    text->loadScript(entry.text);
    text->advance(true);
}

void Menu::turnPage(int by)
{
    // The selection is dropped, since the selected entry would otherwise stay active on a page
    // that no longer shows it.
    logPage.selected = logPage.reading = 0;
    if (text)
        text->clear();
    removeLabel();
    logPage.number += by;
    showLogPage();
}

void Menu::leaveLog()
{
    flags.waiting = true;
    if (logPage.consoleArea)
        logPage.consoleArea->removeSelf();
    // Reset as well as removed, so that dropPage, called when main opens, does not remove the
    // group a second time.
    logPage.consoleArea.reset();
    if (logPage.area)
        logPage.area->removeSelf();
    removeLabel();
    if (text)
        text->clear();
    auto& tweens = m_game.engine.transitions();
    // The grid came in from +kGridSlide and leaves towards -kGridSlide, so it keeps moving the
    // same way. The Back icon stays in slot 1, the place from which main slides its icons out.
    transitions.add("gridSlide", tweens.to(logPage.grid, {.time = kMenuSlide, .y = -kGridSlide}));
    transitions.add("markersSlide", tweens.to(logPage.markers, {.time = kMenuSlide, .y = -kGridSlide}));
    std::weak_ptr<Menu> weak = self();
    timers.add("nextPage", m_game.engine.timers().after(kMenuNextPage, [weak] {
        if (auto menu = weak.lock())
            menu->main(true);
    }));
}

// ---- audio page ------------------------------------------------------------------------------------------

void Menu::settings()
{
    screen = Page::settings;
    dropPage();
    const auto& settings = m_game.data.settings;
    makeIcon("Back", 1, "ein");
    // The tint tells the state: "ein" stands for muted, and each icon has its own colour when on.
    // flipSetting has to be given the same colours.
    makeIcon("Music", 2, core::truthy(core::field(settings, "music")) ? "rosie" : "ein");
    makeIcon("Sound", 3, core::truthy(core::field(settings, "sound")) ? "sarge" : "ein");
    makeIcon("Voice", 4, core::truthy(core::field(settings, "voice")) ? "lacie" : "ein");
    tapIcon("Back", [this] { leaveSettings(); });
    tapIcon("Music", [this] { flipSetting("music", "Music", "rosie"); });
    tapIcon("Sound", [this] { flipSetting("sound", "Sound effects", "sarge"); });
    tapIcon("Voice", [this] { flipSetting("voice", "Character voices", "lacie"); });
    slideIcons(slotLocalX(1), false);
    release(kMenuSlide);
    setLabel("Audio Settings");
}

void Menu::flipSetting(const char* key, const char* kind, const char* tintName)
{
    auto& settings = m_game.data.settings;
    const bool on = !core::truthy(core::field(settings, key));
    settings[key] = on;
    m_game.data.saveSettings();
    m_game.sound.volume();
    setLabel(std::string(kind) + (on ? " unmuted." : " muted."));
    // Compared as string_view, because == on two char pointers would compare addresses and not the
    // text. A key other than "music" or "sound" is taken to be the voice.
    const std::string icon = key == std::string_view("music")   ? "Music"
                             : key == std::string_view("sound") ? "Sound"
                                                                : "Voice";
    icons.at(icon)->fill = tint(m_game, on ? tintName : "ein");
}

void Menu::leaveSettings()
{
    auto& state = m_game.data.state;
    // The flag follows the voice setting as it stands on leaving, not each flip: muting the voice
    // and unmuting it again before Back leaves "speechless" off. It is set and saved before the
    // achievements are looked at.
    if (!core::truthy(core::field(m_game.data.settings, "voice"))) {
        core::setFlag(state, "speechless");
        m_game.data.saveState();
        service::gamecenter::unlockAchievements(m_game);
    } else {
        core::setFlag(state, "speechless", false);
        m_game.data.saveState();
    }
    flags.waiting = true;
    slideIcons(slotLocalX(1), true);
    for (const auto& [name, icon] : icons)
        icon->removeAllListeners();
    std::weak_ptr<Menu> weak = self();
    timers.add("nextPage", m_game.engine.timers().after(kMenuNextPage, [weak] {
        if (auto menu = weak.lock())
            menu->main(true);
    }));
}

// ---- the way out -----------------------------------------------------------------------------------------

void Menu::returnToTitle()
{
    if (flags.waiting)
        return;
    std::string message = "Are you sure you want to exit to the title screen?";
    // The warning about lost progress is added only when a scene is running; over a minigame the
    // plain question is asked.
    if (m_game.gfx.game)
        message += " All progress since the start of this scene will be lost.";
    core::Game& game = m_game;
    core::Switcher& console = m_console;
    m_game.engine.alerts().show("Exit To Title Screen", message, {"Return To Title Screen", "Cancel"},
                                [&game, &console](int button) {
                                    if (button != 1)
                                        return;
                                    game.data.temp.reset();
                                    core::clearFlag(game.data.state, "skipToScene");
                                    game.sound.volume();
                                    core::foldBonusTime(game.data.state);
                                    // not saved: the scene's progress since its last save is lost
                                    console.title();
                                });
}

void Menu::relayout()
{
    // There is a button only over a scene or a minigame.
    if (!returnButton)
        return;
    const auto& display = m_game.engine.display();
    // Turns a place 8 units in from the screen's corner into the frame's own coordinates. With the
    // screen origin at 0, 0 the button lands at -248, -120.
    returnButton->x = display.screenOriginX() + 8 - kMenuX;
    returnButton->y = display.screenOriginY() + 8 - kMenuY;
}

void Menu::clear()
{
    // A second call must not resume the screen beneath or start the physics again.
    if (m_cleared)
        return;
    m_cleared = true;
    // Holds the menu until the end of this method, since the steps below may let go of the last
    // other reference to it.
    auto keep = self();
    // Cancelled before anything is torn down, so that no pending page change can build a page in a
    // menu that is closing.
    timers.cancelAll();
    transitions.cancelAll();
    removeLabel();
    if (text)
        text->destroy();
    text.reset();
    if (logPage.consoleArea)
        logPage.consoleArea->removeSelf();
    logPage = {};
    icons.clear();
    resumeBackground();
    if (pausedPhysics)
        m_game.engine.physics().start();
    core::Screen::clear();
}

// ---- construction ----------------------------------------------------------------------------------------

std::shared_ptr<Menu> newMenu(core::Game& game, core::Switcher& console, core::Screen* below)
{
    auto& display = game.engine.display();
    auto menu = std::make_shared<Menu>(game, console);
    menu->name = "menu";
    // The menu joins the console's contents before its parts are made, and everything added later
    // hangs below it.
    console.contents->insert(menu);
    menu->frame = display.newContainer(*menu, kMenuWidth, kMenuHeight);
    menu->frame->x = kMenuX;
    menu->frame->y = kMenuY;
    if (below)
        menu->below = std::static_pointer_cast<core::Screen>(below->shared_from_this());

    // Runs before the menu's own text is made, so the voice and text stopped here belong to the
    // screen beneath.
    menu->suspendBackground();
    // the minigames run on the physics world; only a world that ran is started again
    if (game.gfx.minigame && game.engine.physics().isRunning()) {
        game.engine.physics().pause();
        menu->pausedPhysics = true;
    }

    menu->text = story::newText(game, std::static_pointer_cast<core::Screen>(menu), "quicksandBold", true, false);
    menu->background = display.newRect(*menu->frame, 0, 0, kMenuWidth, kMenuHeight);
    menu->background->setFillColor(0, 0, 0);
    menu->background->alpha = 0.75f;
    // Both listeners swallow what reaches them; the frozen screen is still drawn underneath and
    // must not react through the dark background.
    menu->background->addTouchListener([](const engine::TouchEvent&) { return true; });
    menu->background->addTapListener([](const engine::TapEvent&) { return true; });
    if (game.gfx.game || game.gfx.minigame) {
        menu->returnButton = display.newImageRect(*menu->frame, "images/menuQuit.png", 32, 27);
        // With both anchors at 0, x and y mean the button's top left corner, which is what
        // relayout works out.
        menu->returnButton->anchorX = 0;
        menu->returnButton->anchorY = 0;
        menu->relayout();
        menu->returnButton->alpha = 0.9f;
        menu->returnButton->name = "returnButton";
        std::weak_ptr<Menu> weak = menu;
        menu->returnButton->addTapListener([weak](const engine::TapEvent&) {
            if (auto self = weak.lock())
                self->returnToTitle();
            return true;
        });
    }
    menu->main(false);
    return menu;
}

void installMenu(core::Switcher& console)
{
    console.constructors.menu = [](core::Switcher& on, core::Screen* below) {
        // gfx.menu is set only once newMenu has returned, so while the menu is being built the
        // registry does not yet name it.
        on.game().gfx.menu = newMenu(on.game(), on, below);
    };
}

} // namespace shell
