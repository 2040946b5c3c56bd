#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/alerts.hpp"
#include "engine/display/display.hpp"
#include "engine/input/focusRing.hpp"
#include "engine/input/input.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "engine/video.hpp"

namespace engine {

namespace audio {
class Mixer;
}
namespace physics {
class World;
}
class Gamepads;
namespace platform {
class Files;
class Notifications;
class Platform;
class RunningMark;
class Speech;
} // namespace platform

/// 60 frames a second; the headless frame clock moves by exactly this much per frame.
inline constexpr Millis kFrameMs = 1000.0 / 60.0;

/// How the engine starts. Aggregate with defaults, for designated initialisers.
struct EngineConfig
{
    bool headless = false;
    int width = 1280; ///< window or headless surface, in pixels
    int height = 720;
    std::filesystem::path resourceDir{};  ///< empty: resources/ beside the executable
    std::filesystem::path documentsDir{}; ///< empty: the platform's documents directory
    std::string renderer{};               ///< see VideoConfig::renderer
    /// The wall clock; empty: the system's (windowed) or a FakeWallClock at the system's now (headless,
    /// so the autoplay bot can move it).
    std::unique_ptr<WallClock> wallClock{};
    std::uint64_t seed = 1;
    /// Windowed: open where the player left the window last time and remember where it goes
    /// (window.json in the documents directory). Off when the size is given for the run.
    bool rememberWindow = false;
};

/// When the frame loop stops by itself.
struct RunOptions
{
    std::optional<long> frames{}; ///< after this many frames
    /// Save the frame at this frame time (ms) to the file.
    struct Shot
    {
        Millis at = 0;
        std::filesystem::path file{};
    };
    std::vector<Shot> screenshots{};
    /// Headless without `frames`: stop after the last screenshot.
    bool stopAfterScreenshots = true;
};

/// The engine handle the game's context holds: the window (or the headless surface), the display,
/// input, alerts, and the services: frame clock, wall clock, timers, transitions, audio, physics, files,
/// platform services, notifications, random numbers and the log. Runs the frame loop in this order: input events,
/// timers due, transitions, physics step and contacts, enterFrame listeners (sprites first), render, present.
class Engine
{
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Display& display() { return *m_display; }
    Input& input() { return *m_input; }
    /// The focus the arrows and a gamepad move across what can be tapped.
    FocusRing& focusRing() { return *m_focusRing; }
    Alerts& alerts() { return *m_alerts; }
    Video& video() { return *m_video; }
    Log& log() { return m_log; }
    FrameClock& clock() { return m_clock; }
    WallClock& wallClock() { return *m_wallClock; }
    /// The wall clock when it is a fake one (headless, tests), else null.
    FakeWallClock* fakeWallClock() { return m_fakeWallClock; }
    Timers& timers() { return *m_timers; }
    Transitions& transitions() { return *m_transitions; }
    audio::Mixer& audio() { return *m_mixer; }
    platform::Files& files() { return *m_files; }
    physics::World& physics() { return *m_physics; }
    /// URLs, vibration, keeping awake, system info; headless: a platform::HeadlessPlatform that records.
    platform::Platform& platform() { return *m_platform; }
    /// Local notifications and the badge, kept in notifications.json in the documents directory.
    platform::Notifications& notifications() { return *m_notifications; }
    /// Self-voicing: typed lines and alerts spoken through the desktop's speech service, when turned on.
    platform::Speech& speech() { return *m_speech; }
    Random& random() { return m_random; }

    bool isHeadless() const { return m_headless; }
    /// Headless frames that nobody looks at need not be drawn: screenshots and captures draw the scene
    /// for themselves. The autoplay bot turns drawing off; windowed frames always draw.
    void setHeadlessDrawing(bool on) { m_headlessDrawing = on; }
    bool headlessDrawing() const { return m_headlessDrawing; }
    /// Frame clock time (ms).
    Millis now() const { return m_clock.now(); }
    long frameCount() const { return m_frames; }

    /// Runs once a frame after the sprites have moved, before drawing; `owner` (when given) ends the
    /// listener when it is gone. Returns an id for removeEnterFrameListener. Callable from callbacks.
    using FrameListener = std::function<void(Millis frameTime)>;
    int addEnterFrameListener(FrameListener listener, std::weak_ptr<const void> owner = {});
    void removeEnterFrameListener(int id);

