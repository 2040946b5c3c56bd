/*
 * Runs the title screen: an animated picture that shares its place with a settings page, and a
 * text that types greetings in shuffled order. newTitle builds the object, starts the greeting
 * timer, draws the picture and hooks listeners to the console's buttons; the settings button then
 * swaps picture and page through settings(). Play marks the title as exiting and starts a console
 * transition, which asks playRoute where the save leads. Timer, tween and tap callbacks hold the
 * title weakly and check it before acting, so one that fires after the title is gone does nothing.
 */
#include "shell/title.hpp"

#include <functional>
#include <map>

#include "core/accessibility.hpp"
#include "core/crew.hpp"
#include "core/data.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/utility.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/speech.hpp"
#include "progression/season.hpp"
#include "service/gamecenter.hpp"
#include "shell/console.hpp"
#include "story/text.hpp"

namespace shell::title {

// The first match wins, so the order matters: a save with finishedSeason3 set goes to the waiting
// room before s3e15 is looked at, or a completed s3e15 would lead it to the finale's intro again.
PlayRoute playRoute(const Json& state, std::int64_t now)
{
    if (core::flag(state, "finishedSeason3"))
        return PlayRoute::waitingRoom;
    if (core::completed(state, "s3e15"))
        return PlayRoute::finaleIntro;
    if (!core::flag(state, "firstContact"))
        return PlayRoute::season1Intro;
    // The comparison is strict: for an episode time of 1000, a now of 1001 gives the scene, while
    // 1000 still gives the waiting room.
    if (core::integer(core::episode(state), "time") < now)
        return PlayRoute::scene;
    return PlayRoute::waitingRoom;
}

// Touches the settings as well as the save: four progress flags are cleared by name, while choices
// such as highContrast and selfVoicing are not in that list. Both saves come last, once the data
// in memory has its final form.
void deleteAllSavedData(core::Data& data)
{
    // Without a file store the stored copy is skipped, but the one in memory is still emptied
    // below.
    if (data.files)
        data.files->removeDocument(std::string(core::kCopyFile) + ".json");
    data.copy = Json::object();
    for (const char* name : {"finishedSeason1", "finishedSeason2", "newGamePlus", "firstContact"})
        core::clearFlag(data.settings, name);
    data.init();
    // The fresh state carries the constant colours; a player who chose high contrast keeps it.
    accessibility::highContrast(data);
    data.saveState();
    data.saveSettings();
}

std::string highContrastLabel(const Json& settings)
{
    // The label names what the next tap will do, not the present state, so it has to be fetched
    // again after each toggle.
    return core::truthy(core::field(settings, "highContrast")) ? "Disable High Contrast Mode"
                                                               : "Enable High Contrast Mode";
}

// On is stored as true, off as a missing key. The setting changes before
// accessibility::highContrast() runs on the data, and the state is saved along with the settings
// because it carries the colours.
void toggleHighContrast(core::Data& data)
{
    if (core::truthy(core::field(data.settings, "highContrast"))) {
        // Erasing by key throws in nlohmann::json when the value is not an object.
        if (data.settings.is_object())
            data.settings.erase("highContrast");
    } else {
        if (!data.settings.is_object())
            data.settings = Json::object();
        data.settings["highContrast"] = true;
    }
    accessibility::highContrast(data);
    data.saveState();
    data.saveSettings();
}

std::string selfVoicingLabel(const Json& settings)
{
    return core::truthy(core::field(settings, "selfVoicing")) ? "Stop Reading Aloud" : "Read Lines Aloud";
}

void toggleSelfVoicing(core::Data& data, engine::platform::Speech& speech)
{
    // Read before the settings change, since this one value steers both the stored setting and the
    // spoken line.
    const bool on = !core::truthy(core::field(data.settings, "selfVoicing"));
    // Both branches need an object: erasing by key throws on anything else, null included, and
    // assigning by key throws on an array, a string or a number.
    if (!data.settings.is_object())
        data.settings = Json::object();
    if (on)
        data.settings["selfVoicing"] = true;
    else
        data.settings.erase("selfVoicing");
    accessibility::selfVoicing(data, speech);
    data.saveSettings();
    // Said aloud either way, so a player who cannot see the page hears what the tap did.
    if (on)
        speech.speak("Lines are read aloud.");
}

} // namespace shell::title

