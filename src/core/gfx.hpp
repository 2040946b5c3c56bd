#pragma once

#include <memory>
#include <string_view>

namespace engine {
class DisplayObject;
class Text;
} // namespace engine

// The screens the registry holds; each is a core::Screen, defined by its own module.
namespace shell {
class Title;
class Summary;
class Credits;
class Menu;
} // namespace shell
namespace story {
class Scene;
class Shop;
} // namespace story
namespace intro {
class Intro;
}
namespace waitingroom {
class Minigame;
}

namespace core {

struct Game;
class Screen;
class Switcher;

// One field of the screen registry: the current screen of its kind, or empty. It keeps the screen alive
// and remembers it as a core::Screen so the registry can ask any screen whether it holds the game paused
// without knowing its type. Assign where the screen's type is complete (its constructor's module).
template <class T> class Slot
{
  public:
    Slot() = default;

    template <class U> Slot& operator=(std::shared_ptr<U> screen)
    {
        m_screen = screen.get();
        m_ptr = std::move(screen);
        return *this;
    }
    Slot& operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }
    void reset()
    {
        m_ptr.reset();
        m_screen = nullptr;
    }

    T* operator->() const { return m_ptr.get(); }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    const std::shared_ptr<T>& get() const { return m_ptr; }
    Screen* screen() const { return m_screen; }

  private:
    std::shared_ptr<T> m_ptr;
    Screen* m_screen = nullptr;
};

// The screen registry `gfx`: the console and the one current object of each kind of screen. Whoever
// drops a screen calls its `clear()` first and then empties the field.
struct Gfx
{
    explicit Gfx(Game* owner) : context(owner) {}
    Gfx(const Gfx&) = delete;
    Gfx& operator=(const Gfx&) = delete;

    Game* context; // the context this registry belongs to

    Slot<Switcher> console; // the console, as core::Switcher; set once at start-up, never removed
    Slot<shell::Title> title;
    Slot<intro::Intro> intro;
    Slot<story::Scene> game; // the episode scene
    Slot<story::Shop> shop;
    Slot<shell::Summary> summary;
    Slot<waitingroom::Minigame> minigame;
    Slot<shell::Credits> credits;
    Slot<shell::Menu> menu;

    // True while taps must be ignored: `suspended` is set, the console's static is showing, credits roll,
    // the episode scene shows its brightness or selection element, or a phone intro runs.
    bool isPaused() const;

    // Cancels every timer and transition the screen holds; its display objects stay.
    static void stopTimers(Screen& screen);
    // Clears and forgets every screen but the console (the console is never removed).
    void removeAll();

    // Tears down a display object and, nine levels deep at most, what it holds; always true. Removing what
    // is already removed does nothing.
    bool remove(const std::shared_ptr<engine::DisplayObject>& object, int depth = 0);

    // A new one-line label on the console's display strip (centred, "Quicksand Bold" 17). Only what follows
    // the first "}" or "]" shows; the last brace tag naming a colour of the state's table colours it
    // ("{rosie}Engines online."). The caller removes it.
    std::shared_ptr<engine::Text> centeredText(std::string_view text = "");
};

// The top of the console image, in content units; the display strip sits 37 units below it.
inline constexpr float kConsoleTop = 250;

} // namespace core
