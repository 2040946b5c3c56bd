#include "debug/autoplay.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/crew.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/commandLine.hpp"
#include "engine/engine.hpp"
#include "progression/season.hpp"
#include "story/game.hpp"
#include "story/text.hpp"

namespace debug {

namespace {

constexpr engine::Millis kActEvery = 100;          // a quick reader taps about ten times a second
constexpr engine::Millis kSecondTapAfter = 600;    // the preview is read before the same button is tapped again
constexpr engine::Millis kChoiceRetryAfter = 3000; // a choice still open this long after both taps is retried
constexpr engine::Millis kWatchEvery = 500;

// What the bot taps on each screen, first match wins. The scene and the waiting room have their own rules.
const std::map<std::string, std::vector<std::string>, std::less<>>& screenTargets()
{
    static const std::map<std::string, std::vector<std::string>, std::less<>> targets{
        {"title", {core::greyButton("play"), "play"}},
        {"summary", {"touch", "touchRect1"}},
        {"credits", {}},
        {"menu", {core::colourButton("menu")}},
    };
    return targets;
}

// A reader's visit of the phone: the messages, the third conversation, then apps until midnight calls.
const std::vector<std::string> kPhoneVisit{"icon_messages", "inbox_tovi",    "button_HOME", "icon_photos",
                                           "button_HOME",   "icon_clock",    "button_HOME", "icon_music",
                                           "button_HOME",   "icon_rozazidir"};

// The twisted phone: each letter where the phone's messages hint at it (A under Lacie's last word, P on
// the third song, E in the log's last line, X on the signal icon).
const std::vector<std::string> kHunt{"icon_messages", "apex_a",         "button_HOME", "icon_music", "apex_p",
                                     "button_HOME",   "icon_rozazidir", "apex_e",      "apex_x"};
// The finale phone: the ship's last message and its attachment.
const std::vector<std::string> kLastMessage{"icon_messages", "attachment"};

// The names the waiting room gives the incoming-transmission notice.
const std::vector<std::string> kTransmissionNotice{"notification", "transmission"};

std::string seconds(std::int64_t s)
{
    std::ostringstream out;
    if (s >= 3600)
        out << s / 3600 << "h ";
    if (s >= 60)
        out << (s % 3600) / 60 << "m ";
    out << s % 60 << "s";
    return out.str();
}

} // namespace

std::optional<std::map<std::string, std::string>> readChoiceFile(const std::filesystem::path& file, std::string& error)
{
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the choice file " + file.string();
        return std::nullopt;
    }
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the choice file " + file.string() + " is not one JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::string> choices;
    for (const auto& [where, key] : json.items()) {
        if (where == "shop") {
            static const std::set<std::string> kButtons{"exit", "season2", "season3"};
            if (!key.is_string() || !kButtons.count(key.get<std::string>())) {
                error = "choice file: \"shop\" needs exit, season2 or season3, not " + key.dump();
                return std::nullopt;
            }
            choices[where] = key.get<std::string>();
            continue;
        }
        const auto slash = where.find('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == where.size()) {
            error = "choice file: \"" + where + "\" is not episode/scene, such as \"s1e2/2\"";
            return std::nullopt;
        }
        if (!key.is_string() || !core::crewByKey(key.get<std::string>())) {
            error = "choice file: \"" + where + "\" needs a crew key (ein, rosie, sarge, ...), not " + key.dump();
            return std::nullopt;
        }
        choices[where] = key.get<std::string>();
    }
    return choices;
}

std::optional<AutoplayOptions> autoplayOptions(const engine::CommandLine& options, std::string& error)
{
    AutoplayOptions bot;
    bot.seed = options.seed.value_or(1);
    if (!options.until.empty())
        bot.until = options.until;
    // A variant file is completed under its episode's flag, so "s2e8a" would never be reached.
    if (const auto raw = progression::season::splitRawFlag(bot.until); raw && !raw->variant.empty()) {
        error = "--until " + bot.until + ": a variant is completed as its episode; use --until " +
                core::makeEpisodeFlag(raw->season, raw->episode);
        return std::nullopt;
    }
    bot.screenshotEvery = options.screenshotEvery;
    bot.screenshotDir = options.screenshotDir.value_or("");
    if (options.linger)
        bot.linger = static_cast<engine::Millis>(*options.linger * 1000.0);
    if (options.screenshot) {
        bot.screenshotAt = static_cast<engine::Millis>(*options.screenshotAt);
        bot.screenshotFile = *options.screenshot;
    }
    if (!options.choices.empty())
        bot.choices = options.choices;
    if (bot.choices != "random" && bot.choices != "first") {
        auto file = readChoiceFile(bot.choices, error);
        if (!file)
            return std::nullopt;
        bot.choiceFile = std::move(*file);
    }
    return bot;
}

