#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/geometry.hpp"

namespace engine {
class Display;
class DisplayObject;
class Input;
} // namespace engine

namespace debug {

/// A named object a player could tap now, and a point (content units) where a tap reaches it.
struct Tappable
{
    std::shared_ptr<engine::DisplayObject> object;
    engine::Point point;
};

/// Finds what a player sees and can tap, by the names the screens give their objects ("ein_bw",
/// "touchRect1", "notification"). An object counts when it and its parents are visible (or it is a
/// hit-testable tap area), a touch at some point of its box meets it (not clipped away, inside the modal
/// alert while one shows), and nothing that listens for touches lies in front of it there. The colour half
/// of a console button ("ein_cr") lies over its grey half and never takes the touch, so it does not hide it.
class Finder
{
  public:
    Finder(engine::Display& display, const engine::Input& input) : m_display(display), m_input(input) {}

    /// The frontmost reachable object of that name, or none.
    std::optional<Tappable> find(std::string_view name) const;
    /// Whether an object of that name is shown (visible with its parents, alpha above `minAlpha`), reachable
    /// or not; a lit console half is shown at alpha 1.
    bool shown(std::string_view name, float minAlpha = 0.0f) const;
    /// The names of every shown named object, front first, without repeats (what the bot sees).
    std::vector<std::string> shownNames() const;
    /// How many display objects are shown: it changes as lines type and screens change.
    std::size_t shownCount() const;

  private:
    std::optional<engine::Point> reachablePoint(const std::shared_ptr<engine::DisplayObject>& object) const;
    std::vector<std::shared_ptr<engine::DisplayObject>> named(std::string_view name) const;

    engine::Display& m_display;
    const engine::Input& m_input;
};

/// The combined alpha of an object and its parents; 0 when it or a parent is hidden.
float shownAlpha(const engine::DisplayObject& object);

} // namespace debug
