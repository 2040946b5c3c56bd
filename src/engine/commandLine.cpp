/*
 * Turns the program's arguments into a CommandLine, or into the reason they are wrong, and holds
 * the usage and help texts. The argc/argv overload only collects strings; the vector overload does
 * the parsing. It looks each name up in one of two tables, valued options and plain switches,
 * whose entries write straight into the result, and then checks which options may go together.
 * Errors are not thrown: the first one is kept beside the options, so a caller must look at
 * `error` before using them.
 */
#include "engine/commandLine.hpp"

#include <charconv>
#include <functional>
#include <map>

namespace engine {

namespace {

// True only if the whole text is one number that fits T. from_chars skips no leading spaces and
// takes no plus sign, and it leaves `out` as it was on failure, so callers start it at a valid
// value.
template <class T> bool parseNumber(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    // Both tests are needed: "12x" parses as 12 without an error, but stops before the end. Empty
    // text and overflow are caught by the error code.
    return result.ec == std::errc{} && result.ptr == end;
}

} // namespace

std::string helpText()
{
    // The option list is plain text, not built from the tables in parseCommandLine, so a new
    // option has to be added in both places.
    return usageLine() +
           "\n\n"
           "  --version                 print the game's version\n"
           "  --help                    print this text\n"
           "  --documents DIR           keep the save files in DIR\n"
           "  --resources DIR           read content, images, audio and fonts from DIR\n"
           "  --headless                no window and silent audio; frames run on a virtual clock\n"
           "  --size WxH                the window (or headless frame) in pixels, such as 1920x1080; without it the\n"
           "                            window opens where it was left (window.json in the documents)\n"
           "  --frames N                run N frames, then quit\n"
           "  --screenshot FILE --at MS save the frame at MS ms of game time as a PNG\n"
           "  --autoplay                a bot plays through the real input path (with --choices, --seed,\n"
           "                            --until, --screenshot-every MS --screenshot-dir DIR)\n"
           "  --linger SECONDS          with --autoplay: after the target, stay that long in the next waiting room\n"
           "  --jump EPISODE[/SCENE]    move the save to that episode (s2e8) or scene (s2e8/2) and open it\n"
           "  --check-content           check every content file against the forms and the resources\n"
           "  --strict                  with --check-content: warnings fail the check too\n"
           "  --story-map FILE          write the story's structure as JSON (FILE.json) or Graphviz (FILE.dot)\n"
           "  --season N                with --story-map: that season only\n"
           "  --debug                   the debug panel for this run (F10, or the top-left corner, opens it)\n"
           "  --desktop-notification HEX  show a notification and start the game when it is clicked (what the\n"
           "                            desktop's timers run while the game is closed)\n";
}

std::string usageLine()
{
    return "usage: vantorel [--version] [--headless] [--size WxH] [--documents DIR] [--resources DIR] [--frames N] "
           "[--screenshot FILE --at MS] [--screenshot-every MS --screenshot-dir DIR] [--autoplay] "
           "[--choices random|first|FILE] [--seed N] [--until FLAG] [--linger SECONDS] [--jump EPISODE[/SCENE]] "
           "[--check-content [--strict]] "
           "[--story-map FILE [--season N]] [--debug]";
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    ParsedCommandLine parsed;
    // The table entries below capture this reference or point into it, so the tables must not
    // outlive `parsed`.
    CommandLine& o = parsed.options;
    // Keeps the first error and drops later ones. It does not stop the parse: a reader that fails
    // still stores its value, and only `error` marks the result as bad.
    auto fail = [&](std::string why) {
        if (!parsed.error)
            parsed.error = std::move(why);
    };
    using Reader = std::function<void(const std::string&)>;
    // Options that take a value, by name.
    const std::map<std::string, Reader> valued{
        {"--documents", [&](const std::string& v) { o.documents = v; }},
        {"--resources", [&](const std::string& v) { o.resources = v; }},
        {"--frames",
         [&](const std::string& v) {
             long n = 0;
             if (!parseNumber(v, n) || n < 0)
                 fail("--frames needs a whole number of frames, not \"" + v + "\"");
             o.frames = n;
         }},
        {"--size",
         [&](const std::string& v) {
             const auto x = v.find('x');
             int w = 0, h = 0;
             // The missing "x" is tested first, before `x` is used as a position. For "1920x1080"
             // x is 4, giving "1920" and "1080"; "1920x" leaves an empty height, which fails to
             // parse. Each side may be 64 to 16384, both included.
             if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) ||
                 w < 64 || h < 64 || w > 16384 || h > 16384)
                 fail("--size needs a window size such as 1920x1080, not \"" + v + "\"");
             o.size = std::pair{w, h};
         }},
        {"--screenshot", [&](const std::string& v) { o.screenshot = v; }},
        {"--at",
         [&](const std::string& v) {
             double ms = 0;
             if (!parseNumber(v, ms) || ms < 0)
                 fail("--at needs a time in milliseconds, not \"" + v + "\"");
             o.screenshotAt = ms;
         }},
        {"--choices",
         [&](const std::string& v) {
             if (v.empty())
                 fail("--choices needs random, first or a file");
             o.choices = v;
         }},
        {"--seed",
         [&](const std::string& v) {
             std::uint64_t n = 0;
             // No sign test is needed: for an unsigned type from_chars refuses a minus, so "-1"
             // fails here.
             if (!parseNumber(v, n))
                 fail("--seed needs a whole number, not \"" + v + "\"");
             o.seed = n;
         }},
        {"--until", [&](const std::string& v) { o.until = v; }},
        {"--linger",
         [&](const std::string& v) {
             double seconds = 0;
             if (!parseNumber(v, seconds) || seconds < 0)
                 fail("--linger needs a time in seconds, not \"" + v + "\"");
             o.linger = seconds;
         }},
        {"--jump",
         [&](const std::string& v) {
             // Only an empty value is refused here; whether the text names an episode is not
             // checked.
             if (v.empty())
                 fail("--jump needs an episode, such as s2e8 or s2e8/2");
             o.jump = v;
         }},
        {"--screenshot-every",
         [&](const std::string& v) {
             double ms = 0;
             // Zero is refused here, unlike for --at, since this is an interval and not a point in
             // time.
             if (!parseNumber(v, ms) || ms <= 0)
                 fail("--screenshot-every needs a time in milliseconds, not \"" + v + "\"");
             o.screenshotEvery = ms;
         }},
        {"--screenshot-dir", [&](const std::string& v) { o.screenshotDir = v; }},
        {"--desktop-notification", [&](const std::string& v) { o.desktopNotification = v; }},
        {"--story-map", [&](const std::string& v) { o.storyMap = v; }},
        {"--season",
         [&](const std::string& v) {
             int n = 0;
             if (!parseNumber(v, n) || n < 1 || n > 3)
                 fail("--season needs 1, 2 or 3, not \"" + v + "\"");
             o.season = n;
         }},
    };
    const std::map<std::string, bool*> switches{
        {"--version", &o.version},
        {"--help", &o.help},
        {"--headless", &o.headless},
        {"--autoplay", &o.autoplay},
        {"--check-content", &o.checkContent},
        {"--strict", &o.strict},
        {"--debug", &o.debug},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Splits at the first "=", so "--documents=/a=b" gives the value "/a=b". Arguments without
        // a leading "--" are left whole.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            // The value must be taken before `name` is cut, as the next line drops it.
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (const auto s = switches.find(name); s != switches.end()) {
            if (value)
                fail(name + " takes no value");
            *s->second = true;
        } else if (const auto v = valued.find(name); v != valued.end()) {
            // "--until=" has an empty value, which still counts as one, so the next argument is
            // not consumed.
            if (!value) {
                if (i + 1 >= arguments.size()) {
                    fail(name + " needs a value");
                    break;
                }
                // The next argument is taken as it is, even if it starts with "--", and the
                // increment keeps the loop from reading it again as an option.
                value = arguments[++i];
            }
            // A repeated option overwrites its earlier value, but an error from the earlier one
            // stays.
            v->second(*value);
        } else {
            fail("unknown option " + name);
        }
    }
    // Pairs are checked after the loop so that the order of the options does not matter. Unequal
    // has_value() means that one was given without the other.
    if (o.screenshot.has_value() != o.screenshotAt.has_value())
        fail("--screenshot and --at go together");
    if (o.screenshotEvery.has_value() != o.screenshotDir.has_value())
        fail("--screenshot-every and --screenshot-dir go together");
    // `choices` and `until` are plain strings, so empty stands for not given.
    if (!o.autoplay && (!o.choices.empty() || !o.until.empty() || o.screenshotEvery || o.linger))
        fail("--choices, --until, --linger and --screenshot-every go with --autoplay");
    if (o.strict && !o.checkContent)
        fail("--strict goes with --check-content");
    if (o.season && !o.storyMap)
        fail("--season goes with --story-map");
    return parsed;
}

ParsedCommandLine parseCommandLine(int argc, char** argv)
{
    std::vector<std::string> arguments;
    // Starts at 1 because argv[0] is by convention the program's name; with no arguments the list
    // stays empty and every option keeps its default.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parseCommandLine(arguments);
}

} // namespace engine
