/*
 * Gives a game in the television its start, its shared displays, its input path and its end.
 * startFrame comes first and finishStart last, since finishStart begins listening for controls,
 * which count only once the touch layer has been made. Controls and hover both pass through
 * takesInput, and touchLayer turns keys into injected touches that reach the same handler as a
 * finger. Named timers and tweens drive the combo and the bonus texts, and clear stops them before
 * the display objects go.
 */
#include "waitingroom/arcade.hpp"

#include <algorithm>
#include <cstdio>

#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/engine.hpp"
#include "engine/physics/world.hpp"
#include "engine/platform/files.hpp"
#include "waitingroom/minigame.hpp"
#include "waitingroom/selection.hpp"

namespace waitingroom {

namespace {

constexpr engine::Color kLit{0.64f, 0.68f, 0.5f, 1};
constexpr engine::Color kShadow{0.16f, 0.17f, 0.13f, 1};
// Injected touches need ids of their own: this one serves touchLayer and the next one up serves
// the eject tap, so a held key and an eject tap stay separate touches.
constexpr int kKeyTouch = engine::Input::kKeyTouchBase + 50; // the keys' touches on the touch layer

} // namespace

// Values outside 0 to 999 show the nearest limit. 47 splits into 0, 4 and 7, and since frames
// count from 1 the sprites show frames 1, 5 and 8.
void ComboDisplay::set(long long value)
{
    value = std::clamp(value, 0LL, 999LL);
    const int parts[3] = {static_cast<int>(value / 100), static_cast<int>(value / 10 % 10),
                          static_cast<int>(value % 10)};
    for (std::size_t i = 0; i < digits.size() && i < 3; ++i) {
        digits[i]->setFrame(parts[i] + 1);
        shadows[i]->setFrame(parts[i] + 1);
    }
}

Arcade::Arcade(Minigame& owner) : host(owner) {}

core::Game& Arcade::context() const
{
    return host.context();
}

// Returns a reference into the state itself, so whatever a game writes through it changes the
// state in memory.
core::Json& Arcade::record()
{
    return core::table(core::table(context().data.state, "minigame"), module());
}

long long Arcade::savedCombo()
{
    return core::integer(record(), "combo");
}

void Arcade::startFrame(float gravityY)
{
    engine::Engine& engine = context().engine;
    // Set before a game loads its pictures. The host's suspend and resume switch it to linear and
    // back around the menu.
    engine.display().setDefaultSampling(engine::Sampling::nearest);
    engine.audio().stop(0);
    engine.physics().setGravity(0, gravityY);
    engine.physics().start();
    host.clockToFront();
}

std::shared_ptr<engine::ImageSheet> Arcade::sheet(const std::string& path, float frameWidth, float frameHeight,
                                                  int frames)
{
    engine::Display& display = context().engine.display();
    textures.push_back(display.loadTexture(path));
    return display.newImageSheet(path, {.frameWidth = frameWidth, .frameHeight = frameHeight, .numFrames = frames});
}

// A missing file is logged and leaves no entry in `loaded`, so playSound skips that name and the
// game still starts.
void Arcade::loadSound(const std::string& name, const std::string& path)
{
    engine::Engine& engine = context().engine;
    if (engine.files().resourceExists(path))
        loaded[name] = engine.audio().loadSound(engine.files().resourcePath(path).string());
    else
        engine.log().error("MINIGAME: No sound " + path + "; it stays silent.");
}

void Arcade::playSound(const std::string& name, bool loop)
{
    // find is used because operator[] would add an empty entry for an unknown name.
    auto it = loaded.find(name);
    if (it != loaded.end() && it->second)
        sounds.add(context().sound.play(it->second, loop)); // shots overlap: each keeps its own entry
}

void Arcade::makeCombo(float x, float y, bool bottomLeft)
{
    engine::Display& display = context().engine.display();
    combo = std::make_shared<ComboDisplay>();
    insert(combo);
    combo->name = "combo";
    auto digits = sheet("images/minigame/combo_digits.png", 16, 16, 10);
    // Content coordinates become the group's own, whose origin is the television's centre, 128
    // down from the top. With bottomLeft and y = 250 the top is 250 - 16 - 128 = 106.
    const float left = x - display.contentCentreX();
    const float top = (bottomLeft ? y - 16 : y) - 128;
    for (int i = 0; i < 3; ++i) {
        auto shadow = display.newSprite(*combo, digits, {{.name = "digit", .start = 1, .count = 10}});
        auto digit = display.newSprite(*combo, digits, {{.name = "digit", .start = 1, .count = 10}});
        // Sprites are placed by their centres, so the three 16-wide cells sit at left + 8, left +
        // 24 and left + 40.
        digit->x = left + 8 + 16.0f * static_cast<float>(i);
        digit->y = top + 8;
        shadow->x = digit->x + 1, shadow->y = digit->y + 1;
        shadow->fill = kShadow;
        digit->fill = kLit;
        combo->digits.push_back(digit);
        combo->shadows.push_back(shadow);
    }
    textures.push_back(display.loadTexture("images/minigame/combo.png"));
    combo->labelShadow = display.newImageRect(*combo, "images/minigame/combo.png", 80, 16);
    combo->label = display.newImageRect(*combo, "images/minigame/combo.png", 80, 16);
    combo->labelShadow->fill = kShadow;
    combo->label->fill = kLit;
    combo->labelShadow->isVisible = combo->label->isVisible = false;
    // The counter keeps its corner: the left edge, and the top too where it hangs from it.
    pins.pin(combo, display.edges(), engine::EdgePins::Horizontal::left,
             bottomLeft ? engine::EdgePins::Vertical::none : engine::EdgePins::Vertical::top);
    combo->set(savedCombo());
    // The counter polls the record, so a game only has to write its combo there. The callback
    // holds a bare `this`, which is why clear must cancel the timer.
    timers.add("updateCombo", context().engine.timers().every(17, [this] { combo->set(savedCombo()); }));
}

// The order of `lines` sets the numbers showBonus takes: the first line is 1.
void Arcade::makeBonusTexts(const std::vector<std::string>& lines, float size)
{
    engine::Display& display = context().engine.display();
    bonusText = std::make_shared<BonusText>();
    insert(bonusText);
    for (const auto& line : lines) {
        auto text = display.newText(
            *bonusText, {.text = line, .font = "Coder's Crux", .fontSize = size, .align = engine::Align::center});
        text->fill = kLit;
        text->isVisible = false;
        bonusText->texts.push_back(text);
    }
}

// The texts share one group and one tween, so a new bonus replaces one that is still rising. A
// number outside the list, or a call before makeBonusTexts, does nothing.
void Arcade::showBonus(int n, float x, float y, float rise, engine::Millis ms)
{
    if (!bonusText || n < 1 || n > static_cast<int>(bonusText->texts.size()))
        return;
    // An earlier tween may have left the group faded, and the new one takes 1 off whatever opacity
    // it finds.
    bonusText->alpha = 1;
    for (auto& t : bonusText->texts)
        t->isVisible = false;
    bonusText->x = x, bonusText->y = y;
    bonusText->toFront();
    bonusText->texts[static_cast<std::size_t>(n - 1)]->isVisible = true;
    // Two relative tweens on the same group would add up, so the running one ends first.
    transitions.cancel("bonusText");
    std::weak_ptr<Arcade> weak = std::static_pointer_cast<Arcade>(shared_from_this());
    // With delta the values are changes: from y = 20 and a rise of 32 the group ends at y = -12
    // and opacity 0.
    transitions.add("bonusText",
                    context().engine.transitions().to(
                        bonusText, {.time = ms, .y = -rise, .alpha = -1.0f, .delta = true, .onComplete = [weak] {
                                        if (auto game = weak.lock())
                                            game->transitions.forget("bonusText");
                                    }}));
}

// The layer is a child of the console, not of this group, so clear has to remove it separately.
// `floor` is kept so that relayout can place the rectangles again.
void Arcade::makeTouchLayer(engine::TouchListener handler, float floor)
{
    engine::Display& display = context().engine.display();
    core::Switcher& console = host.console();
    touchscreen = display.newGroup(console);
    touchscreen->alpha = 0.01f;
    touchscreen->name = "touchscreen";
    auto rect = [&](const char* name) {
        auto r = display.newRect(*touchscreen, 0, 0, 350, 350);
        r->name = name;
        r->addTouchListener(handler);
        return r;
    };
    touchRect1 = rect("touchRect1");
    touchRect2 = rect("touchRect2");
    touchRect3 = rect("touchRect3");
    touchFloor = floor;
    placeTouchLayer();
}

void Arcade::placeTouchLayer()
{
    if (!touchscreen)
        return;
    const engine::Display& display = context().engine.display();
    // Used while the host reports no eject button: a 32 by 32 square, 8 in from the top right
    // corner.
    engine::Bounds eject{display.contentWidth() - 40, 8, display.contentWidth() - 8, 40};
    if (auto placed = host.ejectBounds())
        eject = *placed;
    auto place = [](engine::Rect& r, float left, float top, float width, float height) {
        r.x = left + width / 2, r.y = top + height / 2;
        r.width = width, r.height = height;
    };
    // The play area ends left of the eject button and the right-hand area below it, so the button keeps its
    // taps wherever the window puts it.
    place(*touchRect1, eject.xMin - 700, touchFloor - 350, 700, 350);
    // Spans x from -292 to 58, so it reaches far beyond the left edge of the content.
    place(*touchRect2, 58 - 350, display.contentCentreY() - 200, 350, 400);
    place(*touchRect3, 455, eject.yMax, 350, 400);
}

void Arcade::relayout()
{
    placeTouchLayer();
}

// Needs the game to be owned by a shared_ptr already, because listenToPlayer calls
// shared_from_this; a constructor is too early.
void Arcade::finishStart(const std::string& jingle)
{
    host.placeClock(*this);
    playSound(jingle);
    listenToPlayer();
}

bool Arcade::takesInput() const
{
    const core::Game& game = context();
    // The layer's normal opacity of 0.01 counts as live, while setting it to 0 shuts out keys and
    // hover.
    return !m_cleared && touchscreen && touchscreen->alpha > 0 && !game.data.temp.flags.suspended &&
           !game.gfx.isPaused();
}

// m_touchHeld keeps the injected phases paired: down, down, up sends one began and one ended, and
// an up without a down sends nothing.
void Arcade::touchLayer(engine::Point content, bool down)
{
    engine::Input& input = context().engine.input();
    if (down && !m_touchHeld) {
        m_touchHeld = true;
        input.injectTouch(engine::Phase::began, content, kKeyTouch);
    } else if (!down && m_touchHeld) {
        m_touchHeld = false;
        input.injectTouch(engine::Phase::ended, content, kKeyTouch);
    }
}

// Both callbacks hold the game weakly, so the input system neither keeps a finished game alive nor
// calls into one that is gone.
void Arcade::listenToPlayer()
{
    engine::Input& input = context().engine.input();
    std::weak_ptr<Arcade> weak = std::static_pointer_cast<Arcade>(shared_from_this());
    m_controlListener = input.addControlListener([weak](engine::Control control, bool down) {
        auto self = weak.lock();
        if (!self || !self->takesInput())
            return false;
        // Handled before onControl, so a game never sees `back`. Press and release are both
        // consumed, but only the press taps.
        if (control == engine::Control::back) {
            // The eject button, tapped where a finger would.
            if (auto eject = self->host.ejectBounds(); eject && down)
                self->context().engine.input().injectTap(eject->centre(), kKeyTouch + 1);
            return true;
        }
        return self->onControl(control, down);
    });
    m_hoverWatcher = input.addHoverWatcher([weak](engine::Point at) {
        auto self = weak.lock();
        if (!self || !self->takesInput())
            return;
        // Stops at the first rectangle that contains the point, so overlapping rectangles still
        // give one onHover per move.
        for (const auto& r : {self->touchRect1, self->touchRect2, self->touchRect3})
            if (r && r->contentBounds().contains(at)) {
                self->onHover(at);
                return;
            }
    });
}

core::Suspended Arcade::suspend()
{
    return {timers.pauseAll(), transitions.pauseAll(), {}};
}

core::MenuParts Arcade::menuParts()
{
    core::MenuParts parts;
    if (touchscreen)
        parts.touchscreens.push_back(touchscreen);
    return parts;
}

// Runs its body once; later calls return at the flag. Setting the flag first also makes takesInput
// false for the rest of the tear-down.
void Arcade::clear()
{
    if (m_cleared)
        return;
    m_cleared = true;
    engine::Input& input = context().engine.input();
    input.removeControlListener(m_controlListener);
    input.removeHoverWatcher(m_hoverWatcher);
    timers.cancel("updateCombo");
    timers.cancel("scrollStars");
    if (touchscreen)
        for (auto& r : {touchRect1, touchRect2, touchRect3})
            if (r)
                r->removeAllListeners();
    // finishStart placed the clock with this group, so it goes back to the host before removeAll
    // empties the group.
    host.returnClock();
    context().engine.audio().stop(0);
    textures.clear();
    timers.cancelAll();
    transitions.cancelAll();
    sounds.disposeAll();
    loaded.clear();
    // removeAll does not reach the touch layer, which hangs from the console.
    if (touchscreen) {
        touchscreen->removeSelf();
        touchscreen.reset();
    }
    removeAll();
    removeSelf();
}

} // namespace waitingroom
