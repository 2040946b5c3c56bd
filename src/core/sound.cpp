/*
 * Plays effects, voices and music on the mixer's channels and moves their volumes. Until attach()
 * has supplied a mixer, playing and volume calls do nothing, and fades need the timers as well. A
 * failed play prints a line and returns an empty record. Every level set here is fullVolume() of
 * the channel, which reads the settings afresh, times the share a fade has reached.
 */
#include "core/sound.hpp"

#include <algorithm>

#include "core/data.hpp"
#include "core/fields.hpp"
#include "engine/platform/files.hpp"

namespace core {

Sound::Sound(Data* data) : m_data(data) {}

Sound::~Sound()
{
    // Pending fade steps hold pointers into this object, so they must not fire once it is gone.
    for (Fade* fade : {&m_fadeOut, &m_fadeIn})
        for (auto& timer : fade->timers)
            timer.cancel();
}

void Sound::attach(std::shared_ptr<engine::audio::Mixer> mixer, engine::Timers& timers)
{
    m_mixer = std::move(mixer);
    m_timers = &timers;
}

void Sound::print(const std::string& line) const
{
    m_data->print(line);
}

std::string Sound::resource(const std::string& path) const
{
    // Checked here so that a missing sound is one line of ours, not one of the mixer's as well.
    if (!m_data->files)
        return path;
    // An empty string means the resource does not exist, and callers then skip loading. Without a
    // file service the path goes to the mixer as it stands.
    return m_data->files->resourceExists(path) ? m_data->files->resourcePath(path).string() : std::string();
}

std::optional<int> Sound::findChannel(int first) const
{
    if (!m_mixer)
        return std::nullopt;
    int channel = m_mixer->findFreeChannel(std::max(first, 1));
    // The mixer answers 0 when no channel is free; here that becomes an empty optional.
    return channel == 0 ? std::nullopt : std::optional<int>(channel);
}

SoundRecord Sound::play(std::string_view sound, bool loop, int first)
{
    if (!m_mixer)
        return {};
    // The channel is sought before the file is loaded, so a full mixer costs no loading.
    auto channel = findChannel(first);
    if (!channel) {
        print("SOUND.PLAY: No free channel for audio " + std::string(sound));
        return {};
    }
    // A full stop means a path; anything else is a short name of audio/.
    std::string path =
        sound.find('.') != std::string_view::npos ? std::string(sound) : "audio/" + std::string(sound) + ".mp3";
    engine::audio::SoundPtr loaded;
    if (std::string file = resource(path); !file.empty())
        loaded = m_mixer->loadSound(file);
    if (!loaded) {
        print("SOUND: Could not play sound " + std::string(sound));
        return {};
    }
    engine::audio::PlayId id = m_mixer->play(*channel, loaded, {.loops = loop ? -1 : 0, .onComplete = {}});
    if (id == 0) {
        print("SOUND: Could not play sound " + std::string(sound));
        return {};
    }
    return SoundRecord(m_mixer, *channel, id, std::move(loaded));
}

SoundRecord Sound::play(const engine::audio::SoundPtr& sound, bool loop, int first)
{
    if (!m_mixer)
        return {};
    // This check comes first because the messages below read the sound's path.
    if (!sound) {
        print("SOUND: Could not play sound (none)");
        return {};
    }
    auto channel = findChannel(first);
    if (!channel) {
        print("SOUND.PLAY: No free channel for audio " + sound->path());
        return {};
    }
    engine::audio::PlayId id = m_mixer->play(*channel, sound, {.loops = loop ? -1 : 0, .onComplete = {}});
    if (id == 0) {
        print("SOUND: Could not play sound " + sound->path());
        return {};
    }
    return SoundRecord(m_mixer, *channel, id, sound);
}

void Sound::music(std::string_view track)
{
    if (!m_mixer)
        return;
    // The old track stops before the new one is looked up, so a track that cannot be loaded leaves
    // silence, not the previous music.
    m_mixer->stop(kMusicChannel);
    m_music.reset();
    if (track == "stop")
        return;
    std::string path = "audio/music/" + std::string(track) + ".mp3";
    if (std::string file = resource(path); !file.empty())
        m_music = m_mixer->loadStream(file);
    if (!m_music || m_mixer->play(kMusicChannel, m_music, {.loops = -1, .onComplete = {}}) == 0) {
        print("SOUND: Could not play music " + std::string(track));
        m_music.reset();
    }
}

std::vector<int> Sound::channels(std::string_view which) const
{
    // An unknown name leaves both bounds at 0, the loop below never starts, and fade() reports the
    // empty list.
    int first = 0;
    int last = 0;
    if (which == "music")
        first = last = kMusicChannel;
    else if (which == "voice")
        first = last = kVoiceChannel;
    else if (which == "sound") // voices fade with the effects
        first = kVoiceChannel, last = kChannelCount;
    else if (which == "all")
        first = kMusicChannel, last = kChannelCount;
    std::vector<int> out;
    for (int channel = first; channel >= 1 && channel <= last; ++channel)
        out.push_back(channel);
    return out;
}

void Sound::fade(Fade& fade, double ms, std::string_view which, int steps, bool in)
{
    if (!m_mixer || !m_timers)
        return;
    std::vector<int> selected = channels(which);
    if (selected.empty()) {
        print("SOUND: Unknown channels \"" + std::string(which) + "\" to fade; nothing fades.");
        return;
    }
    for (auto& timer : fade.timers)
        timer.cancel();
    fade.timers.clear();
    // Marks this fade as the newest of its kind, for the clean-up timer at the end to compare.
    std::uint64_t generation = ++fade.generation;
    // At least one step is needed for the final level to be reached; a single step jumps there
    // after `ms`.
    steps = std::max(steps, 1);
    ms = std::max(ms, 0.0);

    // The channel list is captured by value because the timers run after this call has returned.
    // Full volume is read again at each step, so a setting switched during a fade counts from the
    // next step on.
    auto setAll = [this, selected](double share) {
        for (int channel : selected)
            m_mixer->setVolume(channel, static_cast<float>(fullVolume(channel) * share));
    };
    if (in)
        setAll(0);
    for (int i = 1; i <= steps; ++i) {
        // Fading out over 1000 ms in 4 steps sets shares 0.75, 0.5, 0.25 and 0 at 250, 500, 750
        // and 1000 ms; fading in sets 0.25 to 1 at the same times.
        double share = in ? double(i) / steps : double(steps - i) / steps;
        fade.timers.push_back(m_timers->after(ms * i / steps, [setAll, share] { setAll(share); }));
    }
    // Forget the finished steps; a later fade of the same kind owns the list by then when it started.
    fade.timers.push_back(m_timers->after(ms + 100, [&fade, generation] {
        if (fade.generation == generation)
            fade.timers.clear();
    }));
}

void Sound::fadeOut(double ms, std::string_view which, int steps)
{
    fade(m_fadeOut, ms, which, steps, false);
}

void Sound::fadeIn(double ms, std::string_view which, int steps)
{
    fade(m_fadeIn, ms, which, steps, true);
}

void Sound::dispose(SoundRecord& record)
{
    record.dispose();
}

void Sound::volume()
{
    if (!m_mixer)
        return;
    // Brings every channel to its full level, including those a fade has left at 0. A fade still
    // running sets its own level again at its next step.
    for (int channel = kMusicChannel; channel <= kChannelCount; ++channel)
        m_mixer->setVolume(channel, static_cast<float>(fullVolume(channel)));
}

double Sound::fullVolume(int channel) const
{
    const Data& data = *m_data;
    // A kind that is switched off gets 0, so its channels are silenced and not stopped. With voice
    // on, channel 2 has 0.3 by default, and a fade share of 0.5 makes that 0.15.
    auto kind = [&](const char* name, double base) { return truthy(field(data.settings, name)) ? base : 0.0; };
    if (channel == kMusicChannel)
        return kind("music", data.hard.volume.music);
    if (channel == kVoiceChannel)
        return kind("voice", data.hard.volume.voice);
    return kind("sound", data.hard.volume.sound);
}

} // namespace core
