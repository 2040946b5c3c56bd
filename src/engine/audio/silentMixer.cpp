// The silent mixer: the same channel state as the SDL one, with no device. A play ends when its
// sample's length times its repetitions has passed on the frame clock, so tests and headless runs see
// channels free up when they would with sound.
#include <filesystem>

#include "engine/audio/channelMixer.hpp"

namespace engine::audio {

namespace {

class SilentSound final : public Sound
{
  public:
    SilentSound(std::string path, Millis duration, bool stream) : Sound(std::move(path), duration, stream) {}
};

class SilentMixer final : public ChannelMixer
{
  public:
    SilentMixer(const FrameClock& clock, Log& log) : ChannelMixer(log), m_clock(clock) {}

  protected:
    SoundPtr decode(const std::string& path, bool stream) override
    {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            return nullptr;
        return std::make_shared<SilentSound>(path, soundFileDuration(path), stream);
    }
    bool start(int, Channel& c) override
    {
        c.started = m_clock.now();
        return true;
    }
    void halt(int, Channel&) override {}
    void pauseDevice(int, Channel& c) override { c.pausedAt = m_clock.now(); }
    void resumeDevice(int, Channel& c) override { c.started += m_clock.now() - c.pausedAt; }
    void applyVolume(int, const Channel&) override {}
    bool hasEnded(int, const Channel& c) const override
    {
        return c.loops >= 0 && m_clock.now() - c.started >= c.sound->duration() * (c.loops + 1);
    }

  private:
    const FrameClock& m_clock;
};

} // namespace

std::shared_ptr<Mixer> makeSilentMixer(const FrameClock& clock, Log& log)
{
    return std::make_shared<SilentMixer>(clock, log);
}

} // namespace engine::audio