namespace shell {

namespace {

constexpr float kTitleX = 256; // the screen's centre in content units: the scene window's
constexpr float kTitleY = 128;

// One picture of the title: file, size, place (relative to the picture group), and when it fades in.
struct Piece
{
    const char* name;
    float width, height, x, y;
    // Milliseconds, with fadeAt counted from the moment title() adds the tween: title_rosie starts
    // at 3052 and is fully visible at 3102.
    engine::Millis fadeAt, fadeTime;
};
// The crew appear one by one, in time with the music's first notes.
constexpr Piece kCrew[] = {
    {"title_ein", 128, 144, -82, 0, 2783, 50},
    {"title_rosie", 132, 136, -35, 5, 3052, 50},
    {"title_sarge", 92, 148, 19, 0, 3397, 50},
    {"title_lacie", 88, 136, 79, 5, 3700, 50},
};
// The logo's 1800 is the end of the planet's rise (1000 + 800), which is also when the music
// starts. Changing the rise shifts the music against the logo and the crew unless their times move
// too.
constexpr Piece kLogo = {"title_logo", 204, 64, 0, 100, 1800, 300};
constexpr engine::Millis kPlanetRiseAt = 1000;
constexpr engine::Millis kPlanetRiseTime = 800;
constexpr float kPlanetRiseTo = -60;

std::string picturePath(const char* name)
{
    return std::string("images/title/") + name + ".png";
}

} // namespace

Title::Title(core::Switcher& console) : m_console(console), m_game(console.game()) {}

// The building is done here and not in the constructor because title() and attachButtons() call
// shared_from_this(), which throws until a shared_ptr owns the object.
std::shared_ptr<Title> newTitle(core::Switcher& console)
{
    core::Game& game = console.game();
    engine::Display& display = game.engine.display();
    game.engine.audio().stop(0);

    auto screen = std::make_shared<Title>(console);
    console.contents->insert(screen);
    screen->name = "title";
    screen->x = kTitleX;
    screen->y = kTitleY;

    screen->background = display.newRect(*screen, 0, -64, 700, 384);
    screen->background->setFillColor(0.98f, 0.98f, 0.98f);

    // The version sits with its bottom right corner just inside the visible area, on the console's top edge.
    screen->version = display.newText(*screen, {.text = game.data.hard.version, .font = "Vegur Bold", .fontSize = 8});
    screen->version->setFillColor(0, 0, 0, 0.5f);
    // With both anchors at 1, x and y stand for the label's bottom right corner, the point
    // relayout() computes.
    screen->version->anchorX = 1;
    screen->version->anchorY = 1;
    screen->relayout();

    screen->text = story::newText(game, screen, "quicksandBold", true, true);
    if (!game.data.greetings.empty())
        screen->text->loadScript(screen->shuffledGreetings());

    std::weak_ptr<Title> weak = screen;
    // A single timer brings the first greeting and then puts a repeating one under the same name,
    // so the first wait can differ from the later period.
    screen->timers.add("greetings", game.engine.timers().after(title::kFirstGreetingMs, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->nextGreeting();
        self->timers.add("greetings", self->m_game.engine.timers().every(title::kGreetingPeriodMs, [weak] {
            if (auto again = weak.lock())
                again->nextGreeting();
        }));
    }));

    screen->title();
    screen->attachButtons();
    return screen;
}

