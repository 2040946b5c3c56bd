#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/geometry.hpp"

namespace engine {

class Display;
class DisplayObject;
class Group;
class Input;

/// The platform's "native alert": a title, a message and one to three buttons, drawn in the game as a
/// modal overlay above everything. While one shows, touches reach only its buttons. Alerts asked for
/// while one shows wait their turn. Buttons are pressed by touch (or injected touch) or by press().
class Alerts
{
  public:
    /// Called once when the alert closes: the 1-based number of the button pressed, 0 when cancelled.
    using Completion = std::function<void(int button)>;

    Alerts(Display& display, Input& input);
    ~Alerts();
    Alerts(const Alerts&) = delete;
    Alerts& operator=(const Alerts&) = delete;

    /// Shows an alert (or queues it); more than three buttons keep the first three, none gets "OK".
    /// Returns an id for cancel().
    int show(std::string title, std::string message, std::vector<std::string> buttons, Completion onComplete);
    /// Closes (or unqueues) an alert; its completion runs with 0.
    void cancel(int id);

    bool isShown() const { return m_current.has_value(); }
    /// The alert on screen: title, message and buttons (empty when none).
    std::string title() const;
    std::string message() const;
    std::vector<std::string> buttons() const;
    /// Where button n (1-based) of the alert on screen is, in content coordinates.
    std::optional<Point> buttonCentre(int button) const;
    /// The buttons of the alert on screen, in order (the focus ring moves across them).
    std::vector<std::shared_ptr<DisplayObject>> buttonObjects() const { return m_buttonObjects; }
    /// Presses button n (1-based) of the alert on screen; false when there is no such button.
    bool press(int button);

    /// The font of the alert's texts (a name Fonts knows); empty = the default font.
    void setFont(std::string fontName) { m_font = std::move(fontName); }

    /// Told each time an alert comes on screen (self-voicing reads it out).
    using ShownListener =
        std::function<void(const std::string& title, const std::string& message, const std::vector<std::string>&)>;
    void setShownListener(ShownListener listener) { m_shown = std::move(listener); }

  private:
    struct Pending
    {
        int id;
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        Completion onComplete;
    };
    void showNext();
    void close(int button);
    void build();

    Display& m_display;
    Input& m_input;
    std::optional<Pending> m_current;
    std::deque<Pending> m_queue;
    std::shared_ptr<Group> m_layer;
    std::vector<Bounds> m_buttonBoxes;
    std::vector<std::shared_ptr<DisplayObject>> m_buttonObjects;
    std::string m_font;
    ShownListener m_shown;
    int m_nextId = 1;
};

} // namespace engine
