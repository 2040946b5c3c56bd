#include "story/storyScreen.hpp"

#include "core/game.hpp"
#include "story/text.hpp"

namespace story {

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

void StoryScreen::dropLayer(std::string_view name)
{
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

void StoryScreen::clear()
{
    timers.cancelAll(); // first: nothing may touch what is removed below
    transitions.cancelAll();
    sounds.disposeAll();
    if (text)
        text->destroy();
    text.reset();
    // Some layers live outside the screen's own group (the brightness in the console group).
    for (const char* name : {"portrait", "picture", "choiceDarkness", "brightness", "alert", "darkness", "ship"})
        dropLayer(name);
    for (auto& [name, object] : layers)
        if (object)
            object->removeSelf();
    layers.clear();
    if (overlay)
        overlay->removeSelf();
    overlay.reset();
    if (view)
        view->removeSelf();
    view.reset();
    vars = {};
    core::Screen::clear();
}

core::Suspended StoryScreen::suspend()
{
    core::Suspended paused = core::Screen::suspend();
    if (text) {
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
    return dynamic_cast<StoryScreen*>(text.target.lock().get());
}

} // namespace story
