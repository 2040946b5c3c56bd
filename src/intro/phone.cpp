/*
 * Builds and runs a simulated phone from its boot to its app screens; subclasses supply the log
 * screens, the midnight event and the titles. mount has to come first, since init draws into the
 * layers it creates. init starts the ambience and the boot bar, whose tween ends in bootDone,
 * which opens home. The app methods here go through openScreen, which clears the previous app, and
 * finish with notify(false). Settings, visits and the playing song live in the phone's table in
 * the save, while timers and tweens belong to the app or the phone, whichever has to cancel them.
 */
#include "intro/phone.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/fields.hpp"
#include "core/game.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/platform/platform.hpp"
#include "intro/phoneState.hpp"

namespace intro {

using core::Json;

namespace {

// The path doubles as the saved value: settingsTile compares the stored wallpaper with this exact
// string, so a save holding a different path counts as not showing the flowers.
constexpr const char* kFlowerWallpaper = "images/phone-os/flower_wallpaper.jpg";
constexpr const char* kStatusFont = "Vegur Bold";

struct Photo
{
    const char* name;
    const char* label; // five spaces between date and time
};
constexpr std::array<Photo, 6> kPhotos = {{
    {"snow", "December 31, 2019     9:59 PM"},
    {"mountain", "December 31, 2019     3:09 PM"},
    {"lake", "December 31, 2019     1:18 PM"},
    {"peanut", "December 25, 2019     2:30 PM"},
    {"peanut2", "December 25, 2019     2:07 PM"},
    {"cake", "December 24, 2019     6:33 PM"},
}};

} // namespace

void AppScreen::clear()
{
    // Timers and tweens go first, so that none fires on objects being taken down. The undo steps
    // are moved out before they run, which leaves the list empty and keeps a nested or repeated
    // call from running them twice.
    timers.cancelAll();
    transitions.cancelAll();
    auto undo = std::move(onClear);
    onClear.clear();
    for (auto& f : undo)
        f();
    removeAll();
    removeSelf();
}

Phone::Phone(core::Game& game, std::string stateKey) : Intro(game), m_stateKey(std::move(stateKey)) {}

Json& Phone::phoneState()
{
    return core::table(game().data.state, m_stateKey);
}

const Json& Phone::phoneState() const
{
    return core::field(game().data.state, m_stateKey);
}

bool Phone::phoneSoundsOn()
{
    return intro::phoneSounds(phoneState());
}

void Phone::phoneClick(const char* sound)
{
    if (phoneSoundsOn())
        game().sound.play(sound);
}

float Phone::left() const
{
    return game().engine.display().screenOriginX();
}
float Phone::right() const
{
    // The visible area reaches equally far past both sides of the content: with an origin of -40
    // and content 600 wide, the edges are -40 and 640. bottom mirrors top in the same way.
    return game().engine.display().contentWidth() - left();
}
float Phone::top() const
{
    return game().engine.display().screenOriginY();
}
float Phone::bottom() const
{
    return game().engine.display().contentHeight() - top();
}

void Phone::pinLeft(const std::shared_ptr<engine::DisplayObject>& object)
{
    pins.pin(object, game().engine.display().edges(), engine::EdgePins::Horizontal::left);
}

void Phone::pinRight(const std::shared_ptr<engine::DisplayObject>& object)
{
    pins.pin(object, game().engine.display().edges(), engine::EdgePins::Horizontal::right);
}

void Phone::relayout()
{
    if (!statusBar)
        return;
    // The bar is placed by its centre: 12.5 is half its height of 25, and the 2 tucks its top edge
    // above the visible screen. It has to move before updateStatus, which takes the height of the
    // texts from statusBar->y.
    statusBar->y = top() - 2 + 12.5f;
    for (auto& icon : {signal, battery})
        icon->y = top() + 3;
    updateStatus();
}

std::string Phone::image(const std::string& baseName) const
{
    return "images/phone-os/" + baseName + ".png";
}

std::shared_ptr<engine::Image> Phone::placeTopLeft(engine::Group& parent, const std::string& path, float width,
                                                   float height, float x, float y)
{
    auto picture = game().engine.display().newImageRect(parent, path, width, height);
    picture->anchorX = 0, picture->anchorY = 0;
    picture->x = x, picture->y = y;
    return picture;
}

void Phone::fadeChannel(int channel, float volume, double ms, const std::string& key)
{
    // The volume moves linearly from what the channel has now, one step per timer tick. From 0 to
    // 0.6 over 3000 ms it ticks every 100 ms, stands at 0.3 after tick 15 and reaches the target
    // at tick 30, the last one.
    constexpr int kSteps = 30;
    auto& audio = game().engine.audio();
    const float from = audio.volume(channel);
    auto step = std::make_shared<int>(0);
    timers.add(key, game().engine.timers().every(
                        ms / kSteps,
                        [&audio, channel, from, volume, step] {
                            ++*step;
                            audio.setVolume(channel, from + (volume - from) * static_cast<float>(*step) / kSteps);
                        },
                        kSteps));
}

// Each name selects both the icon picture and the method that home calls; a name home does not
// know opens rozazidir.
std::vector<std::string> Phone::apps() const
{
    return {"settings", "messages", "photos", "clock", "music", "rozazidir"};
}

std::vector<std::string> Phone::songs() const
{
    return {"moonlightsonata", "clairdelune", "gymnopedie"};
}

std::string Phone::statusDate() const
{
    return intro::dateText(phoneTime(phoneState()));
}

std::string Phone::statusTime() const
{
    const Json& phone = phoneState();
    // A missing settingTime counts as 1, the same default the settings tile uses, so the tile and
    // the text agree.
    return intro::timeText(phoneTime(phone), static_cast<int>(core::integer(phone, "settingTime", 1)));
}

std::string Phone::flowerWallpaper() const
{
    return kFlowerWallpaper;
}

void Phone::runLog(AppScreen& app, float rowLeft, float firstRowTop, float rowWidth, std::span<const LogRow> rows)
{
    core::Game& g = game();
    engine::Display& display = g.engine.display();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Covers 26 high at a step of 27 leave one unit between rows: with the first at 100, the
        // third lies at 154.
        auto cover = display.newRect(app, rowLeft, firstRowTop + static_cast<float>(i) * 27, rowWidth, 26);
        cover->anchorX = 0, cover->anchorY = 0;
        cover->setFillColor(0, 0, 0);
        cover->name = "logRow" + std::to_string(i + 1);
        pinLeft(cover);
        std::weak_ptr<engine::Rect> weak = cover;
        // Copied, because the rows are only a view and may be gone when the timer fires.
        std::string sound = rows[i].sound;
        // Held by the app, so leaving it cancels the remaining rows and their sounds. The sound is
        // played directly, without the phoneSoundsOn check that phoneClick makes.
        app.timers.add("row" + std::to_string(i + 1), g.engine.timers().after(rows[i].at, [&g, weak, sound] {
            if (auto c = weak.lock())
                c->isVisible = false;
            if (!sound.empty())
                g.sound.play(sound);
        }));
    }
}

