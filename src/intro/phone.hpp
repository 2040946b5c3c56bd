#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/sound.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/display/text.hpp"
#include "engine/registry.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "intro/intro.hpp"

namespace intro {

// The current app of a phone: a group in the phone's `contents` with the timers and tweens of that app,
// and what its `clear` must undo (the music app stops its song).
class AppScreen : public engine::Group
{
public:
    engine::Registry<engine::Timer> timers;
    engine::Registry<engine::Transition> transitions;
    std::vector<std::function<void()>> onClear;

    // Cancels what the app runs, undoes what it changed and leaves the phone. A second call does nothing.
    void clear();
};

// The simulated smartphone that opens the game and returns twice in the story: boot, status bar, bezel
// with the home button, the home screen and the five ordinary apps, with the press shades they share.
// The season-1, twisted and finale phones are this shell with their own Rozazidir screens, midnight and
// ending (the virtual operations). Drawn at the root of the scene, in front of the console: a 700 x 384
// clipping container centred on the content area, whose three layers use content coordinates.
class Phone : public Intro
{
public:
    Phone(core::Game& game, std::string stateKey);

    // Layers in drawing order: the current app, the status bar (with the banner at its back), the bezel.
    std::shared_ptr<engine::Group> contents;
    std::shared_ptr<engine::Group> status;
    std::shared_ptr<engine::Group> console;
    std::shared_ptr<AppScreen> screen; // the current app, or null

    // The status bar's parts; the time text is rebuilt whenever its form or the clock changes.
    std::shared_ptr<engine::Image> statusBar;
    std::shared_ptr<engine::Text> dateText;
    std::shared_ptr<engine::Text> timeText;
    std::shared_ptr<engine::Image> signal;
    std::shared_ptr<engine::Image> battery;
    std::shared_ptr<engine::Group> homeButton;
    std::shared_ptr<engine::Image> notification; // the midnight banner, while it exists

    core::SoundRecord wind;    // the two ambience loops of the boot
    core::SoundRecord padLoop;

    // The phone's table in the save ("phoneos", "phoneos2", "phoneos3").
    nlohmann::json& phoneState();
    const nlohmann::json& phoneState() const;

    // Boot: keep awake, defaults, ambience, logo and progress bar, then home (and a forced midnight for a
    // phone that already passed it).
    virtual void init();
    void home();
    void settings();
    void messages();
    void photos();
    void clock();
    void music();
    virtual void rozazidir() = 0;
    virtual void rozazidir2() = 0;
    virtual void titles() = 0;
    // The midnight event; without force only when its rule says so.
    virtual void notify(bool force) = 0;

    // Stops the phone's sounds, timers and tweens, clears the app and leaves the scene. Safe twice.
    void clear() override;

    // Visible edges of the device screen and the layout lines of the apps, in content units.
    float left() const;
    float right() const;
    float top() const;
    float bottom() const;
    float statusBottom() const { return top() + 23; }
    float bezelTop() const { return bottom() + 24 - 110; }
    float middle() const { return (statusBottom() + bezelTop()) / 2; } // between status bar and bezel

protected:
    // The image of a phone part by its base name ("icon_clock" = "images/phone-os/icon_clock.png").
    virtual std::string image(const std::string& baseName) const;
    // The three conversations in inbox order.
    virtual std::vector<std::string> conversations() const { return {"mom", "gamebot", "tovi"}; }
    // Called when a conversation is shown (the third sets `tovi`).
    virtual void readConversation(std::size_t index);
    // The analog face of the clock app and whether its Rozazidir alarm blinks.
    virtual std::string clockFace() const;
    virtual bool alarmBlinks() const;

    // Clears the current app and starts a new empty one.
    AppScreen& openScreen();
    void clearScreen();
    // A full-screen picture of the app.
    std::shared_ptr<engine::Image> wallpaper(AppScreen& app, const std::string& path);
    // A picture whose left and top edges lie at (x, y).
    std::shared_ptr<engine::Image> placeTopLeft(engine::Group& parent, const std::string& path, float width,
                                                float height, float x, float y);
    // Touch feedback of icons, tiles, inbox rows and thumbnails: a black shade at alpha 0.5 while pressed,
    // the action for a touch that ends on the element. `shadePath` is the picture of the shade.
    void pressable(const std::shared_ptr<engine::Image>& element, std::string shadePath, std::function<void()> act,
                   bool click = false);
    // Rebuilds the date and time texts for the phone clock and places the icons beside the time.
    void updateStatus();
    // Fades an audio channel to `volume` in steps over ms (phone timers).
    void fadeChannel(int channel, float volume, double ms, const std::string& key);
    // Plays a short sound when phone sounds are on.
    void phoneClick(const char* sound);
    // Phone sounds are on (`settingSounds` 1).
    bool phoneSoundsOn();

private:
    void buildStatus();
    void buildBezel();
    void settingsTile(engine::Group& tiles, int k);
    void bootDone();

    std::string m_stateKey;
    std::shared_ptr<engine::Group> m_boot; // logo and progress bar, during the boot only
    bool m_cleared = false;
};

} // namespace intro
