#pragma once

// The parts of the scene effect commands that need no screen: the backdrop table, the rumble's counting
// and the letters of `explosion`. The commands are in effects.cpp.

#include <functional>
#include <optional>
#include <string_view>

namespace story {

// One row of the backdrop table: "images/backgrounds/" + name + ".jpg".
struct Backdrop
{
    std::string_view name;
    bool keepSpeed; // the scroll speed stays; otherwise it drops to 0
    bool still;     // one centred image that never moves; otherwise two scrolling tiles
    float width;
    float height;
};

// The row of a backdrop name, or null for a name the table does not hold.
const Backdrop* backdrop(std::string_view name);

// A `background` argument made only of digits and full stops is a scroll speed.
std::optional<double> backdropSpeed(std::string_view argument);

// The shake of the scene: it counts `max` down to `min`, one step per 20 ms tick.
struct Rumble
{
    int max = 0;
    int min = 0;
};
// What a `rumble` argument does to the counts, and whether the tick timer must start or stop.
enum class RumbleTimer {
    keep, // start it when it is not running
    stop, // cancel it and centre the scene
};
RumbleTimer rumbleCommand(Rumble& rumble, std::optional<std::string_view> argument);
// One tick: the scene's offset from its centre (a random whole number from 0 to max, negative while max
// is odd), or nothing when the shake has ended (cancel the timer and centre the scene).
std::optional<int> rumbleTick(Rumble& rumble, const std::function<int(int, int)>& pick);

// The letters and number of an `explosion` argument: "p" the picture, "v" a vibration, "l" the laser hit
// sound in place of the explosion, and the rumble (40 when none).
struct Explosion
{
    bool picture = false;
    bool vibrate = false;
    bool laser = false;
    int rumble = 40;
};
Explosion explosion(std::optional<std::string_view> argument);

class StoryScreen;
// The darkness layer: "on" fades it in with "powerDown", "off" fades it out (with "lightsOn" unless quiet)
// and removes it, "blink" shows it at once and fades it after 700 ms; anything else leaves it at 0.6.
void darkness(StoryScreen& screen, std::string_view mode, bool quiet);

} // namespace story