std::shared_ptr<engine::Rect> Phone::hiddenArea(engine::Group& parent, float x, float y, float width, float height)
{
    auto area = game().engine.display().newRect(parent, x, y, width, height);
    area->setFillColor(0, 0, 0);
    area->alpha = 0.01f;
    return area;
}

void Phone::mount()
{
    engine::Display& display = game().engine.display();
    // shared_from_this needs a phone already owned by a shared_ptr, so this cannot happen in the
    // constructor.
    display.stage().insert(shared_from_this());
    // A clipping container's children start at its centre; the layers use content coordinates.
    auto box = display.newContainer(*this, 700, 384);
    box->x = display.contentCentreX();
    box->y = display.contentCentreY();
    for (auto* layer : {&contents, &status, &console}) {
        *layer = display.newGroup(*box);
        (*layer)->x = -display.contentCentreX();
        (*layer)->y = -display.contentCentreY();
    }
}

void Phone::init()
{
    core::Game& g = game();
    engine::Display& display = g.engine.display();
    g.engine.platform().setKeepAwake(true);
    setDefaults(phoneState());

    // Ambience on the first free channels from 3, silent at first, faded in to the music volume.
    auto& audio = g.engine.audio();
    // Silenced before the loops start, so that nothing is heard at an earlier volume ahead of the
    // fade, which takes the channel's current volume as its starting point.
    audio.setVolume(3, 0);
    audio.setVolume(4, 0);
    wind = sounds.add("wind", g.sound.play("audio/campWind.mp3", true));
    if (padAmbience())
        padLoop = sounds.add("padLoop", g.sound.play("audio/music/padloop.mp3", true));
    const float target =
        core::truthy(core::field(g.data.settings, "sound")) ? static_cast<float>(g.data.hard.volume.music) : 0.0f;
    // Records without a positive channel are skipped. The channel number in the key keeps the two
    // fades apart; channel 3 gives fadeIn3.
    for (const auto* record : {&wind, &padLoop})
        if (record->channel() > 0)
            fadeChannel(record->channel(), target, ambienceFade(), "fadeIn" + std::to_string(record->channel()));

    // The boot screen: logo and a progress bar whose black cover slides off to the right.
    m_boot = display.newGroup(*contents);
    const float cx = display.contentCentreX();
    const float cy = display.contentCentreY();
    auto black = display.newRect(*m_boot, cx, cy, 700, 384);
    black->setFillColor(0, 0, 0);
    auto logo = display.newImageRect(*m_boot, image("logo"), 148, 68);
    logo->x = cx, logo->y = cy - 34;
    auto filled = display.newImageRect(*m_boot, image("progress_filled"), 99, 6);
    filled->x = cx, filled->y = cy + 10;
    const float barLeft = cx - 49.5f;
    // Drawing order makes the bar work: the filled picture lies lowest, this black rectangle hides
    // it from 2 units inside its left end, and the empty bar goes over both. Anchored at its left
    // edge, the rectangle uncovers the bar from the left as it slides.
    auto hider = display.newRect(*m_boot, barLeft + 2, cy + 10, 700, 8);
    hider->anchorX = 0;
    hider->setFillColor(0, 0, 0);
    auto empty = display.newImageRect(*m_boot, image("progress_empty"), 99, 6);
    empty->x = cx, empty->y = cy + 10;

    buildStatus();
    buildBezel();
    status->isVisible = false;
    console->isVisible = false;

    booted();
    // The black cover slides off the bar to the right; backwards it starts off and slides back.
    const BootBar bar = bootBar();
    const float covered = hider->x;       // the cover over the whole bar
    const float uncovered = covered + 99; // the cover past the bar's end
    if (bar.backwards)
        hider->x = uncovered;
    // Registered with the phone's transitions so that clear can cancel it; otherwise bootDone
    // could still run on a phone that has been taken down.
    transitions.add("boot", g.engine.transitions().to(hider, {.time = bar.ms,
                                                              .x = bar.backwards ? covered : uncovered,
                                                              .easing = bar.easing,
                                                              .onComplete = [this] { bootDone(); }}));
}

