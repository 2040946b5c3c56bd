/*
 * Drives the engine from outside, one frame at a time, and checks what it reports back: the order
 * of work inside a frame, virtual time, alerts, the command line and the start-up messages. Most
 * engine tests queue touches, timers or SDL events first and then call runFrame() or advance(),
 * since the effects are looked at only once a frame has run. The headless ones take their engine
 * from the fixture, while those about windows and renderers build their own on SDL's dummy
 * drivers. The command line is tested twice, by calling the parser directly and by running the
 * game's binary and reading its exit code.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/commandLine.hpp"
#include "engineFixture.hpp"

using namespace engine;
using enginetest::HeadlessEngine;

TEST(Engine, oneFrameRunsItsStepsInOrder)
{
    HeadlessEngine h;
    Engine& e = *h.engine;
    std::vector<std::string> order;
    auto button = h.display().newRect(h.stage(), 100, 100, 50, 50);
    // The listeners push into a local vector by reference, so the vector holds the true sequence
    // of calls within the single runFrame() below.
    button->addTouchListener([&](const TouchEvent&) {
        order.push_back("input");
        return true;
    });
    e.input().injectTouch(Phase::began, {100, 100});
    // A frame is 1000/60, about 16.7 ms, so a 10 ms timer falls due within the first one.
    e.timers().after(10, [&] { order.push_back("timer"); });
    e.transitions().to(button, {.time = 100, .x = 200.0f, .onStart = [&] { order.push_back("transition"); }});
    h.writeImage("images/two.png", 20, 10, [](int, int) { return 0xffffffffu; });
    auto sheet = h.display().newImageSheet("images/two.png", {.frameWidth = 10, .frameHeight = 10});
    // Two pictures in 20 ms make 10 ms each, so one frame of about 16.7 ms passes a single change
    // of picture and stops short of the loop at 20 ms. That gives exactly one "sprite" entry.
    auto sprite = h.display().newSprite(h.stage(), sheet, {{.name = "s", .start = 1, .count = 2, .time = 20}});
    sprite->onEvent = [&](const SpriteEvent& ev) {
        // The began phase is left out, so that starting the sprite adds nothing to the order.
        if (ev.phase != SpritePhase::began)
            order.push_back("sprite");
    };
    sprite->play();
    e.addEnterFrameListener([&](Millis) { order.push_back("enterFrame"); });
    e.runFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "timer", "transition", "sprite", "enterFrame"}));
    // Headless time moves by one whole frame for each runFrame(), however long the frame really
    // took.
    EXPECT_NEAR(e.now(), kFrameMs, 1e-9);
}

TEST(Engine, headlessTimeIsVirtualAndListenersEndWithTheirOwners)
{
    HeadlessEngine h;
    Engine& e = *h.engine;
    int plain = 0, owned = 0, once = 0;
    // Only the lifetime of this pointer matters, not the number in it: the second listener is tied
    // to it.
    auto owner = std::make_shared<int>(0);
    e.addEnterFrameListener([&](Millis) { ++plain; });
    e.addEnterFrameListener([&](Millis) { ++owned; }, owner);
    int self = 0;
    // The id is known only after the call returns, so the lambda captures the variable by
    // reference and reads it when the first frame runs. Removing itself in the middle of the
    // listeners' round must not disturb the others.
    self = e.addEnterFrameListener([&](Millis) {
        ++once;
        e.removeEnterFrameListener(self);
    });
    // 1000 ms at 60 frames a second is 60 frames.
    e.advance(1000);
    EXPECT_EQ(e.frameCount(), 60);
    EXPECT_NEAR(e.now(), 1000, 1e-6);
    // Dropping the last reference ends the owned listener without a remove call. The next 500 ms
    // are 30 frames, so the plain one reaches 90 and the owned one stays at 60.
    owner.reset();
    e.advance(500);
    EXPECT_EQ(plain, 90);
    EXPECT_EQ(owned, 60);
    EXPECT_EQ(once, 1);
    // The wall clock is a fake one that only moves when told.
    ASSERT_NE(e.fakeWallClock(), nullptr);
    // Game time and wall time are separate: 5000 ms of frames must leave this reading exactly as
    // it was.
    const Seconds before = e.wallClock().now();
    e.advance(5000);
    EXPECT_EQ(e.wallClock().now(), before);
    EXPECT_EQ(e.run({.frames = 5}), 0);
    // 1500 ms gave 90 frames, 5000 ms gave 300, and run() adds the 5 it was asked for: 395.
    EXPECT_EQ(e.frameCount(), 90 + 300 + 5);
}

TEST(Alerts, modalOverlayTakesTouchesAndReportsTheButton)
{
    HeadlessEngine h;
    Engine& e = *h.engine;
    int heardBelow = 0;
    // Centred at (256, 192) and 512 x 384 in size, this covers the whole content area, so a tap
    // anywhere reaches it unless the alert takes it.
    auto below = h.display().newRect(h.stage(), 256, 192, 512, 384);
    below->addTapListener([&](const TapEvent&) {
        ++heardBelow;
        return true;
    });
    std::vector<int> answers;
    e.alerts().show("Exit To Title Screen", "Are you sure?", {"Return To Title Screen", "Cancel"},
                    [&](int button) { answers.push_back(button); });
    // Shown while the first is still up, so it waits. Its answers are shifted by 10 to tell the
    // two completions apart in one list.
    e.alerts().show("Second", "", {"A", "B", "C", "D"}, [&](int button) { answers.push_back(10 + button); });
    ASSERT_TRUE(e.alerts().isShown());
    EXPECT_EQ(e.alerts().title(), "Exit To Title Screen");

    e.input().injectTap({5, 5}); // beside the alert: swallowed
    e.runFrame();
    EXPECT_EQ(heardBelow, 0);
    EXPECT_TRUE(answers.empty());

    // Buttons count from 1, so this is "Cancel". The tap goes through the ordinary input path,
    // unlike press() further down.
    e.input().injectTap(*e.alerts().buttonCentre(2));
    e.runFrame();
    EXPECT_EQ(answers, std::vector<int>{2});
    // The queued one follows, with three buttons at most.
    EXPECT_EQ(e.alerts().buttons(), (std::vector<std::string>{"A", "B", "C"}));
    // The fourth label was dropped, so its number is refused and the alert stays up for the next
    // press.
    EXPECT_FALSE(e.alerts().press(4));
    EXPECT_TRUE(e.alerts().press(3));
    EXPECT_EQ(answers, (std::vector<int>{2, 13}));
    EXPECT_FALSE(e.alerts().isShown());

    // The same point that was swallowed before now reaches the rectangle, which shows that the
    // overlay left with the last alert.
    e.input().injectTap({5, 5});
    e.runFrame();
    EXPECT_EQ(heardBelow, 1);

    // Cancelled: the completion hears 0. An alert asked for from a completion shows at once.
    const int id = e.alerts().show("Delete", "Sure?", {"Yes", "No"}, [&](int button) {
        answers.push_back(button);
        // The first completion is still running when this alert is asked for. Its button 1 is
        // recorded as 21.
        e.alerts().show("Saved Data Deleted", "Done.", {"OK!"}, [&](int b) { answers.push_back(20 + b); });
    });
    // Cancelling runs the completion before it returns, so the new alert's title can be checked on
    // the next line without a frame between.
    e.alerts().cancel(id);
    EXPECT_EQ(e.alerts().title(), "Saved Data Deleted");
    e.alerts().press(1);
    EXPECT_EQ(answers, (std::vector<int>{2, 13, 0, 21}));
}

TEST(CommandLine, parsesOptionsAndRejectsBadOnes)
{
    // The table checks only whether a line is accepted; the parsed values are read after the loop.
    struct Row
    {
        std::vector<std::string> arguments;
        bool ok;
    };
    // arguments -> accepted?
    const Row rows[] = {
        {{}, true},
        {{"--version"}, true},
        {{"--headless", "--frames", "30"}, true},
        {{"--frames=30", "--documents", "/tmp/d", "--resources", "/tmp/r"}, true},
        {{"--screenshot", "a.png", "--at", "1500.5"}, true},
        {{"--autoplay", "--choices", "first", "--seed", "7", "--until", "finishedSeason1"}, true},
        {{"--autoplay", "--screenshot-every", "500", "--screenshot-dir", "shots"}, true},
        {{"--screenshot-every", "500", "--screenshot-dir", "shots"}, false}, // the bot takes them
        {{"--choices", "first"}, false},                                     // without --autoplay
        {{"--until", "s1e2"}, false},
        {{"--check-content"}, true},
        {{"--help"}, true},
        {{"--jump", "s2e8/2", "--autoplay"}, true},
        {{"--jump"}, false},
        {{"--fast"}, false},
        {{"--frames"}, false},
        {{"--frames", "ten"}, false},
        {{"--frames", "-3"}, false},
        {{"--screenshot", "a.png"}, false}, // without --at
        {{"--at", "100"}, false},
        {{"--seed", "x"}, false},
        {{"--headless=yes"}, false},
        {{"frames"}, false},
        {{"--size", "2560x1080"}, true},
        {{"--size", "2560"}, false},
        {{"--size", "0x720"}, false},
        {{"--size", "wide"}, false},
    };
    for (const Row& row : rows) {
        std::string joined;
        for (const auto& a : row.arguments)
            joined += a + " ";
        // Names the arguments in any failure, as all rows share one expectation.
        SCOPED_TRACE(joined);
        const ParsedCommandLine parsed = parseCommandLine(row.arguments);
        // A parse error is an optional text: empty means accepted, and the text is printed when a
        // row is refused against expectation.
        EXPECT_EQ(!parsed.error, row.ok) << parsed.error.value_or("");
    }
    // One line with every kind of value: a flag, a whole number, a path and a time.
    const auto parsed = parseCommandLine({"--headless", "--frames", "30", "--screenshot", "a.png", "--at", "250"});
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.frames, 30);
    EXPECT_EQ(parsed.options.screenshot, std::filesystem::path("a.png"));
    EXPECT_EQ(parsed.options.screenshotAt, 250);
    EXPECT_EQ(parseCommandLine({"--size", "1024x768"}).options.size, (std::pair{1024, 768}));
}

TEST(CommandLine, theGameSavesAHeadlessScreenshotAndRejectsBadOptions)
{
    enginetest::TempDir dir;
    const auto shot = dir.path / "shot.png";
    // The binary and resource paths are macros set by the build. Documents go under the temporary
    // directory, so a run leaves nothing behind.
    const std::string base = std::string(VANTOREL_BINARY) + " --headless --documents " + (dir.path / "d").string() +
                             " --resources " + VANTOREL_RESOURCES;
    // std::system() returns a wait status rather than the exit code, hence WEXITSTATUS below.
    const int ok = std::system((base + " --screenshot " + shot.string() + " --at 100 > /dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(ok), 0);
    EXPECT_TRUE(std::filesystem::exists(shot));
    // A bad option must end with code 2. Its message is expected, so it is kept out of the test's
    // output.
    const int bad = std::system((base + " --frames lots 2> /dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(bad), 2);
    // Run without the base options: help has to work with no directories given.
    const int help = std::system((std::string(VANTOREL_BINARY) + " --help > /dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(help), 0);
    // Written like an accepted target such as s2e8, yet the game still has to refuse it with the
    // same code 2.
    const int farJump = std::system((base + " --jump s9e1 2> /dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(farJump), 2);
}

TEST(Engine, aDocumentsDirectoryThatIsAFileIsNamedInOneLine)
{
    enginetest::TempDir dir;
    // The temporary stream closes at the end of this statement, so the file exists before the
    // engine looks at the path.
    std::ofstream(dir.path / "plain") << "x";
    // Capturing starts before the engine is built, because the message can come from its
    // constructor, before a log sink could be set.
    testing::internal::CaptureStdout();
    {
        // The inner scope destroys the engine before the captured text is read, so lines written
        // on the way out are included.
        Engine e(EngineConfig{.headless = true,
                              .width = 320,
                              .height = 240,
                              .resourceDir = dir.path,
                              .documentsDir = dir.path / "plain"});
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("FILES: The documents directory " + (dir.path / "plain").string() + " is not a folder"),
              std::string::npos)
        << out;
}

TEST(Engine, aRendererThatCannotStartFallsBackToSoftwareWithOneLine)
{
    // SDL's dummy video driver has no OpenGL, as a machine without any has none.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Cleared so that a value inherited from the shell has no say in which renderer is tried.
    unsetenv("VANTOREL_RENDERER");
    enginetest::TempDir dir;
    testing::internal::CaptureStdout();
    {
        Engine e(EngineConfig{.headless = false,
                              .width = 320,
                              .height = 240,
                              .resourceDir = dir.path,
                              .documentsDir = dir.path / "documents",
                              .renderer = "opengl"});
        EXPECT_FALSE(e.isHeadless());
        // The fallback changes the renderer only: the engine keeps its window and does not turn
        // headless.
        EXPECT_EQ(e.video().rendererName(), "software");
        auto box = e.display().newRect(e.display().stage(), 160, 120, 40, 40);
        box->setFillColor(1, 0, 0);
        e.runFrame();
        EXPECT_TRUE(e.screenshot(dir.path / "frame.png")); // it draws
    }
    const std::string out = testing::internal::GetCapturedStdout();
    std::vector<std::string> engineLines;
    std::istringstream lines(out);
    // Other log lines may appear; only those starting with "ENGINE: " are counted. Searching
    // backwards from position 0 can match only at the start of the line.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ENGINE: ", 0) == 0)
            engineLines.push_back(line);
    // An ASSERT, since the lines below index the first element.
    ASSERT_EQ(engineLines.size(), 1u) << out;
    EXPECT_NE(engineLines[0].find("The opengl renderer could not start"), std::string::npos) << out;
    EXPECT_NE(engineLines[0].find("drawing with the software one"), std::string::npos) << out;
}

TEST(Engine, windowKeysAndMouseGoThroughTheTouchPath)
{
    // A real window on SDL's dummy video driver, fed with SDL events as the keyboard and mouse would.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    enginetest::TempDir dir;
    // Declared after the directory, so the engine is destroyed first and the directory is removed
    // afterwards.
    Engine e(EngineConfig{.headless = false,
                          .width = 1024,
                          .height = 768,
                          .resourceDir = dir.path,
                          .documentsDir = dir.path / "documents"});
    ASSERT_FALSE(e.isHeadless());
    EXPECT_EQ(e.video().rendererName(), "software");
    std::vector<std::string> heard;
    auto area = e.display().newRect(e.display().stage(), 100, 100, 50, 50);
    area->addTouchListener([&](const TouchEvent& t) {
        heard.push_back(t.phase == Phase::began ? "began" : t.phase == Phase::ended ? "ended" : "other");
        return true;
    });
    area->addTapListener([&](const TapEvent&) {
        heard.push_back("tap");
        return true;
    });
    // The point is the centre of the rectangle below the stage's touches, so the space bar acts as
    // a finger there.
    e.input().setKeyTarget(KeyTarget::textArea, Point{100, 100});
    const Uint32 window = SDL_GetWindowID(e.video().window());
    auto key = [&](SDL_Keycode code, bool down) {
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.windowID = window;
        ev.key.keysym.sym = code;
        SDL_PushEvent(&ev);
    };
    key(SDLK_SPACE, true);
    key(SDLK_SPACE, false);
    e.runFrame();
    // Press and release arrive in the same frame and still give a full touch and its tap.
    EXPECT_EQ(heard, (std::vector<std::string>{"began", "ended", "tap"}));

    heard.clear();
    auto click = [&](Uint32 type, int x, int y) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.windowID = window;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
        SDL_PushEvent(&ev);
    };
    click(SDL_MOUSEBUTTONDOWN, 200, 200); // content (100, 100) at 2 pixels a unit
    // Content (102, 101): a slip of about two units still counts as a tap.
    click(SDL_MOUSEBUTTONUP, 204, 202);
    click(SDL_MOUSEBUTTONDOWN, 10, 10); // beside it
    click(SDL_MOUSEBUTTONUP, 10, 10);
    e.runFrame();
    EXPECT_EQ(heard, (std::vector<std::string>{"began", "ended", "tap"}));

    key(SDLK_F12, true);
    key(SDLK_F12, false);
    e.runFrame();
    bool saved = false;
    // This iterator throws when the directory is missing, which would fail the test as well.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path / "documents"))
        saved = saved || entry.path().extension() == ".png";
    EXPECT_TRUE(saved);
}
