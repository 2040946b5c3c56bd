/*
 * Checks the autoplay bot at three levels: what a finder says a player could tap, how options and
 * choice files are read, and how whole runs end. The finder tests build a small stage, query it,
 * and send one injected tap through a frame to show that the point found really works. The run
 * tests drive the bot in process and search the lines it printed. The last tests start the game
 * binary through the shell and judge it by exit status and output: 0 for a target reached without
 * error lines, 1 for a failed run, 2 for a choice file that cannot be read.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "../engine/engineFixture.hpp"
#include "../waitingroom/gameFixture.hpp"
#include "debug/autoplay.hpp"
#include "debug/finder.hpp"
#include "engine/commandLine.hpp"

using engine::Phase;

namespace {

// A small display tree of the kinds of things the screens show, each named.
struct FinderTree : enginetest::HeadlessEngine
{
    FinderTree()
    {
        auto& d = display();
        auto named = [&](engine::Group& parent, const char* name, float x, float y, float w, float h) {
            auto r = d.newRect(parent, x, y, w, h);
            r->name = name;
            return r;
        };
        named(stage(), "plain", 50, 50, 40, 40);
        named(stage(), "hidden", 150, 50, 40, 40)->isVisible = false;
        // The rectangle inside keeps its own isVisible; only its parent is hidden, so a finder
        // that looked at the object alone would wrongly report it.
        auto hiddenGroup = d.newGroup(stage());
        hiddenGroup->isVisible = false;
        named(*hiddenGroup, "inHiddenGroup", 250, 50, 40, 40);
        // Alpha 0 and alpha 0.01 look alike on screen, but the table below expects the first to be
        // unreachable and the second to be found.
        named(stage(), "transparent", 350, 50, 40, 40)->alpha = 0;
        named(stage(), "tapArea", 450, 50, 40, 40)->alpha = 0.01f; // invisible but touchable

        // The cover has the same position and is larger, 60 by 60 against 40 by 40, and its
        // listener returns true, so no point of "covered" is left for a tap.
        named(stage(), "covered", 50, 150, 40, 40);
        d.newRect(stage(), 50, 150, 60, 60)->addTouchListener([](const engine::TouchEvent&) { return true; });
        named(stage(), "underPassive", 150, 150, 40, 40);
        d.newRect(stage(), 150, 150, 60, 60); // draws over it but takes no touch
        // The cover is 20 wide and the rectangle 40, so a free strip must remain and the finder
        // has to pick its point there.
        named(stage(), "halfCovered", 250, 150, 40, 40);
        d.newRect(stage(), 240, 150, 20, 40)->addTapListener([](const engine::TapEvent&) { return true; });

        // The child sits 100 units from the container's position while the box measures only 40,
        // so the whole 20-unit child is clipped away although it is visible and opaque itself.
        auto box = d.newContainer(stage(), 40, 40);
        box->x = 350;
        box->y = 150;
        named(*box, "clipped", 100, 0, 20, 20); // outside the container's box

        // A console button: the colour half lies over the grey half and listens without taking the touch.
        auto grey = d.newGroup(stage());
        grey->name = "ein_bw";
        d.newRect(*grey, 450, 150, 40, 40);
        grey->addTapListener([this](const engine::TapEvent&) {
            ++greyTaps;
            return true;
        });
        auto colour = d.newGroup(stage());
        colour->name = "ein_cr";
        d.newRect(*colour, 450, 150, 40, 40);
        // Returning false lets the touch go on to the grey group behind, whose tap listener does
        // the counting. If this returned true, "ein_bw" would be as blocked as "covered".
        colour->addTouchListener([](const engine::TouchEvent&) { return false; });
    }
    // Set to 0 before the constructor's body runs, although it is declared below it, so the
    // listener there captures a ready counter.
    int greyTaps = 0;
};

} // namespace

TEST(AutoplayFinder, findsWhatAPlayerCouldTap)
{
    FinderTree tree;
    const debug::Finder finder(tree.display(), tree.engine->input());
    struct Row
    {
        const char* name;
        bool found;
    };
    // name -> reachable by a tap?
    const Row rows[] = {
        {"plain", true},    {"hidden", false},  {"inHiddenGroup", false}, {"transparent", false},
        {"tapArea", true},  {"covered", false}, {"underPassive", true},   {"halfCovered", true},
        {"clipped", false}, {"ein_bw", true},   {"noSuchName", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(finder.find(row.name).has_value(), row.found);
    }
    // The half that shows is tapped where the listener in front does not lie.
    const auto half = finder.find("halfCovered");
    ASSERT_TRUE(half);
    // Any x from 240 through 250 is refused, because the listener in front lies there.
    EXPECT_TRUE(half->point.x < 240 || half->point.x > 250);

    // Being shown depends on alpha, not on taps: 0.01 passes the default threshold but not a
    // threshold of 0.5, and 0 does not pass even the default.
    EXPECT_TRUE(finder.shown("tapArea"));
    EXPECT_FALSE(finder.shown("tapArea", 0.5f));
    EXPECT_FALSE(finder.shown("transparent"));
    const auto names = finder.shownNames();
    // The colour group was added to the stage last, so it lies in front and leads the list.
    EXPECT_EQ(names.front(), "ein_cr"); // front first
    EXPECT_EQ(std::count(names.begin(), names.end(), "hidden"), 0);
}

TEST(AutoplayFinder, aTapGoesThroughTheRealDispatchAndAnAlertHidesTheStage)
{
    FinderTree tree;
    const debug::Finder finder(tree.display(), tree.engine->input());
    const auto button = finder.find("ein_bw");
    ASSERT_TRUE(button);
    // Injecting only queues the tap; the frame that follows delivers it. The colour half sees the
    // touch first and lets it pass, so the grey group counts exactly one.
    tree.engine->input().injectTap(button->point);
    tree.engine->runFrame();
    EXPECT_EQ(tree.greyTaps, 1);

    // The finder was made before the alert and is asked again, so it has to read the display and
    // input as they are at each call. Both names could be tapped a moment ago.
    tree.engine->alerts().show("Hello", "A question", {"Yes", "No"}, [](int) {});
    EXPECT_FALSE(finder.find("plain"));
    EXPECT_FALSE(finder.find("ein_bw"));
}

TEST(AutoplayOptions, choiceFilesAndOptions)
{
    enginetest::TempDir dir;
    struct Row
    {
        const char* content;
        bool ok;
    };
    // file content -> accepted?
    const Row rows[] = {
        {R"({"s1e2/2": "sarge", "s1e5/1": "laciefake"})", true},
        {R"({})", true},
        {R"({"s1e2": "sarge"})", false},     // no scene
        {R"({"s1e2/2": "captain"})", false}, // no such crew key
        {R"({"s1e2/2": 3})", false},
        {R"(["sarge"])", false},
        {R"({"s1e2/2": )", false},
    };
    // Numbers the files, so the first row's content stays on disk as choices0.json, which the
    // command line further down reads again.
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.content);
        const auto file = dir.path / ("choices" + std::to_string(n++) + ".json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read.
        std::ofstream(file) << row.content;
        std::string why;
        const auto choices = debug::readChoiceFile(file, why);
        EXPECT_EQ(choices.has_value(), row.ok) << why;
        // The reason must be empty exactly when the file is accepted: a refusal without a message
        // fails here too.
        EXPECT_EQ(why.empty(), row.ok);
    }
    std::string why;
    EXPECT_FALSE(debug::readChoiceFile(dir.path / "missing.json", why));

    const auto parsed = engine::parseCommandLine(
        {"--autoplay", "--choices", (dir.path / "choices0.json").string(), "--seed", "9", "--until", "s1e3"});
    ASSERT_FALSE(parsed.error);
    const auto options = debug::autoplayOptions(parsed.options, why);
    ASSERT_TRUE(options) << why;
    EXPECT_EQ(options->seed, 9u);
    EXPECT_EQ(options->until, "s1e3");
    // This entry comes from the first row's file, which shows that the options carry the parsed
    // choices and not just the path.
    EXPECT_EQ(options->choiceFile.at("s1e5/1"), "laciefake");
    const auto defaults = debug::autoplayOptions(engine::parseCommandLine({"--autoplay"}).options, why);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->choices, "random");
    EXPECT_EQ(defaults->until, "finishedSeason1");

    // A variant's file is completed as its episode: the bot says which flag to wait for instead.
    const auto variant =
        debug::autoplayOptions(engine::parseCommandLine({"--autoplay", "--until", "s2e8a"}).options, why);
    EXPECT_FALSE(variant);
    EXPECT_NE(why.find("use --until s2e8"), std::string::npos) << why;
}

namespace {

// The bot on a game with no screens at all: what it does when it reaches, or never reaches, its target.
class AutoplayRun : public roomtest::GameFixture
{
  protected:
    // The limits are in milliseconds of game time. With 5000 against 60'000, the limit for
    // standing still is the one that ends a run in which nothing happens.
    debug::AutoplayOptions options{.until = "s1e1", .stillLimit = 5000, .saveLimit = 60'000};
    // Matches only the beginning of a line, so a test can leave out the tail of a message.
    bool printed(std::string_view start)
    {
        return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.starts_with(start); });
    }
};

} // namespace

TEST_F(AutoplayRun, theWatchdogGivesUpWhenNothingChanges)
{
    debug::Autoplay bot(game, options);
    EXPECT_EQ(bot.run(), 1);
    EXPECT_TRUE(printed("AUTOPLAY: stuck: nothing changed for 5s of game time; screen none, s1e1 scene 1"));
    EXPECT_TRUE(printed("AUTOPLAY: did not reach s1e1; final position s1e1 scene 1 on none"));
    // The limit is 5000, so the bot has less than one further second of game time in which to
    // notice and stop.
    EXPECT_LT(engine().now(), 6000);
}

TEST_F(AutoplayRun, reachingTheTargetEndsTheRunAndAnErrorLineMakesItFail)
{
    struct Row
    {
        const char* until;
        bool error;
        int status;
    };
    // target, an error line printed?, exit status
    const Row rows[] = {{"s1e1", false, 0}, {"metRez", false, 0}, {"s1e1", true, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.until);
        // The target is made true before the bot exists, in both forms it can take: an episode
        // marked completed in the choices table, and a plain flag.
        core::setChoice(state(), "s1e1", 1, "ein");
        core::table(core::table(state(), "choices"), "s1e1")["completed"] = true;
        core::setFlag(state(), "metRez");
        // Clears the count before the row prints its own error, so the last row reports exactly
        // one error line.
        engine().log().resetCount();
        if (row.error)
            engine().log().error("SOUND: Could not play sound noSuchSound");
        options.until = row.until;
        debug::Autoplay bot(game, options);
        EXPECT_EQ(bot.run(), row.status);
        EXPECT_TRUE(printed(std::string("AUTOPLAY: reached ") + row.until));
    }
    EXPECT_TRUE(printed("AUTOPLAY: 1 error line(s) were printed"));
}

// The wait is written as 900 seconds after the clock's time, which prints as 15m 0s. The bot is
// stepped by hand instead of run, so the test ends after ten steps whatever the bot has reached.
TEST_F(AutoplayRun, inTheWaitingRoomThePatientPlayerMovesTheClockToTheEndOfTheWait)
{
    // Without a waiting room on screen the clock stays; the save's wait is only reported.
    episode()["time"] = clock->now() + 900;
    debug::Autoplay bot(game, options);
    for (int i = 0; i < 10; ++i)
        bot.step();
    EXPECT_TRUE(printed("AUTOPLAY: wait scheduled: 15m 0s until s1e1/1"));
    EXPECT_EQ(clock->now(), 1704189600);
}

TEST(AutoplayOptions, theGameExitsWithTwoOnABadChoiceFile)
{
    enginetest::TempDir dir;
    const std::string command = std::string(VANTOREL_BINARY) + " --headless --autoplay --documents " +
                                (dir.path / "d").string() + " --choices " + (dir.path / "none.json").string() +
                                " > /dev/null 2>&1";
    // std::system returns a wait status, from which WEXITSTATUS takes the exit code.
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
}

namespace {

// The game's whole output and exit status for a command line.
std::pair<int, std::string> runGame(const std::string& arguments)
{
    // Each run gets its own documents directory, so no save from one run is seen by the next.
    enginetest::TempDir dir;
    const auto output = dir.path / "out.txt";
    // The arguments are not quoted, so the shell splits them at spaces. The error stream is
    // redirected after the output file is named, so both streams end up in that file.
    const std::string command = std::string(VANTOREL_BINARY) + " --headless --documents " + (dir.path / "d").string() +
                                " " + arguments + " > " + output.string() + " 2>&1";
    const int status = WEXITSTATUS(std::system(command.c_str()));
    std::ifstream in(output);
    // The string is built before the local directory and stream are destroyed, so the caller gets
    // the text itself and needs no file.
    return {status, std::string(std::istreambuf_iterator<char>(in), {})};
}

} // namespace

TEST(AutoplayLinger, afterTheTargetTheBotStaysInTheWaitingRoomAndAShotItCannotReachFailsTheRun)
{
    // The finale's credits pass by themselves; the stay begins in the finished waiting room.
    const auto [status, output] = runGame("--jump s3e15a --autoplay --until finishedSeason3 --linger 5");
    EXPECT_EQ(status, 0);
    EXPECT_NE(output.find("AUTOPLAY: screen credits"), std::string::npos) << output;
    const auto stay = output.find("AUTOPLAY: staying in the waiting room for 5s");
    ASSERT_NE(stay, std::string::npos) << output;
    // Positions in one output string give the order: the stay is announced first, and the target
    // is reported when it is over.
    EXPECT_GT(output.find("AUTOPLAY: reached finishedSeason3; final position s3e15 scene 1 on minigame"), stay);

    // 900000000 ms is 250 hours, far beyond a stay of one second, so the run ends with the
    // screenshot still due and must return 1.
    const auto missed =
        runGame("--jump s3e15a --autoplay --until finishedSeason3 --linger 1 --screenshot " +
                (std::filesystem::temp_directory_path() / "vantorel-never.png").string() + " --at 900000000");
    EXPECT_EQ(missed.first, 1);
    EXPECT_NE(missed.second.find("AUTOPLAY: the screenshot at 900000000 ms was not taken"), std::string::npos)
        << missed.second;
    // Both refusals come from the parser, before any game starts: the first for the missing
    // --autoplay, the second because the stay is not a number.
    EXPECT_EQ(engine::parseCommandLine({"--linger", "5"}).error,
              "--choices, --until, --linger and --screenshot-every go with --autoplay");
    EXPECT_TRUE(engine::parseCommandLine({"--autoplay", "--linger", "soon"}).error);
}
