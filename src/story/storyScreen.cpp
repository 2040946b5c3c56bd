/*
 * Holds what story scenes have in common: named layers, tap areas, console button listeners and
 * the two-tap choice. Layers are found by name, first among the fields and then in the map of
 * rarer ones. Touches on the tap areas advance the text, while button taps go to the scene's
 * handler, which can pass them to twoTapChoice. Clearing takes it all down in a fixed order, from
 * listeners and running timers to the containers that held the layers.
 */
#include "story/storyScreen.hpp"

#include "core/crew.hpp"
#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/engine.hpp"
#include "story/text.hpp"

namespace story {

// A name that belongs to a field is answered from that field even when it is empty; the map is not
// searched then.
std::shared_ptr<engine::DisplayObject> StoryScreen::layer(std::string_view name) const
{
    if (name == "portrait")
        return portrait;
    if (name == "picture")
        return picture;
    if (name == "choiceDarkness")
        return choiceDarkness;
    if (name == "brightness")
        return brightness;
    if (name == "alert")
        return alert;
    if (name == "darkness")
        return darkness;
    if (name == "ship")
        return ship;
    if (name == "overlay")
        return overlay;
    if (auto it = layers.find(name); it != layers.end())
        return it->second;
    return nullptr;
}

// Unlike layer(), this does not know the "overlay" field, which clear() removes itself. A name
// that matches nothing is ignored.
void StoryScreen::dropLayer(std::string_view name)
{
    // Generic because the fields point to different types. The object must leave the display
    // before the pointer is released, or it could no longer be reached here.
    auto drop = [](auto& field) {
        if (field)
            field->removeSelf();
        field.reset();
    };
    if (name == "portrait")
        drop(portrait);
    else if (name == "picture")
        drop(picture);
    else if (name == "choiceDarkness")
        drop(choiceDarkness);
    else if (name == "brightness")
        drop(brightness);
    else if (name == "alert")
        drop(alert);
    else if (name == "darkness")
        drop(darkness);
    else if (name == "ship")
        drop(ship);
    else if (auto it = layers.find(name); it != layers.end()) {
        if (it->second)
            it->second->removeSelf();
        layers.erase(it);
    }
}

void StoryScreen::makeView()
{
    auto& display = m_game.engine.display();
    frame = display.newContainer(*this, kFrameWidth, kViewHeight);
    frame->x = kSceneX;
    frame->y = kSceneY;
    // The view is 50 units wider than the frame, so when centred it has 25 hidden on each side and
    // can shake that far sideways before its edge shows.
    view = display.newContainer(*frame, kViewWidth, kViewHeight);
}

// The screen must already be owned by a shared_ptr, since shared_from_this throws otherwise; it
// cannot be called from a constructor.
void StoryScreen::makeTouchscreen(engine::Group& parent)
{
    auto& display = m_game.engine.display();
    touchscreen = display.newGroup(parent);
    std::weak_ptr<StoryScreen> weak = std::static_pointer_cast<StoryScreen>(shared_from_this());
    auto area = [&](float x, float y, float w, float h, const char* name) {
        auto rect = display.newRect(*touchscreen, x, y, w, h);
        rect->alpha = 0.01f;
        rect->name = name;
        // The screen owns these areas, so a strong pointer here would form a cycle and keep it
        // alive. Once the screen or its text is gone, the touch is reported as not handled.
        rect->addTouchListener([weak](const engine::TouchEvent& event) {
            auto self = weak.lock();
            return self && self->text && self->text->advance(event);
        });
        return rect;
    };
    const float centreY = display.contentCentreY();
    touchRect1 = area(display.contentCentreX(), core::kConsoleTop + 50 - 175, 700, 350, "touchRect1");
    // Positions are centres, hence the half width of 175: this area ends at x = 58 and the next
    // one begins at x = 455, leaving the buttons between them free.
    touchRect2 = area(58 - 175, centreY, 350, 400, "touchRect2");
    touchRect3 = area(455 + 175, centreY, 350, 400, "touchRect3");
}

void StoryScreen::hookButtons(core::ButtonRow* buttons, std::span<const std::string_view> group,
                              std::function<void(core::Game&, const std::string&)> tap)
{
    if (!buttons)
        return;
    for (std::string_view name : group)
        if (auto button = buttons->button(core::greyButton(name)))
            button->addTapListener([&game = m_game, tap, key = std::string(name)](const engine::TapEvent&) {
                tap(game, key);
                return true;
            });
    if (auto menu = buttons->button(core::colourButton("menu"))) {
        std::weak_ptr<StoryScreen> weak = std::static_pointer_cast<StoryScreen>(shared_from_this());
        core::Game& game = m_game;
        menuListener = menu->addTapListener([&game, weak](const engine::TapEvent&) {
            // A tap during a pause still counts as handled, though it does nothing.
            if (game.gfx.isPaused())
                return true;
            if (auto self = weak.lock(); self && game.gfx.console)
                game.gfx.console->menu(self.get());
            return true;
        });
        // Kept with menuListener so that clear() can take the listener off the right button.
        m_menuButton = menu;
    }
    buttons->light({"menu"});
}

void StoryScreen::dropCenteredText()
{
    if (centeredText)
        centeredText->removeSelf();
    centeredText.reset();
}

// Tapping "exit", "merch", "merch" previews exit, then merch, and returns true on the third tap.
// The key must not be empty, as it would match an empty selection and confirm at once.
bool StoryScreen::twoTapChoice(core::ButtonRow* buttons, std::span<const std::string_view> group,
                               const std::string& key, std::string& selected,
                               const std::function<std::optional<std::string>()>& preview)
{
    if (!m_game.data.temp.flags.choosing) {
        if (text)
            text->advance();
        return false;
    }
    dropCenteredText();
    if (key != selected) {
        previewChoice(buttons, group, key, preview());
        selected = key;
        return false;
    }
    // Emptied so that the next choice starts with a preview again.
    selected.clear();
    return true;
}

void StoryScreen::previewChoice(core::ButtonRow* buttons, std::span<const std::string_view> group,
                                const std::string& key, const std::optional<std::string>& preview)
{
    if (buttons) {
        std::vector<std::string> others;
        for (std::string_view name : group)
            if (name != key)
                others.emplace_back(name);
        buttons->dim(others);
        buttons->blink({key});
    }
    if (text)
        text->clear();
    // The old line must leave the display before the pointer is overwritten, or nothing here could
    // remove it later.
    dropCenteredText();
    if (preview)
        centeredText = m_game.gfx.centeredText(*preview);
}

void StoryScreen::clear()
{
    // The button belongs to the console and can outlive this screen, so its listener is removed by
    // hand; if the button is already gone, the lock fails and nothing is needed.
    if (auto menu = m_menuButton.lock())
        menu->removeListener(menuListener);
    m_menuButton.reset();
    menuListener = 0;
    if (touchscreen)
        touchscreen->removeSelf();
    touchscreen.reset();
    touchRect1.reset();
    touchRect2.reset();
    touchRect3.reset();
    dropCenteredText();
    timers.cancelAll(); // first: nothing may touch what is removed below
    transitions.cancelAll();
    sounds.disposeAll();
    if (text)
        text->destroy();
    text.reset();
    // Some layers live outside the screen's own group (the brightness in the console group).
    for (const char* name : {"portrait", "picture", "choiceDarkness", "brightness", "alert", "darkness", "ship"})
        dropLayer(name);
    // Removed in place and cleared afterwards, since dropLayer would erase the entry the loop
    // stands on.
    for (auto& [name, object] : layers)
        if (object)
            object->removeSelf();
    layers.clear();
    // The containers go after the layers, and the view before the frame that holds it.
    if (overlay)
        overlay->removeSelf();
    overlay.reset();
    if (view)
        view->removeSelf();
    view.reset();
    if (frame)
        frame->removeSelf();
    frame.reset();
    vars = {};
    core::Screen::clear();
}

core::Suspended StoryScreen::suspend()
{
    core::Suspended paused = core::Screen::suspend();
    if (text) {
        // The text object keeps its steps in its own registry, which the base suspend does not
        // pause here. Their handles join the returned list, so one list covers both.
        auto steps = text->timers.pauseAll();
        paused.timers.insert(paused.timers.end(), steps.begin(), steps.end());
    }
    return paused;
}

core::MenuParts StoryScreen::menuParts()
{
    core::MenuParts parts;
    holdForMenu(parts, text);
    parts.centeredText = centeredText;
    return parts;
}

StoryScreen* storyScreenOf(TextObject& text)
{
    // The cast gives null for an expired target as well as for another kind of screen. The result
    // does not own the screen, so it is valid only while something else keeps the screen alive.
    return dynamic_cast<StoryScreen*>(text.target.lock().get());
}

} // namespace story
