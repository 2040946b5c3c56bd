// Every screen in a real window on SDL's dummy driver, resized live through the shapes desktop players use:
// whatever a player can tap stays on the visible screen and takes the tap there.
#include "screenFixture.hpp"

#include <SDL.h>

#include <functional>
#include <sstream>

#include "debug/finder.hpp"
#include "engine/display/display.hpp"
#include "engine/input/input.hpp"
#include "shell/menu.hpp"
#include "shell/summary.hpp"
#include "story/storyScreen.hpp"
#include "waitingroom/arcade.hpp"
#include "waitingroom/minigame.hpp"

namespace {

namespace fs = std::filesystem;
using ObjectPtr = std::shared_ptr<engine::DisplayObject>;

struct Shape
{
    const char* name;
    int width, height;
};

// From the window the screen was built in (16:9) through every shape and back: each step is a live resize.
constexpr Shape kShapes[] = {{"4x3", 960, 720},  {"3x2", 1080, 720},  {"16x10", 1152, 720}, {"16x9", 1280, 720},
                             {"2x1", 1440, 720}, {"21x9", 1680, 720}, {"16x10", 1152, 720}, {"3x2", 1152, 768},
                             {"4x3", 1024, 768}, {"16x9", 1280, 720}};

void walk(const ObjectPtr& object, const std::function<void(const ObjectPtr&)>& visit)
{
    if (object->isGroup())
        for (const auto& child : static_cast<const engine::Group&>(*object).children())
            walk(child, visit);
    visit(object);
}

std::string describe(const engine::DisplayObject& object, const engine::Bounds& box)
{
    std::ostringstream out;
    out << '"' << object.name << "\" [" << box.xMin << ", " << box.yMin << " .. " << box.xMax << ", " << box.yMax
        << "]";
    return out.str();
}

class LayoutSweepTest : public shelltest::ScreenFixture
{
  protected:
    LayoutSweepTest() : ScreenFixture(1280, 720, true)
    {
        app::installScreens(*console);
        app::followWindow(*game);
        console->constructors.credits = [this](core::Switcher&, std::function<void()>) {
            switched.push_back("credits");
        };
    }

    void resize(const Shape& shape)
    {
        SDL_SetWindowSize(engine->video().window(), shape.width, shape.height);
        engine->windowResized();
        advance(100);
    }

    // The controls a player sees now: shown objects that listen for touches or taps, no bigger than a panel
    // of buttons (the screens' full-size tap areas are meant to reach past the edges).
    std::vector<ObjectPtr> controls()
    {
        std::vector<ObjectPtr> found;
        auto& display = engine->display();
        for (engine::Group* root : {&display.stage(), &display.overlay()})
            for (const auto& child : root->children())
                walk(child, [&](const ObjectPtr& o) {
                    if (!(o->hasTouchListeners() || o->hasTapListeners()) || debug::shownAlpha(*o) < 0.05f)
                        return;
                    for (const engine::DisplayObject* p = o.get(); p; p = p->parent())
                        if (p == underTheMenu)
                            return; // the menu holds the screen beneath it still

                    const engine::Bounds box = o->contentBounds();
                    if (!box.isEmpty() && box.width() <= 300 && box.height() <= 200)
                        found.push_back(o);
                });
        return found;
    }

    // True when a touch at `point` reaches the object, or another control that is drawn over it (the lit
    // button over its blank socket): what the player sees there takes the tap, not an unseen area or nothing.
    bool reaches(const ObjectPtr& object, engine::Point point)
    {
        for (const ObjectPtr& hit : engine->input().hitList(point)) {
            for (const engine::DisplayObject* o = hit.get(); o; o = o->parent())
                if (o == object.get())
                    return true;
            if (hit->hasTouchListeners() || hit->hasTapListeners())
                return debug::shownAlpha(*hit) >= 0.05f;
        }
        return false;
    }

    // At every shape: each control's box lies on the visible screen and its centre takes a tap.
    void sweep(const std::string& screen, const std::function<void()>& atEachShape = {})
    {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(screen + " at " + shape.name);
            resize(shape);
            const engine::Bounds visible = engine->display().metrics().visibleBounds();
            const auto found = controls();
            EXPECT_FALSE(found.empty());
            for (const ObjectPtr& control : found) {
                const engine::Bounds box = control->contentBounds();
                EXPECT_TRUE(box.xMin >= visible.xMin - 0.5f && box.xMax <= visible.xMax + 0.5f &&
                            box.yMin >= visible.yMin - 0.5f && box.yMax <= visible.yMax + 0.5f)
                    << describe(*control, box) << " is not wholly on the screen";
                EXPECT_TRUE(reaches(control, box.centre())) << describe(*control, box) << " does not take a tap";
            }
            if (atEachShape)
                atEachShape();
            shoot(screen + "-" + std::to_string(shape.width) + "x" + std::to_string(shape.height));
        }
    }

    const engine::DisplayObject* underTheMenu = nullptr;

