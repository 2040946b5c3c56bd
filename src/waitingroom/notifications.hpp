#pragma once

// The three local notifications that call the player back at the end of a wait: which messages they
// carry, when they fire and with which sound.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "waitingroom/chatter.hpp"

namespace core {
struct Game;
}
namespace engine {
class WallClock;
}

namespace waitingroom {

// Said when no story flag of the constant table `notifications` is set.
inline constexpr const char* kAutomatedNotification = "Bzzt, issuing automated notification. -RURIZU";

// One text, chosen at random, of each list whose flag is set in the state; the automated one when none is.
std::vector<std::string> notificationMessages(const std::map<std::string, std::vector<std::string>>& table,
                                              const nlohmann::json& state, const PickFn& pick);

struct PlannedNotification
{
    std::int64_t at = 0; // firing moment, seconds since the epoch
    std::string alert;
    std::string sound;
};

// The three notifications of a wait ending at `realTime`: then, two hours and a day later. Their texts come
// from a cursor that starts at the first message and moves on before each use (messages 2, 3, 4 of four;
// 2, 1, 2 of two). They chime only when they fire between 8:00 and 22:59 local time; otherwise silence.
std::vector<PlannedNotification> planNotifications(std::int64_t realTime, const std::vector<std::string>& messages,
                                                   const engine::WallClock& clock);

// `createNotification`: once `realTime` has passed nothing is touched. Otherwise the badge goes to 0,
// every scheduled notification is cancelled and, while `realTime` is ahead, the three are scheduled (in
// UTC calendar time, badge 1, custom data {"dummy": true}); then the state is saved.
void createNotification(core::Game& game);

} // namespace waitingroom
