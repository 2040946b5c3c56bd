/*
 * Runs the letter hunt on the second phone, with the found letters kept as flags in the phone's
 * saved table. Invisible squares are placed as the boot, the messages, the music and the log
 * screen appear, and a tap on one goes to apex(). That method stores the letter, saves, redraws
 * the status bar and counts the flags again, which may start the signal icon's jitter or the end
 * of the hunt. booted() calls it without a letter, so a hunt in progress resumes from the save.
 */
#include "intro/twisted.hpp"

#include <array>
#include <set>

#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/engine.hpp"
#include "engine/platform/platform.hpp"
#include "intro/phoneState.hpp"
#include "intro/titles.hpp"

namespace intro {

using core::Json;

namespace {

struct Letter
{
    char letter;
    const char* key;
    const char* colour; // the crew colour its static flashes
};
// The order is that of the progress text, and apex() relies on X being the last entry,
// kLetters[3].
constexpr std::array<Letter, 4> kLetters = {{
    {'a', "apexA", "ein"},
    {'p', "apexP", "rosie"},
    {'e', "apexE", "sarge"},
    {'x', "apexX", "lacie"},
}};

constexpr std::array<LogRow, 7> kTwistedLog = {{{0, ""},
                                                {1000, "clickOff"},
                                                {2000, "clickOff"},
                                                {3000, "clickOff"},
                                                {4000, "clickOff"},
                                                {5000, "clickOff"},
                                                {7000, "error"}}};

constexpr float kTarget = 24; // every letter's square

bool found(const Json& phone, const Letter& l)
{
    return core::truthy(core::field(phone, l.key));
}

} // namespace

std::string huntProgress(const Json& phone)
{
    std::string letters;
    int count = 0;
    for (const auto& l : kLetters) {
        const bool has = found(phone, l);
        count += has ? 1 : 0;
        // The table holds lower case, as the tap targets pass it; 'p' - 'a' + 'A' gives 'P'.
        letters += has ? static_cast<char>(l.letter - 'a' + 'A') : '_';
    }
    if (count == 0)
        return "";
    return "[" + std::to_string(count) + "/4] " + letters;
}

std::shared_ptr<Intro> twisted(core::Game& game)
{
    // apex() uses weak_from_this(), which gives an empty pointer unless a shared_ptr already owns
    // the phone.
    auto phone = std::make_shared<TwistedPhone>(game);
    phone->mount();
    phone->init();
    return phone;
}

std::string TwistedPhone::image(const std::string& baseName) const
{
    // The pictures this phone has of its own; the rest are the first phone's.
    static const std::set<std::string, std::less<>> own = {
        "inbox_background", "inbox_header",     "message_header",    "message_background", "thumbnail_background",
        "thumbnail_header", "photo_header",     "texture_wallpaper", "music_screen",       "music_playing",
        "music_notplaying", "rozazidir_1",      "status_signal",     "inbox_lacie",        "message_lacie",
        "inbox_gamebot2",   "message_gamebot2", "inbox_apex",        "message_apex",
    };
    // rfind() from position 0 can match only at the start, so this is a prefix test: a name such
    // as `photo_3` comes from this phone's folder without being listed.
    const bool photo = baseName.rfind("photo_", 0) == 0 || baseName.rfind("thumbnail_", 0) == 0;
    if (photo || own.count(baseName))
        return "images/phone-os2/" + baseName + ".png";
    return Phone::image(baseName);
}

std::string TwistedPhone::statusDate() const
{
    std::string progress = huntProgress(phoneState());
    return progress.empty() ? "January 4, 2020" : progress;
}

std::string TwistedPhone::statusTime() const
{
    return core::integer(phoneState(), "settingTime", 1) == 2 ? "00:00" : "00:00 AM";
}

void TwistedPhone::booted()
{
    // X sits on the signal icon where the boot puts it, and stays there when the icon moves.
    target(*status, 'x', signal->x - 11, signal->y + 8);
    // Run last, because with A, P and E already saved it starts moving the icon whose resting
    // place was just used.
    apex();
}

std::shared_ptr<engine::Rect> TwistedPhone::target(engine::Group& parent, char letter, float x, float y)
{
    auto square = hiddenArea(parent, x, y, kTarget, kTarget);
    square->name = std::string("apex_") + letter;
    square->addTapListener([this, letter](const engine::TapEvent&) {
        apex(letter);
        return true;
    });
    // Kept weakly, so readConversation() simply finds nothing once the square has gone with its
    // screen.
    if (letter == 'a')
        m_targetA = square;
    return square;
}

void TwistedPhone::readConversation(std::size_t index)
{
    if (auto a = m_targetA.lock())
        a->isVisible = index == 0;
}

void TwistedPhone::messagesShown(AppScreen& app, const std::vector<std::shared_ptr<engine::Image>>& bodies)
{
    if (bodies.empty())
        return;
    const auto& first = bodies.front();
    pinLeft(target(app, 'a', first->x + 98, first->y + 184)); // on the message, which keeps to the left edge
}

void TwistedPhone::musicShown(AppScreen& app, const std::vector<engine::Point>& rows)
{
    if (rows.size() >= 3)
        target(app, 'p', rows[2].x - 28, rows[2].y);
}

void TwistedPhone::rozazidir()
{
    visit(phoneState(), "rozazidir");
    AppScreen& app = openScreen();
    engine::Display& display = game().engine.display();
    auto black = display.newRect(app, display.contentCentreX(), display.contentCentreY(), 700, 384);
    black->setFillColor(0, 0, 0);
    const float rowsLeft = left() + 12;
    const float rowsTop = statusBottom() + 3;
    auto log = placeTopLeft(app, image("rozazidir_1"), 464, 180, rowsLeft, statusBottom() + 8);
    log->name = "rozazidir_1";
    pinLeft(log);
    runLog(app, rowsLeft, rowsTop, 464, kTwistedLog);
    pinLeft(target(app, 'e', rowsLeft + 80, rowsTop + 6 * 27 + 16));
}

void TwistedPhone::apex(std::optional<char> letter)
{
    core::Game& g = game();
    Json& phone = phoneState();
    if (letter) {
        for (const auto& l : kLetters) {
            // A letter already found is passed over, so tapping it again brings no static and no
            // sound.
            if (l.letter != *letter || found(phone, l))
                continue;
            phone[l.key] = true;
            // The static may outlast the phone, so the sound is played only if the phone is still
            // there.
            std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
            staticThen(
                *this, 1000, true, false,
                [weak, &g] {
                    if (weak.lock())
                        g.sound.play("apex");
                },
                l.colour);
        }
    }
    g.data.saveState();
    updateStatus();

    // Counting from the save rather than from the tap gives the same result at boot as in play.
    int count = 0;
    for (const auto& l : kLetters)
        count += found(phone, l) ? 1 : 0;
    if (count == 3 && !found(phone, kLetters[3]))
        startJitter();
    if (count == 4)
        endHunt();
}

void TwistedPhone::startJitter()
{
    // apex() may come here several times with three letters found; a second start would take a
    // shaken position as home.
    if (m_jittering || !signal)
        return;
    m_jittering = true;
    const float home = signal->x;
    timers.add("jitter", game().engine.timers().every(100, [this, home] {
        // Each step is measured from `home`, not from the last position, so the icon stays within
        // 5 of it.
        if (signal)
            signal->x = home + static_cast<float>(game().engine.random().range(-5, 5));
    }));
}

void TwistedPhone::endHunt()
{
    // Later apex() calls still count four, and this keeps them from starting a second ending.
    if (m_ending)
        return;
    m_ending = true;
    core::Game& g = game();
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    staticThen(*this, 500, false, true, [weak, &g] {
        // The lock also keeps the phone alive through clear() and the scene switch, until this
        // callback returns.
        auto self = std::static_pointer_cast<TwistedPhone>(weak.lock());
        if (!self)
            return;
        g.engine.platform().setKeepAwake(false);
        Json& episode = core::table(g.data.state, "episode");
        episode["flag"] = "s3e9";
        episode["rawFlag"] = "s3e9";
        episode["seasonNumber"] = 3;
        episode["episodeNumber"] = 9;
        episode["sceneNumber"] = 2;
        episode["choice"] = "all";
        g.data.saveState();
        self->clear();
        if (g.gfx.console)
            g.gfx.console->scene();
    });
}

} // namespace intro
