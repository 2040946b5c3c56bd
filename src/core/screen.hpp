#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/playback.hpp"
#include "engine/display/edges.hpp"
#include "engine/display/group.hpp"
#include "engine/registry.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"

namespace core {

// What a screen's suspend() paused, so that exactly that can continue later (the in-game menu).
struct Suspended
{
    std::vector<engine::Timer> timers;
    std::vector<engine::Transition> transitions;
    std::vector<engine::audio::Playback> sounds;

    void resume();
};

// What else the in-game menu freezes on the screen beneath it: the text object (paused and hidden), the
// strip label (hidden) and the tap areas (made untouchable). A part the screen lacks stays empty.
struct MenuParts
{
    std::function<void()> pauseText;
    std::function<void()> resumeText;
    std::shared_ptr<engine::DisplayObject> centeredText;
    std::vector<std::shared_ptr<engine::DisplayObject>> touchscreens;
};

// Base of every screen the console switches between (title, scene, shop, summary, waiting room, credits,
// intro, menu) and of the console itself: a display group with its own name-keyed timers, transitions and
// sounds. Every timer, tween and sound a screen or its commands start goes into these registries, so
// `clear` stops all of it and nothing outlives the screen.
class Screen : public engine::Group
{
  public:
    engine::Registry<engine::Timer> timers;
    engine::Registry<engine::Transition> transitions;
    engine::Registry<engine::audio::Playback> sounds;

    // Cancels every timer and transition first (nothing may touch what is removed next), disposes of the
    // sounds, then removes the screen's display objects and the screen itself. A second call is harmless.
    virtual void clear();

    // The menu lies over the screen: pauses what runs and returns it. Screens with more to stop (a text
    // object, physics) extend it.
    virtual Suspended suspend();
    // Called when the menu closes, after what suspend() returned has resumed.
    virtual void resume() {}
    // The text object, strip label and tap areas the menu holds still while it lies over the screen.
    virtual MenuParts menuParts() { return {}; }

    // What the screen laid out against the visible screen's edges; followScreen moves it along.
    engine::EdgePins pins;

    // The visible screen changed shape (a resize, fullscreen): the pinned objects follow their edges, then
    // relayout moves what needs more than that.
    void followScreen(const engine::ScreenEdges& edges)
    {
        pins.follow(edges);
        relayout();
    }
    virtual void relayout() {}

    // True while this screen keeps taps out (the console's static, the scene's brightness or selection).
    virtual bool pausesGame() const { return false; }
};

} // namespace core
