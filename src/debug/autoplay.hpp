#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "debug/finder.hpp"
#include "engine/time.hpp"

namespace core {
struct Game;
}
namespace engine {
struct CommandLine;
}

namespace debug {

/// How the bot plays: `--choices`, `--seed`, `--until`, `--screenshot-every` / `--screenshot-dir`.
struct AutoplayOptions
{
    /// "random", "first", or decisions read from a file (see readChoiceFile).
    std::string choices = "random";
    std::map<std::string, std::string> choiceFile{}; ///< "s1e2/2" -> crew key; unmapped choices are random; "shop" ->
                                                     ///< the shop button Rez is answered with
    std::uint64_t seed = 1;
    /// Stop once this episode is completed ("s1e10") or this flag is set in the save or the settings.
    std::string until = "finishedSeason1";
    std::optional<engine::Millis> screenshotEvery{}; ///< frame time between screenshots
    std::filesystem::path screenshotDir{};
    /// After the target, play on to the next waiting room and stay there this long (frame time, ms), the
    /// wall clock keeping pace, so chatter and the countdown play as a player would see them.
    std::optional<engine::Millis> linger{};
    /// One frame saved at this frame time (`--screenshot FILE --at MS`); a run that ends before it fails.
    std::optional<engine::Millis> screenshotAt{};
    std::filesystem::path screenshotFile{};
    /// Give up when nothing the bot can see has changed for this long (frame time, ms)...
    engine::Millis stillLimit = 180'000;
    /// ...or when the save has not changed for this long.
    engine::Millis saveLimit = 30 * 60'000;
};

/// Reads a choice file: one JSON object from "episode/scene" ("s1e2/2") to a crew key ("sarge").
/// On a bad file: none and the reason in `error`.
std::optional<std::map<std::string, std::string>> readChoiceFile(const std::filesystem::path& file, std::string& error);

/// The bot's options from the command line; none and the reason when they are wrong (a choice file that
/// cannot be read, "--choices" other than random, first or a file).
std::optional<AutoplayOptions> autoplayOptions(const engine::CommandLine& options, std::string& error);

/// The autoplay bot: plays the real game the way a patient player would. Each frame it looks at which
/// screen is current and at the named objects that show, and taps where a player would (lines, crew
/// buttons twice, banners, summary pages, phone apps, the transmission notice); in the waiting room it
/// moves the fake wall clock to the end of the wait. It never calls the game to move the story on; it
/// only reads the save to tell what happened. One "AUTOPLAY:" line per event.
class Autoplay
{
  public:
    Autoplay(core::Game& game, AutoplayOptions options);

    /// Runs frames until the target is reached or the watchdog gives up. Exit status: 0 when the target
    /// was reached and no error line was printed, 1 otherwise.
    int run();
    /// One frame of the game, then the bot's look and taps. False once the bot is done.
    bool step();

    bool reachedTarget() const;
    /// "s1e3 scene 2 on game" and the like.
    std::string position() const;
    /// Which screen of the registry is in front: "menu", "credits", "shop", "summary", "minigame", "game",
    /// "intro", "title" or "none".
    std::string currentScreen() const;

  private:
    void look(); // prints the events the save and the registry show
    void act();  // decides on a tap
    void actScene();
    void actShop();
    /// The two-tap choice among the lit buttons of `candidates` (names without "_bw"): the first tap on the
    /// picked one previews, the second confirms. False when none of them is lit, or when the screen is not
    /// `ready` to take the first tap. `selected` is what the screen holds as previewed, when it says: a
    /// preview that did not take is tapped again before the confirming tap.
    bool choosing(const std::vector<std::string>& candidates,
                  const std::function<std::string(const std::vector<std::string>&)>& pick, bool ready = true,
                  const std::optional<std::string>& selected = std::nullopt);
    void actWaitingRoom();
    void actPhone();
    bool tapNamed(std::string_view name);
    bool tapFirstOf(const std::vector<std::string>& names);
    void tap(engine::Point point);
    std::string decide(const std::vector<std::string>& lit);
    void watch();
    void takeScreenshot();
    /// True while the bot stays on the screen it reached after the target; starts the stay when due.
    bool lingering();
    void say(const std::string& line);
    std::string seen() const; // what the bot sees, for the watchdog's last words

    core::Game& m_game;
    AutoplayOptions m_options;
    Finder m_finder;
    std::mt19937_64 m_random;
    bool m_done = false;
    engine::Millis m_nextAct = 0;

    // what the bot last saw
    std::string m_screen;
    const void* m_sceneObject = nullptr;
    std::string m_episode;
    std::int64_t m_waitUntil = 0;
    std::set<std::string> m_seenChoices; ///< "s1e2/2" of every decision in the save
    bool m_looked = false;

    // an open choice: the key tapped once and when
    std::string m_previewing;
    engine::Millis m_previewAt = 0;
    bool m_confirmed = false; ///< the second tap went in

    std::size_t m_phoneStep = 0;                       ///< how far the visit of the phone got
    const void* m_phone = nullptr;                     ///< the phone being visited
    const std::vector<std::string>* m_visit = nullptr; ///< its visit, once known

    // the watchdog
    std::size_t m_lookHash = 0;
    engine::Millis m_lookChanged = 0;
    std::string m_saveDump;
    engine::Millis m_saveChanged = 0;
    engine::Millis m_nextWatch = 0;

    engine::Millis m_nextShot = 0;
    int m_shots = 0;
    bool m_shotTaken = false;

    std::optional<engine::Millis> m_lingerStart; ///< frame time the stay began
    std::int64_t m_lingerWall = 0;               ///< the wall clock then
};

} // namespace debug
