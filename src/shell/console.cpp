/*
 * Builds the console bar at the bottom of the screen and switches between the game's screens. A
 * switch clears the screens it replaces, lays out a fresh button row where it needs one, then
 * calls a function that other code has put into `constructors`, if one is set. The row's buttons
 * share one press state, so a single button is down at a time. The static overlay stands apart
 * from the row: it covers the stage for a set time, hides, and then runs the caller's completion,
 * in which the next screen can be made.
 */
#include "shell/console.hpp"

#include "core/crew.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/platform.hpp"
#include "service/gamecenter.hpp"
#include "story/text.hpp"

namespace shell {

const std::map<std::string, CatalogueEntry, std::less<>>& buttonCatalogue()
{
    using enum ButtonKind;
    static const std::map<std::string, CatalogueEntry, std::less<>> catalogue = [] {
        std::map<std::string, CatalogueEntry, std::less<>> entries = {
            {"menu", {paired, 5}},    {"rez", {paired, 1}},  {"restart", {single, 2}},    {"settings", {single, 2}},
            {"morvane", {single, 3}}, {"play", {single, 3}}, {"gamecenter", {single, 4}}, {"twitter", {single, 4}},
            {"credits", {single, 5}}, {"exit", {paired, 1}}, {"season2", {paired, 2}},    {"season3", {paired, 3}},
            {"merch", {paired, 4}},
        };
        // Crew buttons take their slots from the crew table. emplace leaves an existing entry as
        // it is, so a crew key equal to a name above would not replace it.
        for (const core::CrewMember& crew : core::kCrew)
            entries.emplace(std::string(crew.key), CatalogueEntry{paired, crew.slot});
        return entries;
    }();
    return catalogue;
}

namespace {

constexpr int kStaticChannel = 31; // the static's noise takes the first free channel from here
constexpr int kStaticSprites = 16; // a 4 x 4 grid of 200 x 150 tiles: 800 x 600 over the whole screen
constexpr float kTileWidth = 200;
constexpr float kTileHeight = 150;
constexpr engine::Millis kStopAnimationAfter = 200;

std::vector<std::string> crewAnd(std::initializer_list<std::string> more)
{
    std::vector<std::string> names;
    for (const core::CrewMember& crew : core::kCrew)
        names.emplace_back(crew.key);
    names.insert(names.end(), more);
    return names;
}

std::string platformName(const core::Game& game)
{
    return game.platform ? game.platform->systemInfo().platformName : std::string();
}

std::string buttonImage(const std::string& image, const char* state)
{
    return "images/buttons/button_" + image + "_" + state + ".png";
}

} // namespace

// ---- static overlay ------------------------------------------------------------------------------------

void StaticOverlay::tint(std::string_view colorName)
{
    const core::Colour colour = colorName.empty() ? core::Colour{} : m_console->game().data.hard.color(colorName);
    for (auto& sprite : sprites)
        sprite->fill = core::toColor(colour);
}

// Hides the overlay at once but lets the sprites run on for 200 ms. The pause is registered with
// the console's timers, not the overlay's, under the name that staticTransition and fourStatic
// cancel when they start.
void StaticOverlay::clear()
{
    auto& console = *m_console;
    isVisible = false;
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    console.timers.add("stopStaticAnimation", console.game().engine.timers().after(kStopAnimationAfter, [weak, this] {
        if (weak.lock())
            for (auto& sprite : sprites)
                sprite->pause();
    }));
    if (sound) {
        sound->dispose();
        sound.reset();
    }
    console.collectGarbage();
}

// ---- console -------------------------------------------------------------------------------------------

Console::Console(core::Game& game) : m_game(game) {}

// The console lives as long as the stage; it may go only with the engine, so it touches nothing of it here.
Console::~Console() = default;

std::shared_ptr<Console> newConsole(core::Game& game)
{
    auto& display = game.engine.display();
    auto console = std::make_shared<Console>(game);
    display.stage().insert(console);

    auto& files = game.engine.files();
    for (auto [click, name] : {std::pair{&console->clicks.clickOn, "audio/clickOn.mp3"},
                               std::pair{&console->clicks.clickOff, "audio/clickOff.mp3"}})
        if (files.resourceExists(name))
            click->path = files.resourcePath(name).string();
        else
            game.engine.log().error(std::string("CONSOLE: Could not find ") + name + "; the buttons click silently.");

    console->buildStatic();

    // The group for the screens is made before the image, so whatever is put into it later is
    // still drawn behind the console.
    console->contents = display.newGroup(*console);
    console->console = display.newImageRect(*console, "images/Console.png", 700, 136);
    console->console->anchorY = 0;
    console->console->x = display.contentCentreX();
    console->console->y = core::kConsoleTop;

    // The desktop keys press where a finger would: 1 to 5 the slots, Esc the menu, Space and Enter the text.
    auto& input = game.engine.input();
    const float centre = display.contentCentreX();
    const engine::KeyTarget slots[] = {engine::KeyTarget::slot1, engine::KeyTarget::slot2, engine::KeyTarget::slot3,
                                       engine::KeyTarget::slot4, engine::KeyTarget::slot5};
    // slotX gives -160, -80, 0, 80 and 160 for slots 1 to 5; with the centre at 240 the keys press
    // at x 80 to 400. The buttons are placed with the same slotX and kButtonRowY, so keys and
    // buttons move together.
    for (int slot = 1; slot <= 5; ++slot)
        input.setKeyTarget(slots[slot - 1], engine::Point{centre + slotX(slot), kButtonRowY});
    input.setKeyTarget(engine::KeyTarget::menuButton, engine::Point{centre + slotX(5), kButtonRowY});
    input.setKeyTarget(engine::KeyTarget::textArea, engine::Point{story::kTextBoxX, story::kTextBoxY});
    return console;
}

void Console::buildStatic()
{
    auto& display = m_game.engine.display();
    grpStatic = std::make_shared<StaticOverlay>(*this);
    display.stage().insert(grpStatic);
    // The group's origin is the grid's top left corner, two tiles left of the centre and two above
    // it. With the centre at (240, 160) that is (-160, -140).
    grpStatic->x = display.contentCentreX() - 2 * kTileWidth;
    grpStatic->y = display.contentCentreY() - 2 * kTileHeight;
    staticSheet = display.newImageSheet("images/static.png",
                                        {.frameWidth = kTileWidth, .frameHeight = kTileHeight, .numFrames = 4});
    staticSequence = {.name = "static", .start = 1, .count = 4, .time = 100, .loopCount = 0};
    for (int i = 0; i < kStaticSprites; ++i) {
        auto sprite = display.newSprite(*grpStatic, staticSheet, {staticSequence});
        // With the anchor at the top left, tile i goes to column i % 4 and row i / 4: tile 6 is
        // column 2, row 1, at (400, 150).
        sprite->anchorX = 0;
        sprite->anchorY = 0;
        sprite->x = kTileWidth * static_cast<float>(i % 4);
        sprite->y = kTileHeight * static_cast<float>(i / 4);
        grpStatic->sprites.push_back(std::move(sprite));
    }
    grpStatic->isVisible = false;
}

bool Console::staticShowing() const
{
    return grpStatic && grpStatic->isVisible;
}

void Console::collectGarbage()
{
    m_game.engine.display().releaseUnusedTextures();
    m_game.engine.audio().releaseUnused();
}

void Console::playClick(Click& click)
{
    if (click.path.empty())
        return;
    auto& mixer = m_game.engine.audio();
    if (!click.sound) {
        click.sound = mixer.loadSound(click.path);
        if (!click.sound) {
            click.path.clear(); // the mixer has said why, once
            return;
        }
    }
    // Channel 0 means that no effect channel is free; the click is then dropped.
    if (int channel = mixer.findFreeChannel(core::kFirstEffectChannel); channel != 0)
        mixer.play(channel, click.sound);
}

// ---- buttons -------------------------------------------------------------------------------------------

void Console::makeButtons(std::vector<std::string> names)
{
    // Lets go of a press on the old row without a click. The slide-off watch is global, so it
    // would otherwise go on after the row's buttons are gone.
    release(false);
    if (buttons) {
        m_game.gfx.remove(buttons);
        buttons.reset();
    }
    collectGarbage();
    auto row = std::make_shared<core::ButtonRow>(*this);
    insert(row);
    row->x = m_game.engine.display().contentCentreX();
    row->toFront();
    buttons = row;

    // The blanks fill the five slots first, so the named buttons made after them lie in front.
    for (int slot = 1; slot <= 5; ++slot)
        makeButton(*row, "blank" + std::to_string(slot), "blank", slot, false);
    const auto& catalogue = buttonCatalogue();
    for (const auto& name : names) {
        auto entry = catalogue.find(name);
        if (entry == catalogue.end())
            continue;
        // Both halves of a pair use the coloured image; the grey one gets it through a
        // desaturating filter. The coloured one is made second, so it lies in front, and starts at
        // alpha 0, so the grey one shows through. A missing image gives null, hence the test.
        if (entry->second.kind == ButtonKind::paired) {
            const std::string colourName = core::colourButton(name);
            makeButton(*row, core::greyButton(name), colourName, entry->second.slot, true);
            if (auto colour = makeButton(*row, colourName, colourName, entry->second.slot, false))
                colour->alpha = 0;
        } else {
            makeButton(*row, name, name, entry->second.slot, false);
        }
    }
    if (core::flag(m_game.data.state, "noFourthSlot"))
        if (auto blank = row->button("blank4")) {
            blank->removeSelf();
            row->fields.erase("blank4");
        }
    row->dim({"all"});
}

// Files the button in the row under `name`, which may differ from `image`: a grey button is named
// apart from the picture it borrows. When the up image is missing, null is returned and nothing is
// added to the row.
std::shared_ptr<core::ConsoleButton> Console::makeButton(core::ButtonRow& row, const std::string& name,
                                                         const std::string& image, int slot, bool desaturate)
{
    const std::string upImage = buttonImage(image, "up");
    if (!m_game.engine.files().resourceExists(upImage)) {
        m_game.engine.log().error("CONSOLE: Could not find button_" + image + "up.png");
        return nullptr;
    }
    auto& display = m_game.engine.display();
    auto button = std::make_shared<core::ConsoleButton>();
    row.insert(button);
    button->buttonName = name;
    button->name = name; // what the autoplay bot looks for
    button->slot = slot;
    button->x = slotX(slot);
    button->y = kButtonRowY;
    button->up = display.newImageRect(*button, upImage, kButtonSize, kButtonSize);
    button->down = display.newImageRect(*button, buttonImage(image, "down"), kButtonSize, kButtonSize);
    button->down->isVisible = false;
    if (desaturate) {
        button->up->setFilter(engine::Filter{.kind = engine::FilterKind::desaturate, .intensity = 1});
        button->down->setFilter(engine::Filter{.kind = engine::FilterKind::desaturate, .intensity = 1});
    }
    attachTouch(*button);
    row.fields[name] = button;
    return button;
}

// The pressed look and the clicks. Only the frontmost button under the finger takes the press (the blank
// behind a crew button stays quiet). A finger that slides off lets the button go at the moment it leaves,
// with the release click; lifting it outside afterwards makes no second click. Never consumes the touch, so
// the taps the screens attach still arrive.
void Console::attachTouch(core::ConsoleButton& button)
{
    // The button itself holds this listener, so a strong pointer would form a cycle that keeps the
    // button alive.
    std::weak_ptr<core::ConsoleButton> weak = std::static_pointer_cast<core::ConsoleButton>(button.shared_from_this());
    button.addTouchListener([this, weak](const engine::TouchEvent& event) {
        auto self = weak.lock();
        if (!self)
            return false;
        if (m_game.gfx.isPaused())
            return true;
        auto pressed = m_pressed.lock();
        switch (event.phase) {
        case engine::Phase::began: {
            // The listener returns false, so one touch also reaches the buttons lying behind. The
            // front button has stored its id and time; the blank sees the same pair and stops
            // here. The time is compared too, so a later touch with the same id counts as a new
            // press.
            if (m_pressTouch == std::pair{event.id, event.time} && pressed)
                break; // a button in front of this one has it
            // Another finger may still hold a different button. That one is let go silently, and
            // its watch is removed before m_slideWatch is overwritten below.
            release(false);
            m_pressed = self;
            m_pressTouch = {event.id, event.time};
            playClick(clicks.clickOn);
            self->down->isVisible = true;
            m_game.data.temp.touchTarget = self->buttonName;
            std::weak_ptr<engine::DisplayObject> alive = weak_from_this();
            // A finger that has left the button is no longer heard by the button's own listener,
            // so the whole input is watched. If the held button has gone, or the point lies
            // outside its bounds, release(true) ends the press and removes this watch.
            m_slideWatch = m_game.engine.input().addTouchWatcher([this, alive](const engine::TouchEvent& e) {
                if (!alive.lock())
                    return;
                auto held = m_pressed.lock();
                if (!held || !held->contentBounds().contains({e.x, e.y}))
                    release(true);
            });
            break;
        }
        case engine::Phase::ended:
        case engine::Phase::cancelled:
            // The end of a touch also reaches buttons that were not pressed, such as the blank;
            // they do nothing. After a slide-off m_pressed is empty, so no button matches.
            if (pressed == self)
                release(true);
            break;
        case engine::Phase::moved:
            break;
        }
        return false;
    });
}

void Console::release(bool click)
{
    if (m_slideWatch != 0) {
        m_game.engine.input().removeTouchWatcher(m_slideWatch);
        m_slideWatch = 0;
    }
    if (auto pressed = m_pressed.lock()) {
        pressed->down->isVisible = false;
        if (click)
            playClick(clicks.clickOff);
    }
    m_pressed.reset();
}

// ---- static --------------------------------------------------------------------------------------------

namespace {

// Returns something callable in either case, so the timers run the completion without testing it.
// The replacement holds the log by reference, so the log has to outlive the timer.
std::function<void()> orComplain(std::function<void()> completion, engine::Log& log)
{
    if (completion)
        return completion;
    return [&log] { log.error("CONSOLE: No onComplete function for static"); };
}

} // namespace

// Returns at once; the static ends `ms` later. Work that changes screens therefore belongs in the
// completion, not after the call.
void Console::staticTransition(int ms, std::function<void()> completion, bool keepAudio, std::string_view colorName,
                               bool collect)
{
    completion = orComplain(std::move(completion), m_game.engine.log());
    if (collect)
        collectGarbage();
    // Comes before the noise is started below; a stop after that could silence the static itself.
    if (!keepAudio)
        m_game.engine.audio().stop(0);
    grpStatic->toFront();
    grpStatic->tint(colorName);
    for (auto& sprite : grpStatic->sprites)
        sprite->play();
    grpStatic->isVisible = true;
    // An earlier clear() may still have its pause waiting. If it ran at 0 ms and this static
    // starts at 50, the pause would come at 200 and freeze the picture 150 ms in.
    timers.cancel("stopStaticAnimation");
    // A static that starts while another still sounds takes its channel over.
    if (grpStatic->sound) {
        grpStatic->sound->dispose();
        grpStatic->sound.reset();
    }
    grpStatic->sound = m_game.sound.play("static", false, kStaticChannel);
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    timers.add("static", m_game.engine.timers().after(ms, [weak, this, completion] {
        if (!weak.lock())
            return;
        // Hidden before the completion runs, so staticShowing() is already false there, and a
        // static started by the completion is not wiped by this clear().
        grpStatic->clear();
        completion();
    }));
}

// Follows a fixed schedule: tints at 200, 400, 600 and 800 ms, the noise from 250, the end at
// 1000. Until the first tint the sprites keep the colour of the last static. Audio already playing
// is not stopped here.
void Console::fourStatic(std::function<void()> completion)
{
    completion = orComplain(std::move(completion), m_game.engine.log());
    grpStatic->toFront();
    for (auto& sprite : grpStatic->sprites)
        sprite->play();
    grpStatic->isVisible = true;
    timers.cancel("stopStaticAnimation");
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    auto& clock = m_game.engine.timers();
    const char* colours[] = {"ein", "rosie", "sarge", "lacie"};
    // The lambda copies the pointer out of the array, which ends with this call; the names are
    // literals and last for the whole run.
    for (int i = 0; i < 4; ++i)
        timers.add("fourStatic" + std::to_string(i + 1), clock.after(200.0 * (i + 1), [weak, this, c = colours[i]] {
            if (weak.lock())
                grpStatic->tint(c);
        }));
    timers.add("staticSound", clock.after(250, [weak, this] {
        if (weak.lock())
            grpStatic->sound = m_game.sound.play("static", false, kStaticChannel);
    }));
    timers.add("static", clock.after(1000, [weak, this, completion] {
        if (!weak.lock())
            return;
        grpStatic->clear();
        completion();
    }));
}

// ---- screen switches -----------------------------------------------------------------------------------

void Console::title()
{
    auto& gfx = m_game.gfx;
    clearScreens(gfx.credits, gfx.menu, gfx.game, gfx.intro, gfx.minigame, gfx.summary, gfx.shop);
    makeButtons({"rez", "settings", "play", "gamecenter", "twitter", "credits"});
    // iOS, and the desktop with its own game service, show the game service; Android the makers' social page
    const bool ios = service::followsIos(platformName(m_game));
    // The catalogue gives both buttons slot 4 and both were just made, so one is hidden to leave
    // the other in view.
    if (auto hidden = buttons->button(ios ? "twitter" : "gamecenter"))
        hidden->isVisible = false;
    if (constructors.title)
        constructors.title(*this);
}

void Console::shop(const std::string& origin, const std::string& script)
{
    // An open menu blocks the switch, which is why the menu is not on the list below.
    if (m_game.gfx.menu)
        return;
    auto& gfx = m_game.gfx;
    clearScreens(gfx.credits, gfx.shop, gfx.game, gfx.intro, gfx.minigame, gfx.summary, gfx.title);
    makeButtons({"exit", "season2", "season3", "merch", "menu"});
    if (constructors.shop)
        constructors.shop(*this, origin, script);
}

void Console::scene()
{
    auto& gfx = m_game.gfx;
    clearScreens(gfx.credits, gfx.intro, gfx.game, gfx.minigame, gfx.summary, gfx.title, gfx.shop);
    makeButtons(crewAnd({"menu"}));
    auto& state = m_game.data.state;
    const std::string raw = core::rawFlag(state);
    auto episode = m_game.data.loadEpisode(raw);
    core::Script script;
    // The episode's content goes into the state before the choice is read from there to pick the
    // script. If the episode, its text or the script is not found, the script stays empty and the
    // scene is still made.
    if (episode) {
        core::copyEpisodeContent(core::table(state, "episode"), episode->raw);
        if (const auto* text = episode->text.at(core::sceneNumber(state)))
            if (const auto* lines = text->scriptFor(core::text(core::episode(state), "choice")))
                script = *lines;
    }
    // The script was copied out above, so the episode can be dropped before the collection and
    // need not stay in memory while the scene is built.
    episode.reset();
    collectGarbage();
    if (constructors.scene)
        constructors.scene(*this, script);
}

void Console::summary()
{
    auto& gfx = m_game.gfx;
    clearScreens(gfx.game, gfx.intro, gfx.minigame, gfx.summary, gfx.title, gfx.shop);
    makeButtons(crewAnd({"menu"}));
    if (constructors.summary)
        constructors.summary(*this);
}

void Console::minigame()
{
    auto& gfx = m_game.gfx;
    clearScreens(gfx.credits, gfx.game, gfx.intro, gfx.summary, gfx.title, gfx.shop);
    // After the last season the waiting room builds its own row (Rez, the makers' thanks, NEW GAME+).
    const bool finished = core::flag(m_game.data.state, "finishedSeason3");
    // When finished, the old row stays up until the constructor replaces it; `finished` tells the
    // constructor to do so.
    if (!finished)
        makeButtons(crewAnd({"menu"}));
    if (constructors.minigame)
        constructors.minigame(*this, finished);
}

void Console::intro(const std::string& name)
{
    auto& gfx = m_game.gfx;
    clearScreens(gfx.minigame, gfx.summary, gfx.title, gfx.shop);
    if (constructors.intro)
        constructors.intro(name);
}

void Console::credits(std::function<void()> completion)
{
    // Without a constructor the completion runs straight away, so a caller waiting for the roll to
    // end still goes on.
    if (constructors.credits)
        constructors.credits(*this, std::move(completion));
    else if (completion)
        completion();
}

void Console::finalCredits(std::function<void()> completion)
{
    if (constructors.finalCredits)
        constructors.finalCredits(*this, std::move(completion));
}

// Works as a toggle: an open menu is closed, otherwise one is opened over `below`. While the game
// is suspended neither happens. The answer is true in each case.
bool Console::menu(core::Screen* below)
{
    if (m_game.data.temp.flags.suspended)
        return true;
    if (m_game.gfx.menu) {
        clearScreens(m_game.gfx.menu);
        return true;
    }
    if (constructors.menu)
        constructors.menu(*this, below);
    return true;
}

// A file that does not load, a missing key and an empty address all end in the fallback.
std::string configuredUrl(core::Game& game, const char* key, const char* fallback)
{
    auto config = game.data.load("data/config", core::Dir::resources);
    if (config)
        if (auto url = core::text(core::field(*config, "urls"), key); !url.empty())
            return url;
    return fallback;
}

void Console::morvane()
{
    if (m_game.gfx.menu)
        return;
    const bool android = platformName(m_game) == "Android";
    // Both addresses are read before the alert opens and copied into its callback, which runs
    // after this method has returned.
    const std::string store = android ? configuredUrl(m_game, "storeAndroid", "https://play.google.com/store")
                                      : configuredUrl(m_game, "store", "https://apps.apple.com");
    const std::string social = configuredUrl(m_game, "social", "https://twitter.com");
    m_game.engine.alerts().show(
        "Morvane",
        "Hi, it's Mira and Tomas, the two of us who made Vantorel. Thank you so much for playing. Please let us "
        "know what you thought. We read every review! You're the best!",
        {"Rate & Review Vantorel", "Morvane Twitter", "Back to DidarudEvivaz"}, [this, store, social](int button) {
            // Buttons count from 1: 1 opens the store, 2 the social page. The third button, or a
            // number outside the list, does nothing.
            if (!m_game.platform || button < 1 || button > 2)
                return;
            m_game.platform->openUrl(button == 1 ? store : social);
        });
}

void Console::restart()
{
    if (m_game.gfx.menu)
        return;
    m_game.engine.alerts().show(
        "NEW GAME+",
        "You can replay Vantorel from the beginning without losing your achievements or unlocked data.\n\nIn "
        "addition, time between events will be drastically reduced.",
        {"Let's do it!", "No thanks."}, [this](int button) {
            if (button != 1)
                return;
            staticTransition(
                1000,
                [this] {
                    // The flag is set after init() and before saveSettings(), so the saved
                    // settings carry it. The title comes last and is built from the new state,
                    // once the static has been hidden.
                    m_game.data.init();
                    core::setFlag(m_game.data.settings, "newGamePlus");
                    m_game.data.saveState();
                    m_game.data.saveSettings();
                    title();
                },
                false, "", true);
        });
}

} // namespace shell
