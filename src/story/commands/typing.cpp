// The commands that set the typewriter's own speed and voice.

#include <cctype>

#include "core/game.hpp"
#include "engine/engine.hpp"
#include "engine/numbers.hpp"
#include "engine/platform/files.hpp"
#include "story/commands/commandList.hpp"
#include "story/text.hpp"

namespace story {

namespace {

constexpr int kVoiceSamples = 8; // a voice set is audio/voices/SET1.wav ... SET8.wav, fewer when it ends early

bool isWholeNumber(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// "verySlow", "slow", "normal", a whole number of ms, or none (the constant default); anything else
// leaves the speed alone.
void delay(TextObject& text, const std::optional<std::string>& argument)
{
    if (!argument)
        text.delay = text.game().data.hard.defaultDelay;
    else if (*argument == "verySlow")
        text.delay = 80 * text.myDelay;
    else if (*argument == "slow")
        text.delay = 7 * text.myDelay;
    else if (*argument == "normal")
        text.delay = text.myDelay;
    else if (auto ms = engine::parseWhole<int>(*argument); ms && isWholeNumber(*argument) && *ms < 100000000)
        text.delay = *ms;
}

// Drops the loaded samples; then, unless muted or without a name, loads the set's samples in order up to
// the first that is missing.
void voice(TextObject& text, const std::optional<std::string>& argument)
{
    auto& mixer = text.game().engine.audio();
    if (auto playing = mixer.soundOn(core::kVoiceChannel))
        for (const auto& sample : text.voice)
            if (sample == playing)
                mixer.stop(core::kVoiceChannel);
    text.voice.clear();
    if (text.mute || !argument || argument->empty())
        return;
    for (int i = 1; i <= kVoiceSamples; ++i) {
        const std::string path = "audio/voices/" + *argument + std::to_string(i) + ".wav";
        if (!text.game().engine.files().resourceExists(path))
            break;
        auto sample = mixer.loadSound(text.game().engine.files().resourcePath(path).string());
        if (!sample)
            break;
        text.voice.push_back(std::move(sample));
    }
}

} // namespace

void addTypingCommands(CommandList& list)
{
    list["delay"] = delay;
    list["voice"] = voice;
}

} // namespace story