void Phone::bootDone()
{
    status->isVisible = true;
    console->isVisible = true;
    if (m_boot) {
        m_boot->removeSelf();
        m_boot.reset();
    }
    home();
    // home has just called notify(false), which leaves the decision to the phone's own rule; at
    // phone time 2 the event is forced as well.
    if (phoneTime(phoneState()) == 2)
        notify(true);
}

void Phone::buildStatus()
{
    engine::Display& display = game().engine.display();
    statusBar = display.newImageRect(*status, image("status_bar"), 724, 25);
    statusBar->x = display.contentCentreX();
    statusBar->y = top() - 2 + 12.5f;
    signal = display.newImageRect(*status, image("status_signal"), 24, 16);
    battery = display.newImageRect(*status, image("status_battery"), 28, 16);
    for (auto& icon : {signal, battery}) {
        icon->anchorX = 1, icon->anchorY = 0;
        icon->y = top() + 3;
    }
    // This comes last because it reads the bar's y and places both icons, so all three must exist.
    updateStatus();
}

void Phone::updateStatus()
{
    engine::Display& display = game().engine.display();
    const float y = statusBar->y + static_cast<float>(game().data.hard.textFixY) / 2;
    for (auto* text : {&dateText, &timeText})
        if (*text) {
            (*text)->removeSelf();
            text->reset();
        }
    dateText = display.newText(*status, {.text = statusDate(), .font = kStatusFont, .fontSize = 18});
    dateText->anchorX = 0;
    dateText->x = left() + 32, dateText->y = y;
    timeText = display.newText(*status, {.text = statusTime(), .font = kStatusFont, .fontSize = 18});
    timeText->anchorX = 1;
    timeText->x = right() - 32, timeText->y = y;
    for (auto& text : {dateText, timeText}) {
        text->setFillColor(1, 1, 1, 0.9f);
        text->name = text == dateText ? "statusDate" : "statusTime";
    }
    // The width of the time text varies with its form, so the icons are placed from the measured
    // text. If the text's right edge is at 600 and it is 60 wide, signal ends at 524 and battery
    // at 484, which leaves 16 units between neighbours.
    signal->x = timeText->x - timeText->width() - 16;
    battery->x = signal->x - 24 - 16;
}

