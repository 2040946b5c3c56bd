// The long, staged fades of the story: `fade` drains the scene to grey while the music swells, `fade2`
// whites it out and may reveal a burning backdrop; each comes back with its "in".

#include "core/game.hpp"
#include "engine/engine.hpp"
#include "story/commands/commandList.hpp"
#include "story/storyScreen.hpp"
#include "story/text.hpp"

namespace story {

namespace {

using Argument = std::optional<std::string>;

constexpr engine::Millis kDrain = 4000; // the grey or white creeps in, the music swells
constexpr engine::Millis kBack = 2000;  // the cover clears
constexpr engine::Millis kBackFast = 500;
constexpr engine::Millis kMusicOut = 2950; // ends just before the cover is removed
constexpr engine::Millis kRemove = 3000;
constexpr float kCoverWidth = 750;
constexpr float kCoverHeight = 275;

// The portrait and the picture stay out of the snapshot and are shown again above the grey.
void hideSpeaker(StoryScreen& screen, bool hidden)
{
    for (auto* layer : {&screen.portrait, &screen.picture})
        if (*layer)
            (*layer)->isVisible = !hidden;
}

// Lays the new cover over the scene, lets the portrait stand in front of it, drives `tween` on it with taps
// held off meanwhile, and swells the music from silence.
void drainTo(StoryScreen& screen, const std::shared_ptr<engine::DisplayObject>& cover, engine::TweenParams tween)
{
    core::Game& game = screen.game();
    cover->toFront();
    screen.layers["fader"] = cover;
    if (screen.portrait)
        screen.portrait->toFront();
    auto& flags = game.data.temp.flags;
    flags.suspended = true;
    tween.time = kDrain;
    tween.onComplete = [&flags] { flags.suspended = false; };
    screen.transitions.add("faderTransition", game.engine.transitions().to(cover, std::move(tween)));
    game.sound.fadeIn(kDrain, "music");
    hideSpeaker(screen, false);
}

// The music stops and its channel goes back to the volume the settings give it.
void restoreMusic(core::Game& game)
{
    game.sound.music("stop");
    game.engine.audio().setVolume(core::kMusicChannel, static_cast<float>(game.sound.fullVolume(core::kMusicChannel)));
}

// Removes the layer at 3000 ms, unless another layer has taken its name meanwhile; with the music stopped
// too when asked.
void removeLater(StoryScreen& screen, const std::string& name, bool music)
{
    core::Game& game = screen.game();
    std::weak_ptr<engine::DisplayObject> layer = screen.layer(name);
    StoryScreen* owner = &screen;
    screen.timers.add(name + "Remove", game.engine.timers().after(kRemove, [owner, name, layer, music] {
        if (auto current = owner->layer(name); current && current == layer.lock())
            owner->dropLayer(name);
        if (music)
            restoreMusic(owner->game());
    }));
}

// A layer clears over `ms` (without holding taps) and goes at 3000 ms, the music fading out with it.
void clearAway(StoryScreen& screen, const std::string& name, engine::Millis ms, bool music)
{
    core::Game& game = screen.game();
    screen.transitions.add(name + "Fade",
                           game.engine.transitions().to(screen.layer(name), {.time = ms, .alpha = 0.0f}));
    if (music)
        game.sound.fadeOut(kMusicOut, "music");
    removeLater(screen, name, music);
}

// The grey or white cover clears through `transform`, which holds taps while it runs.
void fadeBack(TextObject& text, StoryScreen& screen)
{
    runCommand(text, "transform", "fader/n/n/n/n/0/" + std::to_string(kBack) + "/n");
    screen.game().sound.fadeOut(kMusicOut, "music");
    removeLater(screen, "fader", true);
}

void greyOut(StoryScreen& screen)
{
    core::Game& game = screen.game();
    hideSpeaker(screen, true);
    auto snapshot = game.engine.display().captureBounds(*screen.view,
                                                        engine::Bounds::fromCentre(kSceneX, kSceneY, kCoverWidth, 256));
    snapshot->x = 0;
    snapshot->y = 0;
    snapshot->setFilter(engine::FilterKind::desaturate);
    snapshot->filter.intensity = 0;
    drainTo(screen, snapshot, {.filter = 1.0f});
}

void whiteOut(StoryScreen& screen)
{
    hideSpeaker(screen, true);
    auto cover = screen.game().engine.display().newRect(*screen.view, 0, 0, kCoverWidth, kCoverHeight);
    cover->setFillColor(1, 1, 1);
    cover->alpha = 0;
    drainTo(screen, cover, {.alpha = 1.0f});
}

// The burning backdrop: the white clears over it while it wobbles for as long as the scene lasts.
void fire(StoryScreen& screen)
{
    core::Game& game = screen.game();
    auto& tweens = game.engine.transitions();
    screen.dropLayer("fire");
    auto image =
        game.engine.display().newImageRect(*screen.view, "images/backgrounds/fire.jpg", kCoverWidth, kCoverHeight);
    image->anchorX = 0;
    image->anchorY = 0;
    image->x = -kCoverWidth / 2;
    image->y = -kSceneY; // the top of the screen
    image->setFilter(engine::FilterKind::wobble);
    image->filter.amplitude = -100;
    screen.layers["fire"] = image;
    screen.transitions.add(
        "fireTransition",
        tweens.to(image, {.time = 1000, .filter = 100.0f, .easing = engine::Easing::continuousLoop, .iterations = -1}));
    if (auto cover = screen.layer("fader")) {
        cover->toFront();
        auto& flags = game.data.temp.flags;
        flags.suspended = true;
        StoryScreen* owner = &screen;
        std::weak_ptr<engine::DisplayObject> weak = cover;
        screen.transitions.add("faderTransition",
                               tweens.to(cover, {.time = kDrain, .alpha = 0.0f, .onComplete = [owner, weak, &flags] {
                                                     flags.suspended = false;
                                                     if (owner->layer("fader") == weak.lock())
                                                         owner->dropLayer("fader");
                                                 }}));
    }
    if (screen.portrait)
        screen.portrait->toFront();
}

void fade(TextObject& text, const Argument& argument)
{
    StoryScreen* screen = storyScreenOf(text);
    if (!screen || !screen->view || !argument)
        return;
    const bool covered = screen->layer("fader") != nullptr;
    if (*argument == "out" && !covered)
        greyOut(*screen);
    else if (*argument == "in" && covered)
        fadeBack(text, *screen);
}

void fade2(TextObject& text, const Argument& argument)
{
    StoryScreen* screen = storyScreenOf(text);
    if (!screen || !screen->view || !argument)
        return;
    const bool covered = screen->layer("fader") != nullptr;
    const bool burning = screen->layer("fire") != nullptr;
    if (*argument == "out") {
        if (!covered)
            whiteOut(*screen);
    } else if (*argument == "in") {
        if (covered)
            fadeBack(text, *screen);
        else if (burning)
            clearAway(*screen, "fire", kBack, true);
    } else if (*argument == "inFast") {
        if (covered)
            clearAway(*screen, "fader", kBackFast, false);
        else if (burning)
            clearAway(*screen, "fire", kBackFast, true);
    } else if (*argument == "fire") {
        fire(*screen);
    }
}

} // namespace

void addFadeCommands(CommandList& list)
{
    list["fade"] = fade;
    list["fade2"] = fade2;
}

} // namespace story
