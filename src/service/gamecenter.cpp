#include "service/gamecenter.hpp"

#include <string>
#include <vector>

#include "core/game.hpp"
#include "progression/context.hpp"
#include "service/achievements.hpp"

namespace service {

bool followsIos(std::string_view platformName)
{
    return platformName != "Android";
}

Gamecenter::Gamecenter(core::Data& data, std::unique_ptr<GameService> backend, Setup setup)
    : m_data(data), m_backend(std::move(backend)), m_setup(std::move(setup))
{
}

bool Gamecenter::signedIn() const
{
    return m_data.temp.loggedIntoGamecenter;
}

void Gamecenter::signIn()
{
    if ((m_setup.store != "apple" && m_setup.store != "google") || !m_backend)
        return;
    core::Data* data = &m_data;
    m_backend->initialize([data](bool signedIn) {
        if (signedIn)
            data->temp.loggedIntoGamecenter = true;
    });
}

void Gamecenter::initialize()
{
    if (m_setup.store == "apple")
        signIn();
}

void Gamecenter::open(ServiceScreen screen)
{
    if (signedIn())
        m_backend->show(screen);
    else
        signIn();
}

void Gamecenter::leaderboards()
{
    open(ServiceScreen::leaderboards);
}

void Gamecenter::achievements()
{
    open(ServiceScreen::achievements);
}

void Gamecenter::updateScore(std::string_view leaderboard, std::optional<double> value)
{
    std::string identifier(leaderboard);
    if (m_setup.platformName == "Android") {
        auto found = m_setup.googleLeaderboards.find(leaderboard);
        identifier = found == m_setup.googleLeaderboards.end() ? std::string() : found->second;
    }
    if (!signedIn() || identifier.empty() || !value)
        return;
    m_backend->reportScore(identifier, *value);
}

void Gamecenter::record(const AchievementAnswer& answer)
{
    if (answer.identifier.empty())
        return;
    nlohmann::json& state = m_data.state;
    if (!state.is_object())
        return;
    nlohmann::json& recorded = state["achievements"];
    if (!recorded.is_object())
        recorded = nlohmann::json::object();
    recorded[answer.identifier] = answer.completed || answer.percent >= 100;
}

void Gamecenter::unlockAchievements()
{
    if (!signedIn())
        return;
    const auto list = m_data.hard.achievements.find(m_setup.store);
    if (list == m_data.hard.achievements.end() || list->second.empty())
        return;
    for (const AchievementReport& report : evaluateAchievements(m_data.state, list->second)) {
        std::optional<double> percent;
        if (report.percent)
            percent = *report.percent;
        m_backend->reportAchievement(report.identifier, percent, true,
                                     [this](const AchievementAnswer& answer) { record(answer); });
    }
}

void Gamecenter::checkAchievements()
{
    if (!signedIn())
        return;
    m_backend->loadAchievements([this](const std::vector<AchievementAnswer>& answers) {
        for (const AchievementAnswer& answer : answers)
            record(answer);
    });
}

void Gamecenter::resetAchievements()
{
    if (signedIn())
        m_backend->resetAchievements();
}

void Gamecenter::unlockAllAchievements()
{
    if (!signedIn())
        return;
    const auto list = m_data.hard.achievements.find(m_setup.store);
    if (list == m_data.hard.achievements.end())
        return;
    for (const std::string& identifier : list->second) {
        m_backend->reportAchievement(identifier, 100.0, true, [this](const AchievementAnswer& answer) {
            record(answer);
            if (answer.completed || answer.percent >= 100)
                progression::printInfo(m_data, "Achievement " + answer.identifier + " unlocked.");
        });
    }
}

namespace gamecenter {

void unlockAchievements(core::Game& game)
{
    if (game.gamecenter)
        game.gamecenter->unlockAchievements();
}

void checkAchievements(core::Game& game)
{
    if (game.gamecenter)
        game.gamecenter->checkAchievements();
}

void updateScore(core::Game& game, std::string_view leaderboard, std::optional<double> value)
{
    if (game.gamecenter)
        game.gamecenter->updateScore(leaderboard, value);
}

void leaderboards(core::Game& game)
{
    if (game.gamecenter)
        game.gamecenter->leaderboards();
}

void achievements(core::Game& game)
{
    if (game.gamecenter)
        game.gamecenter->achievements();
}

} // namespace gamecenter

} // namespace service
