/*
 * Picks an idle channel by asking isPlaying() upwards; first above 32 yields 0.
 */
#include "engine/audio/mixer.hpp"

namespace engine::audio {

int Mixer::findFreeChannel(int first) const
{
    for (int channel = first < 1 ? 1 : first; channel <= kChannelCount; ++channel)
        if (!isPlaying(channel))
            return channel;
    return 0;
}

} // namespace engine::audio
