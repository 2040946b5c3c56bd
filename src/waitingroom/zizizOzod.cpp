/*
 * Runs a one-button shooter whose combo lives in the saved record. init loads the sheets and
 * sounds, builds the scene and starts a 17 ms tick; the tick scrolls the stars and calls for new
 * targets, and a touch sends out bullets. Both end in onLocalCollision, which sorts a contact into
 * a hit or a miss by looking the bodies up in the two maps. Things leave those maps through
 * removeThing or clear. Scene coordinates are content coordinates less the content centre in x and
 * less 128 in y.
 */
#include "waitingroom/zizizOzod.hpp"

#include <algorithm>
#include <cmath>

#include "core/game.hpp"
#include "core/utility.hpp"
#include "engine/engine.hpp"
#include "progression/unlock.hpp"
#include "service/gamecenter.hpp"
#include "waitingroom/minigame.hpp"

namespace waitingroom {

namespace {

constexpr const char* kImages = "images/minigame/zizizOzod/";
constexpr const char* kSounds = "audio/minigame/zizizOzod/";
constexpr const char* kVegetables = "images/minigame/zerUdav/vegetables.png";
constexpr int kOutlineCoarseness = 4;

// The traced outline, or the frame's box when the picture could not be read.
engine::physics::Shape shapeOf(const ZizizOzod::SheetSet& set)
{
    // A polygon needs at least three corners, so a shorter trace falls back to the full frame.
    return set.outline.size() >= 3 ? engine::physics::Shape::polygon(set.outline)
                                   : engine::physics::Shape::box(set.width, set.height);
}

} // namespace

ZizizOzod::ZizizOzod(Minigame& owner) : Arcade(owner) {}

std::shared_ptr<Arcade> newZizizOzod(Minigame& host)
{
    // The game has to be held by a shared_ptr before init runs, because init calls
    // shared_from_this; that is why the set-up is not in the constructor.
    auto game = std::make_shared<ZizizOzod>(host);
    host.insertGame(game);
    game->init();
    return game;
}

// Draws hashes until one is in neither map, so a key names one thing among targets and bullets
// together. The caller must store the thing before asking for another key, or the same one could
// be drawn again.
std::string ZizizOzod::freshKey()
{
    auto pick = utility::picker(context().engine.random());
    std::string key;
    do
        key = utility::hash(pick).value_or("");
    while (asteroids.contains(key) || bullets.contains(key));
    return key;
}

// Frames are square, with size as their side. An existing entry under the same key is replaced,
// and the sequence takes the key as its name.
void ZizizOzod::makeSheet(const std::string& key, const std::string& path, float size, int frames,
                          engine::SequenceData seq)
{
    SheetSet set;
    set.sheet = sheet(path, size, size, frames);
    set.sequence = std::move(seq);
    set.sequence.name = key;
    // The outline comes from the first frame the sequence shows, which need not be the sheet's
    // first: "powerup3" starts at 5, so frame 5 is traced. An explicit frame list takes precedence
    // over start.
    const int first = set.sequence.frames.empty() ? set.sequence.start : set.sequence.frames.front();
    set.outline = engine::physics::traceOutline(*set.sheet, first, kOutlineCoarseness);
    set.width = set.height = size;
    sheets[key] = std::move(set);
}

void ZizizOzod::init()
{
    core::Game& game = context();
    engine::Engine& engine = game.engine;
    engine::Display& display = engine.display();
    startFrame();

    for (const char* name : {"bullet", "explosion", "powerdown", "powerup", "ufo"})
        loadSound(name, std::string(kSounds) + name + ".wav");
    loadSound("jingle", std::string(kSounds) + "jingle.mp3");

    const std::string images = kImages;
    makeSheet("asteroid1", images + "asteroid1.png", 64, 8, {.start = 1, .count = 8, .time = 2000});
    makeSheet("asteroid2", images + "asteroid2.png", 64, 8, {.start = 1, .count = 8, .time = 2000});
    makeSheet("asteroid3", images + "asteroid3.png", 32, 8, {.start = 1, .count = 8, .time = 1200});
    makeSheet("bullet1", images + "bullet1.png", 16, 3, {.start = 1, .count = 3, .time = 400});
    makeSheet("bullet2", images + "bullet2.png", 32, 3,
              {.start = 1, .count = 3, .time = 500, .loopDirection = engine::LoopDirection::bounce});
    makeSheet("bullet3", images + "bullet3.png", 16, 2, {.start = 1, .count = 2, .time = 500});
    // One loop only: makeExplosion removes its sprite on the ended event, which an endless
    // sequence would not reach.
    makeSheet("explosion", images + "explosion.png", 64, 8, {.start = 1, .count = 8, .time = 300, .loopCount = 1});
    // The four kinds share one picture, two frames each: k = 3 plays frames 5 and 6. The number k
    // must match the order of the kinds table in generateAsteroid.
    for (int k = 1; k <= 4; ++k)
        makeSheet("powerup" + std::to_string(k), images + "powerup.png", 32, 8,
                  {.start = 2 * k - 1, .count = 2, .time = 500});
    makeSheet("ufo", images + "ufo.png", 32, 4, {.start = 1, .count = 4, .time = 500});

    // The scene, back to front.
    auto picture = [&](const std::string& file, float x) {
        textures.push_back(display.loadTexture(images + file));
        auto image = display.newImageRect(*this, images + file, 700, 256);
        image->x = x;
        return image;
    };
    background = picture("background.png", 0);
    // With the anchor at the left edge, two 700-wide copies at -350 and 350 lie end to end, the
    // first filling the view and the second waiting to its right.
    auto starPicture = [&](const char* file, float left) {
        auto image = picture(file, left);
        image->anchorX = 0;
        return image;
    };
    starLayerA1 = starPicture("starsA.png", -350);
    starLayerA2 = starPicture("starsA.png", 350);
    starLayerB1 = starPicture("starsB.png", -350);
    starLayerB2 = starPicture("starsB.png", 350);
    planetLayer = picture("planet.png", 0);

    const SheetSet& ufoSheet = sheets["ufo"];
    ufo = display.newSprite(*this, ufoSheet.sheet, {ufoSheet.sequence});
    ufo->name = "ufo";
    ufo->x = kUfoX - display.contentCentreX();
    ufo->y = kUfoY - 128;
    ufo->play();

    // The rectangle is invisible and only carries the place and size of the body made next; the
    // two must keep the same measures, 16 by 512.
    deadzone1 = display.newRect(*this, deadzoneX(), 0, 16, 512);
    deadzone1->isVisible = false;
    deadzone1->name = "deadzone1";
    deadzoneBody = engine.physics().createBody({.type = engine::physics::BodyType::kinematicBody,
                                                .x = deadzone1->x,
                                                .y = deadzone1->y,
                                                .shapes = {engine::physics::Shape::box(16, 512)},
                                                .isSensor = true,
                                                .name = "deadzone1",
                                                .attached = deadzone1});
    // The game holds the body and the body holds the handler, so a strong pointer here would keep
    // the game alive through itself. The same holds for the other handlers that take weak.
    std::weak_ptr<ZizizOzod> weak = std::static_pointer_cast<ZizizOzod>(shared_from_this());
    if (deadzoneBody)
        deadzoneBody->setContactHandler([weak](const engine::physics::Contact& contact) {
            if (auto self = weak.lock())
                self->onLocalCollision(contact);
        });

    // The order is tied to hit, which picks a text by number: 1 to 5 for the capped combo and 6
    // for a bonus asteroid. Changing the seconds there means changing these texts too.
    makeBonusTexts({"-01:00", "-01:30", "-02:00", "-02:30", "-03:00", "-05:00"}, 24);
    makeCombo(display.screenOriginX() + 8, 240, true);
    timers.add("scrollStars", engine.timers().every(17, [this] { scrollStars(); }));
    // The first target comes at once; otherwise the player would wait for tick 200, about 3.4
    // seconds.
    generateAsteroid();

    makeTouchLayer([weak](const engine::TouchEvent& event) {
        auto self = weak.lock();
        return self ? self->fireWeapon(event) : false;
    });
    finishStart("jingle");
}

float ZizizOzod::deadzoneX() const
{
    // Past the visible screen's right edge by as much as that edge is past the content's, and 32 more.
    const engine::Display& display = context().engine.display();
    // The origin is negative when more than the content is visible. With a content width of 480, a
    // centre of 240 and an origin of -40, the result is 480 + 80 + 32 - 240 = 352, while the
    // visible edge lies at 520 - 240 = 280.
    const float margin = -display.screenOriginX();
    return display.contentWidth() + 2 * margin + 32 - display.contentCentreX();
}

void ZizizOzod::relayout()
{
    Arcade::relayout();
    // Before init has made the zone there is nothing to move.
    if (!deadzone1)
        return;
    // Rectangle and body each have a position of their own, so both are set.
    deadzone1->x = deadzoneX();
    if (deadzoneBody)
        deadzoneBody->setPosition(deadzone1->x, deadzone1->y);
}

void ZizizOzod::scrollStars()
{
    ++vars.frame;
    // Every 200 ticks of 17 ms, about 3.4 seconds, a target is asked for; the call does nothing
    // while one is still crossing. After a hit the screen therefore stays empty until the next
    // multiple of 200.
    if (vars.frame % 200 == 0)
        generateAsteroid();
    // The stars move on even ticks only, so a step covers about 34 ms. The counter above still has
    // to run on every tick, as the target rhythm depends on it.
    if (vars.frame % 2 != 0)
        return;
    // Moves a pair of copies together. When the second reaches -350 it covers just what the first
    // did at the start, and as both show the same picture, putting the pair back does not show. At
    // 0.05 a step this takes 700 / 0.05 = 14000 steps.
    auto step = [&](std::shared_ptr<engine::Image>& first, std::shared_ptr<engine::Image>& second, float by) {
        first->x -= by * vars.starSpeed;
        second->x -= by * vars.starSpeed;
        if (second->x <= -350)
            first->x = -350, second->x = 350;
    };
    step(starLayerA1, starLayerA2, 0.05f);
    step(starLayerB1, starLayerB2, 0.1f);
}

void ZizizOzod::generateAsteroid()
{
    if (!asteroids.empty())
        return; // one target at a time
    host.checkAchievements();
    core::Game& game = context();
    engine::Engine& engine = game.engine;
    engine::Display& display = engine.display();
    engine::Random& random = engine.random();

    Thing target;
    target.is = "asteroid";
    std::string sheetKey;
    bool isPowerup = false;
    // Out of 100 targets about 15 are power-ups; of the other 85 a tenth are bonus asteroids,
    // which makes roughly 8.5 bonus and 76.5 ordinary ones.
    if (random.range(1, 100) > 15) {
        if (random.range(1, 100) > 10) {
            sheetKey = random.range(1, 2) == 1 ? "asteroid1" : "asteroid2";
            target.scale = 2;
        } else {
            sheetKey = "asteroid3";
            target.bonus = true;
        }
    } else {
        // The index k - 1 here and the sheet "powerup" + k must name the same kind, so a new kind
        // needs an entry here, a wider range and a sheet in init.
        static const char* kinds[] = {"meatball", "rapid", "fastball", "splitter"};
        const int k = random.range(1, 4);
        target.powerup = kinds[k - 1];
        sheetKey = "powerup" + std::to_string(k);
        isPowerup = true;
    }

    // The path is drawn in content coordinates: one end 64 above the visible top, the other at
    // 320. Both ends have x of 128 or more, which keeps the whole path to the right of the UFO at
    // 64.
    const float right = display.contentWidth() - 32;
    const float startX = static_cast<float>(random.range(128, static_cast<int>(right)));
    const float startY = display.screenOriginY() - 64;
    const float endX = static_cast<float>(random.range(128, static_cast<int>(right)));
    const float endY = 320;
    const double combo = static_cast<double>(savedCombo());
    const int j = random.range(-1, 1);
    // Speed is in units per millisecond and grows with the combo. At a combo of 10 an asteroid has
    // 0.05 + 0.075 = 0.125, give or take up to 0.01, so a path of 400 units takes about 3200 ms; a
    // power-up has 0.1 before the same variation.
    double speed = 0.05 + combo * (isPowerup ? 0.005 : 0.0075) + j * random.fraction() * 0.01;
    const bool downwards = random.range(1, 2) == 1;
    // Rising asteroids are slower; power-ups keep their speed in both directions.
    if (!downwards && !isPowerup)
        speed -= 0.02;
    // The speed divides the length below, so it must stay above zero. At a combo of 0 the slowest
    // draw is still near 0.02.
    speed = std::max(speed, 0.001);
    const double length = std::hypot(endX - startX, endY - startY);
    const engine::Millis duration = length / speed;

    const SheetSet& set = sheets[sheetKey];
    target.sprite = display.newSprite(*this, set.sheet, {set.sequence});
    target.sprite->name = "asteroid";
    if (vars.sillyMode && !isPowerup)
        target.sprite->xScale = target.sprite->yScale = target.bonus ? 0.5f : 2.0f;
    const float cx = display.contentCentreX();
    // One pair of points serves both directions: a rising target runs from the lower end to the
    // upper one.
    const float fromX = (downwards ? startX : endX) - cx, fromY = (downwards ? startY : endY) - 128;
    const float toX = (downwards ? endX : startX) - cx, toY = (downwards ? endY : startY) - 128;
    target.sprite->x = fromX, target.sprite->y = fromY;
    target.sprite->play();
    // A sensor without gravity: contacts are reported but nothing is pushed off its path, which
    // the transition below alone decides.
    target.body = engine.physics().createBody({.x = fromX,
                                               .y = fromY,
                                               .shapes = {shapeOf(set)},
                                               .isSensor = true,
                                               .gravityScale = 0,
                                               .name = "asteroid",
                                               .attached = target.sprite});
    target.hash = freshKey();
    std::weak_ptr<ZizizOzod> weak = std::static_pointer_cast<ZizizOzod>(shared_from_this());
    if (target.body)
        target.body->setContactHandler([weak](const engine::physics::Contact& contact) {
            if (auto self = weak.lock())
                self->onLocalCollision(contact);
        });
    // Copied out before the move, because the transition's name and its completion handler need
    // the key afterwards.
    const std::string key = target.hash;
    asteroids[key] = std::move(target);
    transitions.add("asteroid" + key,
                    engine.transitions().to(asteroids[key].sprite,
                                            {.time = duration, .x = toX, .y = toY, .onComplete = [weak, key] {
                                                 // A target that gets across unshot just goes; the
                                                 // combo is untouched. The name carries the key so
                                                 // that hit can stop this very crossing.
                                                 if (auto self = weak.lock()) {
                                                     self->transitions.forget("asteroid" + key);
                                                     self->removeThing(self->asteroids, key);
                                                 }
                                             }}));
}

// An unknown key is ignored, so removing a thing twice does no harm. The erase destroys the Thing,
// and with it any reference or pointer a caller got from targetOf or bulletOf.
void ZizizOzod::removeThing(std::map<std::string, Thing>& things, const std::string& key)
{
    auto it = things.find(key);
    if (it == things.end())
        return;
    if (it->second.body)
        it->second.body->remove();
    if (it->second.sprite)
        it->second.sprite->removeSelf();
    things.erase(it);
}

bool ZizizOzod::onControl(engine::Control control, bool down)
{
    // Press and release are both passed on as a touch at the middle of the scene; fireWeapon acts
    // on the press alone.
    if (control == engine::Control::confirm)
        touchLayer({context().engine.display().contentCentreX(), 128}, down);
    return true;
}

bool ZizizOzod::fireWeapon(const engine::TouchEvent& event)
{
    // One volley at a time: while a bullet is in flight the touch is consumed without a shot.
    // Bullets leave the map on a hit or at the dead zone, which frees the trigger.
    if (!bullets.empty() || event.phase != engine::Phase::began)
        return true;
    const long long combo = savedCombo();
    // Each combo step adds 20 to the speed: a combo of 5 gives 180 + 100 = 280, and the fastball
    // doubles that to 560.
    vars.veloMod = static_cast<float>(combo) * 20;
    const float speed = 180 + vars.veloMod;
    if (vars.powerup == "meatball")
        fire("bullet2", speed, 0);
    else if (vars.powerup == "fastball")
        fire("bullet3", 2 * speed, 0);
    else if (vars.powerup == "splitter") {
        // Three shots with the same forward speed and vertical speeds of 0, -40 and 40 make a fan.
        fire("bullet1", speed, 0);
        fire("bullet1", speed, -40);
        fire("bullet1", speed, 40);
    } else if (vars.powerup == "rapid") {
        fire("bullet1", speed, 0);
        // Unnamed: a quick hit can let the next rapid shot start before these have fired.
        for (int n = 1; n <= 2; ++n)
            timers.add(context().engine.timers().after(200.0 * n, [this, speed] { fire("bullet1", speed, 0); }));
    } else
        fire("bullet1", speed, 0);
    // The flag is shared by the whole volley, so the first bullet to end decides. A hit clears it
    // and later strays cost nothing; a stray that reaches the dead zone first drops the combo to
    // 0, and a later hit then counts as 1.
    vars.resetCombo = true;

    // The recoil: from 5 units back and tilted 10 degrees, home in 240 ms.
    if (auto recoil = transitions.get("recoil")) {
        recoil.skipToEnd();
        transitions.forget("recoil");
    }
    const float homeX = kUfoX - context().engine.display().contentCentreX();
    ufo->x = homeX - 5;
    ufo->rotation = -10;
    transitions.add("recoil", context().engine.transitions().to(ufo, {.time = 240, .x = homeX, .rotation = 0}));
    return true;
}

// Adds one bullet, starting 24 units ahead of the UFO's centre. It does not check for bullets in
// flight, which lets the delayed rapid shots join the volley.
void ZizizOzod::fire(const std::string& sheetKey, float vx, float vy)
{
    engine::Engine& engine = context().engine;
    const SheetSet& set = sheets[sheetKey];
    Thing bullet;
    bullet.is = "bullet";
    bullet.sprite = engine.display().newSprite(*this, set.sheet, {set.sequence});
    bullet.sprite->name = "bullet";
    bullet.sprite->x = kUfoX - engine.display().contentCentreX() + 24;
    bullet.sprite->y = kUfoY - 128;
    bullet.sprite->play();
    bullet.body = engine.physics().createBody({.x = bullet.sprite->x,
                                               .y = bullet.sprite->y,
                                               .shapes = {shapeOf(set)},
                                               .friction = 0,
                                               .isSensor = true,
                                               .gravityScale = 0,
                                               .isBullet = true,
                                               .name = "bullet",
                                               .attached = bullet.sprite});
    if (bullet.body)
        bullet.body->setLinearVelocity(vx, vy);
    bullet.hash = freshKey();
    // The key is read for the lookup before the move assignment takes the bullet's contents, so no
    // separate copy is needed.
    bullets[bullet.hash] = std::move(bullet);
    playSound("bullet");
}

// Matches by the body's address, not its name. The result points into the map and holds until that
// entry is erased; null means the body belongs to no current target.
ZizizOzod::Thing* ZizizOzod::targetOf(const engine::physics::Body& body)
{
    for (auto& [key, thing] : asteroids)
        if (thing.body.get() == &body)
            return &thing;
    return nullptr;
}

ZizizOzod::Thing* ZizizOzod::bulletOf(const engine::physics::Body& body)
{
    for (auto& [key, thing] : bullets)
        if (thing.body.get() == &body)
            return &thing;
    return nullptr;
}

// The dead zone and the targets carry this handler and the bullets do not, so self is a zone or a
// target and the bullet is looked for in other. A target that drifts into the zone is no bullet
// and is ignored. When two splitter shots touch one target, the first erases it, the second lookup
// finds nothing and that shot flies on.
void ZizizOzod::onLocalCollision(const engine::physics::Contact& contact)
{
    if (contact.phase != engine::physics::ContactPhase::began || !contact.self || !contact.other)
        return;
    Thing* bullet = bulletOf(*contact.other);
    if (!bullet)
        return;
    if (contact.self == deadzoneBody)
        miss(*bullet);
    else if (Thing* target = targetOf(*contact.self))
        hit(*target, *bullet);
}

void ZizizOzod::hit(Thing& target, Thing& bullet)
{
    core::Game& game = context();
    core::Json& saved = record();
    vars.resetCombo = false;
    // Power-ups count like asteroids, for the combo, its maximum and the total.
    const long long combo = core::integer(saved, "combo") + 1;
    saved["combo"] = combo;
    saved["maxCombo"] = std::max(combo, static_cast<long long>(core::integer(saved, "maxCombo")));
    saved["asteroids"] = core::integer(saved, "asteroids") + 1;
    progression::unlock(game);
    // Read now, since the target is gone by the end of this method.
    const float x = target.sprite->x, y = target.sprite->y;
    if (!target.powerup.empty()) {
        applyPowerup(target.powerup);
    } else {
        // Text and seconds must agree: a combo of 3 gives text 3, "-02:00", and 30 * 3 + 30 = 120
        // seconds. From a combo of 5 on it stays at text 5 and 180 seconds; a bonus asteroid gives
        // text 6 and 300 seconds at any combo.
        const int text = target.bonus ? 6 : static_cast<int>(std::min(combo, 5LL));
        const long long seconds = target.bonus ? 300 : 30 * std::min(combo, 5LL) + 30;
        showBonus(text, x, y);
        playSound("explosion");
        core::Json& episode = core::table(game.data.state, "episode");
        // The same seconds go onto one count and off the other, so the sum of the two stays the
        // same.
        episode["bonusTime"] = core::integer(episode, "bonusTime") + seconds;
        episode["realTime"] = core::integer(episode, "realTime") - seconds;
    }
    game.data.saveState();
    makeExplosion(x, y, target.scale);
    // Copies, because removeThing erases the entries that own these strings. The crossing is
    // dropped before its sprite is removed.
    const std::string targetKey = target.hash, bulletKey = bullet.hash;
    if (auto motion = transitions.get("asteroid" + targetKey))
        motion.discard();
    transitions.forget("asteroid" + targetKey);
    removeThing(asteroids, targetKey);
    removeThing(bullets, bulletKey);
}

void ZizizOzod::miss(Thing& bullet)
{
    core::Game& game = context();
    // The reference is dead after this call, so nothing below may read bullet.
    removeThing(bullets, std::string(bullet.hash));
    if (!vars.resetCombo)
        return;
    core::Json& saved = record();
    // Checked before the combo is zeroed, and for equality: a run that ends at 38 or 40 does not
    // set the flag.
    if (core::integer(saved, "combo") == 39) {
        core::setFlag(game.data.state, "boulderFingers");
        service::gamecenter::unlockAchievements(game);
    }
    // Cleared so that the other bullets of the volley do not reset and save again.
    vars.resetCombo = false;
    saved["combo"] = 0;
    game.data.saveState();
}

void ZizizOzod::makeExplosion(float x, float y, float scale)
{
    const SheetSet& set = sheets["explosion"];
    auto boom = context().engine.display().newSprite(*this, set.sheet, {set.sequence});
    boom->x = x, boom->y = y;
    boom->xScale = boom->yScale = scale;
    boom->name = "explosion";
    // The handler is stored in the sprite itself, so a strong pointer would keep the sprite alive
    // for good.
    std::weak_ptr<engine::Sprite> weak = boom;
    boom->onEvent = [weak](const engine::SpriteEvent& event) {
        if (event.phase == engine::SpritePhase::ended)
            if (auto sprite = weak.lock())
                sprite->removeSelf();
    };
    boom->play();
}

void ZizizOzod::clear()
{
    // removeThing would erase entries while the loop walks the map, so the bodies are removed here
    // and the maps emptied afterwards.
    for (auto* things : {&asteroids, &bullets})
        for (auto& [key, thing] : *things)
            if (thing.body)
                thing.body->remove();
    asteroids.clear();
    bullets.clear();
    if (deadzoneBody)
        deadzoneBody->remove();
    Arcade::clear();
}

// Covers both states of the hum: still waiting on its 50 ms timer, or already playing on a
// channel. Calling it with neither is harmless, and applyPowerup relies on that.
void ZizizOzod::stopHum()
{
    timers.cancel("hum");
    if (vars.ufoChannel != 0) {
        sounds.cancel("ufoHum");
        vars.ufoChannel = 0;
    }
}

void ZizizOzod::applyPowerup(const std::string& kind)
{
    transitions.cancel("powerup"); // its cancel handler stops the hum
    engine::Engine& engine = context().engine;
    std::weak_ptr<ZizizOzod> weak = std::static_pointer_cast<ZizizOzod>(shared_from_this());
    // Called here as well for the case that no power-up transition was running to be cancelled.
    stopHum();
    timers.add("hum", engine.timers().after(50, [this] {
        auto it = loaded.find("ufo");
        if (it == loaded.end() || !it->second)
            return;
        auto hum = sounds.add("ufoHum", context().sound.play(it->second, true));
        vars.ufoChannel = hum.channel();
    }));
    playSound("powerup");
    ufo->timeScale = 4;
    // The swing starts from the current angle, so -5 is set before the transition towards 5 is
    // added.
    ufo->rotation = -5;
    vars.powerup = kind;
    // This transition is also the power-up's clock: 60 rounds of 500 ms make 30 seconds. Running
    // out restores the normal weapon and the UFO's pose; a cancel only stops the hum, since
    // applyPowerup then sets the new kind itself. A second power-up thus replaces the first and
    // starts a full 30 seconds.
    transitions.add("powerup", engine.transitions().to(ufo, {.time = 500,
                                                             .rotation = 5,
                                                             .easing = engine::Easing::continuousLoop,
                                                             .iterations = 60,
                                                             .onComplete =
                                                                 [weak] {
                                                                     auto self = weak.lock();
                                                                     if (!self)
                                                                         return;
                                                                     self->transitions.forget("powerup");
                                                                     self->playSound("powerdown");
                                                                     self->stopHum();
                                                                     self->vars.powerup = "normal";
                                                                     self->ufo->timeScale = 1;
                                                                     self->ufo->rotation = 0;
                                                                 },
                                                             .onCancel =
                                                                 [weak] {
                                                                     if (auto self = weak.lock())
                                                                         self->stopHum();
                                                                 }}));
}

void ZizizOzod::onEject()
{
    // Only the running combo is lost; maxCombo and the asteroid total stay.
    record()["combo"] = 0;
    context().data.saveState();
}

bool ZizizOzod::runCode(const std::string& code)
{
    // Takes the same path as a shot power-up, but without touching the combo.
    if (code == "341122")
        applyPowerup("splitter");
    else if (code == "224413")
        sillyMode();
    else
        return false;
    return true;
}

void ZizizOzod::sillyMode()
{
    vars.sillyMode = true;
    // First frame of each two-frame pair in the vegetable sheet: asteroid1 shows 7 and 8,
    // asteroid2 shows 3 and 4, asteroid3 shows 1 and 2.
    const struct
    {
        const char* key;
        int first;
    } swaps[] = {{"asteroid1", 7}, {"asteroid2", 3}, {"asteroid3", 1}};
    // Replacing the entries under their old keys means generateAsteroid needs no other lookup. A
    // target already crossing keeps its sprite and body, so the change shows from the next one;
    // bullets and power-ups keep their sheets.
    for (const auto& swap : swaps) {
        SheetSet set;
        set.sheet = sheet(kVegetables, 48, 48, 10);
        set.sequence = {.name = swap.key, .start = swap.first, .count = 2, .time = 500};
        set.outline = engine::physics::traceOutline(*set.sheet, swap.first, kOutlineCoarseness);
        set.width = set.height = 48;
        sheets[swap.key] = std::move(set);
    }
}

} // namespace waitingroom
