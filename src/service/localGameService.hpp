#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "service/gameService.hpp"

namespace engine {
class Log;
class Timers;
} // namespace engine

// The desktop's game service: a service of our own that keeps the player's achievement progress and
// the best leaderboard scores in the documents directory (gameservice.json, written atomically). The
// player is always signed in. Answers come on a later frame through the engine's timers, so callers
// meet the same order of events as with a remote service.
namespace service {

class LocalGameService final : public GameService
{
  public:
    // Delay of every answer, in ms of the frame clock: a few frames, as a remote service would answer.
    static constexpr double kAnswerDelay = 50;

    struct Progress
    {
        double percent = 0;
        bool completed = false;
    };

    // `file` is read now (a missing one starts empty; a damaged one is kept aside as
    // gameservice.corrupt-<moment>.json, `now` naming the moment, and starts empty) and rewritten with the
    // answers to a change, once for all the reports of a frame; the destructor writes what is still pending.
    LocalGameService(std::filesystem::path file, engine::Timers& timers, engine::Log& log,
                     std::function<std::int64_t()> now = {});
    ~LocalGameService() override;
    LocalGameService(const LocalGameService&) = delete;
    LocalGameService& operator=(const LocalGameService&) = delete;

    void initialize(SignedIn done) override;
    void show(ServiceScreen screen) override;
    void reportScore(std::string_view leaderboard, double value) override;
    void reportAchievement(std::string_view identifier, std::optional<double> percent, bool showBanner,
                           Answer answer) override;
    void loadAchievements(Answers answers) override;
    void resetAchievements() override;

    // What the overlays list.
    const std::map<std::string, Progress>& achievements() const { return m_achievements; }
    std::optional<double> bestScore(std::string_view leaderboard) const;

    // The in-game screens: called when the game asks for the service's own screens.
    void setScreenHandler(std::function<void(ServiceScreen)> handler) { m_screenHandler = std::move(handler); }
    // The completion banner: called once when an achievement reported with a banner first completes.
    void setBannerHandler(std::function<void(const std::string& identifier)> handler)
    {
        m_bannerHandler = std::move(handler);
    }

  private:
    void later(std::function<void()> answer);
    void load(std::int64_t moment);
    void changed();
    void store();

    std::filesystem::path m_file;
    engine::Timers& m_timers;
    engine::Log& m_log;
    std::map<std::string, Progress> m_achievements;
    std::map<std::string, double, std::less<>> m_scores;
    std::function<void(ServiceScreen)> m_screenHandler;
    std::function<void(const std::string&)> m_bannerHandler;
    bool m_storePending = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0); // answers due after destruction are dropped
};

} // namespace service