Autoplay::Autoplay(core::Game& game, AutoplayOptions options)
    : m_game(game), m_options(std::move(options)), m_finder(game.engine.display(), game.engine.input()),
      m_random(m_options.seed)
{
    game.engine.setHeadlessDrawing(false);
}

std::string Autoplay::currentScreen() const
{
    const auto& gfx = m_game.gfx;
    if (gfx.menu)
        return "menu";
    if (gfx.credits)
        return "credits";
    if (gfx.shop)
        return "shop";
    if (gfx.summary)
        return "summary";
    if (gfx.minigame)
        return "minigame";
    // The later phones lie over the scene that opened them.
    if (gfx.intro)
        return "intro";
    if (gfx.game)
        return "game";
    if (gfx.title)
        return "title";
    return "none";
}

std::string Autoplay::position() const
{
    const auto& state = m_game.data.state;
    return core::episodeFlag(state) + " scene " + std::to_string(core::sceneNumber(state)) + " on " + currentScreen();
}

bool Autoplay::reachedTarget() const
{
    const auto& data = m_game.data;
    const std::string& until = m_options.until;
    return core::completed(data.state, until) || core::flag(data.state, until) || core::flag(data.settings, until);
}

void Autoplay::say(const std::string& line)
{
    m_game.engine.log().info("AUTOPLAY: " + line);
}

int Autoplay::run()
{
    say("playing with choices " + m_options.choices + ", seed " + std::to_string(m_options.seed) + ", until " +
        m_options.until);
    while (step()) {
    }
    const std::size_t errors = m_game.engine.log().errorCount();
    const bool reached = reachedTarget();
    say(std::string(reached ? "reached " : "did not reach ") + m_options.until + "; final position " + position() +
        ", after " + seconds(static_cast<std::int64_t>(m_game.engine.now() / 1000)) + " of game time");
    say(errors == 0 ? "no error line was printed" : std::to_string(errors) + " error line(s) were printed");
    const bool shotMissing = m_options.screenshotAt && !m_shotTaken;
    if (shotMissing)
        say("the screenshot at " + std::to_string(static_cast<long>(*m_options.screenshotAt)) +
            " ms was not taken: the run ended before it (--linger keeps it going after the target)");
    return reached && errors == 0 && !shotMissing ? 0 : 1;
}

bool Autoplay::step()
{
    if (m_done)
        return false;
    auto& engine = m_game.engine;
    engine.runFrame();
    look();
    takeScreenshot();
    if (engine.quitRequested() || (reachedTarget() && !m_options.linger)) {
        m_done = true;
        return false;
    }
    if (lingering())
        return !m_done;
    watch();
    if (m_done)
        return false;
    if (engine.now() >= m_nextAct) {
        m_nextAct = engine.now() + kActEvery;
        act();
    }
    return true;
}

bool Autoplay::lingering()
{
    auto& engine = m_game.engine;
    if (!m_options.linger)
        return false;
    if (!m_lingerStart) {
        // The summary, the credits and the phones pass by themselves or by taps: play on to a waiting room.
        if (!reachedTarget() || currentScreen() != "minigame")
            return false;
        m_lingerStart = engine.now();
        m_lingerWall = engine.wallClock().now();
        say("staying in the waiting room for " + seconds(*m_options.linger / 1000) + " from " +
            std::to_string(static_cast<long>(engine.now())) + " ms of game time");
    }
    if (auto* clock = engine.fakeWallClock())
        clock->set(m_lingerWall + static_cast<std::int64_t>((engine.now() - *m_lingerStart) / 1000));
    if (engine.now() - *m_lingerStart >= *m_options.linger)
        m_done = true;
    return true;
}

// ---- what happened ---------------------------------------------------------------------------------------

void Autoplay::look()
{
    const auto& state = m_game.data.state;
    const std::string screen = currentScreen();
    const void* sceneObject = m_game.gfx.game.get().get();
    const std::string episode = core::episodeFlag(state);
    if (sceneObject && sceneObject != m_sceneObject) {
        // The file it plays, variant letter included ("s2e4a").
        if (episode != m_episode)
            say("episode " + core::rawFlag(state) + " started");
        say("scene " + episode + "/" + std::to_string(core::sceneNumber(state)) + " started");
        m_episode = episode;
    }
    m_sceneObject = sceneObject;
    if (screen != m_screen) {
        if (screen == "summary") // the summary moves the save to the next episode as it opens
            say("summary of " + (m_episode.empty() ? episode : m_episode) + " shown");
        else if (screen != "game")
            say("screen " + screen);
        m_screen = screen;
    }

    // Decisions as the save records them (skip-mode choices included); those of an old save are not news.
    const auto& strict = core::field(state, "choices_strict");
    if (strict.is_object())
        for (const auto& [flag, record] : strict.items()) {
            if (!record.is_object())
                continue;
            for (const auto& [scene, decision] : record.items())
                if (scene != "completed" && m_seenChoices.insert(flag + "/" + scene).second && m_looked)
                    say("choice " + flag + "/" + scene + ": " +
                        (decision.is_string() ? decision.get<std::string>() : decision.dump()));
        }
    m_looked = true;

    const std::int64_t waitUntil = core::integer(core::episode(state), "time");
    const std::int64_t now = m_game.engine.wallClock().now();
    if (waitUntil != m_waitUntil && waitUntil > now)
        say("wait scheduled: " + seconds(waitUntil - now) + " until " + episode + "/" +
            std::to_string(core::sceneNumber(state)));
    m_waitUntil = waitUntil;
}