void Phone::buildBezel()
{
    engine::Display& display = game().engine.display();
    auto bezel = display.newImageRect(*console, "images/titleConsole.png", 700, 110);
    bezel->x = display.contentCentreX();
    // The picture is 110 high and hangs 24 below the visible bottom, which leaves 86 in view; half
    // of that is the 43 used for the home button.
    bezel->y = bottom() + 24 - 55;
    homeButton = display.newGroup(*console);
    homeButton->name = "button_HOME";
    auto up = display.newImageRect(*homeButton, "images/button_HOME_up.png", 68, 68);
    auto down = display.newImageRect(*homeButton, "images/button_HOME_down.png", 68, 68);
    down->isVisible = false;
    homeButton->x = display.contentCentreX();
    homeButton->y = bottom() - 43; // the middle of the bezel's visible part
    std::weak_ptr<engine::Image> weakUp = up, weakDown = down;
    homeButton->addTouchListener([this, weakUp, weakDown](const engine::TouchEvent& event) {
        auto up = weakUp.lock();
        auto down = weakDown.lock();
        if (!up || !down)
            return true;
        if (event.phase == engine::Phase::began) {
            game().engine.input().setFocus(event.target, event.id);
            down->isVisible = true;
            up->isVisible = false;
            phoneClick("clickOn");
        } else if (event.phase == engine::Phase::ended || event.phase == engine::Phase::cancelled) {
            // There is no hit test here: the press counts wherever the finger is lifted, and a
            // cancelled touch ends the same way.
            game().engine.input().setFocus(nullptr, event.id);
            down->isVisible = false;
            up->isVisible = true;
            phoneClick("clickOn");
            // Once final has been visited, the button still moves and clicks but no longer leads
            // home.
            if (!visited(phoneState(), "final"))
                home();
        }
        return true;
    });
}

// The shade is both the visible feedback and the record of a live press: while it exists, lifting
// the finger runs act, and once it is gone the touch has no effect. Sliding back onto the element
// does not revive it, since only a new touch creates a shade.
void Phone::pressable(const std::shared_ptr<engine::Image>& element, std::string shadePath, std::function<void()> act,
                      bool click)
{
    std::weak_ptr<engine::Image> weak = element;
    auto shade = std::make_shared<std::weak_ptr<engine::Image>>();
    auto dropShade = [shade] {
        if (auto s = shade->lock())
            s->removeSelf();
        shade->reset();
    };
    element->addTouchListener([this, weak, shadePath, act, click, shade, dropShade](const engine::TouchEvent& event) {
        auto element = weak.lock();
        if (!element || !element->parent())
            return true;
        auto& input = game().engine.input();
        switch (event.phase) {
        case engine::Phase::began: {
            // A new touch may begin while an earlier one still has its shade, so that one goes
            // first and at most one remains.
            dropShade();
            auto copy =
                game().engine.display().newImageRect(*element->parent(), shadePath, element->width, element->height);
            copy->anchorX = element->anchorX, copy->anchorY = element->anchorY;
            copy->x = element->x, copy->y = element->y;
            copy->setFillColor(0, 0, 0, 0.5f);
            *shade = copy;
            input.setFocus(element, event.id);
            if (click)
                phoneClick("clickOff");
            break;
        }
        case engine::Phase::moved:
            if (!shade->expired() && !element->hitTest({event.x, event.y})) {
                dropShade();
                input.setFocus(nullptr, event.id);
            }
            break;
        case engine::Phase::ended:
        case engine::Phase::cancelled:
            if (!shade->expired()) {
                // Shade and focus are settled before act, because act may clear the whole app,
                // this element included. The local shared pointer keeps the element alive until
                // the listener returns.
                dropShade();
                input.setFocus(nullptr, event.id);
                act();
            }
            break;
        }
        return true;
    });
}

