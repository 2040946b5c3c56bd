#pragma once

// The one way tests move time on an engine: its own frames, in its own order, on the virtual clock.

#include <algorithm>

#include "engine/engine.hpp"

namespace testsupport {

// Runs the engine's frames (input, timers due, tweens, the physics step and its contacts, audio,
// notifications, sprite animation, enterFrame listeners, and drawing when the engine draws headless
// frames) 1/60 s apiece until exactly `ms` of frame time have passed: the last frame is shortened to land
// on the moment, so a test can stand just before or just after a deadline.
inline void runFrames(engine::Engine& engine, engine::Millis ms)
{
    const engine::Millis end = engine.now() + ms;
    // The last frame takes exactly what is left, however little, so the clock ends on `end` itself.
    while (engine.now() < end && !engine.quitRequested())
        engine.runFrame(std::min(engine::kFrameMs, end - engine.now()));
}

// The same without drawing, whatever the engine does otherwise: long waits stay quick.
inline void runFramesUndrawn(engine::Engine& engine, engine::Millis ms)
{
    const bool drawing = engine.headlessDrawing();
    engine.setHeadlessDrawing(false);
    runFrames(engine, ms);
    engine.setHeadlessDrawing(drawing);
}

} // namespace testsupport
