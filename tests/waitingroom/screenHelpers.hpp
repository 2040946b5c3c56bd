#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/display/group.hpp"
#include "engine/engine.hpp"

namespace roomtest {

/// The first visible object of that name under the group, depth first; null when there is none.
inline std::shared_ptr<engine::DisplayObject> findVisible(const engine::Group& group, const std::string& name)
{
    for (const auto& child : group.children()) {
        if (!child->isVisible)
            continue;
        if (child->name == name)
            return child;
        if (child->isGroup())
            if (auto found = findVisible(static_cast<const engine::Group&>(*child), name))
                return found;
    }
    return nullptr;
}

/// Queues a tap on the named object at the centre of its bounds through the engine's input, as the autoplay
/// bot does; the next frame delivers it. False when no such object is shown.
inline bool injectTapOn(engine::Engine& engine, const std::string& name)
{
    auto object = findVisible(engine.display().stage(), name);
    if (!object)
        return false;
    auto box = object->contentBounds();
    engine.input().injectTap({(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2});
    return true;
}

/// The base names of the sounds playing on channels 3 to 32 ("clickOff" for audio/clickOff.mp3).
inline std::vector<std::string> effectsPlaying(engine::Engine& engine)
{
    std::vector<std::string> names;
    for (int channel = 3; channel <= 32; ++channel)
        if (engine.audio().isPlaying(channel))
            if (auto sound = engine.audio().soundOn(channel))
                names.push_back(std::filesystem::path(sound->path()).stem().string());
    return names;
}

/// Saves the frame as a PNG under the build tree's screenshots folder, for a person to look at.
inline void shoot(engine::Engine& engine, const std::string& name)
{
    auto dir = std::filesystem::path(VANTOREL_RESOURCES).parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    engine.screenshot(dir / (name + ".png"));
}

} // namespace roomtest
