/*
 * Runs the waiting room in the television, from its boot pictures to its tear-down. create starts
 * a chain of timers that ends in bootDone, which builds the selection, the eject button and, in
 * the unfinished form, the clock and the chatter. From then on named timers drive everything:
 * updateClock leads to zero when the wait is over, while load, play and playWithDelay pass the
 * chatter from line to line. The notices share `centeredText`, which also holds back new chatter
 * and unlock notices. A running game is paused and cleared through this host.
 */
#include "waitingroom/minigame.hpp"

#include "core/crew.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/switcher.hpp"
#include "core/utility.hpp"
#include "engine/engine.hpp"
#include "engine/physics/world.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/notifications.hpp"
#include "engine/platform/platform.hpp"
#include "progression/unlock.hpp"
#include "service/gamecenter.hpp"
#include "story/text.hpp"
#include "story/wrap.hpp"
#include "waitingroom/arcade.hpp"
#include "waitingroom/countdown.hpp"
#include "waitingroom/notifications.hpp"

namespace waitingroom {

using core::Json;

namespace {

constexpr engine::Color kLit{0.64f, 0.68f, 0.5f, 1};
constexpr engine::Color kShadow{0.16f, 0.17f, 0.13f, 1};
constexpr engine::Color kDim{0.32f, 0.34f, 0.25f, 1};
constexpr const char* kTransmission = "Incoming transmission! Tap here when ready.";
constexpr const char* kUnlockNotice = "New data unlocked! Check the menu.";

} // namespace

// Stops at the shorter of the cells and the text. It touches frames only, so a dimmed clock keeps
// counting without lighting up.
void Clock::set(const std::string& text)
{
    for (std::size_t i = 0; i < digits.size() && i < text.size(); ++i) {
        digits[i]->setFrame(clockFrame(text[i]));
        shadows[i]->setFrame(clockFrame(text[i]));
    }
}

void Clock::dim()
{
    for (auto& s : shadows)
        s->isVisible = false;
    for (auto& d : digits)
        d->fill = kDim;
}

void Clock::light()
{
    for (auto& s : shadows)
        s->isVisible = true;
    for (auto& d : digits)
        d->fill = kLit;
}

Minigame::Minigame(core::Game& game, core::Switcher& console, bool finishedForm)
    : finished(finishedForm), m_game(game), m_console(console)
{
}

// create calls shared_from_this, so it cannot run inside the constructor; the room is first owned
// by a shared_ptr and put into the console's contents.
std::shared_ptr<Minigame> newDidarudevivaz(core::Game& game, core::Switcher& console, bool finished)
{
    auto room = std::make_shared<Minigame>(game, console, finished);
    console.contents->insert(room);
    room->create();
    return room;
}

// The listeners hold the console by reference, so it must outlive the buttons made here.
void finishedButtons(core::Switcher& console)
{
    console.makeButtons({"rez", "morvane", "restart", "menu"});
    console.buttons->light({"rez"});
    if (auto rez = console.buttons->button(core::greyButton("rez")))
        rez->addTapListener([&console](const engine::TapEvent&) {
            // While the menu is open the tap is left unhandled and no transition to the shop
            // begins.
            if (console.game().gfx.menu)
                return false;
            console.staticTransition(
                1000, [&console] { console.shop("minigame"); }, false, "", true);
            return true;
        });
    if (auto thanks = console.buttons->button("morvane"))
        thanks->addTapListener([&console](const engine::TapEvent&) {
            console.morvane();
            return true;
        });
    if (auto again = console.buttons->button("restart"))
        again->addTapListener([&console](const engine::TapEvent&) {
            console.restart();
            return true;
        });
}

// Registers how the console makes this room. The finished form gets its buttons first, since
// bootDone later looks for the menu button among them.
void install(core::Switcher& console)
{
    core::Game& game = console.game();
    console.constructors.minigame = [&game](core::Switcher& c, bool finished) {
        if (finished)
            finishedButtons(c);
        game.gfx.minigame = newDidarudevivaz(game, c, finished);
    };
}

void Minigame::create()
{
    engine::Engine& engine = m_game.engine;
    engine::Display& display = engine.display();
    // The container's centre is the origin for what it holds, so children use coordinates from
    // -350 to 350 and from -128 to 128.
    box = display.newContainer(*this, 700, 256);
    box->x = display.contentCentreX();
    box->y = 128;

    // A missing file gives a null sound, which the boot timers test for before playing.
    auto load = [&](const char* path) {
        const auto& files = engine.files();
        return files.resourceExists(path) ? engine.audio().loadSound(files.resourcePath(path).string())
                                          : engine::audio::SoundPtr{};
    };
    loaded.mgBootup = load("audio/minigame/bootup.wav");
    loaded.mgDidarudevivaz = load("audio/minigame/didarudevivaz.mp3");
    loaded.mgVegetable = load("audio/minigame/vegetable.wav");
    loaded.mgSwitchOff = load("audio/minigame/switchOff.mp3");

    display.setDefaultSampling(engine::Sampling::nearest);
    engine.physics().setGravity(0, 0);
    engine.physics().start();

    background = display.newRect(*box, 0, 0, 700, 256);
    background->fill = kLit;

    text = story::newText(m_game, std::static_pointer_cast<core::Screen>(shared_from_this()), "quicksandBold", true);
    std::weak_ptr<Minigame> weak = std::static_pointer_cast<Minigame>(shared_from_this());
    // A completed line leads to the next only while an item is running. After zero or the end of
    // an item `listening` is false, and a late completion schedules nothing.
    text->textComplete = [weak] {
        if (auto room = weak.lock(); room && room->chatter.listening)
            room->playWithDelay();
    };

    attachCodePad();

    // Holds the room through the boot; bootDone lifts it after 2500 ms.
    m_game.data.temp.flags.suspended = true;
    m_game.data.temp.flags.choosing = false;
    m_game.sound.music("stop");

    if (!finished) {
        createNotification(m_game);
        timers.add("createNotification", engine.timers().every(3000, [this] { createNotification(m_game); }));
    }
    // The three delays all count from here, so they fall at 0.5, 1.5 and 2.5 seconds. The
    // callbacks hold a bare `this` and rely on clear cancelling the timers.
    timers.add("boot1", engine.timers().after(500, [this, &display] {
        if (loaded.mgBootup)
            sounds.add("mgBootup", m_game.sound.play(loaded.mgBootup));
        bootup = display.newImageRect(*box, "images/minigame/bootup.png", 700, 256);
    }));
    timers.add("boot2", engine.timers().after(1500, [this] {
        if (loaded.mgDidarudevivaz)
            sounds.add("mgDidarudevivaz", m_game.sound.play(loaded.mgDidarudevivaz));
    }));
    timers.add("boot3", engine.timers().after(2500, [this] { bootDone(); }));
}

void Minigame::bootDone()
{
    engine::Engine& engine = m_game.engine;
    m_game.data.temp.flags.suspended = false;
    if (bootup)
        bootup->isVisible = false;
    buildSelection();
    buildEject();
    if (!finished)
        buildClock();
    // The console may have no buttons at this point; the room then runs without a menu tap.
    if (m_console.buttons)
        if (auto menu = m_console.buttons->button(core::colourButton("menu"))) {
            // The button belongs to the console and can outlast the room, so it is remembered
            // together with the listener id for clear to detach.
            m_menuButton = menu;
            m_menuListener = menu->addTapListener([this](const engine::TapEvent&) { return m_console.menu(this); });
        }
    if (m_console.buttons)
        m_console.buttons->light({"menu"});
    // populate must come first, because load returns at once until the database is filled.
    if (!finished) {
        populate();
        load();
    }
    timers.add("checkUnlocks", engine.timers().every(1000, [this] { checkUnlocks(); }));
}

void Minigame::buildClock()
{
    engine::Engine& engine = m_game.engine;
    engine::Display& display = engine.display();
    grpClock = std::make_shared<Clock>();
    box->insert(grpClock);
    auto sheet =
        display.newImageSheet("images/minigame/clock.png", {.frameWidth = 64, .frameHeight = 64, .numFrames = 11});
    const std::string shape = "00:00:00";
    // Six digit cells of 42 and two colon cells of 11 make 274, so the row starts at -137 and is
    // centred on the television.
    const float width = 6 * 42 + 2 * 11;
    float cursor = -width / 2;
    const float y = display.screenOriginY() - 128 + 50; // the visible top of the television, plus 50
    for (char c : shape) {
        const bool colon = c == ':';
        // The colon's terms add up to cursor + 6. The first two digits are centred at -116 and
        // -74, the cursor then stands at -53, the colon lands at -47 and the next digit at -21.
        const float cx = colon ? cursor + 5.5f - 15 + 21 - 5.5f : cursor + 21;
        auto shadow = display.newSprite(*grpClock, sheet, {{.name = "cell", .start = 1, .count = 11}});
        shadow->x = cx + 2, shadow->y = y + 2;
        shadow->fill = kShadow;
        auto digit = display.newSprite(*grpClock, sheet, {{.name = "cell", .start = 1, .count = 11}});
        digit->x = cx, digit->y = y;
        digit->fill = kLit;
        grpClock->shadows.push_back(shadow);
        grpClock->digits.push_back(digit);
        cursor += colon ? 11 : 42;
    }
    grpClock->set(shape);
    grpClock->isVisible = false;
    grpClock->name = "grpClock";

    // Bonus time runs off at one step per 17 ms tick, so the clock visibly races down until the
    // bonus is used up.
    timers.add("updateTime", engine.timers().every(17, [this] { waitingroom::updateTime(m_game.data.state); }));
    timers.add("updateClock", engine.timers().every(40, [this] { updateClock(); }));
}

// The text is worked out afresh from the end time and the wall clock, so late or missed ticks
// cause no drift.
void Minigame::updateClock()
{
    const Json& episode = core::episode(m_game.data.state);
    std::string remaining = remainingTime(core::integer(episode, "time"), m_game.engine.wallClock().now());
    if (grpClock)
        grpClock->set(remaining);
    if (remaining == "00:00:00")
        zero();
}

// Serves both notices. The tap area exists only with the transmission, and it hangs from the
// console, so it needs its own removal.
void Minigame::removeCenteredText()
{
    if (transmissionArea) {
        transmissionArea->removeSelf();
        transmissionArea.reset();
    }
    if (centeredText) {
        centeredText->removeSelf();
        centeredText.reset();
    }
}

// Ends the wait and calls the player back. Cancelling updateClock keeps the next tick from
// entering here again, and cancelling clearUnlockText keeps a pending removal from taking down the
// transmission text.
void Minigame::zero()
{
    for (const char* key : {"updateClock", "chatter", "checkUnlocks", "clearUnlockText"})
        timers.cancel(key);
    chatter.listening = false;
    text->clear();
    // An unlock notice may still be showing, and its pointer is about to be overwritten.
    removeCenteredText();
    sounds.add("transmission", m_game.sound.play("transmission"));
    centeredText = m_game.gfx.centeredText(kTransmission);
    centeredText->name = "transmission";
    transitions.add(
        "blinkText",
        m_game.engine.transitions().to(
            centeredText, {.time = 3000, .alpha = 0.0f, .easing = engine::Easing::continuousLoop, .iterations = -1}));
    // The whole text window answers, not only the words: a tap anywhere in it, or Space and Enter there.
    engine::Display& display = m_game.engine.display();
    transmissionArea =
        display.newRect(m_console, story::kTextBoxX, story::kTextBoxY, static_cast<float>(story::kTextBoxWidth),
                        static_cast<float>(story::kTextBoxHeight) + 12);
    transmissionArea->name = "transmission"; // the notice as the bot and the tests find it: the words or the window
    transmissionArea->isHitOnly = true;
    transmissionArea->addTapListener([this](const engine::TapEvent&) {
        auto& flags = m_game.data.temp.flags;
        // The flag doubles as a latch: the first tap sets it, so further taps are swallowed and
        // only one transition starts.
        if (flags.suspended)
            return true;
        flags.suspended = true;
        m_game.engine.notifications().cancelAll();
        m_game.engine.notifications().setBadge(0);
        // The callback runs after the static, so it captures the console rather than `this` and
        // does not depend on the room still being there.
        core::Switcher& console = m_console;
        console.staticTransition(1000, [&console] { console.scene(); });
        return true;
    });
}

void Minigame::populate()
{
    // The qualifier is needed because the member of the same name hides the free function.
    chatter.database =
        waitingroom::populate(m_game.data.chatter, m_game.data.state, utility::picker(m_game.engine.random()));
    chatter.populated = true;
}

// Starts the next item: key items until their list is empty, then common ones. Each is taken off
// its list, so it plays at most once per populate.
void Minigame::load()
{
    if (!text || centeredText || !chatter.populated)
        return;
    auto& list = !chatter.database.key.empty() ? chatter.database.key : chatter.database.common;
    if (list.empty())
        return; // the chatter of this waiting room ends
    // Copied before the erase, which would leave a reference to the front element dangling.
    core::ChatterItem item = list.front();
    list.erase(list.begin());
    text->loadScript(item.text);
    chatter.id = item.id;
    chatter.listening = true;
    timers.add("chatter", m_game.engine.timers().after(chatterNext(m_game.data.state), [this] {
        // Set when the first line starts, not when the item is chosen, so unlock notices can still
        // appear during the pause.
        vars.chattering = true;
        text->advance(true);
    }));
}

// Leaves 4.5 seconds between lines. Every stage of the chatter uses the timer name "chatter", so
// zero can stop it at whichever stage it is in.
void Minigame::playWithDelay()
{
    timers.add("chatter", m_game.engine.timers().after(4500, [this] { play(); }));
}

void Minigame::play()
{
    // All lines are done. Only here is the item marked as played and saved, so one cut short by
    // the end of the wait is not counted as heard.
    if (text->line >= static_cast<int>(text->script.size())) {
        chatter.listening = false;
        text->clear();
        core::table(core::table(m_game.data.state, "chatter"), "played")[chatter.id] = true;
        vars.chattering = false;
        m_game.data.saveState();
        // load adds `next` once more before the first line. With `next` at 240000 and k = 3 the
        // gap is 300000 + 720000 + 240000 = 1260000 ms, or 21 minutes.
        const int k = m_game.engine.random().range(2, 4);
        timers.add("chatter",
                   m_game.engine.timers().after(300000 + chatterNext(m_game.data.state) * k, [this] { load(); }));
        return;
    }
    text->advance(true);
}

// While chatter runs or another notice is up, the flag stays set and a later one-second tick tries
// again.
void Minigame::checkUnlocks()
{
    Json& state = m_game.data.state;
    if (!core::flag(state, "unlocked") || vars.chattering || centeredText)
        return;
    // The chatter text is hidden while the notice is up and returns with its removal after four
    // seconds.
    text->isVisible = false;
    centeredText = m_game.gfx.centeredText(kUnlockNotice);
    centeredText->name = "unlockNotice";
    centeredText->setFillGradient({1, 1, 0, 1}, {0.75f, 0.75f, 0.2f, 1});
    sounds.add("fileUnlock", m_game.sound.play("fileUnlock"));
    // Cleared and then saved, so the same unlock is not announced again after a restart.
    core::clearFlag(state, "unlocked");
    timers.add("clearUnlockText", m_game.engine.timers().after(4000, [this] {
        removeCenteredText();
        text->isVisible = true;
    }));
    m_game.data.saveState();
}

// progression::unlock runs on every platform; the achievements and scores below are for the Apple
// store alone.
void Minigame::checkAchievements()
{
    progression::unlock(m_game);
    if (m_game.engine.platform().systemInfo().targetStore != "apple")
        return;
    service::gamecenter::unlockAchievements(m_game);
    const Json& records = core::field(m_game.data.state, "minigame");
    // A record that is missing or not a number gives an empty optional rather than a score of 0.
    auto value = [&](const char* game, const char* key) -> std::optional<double> {
        const Json& v = core::field(core::field(records, game), key);
        return v.is_number() ? std::optional<double>(v.get<double>()) : std::nullopt;
    };
    service::gamecenter::updateScore(m_game, "zizizOzodCombo", value("zizizOzod", "maxCombo"));
    service::gamecenter::updateScore(m_game, "zizizOzodTotal", value("zizizOzod", "asteroids"));
    // The score's name differs from its record's key: revuRizidCombo is read from ruzevuDuze.
    service::gamecenter::updateScore(m_game, "revuRizidCombo", value("ruzevuDuze", "maxCombo"));
    service::gamecenter::updateScore(m_game, "zerUdavCombo", value("zerUdav", "maxCombo"));
}

// Joins the game's paused timers, tweens and sounds to the room's own, so the caller gets one list
// of each to handle.
core::Suspended Minigame::suspend()
{
    core::Suspended paused{timers.pauseAll(), transitions.pauseAll(), {}};
    if (game) {
        core::Suspended inGame = game->suspend();
        paused.timers.insert(paused.timers.end(), inGame.timers.begin(), inGame.timers.end());
        paused.transitions.insert(paused.transitions.end(), inGame.transitions.begin(), inGame.transitions.end());
        paused.sounds.insert(paused.sounds.end(), inGame.sounds.begin(), inGame.sounds.end());
    }
    m_game.engine.display().setDefaultSampling(engine::Sampling::linear);
    return paused;
}

core::MenuParts Minigame::menuParts()
{
    core::MenuParts parts;
    // The assignment replaces the whole struct, so it has to come before the room adds its own
    // parts.
    if (game)
        parts = game->menuParts();
    story::holdForMenu(parts, text);
    parts.centeredText = centeredText;
    // The eject button is a control of the television: under the menu it goes with the other tap areas
    // rather than sitting in the corner opposite the menu's own return button.
    if (eject)
        parts.touchscreens.push_back(eject);
    return parts;
}

void Minigame::resume()
{
    // Undoes the switch to linear that suspend made for the menu.
    m_game.engine.display().setDefaultSampling(engine::Sampling::nearest);
}

// Safe to call twice: the flag stops a second pass. The console's objects are detached first, then
// the game goes, then the room's own parts.
void Minigame::clear()
{
    if (m_cleared)
        return;
    m_cleared = true;
    if (auto button = m_menuButton.lock(); button && m_menuListener)
        button->removeListener(m_menuListener);
    detachCodePad();
    // The game goes while the clock still exists, because its clear hands the clock back to this
    // host.
    if (game) {
        game->clear();
        game.reset();
    }
    timers.cancelAll();
    transitions.cancelAll();
    sounds.disposeAll();
    loaded = {};
    if (text) {
        text->destroy();
        text.reset();
    }
    removeCenteredText();
    grpClock.reset();
    removeAll();
    removeSelf();
    // The default is shared by the whole display, so it must not stay on nearest for the screens
    // that follow.
    m_game.engine.display().setDefaultSampling(engine::Sampling::linear);
}

} // namespace waitingroom