void installTitle(core::Switcher& console)
{
    console.constructors.title = [](core::Switcher& c) {
        // A second title would lie over the first with two greeting texts typing at once.
        auto& slot = c.game().gfx.title;
        if (auto old = slot.get()) {
            // The slot is emptied before the old title is cleared and filled only when newTitle()
            // returns, so it does not offer a half-removed or half-built title in between.
            slot.reset();
            old->clear();
        }
        slot = newTitle(c);
    };
}

std::vector<std::string> Title::shuffledGreetings()
{
    return utility::shuffleTable(m_game.data.greetings, utility::picker(m_game.engine.random()));
}

void Title::nextGreeting()
{
    if (!text || text->script.empty())
        return;
    if (!text->advance())
        return; // a line still typing keeps its place
    if (text->line > static_cast<int>(text->script.size())) {
        text->loadScript(shuffledGreetings());
        text->advance();
    }
}

void Title::relayout()
{
    if (!version)
        return;
    const auto& display = m_game.engine.display();
    // The visible area's right edge less a margin of 4, turned into the title's own coordinates by
    // taking off kTitleX. With a content width of 512 and an origin of -20, x is 512 + 20 - 4 -
    // 256 = 272.
    version->x = display.contentWidth() - display.screenOriginX() - 4 - kTitleX;
    version->y = core::kConsoleTop - kTitleY;
}

void Title::clear()
{
    // Timers and tweens stop before the objects they work on are removed. Resetting the text
    // afterwards also makes nextGreeting() return at its first check.
    timers.cancelAll();
    transitions.cancelAll();
    if (text) {
        text->destroy();
        text.reset();
    }
    core::Screen::clear();
}

// Builds a fresh picture on each call and does not remove an old one; settings() does that before
// calling it again.
void Title::title()
{
    engine::Display& display = m_game.engine.display();
    engine::Transitions& tweens = m_game.engine.transitions();
    showsSettings = false;
    screen = display.newGroup(*this);
    screen->name = "picture";
    screen->y = -5;

    auto image = [&](const char* name, float width, float height, float x, float y) {
        auto picture = display.newImageRect(*screen, picturePath(name), width, height);
        picture->name = name;
        picture->x = x;
        picture->y = y;
        return picture;
    };
    auto planet = image("title_planet", 112, 116, 0, 0);
    // The ship starts 16 left of and 16 below its resting place (-30, -70), hidden. Both tweens
    // begin at 4000 ms; the fade ends at 4300, the slide at 4500.
    auto ship = image("title_ship", 16, 8, -30 - 16, -70 + 16);
    ship->alpha = 0;
    transitions.add("ship", tweens.to(ship, {.time = 300, .delay = 4000, .alpha = 1}));
    transitions.add("shipSlide", tweens.to(ship, {.time = 500, .delay = 4000, .x = -30, .y = -70}));
    for (const Piece& piece : kCrew) {
        auto member = image(piece.name, piece.width, piece.height, piece.x, piece.y);
        member->alpha = 0;
        transitions.add(piece.name, tweens.to(member, {.time = piece.fadeTime, .delay = piece.fadeAt, .alpha = 1}));
    }
    auto logo = image(kLogo.name, kLogo.width, kLogo.height, kLogo.x, kLogo.y);
    logo->alpha = 0;
    transitions.add(kLogo.name, tweens.to(logo, {.time = kLogo.fadeTime, .delay = kLogo.fadeAt, .alpha = 1}));

    std::weak_ptr<Title> weak = std::static_pointer_cast<Title>(shared_from_this());
    transitions.add(
        "planet",
        tweens.to(planet, {.time = kPlanetRiseTime, .delay = kPlanetRiseAt, .y = kPlanetRiseTo, .onComplete = [weak] {
                               auto self = weak.lock();
                               // The title may be leaving by the time the planet arrives, and a
                               // replay after the settings page must not start the music again;
                               // musicPlaying stays set across replays.
                               if (!self || self->isExiting || self->musicPlaying)
                                   return;
                               self->m_game.sound.music("swan");
                               self->musicPlaying = true;
                           }}));
}

