/*
 * Runs a falling-food catching game as timers and sensor contacts around one saved combo. init
 * builds the scene and starts the tick; loop spawns pieces from the current row in vars, and
 * contacts with the pot or the floor line remove them through onLocalCollision. A catch raises the
 * combo and calls levelUp, which picks the next row; useRow announces it and applyRow copies it
 * into vars seconds later. A hazard in the pot runs gameOver, whose tweens end by resetting the
 * combo. The pieces map owns what falls, while veggies groups it by spawn through weak pointers.
 */
#include "waitingroom/zerUdav.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/engine.hpp"
#include "engine/platform/files.hpp"
#include "service/gamecenter.hpp"
#include "waitingroom/minigame.hpp"

namespace waitingroom::zerUdav {

using core::Json;
namespace physics = engine::physics;

namespace {

constexpr engine::Color kLit{0.64f, 0.68f, 0.5f, 1};
constexpr engine::Color kMessageShadow{0.32f, 0.34f, 0.26f, 1};
constexpr const char* kFont = "Coder's Crux";
// The pot's resting height, relative to the scene's centre with y growing downwards. potIsHome
// compares against this exact value, so whatever brings the pot back must land on it precisely.
constexpr float kPotY = 31;
// The scene is 256 high, so its top edge is at -128; a 48-unit sprite centred at -160 ends at -136
// and starts wholly out of view.
constexpr float kSpawnY = -160;
// Row frequencies count these ticks: 90 ticks make a spawn about every 1530 ms, 8 ticks one every
// 136 ms.
constexpr engine::Millis kTick = 17;
constexpr engine::Millis kRowDelay = 6000; // a row takes effect this long after it was reached
constexpr engine::Millis kMessageDelay = 1500;
constexpr int kCatchSeconds = 20;
constexpr int kGoldSeconds = 120;
// The order is shared: ratio entries and the frame table in makeVeggie use the same indices. The
// bomb must stay last, because kindFor falls back to the last kind.
const std::array<std::string, 5> kKinds{"onion", "carrot", "cheese", "tomato", "bomb"};

// Fills a Level in table order. Without the last two arguments nothing follows a spawn and only
// the bomb is a hazard; passing a bombs list replaces that default, so a row that names only
// cheese makes bombs catchable.
Level row(std::optional<std::string> line1, std::optional<std::string> line2, int frequency, std::array<int, 5> ratio,
          float speed, int lanes, int toNext, std::vector<std::string> rapid = {},
          std::vector<std::string> bombs = {"bomb"})
{
    return Level{std::move(line1), std::move(line2), frequency,       ratio, speed, lanes,
                 toNext,           std::move(rapid), std::move(bombs)};
}

// Saved numbers are read as 64-bit, so they are clamped to the int range before the cast; an
// oversized value becomes the largest int instead of wrapping.
int savedInt(core::Json& record, const char* key)
{
    return static_cast<int>(std::clamp<std::int64_t>(core::integer(record, key), std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

} // namespace

// Matches exact combos only. From 11 to 29 it returns nothing, so the row reached at 10 stays in
// force until 30.
std::optional<Level> rankRow(int combo)
{
    switch (combo) {
    case 0:
        return row({}, {}, 90, {25, 30, 25, 10, 10}, 1.2f, 3, 99);
    case 5:
        return row({}, {}, 55, {23, 23, 24, 10, 20}, 1.2f, 3, 99);
    case 10:
        return row("Rank Up!", "Sous Chef", 40, {20, 20, 20, 15, 25}, 1, 5, 99);
    case 30:
        return row("Rank Up!", "Executive Chef", 28, {20, 20, 20, 15, 25}, 1, 7, 99);
    case 40:
        return row({}, {}, 20, {10, 10, 10, 20, 50}, 1.2f, 7, 99);
    case 50:
        return row("Rank Up!", "Master Chef", 15, {15, 15, 15, 10, 45}, 1, 7, 15);
    default:
        return std::nullopt;
    }
}

// Each spawn is an onion, and loop adds a carrot, a cheese and a tomato in its lane after 80, 160
// and 240 ms. Spawns come every 136 ms, so the trains overlap.
Level bonAppetit()
{
    return row("Bon Appetit!", {}, 8, {100, 0, 0, 0, 0}, 1.1f, 7, 20, {"carrot", "cheese", "tomato"});
}

// Built once, on the first call. The last two rows swap the hazard list: with cheese as the only
// hazard the bomb share is 0, and on Opposite Day food blows up while a bomb counts as a catch.
const std::vector<Level>& specials()
{
    static const std::vector<Level> table{
        row("Soup of the Day:", "Twitchy Tomatoes", 100, {0, 0, 0, 50, 50}, 2.2f, 3, 10),
        row("Soup of the Day:", "Cheesy Bombs", 15, {0, 0, 100, 0, 0}, 1, 7, 15, {"bomb"}),
        row("Soup of the Day:", "Fast Food", 10, {15, 15, 10, 15, 45}, 1.4f, 7, 15),
        row("Lactose Intolerant:", "Avoid cheese!", 15, {20, 20, 40, 20, 0}, 1, 7, 15, {}, {"cheese"}),
        row("Opposite Day:", "Catch bombs, avoid food!", 15, {15, 15, 15, 15, 40}, 1, 7, 15, {},
            {"onion", "carrot", "cheese", "tomato"}),
    };
    return table;
}

// The score text is fixed when the row is built, so this must be called while the saved combo
// still holds the lost run's count.
Level gameOverRow(int combo, int maxCombo)
{
    return row("Try Again!", "SCORE:" + std::to_string(combo) + "   HI:" + std::to_string(maxCombo), 80,
               {25, 25, 25, 10, 15}, 1.2f, 3, 99);
}

// With the mix 20, 20, 20, 15, 25 the sums run 20, 40, 60, 75: a roll of 61 gives a tomato, 76 a
// bomb. A food with share 0 is never picked by a roll of 1 or more, and the last kind takes
// whatever the first four leave.
std::string kindFor(const std::array<int, 5>& ratio, int roll)
{
    int sum = 0;
    for (std::size_t i = 0; i + 1 < ratio.size(); ++i) {
        sum += ratio[i];
        if (roll <= sum)
            return kKinds[i];
    }
    return kKinds.back();
}

ZerUdav::ZerUdav(Minigame& owner) : Arcade(owner), m_game(owner.context()) {}

std::shared_ptr<ZerUdav> newGame(Minigame& host)
{
    // The game must already be owned by a shared_ptr when init runs, since init and buildScene
    // call shared_from_this; that is why this work is not in the constructor.
    auto game = std::make_shared<ZerUdav>(host);
    host.insertGame(game);
    game->init();
    return game;
}

// Each game starts from a combo of 0, saved at once. The closing levelUp picks the row for 0,
// which applies only after kRowDelay; until then the defaults in Vars rule, with a spawn every 128
// ticks, about 2.2 s.
void ZerUdav::init()
{
    engine::Engine& engine = m_game.engine;
    startFrame(2);
    record()["combo"] = 0;
    m_game.data.saveState();

    const std::string dir = "audio/minigame/zerUdav/";
    loadSound("jingle", "audio/minigame/jingle1.mp3");
    for (const char* name : {"pot", "vegetable", "cheese", "bomb"})
        loadSound(name, dir + name + ".wav");
    for (const char* name : {"levelup", "gameover"})
        loadSound(name, dir + name + ".mp3");

    buildScene();
    engine::Display& display = engine.display();
    makeCombo(display.screenOriginX() + 8, display.screenOriginY() + 8, false);
    timers.add("loop", engine.timers().every(kTick, [this] { loop(); }));
    // The touch layer holds only a weak reference, so it does not keep the game alive; once the
    // game is gone a touch is reported as not handled.
    std::weak_ptr<ZerUdav> weak = std::static_pointer_cast<ZerUdav>(shared_from_this());
    makeTouchLayer([weak](const engine::TouchEvent& event) {
        auto self = weak.lock();
        return self ? self->movePot(event) : false;
    });
    finishStart("jingle");
    levelUp();
}

// Makes a body at the object's current position, so the object must be placed first. Being a
// sensor it reports contacts without pushing anything: food passes through the pot line and the
// handler decides what happens.
physics::BodyPtr ZerUdav::sensorBody(const std::shared_ptr<engine::DisplayObject>& object, physics::BodyType type,
                                     physics::Shape shape)
{
    auto body = m_game.engine.physics().createBody({.type = type,
                                                    .x = object->x,
                                                    .y = object->y,
                                                    .shapes = {std::move(shape)},
                                                    .density = 0.1f,
                                                    .isSensor = true,
                                                    .isFixedRotation = true,
                                                    .attached = object});
    return body;
}

void ZerUdav::buildScene()
{
    engine::Display& display = m_game.engine.display();
    const std::string dir = "images/minigame/zerUdav/";
    // The scene's origin is the centre of the content area, so screen positions are shifted by it.
    // The right edge mirrors the left one.
    const float left = display.screenOriginX() - display.contentCentreX();
    const float right = -left;

    auto backdrop = display.newRect(*this, 0, 0, 700, 256);
    backdrop->fill = {0.24f, 0.25f, 0.19f, 1};
    auto picture = display.newImageRect(*this, dir + "background.png", 700, 256);
    picture->alpha = 0.2f;
    display.newImageRect(*this, dir + "oven.png", 700, 256);
    eyes1 = display.newImageRect(*this, dir + "eyes1.png", 700, 256);
    eyes2 = display.newImageRect(*this, dir + "eyes2.png", 700, 256);
    eyes3 = display.newImageRect(*this, dir + "eyes3.png", 700, 256);
    eyes2->isVisible = eyes3->isVisible = false;
    blastRadius = display.newCircle(*this, 0, 0, 256);
    blastRadius->isVisible = false;

    grpArrows = display.newGroup(*this);
    arrowRight = display.newImageRect(*grpArrows, dir + "arrow.png", 128, 128);
    arrowRight->x = right - 64;
    arrowLeft = display.newImageRect(*grpArrows, dir + "arrow.png", 128, 128);
    arrowLeft->x = left + 64;
    arrowLeft->xScale = -1;

    // Lanes are numbered from 1 and the array from 0. Centres run from -192 to 192 in steps of 64,
    // with lane 4 at 0.
    for (int lane = 1; lane <= 7; ++lane) {
        auto& rect = lanes[lane - 1];
        rect = display.newRect(*this, laneX(lane), 0, 64, 256);
        rect->isVisible = false;
    }

    auto potSheet = sheet(dir + "pot.png", 64, 64, 5);
    pot = display.newSprite(*this, potSheet,
                            {{.name = "catch", .frames = {1, 2, 3, 4, 5, 1}, .time = 500, .loopCount = 1}});
    pot->x = laneX(4), pot->y = kPotY;
    pot->name = "pot";
    auto explosionSheet = sheet(dir + "explosion.png", 64, 64, 9);
    explosion = display.newSprite(*this, explosionSheet,
                                  {{.name = "boom", .start = 1, .count = 9, .time = 500, .loopCount = 1}});
    explosion->x = laneX(4), explosion->y = 0;
    explosion->isVisible = false;

    makeBonusTexts({"-00:20", "-02:00", "OOPS!"}, 16);

    potfront = display.newImageRect(*this, dir + "potfront.png", 64, 64);
    potfront->x = pot->x, potfront->y = kPotY;
    auto flameSheet = sheet(dir + "flames.png", 36, 8, 2);
    flames = display.newSprite(*this, flameSheet, {{.name = "flames", .start = 1, .count = 2, .time = 500}});
    flames->x = pot->x, flames->y = 59;
    flames->play();

    // Lies 64 units below the scene's lower edge at 128, so missed pieces are removed out of
    // sight. It is transparent and serves only as the floor.
    deadzone = display.newRect(*this, 0, 192, right - left, 16);
    deadzone->fill = {0, 0, 0, 0};
    deadzone->name = "deadzone";

    comboDisplay = display.newText(*this, {.text = "COMBO:0", .font = kFont, .fontSize = 16});
    comboDisplay->anchorX = 0, comboDisplay->anchorY = 1;
    comboDisplay->x = left + 4, comboDisplay->y = 246 - 128;

    const engine::ScreenEdges edges = display.edges();
    pins.pin(arrowLeft, edges, engine::EdgePins::Horizontal::left);
    pins.pin(arrowRight, edges, engine::EdgePins::Horizontal::right);
    pins.pin(comboDisplay, edges, engine::EdgePins::Horizontal::left);
    message1bg = display.newText(*this, {.text = "", .font = kFont, .fontSize = 48, .align = engine::Align::center});
    message1bg->x = 2, message1bg->y = -78;
    message1bg->fill = kMessageShadow;
    message1bg->isVisible = false;
    message1 = display.newText(*this, {.text = "", .font = kFont, .fontSize = 48, .align = engine::Align::center});
    message1->y = -80;
    message2 = display.newText(*this, {.text = "", .font = kFont, .fontSize = 48, .align = engine::Align::center});
    message2->y = -40;
    for (auto& text : {comboDisplay, message1, message2}) {
        text->fill = kLit;
        if (text != comboDisplay)
            text->isVisible = false;
    }

    m_vegetableSheet = sheet(dir + "vegetables.png", 48, 48, 10);
    m_sparkleSheet = sheet(dir + "sparkle.png", 48, 48, 8);

    // Both bodies share one handler, and contact.self tells them apart. The weak pointer keeps the
    // bodies, which the game owns, from owning the game in turn.
    std::weak_ptr<ZerUdav> weak = std::static_pointer_cast<ZerUdav>(shared_from_this());
    auto handler = [weak](const physics::Contact& contact) {
        if (auto self = weak.lock())
            self->onLocalCollision(contact);
    };
    // The pot catches with a thin strip 16 below its centre, not with its whole picture, so food
    // sinks into it before it counts. At 60 wide the strip stays clear of the 16-radius circles
    // falling in the next lanes, 64 away.
    m_potBody = sensorBody(pot, physics::BodyType::kinematicBody, physics::Shape::box(60, 2, {0, 16}));
    m_potBody->setName("pot");
    m_potBody->setContactHandler(handler);
    m_deadzoneBody = sensorBody(deadzone, physics::BodyType::kinematicBody, physics::Shape::box(deadzone->width, 16));
    m_deadzoneBody->setName("deadzone");
    m_deadzoneBody->setContactHandler(handler);
}

bool ZerUdav::runCode(const std::string& code)
{
    if (code != "123142")
        return false;
    core::Json& saved = record();
    if (core::integer(saved, "combo") > 100 || core::integer(saved, "maxCombo") < 100)
        return false;
    // No rank row matches 100, so levelUp goes on to its every-hundred case and serves the Bon
    // Appetit row. The best score stays as it is.
    saved["combo"] = 100;
    levelUp();
    return true;
}

engine::Bounds ZerUdav::ejectBounds() const
{
    // The eject button, or where it sits before it is built: 32 x 32, its top-right corner 8 units inside
    // the visible screen's.
    if (auto placed = host.ejectBounds())
        return *placed;
    // The origin is negative when the screen is wider than the content: with a width of 480 and an
    // origin of -40 the right side is 480 + 40 - 8 = 512.
    const engine::Display& display = m_game.engine.display();
    const float right = display.contentWidth() - display.screenOriginX() - 8;
    const float top = display.screenOriginY() + 8;
    return {right - 32, top, right, top + 32};
}

void ZerUdav::relayout()
{
    Arcade::relayout();
    // The floor does not exist until buildScene has made it, so a relayout before that has nothing
    // to resize.
    if (deadzone)
        deadzone->width = m_game.engine.display().contentWidth() - 2 * m_game.engine.display().screenOriginX();
}

void ZerUdav::loop()
{
    // The frame count stops along with the spawns, so a pause does not use up the wait for the
    // next one.
    if (m_game.data.temp.flags.suspended || vars.pauseVeggies)
        return;
    ++vars.frame;
    if (vars.frame % vars.frequency != 0)
        return;
    engine::Random& random = m_game.engine.random();
    // The two ends are the first and last open lanes, both included.
    const int lane = random.range(vars.lanes[0], vars.lanes[1]);
    makeVeggie(lane, kindFor(vars.ratio, random.range(1, 100)));
    for (std::size_t n = 1; n <= vars.rapid.size(); ++n) {
        const std::string kind = vars.rapid[n - 1];
        // Lane and kind are captured by value because vars may hold another row when the timer
        // fires. The delay is 10 ms per tick of frequency: at 15 the first follow-up comes after
        // 150 ms.
        timers.add(m_game.engine.timers().after(vars.frequency * 10.0 * n, [this, lane, kind] {
            // makeVeggie always appends a spawn, and cutting the list back drops just that entry.
            // The piece still falls, owned by the pieces map, but removeVeggies and the blast walk
            // veggies and so pass it by; it goes when it meets the pot or the floor.
            const auto spawns = veggies.size();
            makeVeggie(lane, kind);
            veggies.resize(spawns); // follow-ups are not spawns of their own
        }));
    }
}

void ZerUdav::makeVeggie(int lane, const std::string& kind)
{
    engine::Display& display = m_game.engine.display();
    // Whether a kind is a hazard depends on the current row, not on the kind. The result is stored
    // on the piece, so a later row does not change what is already falling.
    const bool hazard = std::ranges::find(vars.bombs, kind) != vars.bombs.end();
    const auto index = std::ranges::find(kKinds, kind) - kKinds.begin();
    // Each kind has two frames, listed here in kKinds order, so a carrot uses 5 and 6. An unknown
    // kind gets index 5, which is capped to 4 and shows the last kind's frames.
    const int frame = std::array<int, 5>{3, 5, 1, 7, 9}[std::min<std::size_t>(index, 4)];
    Veggie veggie;

    auto addPiece = [&](engine::Group& parent, const std::shared_ptr<engine::ImageSheet>& sheet,
                        engine::SequenceData sequence, std::string pieceKind) {
        auto sprite = display.newSprite(parent, sheet, {std::move(sequence)});
        sprite->x = laneX(lane), sprite->y = kSpawnY;
        sprite->name = pieceKind;
        sprite->play();
        auto piece = std::make_shared<Piece>();
        piece->kind = std::move(pieceKind);
        piece->sprite = sprite;
        piece->body = sensorBody(sprite, physics::BodyType::dynamicBody, physics::Shape::circle(16));
        if (piece->body)
            piece->body->setGravityScale(vars.speed);
        veggie.pieces.push_back(piece);
        // Contacts report bodies, so the body's address is the key that leads back to the piece.
        // This entry is the owning reference; the spawn's own list is weak.
        pieces[piece->body.get()] = piece;
        return piece;
    };
    const engine::SequenceData food{.name = kind, .start = frame, .count = 2, .time = 500};
    // Hazards are tested before the tomato case: on Opposite Day a tomato is a plain hazard, with
    // no sparkle and no gold.
    if (hazard) {
        auto piece = addPiece(*this, m_vegetableSheet, food, kind);
        piece->isBomb = true;
        veggie.object = piece->sprite;
    } else if (kind == "tomato") {
        auto group = display.newGroup(*this);
        addPiece(*group, m_sparkleSheet, {.name = "sparkle", .start = 1, .count = 8, .time = 500}, "sparkle")
            ->isSparkle = true;
        addPiece(*group, m_vegetableSheet, food, kind)->isGold = true;
        veggie.object = group;
    } else {
        veggie.object = addPiece(*this, m_vegetableSheet, food, kind)->sprite;
    }
    veggies.push_back(std::move(veggie));
    // The new sprite would otherwise cover these; raising them lets food drop between the pot and
    // its front.
    potfront->toFront();
    flames->toFront();
}

// The visible explosion marks the pot as away from the first moment of a blast, before it starts
// to sink; after that its height does, until the slide back ends exactly on kPotY.
bool ZerUdav::potIsHome() const
{
    return pot->y == kPotY && !explosion->isVisible;
}

void ZerUdav::placePot(int lane)
{
    vars.potLane = lane;
    pot->x = explosion->x = potfront->x = flames->x = laneX(lane);
}

bool ZerUdav::onControl(engine::Control control, bool down)
{
    if (control == engine::Control::left || control == engine::Control::right) {
        // movePot looks only at which side of the centre the touch is on, so the distance of 128
        // does not set how far the pot goes.
        const float side = control == engine::Control::left ? -128.0f : 128.0f;
        if (down) { // a tap for each press, so a quick left-right is two lanes
            touchLayer({m_game.engine.display().contentCentreX() + side, 128}, true);
            touchLayer({m_game.engine.display().contentCentreX() + side, 128}, false);
        }
    }
    return true;
}

bool ZerUdav::movePot(const engine::TouchEvent& event)
{
    if (ejectBounds().contains({event.x, event.y}))
        return false; // the eject button's
    if (!potIsHome())
        return true;
    if (event.phase != engine::Phase::began || m_game.data.temp.flags.suspended)
        return true;
    // The lane stops at the ends of the open range: in lane 5 with 3 to 5 open, a tap on the right
    // gives min(6, 5) = 5, with no sound and no move. A touch exactly on the centre counts as
    // left.
    const int lane = event.x > m_game.engine.display().contentCentreX() ? std::min(vars.potLane + 1, vars.lanes[1])
                                                                        : std::max(vars.potLane - 1, vars.lanes[0]);
    if (lane != vars.potLane) {
        playSound("pot");
        grpArrows->isVisible = false;
        host.dimClock();
    }
    placePot(lane);
    return true;
}

// Does nothing for a body that is not in the map, such as one already removed.
void ZerUdav::removePiece(const physics::Body* body)
{
    auto it = pieces.find(body);
    if (it == pieces.end())
        return;
    {
        // The map holds the owning reference, so this copy keeps the sprite and body alive past
        // the erase for their own removal.
        auto piece = it->second;
        pieces.erase(it);
        piece->sprite->removeSelf();
        if (piece->body)
            piece->body->remove();
    }
    // A spawn whose pieces are all gone is no longer falling.
    std::erase_if(veggies, [](const Veggie& veggie) {
        const bool gone = std::ranges::all_of(veggie.pieces, [](const auto& weak) { return weak.expired(); });
        if (gone)
            veggie.object->removeSelf();
        return gone;
    });
}

void ZerUdav::removeVeggies()
{
    // The list is moved out first because removePiece erases from veggies itself, which would
    // break a loop running over it.
    const auto spawns = std::move(veggies);
    veggies.clear();
    for (const auto& veggie : spawns) {
        for (const auto& weak : veggie.pieces)
            if (auto piece = weak.lock())
                removePiece(piece->body.get());
        veggie.object->removeSelf();
    }
}

// Gravity grows with the combo: 2 at 0, 3 at 10, 7 at 50 and 12 at 100. Each piece's own scale
// multiplies it.
void ZerUdav::setGravity()
{
    m_game.engine.physics().setGravity(0, 2 + 0.1f * savedInt(record(), "combo"));
}

void ZerUdav::onLocalCollision(const physics::Contact& contact)
{
    if (m_game.data.temp.flags.suspended || contact.phase != physics::ContactPhase::began || !contact.other)
        return;
    auto found = pieces.find(contact.other.get());
    if (found == pieces.end())
        return;
    const std::shared_ptr<Piece> piece = found->second;
    // A sparkle falls with its golden tomato and has a contact of its own; it is dropped without
    // scoring so that the pair counts once.
    if (piece->isSparkle) {
        removePiece(piece->body.get());
        return;
    }
    // Contacts with the floor skip this block, so missing food costs nothing and the combo stands.
    if (contact.self == m_potBody) {
        if (!potIsHome())
            return; // the pot is away after a blast: nothing lands in it
        if (piece->isBomb)
            gameOver();
        else
            catchPiece(*piece);
    }
    // Runs after the catch so the text and gravity use the new combo. A combo reset after a blast
    // shows here with the next piece to reach the pot or the floor.
    comboDisplay->setText("COMBO:" + std::to_string(savedInt(record(), "combo")));
    setGravity();
    removePiece(piece->body.get());
}

void ZerUdav::catchPiece(const Piece& piece)
{
    pot->setFrame(1);
    pot->play();
    const int seconds = piece.isGold ? kGoldSeconds : kCatchSeconds;
    playSound(piece.isGold ? "cheese" : "vegetable");
    // The number picks from the texts made in buildScene, counted from 1: 1 is the 20-second text,
    // 2 the 2-minute one and 3 the one for a blast.
    showBonus(piece.isGold ? 2 : 1, pot->x, pot->y, 24, 1250);
    Json& episode = core::table(m_game.data.state, "episode");
    episode["bonusTime"] = core::integer(episode, "bonusTime") + seconds;
    episode["realTime"] = core::integer(episode, "realTime") - seconds;
    Json& saved = record();
    const int reached = savedInt(record(), "combo") + 1;
    saved["combo"] = reached;
    if (reached > savedInt(record(), "maxCombo"))
        saved["maxCombo"] = reached;
    m_game.data.saveState();
    // While a message pauses the kitchen, catches still raise the combo and cut the wait, but they
    // neither count towards the next special nor choose a row. This also keeps a pending row from
    // being replaced.
    if (!vars.pauseVeggies) {
        vars.toNext = std::max(0, vars.toNext - 1);
        levelUp();
    }
    service::gamecenter::updateScore(m_game, "zerUdavCombo", savedInt(record(), "maxCombo"));
}

// The order of the tests matters: 0 is also a multiple of 100 but belongs to the rank table, and a
// full hundred wins over a special that is due. The row for 50 asks for 15 catches, so the first
// special comes at 65.
void ZerUdav::levelUp(const std::string& how)
{
    if (how == "gameOver") {
        useRow(gameOverRow(savedInt(record(), "combo"), savedInt(record(), "maxCombo")), 0, true);
        return;
    }
    const int combo = savedInt(record(), "combo");
    if (auto rank = rankRow(combo))
        useRow(*rank, kMessageDelay, false);
    else if (combo % 100 == 0)
        useRow(bonAppetit(), kMessageDelay, false);
    else if (combo > 50 && vars.toNext == 0) {
        const auto& table = specials();
        useRow(table[m_game.engine.random().range(1, static_cast<int>(table.size())) - 1], kMessageDelay, false);
    }
}

// A row with a message pauses spawning at once, shows its text after messageDelay and takes effect
// at kRowDelay, so a rank message stays up for 6000 - 1500 = 4500 ms. A row without one leaves the
// old settings running until then.
void ZerUdav::useRow(const Level& level, engine::Millis messageDelay, bool gameOver)
{
    engine::Timers& clock = m_game.engine.timers();
    // The newest row wins: one still waiting to take effect would otherwise reopen the kitchen mid-pause.
    for (const char* key : {"levelMessage", "levelUp", "blinkMessage1"})
        timers.cancel(key);
    if (level.line1) {
        // "Bon Appetit!" leaves what falls catchable; after a blast the flung items go 500 ms later.
        if (*level.line1 != "Bon Appetit!" && !gameOver)
            removeVeggies();
        vars.pauseVeggies = true;
        // The row is copied into both callbacks, since the reference may be to a temporary that is
        // gone when they run.
        auto show = [this, level, gameOver] {
            host.checkAchievements();
            host.showClock(false);
            message1->setText(level.line1.value_or(""));
            message2->setText(level.line2.value_or(""));
            message1->isVisible = message2->isVisible = true;
            if (gameOver) {
                message1bg->setText(*level.line1);
                message1bg->isVisible = true;
                // Only the front text blinks; its shadow stays. Ten turns of 500 ms end before the
                // row takes effect at 6000 ms.
                timers.add("blinkMessage1", m_game.engine.timers().every(
                                                500, [this] { message1->isVisible = !message1->isVisible; }, 10));
            } else {
                playSound("levelup");
            }
        };
        if (messageDelay > 0)
            timers.add("levelMessage", clock.after(messageDelay, show));
        else
            show();
    }
    timers.add("levelUp", clock.after(kRowDelay, [this, level] { applyRow(level); }));
}

void ZerUdav::applyRow(const Level& level)
{
    // loop takes the frame count modulo this, so it must never be 0.
    vars.frequency = std::max(1, level.frequency);
    vars.ratio = level.ratio;
    vars.speed = level.speed;
    vars.toNext = level.toNext;
    vars.rapid = level.rapid;
    vars.bombs = level.bombs;
    const int open = level.lanes;
    // The open range stays centred on lane 4, so the pot's lane after a blast is open in each of
    // them.
    vars.lanes = open >= 7 ? std::array<int, 2>{1, 7} : open >= 5 ? std::array<int, 2>{2, 6} : std::array<int, 2>{3, 5};
    eyes2->isVisible = open >= 5;
    eyes3->isVisible = open >= 7;
    message1->isVisible = message2->isVisible = false;
    message1bg->isVisible = false;
    timers.cancel("blinkMessage1");
    host.showClock(true);
    vars.pauseVeggies = false;
    // A narrower row can close the lane the pot is in: going from seven lanes to three moves a pot
    // in lane 7 to lane 5.
    const int lane = std::clamp(vars.potLane, vars.lanes[0], vars.lanes[1]);
    if (lane != vars.potLane || pot->x != laneX(lane))
        placePot(lane);
}

void ZerUdav::gameOver()
{
    engine::Transitions& tweens = m_game.engine.transitions();
    playSound("bomb");
    for (auto& veggie : veggies)
        for (auto& weak : veggie.pieces)
            if (auto piece = weak.lock(); piece && piece->body) {
                // The push is outward and stronger near the middle: 268 at x = 0, 204 at 64 and
                // -204 at -64. Vertically, a piece above y = 20 is driven up and one below it
                // down. With the gravity scale at 0 only this force steers them.
                const float dx = piece->sprite->x;
                const float fy = piece->sprite->y - 20;
                const float fx = dx < 0 ? -(256 + dx) - 12 : 256 - dx + 12;
                piece->body->setGravityScale(0);
                piece->body->applyForce(fx, fy, 0, 0);
            }
    showBonus(3, pot->x, pot->y, 24, 1250);
    explosion->isVisible = true;
    explosion->setFrame(1);
    explosion->play();
    timers.add("gameOverClear", m_game.engine.timers().after(500, [this] { removeVeggies(); }));

    // Lanes and pot lane are reset at once although the pot is still where it blew up; movePot
    // ignores taps until it is home again.
    vars.lanes = {3, 5};
    vars.potLane = 4;
    eyes2->isVisible = eyes3->isVisible = false;
    vars.pauseVeggies = true;
    flames->isVisible = false;
    // Moved while hidden, because the tween callback recentres only the pot, its front and the
    // explosion.
    flames->x = laneX(4);
    // Must run before the combo is reset, as the score line reads the saved value.
    levelUp("gameOver");
    timers.add("gameOverJingle", m_game.engine.timers().after(500, [this] { playSound("gameover"); }));

    // The visible top edge in scene coordinates. Placing the 64-unit pot 32 above it puts its
    // lower edge right on that line, just out of view.
    const float top = m_game.engine.display().screenOriginY() - 128;
    transitions.add("sinkPot", tweens.to(pot, {.time = 1000, .delay = 500, .y = 160.0f, .delta = true}));
    transitions.add("sinkFront", tweens.to(potfront, {.time = 1000, .delay = 500, .y = 160.0f, .delta = true}));
    // The three sinking tweens share delay and length, so this one's callback stands for all of
    // them. It moves the parts from below the scene to above it and starts the slide back.
    transitions.add(
        "sinkExplosion",
        tweens.to(explosion, {.time = 1000, .delay = 500, .y = 160.0f, .delta = true, .onComplete = [this, top] {
                                  pot->x = potfront->x = explosion->x = laneX(4);
                                  pot->y = potfront->y = top - 32;
                                  explosion->isVisible = false;
                                  explosion->pause();
                                  explosion->setFrame(1);
                                  auto& t = m_game.engine.transitions();
                                  transitions.add("slideFront", t.to(potfront, {.time = 750, .y = kPotY}));
                                  transitions.add("slidePot", t.to(pot, {.time = 750, .y = kPotY, .onComplete = [this] {
                                                                             playSound("pot");
                                                                             flames->isVisible = true;
                                                                             // Gives 31 - 31 = 0, the height buildScene set,
                                                                             // undoing the 160 units the explosion sank.
                                                                             explosion->y = pot->y - 31;
                                                                             // Until this point the saved combo is still that of
                                                                             // the lost run; the new one starts with the pot back
                                                                             // in place.
                                                                             record()["combo"] = 0;
                                                                             m_game.data.saveState();
                                                                         }}));
                              }}));
}

void ZerUdav::clear()
{
    if (m_cleared)
        return;
    host.lightClock(); // the pot's first move dimmed it
    // Bodies are removed here directly because removePiece would erase from the map while the loop
    // walks it.
    for (auto& [body, piece] : pieces)
        if (piece->body)
            piece->body->remove();
    pieces.clear();
    veggies.clear();
    m_potBody.reset();
    m_deadzoneBody.reset();
    m_vegetableSheet.reset();
    m_sparkleSheet.reset();
    // The world belongs to the engine, not to this game, so the gravity set for the combo is taken
    // back.
    m_game.engine.physics().setGravity(0, 0);
    Arcade::clear();
}

} // namespace waitingroom::zerUdav
