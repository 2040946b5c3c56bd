/*
 * Tears a screen down or pauses it through its three registries, and resumes exactly the handles
 * that a pause returned.
 */
#include "core/screen.hpp"

namespace core {

void Suspended::resume()
{
    engine::resumeAll(timers);
    engine::resumeAll(transitions);
    engine::resumeAll(sounds);
}

void Screen::clear()
{
    timers.cancelAll();
    transitions.cancelAll();
    sounds.disposeAll();
    removeAll();
    removeSelf();
}

Suspended Screen::suspend()
{
    return {timers.pauseAll(), transitions.pauseAll(), sounds.pauseAll()};
}

} // namespace core