void Title::settings()
{
    // Kept in a local because the settings button works both ways: title() and buildSettings()
    // each overwrite showsSettings.
    const bool wasSettings = showsSettings;
    // The names here must match those title() gives its tweens. A new animated piece has to be
    // listed too, or its tween would go on after its picture is removed.
    if (screen) {
        // The picture's timeline goes with it; a replay starts from the beginning.
        for (const char* name : {"ship", "shipSlide", "planet", kLogo.name})
            transitions.cancel(name);
        for (const Piece& piece : kCrew)
            transitions.cancel(piece.name);
        m_game.gfx.remove(screen);
        screen.reset();
    }
    if (wasSettings)
        title();
    else
        buildSettings();
}

void Title::buildSettings()
{
    engine::Display& display = m_game.engine.display();
    showsSettings = true;
    screen = display.newGroup(*this);
    screen->name = "settingsPage";

    struct Line
    {
        const char* name;
        std::string text;
        float size;
        float r, g, b;
        float gapBelow;
    };
    const Line lines[] = {
        {"header", "Settings", 64, 0.2f, 0.2f, 0.2f, -4}, // the line's foot room, less the "g" descender's
        {"deleteData", "Delete All Saved Data", 24, 0.9f, 0.45f, 0.45f, 20},
        {"highContrast", title::highContrastLabel(m_game.data.settings), 24, 0.2f, 0.2f, 0.2f, 20},
        {"selfVoicing", title::selfVoicingLabel(m_game.data.settings), 24, 0.2f, 0.2f, 0.2f, 20},
    };
    // Starts 48 units below the visible top, in the title's coordinates: an origin of 0 gives -80.
    // Labels are anchored at their top edge, so adding height and gap gives the next one's place;
    // a height of 30 and a gap of 20 lead from -80 to -30.
    float top = display.screenOriginY() + 48 - kTitleY;
    std::map<std::string, std::shared_ptr<engine::Text>> made;
    for (const Line& line : lines) {
        auto label = display.newText(*screen, {.text = line.text, .font = "Vegur Bold", .fontSize = line.size});
        label->name = line.name;
        label->setFillColor(line.r, line.g, line.b);
        label->anchorY = 0;
        label->x = 0;
        label->y = top;
        top += label->height() + line.gapBelow;
        // The listeners below look labels up by these names. A name missing from the table would
        // make operator[] return a null pointer, which is then dereferenced.
        made[line.name] = label;
        pins.pin(label, display.edges(), engine::EdgePins::Horizontal::none, engine::EdgePins::Vertical::top);
    }
    // The keys, small, in the margin above the header.
    auto keys = display.newText(*screen, {.text = std::string(title::kKeysLine),
                                          .width = 480,
                                          .font = "Vegur Bold",
                                          .fontSize = 10,
                                          .align = engine::Align::center});
    keys->name = "keysLine";
    keys->setFillColor(0.45f, 0.45f, 0.45f);
    keys->anchorY = 0;
    keys->x = 0;
    keys->y = display.screenOriginY() + 8 - kTitleY;

    std::weak_ptr<Title> weak = std::static_pointer_cast<Title>(shared_from_this());
    made["deleteData"]->addTapListener([weak](const engine::TapEvent&) {
        auto self = weak.lock();
        if (self && !self->m_game.gfx.isPaused())
            self->deleteData();
        return true;
    });
    // Held weakly because the label keeps its listener; a shared pointer inside that listener
    // would make the label own itself and never be freed.
    std::weak_ptr<engine::Text> contrast = made["highContrast"];
    made["highContrast"]->addTapListener([weak, contrast](const engine::TapEvent&) {
        auto self = weak.lock();
        auto label = contrast.lock();
        if (!self || !label || self->m_game.gfx.isPaused())
            return true;
        title::toggleHighContrast(self->m_game.data);
        label->setText(title::highContrastLabel(self->m_game.data.settings));
        return true;
    });
    std::weak_ptr<engine::Text> voicing = made["selfVoicing"];
    made["selfVoicing"]->addTapListener([weak, voicing](const engine::TapEvent&) {
        auto self = weak.lock();
        auto label = voicing.lock();
        if (!self || !label || self->m_game.gfx.isPaused())
            return true;
        title::toggleSelfVoicing(self->m_game.data, self->m_game.engine.speech());
        label->setText(title::selfVoicingLabel(self->m_game.data.settings));
        return true;
    });
}

