// The mixer while its device opens on a thread of its own, so that opening it (ALSA probes its devices
// for about a tenth of a second on a machine without a sound card) never holds up the first frame.
//  [x] what needs no device answers at once: nothing plays, nothing is cached, volumes are kept and handed
//      on when the device is open
//  [x] the first call that needs the device (a load or a play) waits for it: no sound asked for is lost
//  [x] a device that does not open leaves the silent mixer, with the opener's one line
#include <array>
#include <future>
#include <thread>

#include "engine/audio/mixer.hpp"
#include "engine/log.hpp"

namespace engine::audio {

namespace {

class DeferredMixer final : public Mixer
{
  public:
    DeferredMixer(DeviceOpener open, Log& log) : m_log(log)
    {
        std::promise<MixerMaker> promise;
        m_opened = promise.get_future();
        m_thread = std::thread([open = std::move(open), promise = std::move(promise)]() mutable {
            DeviceOpened opened = open();
            promise.set_value(std::move(opened.make));
            if (opened.afterwards)
                opened.afterwards();
        });
        m_volumes.fill(1);
    }
    ~DeferredMixer() override
    {
        // The device, if it opened, is closed by the mixer made for it.
        ready(true);
        if (m_thread.joinable())
            m_thread.join();
        m_inner.reset();
    }

    SoundPtr loadSound(const std::string& path) override { return ready(true)->loadSound(path); }
    SoundPtr loadStream(const std::string& path) override { return ready(true)->loadStream(path); }
    PlayId play(int channel, const SoundPtr& sound, PlayOptions options) override
    {
        return ready(true)->play(channel, sound, std::move(options));
    }
    void stop(int channel) override
    {
        if (Mixer* m = ready(false))
            m->stop(channel);
    }
    void pause(int channel) override
    {
        if (Mixer* m = ready(false))
            m->pause(channel);
    }
    void resume(int channel) override
    {
        if (Mixer* m = ready(false))
            m->resume(channel);
    }
    bool isPlaying(int channel) const override { return m_inner && m_inner->isPlaying(channel); }
    bool isPaused(int channel) const override { return m_inner && m_inner->isPaused(channel); }
    PlayId playId(int channel) const override { return m_inner ? m_inner->playId(channel) : 0; }
    SoundPtr soundOn(int channel) const override { return m_inner ? m_inner->soundOn(channel) : nullptr; }
    void setVolume(int channel, float volume) override
    {
        if (Mixer* m = ready(false)) {
            m->setVolume(channel, volume);
            return;
        }
        if (channel == 0)
            m_volumes.fill(volume);
        else if (validChannel(channel))
            m_volumes[static_cast<std::size_t>(channel - 1)] = volume;
        else
            m_log.error("SOUND: There is no channel " + std::to_string(channel) + "; channels are 1 to 32");
    }
    float volume(int channel) const override
    {
        if (m_inner)
            return m_inner->volume(channel);
        return validChannel(channel) ? m_volumes[static_cast<std::size_t>(channel - 1)] : 0;
    }
    void update() override
    {
        if (Mixer* m = ready(false))
            m->update();
    }
    int releaseUnused() override { return m_inner ? m_inner->releaseUnused() : 0; }
    bool releaseOneUnused() override { return m_inner && m_inner->releaseOneUnused(); }
    int cachedCount() const override { return m_inner ? m_inner->cachedCount() : 0; }

  private:
    // The mixer once the device is open (or known not to open); with `wait`, waits for that.
    Mixer* ready(bool wait)
    {
        if (m_inner)
            return m_inner.get();
        if (!m_opened.valid())
            return nullptr;
        if (!wait && m_opened.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return nullptr;
        MixerMaker make = m_opened.get(); // the thread may still be tidying up: it is joined at the end
        m_inner = make();                 // on this (the main) thread: the mixer's set-up and its line
        for (int channel = 1; channel <= kChannelCount; ++channel)
            if (const float v = m_volumes[static_cast<std::size_t>(channel - 1)]; v != 1)
                m_inner->setVolume(channel, v);
        return m_inner.get();
    }

    Log& m_log;
    std::future<MixerMaker> m_opened;
    std::thread m_thread;
    std::shared_ptr<Mixer> m_inner;
    std::array<float, kChannelCount> m_volumes{};
};

} // namespace

std::shared_ptr<Mixer> makeDeferredMixer(DeviceOpener open, Log& log)
{
    return std::make_shared<DeferredMixer>(std::move(open), log);
}

} // namespace engine::audio
