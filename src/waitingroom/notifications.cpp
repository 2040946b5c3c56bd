/*
 * Turns the story flags of the state into three scheduled notifications for the end of a wait.
 * createNotification draws the messages through notificationMessages, clears what was scheduled
 * before, lets planNotifications fix the times, texts and sounds, hands the result to the engine
 * and saves the state.
 */
#include "waitingroom/notifications.hpp"

#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/utility.hpp"
#include "engine/engine.hpp"
#include "engine/platform/notifications.hpp"

namespace waitingroom {

using core::Json;

std::vector<std::string> notificationMessages(const std::map<std::string, std::vector<std::string>>& table,
                                              const Json& state, const PickFn& pick)
{
    std::vector<std::string> messages;
    // The messages follow the map's key order, so the sorting of the flag names decides which text
    // each notification gets. `pick` draws from 1 to the list's size, hence the minus one.
    for (const auto& [flagName, texts] : table)
        if (!texts.empty() && core::flag(state, flagName))
            messages.push_back(texts[static_cast<std::size_t>(pick(1, static_cast<int>(texts.size())) - 1)]);
    // Keeps the result from being empty, which planNotifications would answer with no plan at all.
    if (messages.empty())
        messages.emplace_back(kAutomatedNotification);
    return messages;
}

std::vector<PlannedNotification> planNotifications(std::int64_t realTime, const std::vector<std::string>& messages,
                                                   const engine::WallClock& clock)
{
    std::vector<PlannedNotification> planned;
    if (messages.empty())
        return planned;
    std::size_t cursor = 0; // the first message; moved on before each use
    for (std::int64_t offset : {0, 7200, 86400}) {
        cursor = (cursor + 1) % messages.size();
        std::int64_t at = realTime + offset;
        int hour = clock.local(at).hour;
        planned.push_back({at, messages[cursor], hour >= 8 && hour <= 22 ? "fileUnlock.wav" : "audio/silence.wav"});
    }
    return planned;
}

void createNotification(core::Game& game)
{
    engine::Engine& engine = game.engine;
    Json& state = game.data.state;
    std::int64_t now = engine.wallClock().now();
    std::int64_t realTime = core::integer(core::episode(state), "realTime");
    // A wait ending exactly now gets past this: the old notifications are cancelled and the state
    // saved, but none is scheduled.
    if (realTime < now)
        return;
    auto messages = notificationMessages(game.data.hard.notifications, state, utility::picker(engine.random()));
    auto& notifications = engine.notifications();
    const auto oneWrite = notifications.batch();
    notifications.setBadge(0);
    notifications.cancelAll();
    if (realTime > now)
        for (const auto& planned : planNotifications(realTime, messages, engine.wallClock()))
            notifications.scheduleUtc(engine.wallClock().utc(planned.at), planned.alert, 1, planned.sound,
                                      Json{{"dummy", true}});
    game.data.saveState();
}

} // namespace waitingroom
