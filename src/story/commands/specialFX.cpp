// `specialFX`: the one-off effects of the third season's episodes. The crew-coloured endings, the
// distortions of the ship and the black hole, the white void and the terminal read-out, the jumps to the
// next scene, and the two epilogues that hand over to the finale phone.

#include <array>
#include <span>

#include "core/data.hpp"
#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/switcher.hpp"
#include "engine/engine.hpp"
#include "story/commands/commandList.hpp"
#include "story/game.hpp"
#include "story/text.hpp"

namespace story {

namespace {

using Argument = std::optional<std::string>;
using engine::FilterKind;

constexpr float kVeilWidth = 700;
constexpr float kVeilHeight = 500;
constexpr engine::Millis kEndingStatic = 1000;
constexpr engine::Millis kEndingEnds = 7500;
constexpr engine::Millis kJumpStatic = 3000;

// What one effect works on: the scene, its text object and the colour key written after "-".
struct Effect
{
    Scene& scene;
    TextObject& text;
    std::string colour;

    core::Game& game() const { return scene.game(); }
    engine::Display& display() const { return game().engine.display(); }
    engine::Transitions& tweens() const { return game().engine.transitions(); }
    // The console group: above the scene and the console image (the scene itself without a console).
    engine::Group& consoleGroup() const
    {
        return game().gfx.console ? static_cast<engine::Group&>(*game().gfx.console) : scene;
    }
    // The left edge of the screen, in content units.
    float left() const { return display().screenOriginX(); }
};

// An image layer of the scene by name, or null when the scene has none.
std::shared_ptr<engine::Image> imageLayer(Scene& scene, std::string_view name)
{
    if (name == "background1")
        return scene.background1;
    if (name == "background2")
        return scene.background2;
    return std::dynamic_pointer_cast<engine::Image>(scene.layer(name));
}

// The animation of a layer's filter is kept under one name per layer, so a new one replaces the old.
std::string filterAnimation(std::string_view layer)
{
    return layer == "ship" ? std::string("specialFXTransition") : "specialFXTransition-" + std::string(layer);
}

// Gives a layer a fresh filter at `from` and animates its parameter as `params` says; a layer the scene
// does not have is skipped.
void animateFilter(const Effect& fx, std::string_view layer, FilterKind kind, float from, engine::TweenParams params)
{
    auto image = imageLayer(fx.scene, layer);
    if (!image)
        return;
    const std::string name = filterAnimation(layer);
    fx.scene.transitions.cancel(name);
    image->setFilter(kind);
    image->filter.setParameter(from);
    fx.scene.transitions.add(name, fx.tweens().to(image, std::move(params)));
}

// A filter that swings from `from` to `to` and back every `period` for as long as the scene lasts.
void swingFilter(const Effect& fx, std::string_view layer, FilterKind kind, float from, float to, engine::Millis period)
{
    animateFilter(fx, layer, kind, from,
                  {.time = period, .filter = to, .easing = engine::Easing::continuousLoop, .iterations = -1});
}

void removeBackdrop(Scene& scene)
{
    for (auto* tile : {&scene.background1, &scene.background2}) {
        if (*tile)
            (*tile)->removeSelf();
        tile->reset();
    }
}

std::shared_ptr<engine::Image> addImage(const Effect& fx, engine::Group& parent, const char* name, const char* path,
                                        float width, float height)
{
    fx.scene.dropLayer(name);
    auto image = fx.display().newImageRect(parent, path, width, height);
    fx.scene.layers[name] = image;
    return image;
}

// The sun in the middle of the backdrop and the small ship crossing it towards x 350 over `ms`.
void sunAndBigBrother(const Effect& fx, engine::Millis ms)
{
    engine::Group& backdrop = fx.scene.background ? *fx.scene.background : *fx.scene.view;
    addImage(fx, backdrop, "sun", "images/endings/sun.png", 206, 205);
    auto ship = addImage(fx, backdrop, "bigBrother", "images/endings/ship.png", 199, 83);
    ship->x = fx.left() - kSceneX + ship->width; // its centre one image width inside the screen's left edge
    fx.scene.transitions.add("bigBrotherTransition", fx.tweens().to(ship, {.time = ms, .x = 350.0f}));
}

// The logo of the game, centred and invisible until it fades in.
std::shared_ptr<engine::Image> addLogo(const Effect& fx)
{
    auto logo = addImage(fx, *fx.scene.view, "logo", "images/vantorel.png", 490, 120);
    logo->alpha = 0;
    return logo;
}

// ---- crew endings ----

struct Exposure
{
    std::string_view layer;
    float to;
};

struct CrewEnding
{
    std::string_view effect;
    const char* crew;
    engine::Millis ms;
    std::array<Exposure, 6> exposures; // an empty layer name ends the list
};

// The dream's picture on the big screen burns out with the rest in every ending: the room the crew member
// wakes from goes with them.
constexpr std::array<CrewEnding, 4> kCrewEndings{{
    {"s3e2a", "ein", 4000, {{{"ship", 3.8f}, {"portrait", 4}, {"picture", 4}}}},
    {"s3e2b", "rosie", 5000, {{{"background1", 4}, {"background2", 4}, {"sun", 4}, {"bigBrother", 6}, {"picture", 4}}}},
    {"s3e2c", "sarge", 4000, {{{"ship", 4}, {"background1", 4}, {"background2", 4}, {"portrait", 4}, {"picture", 4}}}},
    {"s3e2d", "lacie", 4000, {{{"ship", 4}, {"background1", 2}, {"portrait", 4}, {"picture", 4}}}},
}};

// The scene burns out in a crew member's colour behind a tinted static, and ends at 7500 ms.
void crewEnding(const Effect& fx, const CrewEnding& ending)
{
    core::Game& game = fx.game();
    game.data.temp.flags.suspended = true;
    if (game.gfx.console)
        game.gfx.console->staticTransition(
            static_cast<int>(kEndingStatic), [] {}, true, ending.crew);
    if (ending.effect == "s3e2b")
        sunAndBigBrother(fx, 30000);
    fx.scene.dropLayer("colorFilter");
    auto veil = fx.display().newRect(fx.scene, fx.display().contentCentreX(), 0, kVeilWidth, kVeilHeight);
    const core::Colour colour = game.data.hard.color(ending.crew);
    veil->fill = core::toColor(colour);
    veil->alpha = 0.6f;
    veil->toFront();
    fx.scene.layers["colorFilter"] = veil;
    for (const Exposure& exposure : ending.exposures)
        if (!exposure.layer.empty())
            animateFilter(fx, exposure.layer, FilterKind::exposure, 10, {.time = ending.ms, .filter = exposure.to});
    std::weak_ptr<TextObject> text = std::static_pointer_cast<TextObject>(fx.text.shared_from_this());
    fx.scene.timers.add("endScene", game.engine.timers().after(kEndingEnds, [text] {
        if (auto self = text.lock()) {
            runCommand(*self, "connectQuietly", "ein/rosie/sarge/lacie");
            runCommand(*self, "end", "scene");
        }
    }));
}

// ---- jumps to another scene ----

// After the static: the episode moves to `scene` for everyone, the text goes back to its window, and the
// console builds the scene at once.
std::function<void()> reloadAt(core::Game& game, int scene, std::weak_ptr<TextObject> text)
{
    return [&game, scene, text] {
        game.data.temp.flags.suspended = false;
        core::Json& record = core::table(game.data.state, "episode");
        record["sceneNumber"] = scene;
        record["choice"] = "all";
        game.data.saveState();
        if (auto self = text.lock())
            self->y = kTextBoxY;
        if (game.gfx.console)
            game.gfx.console->scene();
    };
}

std::weak_ptr<TextObject> weakText(const Effect& fx)
{
    return std::static_pointer_cast<TextObject>(fx.text.shared_from_this());
}

void jump(const Effect& fx, engine::Millis ms, std::string_view colour, int scene)
{
    core::Game& game = fx.game();
    if (game.gfx.console)
        game.gfx.console->staticTransition(static_cast<int>(ms), reloadAt(game, scene, weakText(fx)), false, colour);
}

void skipScene(const Effect& fx)
{
    jump(fx, kEndingStatic, fx.colour, core::sceneNumber(fx.game().data.state) + 1);
}

// ---- the white void and the terminal ----

void god(const Effect& fx)
{
    fx.scene.dropLayer("blackhole");
    removeBackdrop(fx.scene);
    fx.scene.dropLayer("godBackground");
    auto& display = fx.display();
    auto white =
        display.newRect(fx.consoleGroup(), display.contentCentreX(), display.contentCentreY(), kVeilWidth, kVeilHeight);
    white->alpha = 0;
    white->toFront();
    white->name = "godBackground"; // the void takes the taps that move the text on
    fx.scene.layers["godBackground"] = white;
    fx.text.y = display.contentCentreY() - 16 + static_cast<float>(kTextBoxHeight) / 2;
    fx.text.toFront();
    std::weak_ptr<TextObject> text = weakText(fx);
    white->addTouchListener([text](const engine::TouchEvent& event) {
        auto self = text.lock();
        return self && self->advance(event);
    });
    fx.scene.transitions.add("godBackgroundTransition", fx.tweens().to(white, {.time = 2000, .alpha = 1.0f}));
}

constexpr int kTerminalLines = 7;
constexpr engine::Millis kLineEvery = 2000;
constexpr engine::Millis kTerminalEnds = 21000;

// The terminal's seven lines come up one by one under their black covers, then the static takes the
// scene back to its second scene.
void readOut(Scene& scene, std::weak_ptr<TextObject> text)
{
    auto self = text.lock();
    if (!self)
        return;
    core::Game& game = scene.game();
    const Effect fx{scene, *self, ""};
    scene.dropLayer("godBackground");
    const float left = fx.left() + 12;
    auto terminal = addImage(fx, fx.consoleGroup(), "commandLine", "images/terminalEIN.png", 319, 180);
    terminal->anchorX = 0;
    terminal->anchorY = 0;
    terminal->x = left;
    terminal->y = 24;
    game.sound.music("titles");
    scene.dropLayer("rect");
    auto covers = fx.display().newGroup(fx.consoleGroup());
    scene.layers["rect"] = covers;
    auto& clock = game.engine.timers();
    for (int i = 1; i <= kTerminalLines; ++i) {
        auto cover = fx.display().newRect(*covers, left, 24 + 27.0f * static_cast<float>(i - 1), 464, 26);
        cover->anchorX = 0;
        cover->anchorY = 0;
        cover->setFillColor(0, 0, 0);
        std::weak_ptr<engine::Rect> weak = cover;
        const char* sound = i == 1 ? nullptr : i == kTerminalLines ? "error" : "clickOff";
        Scene* owner = &scene;
        scene.timers.add("commandLine" + std::to_string(i), clock.after(kLineEvery * (i - 1), [owner, weak, sound, i] {
            if (auto line = weak.lock())
                line->removeSelf();
            if (sound)
                owner->sounds.add("commandLine" + std::to_string(i), owner->game().sound.play(sound));
        }));
    }
    scene.timers.add("commandLine" + std::to_string(kTerminalLines + 1), clock.after(kTerminalEnds, [&game, text] {
        if (game.gfx.console)
            game.gfx.console->staticTransition(static_cast<int>(kJumpStatic), reloadAt(game, 2, text), false, "ein");
    }));
}

void commandLine(const Effect& fx)
{
    fx.game().data.temp.flags.suspended = true;
    Scene* scene = &fx.scene;
    std::weak_ptr<TextObject> text = weakText(fx);
    auto white = fx.scene.layer("godBackground");
    if (!white) {
        readOut(*scene, text);
        return;
    }
    fx.scene.transitions.add(
        "godBackgroundTransition",
        fx.tweens().to(white, {.time = 2000, .alpha = 0.0f, .onComplete = [scene, text] { readOut(*scene, text); }}));
}

// ---- epilogues ----

void handOver(const Effect& fx, engine::Millis at, const char* crew)
{
    std::weak_ptr<TextObject> text = weakText(fx);
    fx.scene.timers.add("finalPhoneOS", fx.game().engine.timers().after(at, [text, crew] {
        if (auto self = text.lock())
            runCommand(*self, "finalPhoneOS", crew);
    }));
}

// Four coloured stars come down to their places above the sinking ship, and the logo rises out of the dark.
void epilogueEIN(const Effect& fx)
{
    constexpr float kDrop = 137;
    constexpr engine::Millis kDropFrom = 2000;
    constexpr engine::Millis kDropTime = 10000;
    struct Star
    {
        float x;
        const char* crew;
    };
    static constexpr std::array<Star, 4> kStars{{{-165, "ein"}, {-70, "rosie"}, {50, "sarge"}, {150, "lacie"}}};
    core::Game& game = fx.game();
    auto& random = game.engine.random();
    removeBackdrop(fx.scene);
    fx.scene.dropLayer("aiStars");
    auto stars = fx.display().newGroup(*fx.scene.view);
    fx.scene.layers["aiStars"] = stars;
    int n = 0;
    for (const Star& star : kStars) {
        ++n;
        auto dot = fx.display().newCircle(*stars, star.x, -20, 0.5f);
        const core::Colour colour = game.data.hard.color(star.crew);
        dot->fill = core::toColor(colour);
        const auto pulse = static_cast<engine::Millis>(random.range(500, 1000));
        const auto start = static_cast<engine::Millis>(random.range(500, 1000));
        fx.scene.transitions.add("aiStarPulse" + std::to_string(n),
                                 fx.tweens().to(dot, {.time = pulse,
                                                      .delay = start,
                                                      .xScale = 2.0f,
                                                      .yScale = 2.0f,
                                                      .easing = engine::Easing::continuousLoop,
                                                      .iterations = -1}));
        fx.scene.transitions.add("aiStarDrop" + std::to_string(n),
                                 fx.tweens().from(dot, {.time = kDropTime, .delay = kDropFrom, .y = -20 - kDrop}));
    }
    if (fx.scene.ship)
        fx.scene.transitions.add(
            "specialFXTransition1",
            fx.tweens().to(fx.scene.ship, {.time = kDropTime, .delay = kDropFrom, .y = kDrop, .delta = true}));
    auto logo = addLogo(fx);
    fx.scene.transitions.add("logoTransition",
                             fx.tweens().to(logo, {.time = 5000, .delay = kDropFrom + kDropTime, .alpha = 1.0f}));
    handOver(fx, 20000, "ein");
}

// The small ship crosses the sun while the scene dims and the logo comes up.
void epilogueROSIE(const Effect& fx)
{
    sunAndBigBrother(fx, 40000);
    fx.scene.dropLayer("dimmer");
    auto dimmer = fx.display().newRect(*fx.scene.view, 0, 0, 700, 250);
    dimmer->setFillColor(0, 0, 0);
    dimmer->alpha = 0;
    fx.scene.layers["dimmer"] = dimmer;
    fx.scene.transitions.add("dimmerTransition", fx.tweens().to(dimmer, {.time = 5000, .delay = 5000, .alpha = 0.25f}));
    auto logo = addLogo(fx);
    fx.scene.transitions.add("logoTransition", fx.tweens().to(logo, {.time = 5000, .delay = 5000, .alpha = 1.0f}));
    handOver(fx, 16000, "rosie");
}

// ---- the ship and the black hole ----

void kill(const Effect& fx)
{
    fx.scene.transitions.cancel(filterAnimation("ship"));
    if (auto ship = fx.scene.ship) {
        ship->filter.intensity = 0;
        ship->removeFilter();
    }
}

void blackhole(const Effect& fx)
{
    engine::Group& backdrop = fx.scene.background ? *fx.scene.background : *fx.scene.view;
    auto layer = addImage(fx, backdrop, "blackhole", "images/backgrounds/blackholeLayer.png", 750, 88);
    layer->anchorY = 0;
    layer->y = -kSceneY; // the top of the screen
    swingFilter(fx, "background1", FilterKind::bulge, 1.05f, 0.95f, 12000);
}

struct FilterStep
{
    std::string_view effect;
    std::string_view layer;
    FilterKind kind;
    float from;
    float to;
    engine::Millis ms;
};

// The effects that only run one filter from one value to another.
constexpr std::array<FilterStep, 6> kFilterSteps{{
    {"s3e10", "ship", FilterKind::wobble, 0, 10, 5000},
    {"s3e10b", "ship", FilterKind::swirl, 0, 10, 900000}, // a quarter of an hour
    {"s3e13b", "blackhole", FilterKind::desaturate, 0, 1, 1000},
    {"s3e13c", "blackhole", FilterKind::hue, 0, 30, 1000},
    {"s3e13d", "blackhole", FilterKind::hue, 30, 250, 1000},
    {"s3e13e", "blackhole", FilterKind::hue, 250, 160, 1000},
}};

// The one-colour jumps to scene 2.
constexpr std::array<std::pair<std::string_view, const char*>, 3> kJumps{{
    {"builders", "rosie"},
    {"sarge", "sarge"},
    {"oldEarth", "lacie"},
}};

void specialFX(TextObject& text, const Argument& argument)
{
    auto* scene = dynamic_cast<Scene*>(storyScreenOf(text));
    if (!scene || !scene->view || !argument)
        return;
    const auto dash = argument->find('-');
    const std::string name = argument->substr(0, dash);
    const Effect fx{*scene, text, dash == std::string::npos ? std::string() : argument->substr(dash + 1)};

    for (const CrewEnding& ending : kCrewEndings)
        if (ending.effect == name)
            return crewEnding(fx, ending);
    for (const FilterStep& step : kFilterSteps)
        if (step.effect == name)
            return animateFilter(fx, step.layer, step.kind, step.from, {.time = step.ms, .filter = step.to});
    for (const auto& [effect, crew] : kJumps)
        if (effect == name)
            return jump(fx, kJumpStatic, crew, 2);

    using Run = void (*)(const Effect&);
    static constexpr std::array<std::pair<std::string_view, Run>, 8> kEffects{{
        {"kill", kill},
        {"s3e10c", [](const Effect& e) { swingFilter(e, "ship", FilterKind::bulge, 1.2f, 0.8f, 1000); }},
        {"s3e13a", blackhole},
        {"god", god},
        {"commandLine", commandLine},
        {"skipScene", skipScene},
        {"epilogueEIN", epilogueEIN},
        {"epilogueROSIE", epilogueROSIE},
    }};
    for (const auto& [effect, run] : kEffects)
        if (effect == name)
            return run(fx);
}

} // namespace

void addSpecialFXCommands(CommandList& list)
{
    list["specialFX"] = specialFX;
}

} // namespace story
