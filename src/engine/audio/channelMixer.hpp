#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/log.hpp"

namespace engine::audio {

/// What both mixers share: the sample cache and the state of the 32 channels (what plays, its id, loops,
/// pause, volume, completion callback). A backend only starts, halts, pauses and resumes its device and
/// says when a play has ended by itself.
class ChannelMixer : public Mixer
{
  public:
    explicit ChannelMixer(Log& log) : m_log(log) {}

    SoundPtr loadSound(const std::string& path) final;
    SoundPtr loadStream(const std::string& path) final;

    PlayId play(int channel, const SoundPtr& sound, PlayOptions options) final;
    void stop(int channel) final;
    void pause(int channel) final;
    void resume(int channel) final;

    bool isPlaying(int channel) const final { return validChannel(channel) && at(channel).sound != nullptr; }
    bool isPaused(int channel) const final { return isPlaying(channel) && at(channel).paused; }
    PlayId playId(int channel) const final { return isPlaying(channel) ? at(channel).id : 0; }
    SoundPtr soundOn(int channel) const final { return validChannel(channel) ? at(channel).sound : nullptr; }

    void setVolume(int channel, float volume) final;
    float volume(int channel) const final { return validChannel(channel) ? at(channel).volume : 0; }

    void update() final;

    int releaseUnused() final;
    bool releaseOneUnused() final;
    int cachedCount() const final { return static_cast<int>(m_cache.size()); }

  protected:
    struct Channel
    {
        SoundPtr sound;
        PlayId id = 0;
        Millis pausedAt = 0; ///< for the silent backend's clock
        Millis started = 0;
        bool paused = false;
        int loops = 0;
        float volume = 1;
        std::function<void(const PlayEnd&)> onComplete;
    };

    /// Reads a file into a sample or opens it as a stream; nullptr when it cannot.
    virtual SoundPtr decode(const std::string& path, bool stream) = 0;
    /// Starts the device's play; false when it could not.
    virtual bool start(int channel, Channel& c) = 0;
    virtual void halt(int channel, Channel& c) = 0;
    virtual void pauseDevice(int channel, Channel& c) = 0;
    virtual void resumeDevice(int channel, Channel& c) = 0;
    virtual void applyVolume(int channel, const Channel& c) = 0;
    /// True when the play on a channel has come to its end by itself.
    virtual bool hasEnded(int channel, const Channel& c) const = 0;

    Channel& at(int channel) { return m_channels[static_cast<std::size_t>(channel - 1)]; }
    const Channel& at(int channel) const { return m_channels[static_cast<std::size_t>(channel - 1)]; }

    Log& m_log;

  private:
    bool checkChannel(int channel, bool allowAll) const;
    template <class F> void forChannels(int channel, F f)
    {
        if (!checkChannel(channel, true))
            return;
        if (channel != 0)
            return f(channel, at(channel));
        for (int ch = 1; ch <= kChannelCount; ++ch)
            f(ch, at(ch));
    }
    /// Frees a channel's state and queues its callback for the next update().
    void end(int channel, bool completed);

    std::map<std::string, SoundPtr> m_cache;
    std::array<Channel, kChannelCount> m_channels{};
    std::vector<std::pair<std::function<void(const PlayEnd&)>, PlayEnd>> m_ended;
    PlayId m_lastId = 0;
};

} // namespace engine::audio
