#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/time.hpp"

namespace engine {
class Log;
}

namespace engine::audio {

/// Channels as the game numbers them: 1 the music stream, 2 voices, 3 to 32 effects.
inline constexpr int kChannelCount = 32;
inline constexpr int kMusicChannel = 1;
inline constexpr int kVoiceChannel = 2;
inline constexpr int kFirstEffectChannel = 3;

/// A loaded sample or an opened music stream. Shared: the mixer's cache, the channel playing it and the
/// game's sound records hold it; releaseUnused() drops what only the cache still holds.
class Sound
{
  public:
    virtual ~Sound() = default;
    const std::string& path() const { return m_path; }
    /// Length of one play in ms (0 when unknown).
    Millis duration() const { return m_duration; }
    bool isStream() const { return m_stream; }

  protected:
    Sound(std::string path, Millis duration, bool stream)
        : m_path(std::move(path)), m_duration(duration), m_stream(stream)
    {
    }

  private:
    std::string m_path;
    Millis m_duration;
    bool m_stream;
};
using SoundPtr = std::shared_ptr<Sound>;

/// Identifies one play on a channel, so a stale record never stops the sound that came after it.
using PlayId = std::uint64_t;

/// How a play ended, given to its completion callback.
struct PlayEnd
{
    int channel = 0;
    PlayId id = 0;
    bool completed = false; ///< true: it played to its end; false: stopped or replaced
};

struct PlayOptions
{
    int loops = 0;                                    ///< extra repetitions: 0 plays once, -1 forever
    std::function<void(const PlayEnd&)> onComplete{}; ///< on the main thread, from update()
};

/// The 32 channels. Two implementations: SDL_mixer (sdlMixer.cpp) and a silent one (silentMixer.cpp) that
/// keeps the same channel state and sample lengths on the frame clock, so "is channel 3 playing" is
/// answerable in a test. Every call is on the main thread; completion callbacks run inside update(), never
/// inside play() or stop(). Channel arguments outside 1..32 print a "SOUND:" line and do nothing, except
/// that 0 means every channel where stated.
class Mixer : public std::enable_shared_from_this<Mixer>
{
  public:
    virtual ~Mixer() = default;

    /// A sample (WAV, MP3, OGG), from the cache when already loaded; nullptr and a "SOUND:" line when the
    /// file cannot be read.
    virtual SoundPtr loadSound(const std::string& path) = 0;
    /// A music stream for channel 1 (not cached: one track plays at a time).
    virtual SoundPtr loadStream(const std::string& path) = 0;

    /// Starts sound on channel, replacing what played there (whose callback then gets completed false).
    /// A stream plays only on channel 1, a sample only on 2..32. Returns the play's id, 0 on failure.
    virtual PlayId play(int channel, const SoundPtr& sound, PlayOptions options = {}) = 0;
    /// Stops a channel (0: all); its callback gets completed false.
    virtual void stop(int channel) = 0;
    /// Stops the channel only while it still plays that play.
    void stop(int channel, PlayId id)
    {
        if (id != 0 && playId(channel) == id)
            stop(channel);
    }
    virtual void pause(int channel) = 0;  ///< 0: all
    virtual void resume(int channel) = 0; ///< 0: all

    /// Playing or paused.
    virtual bool isPlaying(int channel) const = 0;
    virtual bool isPaused(int channel) const = 0;
    /// The current play on a channel, 0 when idle.
    virtual PlayId playId(int channel) const = 0;
    /// The sound on a channel, nullptr when idle.
    virtual SoundPtr soundOn(int channel) const = 0;

    /// Volume 0..1 of a channel (0: all), kept across plays.
    virtual void setVolume(int channel, float volume) = 0;
    virtual float volume(int channel) const = 0;

    /// The lowest channel from first to 32 that is neither playing nor paused; 0 when all are busy.
    int findFreeChannel(int first = kFirstEffectChannel) const;

    /// Delivers ended plays to their callbacks (silent: ends plays whose time has run out on the frame
    /// clock). Called once a frame.
    virtual void update() = 0;

    /// Drops every cached sample nothing else holds (a full collection); returns how many.
    virtual int releaseUnused() = 0;
    /// Drops one such sample (the 20 ms incremental step); returns true when it dropped one.
    virtual bool releaseOneUnused() = 0;
    /// Samples in the cache.
    virtual int cachedCount() const = 0;

  protected:
    static bool validChannel(int channel) { return channel >= 1 && channel <= kChannelCount; }
};

/// The silent mixer: no device; plays last their sample's length on the given clock.
std::shared_ptr<Mixer> makeSilentMixer(const FrameClock& clock, Log& log);
/// The SDL_mixer one (opens the audio device, 32 channels reserved); falls back to the silent one, with
/// a "SOUND:" line, when no device opens. The device opens on a thread (see makeDeferredMixer).
std::shared_ptr<Mixer> makeSdlMixer(const FrameClock& clock, Log& log);

/// Makes the mixer for an opened (or failed) device; runs on the main thread.
using MixerMaker = std::function<std::shared_ptr<Mixer>()>;
/// What opening a device hands back: the mixer to make, and what the opening thread does once that is
/// handed over (shutting down an audio system whose device did not open, which can take SDL a tenth of a
/// second while its device watcher sleeps), so the main thread never waits for it.
struct DeviceOpened
{
    DeviceOpened(MixerMaker make, std::function<void()> afterwards = {})
        : make(std::move(make)), afterwards(std::move(afterwards))
    {
    }
    MixerMaker make;
    std::function<void()> afterwards;
};
/// Opens a device; runs on a thread of its own and touches nothing but the device.
using DeviceOpener = std::function<DeviceOpened()>;
/// A mixer whose device `open` opens on a thread. Until it is open, what needs no device answers at once
/// (nothing plays, nothing is cached; volumes are kept and handed on); the first load or play waits
/// for the device, so no sound asked for is lost. Every call stays on the main thread.
std::shared_ptr<Mixer> makeDeferredMixer(DeviceOpener open, Log& log);

/// Length in ms of a WAV, MP3 or OGG Vorbis file read from its headers and frames; 0 when unreadable.
Millis soundFileDuration(const std::string& path);

} // namespace engine::audio
