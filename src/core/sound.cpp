#include "core/sound.hpp"

#include "core/fields.hpp"
#include "core/game.hpp"

namespace core {

struct Sound::State
{
};

Sound::Sound(Game* context) : m_context(context), m_state(std::make_unique<State>()) {}

Sound::~Sound() = default;

double Sound::fullVolume(int channel) const
{
    const Data& data = m_context->data;
    auto kind = [&](const char* name, double base) { return truthy(field(data.settings, name)) ? base : 0.0; };
    if (channel == kMusicChannel)
        return kind("music", data.hard.volume.music);
    if (channel == kVoiceChannel)
        return kind("voice", data.hard.volume.voice);
    return kind("sound", data.hard.volume.sound);
}

} // namespace core
