// SDL_mixer backend.
//  [x] 32 mixing channels, all reserved, so SDL never picks one by itself; game channel n is SDL channel n - 1
//  [x] channel 1 plays music streams through Mix_Music (MP3, OGG, WAV); samples may also use it
//  [x] loops (count or forever), pause, resume, stop, per-channel volume (music volume for streams)
//  [x] ends are found by polling each frame, so no callback runs on the audio thread
//  [x] sample lengths from the decoded chunk, stream lengths from Mix_MusicDuration
#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/channelMixer.hpp"

namespace engine::audio {

namespace {

class SdlSound final : public Sound
{
  public:
    SdlSound(std::string path, Millis duration, Mix_Chunk* chunk)
        : Sound(std::move(path), duration, false), chunk(chunk, Mix_FreeChunk)
    {
    }
    SdlSound(std::string path, Millis duration, Mix_Music* music)
        : Sound(std::move(path), duration, true), music(music, Mix_FreeMusic)
    {
    }
    std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)> chunk{nullptr, Mix_FreeChunk};
    std::unique_ptr<Mix_Music, decltype(&Mix_FreeMusic)> music{nullptr, Mix_FreeMusic};
};

class SdlMixer final : public ChannelMixer
{
  public:
    SdlMixer(Log& log, int frequency, Uint16 format, int channels)
        : ChannelMixer(log), m_frequency(frequency), m_format(format), m_outChannels(channels)
    {
        Mix_AllocateChannels(kChannelCount);
        Mix_ReserveChannels(kChannelCount);
    }
    ~SdlMixer() override
    {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        // Samples still held elsewhere are freed later; Mix_FreeChunk after Mix_CloseAudio is harmless.
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

  protected:
    SoundPtr decode(const std::string& path, bool stream) override
    {
        if (stream) {
            Mix_Music* music = Mix_LoadMUS(path.c_str());
            if (!music)
                return nullptr;
            const double seconds = Mix_MusicDuration(music);
            return std::make_shared<SdlSound>(path, seconds > 0 ? seconds * 1000 : 0, music);
        }
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk)
            return nullptr;
        const int frameBytes = SDL_AUDIO_BITSIZE(m_format) / 8 * m_outChannels;
        const Millis duration = frameBytes > 0 ? 1000.0 * chunk->alen / frameBytes / m_frequency : 0;
        return std::make_shared<SdlSound>(path, duration, chunk);
    }

    bool start(int channel, Channel& c) override
    {
        const auto& s = static_cast<const SdlSound&>(*c.sound);
        if (s.music) {
            // Mix_PlayMusic counts plays, not repetitions.
            if (Mix_PlayMusic(s.music.get(), c.loops < 0 ? -1 : c.loops + 1) != 0) {
                m_log.error(std::string("SOUND: Could not play music ") + s.path() + ": " + Mix_GetError());
                return false;
            }
            Mix_VolumeMusic(toSdl(c.volume));
            return true;
        }
        if (channel == kMusicChannel)
            Mix_HaltMusic();
        if (Mix_PlayChannel(channel - 1, s.chunk.get(), c.loops) < 0) {
            m_log.error(std::string("SOUND: Could not play ") + s.path() + ": " + Mix_GetError());
            return false;
        }
        Mix_Volume(channel - 1, toSdl(c.volume));
        return true;
    }
    void halt(int channel, Channel& c) override
    {
        if (c.sound->isStream())
            Mix_HaltMusic();
        else
            Mix_HaltChannel(channel - 1);
    }
    void pauseDevice(int channel, Channel& c) override
    {
        if (c.sound->isStream())
            Mix_PauseMusic();
        else
            Mix_Pause(channel - 1);
    }
    void resumeDevice(int channel, Channel& c) override
    {
        if (c.sound->isStream())
            Mix_ResumeMusic();
        else
            Mix_Resume(channel - 1);
    }
    void applyVolume(int channel, const Channel& c) override
    {
        if (channel == kMusicChannel)
            Mix_VolumeMusic(toSdl(c.volume));
        Mix_Volume(channel - 1, toSdl(c.volume));
    }
    bool hasEnded(int channel, const Channel& c) const override
    {
        return c.sound->isStream() ? Mix_PlayingMusic() == 0 : Mix_Playing(channel - 1) == 0;
    }

  private:
    static int toSdl(float volume) { return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f); }

    int m_frequency;
    Uint16 m_format;
    int m_outChannels;
};

} // namespace

std::shared_ptr<Mixer> makeSdlMixer(const FrameClock& clock, Log& log)
{
    const FrameClock* clockRef = &clock;
    Log* logRef = &log;
    // On the opening thread: SDL's audio and the device only; the line waits for the main thread.
    return makeDeferredMixer(
        [clockRef, logRef]() -> DeviceOpened {
            // SDL keeps its error text in storage of its own per thread and frees it only on threads it
            // made: this one hands it back when it is done.
            const auto silent = [clockRef, logRef](std::string line, bool started) -> DeviceOpened {
                return {[clockRef, logRef, line] {
                            logRef->error(line);
                            return makeSilentMixer(*clockRef, *logRef);
                        },
                        [started] {
                            // Shutting SDL's audio down waits for its device watcher's next wake-up.
                            if (started) {
                                Mix_Quit();
                                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                            }
                            SDL_TLSCleanup();
                        }};
            };
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
                return silent(std::string("SOUND: No audio (") + SDL_GetError() + "); the game runs silent", false);
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
                return silent(std::string("SOUND: Could not open the audio device (") + Mix_GetError() +
                                  "); the game runs silent",
                              true);
            int frequency = 44100;
            Uint16 format = MIX_DEFAULT_FORMAT;
            int channels = 2;
            Mix_QuerySpec(&frequency, &format, &channels);
            return {[logRef, frequency, format, channels] {
                        return std::make_shared<SdlMixer>(*logRef, frequency, format, channels);
                    },
                    [] { SDL_TLSCleanup(); }};
        },
        log);
}

} // namespace engine::audio
