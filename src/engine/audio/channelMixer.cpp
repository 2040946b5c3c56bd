/*
 * Keeps the channel state and drives a backend through its device hooks. A play enters through
 * play() and leaves through end(), whether it is stopped, replaced or found finished by update().
 * end() only queues the callback in m_ended and update() delivers the queue, so callbacks do not
 * run in the middle of a channel's state change.
 */
#include "engine/audio/channelMixer.hpp"

namespace engine::audio {

SoundPtr ChannelMixer::loadSound(const std::string& path)
{
    if (auto it = m_cache.find(path); it != m_cache.end())
        return it->second;
    SoundPtr sound = decode(path, false);
    if (!sound) {
        m_log.error("SOUND: Could not load " + path);
        return nullptr;
    }
    // Only successes are cached, so a failed path is tried again on the next call.
    m_cache.emplace(path, sound);
    return sound;
}

SoundPtr ChannelMixer::loadStream(const std::string& path)
{
    SoundPtr sound = decode(path, true);
    if (!sound)
        m_log.error("SOUND: Could not open the music stream " + path);
    return sound;
}

PlayId ChannelMixer::play(int channel, const SoundPtr& sound, PlayOptions options)
{
    if (!checkChannel(channel, false) || !sound)
        return 0;
    if (sound->isStream() && channel != kMusicChannel) {
        m_log.error("SOUND: A music stream plays only on channel 1, not " + std::to_string(channel));
        return 0;
    }
    // Must come before c.sound is overwritten, since halt() may read the old sound to tell a
    // stream from a sample. If start() then fails, the channel is left idle.
    end(channel, false);
    Channel& c = at(channel);
    c.sound = sound;
    c.loops = options.loops;
    c.paused = false;
    if (!start(channel, c)) {
        c.sound.reset();
        return 0;
    }
    // Counts up from 1 across the channels, which leaves 0 to mean no play.
    c.id = ++m_lastId;
    c.onComplete = std::move(options.onComplete);
    return c.id;
}

void ChannelMixer::stop(int channel)
{
    forChannels(channel, [this](int ch, Channel&) { end(ch, false); });
}

void ChannelMixer::pause(int channel)
{
    forChannels(channel, [this](int ch, Channel& c) {
        if (c.sound && !c.paused) {
            pauseDevice(ch, c);
            c.paused = true;
        }
    });
}

void ChannelMixer::resume(int channel)
{
    forChannels(channel, [this](int ch, Channel& c) {
        if (c.sound && c.paused) {
            resumeDevice(ch, c);
            c.paused = false;
        }
    });
}

void ChannelMixer::setVolume(int channel, float volume)
{
    const float v = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    forChannels(channel, [this, v](int ch, Channel& c) {
        c.volume = v;
        applyVolume(ch, c);
    });
}

void ChannelMixer::update()
{
    for (int ch = 1; ch <= kChannelCount; ++ch) {
        Channel& c = at(ch);
        // A paused play is skipped because the silent clock runs on meanwhile and started is
        // shifted only on resume.
        if (c.sound && !c.paused && hasEnded(ch, c))
            end(ch, true);
    }
    auto ended = std::move(m_ended); // callbacks may play and stop again
    m_ended.clear();
    for (auto& [callback, event] : ended)
        callback(event);
}

int ChannelMixer::releaseUnused()
{
    // A count of 1 is the cache's own reference, so no channel or record holds the sound.
    return static_cast<int>(std::erase_if(m_cache, [](const auto& entry) { return entry.second.use_count() == 1; }));
}

bool ChannelMixer::releaseOneUnused()
{
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
        if (it->second.use_count() == 1) {
            m_cache.erase(it);
            return true;
        }
    return false;
}

bool ChannelMixer::checkChannel(int channel, bool allowAll) const
{
    if (validChannel(channel) || (allowAll && channel == 0))
        return true;
    m_log.error("SOUND: There is no channel " + std::to_string(channel) + "; channels are 1 to 32");
    return false;
}

void ChannelMixer::end(int channel, bool completed)
{
    Channel& c = at(channel);
    if (!c.sound)
        return;
    // Runs while c.sound is still set; a completed play has already finished on the device.
    if (!completed)
        halt(channel, c);
    if (c.onComplete)
        m_ended.push_back({std::move(c.onComplete), PlayEnd{channel, c.id, completed}});
    c.sound.reset();
    c.onComplete = nullptr;
    c.id = 0;
    c.paused = false;
}

} // namespace engine::audio
