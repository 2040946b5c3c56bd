#pragma once

#include <functional>
#include <memory>

#include "core/screen.hpp"
#include "core/switcher.hpp"
#include "engine/display/shapes.hpp"

namespace core {
struct Game;
}

namespace shell {

/// A credits roll: a list of roll lines scrolling up over everything else, the end line coming to rest near
/// mid-screen while the rest leaves. The ordinary roll is white on black and runs faster while a finger
/// holds it; the final roll is dark on an off-white page with the cast's drawings and cannot be hurried.
/// While a roll exists the registry holds the game paused. A finished roll removes itself.
class Credits : public core::Screen
{
  public:
    explicit Credits(core::Game& game) : m_game(game) {}
    ~Credits() override;

    static constexpr float kSpeed = 0.5f;     ///< content units per frame (30 per second at 60 frames)
    static constexpr float kHeldSpeed = 4.0f; ///< while a finger holds the ordinary roll

    std::shared_ptr<engine::Rect> background;  ///< 700 x 384, takes every touch
    std::shared_ptr<engine::Group> credits;    ///< the main block
    std::shared_ptr<engine::Group> creditsEnd; ///< the end block: the "@" line and what follows it
    float speed = kSpeed;
    bool finalForm = false;

    /// One frame of scrolling; the roll finishes once the main block has left the top.
    void step();
    /// Stops the frame updates and touch handling, lets the screen sleep and removes the roll; cancels the
    /// final roll's pending timers. Nothing happens once the roll has removed itself.
    void clear() override;
    bool pausesGame() const override { return true; }

  private:
    friend std::shared_ptr<Credits> newRoll(core::Game&, std::function<void()>);
    friend std::shared_ptr<Credits> finalRoll(core::Game&, std::function<void()>);
    void start();
    void stopRunning();
    void finish();
    void removeRoll();
    void hold(bool held);

    core::Game& m_game;
    std::function<void()> m_completion;
    int m_frameListener = 0;
    int m_touchWatcher = 0;
    bool m_removed = false;
};

/// Builds the ordinary roll over everything and starts it on the next frame; the completion (if any) runs
/// when it has finished.
std::shared_ptr<Credits> newRoll(core::Game& game, std::function<void()> completion = {});
/// Records that season 3 is finished, builds the final roll and starts it 5 s later; the completion (if any)
/// runs 6 s after it has finished, with the music stopped.
std::shared_ptr<Credits> finalRoll(core::Game& game, std::function<void()> completion = {});

/// Installs both rolls in the console's switch table; the registry keeps the roll as `credits`.
void installCredits(core::Switcher& console);

} // namespace shell
