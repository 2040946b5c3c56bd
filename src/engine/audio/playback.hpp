#pragma once

#include <memory>

#include "engine/audio/mixer.hpp"

namespace engine::audio {

/// One play on a channel, what the game's sound player returns as its record with `channel` and
/// `handle`. Held in a screen's `sounds` registry; cancel() there is the game's dispose: it stops the
/// channel (only while it still plays this play) and releases the sound. Outliving the mixer is harmless.
class Playback
{
  public:
    Playback() = default;
    Playback(std::weak_ptr<Mixer> mixer, int channel, PlayId id, SoundPtr sound)
        : m_mixer(std::move(mixer)), m_channel(channel), m_id(id), m_sound(std::move(sound))
    {
    }

    int channel() const { return m_channel; }
    PlayId id() const { return m_id; }
    const SoundPtr& sound() const { return m_sound; }

    /// Stops the play and forgets channel and sound (dispose).
    void cancel()
    {
        if (auto mixer = m_mixer.lock())
            mixer->stop(m_channel, m_id);
        m_channel = 0;
        m_id = 0;
        m_sound.reset();
    }
    void dispose() { cancel(); }
    void pause()
    {
        if (auto mixer = current())
            mixer->pause(m_channel);
    }
    void resume()
    {
        if (auto mixer = current())
            mixer->resume(m_channel);
    }
    bool isPaused() const
    {
        auto mixer = current();
        return mixer && mixer->isPaused(m_channel);
    }
    /// Still playing (or paused) on its channel.
    bool isActive() const { return current() != nullptr; }

    explicit operator bool() const { return m_id != 0; }

  private:
    std::shared_ptr<Mixer> current() const
    {
        auto mixer = m_mixer.lock();
        return mixer && m_id != 0 && mixer->playId(m_channel) == m_id ? mixer : nullptr;
    }

    std::weak_ptr<Mixer> m_mixer;
    int m_channel = 0;
    PlayId m_id = 0;
    SoundPtr m_sound;
};

} // namespace engine::audio