// ---- taps ------------------------------------------------------------------------------------------------

void Autoplay::tap(engine::Point point)
{
    m_game.engine.input().injectTap(point);
}

bool Autoplay::tapNamed(std::string_view name)
{
    const auto target = m_finder.find(name);
    if (!target)
        return false;
    tap(target->point);
    return true;
}

bool Autoplay::tapFirstOf(const std::vector<std::string>& names)
{
    for (const auto& name : names)
        if (tapNamed(name))
            return true;
    return false;
}

void Autoplay::act()
{
    auto& alerts = m_game.engine.alerts();
    if (alerts.isShown()) {
        // The last button is the one that leaves things as they are ("Not now", "Cancel").
        const auto buttons = alerts.buttons();
        const int last = static_cast<int>(buttons.size());
        if (const auto centre = alerts.buttonCentre(last)) {
            say("alert \"" + alerts.title() + "\": " + buttons.back());
            tap(*centre);
        }
        return;
    }
    const std::string screen = currentScreen();
    if (screen == "game")
        actScene();
    else if (screen == "minigame")
        actWaitingRoom();
    else if (screen == "intro")
        actPhone();
    else if (screen == "shop")
        actShop();
    else if (const auto targets = screenTargets().find(screen); targets != screenTargets().end())
        tapFirstOf(targets->second);
}

bool Autoplay::choosing(const std::vector<std::string>& candidates,
                        const std::function<std::string(const std::vector<std::string>&)>& pick, bool ready,
                        const std::optional<std::string>& selected)
{
    const engine::Millis now = m_game.engine.now();
    if (!m_previewing.empty()) {
        if (ready && !m_confirmed) {
            if (selected && *selected != m_previewing) {
                // The preview did not take (the screen let go of the tap): preview again, then confirm.
                tapNamed(core::greyButton(m_previewing));
                m_previewAt = now;
                return true;
            }
            if (now - m_previewAt >= kSecondTapAfter) {
                // The second tap on the same button confirms.
                tapNamed(core::greyButton(m_previewing));
                m_confirmed = true;
            }
        }
        if (now - m_previewAt < kSecondTapAfter + kChoiceRetryAfter)
            return true;
        m_previewing.clear(); // still open after both taps: look again
    }
    if (!ready)
        return false;
    std::vector<std::string> lit;
    for (const auto& key : candidates)
        if (m_finder.shown(core::colourButton(key), 0.99f) && m_finder.find(core::greyButton(key)))
            lit.push_back(key);
    if (lit.empty())
        return false;
    m_previewing = pick(lit);
    m_previewAt = now;
    m_confirmed = false;
    tapNamed(core::greyButton(m_previewing));
    return true;
}

void Autoplay::actScene()
{
    // A crew tap while the line still types, an effect holds taps or the menu is open is dropped by the
    // scene; the bot taps a crew button only when a player's tap would land.
    const auto* scene = m_game.gfx.game ? m_game.gfx.game.get().get() : nullptr;
    const auto& temp = m_game.data.temp;
    const bool ready = scene && temp.flags.choosing && !(scene->text && scene->text->flags.saying) &&
                       !m_game.gfx.menu && !m_game.gfx.isPaused();
    const std::vector<std::string> crew(core::kCrewKeys.begin(), core::kCrewKeys.end());
    // The text window, or the white void that lies over everything while the Infinite speaks.
    if (!choosing(
            crew, [this](const std::vector<std::string>& lit) { return decide(lit); }, ready, temp.selectedCharacter))
        tapFirstOf({"touchRect1", "godBackground"});
}

void Autoplay::actShop()
{
    // Rez's question: the button the choice file names under "shop" (exit when none, or when it is not lit).
    static const std::vector<std::string> kShopButtons{"exit", "season2", "season3", "merch"};
    const auto wanted = m_options.choiceFile.find("shop");
    const std::string button = wanted != m_options.choiceFile.end() ? wanted->second : "exit";
    if (!choosing(kShopButtons, [&button](const std::vector<std::string>& lit) {
            return std::find(lit.begin(), lit.end(), button) != lit.end() ? button : std::string("exit");
        }))
        tapFirstOf({"touchRect1", "touch"});
}

