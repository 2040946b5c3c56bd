// The presentation commands: speaker tags, text colour, portraits and pictures, `transform`, sounds,
// loops and music.

#include "story/commands/presentation.hpp"

#include <array>
#include <cctype>
#include <utility>
#include <vector>

#include "core/fields.hpp"
#include "core/game.hpp"
#include "core/utility.hpp"
#include "engine/engine.hpp"
#include "engine/numbers.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/platform.hpp"
#include "story/commands/commandList.hpp"
#include "story/markup.hpp"
#include "story/story.hpp"
#include "story/storyScreen.hpp"
#include "story/text.hpp"

namespace story {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kTransformPresets{{
    {"fadeToBlack", "brightness/n/n/n/n/1/14000/n"},
    {"fadeToBlack2", "brightness/n/n/n/n/1/4000/n"},
    {"fadeToWhite", "brightness/n/n/n/n/1/8000/n"},
    {"fadeIn", "portrait/n/n/n/n/0/1000/true"},
    {"fadeOut", "portrait/n/n/n/n/0/1000/n"},
    {"flip", "portrait/n/-80/n/-1/n/n/n"},
    {"huge", "portrait/150/-150/2/2/n/n/n"},
    {"huger", "portrait/600/-300/4/4/n/n/n"},
    {"magnify", "portrait/-390/-32/0.05/0.05/n/500/true"},
    {"magnify2", "portrait/150/-150/2/2/n/500/n"},
    {"magnify3", "portrait/600/-300/4/4/n/500/n"},
    {"shrink", "portrait/150/-150/2/2/n/500/true"},
    {"tiny", "portrait/-390/-32/0.05/0.05/n/n/n"},
}};

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::optional<double> firstNumber(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t at = i;
        bool negative = false;
        if ((text[at] == '-' || text[at] == '+') && at + 1 < text.size()) {
            negative = text[at] == '-';
            ++at;
        }
        const std::size_t digits = at;
        while (at < text.size() && isDigit(text[at]))
            ++at;
        bool any = at > digits;
        std::size_t end = at;
        if (at < text.size() && text[at] == '.') {
            std::size_t fraction = at + 1;
            while (fraction < text.size() && isDigit(text[fraction]))
                ++fraction;
            if (fraction > at + 1) {
                any = true;
                end = fraction;
            }
        }
        if (!any)
            continue;
        // A run of digits too long for a double (309 and more) is no number at all.
        const auto value = engine::parseNumber(text.substr(digits, end - digits));
        if (!value || *value > kLargestScriptNumber)
            return std::nullopt;
        return negative ? -*value : *value;
    }
    return std::nullopt;
}

std::optional<std::string_view> transformPreset(std::string_view name)
{
    for (const auto& [preset, move] : kTransformPresets)
        if (preset == name)
            return move;
    return std::nullopt;
}

TransformMove parseTransform(std::string_view moveOrPreset)
{
    const std::string_view move = transformPreset(moveOrPreset).value_or(moveOrPreset);
    std::vector<std::string> fields = utility::splitString(move, "/");
    fields.resize(8);
    TransformMove out;
    out.target = fields[0];
    out.x = firstNumber(fields[1]).value_or(0);
    out.y = firstNumber(fields[2]).value_or(0);
    out.xScale = firstNumber(fields[3]).value_or(1);
    out.yScale = firstNumber(fields[4]).value_or(1);
    out.alpha = firstNumber(fields[5]).value_or(1);
    out.time = firstNumber(fields[6]);
    out.from = fields[7] == "true";
    return out;
}

SoundRequest soundRequest(std::string_view argument)
{
    using Kind = SoundRequest::Kind;
    SoundRequest request;
    const double ms = firstNumber(argument).value_or(8000);
    if (argument.find("fadeOut") != std::string_view::npos)
        request = {Kind::fadeOut, ms};
    else if (argument.find("fadeSound") != std::string_view::npos)
        request = {Kind::fadeSound, ms};
    else if (argument.find("fadeVoice") != std::string_view::npos)
        request = {Kind::fadeVoice, ms};
    else if (argument.find("reset") != std::string_view::npos)
        request.kind = Kind::reset;
    return request;
}

