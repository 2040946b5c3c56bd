#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "service/gameService.hpp"

namespace core {
struct Data;
struct Game;
} // namespace core
namespace engine::platform {
struct SystemInfo;
}

// The module `gamecenter`: signs the player in to the platform's game service, opens its screens,
// reports high scores and evaluates the achievement rules against the save. Nothing in the game depends
// on the service: while nobody is signed in every report is skipped without a word.
namespace service {

struct AchievementAnswer;

// Which branch of the game-service code a platform takes. Desktop builds have a game service of their
// own that behaves like Game Center, so they follow the iOS branch: the title's `gamecenter` button,
// the menu's `GameCenter` icon and the waiting room's score reports. Only Android differs.
bool followsIos(std::string_view platformName);

class Gamecenter {
public:
    struct Setup {
        std::string store;        // "apple", "google" or anything else (no service)
        std::string platformName; // "Android" maps leaderboard names to the Google identifiers
        // Leaderboard name to its Google identifier ("zizizOzodCombo" -> "CgkI..."); Android only.
        std::map<std::string, std::string, std::less<>> googleLeaderboards;
    };

    // `data` outlives this object (both are the game's members); the backend answers on later frames.
    Gamecenter(core::Data& data, std::unique_ptr<GameService> backend, Setup setup);

    // Apple store builds sign in when the application starts; Google ones wait for the first tap.
    void initialize();
    // Signed in: the service's screen; otherwise the sign-in starts and the next tap opens it.
    void leaderboards();
    void achievements();
    // A high score; a missing value is not reported.
    void updateScore(std::string_view leaderboard, std::optional<double> value);
    // Evaluates every achievement rule and reports what holds.
    void unlockAchievements();
    // Reloads the achievement record from the service.
    void checkAchievements();
    // Asks the service to reset; the save's record stays, so what it holds as complete is not reported again.
    void resetAchievements();
    // Reports every achievement complete (the debug panel).
    void unlockAllAchievements();

    bool signedIn() const;
    GameService& backend() { return *m_backend; }

private:
    void signIn();
    void open(ServiceScreen screen);
    void record(const AchievementAnswer& answer);

    core::Data& m_data;
    std::unique_ptr<GameService> m_backend;
    Setup m_setup;
};

// Makes the game's service module over the desktop's own service (achievement and leaderboard screens
// drawn in-game), keeps it in `game.gamecenter` and signs in, as the application starts. The store
// target and platform name come from the system: the desktop reports the "apple" store.
void newGamecenter(core::Game& game, const engine::platform::SystemInfo& system);

// Free functions over the game's service, for callers that may run without one (tests).
namespace gamecenter {
void unlockAchievements(core::Game& game);
void checkAchievements(core::Game& game);
void updateScore(core::Game& game, std::string_view leaderboard, std::optional<double> value);
void leaderboards(core::Game& game);
void achievements(core::Game& game);
} // namespace gamecenter

} // namespace service
