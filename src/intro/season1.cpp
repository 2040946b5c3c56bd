/*
 * Carries the first phone from midnight to the first scene as a chain of timed steps. notify()
 * moves the saved clock to 2 and sets a banner sliding; a tap on it leads to rozazidir(), which
 * shows the early log or, once the clock reads 2, hands over to finalSequence(). From there timers
 * lead on through rozazidir2() to titles(), whose last callback saves and switches scene. The
 * banner's timers and tweens sit in the phone's registries under fixed names, while the steps
 * between logs are timed on the open screen's own registry.
 */
#include "intro/season1.hpp"

#include <array>
#include <span>

#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/engine.hpp"
#include "engine/platform/platform.hpp"
#include "intro/phoneState.hpp"
#include "intro/titles.hpp"

namespace intro {

using core::Json;

namespace {

constexpr std::array<LogRow, 7> kBeforeMidnight = {{{0, ""},
                                                    {2000, "clickOff"},
                                                    {4000, "clickOff"},
                                                    {6000, "clickOff"},
                                                    {8000, "clickOff"},
                                                    {10000, "clickOff"},
                                                    {13000, "error"}}};
// The last row's time also sets when the second log opens: 13500 + 2000 gives 15.5 s after this
// log starts.
constexpr std::array<LogRow, 7> kFinal = {{{0, ""},
                                           {3000, "clickOff"},
                                           {5000, "clickOff"},
                                           {7000, "clickOff"},
                                           {9000, "clickOff"},
                                           {11000, "clickOff"},
                                           {13500, "ping"}}};
constexpr std::array<LogRow, 8> kSecondLog = {{{2600, "clickOff"},
                                               {5100, "ping"},
                                               {7900, "error"},
                                               {11900, "error"},
                                               {15900, "error"},
                                               {18900, "clickOff"},
                                               {21900, "clickOff"},
                                               {25900, "fileUnlock"}}};

} // namespace

std::shared_ptr<Intro> season1(core::Game& game)
{
    auto phone = std::make_shared<Season1Phone>(game);
    phone->mount();
    phone->init();
    return phone;
}

void Season1Phone::notify(bool force)
{
    Json& phone = phoneState();
    if (!force && !midnightDue(phone))
        return;
    core::Game& g = game();
    engine::Display& display = g.engine.display();

    // The banner waits under the status bar and slides down a second later, then every 30 s again.
    // A second notify (tapping the banner of a phone that has seen Rozazidir) starts over: the old
    // timers stop here, or the registry would forget them still running into a phone long gone.
    timers.cancel("banner");
    timers.cancel("bannerRepeat");
    transitions.cancel("bannerDown");
    transitions.cancel("bannerUp");
    if (notification)
        notification->removeSelf();
    notification = display.newImageRect(*status, image("notification"), 700, 40);
    notification->name = "notification";
    notification->x = display.contentCentreX();
    notification->y = statusBottom() - 20;
    status->insertAt(0, notification);
    // The banner owns this listener, so a shared pointer captured here would keep the banner alive
    // for good.
    std::weak_ptr<engine::Image> weakBanner = notification;
    notification->addTouchListener([this, weakBanner](const engine::TouchEvent& event) {
        auto banner = weakBanner.lock();
        if (!banner)
            return true;
        // Focus keeps the touch's later phases coming here when the finger slides off the banner,
        // so both ways of ending must give it back.
        if (event.phase == engine::Phase::began)
            game().engine.input().setFocus(banner, event.id);
        else if (event.phase == engine::Phase::ended || event.phase == engine::Phase::cancelled) {
            game().engine.input().setFocus(nullptr, event.id);
            if (banner->hitTest({event.x, event.y})) {
                // `banner` holds the image through this call, in which notify() or finalSequence()
                // may remove it and drop `notification`.
                banner->isVisible = false;
                rozazidir();
            }
        }
        return true;
    });
    timers.add("banner", g.engine.timers().after(1000, [this] { slideBanner(); }));
    // Both timers count from now, so slides start at 1 s, 30 s, 60 s and so on.
    timers.add("bannerRepeat", g.engine.timers().every(30000, [this] {
        if (!notification)
            return;
        // A cut-off tween can leave the banner part way, so it goes back up before the next slide.
        transitions.cancel("bannerDown");
        transitions.cancel("bannerUp");
        notification->y = statusBottom() - 20;
        slideBanner();
    }));

    // From here midnightDue() is false, so later calls without force return at the top and the
    // banner is not rebuilt.
    phone["time"] = 2;
    updateStatus();
    g.data.saveState();
}

void Season1Phone::slideBanner()
{
    if (!notification)
        return;
    core::Game& g = game();
    phoneClick("fileUnlock");
    g.engine.platform().vibrate();
    auto& tweens = g.engine.transitions();
    // Both tweens start together, so the delay holds the banner: down by 0.5 s, still until 5.5 s,
    // back up by 6 s, well before the next repeat.
    transitions.add("bannerDown", tweens.to(notification, {.time = 500, .y = statusBottom() + 20}));
    transitions.add("bannerUp", tweens.to(notification, {.time = 500, .delay = 5500, .y = statusBottom() - 20}));
}

// The first visit only records the flag; a later one forces midnight through notify(). The clock
// is read after that, so a second visit at `time` 1 finds 2 below and goes straight to the final
// log, as does a first visit once midnight has struck.
void Season1Phone::rozazidir()
{
    Json& phone = phoneState();
    if (!visited(phone, "rozazidir"))
        visit(phone, "rozazidir");
    else
        notify(true);

    AppScreen& app = openScreen();
    app.onClear.push_back([this] {
        game().sound.music("stop");
        wind.resume();
        padLoop.resume();
    });
    engine::Display& display = game().engine.display();
    auto black = display.newRect(app, display.contentCentreX(), display.contentCentreY(), 700, 384);
    black->setFillColor(0, 0, 0);
    if (phoneTime(phone) == 2) {
        finalSequence(app);
        return;
    }
    auto log1 = placeTopLeft(app, image("rozazidir_1"), 464, 180, left() + 12, statusBottom() + 8);
    log1->name = "rozazidir_1";
    pinLeft(log1);
    runLog(app, left() + 12, statusBottom() + 3, 464, kBeforeMidnight);
}

void Season1Phone::finalSequence(AppScreen& app)
{
    core::Game& g = game();
    visit(phoneState(), "final");
    sounds.add("intropad", g.sound.play("audio/music/intropad.mp3"));
    // Every phone timer goes, the banner's repeats with them; then the pad loop fades out, the wind goes on.
    timers.cancelAll();
    if (padLoop.channel() > 0)
        fadeChannel(padLoop.channel(), 0, 5000, "padLoopFade");
    if (notification) {
        notification->removeSelf();
        notification.reset();
    }
    auto log2 = placeTopLeft(app, image("rozazidir_2"), 464, 180, left() + 12, statusBottom() + 8);
    log2->name = "rozazidir_2";
    pinLeft(log2);
    runLog(app, left() + 4, statusBottom() + 3, 700, kFinal);
    app.timers.add("rozazidir2", g.engine.timers().after(kFinal.back().at + 2000, [this] { rozazidir2(); }));
}

void Season1Phone::rozazidir2()
{
    AppScreen& app = openScreen();
    core::Game& g = game();
    engine::Display& display = g.engine.display();
    auto black = display.newRect(app, display.contentCentreX(), display.contentCentreY(), 700, 384);
    black->setFillColor(0, 0, 0);
    auto log3 = placeTopLeft(app, image("rozazidir_3"), 788, 216, left() + 12, statusBottom() + 8);
    log3->name = "rozazidir_3";
    pinLeft(log3);
    runLog(app, left() + 4, statusBottom() + 3, 700, kSecondLog);
    // The unlock sounds twice at the last line.
    app.timers.add("secondUnlock", g.engine.timers().after(kSecondLog.back().at, [&g] { g.sound.play("fileUnlock"); }));
    // 27900 is two seconds past the last row at 25900, the same gap finalSequence() leaves.
    app.timers.add("titles", g.engine.timers().after(27900, [this] { titles(); }));
}

void Season1Phone::titles()
{
    core::Game& g = game();
    clearScreen();
    status->removeAll();
    console->removeAll();
    notification.reset();
    // playTitleCards() puts its own tweens in this registry, so the old ones must go before it is
    // called, not after.
    transitions.cancelAll();
    // The first three statics of the cards keep the sound, so whatever still plays has to stop
    // here.
    g.engine.audio().stop(0);
    auto layer = contents;
    playTitleCards(*this, *layer, "images/seasonOne.png", [&g, this] {
        g.engine.platform().setKeepAwake(false);
        core::setFlag(g.data.state, "firstContact");
        core::setFlag(g.data.settings, "firstContact");
        g.data.saveState();
        g.data.saveSettings();
        clear();
        // `this` may be gone once the scene's switch drops the intro: nothing of it is used after.
        if (g.gfx.console)
            g.gfx.console->scene();
    });
}

} // namespace intro