std::string Autoplay::decide(const std::vector<std::string>& lit)
{
    const auto& state = m_game.data.state;
    const std::string where = core::episodeFlag(state) + "/" + std::to_string(core::sceneNumber(state));
    if (m_options.choices == "first")
        return lit.front();
    if (const auto wanted = m_options.choiceFile.find(where); wanted != m_options.choiceFile.end()) {
        if (std::find(lit.begin(), lit.end(), wanted->second) != lit.end())
            return wanted->second;
        say(where + " asks for " + wanted->second + ", whose button is not lit; choosing at random");
    }
    std::uniform_int_distribution<std::size_t> pick(0, lit.size() - 1);
    return lit[pick(m_random)];
}

void Autoplay::actPhone()
{
    // The midnight banner leads into Rozazidir; the logs and the title cards then play by themselves.
    const void* phone = m_game.gfx.intro.get().get();
    if (phone != m_phone) {
        m_phone = phone;
        m_phoneStep = 0;
        m_visit = nullptr;
    }
    if (!m_visit) {
        // Which phone this is shows on its status bar and home screen once it has booted.
        if (m_finder.find("apex_x"))
            m_visit = &kHunt;
        else if (m_finder.find("icon_music") && !m_finder.find("icon_rozazidir"))
            m_visit = &kLastMessage;
        else if (m_finder.find("icon_rozazidir"))
            m_visit = &kPhoneVisit;
        else
            return; // booting, or the title cards of a later season
    }
    if (m_visit == &kPhoneVisit && tapNamed("notification"))
        return;
    if (m_phoneStep < m_visit->size() && tapNamed((*m_visit)[m_phoneStep]))
        ++m_phoneStep;
}

void Autoplay::actWaitingRoom()
{
    if (tapFirstOf(kTransmissionNotice))
        return;
    // A patient player puts the phone away until the scene is ready.
    const std::int64_t until = core::integer(core::episode(m_game.data.state), "time");
    auto* clock = m_game.engine.fakeWallClock();
    if (!clock || until <= clock->now())
        return;
    say("wait skipped: " + seconds(until - clock->now()));
    clock->set(until);
}

// ---- the watchdog and the screenshots --------------------------------------------------------------------

std::string Autoplay::seen() const
{
    std::string names;
    for (const auto& name : m_finder.shownNames())
        names += (names.empty() ? "" : " ") + name + (m_finder.find(name) ? "" : "(covered)");
    const auto& flags = m_game.data.temp.flags;
    return "screen " + currentScreen() + ", " + position() + ", suspended " + (flags.suspended ? "on" : "off") +
           ", choosing " + (flags.choosing ? "on" : "off") + ", shown: " + (names.empty() ? "nothing named" : names);
}

void Autoplay::watch()
{
    const engine::Millis now = m_game.engine.now();
    if (now < m_nextWatch)
        return;
    m_nextWatch = now + kWatchEvery;

    std::size_t hash = std::hash<std::string>{}(currentScreen());
    hash = hash * 31 + std::hash<const void*>{}(m_game.gfx.game.get().get());
    hash = hash * 31 + m_finder.shownCount();
    for (const auto& name : m_finder.shownNames())
        hash = hash * 31 + std::hash<std::string>{}(name);
    if (hash != m_lookHash) {
        m_lookHash = hash;
        m_lookChanged = now;
    }
    std::string dump = m_game.data.state.dump();
    if (dump != m_saveDump) {
        m_saveDump = std::move(dump);
        m_saveChanged = now;
    }
    const char* why = nullptr;
    engine::Millis since = now;
    if (now - m_lookChanged >= m_options.stillLimit) {
        why = "nothing changed";
        since = m_lookChanged;
    } else if (now - m_saveChanged >= m_options.saveLimit) {
        why = "the save did not change";
        since = m_saveChanged;
    }
    if (!why)
        return;
    say(std::string("stuck: ") + why + " for " + seconds(static_cast<std::int64_t>((now - since) / 1000)) +
        " of game time; " + seen());
    m_done = true;
}

void Autoplay::takeScreenshot()
{
    auto& engine = m_game.engine;
    if (m_options.screenshotAt && !m_shotTaken && engine.now() >= *m_options.screenshotAt) {
        m_shotTaken = true;
        if (!engine.screenshot(m_options.screenshotFile))
            engine.log().error("AUTOPLAY: could not save the screenshot " + m_options.screenshotFile.string());
    }
    if (!m_options.screenshotEvery)
        return;
    if (engine.now() < m_nextShot)
        return;
    m_nextShot = engine.now() + *m_options.screenshotEvery;
    char file[32];
    std::snprintf(file, sizeof file, "shot-%05d.png", ++m_shots);
    engine.screenshot(m_options.screenshotDir / file);
}

} // namespace debug
