/*
 * Passes the game's requests to a game service backend once the signed-in flag in the shared data
 * is set; the answers come back later through callbacks. A request for a service screen before
 * then starts the sign-in instead, while reports are dropped. Achievement answers end in record,
 * which keeps true or false for each identifier in the save. newGamecenter connects the desktop
 * service with its screens and banner, and the free functions at the end forward to the module it
 * stores.
 */
#include "service/gamecenter.hpp"

#include <string>
#include <vector>

#include "core/game.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/platform.hpp"
#include "progression/context.hpp"
#include "service/achievements.hpp"
#include "service/localGameService.hpp"
#include "service/serviceScreens.hpp"

namespace service {

bool followsIos(std::string_view platformName)
{
    return platformName != "Android";
}

Gamecenter::Gamecenter(core::Data& data, std::unique_ptr<GameService> backend, Setup setup)
    : m_data(data), m_backend(std::move(backend)), m_setup(std::move(setup))
{
}

// The flag lives in the shared data, not in this object, and nothing in this class sets it back to
// false.
bool Gamecenter::signedIn() const
{
    return m_data.temp.loggedIntoGamecenter;
}

void Gamecenter::signIn()
{
    if ((m_setup.store != "apple" && m_setup.store != "google") || !m_backend)
        return;
    // The answer needs no more than the flag, so the callback captures the data and not this. A
    // refused sign-in leaves the flag alone, and the next tap can try again.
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
    // Elsewhere than on Android the leaderboard's name is the identifier itself. On Android a name
    // without a mapping becomes an empty identifier, which the test below drops like a missing
    // value.
    std::string identifier(leaderboard);
    if (m_setup.platformName == "Android") {
        auto found = m_setup.googleLeaderboards.find(leaderboard);
        identifier = found == m_setup.googleLeaderboards.end() ? std::string() : found->second;
    }
    if (!signedIn() || identifier.empty() || !value)
        return;
    m_backend->reportScore(identifier, *value);
}

// Each answer overwrites what was recorded under its identifier: 40 percent writes false, and 100
// percent writes true even without the completed flag.
void Gamecenter::record(const AchievementAnswer& answer)
{
    if (answer.identifier.empty())
        return;
    nlohmann::json& state = m_data.state;
    if (!state.is_object())
        return;
    // Indexing adds a null entry when the save has no record yet; that, or a value of another
    // type, becomes an empty object before the write.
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
        // A report without a percent stays an empty optional, which the service takes as complete;
        // a 0 here would mean no progress.
        std::optional<double> percent;
        if (report.percent)
            percent = *report.percent;
        // The callback uses this object on a later frame. The backend is owned here, and
        // LocalGameService drops answers that fall due after its destruction.
        m_backend->reportAchievement(report.identifier, percent, true,
                                     [this](const AchievementAnswer& answer) { record(answer); });
    }
}

void Gamecenter::checkAchievements()
{
    if (!signedIn())
        return;
    m_backend->loadAchievements([this](const std::vector<AchievementAnswer>& answers) {
        // Achievements missing from the answer keep the value they have in the save.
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
    // The rules are not consulted: each identifier in the store's list goes out at 100 percent.
    // The message waits for the answer, so it names what the service confirmed.
    for (const std::string& identifier : list->second) {
        m_backend->reportAchievement(identifier, 100.0, true, [this](const AchievementAnswer& answer) {
            record(answer);
            if (answer.completed || answer.percent >= 100)
                progression::printInfo(m_data, "Achievement " + answer.identifier + " unlocked.");
        });
    }
}

namespace {

// The platform font of one of the game's font names, or the name itself.
std::string platformFont(const core::Data& data, const std::string& name)
{
    // Two lookups, first the current system's table and then the name in it; a miss in either
    // gives the name back unchanged.
    const auto system = data.hard.fonts.find(data.hard.system);
    if (system == data.hard.fonts.end())
        return name;
    const auto font = system->second.find(name);
    return font == system->second.end() ? name : font->second;
}

// Leaderboard name to its Google identifier, from data/config ("leaderboards": {"google": {...}}).
std::map<std::string, std::string, std::less<>> googleLeaderboards(core::Data& data)
{
    std::map<std::string, std::string, std::less<>> ids;
    const auto config = data.load("data/config", core::Dir::resources);
    if (!config || !config->is_object())
        return ids;
    const auto boards = config->find("leaderboards");
    if (boards == config->end() || !boards->is_object() || !boards->contains("google"))
        return ids;
    // An identifier that is not text is left out, so updateScore finds no mapping for that name
    // and sends nothing.
    for (const auto& [name, id] : (*boards)["google"].items()) {
        if (id.is_string())
            ids[name] = id.get<std::string>();
    }
    return ids;
}

} // namespace

void newGamecenter(core::Game& game, const engine::platform::SystemInfo& system)
{
    engine::Engine& engine = game.engine;
    auto local = std::make_unique<LocalGameService>(engine.files().documentPath("gameservice.json"), engine.timers(),
                                                    engine.log(), [&engine] { return engine.wallClock().now(); });
    const auto file = game.data.load("data/achievements", core::Dir::resources);
    // Both handlers share these texts. When the file cannot be loaded they are empty, and
    // achievement rows and banners show the identifiers instead.
    auto texts = std::make_shared<ServiceTexts>(parseServiceTexts(file ? *file : nlohmann::json()));
    const ServiceFonts fonts{platformFont(game.data, "Quicksand Bold"), platformFont(game.data, "Quicksand Book")};
    const std::string store = system.targetStore;

    // Moving the unique_ptr into the Gamecenter below leaves the service at the same address, so
    // this pointer stays good. The handler that captures it is stored in that same service.
    LocalGameService* service = local.get();
    local->setScreenHandler([&game, service, texts, fonts, store](ServiceScreen screen) {
        const auto list = game.data.hard.achievements.find(store);
        std::vector<ServiceRow> rows;
        if (screen == ServiceScreen::leaderboards)
            rows = leaderboardRows(*texts, *service);
        else if (list != game.data.hard.achievements.end())
            rows = achievementRows(*texts, list->second, *service);
        engine::Display& display = game.engine.display();
        newServiceScreen(display, display.stage(), fonts, screen, std::move(rows));
    });
    local->setBannerHandler([&game, texts, fonts](const std::string& identifier) {
        const ServiceTexts::Entry* entry = texts->achievement(identifier);
        engine::Display& display = game.engine.display();
        newServiceBanner(display, display.stage(), game.engine.timers(), fonts,
                         entry && !entry->name.empty() ? entry->name : identifier);
    });

    Gamecenter::Setup setup{store, system.platformName, {}};
    if (system.platformName == "Android")
        setup.googleLeaderboards = googleLeaderboards(game.data);
    game.gamecenter = std::make_shared<Gamecenter>(game.data, std::move(local), std::move(setup));
    // Comes last, so that the handlers are set and the module is stored before a sign-in starts.
    game.gamecenter->initialize();
}

namespace gamecenter {

// Without a service module the pointer is null, and this and the functions below do nothing.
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