// The app is owned by screen, so the returned reference is good only until the next app opens or
// the phone is cleared; callbacks hold weak pointers instead.
AppScreen& Phone::openScreen()
{
    clearScreen();
    screen = std::make_shared<AppScreen>();
    contents->insert(screen);
    return *screen;
}

void Phone::clearScreen()
{
    if (!screen)
        return;
    // screen is already null while the old app's undo steps run, so a nested call to clearScreen
    // returns at once.
    auto old = std::move(screen);
    screen.reset();
    old->clear();
}

std::shared_ptr<engine::Image> Phone::wallpaper(AppScreen& app, const std::string& path)
{
    engine::Display& display = game().engine.display();
    auto picture = display.newImageRect(app, path, 700, 384);
    picture->x = display.contentCentreX();
    picture->y = display.contentCentreY();
    return picture;
}

void Phone::home()
{
    AppScreen& app = openScreen();
    engine::Display& display = game().engine.display();
    wallpaper(app, core::text(phoneState(), "wallpaper", kStarfieldWallpaper));
    auto icons = display.newGroup(app);
    const auto names = apps();
    for (int i = 1; i <= static_cast<int>(names.size()); ++i) {
        const std::string name = names[static_cast<std::size_t>(i - 1)];
        // Four icons to a row, 88 apart: for i = 5, i / 5 is 1, so x is 4 * 88 - 352 = 0 and y is
        // 110. The formula holds for up to eight names; a ninth would land at x 352, still in the
        // second row.
        auto icon = placeTopLeft(*icons, image("icon_" + name), 76, 96,
                                 static_cast<float>((i - 1) * 88 - (i / 5) * 352), static_cast<float>(110 * (i / 5)));
        icon->name = "icon_" + name;
        pressable(
            icon, image("icon_" + name),
            [this, name] {
                if (name == "settings")
                    settings();
                else if (name == "messages")
                    messages();
                else if (name == "photos")
                    photos();
                else if (name == "clock")
                    clock();
                else if (name == "music")
                    music();
                else
                    rozazidir();
            },
            true);
    }
    // 340 x 206 in all: four across, two below.
    icons->x = display.contentCentreX() - 170;
    icons->y = middle() - 103;
    notify(false);
}

void Phone::settings()
{
    AppScreen& app = openScreen();
    engine::Display& display = game().engine.display();
    wallpaper(app, "images/phone-os/settings_wallpaper.jpg");
    placeTopLeft(app, image("settings_header"), 724, 28, display.contentCentreX() - 362, statusBottom());
    auto tiles = display.newGroup(app);
    // Three tiles of 152 at a step of 164 span 480, hence 240 left of the centre. The 76 is half a
    // tile, so the row's middle lies 14 below middle().
    tiles->x = display.contentCentreX() - 240;
    tiles->y = middle() + 14 - 76;
    for (int k = 1; k <= 3; ++k)
        settingsTile(*tiles, k);
    notify(false);
}

void Phone::settingsTile(engine::Group& tiles, int k)
{
    static constexpr std::array<const char*, 3> kKeys = {"settingTime", "settingWall", "settingSounds"};
    const char* key = kKeys[static_cast<std::size_t>(k - 1)];
    // The picture name carries the value: tile 3 with settingSounds at 2 shows settings_option3_2.
    // A missing setting counts as 1 here and in the toggle below, so its first press stores 2.
    const std::string option = "settings_option" + std::to_string(k);
    auto tile = placeTopLeft(tiles, image(option + "_" + std::to_string(core::integer(phoneState(), key, 1))), 152, 152,
                             static_cast<float>((k - 1) * 164), 0);
    tile->name = option;
    std::weak_ptr<engine::Image> weakTile = tile;
    pressable(tile, image(option + "_1"), [this, k, key, weakTile] {
        Json& phone = phoneState();
        if (k == 2) {
            const std::string flowers = flowerWallpaper();
            // The choice follows the stored wallpaper and not settingWall: flowers give way to
            // kStarfieldWallpaper with the value 2, and anything else gives way to flowers with
            // the value 1.
            const bool flower = core::text(phone, "wallpaper") == flowers;
            phone["wallpaper"] = flower ? kStarfieldWallpaper : flowers;
            phone["settingWall"] = flower ? 2 : 1;
        } else {
            phone[key] = core::integer(phone, key, 1) == 1 ? 2 : 1;
        }
        if (k == 1)
            updateStatus();
        // The tile shows the new value: a new one in its place (removing a tile inside its listener is safe).
        auto old = weakTile.lock();
        if (!old || !old->parent())
            return;
        engine::Group& parent = *old->parent();
        old->removeSelf();
        settingsTile(parent, k);
    });
}

