#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/audio/playback.hpp"
#include "engine/timer.hpp"

namespace core {

struct Data;

// Channel numbers of the sound player: 1 music, 2 character voices, 3 to 32 sound effects.
inline constexpr int kMusicChannel = engine::audio::kMusicChannel;
inline constexpr int kVoiceChannel = engine::audio::kVoiceChannel;
inline constexpr int kFirstEffectChannel = engine::audio::kFirstEffectChannel;
inline constexpr int kChannelCount = engine::audio::kChannelCount;

// What `play` started: its channel and its sound (empty when nothing plays). Keep it in a screen's
// `sounds` registry so that `clear` disposes of it.
using SoundRecord = engine::audio::Playback;

// The sound player `sound`: fixed channels, one-shot and looping effects, the music stream, stepwise fades
// and channel volumes from the settings. Failures print one "SOUND..." line and nothing plays.
// Call from the main thread only (timer and tween callbacks included).
class Sound
{
public:
    explicit Sound(Data* data);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Start-up hands over the engine's channels and timers (channels 1 to 32 are all the game's).
    // Until then every call is a quiet no-op.
    void attach(std::shared_ptr<engine::audio::Mixer> mixer, engine::Timers& timers);

    // The lowest channel from `first` to 32 that is not playing; nothing when all are busy.
    std::optional<int> findChannel(int first = kFirstEffectChannel) const;

    // Plays a short name ("click" = audio/click.mp3) or a path with a full stop, once (released when it
    // ends) or looping until disposed. An empty record when no channel is free or nothing could be loaded.
    SoundRecord play(std::string_view sound, bool loop = false, int first = kFirstEffectChannel);
    // Plays a sound the caller loaded; the player never releases it.
    SoundRecord play(const engine::audio::SoundPtr& sound, bool loop = false, int first = kFirstEffectChannel);

    // Replaces the music on channel 1 with audio/music/ + name + ".mp3", looping; "stop" stops it. The
    // channel's volume is left as it is.
    void music(std::string_view track);

    // Lowers the selected channels ("music" = 1, "voice" = 2, "sound" = 2 to 32, "all") to silence in equal
    // steps over ms. A fade-out still running is cancelled first; a fade-in is left alone.
    void fadeOut(double ms = 8000, std::string_view which = "all", int steps = 16);
    // Silences the selected channels at once, then raises them to full volume in equal steps.
    void fadeIn(double ms = 8000, std::string_view which = "all", int steps = 16);

    // Stops the record's channel and releases its sound; both are cleared.
    void dispose(SoundRecord& record);

    // Every channel's volume from the constant volumes and the settings switches `music`, `voice`, `sound`.
    void volume();

    // Full volume of a channel: the constant volume of its kind, or 0 when the settings switch it off, so
    // a fade never makes a switched-off kind audible.
    double fullVolume(int channel) const;

private:
    struct Fade
    {
        std::vector<engine::Timer> timers;
        std::uint64_t generation = 0;
    };
    void fade(Fade& fade, double ms, std::string_view which, int steps, bool in);
    std::vector<int> channels(std::string_view which) const;
    void print(const std::string& line) const;
    // The full path of a resource file, or "" when there is none.
    std::string resource(const std::string& path) const;

    Data* m_data;
    std::shared_ptr<engine::audio::Mixer> m_mixer;
    engine::Timers* m_timers = nullptr;
    engine::audio::SoundPtr m_music;
    Fade m_fadeOut;
    Fade m_fadeIn;
};

} // namespace core
