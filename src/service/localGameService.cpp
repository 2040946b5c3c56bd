/*
 * Keeps scores and achievement progress in two maps that change at once, while answers, handler
 * calls and the file write wait for a timer. A report updates its map, marks the file as due
 * through changed, and schedules its answer through later. The file is read once in the
 * constructor; a pending write that the timer has not reached is done by the destructor.
 */
#include "service/localGameService.hpp"

#include <algorithm>
#include <ctime>

#include "engine/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/timer.hpp"

namespace service {

using nlohmann::json;

LocalGameService::LocalGameService(std::filesystem::path file, engine::Timers& timers, engine::Log& log,
                                   std::function<std::int64_t()> now)
    : m_file(std::move(file)), m_timers(timers), m_log(log)
{
    // Without a clock from the caller the system time is used.
    load(now ? now() : static_cast<std::int64_t>(std::time(nullptr)));
}

LocalGameService::~LocalGameService()
{
    // The timer's own write can no longer run once this object is gone, so changes of the last few
    // frames would be lost without this.
    if (m_storePending)
        store();
}

void LocalGameService::later(std::function<void()> answer)
{
    // The timers may outlive this service. The weak pointer expires with it, so a late callback
    // returns before it touches a captured this.
    std::weak_ptr<int> alive = m_alive;
    m_timers.after(kAnswerDelay, [alive, answer = std::move(answer)] {
        if (!alive.expired())
            answer();
    });
}

void LocalGameService::initialize(SignedIn done)
{
    if (done)
        later([done] { done(true); });
}

void LocalGameService::show(ServiceScreen screen)
{
    if (m_screenHandler)
        later([this, screen] { m_screenHandler(screen); });
}

void LocalGameService::reportScore(std::string_view leaderboard, double value)
{
    // A first score is stored whatever its value. After that only a better one counts: with 120
    // stored, 100 or another 120 changes nothing and causes no write, and 150 replaces it.
    auto [entry, added] = m_scores.try_emplace(std::string(leaderboard), value);
    if (!added && value <= entry->second)
        return;
    entry->second = value;
    changed();
}

void LocalGameService::reportAchievement(std::string_view identifier, std::optional<double> percent, bool showBanner,
                                         Answer answer)
{
    Progress& progress = m_achievements[std::string(identifier)];
    // Read before the update, so that the banner shows on the step to complete and not on repeated
    // reports.
    const bool wasCompleted = progress.completed;
    // Progress never goes down: with 60 stored, a report of 40 leaves 60, 120 is cut to 100, and
    // no percent counts as 100.
    progress.percent = std::clamp(std::max(progress.percent, percent.value_or(100)), 0.0, 100.0);
    progress.completed = progress.percent >= 100;
    changed();

    // The reply holds the values of this moment, so a second report before the delay ends does not
    // alter the first answer.
    const AchievementAnswer reply{std::string(identifier), progress.completed, progress.percent};
    const bool banner = showBanner && progress.completed && !wasCompleted && m_bannerHandler;
    later([this, reply, banner, answer = std::move(answer)] {
        if (banner)
            m_bannerHandler(reply.identifier);
        if (answer)
            answer(reply);
    });
}

void LocalGameService::loadAchievements(Answers answers)
{
    if (!answers)
        return;
    // A copy is sent, so changes made during the delay do not show in it. With no progress stored,
    // the caller still gets an answer, an empty list.
    std::vector<AchievementAnswer> all;
    for (const auto& [identifier, progress] : m_achievements)
        all.push_back({identifier, progress.completed, progress.percent});
    later([all = std::move(all), answers = std::move(answers)] { answers(all); });
}

void LocalGameService::resetAchievements()
{
    // Leaderboard scores stay. With the entries gone, an achievement can complete again and show
    // its banner again.
    m_achievements.clear();
    changed();
}

std::optional<double> LocalGameService::bestScore(std::string_view leaderboard) const
{
    auto found = m_scores.find(leaderboard);
    return found == m_scores.end() ? std::nullopt : std::optional<double>(found->second);
}

void LocalGameService::load(std::int64_t moment)
{
    const auto document = engine::platform::readPlayerTable(m_file, moment, m_log, "GAMESERVICE");
    if (!document)
        return;
    if (auto found = document->find("achievements"); found != document->end() && found->is_object()) {
        for (const auto& [identifier, entry] : found->items()) {
            if (!entry.is_object())
                continue;
            // Fetched as JSON rather than as a number, because asking for a number throws when the
            // file holds another type; such a value counts as 0.
            const auto percent = entry.value("percent", json(0));
            Progress progress;
            progress.percent = percent.is_number() ? std::clamp(percent.get<double>(), 0.0, 100.0) : 0.0;
            progress.completed = progress.percent >= 100 || entry.value("completed", json(false)) == true;
            m_achievements[identifier] = progress;
        }
    }
    if (auto found = document->find("leaderboards"); found != document->end() && found->is_object()) {
        for (const auto& [name, best] : found->items()) {
            if (best.is_number())
                m_scores[name] = best.get<double>();
        }
    }
}

// Reports come in bursts (every achievement rule at once); one write follows the burst.
void LocalGameService::changed()
{
    // The first change starts the timer and later ones find the flag set. The write reads the maps
    // when it runs, so it covers them all.
    if (m_storePending)
        return;
    m_storePending = true;
    later([this] { store(); });
}

void LocalGameService::store()
{
    // Cleared first, so the next change schedules a new write. Both sections are written even when
    // empty.
    m_storePending = false;
    json document = {{"achievements", json::object()}, {"leaderboards", json::object()}};
    for (const auto& [identifier, progress] : m_achievements)
        document["achievements"][identifier] = {{"percent", progress.percent}, {"completed", progress.completed}};
    for (const auto& [name, best] : m_scores)
        document["leaderboards"][name] = best;
    engine::platform::writeJsonAtomic(m_file, document, m_log, "GAMESERVICE", 2);
}

} // namespace service