void Phone::readConversation(std::size_t index)
{
    if (index == 2)
        visit(phoneState(), "tovi");
}

void Phone::messages()
{
    visit(phoneState(), "messages");
    AppScreen& app = openScreen();
    wallpaper(app, image("message_background"));
    pinLeft(placeTopLeft(app, image("inbox_background"), 152, 400, left(), statusBottom()));
    pinLeft(placeTopLeft(app, image("inbox_header"), 164, 28, left(), statusBottom()));
    const float messageLeft = left() + 164 - 3;
    pinLeft(placeTopLeft(app, image("message_header"), 564, 28, messageLeft, statusBottom()));
    const float headerBottom = statusBottom() + 28;

    const InboxLayout layout = inbox();
    auto names = conversations();
    // The row listeners live inside the app, so they hold the bodies weakly; the strong pointers
    // in shown serve only the messagesShown call at the end.
    auto bodies = std::make_shared<std::vector<std::weak_ptr<engine::Image>>>();
    std::vector<std::shared_ptr<engine::Image>> shown;
    for (const auto& name : names) {
        auto body = game().engine.display().newImage(app, image("message_" + name));
        body->anchorX = 0, body->anchorY = 0;
        body->x = messageLeft + layout.bodyOffset, body->y = headerBottom + 5;
        // The list is still empty for the first conversation alone, so that one starts visible.
        body->isVisible = bodies->empty();
        body->name = "message_" + name;
        pinLeft(body);
        bodies->push_back(body);
        shown.push_back(body);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With the default layout the rows lie 0, 62.75 and 126.25 below the header; the nudge
        // adds the last 0.75 to the third.
        const float y = headerBottom + static_cast<float>(i) * layout.rowStep + (i == 2 ? layout.thirdRowNudge : 0);
        auto row = placeTopLeft(app, image("inbox_" + names[i]), 152, 64, left() + layout.rowShift, y);
        row->name = "inbox_" + names[i];
        pinLeft(row);
        pressable(row, image("inbox_" + names[i]), [this, bodies, i] {
            for (std::size_t j = 0; j < bodies->size(); ++j)
                if (auto body = (*bodies)[j].lock())
                    body->isVisible = j == i;
            readConversation(i);
        });
    }
    messagesShown(app, shown);
    notify(false);
}

