#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The options of the command line, shared by players, content authors and tests.
struct CommandLine
{
    bool version = false;
    bool help = false;
    bool headless = false;
    std::optional<std::pair<int, int>> size;        ///< the window or headless surface in pixels (--size 1920x1080)
    std::optional<std::filesystem::path> documents; ///< default: the platform's documents directory
    std::optional<std::filesystem::path> resources; ///< default: resources/ beside the executable
    std::optional<long> frames;                     ///< run this many frames, then quit
    std::optional<std::filesystem::path> screenshot;
    std::optional<double> screenshotAt; ///< ms of frame time; with `screenshot`
    // Used by the game's start-up and the autoplay bot.
    bool autoplay = false;
    std::string choices; ///< "random", "first" or a file
    std::optional<std::uint64_t> seed;
    std::string until;               ///< a save flag that ends the autoplay
    std::optional<double> linger;    ///< seconds the bot stays in the waiting room after the target
    std::optional<std::string> jump; ///< "s2e8" or "s2e8/2": the save is moved there before the game starts
    bool checkContent = false;
    bool strict = false;                           ///< with --check-content: warnings fail the check too
    std::optional<std::filesystem::path> storyMap; ///< write the story map (.json or .dot) and exit
    std::optional<int> season;                     ///< with --story-map: that season only
    bool debug = false;                            ///< build the debug panel for this run (F10 opens it)
    std::optional<double> screenshotEvery;         ///< ms of frame time between screenshots
    std::optional<std::filesystem::path> screenshotDir;
    std::optional<std::string> desktopNotification; ///< the text, in hex, of a notification to show and quit
};

/// The result of parsing: the options, or the reason they are wrong.
struct ParsedCommandLine
{
    CommandLine options;
    std::optional<std::string> error; ///< e.g. "unknown option --fast"
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);
ParsedCommandLine parseCommandLine(int argc, char** argv);

/// The one-line usage text printed with a bad option.
std::string usageLine();
/// The usage line and one line per option, for --help.
std::string helpText();

} // namespace engine
