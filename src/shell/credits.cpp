/*
 * Shows the credits as a roll of text and pictures that moves up over the game, in an ordinary
 * form and a final one for the end of the story. The credit lines are laid out in one go as a main
 * block and an end block. A frame listener then moves both; the end block stops near the middle
 * while the main one leaves at the top. The roll then runs its completion and removes itself,
 * whereas clearing it from outside skips the completion. The console reaches both forms through
 * the constructors installed here.
 */
#include "shell/credits.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/content.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "engine/engine.hpp"
#include "engine/numbers.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/platform.hpp"
#include "shell/console.hpp"

namespace shell {

namespace {

constexpr float kRollWidth = 700;
constexpr float kRollHeight = 384;
constexpr float kImageWidth = 489;
constexpr float kImageHeight = 121;
constexpr float kSketchX = 200;
constexpr float kBelowScreen = 64;           // both blocks of the ordinary roll start this far below the screen
constexpr engine::Millis kFinalStill = 5000; // the final roll shows its first page this long
constexpr engine::Millis kFinalEnd = 6000;   // and its end line this long after the rest has gone
constexpr engine::Color kPage{0.97f, 0.96f, 0.94f, 1};
constexpr engine::Color kInk{0.1f, 0.1f, 0.1f, 1};
constexpr float kCrewShadowOffset = 1.5f; // the crew's names in the final roll, down and right
constexpr float kCrewShadowAlpha = 0.6f;

// The class photo's figures over its background, later ones on top; offsets from the background's centre. Each
// stays inside the 316 x 220 photo: x within 158 less half its width, y within 110 less half its height.
struct Figure
{
    const char* name;
    float x;
    float y;
};
// The size has to match the list: a missing entry would have a null name, and classPhoto builds a
// path from each name.
constexpr std::array<Figure, 8> kFigures{{
    {"yooski", -78, 0},
    {"kaking", 124, 15},
    {"hand", 82, 25},
    {"amanzi", 117, 63},
    {"baradon", -112, 63},
    {"main", 0, 30},
    {"illi", -93, 76},
    {"nano", 92, 85},
}};

// The lines of a roll; an unreadable file rolls nothing and says why.
core::CreditLists creditLists(core::Game& game)
{
    auto value = game.data.load("data/credits", core::Dir::resources);
    core::Problems problems;
    auto lists = core::parseCredits(value ? *value : core::Json(), "data/credits", problems);
    // Without a file the parser was given an empty value, so its complaints would say nothing new
    // and are not logged.
    if (value)
        for (const auto& problem : problems)
            game.engine.log().error("CREDITS: " + problem);
    return lists;
}

// Removes these three marks wherever they stand, not just at the ends: "^Thank you@" becomes
// "Thank you". The marks < and ~ are not among them.
std::string withoutMarkers(std::string_view line)
{
    std::string shown;
    for (char c : line)
        if (c != '^' && c != '`' && c != '@')
            shown.push_back(c);
    return shown;
}

// The colour table's entry of a crew member (the save's table, so high contrast turns it white).
engine::Color crewColour(core::Game& game, const std::string& key)
{
    const core::Json& rgb = core::field(core::field(game.data.state, "colors"), key);
    if (rgb.is_array() && rgb.size() >= 3 && rgb[0].is_number() && rgb[1].is_number() && rgb[2].is_number())
        return {engine::jsonFloat(rgb[0]), engine::jsonFloat(rgb[1]), engine::jsonFloat(rgb[2]), 1};
    return core::toColor(game.data.hard.color(key));
}

std::shared_ptr<engine::Group> classPhoto(core::Game& game, engine::Group& parent)
{
    auto& display = game.engine.display();
    auto photo = display.newGroup(parent);
    display.newImageRect(*photo, "images/endings/classPhoto/background.jpg", 316, 220);
    for (const Figure& figure : kFigures) {
        auto image = display.newImage(*photo, std::string("images/endings/classPhoto/") + figure.name + ".png");
        image->x = figure.x;
        image->y = figure.y;
    }
    return photo;
}

// Lays the list out from y 0 down: the main block until the "@" line, the end block from there on.
void layOut(core::Game& game, Credits& roll, const core::Script& lines)
{
    // A line's first character decides how it is drawn. `offset` is the next free y within the
    // current block, not on the screen, so a block can later be moved as a whole.
    auto& display = game.engine.display();
    engine::Group* target = roll.credits.get();
    float offset = 0;
    bool sketchLeft = true;
    for (const std::string& line : lines) {
        // front() and back() below need at least one character. An empty line takes no space in
        // the roll.
        if (line.empty())
            continue;
        // The marked line is itself the first of the end block, which starts right below the main
        // one: with the main block at y 384 and 900 high, at 1284. The test on `target` lets the
        // switch happen once; further marked lines just follow. Without a mark the end block stays
        // empty.
        if (line.back() == '@' && target != roll.creditsEnd.get()) {
            roll.creditsEnd->y = roll.credits->y + roll.credits->contentBounds().height();
            target = roll.creditsEnd.get();
            offset = 0;
        }
        const char marker = line.front();
        if (marker == '`') {
            auto image =
                display.newImageRect(*target, "images/" + withoutMarkers(line.substr(1)), kImageWidth, kImageHeight);
            image->y = offset;
            offset += kImageHeight;
        } else if (marker == '<' && roll.finalForm) {
            // A sketch stands beside the text, so it does not advance `offset`. Its place comes
            // from the halved height: a picture 200 high becomes 100 and goes to offset + 150. In
            // the ordinary roll such a line is drawn as text instead.
            auto sketch = display.newImage(*target, "images/" + withoutMarkers(line.substr(1)));
            sketch->width /= 2;
            sketch->height /= 2;
            sketch->x = sketchLeft ? -kSketchX : kSketchX;
            sketch->y = offset + 1.5f * sketch->height;
            sketchLeft = !sketchLeft;
        } else if (marker == '~' && roll.finalForm) {
            auto photo = classPhoto(game, *roll.credits);
            photo->y = offset;
            offset += photo->contentBounds().height() + 50;
        } else {
            const std::string shown = withoutMarkers(line);
            engine::TextOptions options{.text = shown,
                                        .font = marker == '^' ? "Quicksand Bold" : "Quicksand Book",
                                        .fontSize = marker == '^' ? 26.0f : 24.0f,
                                        .align = engine::Align::center};
            engine::Color colour{1, 1, 1, 1};
            bool shadowed = false;
            if (roll.finalForm) {
                colour = kInk;
                static constexpr std::array<std::string_view, 5> kCrew{"EIN", "ROSIE", "SARGE", "LACIE", "NULL"};
                if (std::find(kCrew.begin(), kCrew.end(), shown) != kCrew.end()) {
                    options.font = "Coder's Crux";
                    std::string key = shown;
                    // The colour lookup uses lower-case keys, so "ROSIE" becomes "rosie". The
                    // unsigned char matters because tolower is undefined for negative values other
                    // than EOF.
                    std::transform(key.begin(), key.end(), key.begin(),
                                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                    // High contrast whitens the crew's colours, which would vanish on this page: ink then.
                    // Otherwise the light ones (EIN's pale grey) stand on a dark shadow.
                    shadowed = !core::truthy(core::field(game.data.settings, "highContrast"));
                    if (shadowed)
                        colour = crewColour(game, key);
                }
            }
            if (shadowed) {
                auto shadow = display.newText(*target, options);
                shadow->fill = kInk;
                shadow->alpha = kCrewShadowAlpha;
                shadow->x = kCrewShadowOffset;
                shadow->y = offset + kCrewShadowOffset;
                shadow->name = "crewShadow";
            }
            auto text = display.newText(*target, options);
            text->fill = colour;
            text->y = offset;
            offset += 1.5f * text->contentBounds().height();
        }
    }
}

// The container, its touch-taking background and the two blocks, brought to the front of the stage.
std::shared_ptr<Credits> buildRoll(core::Game& game, bool finalForm, engine::Color page, float top)
{
    auto& display = game.engine.display();
    auto roll = std::make_shared<Credits>(game);
    roll->name = finalForm ? "finalCredits" : "credits";
    roll->finalForm = finalForm;
    display.stage().insert(roll);
    roll->toFront();
    roll->background =
        display.newRect(*roll, display.contentCentreX(), display.contentCentreY(), kRollWidth, kRollHeight);
    roll->background->name = "background";
    roll->background->fill = page;
    roll->credits = display.newGroup(*roll);
    roll->creditsEnd = display.newGroup(*roll);
    for (auto* block : {&roll->credits, &roll->creditsEnd}) {
        (*block)->x = display.contentCentreX();
        (*block)->y = top;
    }
    roll->creditsEnd->name = "creditsEnd";
    return roll;
}

} // namespace

// The frame listener, the touch watch and the keep-awake setting live outside the roll, so they
// are handed back here even if clear() was not called.
Credits::~Credits()
{
    stopRunning();
}

void Credits::start()
{
    std::weak_ptr<Credits> weak = std::static_pointer_cast<Credits>(shared_from_this());
    m_frameListener = m_game.engine.addEnterFrameListener(
        [weak](engine::Millis) {
            if (auto self = weak.lock())
                self->step();
        },
        weak);
}

void Credits::step()
{
    if (m_removed || !credits || !creditsEnd)
        return;
    credits->y -= speed;
    // With a content width of 480 and an end block 30 high the limit below is 240 - 30 - 24 = 186:
    // the block climbs until its y is no greater, then rests.
    const float endHeight = creditsEnd->contentBounds().height();
    // half the content width, not height: the end line rests a little below the middle
    if (creditsEnd->y > m_game.engine.display().contentWidth() / 2 - endHeight - 24)
        creditsEnd->y -= speed;
    if (credits->y < -credits->contentBounds().height())
        finish();
}

void Credits::hold(bool held)
{
    speed = held ? kHeldSpeed : kSpeed;
    if (m_touchWatcher && !held) {
        m_game.engine.input().removeTouchWatcher(m_touchWatcher);
        m_touchWatcher = 0;
    }
    if (!held || m_touchWatcher)
        return;
    std::weak_ptr<Credits> weak = std::static_pointer_cast<Credits>(shared_from_this());
    // The press begins on the background but may end outside it, where the background's listener
    // hears nothing, so the whole input is watched. Lifting the finger, a cancelled touch or a
    // slide off the background restores the normal speed, and hold(false) removes this watch.
    m_touchWatcher = m_game.engine.input().addTouchWatcher([weak](const engine::TouchEvent& event) {
        auto self = weak.lock();
        if (!self || !self->background)
            return;
        const bool off = !self->background->contentBounds().contains({event.x, event.y});
        if (event.phase == engine::Phase::ended || event.phase == engine::Phase::cancelled ||
            (event.phase == engine::Phase::moved && off))
            self->hold(false);
    });
}

// Can be called repeatedly: the ids are set to 0 after removal, and 0 is skipped.
void Credits::stopRunning()
{
    if (m_frameListener)
        m_game.engine.removeEnterFrameListener(m_frameListener);
    m_frameListener = 0;
    if (m_touchWatcher)
        m_game.engine.input().removeTouchWatcher(m_touchWatcher);
    m_touchWatcher = 0;
    if (m_game.platform)
        m_game.platform->setKeepAwake(false);
}

// Takes the roll down without running the completion. The flag is set first, so a nested call
// returns at once and waiting timers can tell that the roll has gone.
void Credits::removeRoll()
{
    if (m_removed)
        return;
    m_removed = true;
    auto keep = shared_from_this(); // the registry may hold the last reference
    stopRunning();
    core::Screen::clear();
    background.reset();
    credits.reset();
    creditsEnd.reset();
    // A completion may have put another roll into the registry by now, so the entry is dropped
    // only if it still names this one.
    if (m_game.gfx.credits.get().get() == this)
        m_game.gfx.credits.reset();
}

void Credits::finish()
{
    auto keep = shared_from_this();
    stopRunning();
    if (!finalForm) {
        // Moved out, so the completion can run once at most. It runs while the roll still covers
        // the screen. If it clears this roll itself, the removal below does nothing, and `keep`
        // holds the object until the end.
        auto completion = std::move(m_completion);
        if (completion)
            completion();
        removeRoll();
        return;
    }
    // With no completion the end line is not held. Past this point the completion is known to be
    // set, which the timer below relies on.
    if (!m_completion) {
        removeRoll();
        return;
    }
    std::weak_ptr<Credits> weak = std::static_pointer_cast<Credits>(keep);
    timers.add("end", m_game.engine.timers().after(kFinalEnd, [weak] {
        auto self = weak.lock();
        if (!self || self->m_removed)
            return;
        self->m_game.sound.music("stop");
        auto completion = std::move(self->m_completion);
        completion();
        self->removeRoll();
    }));
}

void Credits::clear()
{
    removeRoll();
}

std::shared_ptr<Credits> newRoll(core::Game& game, std::function<void()> completion)
{
    auto& display = game.engine.display();
    if (game.platform)
        game.platform->setKeepAwake(true);
    // The origin is negative where the screen shows more than the content area. With a height of
    // 320 and an origin of -20 the visible bottom is 340, and the blocks start at 404.
    const float bottom = display.contentHeight() - display.screenOriginY();
    auto roll = buildRoll(game, false, {0, 0, 0, 1}, bottom + kBelowScreen);
    roll->m_completion = std::move(completion);
    // Only the cast met so far: season 1's roll has no one from the other side of the Throat.
    layOut(game, *roll, core::creditsForSeason(creditLists(game).ordinary, core::seasonNumber(game.data.state)));

    std::weak_ptr<Credits> weak = roll;
    roll->background->addTouchListener([weak](const engine::TouchEvent& event) {
        if (auto self = weak.lock(); self && event.phase == engine::Phase::began)
            self->hold(true);
        return true;
    });
    roll->background->addTapListener([](const engine::TapEvent&) { return true; });
    roll->start();
    return roll;
}

std::shared_ptr<Credits> finalRoll(core::Game& game, std::function<void()> completion)
{
    auto& data = game.data;
    core::setFlag(data.state, "finishedSeason3");
    core::setFlag(data.settings, "finishedSeason3");
    data.saveState();
    // The copy keeps the last finished playthrough: a run that already reached season 3 is not replaced.
    std::error_code ignored;
    const bool copyExists =
        std::filesystem::exists(game.engine.files().documentPath(std::string(core::kCopyFile) + ".json"), ignored);
    auto copy = copyExists ? data.loadTable(core::kCopyFile) : std::nullopt;
    // A copy that is absent, does not load or has no choice for s3e1 is replaced. The file takes
    // the whole state, the copy in memory just its choices and flags.
    if (!copy || !core::field(*copy, "choices").contains("s3e1")) {
        data.save(data.state, core::kCopyFile);
        data.copy =
            core::Json{{"choices", core::field(data.state, "choices")}, {"flags", core::field(data.state, "flags")}};
    }
    data.saveSettings();
    if (game.platform)
        game.platform->setKeepAwake(true);

    auto& display = game.engine.display();
    const float bottom = display.contentHeight() - display.screenOriginY();
    // The main block starts at mid-screen, so its opening page can be read while the roll stands
    // still. The end block waits below the edge unless a mark in the list places it after the main
    // one.
    auto roll = buildRoll(game, true, kPage, display.contentCentreY());
    roll->creditsEnd->y = bottom + kBelowScreen;
    roll->m_completion = std::move(completion);
    game.engine.audio().stop(0);
    roll->timers.add("music", game.engine.timers().after(100, [&game] { game.sound.music("goodbye"); }));
    layOut(game, *roll, creditLists(game).final);

    roll->background->addTouchListener([](const engine::TouchEvent&) { return true; });
    roll->background->addTapListener([](const engine::TapEvent&) { return true; });
    std::weak_ptr<Credits> weak = roll;
    // The roll may be cleared during these 5 seconds; starting it then would set a frame listener
    // on an emptied roll.
    roll->timers.add("start", game.engine.timers().after(kFinalStill, [weak] {
        if (auto self = weak.lock(); self && !self->m_removed)
            self->start();
    }));
    return roll;
}

void installCredits(core::Switcher& console)
{
    console.constructors.credits = [](core::Switcher& owner, std::function<void()> completion) {
        core::Game& game = owner.game();
        // The old roll goes first. Clearing it switches keep-awake off, which after newRoll would
        // undo the setting the new roll has just made.
        if (game.gfx.credits)
            game.gfx.credits->clear();
        game.gfx.credits = newRoll(game, std::move(completion));
    };
    console.constructors.finalCredits = [](core::Switcher& owner, std::function<void()> completion) {
        core::Game& game = owner.game();
        if (game.gfx.credits)
            game.gfx.credits->clear();
        game.gfx.credits = finalRoll(game, std::move(completion));
    };
}

} // namespace shell
