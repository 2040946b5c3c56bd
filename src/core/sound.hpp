#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace core {

struct Game;

// Channel numbers of the sound player: 1 music, 2 character voices, 3 to 32 sound effects.
inline constexpr int kMusicChannel = 1;
inline constexpr int kVoiceChannel = 2;
inline constexpr int kFirstEffectChannel = 3;
inline constexpr int kChannelCount = 32;

// A sound that `play` started: the channel it plays on and the loaded sound. Keep it in a screen's
// `sounds` so that `clear` disposes of it.
struct SoundRecord
{
    int channel = 0;
    std::shared_ptr<void> handle; // the engine's loaded sound; empty once disposed
};

// The sound player `sound`: fixed channels, one-shot and looping effects, the music stream, stepwise fades
// and channel volumes from the settings. Failures print one "SOUND: ..." line and nothing plays.
class Sound
{
public:
    explicit Sound(Game* context);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // The lowest channel from `first` to 32 that is not playing; nothing when all are busy.
    std::optional<int> findChannel(int first = kFirstEffectChannel) const;

    // Plays a short name ("click" = audio/click.mp3) or a path with a full stop, once (released when it
    // ends) or looping until disposed. Nothing when no channel is free or nothing could be loaded.
    std::optional<SoundRecord> play(std::string_view sound, bool loop = false, int first = kFirstEffectChannel);

    // Replaces the music on channel 1 with audio/music/ + name + ".mp3", looping; "stop" stops it.
    void music(std::string_view track);

    // Lowers the selected channels ("music", "voice", "sound" = 2 to 32, "all") to silence in equal steps.
    void fadeOut(int ms = 8000, std::string_view which = "all", int steps = 16);
    // Silences the selected channels at once, then raises them to full volume in equal steps.
    void fadeIn(int ms = 8000, std::string_view which = "all", int steps = 16);

    // Stops the record's channel and releases its sound; both fields are cleared.
    void dispose(SoundRecord& record);

    // Every channel's volume from the constant volumes and the settings switches `music`, `voice`, `sound`.
    void volume();

    // Full volume of a channel: the constant volume of its kind, or 0 when the settings switch it off.
    double fullVolume(int channel) const;

private:
    struct State;
    Game* m_context;
    std::unique_ptr<State> m_state;
};

} // namespace core
