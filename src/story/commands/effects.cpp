// The scene effect commands: backdrop and its speed, the ship, the shake, explosions, and the full-area
// overlays (alert, darkness, brightness, flicker, emergency) with the console's static.

#include "story/commands/effects.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/platform.hpp"
#include "story/commands/commandList.hpp"
#include "story/commands/presentation.hpp"
#include "story/game.hpp"
#include "story/story.hpp"
#include "story/text.hpp"

namespace story {

namespace {

// Backdrop sizes. The rows below are all kWide across; baratood, fullStars and fullWosabarika take
// the kFull height and the others the strip.
constexpr float kWide = 750;
constexpr float kStrip = 88;
constexpr float kFull = 275;

// The array size is written out, so it has to grow with the rows: one row too many does not
// compile, and one too few leaves a blank entry at the end. A name made up of digits and dots
// alone could not be reached, because `background` would read it as a speed.
constexpr std::array<Backdrop, 14> kBackdrops{{
    {"baratood", false, true, kWide, kFull},
    {"bazaar", false, false, kWide, kStrip},
    {"blackhole", true, false, kWide, kStrip},
    {"desert", false, true, kWide, kStrip},
    {"earth", false, true, kWide, kStrip},
    {"fullStars", true, false, kWide, kFull},
    {"fullWosabarika", false, true, kWide, kFull},
    {"museum", false, true, kWide, kStrip},
    {"ocean", false, true, kWide, kStrip},
    {"stars", true, false, kWide, kStrip},
    {"sky", true, false, kWide, kStrip},
    {"nightSky", false, false, kWide, kStrip},
    {"wormhole", true, false, kWide, kStrip},
    {"wosabarika", false, true, kWide, kStrip},
}};

// Drops the sign and rounds to the nearest whole number, halves upwards: -2.5 becomes 3. The
// fallback serves both a missing argument and one without a number, so "on" alone still gets a
// usable strength.
int wholeOr(std::optional<std::string_view> argument, int fallback)
{
    if (!argument)
        return fallback;
    const auto number = firstNumber(*argument);
    return number ? static_cast<int>(std::lround(std::fabs(*number))) : fallback;
}

} // namespace

// The search is linear and matches the exact name. The pointer refers to the constant table, so it
// stays valid and must not be freed; null means there is no such backdrop.
const Backdrop* backdrop(std::string_view name)
{
    for (const auto& row : kBackdrops)
        if (row.name == name)
            return &row;
    return nullptr;
}

// Decides whether the argument of `background` is a speed or a name. Digits and dots alone make a
// speed, so "1.5" is one, while "stars", "-2" and an empty argument give nothing and are left to
// the name lookup.
std::optional<double> backdropSpeed(std::string_view argument)
{
    if (argument.empty() || argument.find_first_not_of("0123456789.") != std::string_view::npos)
        return std::nullopt;
    return firstNumber(argument).value_or(0);
}

// Changes only the strength values and tells the caller whether to stop the timer; starting one is
// left to the `rumble` command. "on" sets a floor that keeps the shake going, "off" clears both
// values, and a plain number sets a strength that dies away.
RumbleTimer rumbleCommand(Rumble& rumble, std::optional<std::string_view> argument)
{
    if (argument && argument->find("on") != std::string_view::npos) {
        rumble.min = wholeOr(argument, 20);
        // A stronger shake already under way is not cut short: with max at 40, "on 20" leaves 40,
        // which then falls by one a tick and rests at 20.
        rumble.max = std::max(rumble.min, rumble.max);
        return RumbleTimer::keep;
    }
    if (argument && argument->find("off") != std::string_view::npos) {
        rumble = {};
        return RumbleTimer::stop;
    }
    // Leaves min alone, so a single jolt during a lasting shake settles back to the floor set by
    // "on".
    rumble.max = wholeOr(argument, 40);
    return RumbleTimer::keep;
}

// Gives the sideways offset for one tick and weakens the shake by one, down to the floor. Nothing
// is returned once the strength has run out, which tells the caller to stop. The random source is
// passed in as `pick`, so the calculation does not depend on the engine.
std::optional<int> rumbleTick(Rumble& rumble, const std::function<int(int, int)>& pick)
{
    if (rumble.max <= 0) {
        rumble.max = 0;
        return std::nullopt;
    }
    // While the strength falls by one a tick its parity flips, which throws the view to alternate
    // sides. From max 3 the offsets lie in -3 to 0, then 0 to 2, then -1 to 0, and the fourth tick
    // returns nothing.
    const int sign = rumble.max % 2 == 0 ? 1 : -1;
    const int offset = sign * pick(0, rumble.max);
    rumble.max = std::max(rumble.max - 1, rumble.min);
    return offset;
}

// The letters p, v and l may stand anywhere in the argument and in any order; the number is the
// shake strength, 40 if none is given. Without an argument the defaults of Explosion apply.
Explosion explosion(std::optional<std::string_view> argument)
{
    Explosion out;
    if (!argument)
        return out;
    out.picture = argument->find('p') != std::string_view::npos;
    out.vibrate = argument->find('v') != std::string_view::npos;
    out.laser = argument->find('l') != std::string_view::npos;
    out.rumble = wholeOr(argument, 40);
    return out;
}

namespace {

using Argument = std::optional<std::string>;
// Milliseconds between shake steps. As the strength drops by one a step, this also sets the
// length: a jolt of 40 with no floor lasts about 40 steps, or 800 ms.
constexpr engine::Millis kRumbleTick = 20;

// Adds the rectangle to the screen's overlay group, which the caller must have checked for null.
// It is not registered as a layer here; the caller stores it under the name by which it will be
// dropped.
std::shared_ptr<engine::Rect> overlayRect(StoryScreen& screen, float width, float r, float g, float b, float alpha)
{
    auto rect = screen.game().engine.display().newRect(*screen.overlay, 0, 0, width, 256);
    rect->setFillColor(r, g, b);
    rect->alpha = alpha;
    return rect;
}

// The speed is tried first, and a speed leaves the picture as it is. An unknown name changes
// nothing.
void background(TextObject& text, const Argument& argument)
{
    auto* scene = dynamic_cast<Scene*>(storyScreenOf(text));
    if (!scene || !argument)
        return;
    if (auto speed = backdropSpeed(*argument)) {
        scene->vars.backgroundSpeed = *speed;
        return;
    }
    if (const Backdrop* row = backdrop(*argument))
        scene->changeBackground(row->name, row->keepSpeed, row->still, row->width, row->height);
}

// Replaces the ship, or only removes it: the old layer goes before the argument is checked, so a
// missing, zero or out-of-range number leaves no ship. Numbers count from 1, so "2" picks "kaking"
// and looks for its .png, then its .jpg.
void ship(TextObject& text, const Argument& argument)
{
    StoryScreen* screen = storyScreenOf(text);
    if (text.textOnly || !screen || !screen->view)
        return;
    static constexpr std::array<const char*, 6> kShips{"default", "kaking", "hand", "shop", "camp", "camp-stars"};
    screen->dropLayer("ship");
    const int number = argument ? static_cast<int>(firstNumber(*argument).value_or(0)) : 0;
    // The order of these tests matters: a missing argument has become number 0, so the first test
    // returns before `argument` is dereferenced. The last test turns away text such as "2a", whose
    // number alone would pass.
    if (number < 1 || number > static_cast<int>(kShips.size()) ||
        argument->find_first_not_of("0123456789") != std::string::npos)
        return;
    const std::string name = kShips[static_cast<std::size_t>(number) - 1];
    core::Game& game = text.game();
    std::string path = "images/ships/" + name + ".png";
    if (!game.engine.files().resourceExists(path))
        path = "images/ships/" + name + ".jpg";
    if (!game.engine.files().resourceExists(path)) {
        game.engine.log().error("couldn't find the referenced image " + name);
        return;
    }
    screen->ship = game.engine.display().newImageRect(*screen->view, path, 750, number == 6 ? 550 : 275);
}

// Shakes the whole view by moving its x. The strength lives in screen->vars.rumble, where later
// commands change it while the timer runs; both ways of ending put x back to 0 so that the view
// does not stay off centre.
void rumble(TextObject& text, const Argument& argument)
{
    StoryScreen* screen = storyScreenOf(text);
    if (!screen || !screen->view)
        return;
    auto centre = [screen] {
        if (screen->view)
            screen->view->x = 0;
    };
    if (rumbleCommand(screen->vars.rumble, argument) == RumbleTimer::stop) {
        screen->timers.cancel("rumble");
        centre();
        return;
    }
    // The running timer reads the new strength on its next tick. A second one would weaken the
    // shake twice as fast.
    if (screen->timers.isActive("rumble"))
        return;
    core::Game& game = text.game();
    // The callback holds plain pointers to the screen and the game, so the timer must be cancelled
    // before either goes away.
    screen->timers.add("rumble", game.engine.timers().every(kRumbleTick, [screen, &game, centre] {
        auto offset = rumbleTick(screen->vars.rumble,
                                 [&game](int low, int high) { return game.engine.random().range(low, high); });
        if (!offset) {
            screen->timers.cancel("rumble");
            centre();
            return;
        }
        screen->view->x = static_cast<float>(*offset);
    }));
}

// Made up of other commands, run by name. "pl 30" shows the explosion picture, plays laserHit in
// place of the explosion sound and shakes at 30, without the vibration.
void explosionCommand(TextObject& text, const Argument& argument)
{
    const Explosion blast = explosion(argument);
    if (blast.picture)
        runCommand(text, "picture", "explosion");
    if (blast.vibrate)
        runCommand(text, "vibrate");
    runCommand(text, "sound", blast.laser ? "laserHit" : "explosion");
    runCommand(text, "rumble", std::to_string(blast.rumble));
}

// "on" does nothing while the red layer exists, so repeating it does not stack layers or alarms.
// "off" ends both light and sound, whereas "visualOff" removes the light and leaves the alarm loop
// running.
void alert(TextObject& text, const Argument& argument)
{
    StoryScreen* screen = storyScreenOf(text);
    if (!screen || !screen->overlay || !argument)
        return;
    if (*argument == "on") {
        if (screen->alert)
            return;
        screen->alert = overlayRect(*screen, 700, 1, 0, 0, 0);
        // The alarm starts from the transition's onStart, by which time the line's text object may
        // be gone. The weak pointer neither keeps it alive nor leaves a dangling reference.
        std::weak_ptr<TextObject> weak = std::static_pointer_cast<TextObject>(text.shared_from_this());
        screen->transitions.add(
            "alert", text.game().engine.transitions().to(screen->alert, {.time = 700,
                                                                         .alpha = 0.3f,
                                                                         .easing = engine::Easing::continuousLoop,
                                                                         .iterations = -1,
                                                                         .onStart = [weak] {
                                                                             if (auto self = weak.lock())
                                                                                 runCommand(*self, "loop", "alarm");
                                                                         }}));
        return;
    }
    if (*argument == "off")
        runCommand(text, "loop", "-alarm");
    if (*argument == "off" || *argument == "visualOff") {
        screen->transitions.cancel("alert");
        screen->dropLayer("alert");
    }
}

} // namespace

// A missing layer is created at 0.6 whatever the mode, so "off" and "blink" have something to fade
// even without an earlier "on". Another mode, such as the empty one of a bare command, just leaves
// the layer as it stands. `quiet` silences only the lightsOn sound.
void darkness(StoryScreen& screen, std::string_view mode, bool quiet)
{
    if (!screen.overlay)
        return;
    core::Game& game = screen.game();
    auto& tweens = game.engine.transitions();
    if (!screen.darkness)
        screen.darkness = overlayRect(screen, 800, 0, 0, 0, 0.6f);
    auto layer = screen.darkness;
    // Runs when a fade ends. The comparison keeps a late fade from removing a newer darkness layer
    // that has taken the place of its own.
    auto fadeAway = [&screen, layer] {
        if (screen.darkness == layer)
            screen.dropLayer("darkness");
    };
    screen.transitions.cancel("darkness");
    if (mode == "on") {
        layer->alpha = 0;
        screen.transitions.add("darkness", tweens.to(layer, {.time = 800, .alpha = 0.6f}));
        screen.sounds.add("powerDown", game.sound.play("powerDown"));
    } else if (mode == "off") {
        screen.transitions.add("darkness", tweens.to(layer, {.time = 300, .alpha = 0.0f, .onComplete = fadeAway}));
        if (!quiet)
            screen.sounds.add("lightsOn", game.sound.play("lightsOn"));
    } else if (mode == "blink") {
        // Fully black for 700 ms, then a 300 ms fade, so the layer is gone after about a second.
        layer->alpha = 1;
        screen.transitions.add("darkness",
                               tweens.to(layer, {.time = 300, .delay = 700, .alpha = 0.0f, .onComplete = fadeAway}));
    }
}

namespace {

void darknessCommand(TextObject& text, const Argument& argument)
{
    if (StoryScreen* screen = storyScreenOf(text))
        darkness(*screen, argument.value_or(""), false);
}

// "on" and "fullscreen" only prepare an invisible layer, at alpha 0; "now" shows it at once and
// "black" recolours it. Both do nothing if a layer exists already, so changing from one size to
// the other takes an "off" in between.
void brightness(TextObject& text, const Argument& argument)
{
    StoryScreen* screen = storyScreenOf(text);
    if (!screen || !argument)
        return;
    core::Game& game = text.game();
    auto& display = game.engine.display();
    // The layer goes into the console's current screen, so that it can cover more than the story's
    // own area; without a console the story screen itself holds it.
    engine::Group* consoleGroup =
        game.gfx.console ? static_cast<engine::Group*>(game.gfx.console.screen()) : static_cast<engine::Group*>(screen);
    if (*argument == "fullscreen") {
        if (screen->brightness)
            return;
        const auto& metrics = display.metrics();
        const float width = metrics.actualContentWidth + 200;
        screen->brightness = display.newRect(*consoleGroup, display.contentCentreX(), display.contentCentreY(), width,
                                             metrics.actualContentHeight);
        screen->brightness->alpha = 0;
        screen->brightness->toFront();
    } else if (*argument == "on") {
        if (screen->brightness)
            return;
        // At the console group's origin, the top-left corner of the content area.
        screen->brightness = display.newRect(*consoleGroup, 0, 0, 700, 256);
        screen->brightness->alpha = 0;
    } else if (*argument == "now") {
        if (screen->brightness)
            screen->brightness->alpha = 1;
    } else if (*argument == "black") {
        if (screen->brightness)
            screen->brightness->setFillColor(0, 0, 0);
    } else if (*argument == "off") {
        screen->dropLayer("brightness");
    }
}

// A second flicker drops the first layer and starts afresh. The timers hold the rectangle they
// were made for, so steps left over from an earlier run do not touch the new one.
void flicker(TextObject& text, const Argument&)
{
    StoryScreen* screen = storyScreenOf(text);
    if (!screen || !screen->overlay)
        return;
    core::Game& game = text.game();
    screen->dropLayer("flicker");
    auto layer = overlayRect(*screen, 700, 0, 0, 0, 1);
    layer->fill.a = 0.6f;
    screen->layers["flicker"] = layer;
    screen->sounds.add("flicker", game.sound.play("flicker"));
    // Pairs of time in ms and layer alpha: from 1 at the start to 0.6 at 100, 0 at 200, 0.6 at 500
    // and 0 at 800. The layer itself is removed at 1000.
    static constexpr std::array<std::pair<int, float>, 4> kSteps{{{100, 0.6f}, {200, 0}, {500, 0.6f}, {800, 0}}};
    for (const auto& [at, alpha] : kSteps)
        screen->timers.add("flicker" + std::to_string(at),
                           game.engine.timers().after(at, [layer, value = alpha] { layer->alpha = value; }));
    screen->timers.add("flicker1000", game.engine.timers().after(1000, [screen, layer] {
        if (screen->layer("flicker") == layer)
            screen->dropLayer("flicker");
    }));
}

// The front glows up over 1000 ms, pings, and fades over 800 ms, for as long as the emergency lasts.
void pulseEmergency(StoryScreen& screen, std::weak_ptr<engine::Image> front)
{
    // The weak pointer ends the loop: once the front layer is destroyed, the next half of the
    // pulse finds nothing and starts no further transition.
    auto image = front.lock();
    if (!image)
        return;
    core::Game& game = screen.game();
    StoryScreen* owner = &screen;
    auto down = [owner, front] {
        auto image = front.lock();
        if (!image)
            return;
        core::Game& game = owner->game();
        owner->sounds.add("ping2", game.sound.play("ping2"));
        owner->transitions.add("emergencyPulse", game.engine.transitions().to(
                                                     image, {.time = 800, .alpha = 0.0f, .onComplete = [owner, front] {
                                                                 pulseEmergency(*owner, front);
                                                             }}));
    };
    // Both halves are registered under the same name, so a single cancel of "emergencyPulse" stops
    // the pulse whether it is rising or fading.
    screen.transitions.add("emergencyPulse",
                           game.engine.transitions().to(image, {.time = 1000, .alpha = 1.0f, .onComplete = down}));
}

// "on" clears what an earlier emergency left, unfolds both pictures vertically in 250 ms and
// starts the pulse when the front has opened. "off" folds them up again.
void emergency(TextObject& text, const Argument& argument)
{
    StoryScreen* screen = storyScreenOf(text);
    if (!screen || !screen->overlay || !argument)
        return;
    core::Game& game = text.game();
    auto& display = game.engine.display();
    auto& tweens = game.engine.transitions();
    if (*argument == "on") {
        screen->transitions.cancel("emergencyPulse");
        screen->dropLayer("emergencyBack");
        screen->dropLayer("emergencyFront");
        auto back = display.newImageRect(*screen->overlay, "images/emergencyBack.jpg", 700, 256);
        auto front = display.newImageRect(*screen->overlay, "images/emergencyFront.png", 700, 256);
        back->alpha = 0.9f;
        front->alpha = 0;
        screen->layers["emergencyBack"] = back;
        screen->layers["emergencyFront"] = front;
        screen->sounds.add("bigscreen", game.sound.play("bigscreen"));
        screen->transitions.add("emergencyBack", tweens.from(back, {.time = 250, .yScale = 0.001f}));
        std::weak_ptr<engine::Image> weakFront = front;
        screen->transitions.add("emergencyFront",
                                tweens.from(front, {.time = 250, .yScale = 0.001f, .onComplete = [screen, weakFront] {
                                                        pulseEmergency(*screen, weakFront);
                                                    }}));
    } else if (*argument == "off") {
        screen->sounds.add("bigscreenOff", game.sound.play("bigscreenOff"));
        for (const char* name : {"emergencyBack", "emergencyFront"})
            if (auto layer = screen->layer(name))
                screen->transitions.add(name, tweens.to(layer, {.time = 250, .yScale = 0.001f}));
        // The wait matches the 250 ms fold, so the layers are removed only once they have closed.
        // The pulse is cancelled first, before its picture goes.
        screen->timers.add("emergencyOff", game.engine.timers().after(250, [screen] {
            screen->transitions.cancel("emergencyPulse");
            screen->dropLayer("emergencyBack");
            screen->dropLayer("emergencyFront");
        }));
    }
}

// Without a console it returns before touching the suspended flag, since there would be no
// transition to clear it again. The length is 1000 ms unless the argument gives a number.
void staticCommand(TextObject& text, const Argument& argument)
{
    core::Game& game = text.game();
    if (!game.gfx.console)
        return;
    const int ms = static_cast<int>(firstNumber(argument.value_or("")).value_or(1000));
    // Set before the transition starts: if the callback ran at once, setting it afterwards would
    // leave the game suspended.
    game.data.temp.flags.suspended = true;
    game.gfx.console->staticTransition(ms, [&game] { game.data.temp.flags.suspended = false; });
}

} // namespace

// The keys are the names scripts use, and `explosion` runs "rumble" through this table too.
// Renaming a key would break such a call without an error, because runCommand ignores names it
// does not find.
void addEffectCommands(CommandList& list)
{
    list["background"] = background;
    list["ship"] = ship;
    list["rumble"] = rumble;
    list["explosion"] = explosionCommand;
    list["alert"] = alert;
    list["darkness"] = darknessCommand;
    list["brightness"] = brightness;
    list["flicker"] = flicker;
    list["emergency"] = emergency;
    list["static"] = staticCommand;
}

} // namespace story
