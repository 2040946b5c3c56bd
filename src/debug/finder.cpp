/*
 * Searches the overlay and the stage for objects by name, and works out which of them show and
 * where a tap would reach them. Lookups start from walkDisplay(), which visits front to back, so
 * the first match is the frontmost one. find() goes on to reachablePoint(), which tries points
 * against the input's hit lists, while shown(), shownNames() and shownCount() go by shownAlpha()
 * and ignore what lies in front. Nothing is cached, so an answer holds only for the display as it
 * is at the call.
 */
#include "debug/finder.hpp"

#include <algorithm>
#include <functional>

#include "core/crew.hpp"
#include "engine/display/display.hpp"
#include "engine/input/input.hpp"

namespace debug {

namespace {

using ObjectPtr = std::shared_ptr<engine::DisplayObject>;

// Every object of the stage and the overlay, front to back (children before their group, as hits come).
void walk(const ObjectPtr& object, const std::function<void(const ObjectPtr&)>& visit)
{
    if (object->isGroup()) {
        const auto children = static_cast<const engine::Group&>(*object).children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            walk(*it, visit);
    }
    visit(object);
}

void walkDisplay(engine::Display& display, const std::function<void(const ObjectPtr&)>& visit)
{
    // The overlay comes first because it lies in front of the stage. The two roots themselves are
    // not visited, only what is in them.
    for (engine::Group* root : {&display.overlay(), &display.stage()}) {
        const auto children = root->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            walk(*it, visit);
    }
}

bool isWithin(const engine::DisplayObject* object, const engine::DisplayObject* root)
{
    for (const engine::DisplayObject* o = object; o; o = o->parent())
        if (o == root)
            return true;
    return false;
}

bool listens(const engine::DisplayObject& object)
{
    return object.hasTouchListeners() || object.hasTapListeners();
}

// The grey half "x_bw" of a console button lies under its colour half "x_cr".
bool isColourHalfOf(const engine::DisplayObject& over, const engine::DisplayObject& object)
{
    const std::string& name = object.name;
    // For a name shorter than the suffix this unsigned difference wraps around; the size test
    // comes first in the && chain, so substr() is never given such a value.
    const std::size_t stem = name.size() - core::kGreyHalf.size();
    return name.size() > core::kGreyHalf.size() && name.ends_with(core::kGreyHalf) &&
           over.name == core::colourButton(std::string_view(name).substr(0, stem));
}

} // namespace

float shownAlpha(const engine::DisplayObject& object)
{
    // Alphas multiply up the tree: 0.5 inside a group at 0.5 gives 0.25, and one hidden parent
    // makes the whole product 0.
    float alpha = object.isVisible ? object.alpha : 0.0f;
    for (const engine::DisplayObject* p = object.parent(); p && alpha > 0; p = p->parent())
        alpha *= p->isVisible ? p->alpha : 0.0f;
    return alpha;
}

std::vector<ObjectPtr> Finder::named(std::string_view name) const
{
    std::vector<ObjectPtr> found;
    walkDisplay(m_display, [&](const ObjectPtr& o) {
        if (o->name == name)
            found.push_back(o);
    });
    return found;
}

std::optional<engine::Point> Finder::reachablePoint(const ObjectPtr& object) const
{
    if (!object->isTouchable())
        return std::nullopt;
    const engine::Bounds box = object->contentBounds();
    if (box.isEmpty())
        return std::nullopt;
    // The centre first, then a grid over the box: a button half hidden by a panel is still tapped where
    // it shows.
    std::vector<engine::Point> points{box.centre()};
    // Quarter points, three each way: a box 100 units wide is tried at 25, 50 and 75.
    constexpr int kSteps = 4;
    for (int i = 1; i < kSteps; ++i)
        for (int j = 1; j < kSteps; ++j)
            points.push_back({box.xMin + box.width() * float(i) / kSteps, box.yMin + box.height() * float(j) / kSteps});
    for (const engine::Point p : points) {
        for (const ObjectPtr& hit : m_input.hitList(p)) {
            // Hits come front to back. One on the object or on something inside it settles this
            // point, one that listens for nothing is passed over, and a listener outside the
            // object sends the search to the next point.
            if (isWithin(hit.get(), object.get()))
                return p;
            if (listens(*hit) && !isColourHalfOf(*hit, *object))
                break; // something in front takes the touch here
        }
    }
    return std::nullopt;
}

std::optional<Tappable> Finder::find(std::string_view name) const
{
    for (const ObjectPtr& object : named(name))
        if (const auto point = reachablePoint(object))
            return Tappable{object, *point};
    return std::nullopt;
}

bool Finder::shown(std::string_view name, float minAlpha) const
{
    const auto objects = named(name);
    return std::any_of(objects.begin(), objects.end(), [&](const ObjectPtr& o) {
        const float alpha = shownAlpha(*o);
        // The test against 0 keeps hidden objects out even when minAlpha is 0.
        return alpha > 0 && alpha >= minAlpha;
    });
}

std::vector<std::string> Finder::shownNames() const
{
    std::vector<std::string> names;
    walkDisplay(m_display, [&](const ObjectPtr& o) {
        if (!o->name.empty() && shownAlpha(*o) > 0 && std::find(names.begin(), names.end(), o->name) == names.end())
            names.push_back(o->name);
    });
    return names;
}

std::size_t Finder::shownCount() const
{
    std::size_t count = 0;
    walkDisplay(m_display, [&](const ObjectPtr& o) { count += shownAlpha(*o) > 0 ? 1 : 0; });
    return count;
}

} // namespace debug