std::vector<std::string> picturesShownBy(const CharacterTable& characters, std::string_view scriptLine)
{
    std::vector<std::string> paths;
    auto portrait = [&](const std::string& name) { paths.push_back("images/portraits/" + name + ".png"); };
    auto picture = [&](const std::string& name) {
        if (name != "off")
            paths.push_back("images/pictures/" + name + ".png");
    };
    for (const auto& [position, group] : parseMarkup(scriptLine).commands) {
        for (const Command& command : splitCommands(group)) {
            const std::string argument = command.argument.value_or("");
            if (const auto row = characters.find(command.name); row != characters.end()) {
                if (row->second.picture)
                    picture(*row->second.picture);
                if (row->second.portrait)
                    portrait(*row->second.portrait + argument);
            } else if (command.name == "portrait" && !argument.empty()) {
                portrait(argument);
            } else if (command.name == "picture" && !argument.empty()) {
                picture(argument);
            }
        }
    }
    return paths;
}

namespace {

using Argument = std::optional<std::string>;

// The left margin of the screen beyond the content area, in content units (at most 85).
float leftMargin(core::Game& game)
{
    return std::max(0.0f, -game.engine.display().screenOriginX());
}

// "{ein 2}": the speaker's portrait, voice, colour, picture and speed.
void character(TextObject& text, const Argument& argument)
{
    const std::string tag = argument.value_or("");
    const auto space = tag.find(' ');
    const std::string key = tag.substr(0, space);
    std::string variant = space == std::string::npos ? std::string() : tag.substr(space + 1);
    while (!variant.empty() && variant.back() == ' ')
        variant.pop_back();
    text.character = variant.empty() ? key : key + " " + variant;

    const auto& table = storyModule(text.game()).characters;
    const auto row = table.find(key);
    if (row == table.end())
        return;
    const CharacterRow& columns = row->second;
    runCommand(text, "color", columns.color);
    runCommand(text, "delay", columns.delay);
    if (columns.picture)
        runCommand(text, "picture", columns.picture);
    runCommand(text, "voice", columns.voice);
    if (columns.portrait)
        runCommand(text, "portrait", *columns.portrait + variant);
    if (columns.frequency)
        text.voiceFreq = static_cast<int>(firstNumber(*columns.frequency).value_or(2));
    if (columns.shake)
        text.voiceRumble = firstNumber(*columns.shake).value_or(0);
}

void color(TextObject& text, const Argument& argument)
{
    text.fillColor = core::Colour{};
    if (!argument)
        return;
    const core::Json& rgb = core::field(core::field(text.game().data.state, "colors"), *argument);
    if (rgb.is_array() && rgb.size() >= 3 && rgb[0].is_number() && rgb[1].is_number() && rgb[2].is_number())
        text.fillColor = core::Colour{rgb[0].get<double>(), rgb[1].get<double>(), rgb[2].get<double>()};
}

void portrait(TextObject& text, const Argument& argument)
{
    StoryScreen* screen = storyScreenOf(text);
    if (text.textOnly || !screen || !screen->view)
        return;
    screen->dropLayer("portrait");
    if (!argument || argument->empty())
        return;
    core::Game& game = text.game();
    const std::string path = "images/portraits/" + *argument + ".png";
    if (!game.engine.files().resourceExists(path))
        return;
    auto image = game.engine.display().newImageRect(*screen->view, path, 350, 350);
    const float rightEdge = game.engine.display().contentWidth() + 64 + leftMargin(game) / 2;
    image->x = rightEdge - 175 - kSceneX;
    image->y = core::kConsoleTop - 86 - kSceneY;
    std::string letters;
    for (char c : *argument)
        if (std::isalpha(static_cast<unsigned char>(c)))
            letters.push_back(c);
    const auto& offsets = game.data.hard.portraitOffsets;
    if (auto offset = offsets.find(letters); offset != offsets.end()) {
        image->x += static_cast<float>(offset->second.x);
        image->y += static_cast<float>(offset->second.y);
        image->xScale = image->yScale = static_cast<float>(offset->second.scale);
    }
    screen->portrait = image;
    screen->portraitShown();
}

void picture(TextObject& text, const Argument& argument)
{
    StoryScreen* screen = storyScreenOf(text);
    if (text.textOnly || !screen || !screen->view || !argument)
        return;
    core::Game& game = text.game();
    auto& tweens = game.engine.transitions();
    if (*argument == "off") {
        if (auto shown = screen->picture) {
            screen->sounds.add("bigscreenOff", game.sound.play("bigscreenOff"));
            screen->transitions.add("picture", tweens.to(shown, {.time = 300,
                                                                 .yScale = 0.0001f,
                                                                 .easing = engine::Easing::outSine,
                                                                 .onComplete = [screen, shown] {
                                                                     shown->removeSelf();
                                                                     if (screen->picture == shown)
                                                                         screen->picture.reset();
                                                                 }}));
        }
    } else {
        const bool wasShown = screen->picture != nullptr;
        screen->transitions.cancel("picture");
        screen->dropLayer("picture");
        const std::string path = "images/pictures/" + *argument + ".png";
        if (game.engine.files().resourceExists(path)) {
            auto image = game.engine.display().newImageRect(*screen->view, path, 410, 275);
            image->x = 150 - leftMargin(game) / 2 - kSceneX;
            image->y = 0;
            image->alpha = 0.95f;
            screen->picture = image;
            if (!wasShown) {
                screen->sounds.add("bigscreen", game.sound.play("bigscreen"));
                screen->transitions.add("picture", tweens.from(image, {.time = 250, .yScale = 0.0001f}));
            }
        }
    }
    if (screen->portrait)
        screen->portrait->toFront();
}

void center(TextObject& text, const Argument&)
{
    StoryScreen* screen = storyScreenOf(text);
    if (!screen || !screen->portrait)
        return;
    const float halfWidth = 175 * std::abs(screen->portrait->xScale);
    screen->portrait->x = text.game().engine.display().contentWidth() / 2 - 96 - halfWidth;
}

void flip(TextObject& text, const Argument&)
{
    StoryScreen* screen = storyScreenOf(text);
    if (!screen || !screen->portrait)
        return;
    screen->portrait->yScale = -1;
    screen->portrait->y -= 64;
}

void transform(TextObject& text, const Argument& argument)
{
    StoryScreen* screen = storyScreenOf(text);
    const TransformMove move = parseTransform(argument.value_or(""));
    auto target = screen ? screen->layer(move.target) : nullptr;
    core::Game& game = text.game();
    if (!target) {
        game.engine.log().error("STORY: Invalid arguments supplied for the TRANSFORM command.");
        return;
    }
    const auto x = static_cast<float>(target->x + move.x);
    const auto y = static_cast<float>(target->y + move.y);
    const auto xScale = static_cast<float>(move.xScale);
    const auto yScale = static_cast<float>(move.yScale);
    const auto alpha = static_cast<float>(move.alpha);
    if (!move.time) {
        target->x = x;
        target->y = y;
        target->xScale = xScale;
        target->yScale = yScale;
        target->alpha = alpha;
        return;
    }
    auto& flags = game.data.temp.flags;
    flags.suspended = true;
    engine::TweenParams params{
        .time = *move.time, .x = x, .y = y, .xScale = xScale, .yScale = yScale, .alpha = alpha, .onComplete = [&flags] {
            flags.suspended = false;
        }};
    auto& tweens = game.engine.transitions();
    screen->transitions.add("transform", move.from ? tweens.from(target, params) : tweens.to(target, params));
}

void sound(TextObject& text, const Argument& argument)
{
    if (text.mute || !argument)
        return;
    core::Game& game = text.game();
    const SoundRequest request = soundRequest(*argument);
    switch (request.kind) {
    case SoundRequest::Kind::fadeOut:
        game.sound.fadeOut(request.ms, "all");
        break;
    case SoundRequest::Kind::fadeSound:
        game.sound.fadeOut(request.ms, "sound");
        break;
    case SoundRequest::Kind::fadeVoice:
        game.sound.fadeOut(request.ms, "voice");
        break;
    case SoundRequest::Kind::reset:
        game.sound.volume();
        break;
    case SoundRequest::Kind::play:
        if (auto record = game.sound.play(*argument)) {
            if (StoryScreen* screen = storyScreenOf(text))
                screen->sounds.add("sound" + *argument, record);
        }
        break;
    }
}

void loop(TextObject& text, const Argument& argument)
{
    StoryScreen* screen = storyScreenOf(text);
    if (text.mute || !argument || argument->empty() || !screen)
        return;
    if (argument->front() == '-') {
        screen->sounds.cancel("loop" + argument->substr(1));
        return;
    }
    const std::string key = "loop" + *argument;
    if (!screen->sounds.isActive(key))
        screen->sounds.add(key, text.game().sound.play(*argument, true));
}

void music(TextObject& text, const Argument& argument)
{
    if (text.mute || !argument)
        return;
    text.game().sound.music(*argument);
}

void mute(TextObject& text, const Argument&)
{
    text.mute = true;
}

void vibrate(TextObject& text, const Argument&)
{
    if (text.game().platform)
        text.game().platform->vibrate();
}

} // namespace

void addPresentationCommands(CommandList& list)
{
    list["character"] = character;
    list["color"] = color;
    list["portrait"] = portrait;
    list["picture"] = picture;
    list["center"] = center;
    list["flip"] = flip;
    list["transform"] = transform;
    list["sound"] = sound;
    list["loop"] = loop;
    list["music"] = music;
    list["mute"] = mute;
    list["vibrate"] = vibrate;
}

} // namespace story
