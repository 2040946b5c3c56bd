/*
 * Shows modal alerts one at a time and keeps the others in a queue. show() adds to the queue,
 * showNext() takes the front one as the current alert, and build() draws it and hands its layer to
 * the input as the modal one. A tap, press() or cancel() on the current alert ends in close(),
 * which takes the layer down, runs the completion and brings up the next. The display and input
 * are held by reference and must outlive this object.
 */
#include "engine/alerts.hpp"

#include <algorithm>

#include "engine/display/display.hpp"
#include "engine/input/input.hpp"

namespace engine {

namespace {

constexpr std::size_t kMaxButtons = 3;
constexpr float kPanelWidth = 320;
constexpr float kPadding = 14;
constexpr float kButtonHeight = 30;
constexpr float kGap = 8;

} // namespace

Alerts::Alerts(Display& display, Input& input) : m_display(display), m_input(input) {}

// Takes a showing alert off the screen and lifts the modal state. Completions are not run here,
// neither the current one nor those still queued.
Alerts::~Alerts()
{
    if (m_layer) {
        m_layer->removeSelf();
        m_input.clearModal();
    }
}

int Alerts::show(std::string title, std::string message, std::vector<std::string> buttons, Completion onComplete)
{
    // From here on each queued alert has one to three buttons; build() counts on at least one when
    // it divides the width by their number.
    if (buttons.size() > kMaxButtons)
        buttons.resize(kMaxButtons);
    if (buttons.empty())
        buttons.push_back("OK");
    const int id = m_nextId++;
    m_queue.push_back({id, std::move(title), std::move(message), std::move(buttons), std::move(onComplete)});
    if (!m_current)
        showNext();
    return id;
}

void Alerts::cancel(int id)
{
    if (m_current && m_current->id == id) {
        close(0);
        return;
    }
    const auto it = std::find_if(m_queue.begin(), m_queue.end(), [id](const Pending& p) { return p.id == id; });
    if (it == m_queue.end())
        return;
    // The completion is moved out before the erase destroys its alert, and runs last, so it may
    // call show() or cancel() itself without upsetting the iterator.
    Completion done = std::move(it->onComplete);
    m_queue.erase(it);
    if (done)
        done(0);
}

std::string Alerts::title() const
{
    return m_current ? m_current->title : std::string{};
}

std::string Alerts::message() const
{
    return m_current ? m_current->message : std::string{};
}

std::vector<std::string> Alerts::buttons() const
{
    return m_current ? m_current->buttons : std::vector<std::string>{};
}

std::optional<Point> Alerts::buttonCentre(int button) const
{
    if (!m_current || button < 1 || button > static_cast<int>(m_buttonBoxes.size()))
        return std::nullopt;
    return m_buttonBoxes[static_cast<std::size_t>(button - 1)].centre();
}

bool Alerts::press(int button)
{
    // Button 0 is refused, so a completion gets 0 only through cancel().
    if (!m_current || button < 1 || button > static_cast<int>(m_current->buttons.size()))
        return false;
    close(button);
    return true;
}

void Alerts::showNext()
{
    if (m_current || m_queue.empty())
        return;
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    build();
    // Told after build(), so a listener that asks for the buttons or their places finds them
    // ready.
    if (m_shown)
        m_shown(m_current->title, m_current->message, m_current->buttons);
}

void Alerts::close(int button)
{
    if (!m_current)
        return;
    // Everything about the alert is cleared before the completion runs, so a completion may show
    // another. With B waiting, a completion that shows C puts C behind B, and B comes up at once;
    // the check at the end then finds an alert in place and leaves it.
    Completion done = std::move(m_current->onComplete);
    m_current.reset();
    m_buttonBoxes.clear();
    m_buttonObjects.clear();
    if (m_layer)
        m_layer->removeSelf();
    m_layer.reset();
    m_input.clearModal();
    if (done)
        done(button);
    if (!m_current)
        showNext();
}

void Alerts::build()
{
    Display& d = m_display;
    m_layer = d.newGroup(d.overlay());
    m_layer->name = "alert";
    // The veil over the whole screen swallows every touch that misses the buttons.
    const Bounds screen = d.metrics().visibleBounds();
    // Two units wider and higher than the screen, so the veil reaches one unit past each edge.
    auto veil = d.newRect(*m_layer, screen.centre().x, screen.centre().y, screen.width() + 2, screen.height() + 2);
    veil->setFillColor(0, 0, 0, 0.5f);
    veil->addTouchListener([](const TouchEvent&) { return true; });
    veil->addTapListener([](const TapEvent&) { return true; });

    const float textWidth = kPanelWidth - 2 * kPadding;
    TextOptions titleOptions{
        .text = m_current->title, .width = textWidth, .font = m_font, .fontSize = 16, .align = Align::center};
    TextOptions messageOptions{
        .text = m_current->message, .width = textWidth, .font = m_font, .fontSize = 12, .align = Align::center};
    // The height of 10 is only a start; the real one is set once the texts have been made and
    // measured.
    auto panel = d.newRect(*m_layer, 0, 0, kPanelWidth, 10);
    panel->setFillColor(0.95f, 0.95f, 0.95f);
    panel->strokeWidth = 1;
    panel->strokeColor = {0.4f, 0.4f, 0.4f, 1};
    auto titleText = d.newText(*m_layer, titleOptions);
    auto messageText = d.newText(*m_layer, messageOptions);
    titleText->setFillColor(0, 0, 0);
    messageText->setFillColor(0.15f, 0.15f, 0.15f);
    // An empty text takes no room in the panel, whatever height its object reports.
    const float titleH = m_current->title.empty() ? 0 : titleText->height();
    const float messageH = m_current->message.empty() ? 0 : messageText->height();
    const std::size_t count = m_current->buttons.size();
    // Buttons side by side when they fit, else stacked.
    const bool stacked = count == 3;
    // Three stacked buttons take 3 * 30 + 2 * 8 = 106 units, one or two take a single row of 30.
    const float buttonsH = stacked ? count * kButtonHeight + (count - 1) * kGap : kButtonHeight;
    // With a title of 20, a message of 40 and two buttons this is 14 + 20 + 8 + 40 + 14 + 30 + 14
    // = 140, and the buttons start 96 below the top.
    const float panelH = kPadding + titleH + kGap + messageH + kPadding + buttonsH + kPadding;
    const float top = d.contentCentreY() - panelH / 2;
    panel->x = d.contentCentreX();
    panel->y = d.contentCentreY();
    panel->height = panelH;
    panel->addTapListener([](const TapEvent&) { return true; });
    titleText->anchorY = 0;
    titleText->x = d.contentCentreX();
    titleText->y = top + kPadding;
    messageText->anchorY = 0;
    messageText->x = d.contentCentreX();
    messageText->y = top + kPadding + titleH + kGap;

    const float buttonsTop = top + panelH - kPadding - buttonsH;
    const float left = d.contentCentreX() - textWidth / 2;
    // The text width is 320 - 28 = 292, so two buttons get (292 - 8) / 2 = 142 each, with centres
    // 71 and 221 from the left edge.
    const float buttonW = stacked ? textWidth : (textWidth - (count - 1) * kGap) / count;
    for (std::size_t i = 0; i < count; ++i) {
        const float bx = stacked ? left + buttonW / 2 : left + buttonW / 2 + i * (buttonW + kGap);
        const float by =
            stacked ? buttonsTop + kButtonHeight / 2 + i * (kButtonHeight + kGap) : buttonsTop + kButtonHeight / 2;
        auto button = d.newRect(*m_layer, bx, by, buttonW, kButtonHeight);
        button->setFillColor(0.82f, 0.86f, 0.95f);
        // Counted from 1 and captured by value, so each button passes its own number to press().
        const int number = static_cast<int>(i) + 1;
        button->addTapListener([this, number](const TapEvent&) {
            press(number);
            return true;
        });
        TextOptions label{.text = m_current->buttons[i],
                          .width = buttonW - 4,
                          .font = m_font,
                          .fontSize = 12,
                          .align = Align::center};
        auto text = d.newText(*m_layer, label);
        text->x = bx;
        text->y = by;
        text->setFillColor(0.1f, 0.2f, 0.5f);
        // Boxes and objects are added in the order of the button numbers; buttonCentre() finds
        // button n at n - 1.
        m_buttonBoxes.push_back(button->contentBounds());
        m_buttonObjects.push_back(button);
    }
    m_input.setModal(m_layer);
}

} // namespace engine
