/*
 * Exercises core::Sound on a silent mixer, with timers and a clock that the tests move by hand
 * through advance(). Each advance fires the timers that are due and then updates the mixer, so
 * fades and the ends of sounds fall at known moments. Results are read back from the mixer's
 * channels: music on 1, voice on 2 and effects on 3 to 32. Log lines are collected, so a test can
 * check the exact message for a failure, or that there was none.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/data.hpp"
#include "core/sound.hpp"
#include "engine/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/timer.hpp"

namespace {

using core::Json;

// The sound player on the silent mixer, the fixture resources and a virtual clock.
class SoundTest : public ::testing::Test
{
  protected:
    // volume() comes last because it turns the switches in data.settings into channel volumes on
    // the mixer attached just before.
    SoundTest()
    {
        log.setSink([this](std::string_view line) { lines.emplace_back(line); });
        data.log = &log;
        data.files = &files;
        data.settings = Json{{"music", true}, {"sound", true}, {"voice", true}};
        mixer = engine::audio::makeSilentMixer(clock, log);
        sound.attach(mixer, timers);
        sound.volume();
    }
    void advance(engine::Millis ms)
    {
        timers.advanceTo(clock.now() + ms);
        mixer->update();
    }
    float musicVolume() const { return mixer->volume(core::kMusicChannel); }

    // Members are initialised in this order, and several take an earlier one: files needs log,
    // timers needs clock, and sound needs data.
    engine::Log log;
    std::vector<std::string> lines;
    engine::platform::Files files{std::filesystem::temp_directory_path(), VANTOREL_FIXTURES, log};
    core::Data data;
    engine::FrameClock clock;
    engine::Timers timers{clock};
    std::shared_ptr<engine::audio::Mixer> mixer;
    core::Sound sound{&data};
};

TEST_F(SoundTest, aShortNamePlaysOnceOnTheLowestFreeEffectChannel)
{
    // Channels 1 and 2 belong to music and voice, so the first free effect channel is 3.
    auto record = sound.play("uiConfirm");
    ASSERT_TRUE(record);
    EXPECT_EQ(record.channel(), 3);
    EXPECT_TRUE(mixer->isPlaying(3));
    auto second = sound.play("uiConfirm"); // the same sound may play twice at once
    EXPECT_EQ(second.channel(), 4);
    advance(600); // the fixture lasts 500 ms
    EXPECT_FALSE(mixer->isPlaying(3));
    EXPECT_FALSE(record.isActive());
    EXPECT_TRUE(lines.empty());
}

TEST_F(SoundTest, aLoopingPathRepeatsUntilDisposed)
{
    auto record = sound.play("audio/music/padloop.mp3", true);
    ASSERT_TRUE(record);
    advance(5000);
    EXPECT_TRUE(mixer->isPlaying(record.channel()));
    // Noted beforehand, because dispose() resets the record's channel to 0.
    int channel = record.channel();
    sound.dispose(record);
    EXPECT_FALSE(mixer->isPlaying(channel));
    EXPECT_EQ(record.channel(), 0);
    EXPECT_FALSE(record.sound());
    sound.dispose(record); // twice is harmless
}

TEST_F(SoundTest, playWithEveryEffectChannelBusyPlaysNothing)
{
    std::vector<core::SoundRecord> busy;
    // The sounds loop, so none of the 30 effect channels becomes free by itself during the test.
    for (int channel = 3; channel <= 32; ++channel)
        busy.push_back(sound.play("uiConfirm", true));
    ASSERT_EQ(busy.back().channel(), 32);
    lines.clear();
    EXPECT_FALSE(sound.findChannel());
    EXPECT_FALSE(sound.play("click"));
    EXPECT_EQ(lines, std::vector<std::string>{"SOUND.PLAY: No free channel for audio click"});
    EXPECT_EQ(sound.findChannel(2), std::optional<int>(2)); // the voice channel is still free
}

TEST_F(SoundTest, aMissingSoundIsOneLine)
{
    EXPECT_FALSE(sound.play("noSuchSound"));
    EXPECT_EQ(lines, std::vector<std::string>{"SOUND: Could not play sound noSuchSound"});
    for (int channel = 3; channel <= 32; ++channel)
        EXPECT_FALSE(mixer->isPlaying(channel));
}

TEST_F(SoundTest, musicReplacesAndStopsHarmlessly)
{
    sound.music("padloop");
    EXPECT_TRUE(mixer->isPlaying(core::kMusicChannel));
    // A volume unlike the one set by the fixture, so a reset by the next music() call would show.
    mixer->setVolume(core::kMusicChannel, 0.2f);
    sound.music("padloop");
    EXPECT_FLOAT_EQ(musicVolume(), 0.2f); // the channel's volume is left alone
    sound.music("stop");
    sound.music("stop");
    EXPECT_FALSE(mixer->isPlaying(core::kMusicChannel));
    sound.music("noSuchTrack");
    EXPECT_EQ(lines, std::vector<std::string>{"SOUND: Could not play music noSuchTrack"});
}

TEST_F(SoundTest, aFadeNeverMakesASwitchedOffKindAudible)
{
    data.settings["music"] = false;
    sound.volume();
    sound.music("padloop");
    sound.fadeIn(2950, "music");
    sound.fadeOut(2950, "music");
    // 40 steps of 92.1875 ms reach 3687.5 ms, past the end of both 2950 ms fades, so their last
    // steps are covered too.
    for (int step = 0; step < 40; ++step) {
        advance(2950.0 / 32);
        ASSERT_EQ(musicVolume(), 0.0f) << "step " << step;
    }
    EXPECT_GT(mixer->volume(5), 0.0f); // effects were not touched
}

TEST_F(SoundTest, fadeOutStepsDownToSilenceAndFadeInBackUp)
{
    const float full = static_cast<float>(data.hard.volume.music);
    // 16 steps over 1600 ms make one every 100 ms, so the first leaves 15/16 of the full volume
    // and the last leaves silence.
    sound.fadeOut(1600, "music", 16);
    advance(100);
    EXPECT_FLOAT_EQ(musicVolume(), full * 15 / 16);
    advance(1500);
    EXPECT_FLOAT_EQ(musicVolume(), 0);

    // 4 steps over 400 ms, again 100 ms apart: after 200 ms two of the four are done, which is
    // half the volume. "all" brings the voice channel along with the music.
    sound.fadeIn(400, "all", 4);
    EXPECT_FLOAT_EQ(musicVolume(), 0); // silenced at once
    EXPECT_FLOAT_EQ(mixer->volume(2), 0);
    advance(200);
    EXPECT_FLOAT_EQ(musicVolume(), full / 2);
    advance(200);
    EXPECT_FLOAT_EQ(musicVolume(), full);
    EXPECT_FLOAT_EQ(mixer->volume(2), static_cast<float>(data.hard.volume.voice));
}

// Each step writes its own fade's level, whatever the channel holds. At 1000 the fade-out writes
// 2/3 of full, then the fade-in writes 1/4 over it, and 1/4 is what is read. At 3000 the
// fade-out's last step is the only one left, so the music ends silent although the fade-in had
// reached full.
TEST_F(SoundTest, aFadeInDuringAFadeOutInterleavesStepByStep)
{
    const float full = static_cast<float>(data.hard.volume.music);
    sound.fadeOut(3000, "music", 3); // steps at 1000, 2000, 3000
    advance(500);
    sound.fadeIn(2000, "music", 4); // silence now; steps at 1000, 1500, 2000, 2500
    EXPECT_FLOAT_EQ(musicVolume(), 0);
    // moment, volume: at a shared moment the fade-out's step fires first (it was made first)
    const std::pair<double, float> steps[] = {
        {1000, full / 4}, {1500, full / 2}, {2000, full * 3 / 4}, {2500, full}, {3000, 0},
    };
    for (auto [moment, volume] : steps) {
        advance(moment - clock.now());
        EXPECT_FLOAT_EQ(musicVolume(), volume) << "at " << moment;
    }
}

TEST_F(SoundTest, volumeFollowsTheSwitches)
{
    // The sound and voice switches are absent here, and an absent switch counts as off.
    data.settings = Json{{"music", true}};
    sound.volume();
    EXPECT_FLOAT_EQ(mixer->volume(1), static_cast<float>(data.hard.volume.music));
    EXPECT_FLOAT_EQ(mixer->volume(2), 0);
    EXPECT_FLOAT_EQ(mixer->volume(3), 0);
    EXPECT_FLOAT_EQ(mixer->volume(32), 0);
    data.settings["sound"] = true;
    sound.volume();
    EXPECT_FLOAT_EQ(mixer->volume(32), static_cast<float>(data.hard.volume.sound));
}

} // namespace
