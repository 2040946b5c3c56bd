#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the game needs of the platform's game service. Every answer arrives later, on the game's one
// thread, as a real service's would; several reports may be outstanding at once.
namespace service {

// The service's view of one achievement.
struct AchievementAnswer
{
    std::string identifier;
    bool completed = false;
    double percent = 0;
};

// The service's own screens.
enum class ServiceScreen { leaderboards, achievements };

class GameService
{
  public:
    using SignedIn = std::function<void(bool signedIn)>;
    using Answer = std::function<void(const AchievementAnswer&)>;
    using Answers = std::function<void(const std::vector<AchievementAnswer>&)>;

    virtual ~GameService() = default;

    // Signs the player in; `done` learns whether a player is signed in.
    virtual void initialize(SignedIn done) = 0;
    virtual void show(ServiceScreen screen) = 0;
    // A high score for a leaderboard; the service keeps the best.
    virtual void reportScore(std::string_view leaderboard, double value) = 0;
    // Progress of an achievement (no percent: complete). The service keeps the highest progress.
    virtual void reportAchievement(std::string_view identifier, std::optional<double> percent, bool showBanner,
                                   Answer answer) = 0;
    virtual void loadAchievements(Answers answers) = 0;
    virtual void resetAchievements() = 0;
};

} // namespace service
