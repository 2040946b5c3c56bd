// The waiting room's controls: the selection screen and its logo wiggle, the eject button and its
// switch-off, and the code pad on the console's four blank buttons.
#include "waitingroom/selection.hpp"

#include <algorithm>

#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"
#include "waitingroom/arcade.hpp"
#include "waitingroom/minigame.hpp"

namespace waitingroom {

namespace {

constexpr engine::Color kLit{0.64f, 0.68f, 0.5f, 1};
constexpr engine::Color kSelectBG{0.24f, 0.25f, 0.19f, 1};

// Code -> the daily flag that makes it once a day (none for the others).
const char* dailyFlag(const std::string& code)
{
    // The returned pointer is to a string literal, so it stays valid after the call. runCode()
    // also builds the saved flag's name from it: "242131" becomes "sc242131".
    for (const char* daily : {"242131", "123142", "341122", "224413"})
        if (code == daily)
            return daily;
    return nullptr;
}

} // namespace

// secret() compares these with a buffer of at most six digits, and the pad sends only 1 to 4, so a
// new code has to be six digits from that range.
std::vector<std::string> secretCodes()
{
    return {"242131", "123142", "341122", "224413", "323224", "323221", "432411", "221344"};
}

core::Switcher& Minigame::console() const
{
    return m_console;
}

// Needs `box` to exist and this object to be owned by a shared_ptr already, because
// shared_from_this() is used below; it therefore cannot run from the constructor.
void Minigame::buildSelection()
{
    engine::Engine& engine = m_game.engine;
    engine::Display& display = engine.display();
    grpSelect = std::make_shared<SelectScreen>();
    box->insert(grpSelect);
    grpSelect->name = "grpSelect";
    SelectScreen& s = *grpSelect;
    s.selectBG = display.newRect(s, 0, 0, 700, 256);
    s.selectBG->fill = kSelectBG;
    // Content (x, y) in the television's coordinates.
    auto at = [](auto& object, float x, float y) {
        object->x = x;
        // The group's zero is the middle of the 256-high picture, so y 94 becomes -34.
        object->y = y - 128;
    };
    s.xqSlogan = display.newImageRect(s, "images/minigame/slogan.png", 280, 17);
    at(s.xqSlogan, 92, 94);
    // The dark logo is the bright one's shadow, 2 units further right and down. It stays put while
    // wiggleLogo() moves the bright one.
    s.xqLogoDark = display.newImageRect(s, "images/minigame/logo_dark.png", 474, 72);
    at(s.xqLogoDark, 1, 53);
    s.xqLogoBright = display.newImageRect(s, "images/minigame/logo_bright.png", 474, 72);
    at(s.xqLogoBright, -1, 51);
    s.xqLogoDark->rotation = s.xqLogoBright->rotation = -2;

    // The border is placed from the frame's own x and y, so at() has to run before it is made. It
    // goes into the screen's group, not into the frame, and its fill has zero alpha so that the
    // picture shows through.
    auto preview = [&](const char* name, float x, const char* picture) {
        auto frame = display.newContainer(s, 100, 100);
        frame->name = name;
        at(frame, x, 173);
        display.newImageRect(*frame, picture, 100, 100);
        auto border = display.newRect(s, frame->x, frame->y, 100, 100);
        border->fill = {0, 0, 0, 0};
        border->strokeWidth = 2;
        border->strokeColor = kLit;
        return frame;
    };
    s.xqZizizOzod = preview("xqZizizOzod", -150, "images/minigame/zizizOzod.png");
    s.xqZerUdav = preview("xqZerUdav", 0, "images/minigame/zerUdav.png");
    s.xqRuzevuDuze = preview("xqRuzevuDuze", 150, "images/minigame/ruzevuDuze.png");

    auto ufoSheet = display.newImageSheet("images/minigame/zizizOzod/ufo.png",
                                          {.frameWidth = 32, .frameHeight = 32, .numFrames = 4});
    s.xqZizizOzodShip =
        display.newSprite(*s.xqZizizOzod, ufoSheet, {{.name = "ship", .start = 1, .count = 4, .time = 500}});
    s.xqZizizOzodShip->y = -3;
    s.xqZizizOzodShip->xScale = s.xqZizizOzodShip->yScale = 2;
    s.xqZizizOzodShip->play();

    auto potSheet =
        display.newImageSheet("images/minigame/zerUdav/pot.png", {.frameWidth = 64, .frameHeight = 64, .numFrames = 5});
    // Made but not started here: the end of each vegetable's fall in wiggleLogo() plays it once.
    // Pot, vegetable and pot front are created in that order, which lets the vegetable drop in
    // behind the front.
    s.ycPot = display.newSprite(*s.xqZerUdav, potSheet,
                                {{.name = "pot", .frames = {1, 2, 3, 4, 5, 1}, .time = 500, .loopCount = 1}});
    s.ycPot->y = -11;
    auto vegSheet = display.newImageSheet("images/minigame/zerUdav/vegetables.png",
                                          {.frameWidth = 48, .frameHeight = 48, .numFrames = 10});
    s.ycVeg = display.newSprite(*s.xqZerUdav, vegSheet, {{.name = "tomato", .start = 7, .count = 2, .time = 500}});
    s.ycVeg->y = -10;
    s.ycVeg->isVisible = false;
    s.ycVeg->play();
    s.ycPotFront = display.newImageRect(*s.xqZerUdav, "images/minigame/zerUdav/potfront.png", 64, 64);
    s.ycPotFront->y = -11;
    auto flameSheet = display.newImageSheet("images/minigame/zerUdav/flames.png",
                                            {.frameWidth = 36, .frameHeight = 8, .numFrames = 2});
    s.ycFlames = display.newSprite(*s.xqZerUdav, flameSheet, {{.name = "flames", .start = 1, .count = 2, .time = 500}});
    s.ycFlames->y = 17;
    s.ycFlames->play();

    s.rdPaddle = display.newImageRect(*s.xqRuzevuDuze, "images/minigame/ruzevuDuze/paddle.png", 68, 16);
    s.rdPaddle->y = 16;
    s.rdBall = display.newImageRect(*s.xqRuzevuDuze, "images/minigame/ruzevuDuze/ball.png", 16, 16);
    transitions.add(
        "ball", engine.transitions().to(
                    s.rdBall, {.time = 2000, .y = -96, .easing = engine::Easing::continuousLoop, .iterations = -1}));

    // The listeners hold the room weakly. The room owns the group that holds these frames, so a
    // shared pointer in a listener would keep the room alive through itself.
    std::weak_ptr<Minigame> weak = std::static_pointer_cast<Minigame>(shared_from_this());
    for (auto& [frame, module] : {std::pair{s.xqZizizOzod, "zizizOzod"}, std::pair{s.xqZerUdav, "zerUdav"},
                                  std::pair{s.xqRuzevuDuze, "ruzevuDuze"}})
        frame->addTapListener([weak, module = std::string(module)](const engine::TapEvent&) {
            auto room = weak.lock();
            // Between doEject() and its last timer the selection is suspended, and a tap is
            // swallowed without starting a game.
            if (room && !room->m_game.data.temp.flags.suspended)
                room->startGame(module);
            return true;
        });

    timers.add("wiggleLogo", engine.timers().every(17, [this] { wiggleLogo(); }));
}

// One tick of the logo's sway. `wiggle` acts as a speed, running between 100 and -100 in steps of
// 2, and turns only on exact equality, so step and start value must land on both ends. The
// positive half adds up to 5000, times 0.0005 is 2.5 units of travel, and the negative half takes
// it back. A vegetable falls at each turn: 100 ticks of 17 ms are 1700 ms, longer than the 1000 ms
// fall.
void Minigame::wiggleLogo()
{
    // While the screen is hidden the counter stands still, so the sway goes on later from where it
    // stopped.
    if (!grpSelect || !grpSelect->isVisible)
        return;
    SelectScreen& s = *grpSelect;
    auto drop = [this, &s] {
        // from() animates from the given -72 to the current position, so the resting place must be
        // set before it is called.
        s.ycVeg->y = -10;
        s.ycVeg->isVisible = true;
        std::weak_ptr<Minigame> weak = std::static_pointer_cast<Minigame>(shared_from_this());
        transitions.add("wiggleXQLogo",
                        m_game.engine.transitions().from(
                            s.ycVeg, {.time = 1000, .y = -72, .easing = engine::Easing::inCubic, .onComplete = [weak] {
                                          auto room = weak.lock();
                                          if (!room || !room->grpSelect)
                                              return;
                                          // The pot's sequence runs only once, so it is set again
                                          // before each play to start from its first frame.
                                          room->grpSelect->ycPot->setSequence("pot");
                                          room->grpSelect->ycPot->play();
                                          if (room->loaded.mgVegetable)
                                              room->sounds.add("mgVegetable",
                                                               room->m_game.sound.play(room->loaded.mgVegetable));
                                          room->grpSelect->ycVeg->isVisible = false;
                                      }}));
    };
    if (s.wiggle == 100) {
        s.wiggleStep = -2;
        drop();
    } else if (s.wiggle == -100) {
        s.wiggleStep = 2;
        drop();
    }
    s.xqLogoBright->y += 0.0005f * static_cast<float>(s.wiggle);
    s.wiggle += s.wiggleStep;
}

void Minigame::buildEject()
{
    engine::Display& display = m_game.engine.display();
    eject = display.newImageRect(*box, "images/minigame/eject.png", 32, 32);
    eject->name = "eject";
    placeEject();
    std::weak_ptr<Minigame> weak = std::static_pointer_cast<Minigame>(shared_from_this());
    // Reacts to the press itself, not the release; the other phases are consumed without effect.
    eject->addTouchListener([weak](const engine::TouchEvent& event) {
        if (event.phase == engine::Phase::began)
            if (auto room = weak.lock())
                room->doEject();
        return true;
    });
    showEject();
}

// The button is 32 wide, so 8 + 16 leaves a margin of 8 to its edge. With a content width of 480,
// an origin of -40 and a box 700 wide, right is min(520, 590) = 520 and x is 520 - 24 - 240 = 256.
void Minigame::placeEject()
{
    const engine::Display& display = m_game.engine.display();
    // The visible screen's right edge, but never outside the television, which clips what it holds.
    const float right =
        std::min(display.contentWidth() - display.screenOriginX(), display.contentCentreX() + box->width / 2);
    const float top = std::max(display.screenOriginY(), 128 - box->height / 2);
    eject->x = right - 8 - 16 - display.contentCentreX();
    eject->y = top + 8 + 16 - 128;
}

void Minigame::relayout()
{
    if (eject) {
        // Position first: showEject() decides by the button's bounds.
        placeEject();
        showEject();
    }
    if (grpClock) {
        const float y = m_game.engine.display().screenOriginY() - 128 + 50;
        for (auto& shadow : grpClock->shadows)
            shadow->y = y + 2;
        for (auto& digit : grpClock->digits)
            digit->y = y;
    }
    if (game)
        game->followScreen(m_game.engine.display().edges());
}

// Returns false, changing nothing, if a game is already running or the module is unknown. `game`
// is still null while the constructor runs, so host methods called from there cannot rely on it.
bool Minigame::startGame(const std::string& module)
{
    auto construct = gameConstructor(module);
    if (game || !construct)
        return false;
    timers.pause("wiggleLogo");
    game = construct(*this);
    showEject(); // the games leave the button free; on a narrow screen it shows again
    return true;
}

// Ends the game at once, without onEject() or the switch-off sequence.
void Minigame::endGame()
{
    if (!game)
        return;
    game->clear();
    game.reset();
}

// Hides the button only when the selection is showing and the button's left edge would overlap the
// logo's right edge. The dark logo is measured because it reaches further right. Call this after
// any change to the selection's visibility or the button's place.
void Minigame::showEject()
{
    if (!eject)
        return;
    const bool selecting = grpSelect && grpSelect->isVisible;
    eject->isVisible = !(selecting && eject->contentBounds().xMin < grpSelect->xqLogoDark->contentBounds().xMax);
    eject->toFront();
}

// Switches the television off and on again by timers: the picture collapses in 100 ms, black lines
// flicker until 500, the boot picture comes at 1500, its jingle at 2500, and the selection returns
// at 3500. The running game is already gone when this method returns.
void Minigame::doEject()
{
    engine::Engine& engine = m_game.engine;
    engine::Display& display = engine.display();
    engine.audio().stop(0);
    eject->isVisible = false;
    m_game.data.temp.flags.suspended = true;

    // An earlier picture is removed before the new capture, while the boot picture and selection
    // are hidden after it, so that the capture shows what was on the screen.
    if (screenCap)
        screenCap->removeSelf();
    screenCap = display.captureBounds(*box, box->contentBounds());
    screenCap->x = 0, screenCap->y = 0;
    screenCap->name = "screenCap";
    for (auto& line : glitchyLines)
        line->removeSelf();
    glitchyLines.clear();
    if (bootup)
        bootup->isVisible = false;
    if (grpSelect)
        grpSelect->isVisible = false;

    // A second switch-off (the button is hidden during one, but the code may call it) restarts the sequence.
    for (const char* name : {"eject1", "eject2", "eject3", "eject3Jingle", "eject4"})
        timers.cancel(name);
    transitions.cancel("eject");
    // A picture 256 high ends at about half a unit, a thin line.
    transitions.add("eject", engine.transitions().to(
                                 screenCap, {.time = 100, .yScale = 0.002f, .easing = engine::Easing::outExpo}));
    timers.add("eject1", engine.timers().after(100, [this, &display] {
        if (screenCap)
            screenCap->fill = {0, 0, 0, 1};
        const int count = m_game.engine.random().range(1, 16);
        for (int i = 0; i < count; ++i) {
            auto line = display.newRect(*box, 0, static_cast<float>(m_game.engine.random().range(-32, 32)), 700, 1);
            line->fill = {0, 0, 0, 1};
            glitchyLines.push_back(line);
        }
    }));
    timers.add("eject2", engine.timers().after(500, [this] {
        for (auto& line : glitchyLines)
            line->removeSelf();
        glitchyLines.clear();
        if (screenCap) {
            screenCap->removeSelf();
            screenCap.reset();
        }
    }));
    timers.add("eject3", engine.timers().after(1500, [this, &display] {
        if (loaded.mgBootup)
            sounds.add("mgBootup", m_game.sound.play(loaded.mgBootup));
        // Started from inside eject3, so it needs its own name in the list of timers cancelled
        // above; cancelling eject3 after it has fired would not stop it.
        timers.add("eject3Jingle", m_game.engine.timers().after(1000, [this] {
            if (loaded.mgDidarudevivaz)
                sounds.add("mgDidarudevivaz", m_game.sound.play(loaded.mgDidarudevivaz));
        }));
        // Made on the first switch-off and kept hidden afterwards for the next one.
        if (!bootup)
            bootup = display.newImageRect(*box, "images/minigame/bootup.png", 700, 256);
        bootup->isVisible = true;
        bootup->toFront();
    }));
    timers.add("eject4", engine.timers().after(3500, [this] {
        m_game.data.temp.flags.suspended = false;
        if (bootup)
            bootup->isVisible = false;
        if (grpSelect)
            grpSelect->isVisible = true;
        // Has to follow the selection's return, since the button may be hidden by the logo again.
        showEject();
        timers.resume("wiggleLogo");
    }));

    // The picture was taken first, so the switch-off shrinks the game's last frame.
    if (grpClock) {
        // The clock sits in the running game's group, so it moves back to the box before that game
        // is cleared.
        box->insert(grpClock);
        grpClock->isVisible = false;
    }
    if (game) {
        // The game hears of the eject while it is still whole, before clear() takes it down.
        game->onEject();
        game->clear();
        game.reset();
    }
    if (loaded.mgSwitchOff)
        sounds.add("mgSwitchOff", m_game.sound.play(loaded.mgSwitchOff));
}

// ---- what a running game asks of its host ----

void Minigame::insertGame(const std::shared_ptr<engine::DisplayObject>& running)
{
    box->insert(running);
}

// Called by a game with its own group. Even without a clock the selection is hidden and the button
// shown again.
void Minigame::placeClock(engine::Group& running)
{
    if (grpClock) {
        running.insert(grpClock);
        grpClock->isVisible = true;
        grpClock->light();
    }
    if (grpSelect)
        grpSelect->isVisible = false;
    showEject();
}

void Minigame::returnClock()
{
    if (!grpClock)
        return;
    box->insert(grpClock);
    grpClock->isVisible = false;
}

void Minigame::clockToFront()
{
    if (grpClock)
        grpClock->toFront();
}

void Minigame::showClock(bool shown)
{
    if (grpClock)
        grpClock->isVisible = shown;
}

void Minigame::dimClock()
{
    if (grpClock)
        grpClock->dim();
}

void Minigame::lightClock()
{
    if (grpClock)
        grpClock->light();
}

// In the coordinates of the group that holds the clock at the moment, unlike ejectBounds(), which
// gives content coordinates.
std::optional<engine::Point> Minigame::clockPosition() const
{
    if (!grpClock)
        return std::nullopt;
    return engine::Point{grpClock->x, grpClock->y};
}

void Minigame::moveClock(float x, float y, float scale)
{
    if (!grpClock)
        return;
    grpClock->x = x;
    grpClock->y = y;
    grpClock->xScale = grpClock->yScale = scale;
}

std::optional<engine::Bounds> Minigame::ejectBounds() const
{
    if (!eject)
        return std::nullopt;
    return eject->contentBounds();
}

// Call detachCodePad() before attaching again, or each press would enter its digit twice. A
// missing button is skipped and the others still work.
void Minigame::attachCodePad()
{
    if (!m_console.buttons)
        return;
    std::weak_ptr<Minigame> weak = std::static_pointer_cast<Minigame>(shared_from_this());
    for (int digit = 1; digit <= 4; ++digit) {
        auto button = m_console.buttons->button("blank" + std::to_string(digit));
        if (!button)
            continue;
        const engine::ListenerId id = button->addTapListener([weak, digit](const engine::TapEvent&) {
            if (auto room = weak.lock())
                room->secret(digit);
            return true;
        });
        padListeners.emplace_back(button, id);
    }
}

void Minigame::detachCodePad()
{
    // The buttons are held weakly, so those already gone are passed over.
    for (auto& [button, id] : padListeners)
        if (auto b = button.lock())
            b->removeListener(id);
    padListeners.clear();
}

// Keeps the last six digits, so a code is found even after wrong presses: with "124213" stored, a
// 1 drops the first digit and gives "242131". A code that is refused stays in the buffer and
// slides out with further presses.
void Minigame::secret(int digit)
{
    if (secretCode.size() > 5)
        secretCode.erase(0, 1);
    secretCode += std::to_string(digit);
    const auto codes = secretCodes();
    if (std::find(codes.begin(), codes.end(), secretCode) != codes.end())
        runCode(secretCode);
}

// secret() passes `secretCode` itself, so `code` is a reference to the buffer and becomes empty
// when that is cleared. Clearing must therefore stay the last step of a branch, after every use of
// `code`.
void Minigame::runCode(const std::string& code)
{
    core::Json& state = m_game.data.state;
    core::Json& episode = core::table(state, "episode");
    auto& temp = m_game.data.temp.flags;
    const std::int64_t now = m_game.engine.wallClock().now();
    const char* daily = dailyFlag(code);
    const std::string dailyName = daily ? std::string("sc") + daily : "";
    // A daily code already used ends here, before the running game is asked.
    if (daily && core::flag(state, dailyName))
        return;
    auto bell = [this] { sounds.add("shopBell", m_game.sound.play("shopBell")); };
    auto acted = [&] {
        // Set before saveState(), so the used-up flag is part of what is saved.
        if (daily)
            core::setFlag(state, dailyName);
        m_game.data.saveState();
        bell();
        secretCode.clear();
    };

    if (code == "242131") {
        const std::int64_t time = core::integer(episode, "time");
        // With no time left the code is refused before acted(), so its daily use is not spent.
        if (time <= now)
            return;
        episode["bonusTime"] = std::max<std::int64_t>(0, time - now);
        episode["realTime"] = now;
        // The game is asked before the codes below, so it may claim one of them. The other three
        // daily codes have no branch here: unless a game accepts them, nothing happens and their
        // use for the day remains.
        acted();
    } else if (game && game->runCode(code)) {
        acted(); // a code of the running game's own (the kitchen's level, the shooter's power-ups)
    } else if (code == "323224" || code == "323221") {
        jukebox(code == "323221");
        secretCode.clear();
    } else if (code == "432411") {
        // Only arms 221344, silently and in the temporary flags.
        temp.sc432411 = true;
        secretCode.clear();
    } else if (code == "221344") {
        if (!temp.sc432411)
            return;
        episode["bonusTime"] = 0;
        episode["time"] = now;
        episode["realTime"] = now;
        // Disarmed again, so 432411 must be entered before each use.
        temp.sc432411 = false;
        m_game.data.saveState();
        bell();
        secretCode.clear();
    }
}

// `musicListIndex` counts from 1. With three pieces, forward from 3 wraps to 0 and steps to 1;
// backward from 1 wraps to 4 and steps to 3.
void Minigame::jukebox(bool forward)
{
    if (musicList.empty()) {
        // Read on first use and then kept. The last four characters are cut off, so "theme.mp3" is
        // listed as "theme". If nothing is found the list stays empty and the folder is read again
        // next time.
        for (const auto& name : engine::platform::listFolder(m_game.engine.files().resourcePath("audio/music")))
            if (name.size() > 4 && name.find("mp3", 1) != std::string::npos)
                musicList.push_back(name.substr(0, name.size() - 4));
        if (musicList.empty())
            return;
        // Starts just outside the list, so the step below lands on the first piece going forward
        // and on the last going backward.
        musicListIndex = forward ? 0 : static_cast<int>(musicList.size()) + 1;
    }
    const int count = static_cast<int>(musicList.size());
    if (forward) {
        if (musicListIndex >= count)
            musicListIndex = 0;
        ++musicListIndex;
    } else {
        if (musicListIndex <= 1)
            musicListIndex = count + 1;
        --musicListIndex;
    }
    m_game.sound.music(musicList[static_cast<std::size_t>(musicListIndex - 1)]);
}

} // namespace waitingroom