void Phone::photos()
{
    visit(phoneState(), "photos");
    AppScreen& app = openScreen();
    engine::Display& display = game().engine.display();
    wallpaper(app, image("texture_wallpaper"));
    pinLeft(placeTopLeft(app, image("thumbnail_background"), 244, 400, left(), statusBottom()));
    auto thumbHeader = placeTopLeft(app, image("thumbnail_header"), 252, 28, left(), statusBottom());
    auto photoHeader = placeTopLeft(app, image("photo_header"), 472, 28, right() - 472, statusBottom());
    pinLeft(thumbHeader);
    pinRight(photoHeader);
    auto label = [&](const std::string& text, float x) {
        auto t = display.newText(app, {.text = text, .font = kStatusFont, .fontSize = 14});
        t->x = x, t->y = statusBottom() + 14 + static_cast<float>(game().data.hard.textFixY) / 2;
        t->setFillColor(0, 0, 0, 0.8f);
        return t;
    };
    const float thumbCentre = left() + 126;
    pinLeft(label("Thumbnails", thumbCentre));
    auto dateLabel = label(kPhotos[0].label, right() - 236);
    dateLabel->name = "photoDate";
    pinRight(dateLabel);

    auto photo = std::make_shared<std::weak_ptr<engine::Image>>();
    // The app owns the thumbnails and their listeners keep a copy of show, so a strong pointer
    // here would form a cycle and the app would stay alive after being cleared.
    std::weak_ptr<AppScreen> weakApp = screen;
    auto show = [this, photo, weakApp](std::size_t n) {
        auto app = weakApp.lock();
        if (!app)
            return;
        if (auto old = photo->lock())
            old->removeSelf();
        auto shown = game().engine.display().newImage(*app, image(std::string("photo_") + kPhotos[n].name));
        *photo = shown;
        auto* p = &shown;
        (*p)->x = right() - 236;
        (*p)->y = game().engine.display().contentCentreY() - 19;
        (*p)->name = std::string("photo_") + kPhotos[n].name;
        pinRight(shown);
    };
    show(0);
    std::weak_ptr<engine::Text> weakLabel = dateLabel;
    for (std::size_t n = 0; n < kPhotos.size(); ++n) {
        const float col = static_cast<float>(n % 2), row = static_cast<float>(n / 2);
        auto thumb = display.newImageRect(app, image(std::string("thumbnail_") + kPhotos[n].name), 64, 64);
        // Thumbnails of 64 at a step of 68 form two columns and three rows: n = 3 gives col 1 and
        // row 1, which is 34 right of the centre and level with middle().
        thumb->x = thumbCentre + (col - 0.5f) * 68;
        thumb->y = middle() + (row - 1) * 68;
        thumb->name = std::string("thumbnail_") + kPhotos[n].name;
        pinLeft(thumb);
        pressable(thumb, image(std::string("thumbnail_") + kPhotos[n].name), [show, n, weakLabel] {
            show(n);
            if (auto l = weakLabel.lock())
                l->setText(kPhotos[n].label);
        });
    }
    notify(false);
}

std::string Phone::clockFace() const
{
    return image("clock_" + std::to_string(phoneTime(phoneState())));
}

bool Phone::alarmBlinks() const
{
    return phoneTime(phoneState()) == 2;
}

void Phone::clock()
{
    visit(phoneState(), "clock");
    AppScreen& app = openScreen();
    engine::Display& display = game().engine.display();
    // The clock keeps the first phone's texture on every phone.
    wallpaper(app, Phone::image("texture_wallpaper"));
    auto face = display.newImageRect(app, clockFace(), 204, 204);
    // A quarter of the visible width lies midway between the left edge and the content centre,
    // where the alarm panel begins.
    face->x = left() + (right() - left()) / 4;
    face->y = middle();
    face->name = "clockFace";
    placeTopLeft(app, image("alarm_background"), 360, 292, display.contentCentreX(), statusBottom() - 5);
    auto wakeup = placeTopLeft(app, image("alarm_wakeup"), 240, 108, display.contentCentreX() + 12, face->y - 102);
    if (!alarmLine()) {
        notify(false);
        return;
    }
    auto alarm = placeTopLeft(app, image("alarm_rozazidir"), 240, 44, wakeup->x, wakeup->y + 108 + 24);
    alarm->name = "alarm_rozazidir";
    if (alarmBlinks()) {
        std::weak_ptr<engine::Image> weak = alarm;
        // There is no repeat count, so the line goes on alternating, one second shown and one
        // second hidden, until the app's clear cancels it.
        app.timers.add("blink", game().engine.timers().every(1000, [weak] {
            if (auto a = weak.lock())
                a->isVisible = !a->isVisible;
        }));
    }
    notify(false);
}