    // On a screen wider than the console's frame, the scene window's rows hold nothing but black outside
    // the frame: the backdrop, the pictures and the shaking view all stop at its edges.
    void expectTheSceneStopsAtTheFrame()
    {
        const engine::DisplayMetrics& metrics = engine->display().metrics();
        const float frameLeft = engine->display().contentCentreX() - story::kFrameWidth / 2;
        const int left = static_cast<int>(metrics.offsetX + frameLeft * metrics.scale) - 1;
        const int right = static_cast<int>(metrics.offsetX + (frameLeft + story::kFrameWidth) * metrics.scale) + 1;
        const int bottom = static_cast<int>(metrics.offsetY + core::kConsoleTop * metrics.scale);
        const engine::SurfacePtr frame = engine->video().readPixels();
        ASSERT_TRUE(frame);
        int lit = 0;
        for (int y = std::max(0, static_cast<int>(metrics.offsetY)); y < std::min(bottom, frame->h); ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(frame->pixels) + y * frame->pitch);
            for (int x = 0; x < frame->w; ++x)
                if ((x < left || x > right) && (row[x] & 0xffffff) != 0)
                    ++lit;
        }
        EXPECT_EQ(lit, 0) << "pixels of the scene window shown outside the console's frame";
    }

    void shoot(const std::string& name)
    {
        const fs::path folder = fs::path(VANTOREL_RESOURCES).parent_path() / "screenshots" / "layout";
        fs::create_directories(folder);
        EXPECT_TRUE(engine->screenshot(folder / (name + ".png")));
    }

    void tapNamed(const std::string& name)
    {
        debug::Finder finder(engine->display(), engine->input());
        const auto target = finder.find(name);
        ASSERT_TRUE(target) << name << " cannot be tapped";
        engine->input().injectTap(target->point);
        advance(50);
    }

    waitingroom::Minigame& openRoom()
    {
        auto& record = core::table(state(), "episode");
        record["time"] = engine->wallClock().now() + 3600;
        record["realTime"] = engine->wallClock().now() + 3600;
        console->minigame();
        advance(3000); // the boot
        return *game->gfx.minigame;
    }
};

TEST_F(LayoutSweepTest, theTitleAndItsButtons)
{
    console->title();
    skip(6000);
    sweep("title");
    tapNamed("settings");
    skip(1500);
    sweep("titleSettings");
}

TEST_F(LayoutSweepTest, aSceneTypingItsFirstLines)
{
    core::table(state(), "episode")["flag"] = "s1e1";
    core::table(state(), "episode")["rawFlag"] = "s1e1";
    console->scene();
    skip(4000);
    sweep("scene", [this] { expectTheSceneStopsAtTheFrame(); });
}

TEST_F(LayoutSweepTest, theWaitingRoomItsSelectionAndEachGameWithItsEject)
{
    waitingroom::Minigame& room = openRoom();
    sweep("waitingRoom");
    for (const char* module : {"zizizOzod", "zerUdav", "ruzevuDuze"}) {
        ASSERT_TRUE(room.startGame(module)) << module;
        skip(1500);
        sweep(module, [&] {
            // The eject button answers where it is shown: the switch-off begins.
            ASSERT_TRUE(room.ejectButton() && room.ejectButton()->isVisible);
            EXPECT_TRUE(reaches(room.ejectButton(), room.ejectButton()->contentBounds().centre()));
        });
        tapNamed("eject");
        EXPECT_FALSE(room.running()) << module << " was not ejected";
        skip(3600);
    }
}

TEST_F(LayoutSweepTest, theMenuItsSettingsAndItsLog)
{
    waitingroom::Minigame& room = openRoom();
    console->menu(&room);
    underTheMenu = &room;
    skip(800);
    sweep("menu");
    tapNamed("Settings");
    skip(800);
    sweep("settings");
    tapNamed("Back");
    skip(800);
    tapNamed("Log");
    skip(800);
    sweep("log");
}

TEST_F(LayoutSweepTest, theShop)
{
    console->shop("title");
    skip(4000);
    sweep("shop", [this] { expectTheSceneStopsAtTheFrame(); });
}

TEST_F(LayoutSweepTest, theSummary)
{
    core::setFlag(state(), "firstContact");
    core::setChoice(state(), "s1e1", 1, "ein");
    state()["choices"]["s1e1"]["completed"] = true;
    core::setFlag(state(), "endEpisode");
    state()["episode"]["summary"] = "The crew woke the ship and flew out of the Throat together.";
    console->summary();
    skip(3000);
    sweep("summary");
    auto summary = game->gfx.summary.get();
    ASSERT_TRUE(summary);
    for (int page = 1; page < 4 && summary->page < 4; ++page)
        for (int taps = 0; taps < 4 && summary->page == page; ++taps) {
            tap(summary->touch);
            skip(1600);
        }
    EXPECT_EQ(summary->page, 4);
    sweep("summaryClock");
}

TEST_F(LayoutSweepTest, theSeasonOnePhone)
{
    console->intro("season1");
    skip(3000);
    sweep("phone");
    tapNamed("icon_messages");
    skip(500);
    sweep("phoneMessages");
}

} // namespace