void Title::deleteData()
{
    m_game.sound.play("uiConfirm");
    core::Data& data = m_game.data;
    engine::Alerts& alerts = m_game.engine.alerts();
    // The callback captures the data and the alerts, not the title, so the answer still works if
    // the title has gone meanwhile.
    alerts.show("Delete All Saved Data",
                "WHAT!? You want to delete ALL of your saved data!? I feel nervous just thinking about it! Are you "
                "sure?",
                {"Yes, I'm sure!", "No, get me out of here!"}, [&data, &alerts](int button) {
                    // Buttons count from 1 in the order listed, so 1 is the "Yes" choice; any
                    // other value leaves the data alone.
                    if (button != 1)
                        return;
                    title::deleteAllSavedData(data);
                    alerts.show("Saved Data Deleted", "Saved data was successfully deleted.", {"OK!"}, {});
                });
}

void Title::attachButtons()
{
    if (!m_console.buttons)
        return;
    std::weak_ptr<Title> weak = std::static_pointer_cast<Title>(shared_from_this());
    // Taps count only while the title is not on its way out and nothing holds the game paused.
    auto attach = [&](std::string_view button, std::function<void(Title&)> action) {
        // A button the console does not have is passed over, and the others still get their
        // listeners.
        if (auto target = m_console.buttons->button(button))
            target->addTapListener([weak, action](const engine::TapEvent&) {
                auto self = weak.lock();
                if (self && !self->isExiting && !self->m_game.gfx.isPaused())
                    action(*self);
                return true;
            });
    };
    attach(core::greyButton("rez"), &Title::shop);
    attach("settings", &Title::settings);
    attach("play", &Title::play);
    attach("twitter", &Title::twitter);
    attach("credits", [](Title& self) { self.m_console.credits(); });
    attach("gamecenter", [](Title& self) { service::gamecenter::achievements(self.m_game); });
}

void Title::shop()
{
    // The callback takes the console by reference, as the title may be gone when the transition
    // runs it.
    core::Switcher& console = m_console;
    console.staticTransition(1000, [&console] { console.shop("title"); });
}

void Title::play()
{
    // Set first: from here the button listeners ignore taps, so play cannot start twice, and a
    // planet still rising no longer starts the music.
    isExiting = true;
    if (m_console.buttons)
        m_game.gfx.remove(m_console.buttons);
    core::Switcher& console = m_console;
    core::Game& game = m_game;
    console.staticTransition(
        1000,
        [&console, &game] {
            // The route is chosen when the transition runs this callback, not at the tap, so an
            // episode that falls due in between is played.
            switch (title::playRoute(game.data.state, game.data.now())) {
            case title::PlayRoute::waitingRoom:
                console.minigame();
                break;
            case title::PlayRoute::finaleIntro:
                console.intro("finale");
                break;
            case title::PlayRoute::season1Intro:
                console.intro("season1");
                break;
            case title::PlayRoute::scene:
                // The season moves on before the scene is opened, and on this route alone; the
                // others leave that step out.
                progression::season::next(game);
                console.scene();
                break;
            }
        },
        false, "", true);
}

void Title::twitter()
{
    if (m_game.platform)
        m_game.platform->openUrl(configuredUrl(m_game, "social", "https://twitter.com"));
}

} // namespace shell
