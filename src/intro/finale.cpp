/*
 * Builds the closing phone scene and drives its one interaction. When messages are shown, a touch
 * area is laid over the first message body, and a touch ending inside it starts a chain of console
 * effects. Each effect starts the next from its completion callback, ending in the minigame.
 */
#include "intro/finale.hpp"

#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/engine.hpp"
#include "intro/titles.hpp"

namespace intro {

std::shared_ptr<Intro> finale(core::Game& game)
{
    auto phone = std::make_shared<FinalePhone>(game);
    phone->mount();
    phone->init();
    return phone;
}

std::string FinalePhone::statusTime() const
{
    // A missing setting counts as 1, giving "8:02 AM"; only 2 gives "08:02".
    return core::integer(phoneState(), "settingTime", 1) == 2 ? "08:02" : "8:02 AM";
}

void FinalePhone::messagesShown(AppScreen& app, const std::vector<std::shared_ptr<engine::Image>>& bodies)
{
    // Calling front() on an empty vector is undefined, so this must come first.
    if (bodies.empty())
        return;
    std::weak_ptr<engine::Image> first = bodies.front();
    auto area = hiddenArea(app, bodies.front()->x + 72, bodies.front()->y + 200, 125, 67.5f);
    area->name = "attachment";
    // Held weakly, since a listener owning its own area would keep it alive.
    std::weak_ptr<engine::Rect> weakArea = area;
    area->addTouchListener([this, first, weakArea](const engine::TouchEvent& event) {
        auto body = first.lock();
        auto self = weakArea.lock();
        if (event.phase == engine::Phase::ended && body && self && body->isVisible && self->hitTest({event.x, event.y}))
            doAttachment();
        return true;
    });
}

void FinalePhone::doAttachment()
{
    if (m_opened)
        return;
    // Set before the chain starts, so a second tap cannot start another.
    m_opened = true;
    core::Game& g = game();
    g.data.temp.flags.suspended = false;
    if (!g.gfx.console)
        return;
    // The callbacks capture the game, not this phone, and check the console again at each step.
    g.gfx.console->fourStatic([&g] {
        if (!g.gfx.console)
            return;
        // The roll marks season 3 finished as it starts; six seconds after it ends, the waiting room.
        g.gfx.console->finalCredits([&g] {
            if (!g.gfx.console)
                return;
            g.gfx.console->staticTransition(
                1000,
                [&g] {
                    if (g.gfx.console)
                        g.gfx.console->minigame();
                },
                false, "", true);
        });
    });
}

} // namespace intro