    /// One frame of the loop. Headless frames are kFrameMs long; windowed ones as long as the real time
    /// since the last (at most 100 ms, so a stall does not fire a burst of timers).
    void runFrame();
    /// One frame of exactly `length` ms of frame time, in the same order (tests land on a moment).
    void runFrame(Millis length);
    /// Runs frames until `ms` of frame time have passed (tests, the autoplay bot).
    void advance(Millis ms);
    /// The frame loop: runs until quit() or the options say stop. Returns the process's exit code.
    int run(const RunOptions& options = {});
    void quit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }

    /// The game's own keys (quitting, the title's Esc), offered each key press before the alerts and the
    /// key targets see it; returns true when it used the key.
    using KeyHandler = std::function<bool(int key, bool ctrl)>;
    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }
    /// Told when the window loses (false) or regains (true) the keyboard focus.
    using FocusHandler = std::function<void(bool focused)>;
    void setFocusHandler(FocusHandler handler) { m_focusHandler = std::move(handler); }
    /// Told after the visible screen changed size (a resize, fullscreen), once the metrics are new.
    using ResizeHandler = std::function<void()>;
    void setResizeHandler(ResizeHandler handler) { m_resizeHandler = std::move(handler); }
    /// Re-reads the window's size and, when it changed, tells the resize handler (the frame loop calls it
    /// on a size event; tests after resizing the window themselves).
    void windowResized();

    /// Saves the frame as it is now to a PNG (headless too); false and one line when it cannot.
    bool screenshot(const std::filesystem::path& file);
    /// Where F12 saves: the documents directory, "screenshot-<frame time>.png".
    std::filesystem::path nextScreenshotPath() const;

    const std::filesystem::path& resourceDir() const { return m_resourceDir; }
    const std::filesystem::path& documentsDir() const { return m_documentsDir; }

    /// Where the remembered window is kept; empty when it is not remembered this run.
    const std::filesystem::path& windowFile() const { return m_windowFile; }

  private:
    void pollEvents();
    /// Writes window.json when the window's placement differs from the one last written.
    void rememberWindow();
    void handleKey(int key, bool down, bool repeat);
    void keyEvent(const SDL_Event& event);
    void padEvent(const SDL_Event& event);
    void runEnterFrame(Millis frameTime);
    Millis nextFrameLength();

    struct FrameListenerEntry
    {
        int id;
        FrameListener listener;
        std::weak_ptr<const void> owner;
        bool owned;
    };

    Log m_log;
    bool m_headless;
    bool m_headlessDrawing = true;
    std::filesystem::path m_resourceDir;
    std::filesystem::path m_documentsDir;
    FrameClock m_clock;
    std::unique_ptr<WallClock> m_wallClock;
    FakeWallClock* m_fakeWallClock = nullptr;
    Random m_random;
    std::unique_ptr<Timers> m_timers;
    std::unique_ptr<Transitions> m_transitions;
    std::shared_ptr<audio::Mixer> m_mixer;
    std::unique_ptr<platform::Files> m_files;
    std::unique_ptr<physics::World> m_physics;
    std::unique_ptr<platform::Platform> m_platform;
    std::unique_ptr<platform::Notifications> m_notifications;
    std::unique_ptr<platform::Speech> m_speech;
    std::unique_ptr<platform::RunningMark> m_runningMark; ///< windowed: tells a notification the game runs
    std::unique_ptr<Video> m_video;
    std::unique_ptr<Display> m_display;
    std::unique_ptr<Input> m_input;
    std::unique_ptr<Alerts> m_alerts;
    std::unique_ptr<FocusRing> m_focusRing;
    std::unique_ptr<Gamepads> m_gamepads;
    std::vector<FrameListenerEntry> m_frameListeners;
    int m_nextFrameListener = 1;
    long m_frames = 0;
    bool m_quit = false;
    KeyHandler m_keyHandler;
    FocusHandler m_focusHandler;
    ResizeHandler m_resizeHandler;
    std::filesystem::path m_windowFile;
    std::optional<WindowPlacement> m_rememberedWindow;
    std::optional<Millis> m_windowMovedAt; ///< a move or resize not yet written
    std::uint64_t m_lastTicks = 0;
    bool m_sdlStarted = false;
};

} // namespace engine