void Phone::music()
{
    visit(phoneState(), "music");
    // The screen opens with no row marked, so a song name left in the save has to go; otherwise
    // the first press on that song would be taken as a press to stop it.
    phoneState().erase("nowPlaying");
    AppScreen& app = openScreen();
    engine::Display& display = game().engine.display();
    wallpaper(app, image("music_background"));
    const float px = display.contentCentreX() + 14;
    const float py = middle() + 14;
    auto player = display.newImageRect(app, image("music_screen"), 544, 216);
    player->x = px, player->y = py;

    struct Row
    {
        // The rectangles' listeners hold the row list, so strong pointers here would tie
        // rectangle, listener and list into a cycle.
        std::weak_ptr<engine::Rect> rect;
        std::weak_ptr<engine::Image> notPlaying;
        std::weak_ptr<engine::Image> playing;
    };
    const auto songNames = songs();
    auto rows = std::make_shared<std::vector<Row>>();
    std::vector<engine::Point> centres;
    for (std::size_t i = 0; i < songNames.size(); ++i) {
        const float y = py - 46.5f + static_cast<float>(i) * 33.5f;
        auto rect = display.newRect(app, px + 97.5f, y, 345, 33.5f);
        rect->setFillColor(0, 0, 0, 0.5f);
        rect->alpha = 0.01f;
        rect->name = songNames[i];
        centres.push_back({rect->x, y});
        auto off = display.newImageRect(app, image("music_notplaying"), 12, 12);
        off->anchorX = 0, off->x = px - 70, off->y = y;
        auto on = display.newImageRect(app, image("music_playing"), 16, 12);
        on->anchorX = 0, on->x = px - 70 + 0.5f, on->y = y;
        on->isVisible = false;
        rows->push_back({rect, off, on});
    }
    for (std::size_t i = 0; i < rows->size(); ++i) {
        auto rect = (*rows)[i].rect.lock();
        std::weak_ptr<engine::Rect> weak = rect;
        // True while a press still counts; sliding off the row clears it, and lifting the finger
        // afterwards does nothing.
        auto tracking = std::make_shared<bool>(false);
        rect->addTouchListener([this, weak, rows, i, tracking, songNames](const engine::TouchEvent& event) {
            auto rect = weak.lock();
            if (!rect)
                return true;
            auto& input = game().engine.input();
            if (event.phase == engine::Phase::began) {
                rect->alpha = 0.5f;
                *tracking = true;
                input.setFocus(rect, event.id);
            } else if (event.phase == engine::Phase::moved) {
                if (*tracking && !rect->hitTest({event.x, event.y})) {
                    rect->alpha = 0.01f;
                    *tracking = false;
                    input.setFocus(nullptr, event.id);
                }
            } else if (*tracking) {
                *tracking = false;
                input.setFocus(nullptr, event.id);
                rect->alpha = 0.01f;
                // All marks are reset first, so that changing from one song to another leaves a
                // single row marked.
                for (auto& row : *rows) {
                    if (auto off = row.notPlaying.lock())
                        off->isVisible = true;
                    if (auto on = row.playing.lock())
                        on->isVisible = false;
                }
                Json& phone = phoneState();
                const std::string song = songNames[i];
                // Pressing the playing song stops it and brings the ambience back. Pressing a
                // different one while a song plays also takes this branch and goes straight from
                // song to song, without resuming the ambience between them.
                if (core::text(phone, "nowPlaying") != song) {
                    wind.pause();
                    padLoop.pause();
                    game().sound.music(song);
                    phone["nowPlaying"] = song;
                    if (auto off = (*rows)[i].notPlaying.lock())
                        off->isVisible = false;
                    if (auto on = (*rows)[i].playing.lock())
                        on->isVisible = true;
                } else {
                    game().sound.music("stop");
                    wind.resume();
                    padLoop.resume();
                    phone.erase("nowPlaying");
                }
            }
            return true;
        });
    }
    // Runs whenever the app is left, through another app or through the phone's clear, so the song
    // ends with its screen. It runs even if nothing was played.
    app.onClear.push_back([this] {
        game().sound.music("stop");
        wind.resume();
        padLoop.resume();
        phoneState().erase("nowPlaying");
    });
    musicShown(app, centres);
    notify(false);
}

void Phone::clear()
{
    timers.cancelAll();
    transitions.cancelAll();
    // The loops are disposed and their records emptied before clearScreen, because the music app's
    // undo step resumes wind and padLoop; by then it meets empty records instead of the disposed
    // loops.
    sounds.disposeAll();
    wind = {};
    padLoop = {};
    clearScreen();
    if (m_boot)
        m_boot.reset();
    notification.reset();
    removeAll();
    removeSelf();
    m_cleared = true;
}

} // namespace intro
