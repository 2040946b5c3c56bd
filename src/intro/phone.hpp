#pragma once

#include <functional>
#include <memory>
#include <span>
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

// One row of a Rozazidir log: when its black cover goes (ms after the screen opened) and the sound then.
struct LogRow
{
    double at;
    const char* sound; // empty: none
};

// How the boot's progress bar moves: filling over `ms`, or emptying from full when `backwards`.
struct BootBar
{
    double ms = 2800;
    engine::Easing easing = engine::Easing::inCubic;
    bool backwards = false;
};

// Where the inbox rows and the message bodies sit, relative to the season-1 phone's places.
struct InboxLayout
{
    float rowStep = 62.75f; // rows apart
    float rowShift = 0;     // added to the rows' x
    float bodyOffset = -8;  // bodies' left edge from the message header's left edge
    float thirdRowNudge = 0.75f;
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

    core::SoundRecord wind; // the two ambience loops of the boot
    core::SoundRecord padLoop;

    // The phone's table in the save ("phoneos", "phoneos2", "phoneos3").
    nlohmann::json& phoneState();
    const nlohmann::json& phoneState() const;

    // Puts the phone at the root of the scene: its clipping container centred on the content area and the
    // three layers in content coordinates. Then `init` boots it.
    void mount();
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
    // The status bar's ends follow the visible screen's; pinned app parts keep their edge.
    void relayout() override;

  protected:
    // `object` was laid out against the visible screen's left (or right) edge and keeps its distance to it.
    void pinLeft(const std::shared_ptr<engine::DisplayObject>& object);
    void pinRight(const std::shared_ptr<engine::DisplayObject>& object);

  protected:
    // The image of a phone part by its base name ("icon_clock" = "images/phone-os/icon_clock.png").
    virtual std::string image(const std::string& baseName) const;
    // The three conversations in inbox order.
    virtual std::vector<std::string> conversations() const { return {"mom", "gamebot", "tovi"}; }
    // Called when a conversation is shown (the third sets `tovi`).
    virtual void readConversation(std::size_t index);
    // The analog face of the clock app, whether it shows the Rozazidir alarm line and whether that blinks.
    virtual std::string clockFace() const;
    virtual bool alarmLine() const { return true; }
    virtual bool alarmBlinks() const;
    // The home screen's apps in order, and the music app's three songs.
    virtual std::vector<std::string> apps() const;
    virtual std::vector<std::string> songs() const;
    // The status bar's date and time texts.
    virtual std::string statusDate() const;
    virtual std::string statusTime() const;
    // The boot: the progress bar, how long the ambience fades in, whether the pad loop plays with the wind.
    virtual BootBar bootBar() const { return {}; }
    virtual double ambienceFade() const { return 3000; }
    virtual bool padAmbience() const { return true; }
    // Runs once the boot is set up, before the bar moves.
    virtual void booted() {}
    virtual std::string flowerWallpaper() const;
    virtual InboxLayout inbox() const { return {}; }
    // Called once an app is built, with what a phone may hide things behind: the message bodies in inbox
    // order, the centres of the music app's song rows.
    virtual void messagesShown(AppScreen&, const std::vector<std::shared_ptr<engine::Image>>&) {}
    virtual void musicShown(AppScreen&, const std::vector<engine::Point>&) {}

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
    // Covers a log's lines with black rows 27 units apart and uncovers one at each row's moment, with its
    // sound (the app's timers).
    void runLog(AppScreen& app, float rowLeft, float firstRowTop, float rowWidth, std::span<const LogRow> rows);
    // An invisible square of the tap targets and attachments (alpha 0.01) centred at (x, y).
    std::shared_ptr<engine::Rect> hiddenArea(engine::Group& parent, float x, float y, float width, float height);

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
