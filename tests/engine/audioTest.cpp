/*
 * Checks the mixer against real sound files, with a silent mixer standing in for the audio device
 * and a hand-driven clock instead of waiting. Time passes in two steps: the clock is moved, then
 * the mixer's update notices which plays have ended and runs their callbacks, so a test sees an
 * ending only after that update. Log lines are collected as they are written, which lets a test
 * count the complaints a bad call makes. The later tests wrap the same silent mixer in a deferred
 * one whose device opens on another thread, and use promises to decide when that thread may go on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/audio/playback.hpp"
#include "engine/log.hpp"
#include "engine/registry.hpp"

using namespace engine::audio;

namespace {

const std::string kAudio = VANTOREL_FIXTURES "/audio/";

struct AudioTest : ::testing::Test
{
    engine::FrameClock clock;
    engine::Log log;
    std::vector<std::string> lines;
    std::shared_ptr<Mixer> mixer;

    AudioTest()
    {
        log.setSink([this](std::string_view line) { lines.emplace_back(line); });
        mixer = makeSilentMixer(clock, log);
    }
    // The clock must move first, since update() takes no time of its own. advance(0) is useful
    // too: it delivers waiting callbacks without any sound getting further.
    void advance(engine::Millis ms)
    {
        clock.advance(ms);
        mixer->update();
    }
};

TEST(SoundFile, lengthsComeFromTheFilesHeadersAndFrames)
{
    // file, length in ms (as SDL_mixer decodes it)
    const std::pair<const char*, double> rows[] = {
        {"tone500ms.wav", 500},
        {"tone500ms.mp3", 500},
        {"tone2sVbr.mp3", 2000},
        {"tone1250ms22k.mp3", 1306.1},
    };
    for (auto [file, ms] : rows) {
        SCOPED_TRACE(file);
        // Half a millisecond is tight enough to tell the decoded length from the nominal one: the
        // last file is named for 1250 ms but must report 1306.1.
        EXPECT_NEAR(soundFileDuration(kAudio + file), ms, 0.5);
    }
    EXPECT_EQ(soundFileDuration(kAudio + "missing.mp3"), 0);
}

TEST_F(AudioTest, musicOnChannelOneAndEffectsFromChannelThreeKeepTheirVolumes)
{
    SoundPtr music = mixer->loadStream(kAudio + "tone2sVbr.mp3");
    SoundPtr click = mixer->loadSound(kAudio + "tone500ms.mp3");
    ASSERT_TRUE(music && click);
    // Channel 0 addresses all channels at once, so this has to come before the single settings or
    // it would overwrite them. Channel 2 shows its effect below: it is never set by itself and
    // still reads 1.
    mixer->setVolume(0, 1);
    mixer->setVolume(kMusicChannel, 0.5f);
    for (int ch = kFirstEffectChannel; ch <= kChannelCount; ++ch)
        mixer->setVolume(ch, 0.25f);

    EXPECT_TRUE(mixer->play(kMusicChannel, music, {.loops = -1}));
    EXPECT_EQ(mixer->play(kFirstEffectChannel, music), 0u) << "a stream plays only on channel 1";
    // Without an argument the search begins at the first effect channel, so channel 1 and 2 are
    // not offered; with one, it begins at the channel given.
    const int first = mixer->findFreeChannel();
    EXPECT_EQ(first, 3);
    mixer->play(first, click);
    EXPECT_EQ(mixer->findFreeChannel(), 4);
    EXPECT_EQ(mixer->findFreeChannel(31), 31);

    EXPECT_TRUE(mixer->isPlaying(1));
    EXPECT_TRUE(mixer->isPlaying(3));
    EXPECT_FLOAT_EQ(mixer->volume(1), 0.5f);
    EXPECT_FLOAT_EQ(mixer->volume(3), 0.25f);
    EXPECT_FLOAT_EQ(mixer->volume(2), 1);

    advance(501);
    EXPECT_FALSE(mixer->isPlaying(3)) << "the effect ended with its sample";
    EXPECT_TRUE(mixer->isPlaying(1)) << "the music loops on";
    EXPECT_FLOAT_EQ(mixer->volume(3), 0.25f) << "volume belongs to the channel, not the play";
    // Thirty times the length of the two-second stream: loops = -1 means without end, not a large
    // count.
    advance(60000);
    EXPECT_TRUE(mixer->isPlaying(1));
    EXPECT_TRUE(lines.size() == 1 && lines[0].starts_with("SOUND: ")) << "only the stream on channel 3 complained";
}

TEST_F(AudioTest, loopsAndCompletionCallbacks)
{
    SoundPtr blip = mixer->loadSound(kAudio + "tone500ms.wav");
    std::vector<PlayEnd> ends;
    auto record = [&](const PlayEnd& e) { ends.push_back(e); };
    // loops counts the repeats after the first pass, so loops = 1 lasts 2 x 500 = 1000 ms: still
    // playing at 900, ended at 1100.
    const PlayId twice = mixer->play(5, blip, {.loops = 1, .onComplete = record});
    advance(900);
    EXPECT_TRUE(mixer->isPlaying(5));
    EXPECT_TRUE(ends.empty());
    advance(200);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].id, twice);
    EXPECT_TRUE(ends[0].completed);
    EXPECT_EQ(ends[0].channel, 5);

    mixer->play(6, blip, {.onComplete = record});
    mixer->play(6, blip, {.onComplete = record}); // replaces the first
    EXPECT_EQ(ends.size(), 1u) << "callbacks wait for update()";
    mixer->stop(6);
    // No time passes, yet both ends arrive: the replaced play and the stopped one, each with
    // completed false, bring the total from 1 to 3.
    advance(0);
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_FALSE(ends[1].completed);
    EXPECT_FALSE(ends[2].completed);
}

TEST_F(AudioTest, pausedChannelsKeepTheirPlaceAndCountAsBusy)
{
    SoundPtr blip = mixer->loadSound(kAudio + "tone500ms.wav");
    mixer->play(3, blip);
    mixer->play(4, blip);
    advance(200);
    // Channel 0 again means all channels. The 10000 ms that follow must not count towards the
    // sounds.
    mixer->pause(0);
    EXPECT_TRUE(mixer->isPaused(3));
    EXPECT_EQ(mixer->findFreeChannel(), 5);
    advance(10000);
    EXPECT_TRUE(mixer->isPlaying(3));
    mixer->resume(0);
    // 200 ms before the pause and 299 after it make 499 of 500, so the sound is still on; the next
    // 2 ms take it past its end.
    advance(299);
    EXPECT_TRUE(mixer->isPlaying(4));
    advance(2);
    EXPECT_FALSE(mixer->isPlaying(4));
}

TEST_F(AudioTest, allBusyChannelsLeaveNoFreeOne)
{
    SoundPtr blip = mixer->loadSound(kAudio + "tone500ms.wav");
    for (int ch = 3; ch <= kChannelCount; ++ch)
        mixer->play(ch, blip, {.loops = -1});
    // 0 is the answer for "none free", which is unambiguous because 0 is not a playable channel.
    // Channel 2 was left idle, but only a search told to begin there finds it.
    EXPECT_EQ(mixer->findFreeChannel(), 0);
    EXPECT_EQ(mixer->findFreeChannel(2), 2);
}

TEST_F(AudioTest, disposingAStaleRecordLeavesTheNextSoundOnItsChannelAlone)
{
    SoundPtr blip = mixer->loadSound(kAudio + "tone500ms.wav");
    engine::Registry<Playback> sounds;
    // The record keeps the id of its play beside the channel number, because a channel can be
    // reused while an old record is still registered.
    Playback first = sounds.add("first", Playback(mixer, 3, mixer->play(3, blip), blip));
    advance(600); // it ended by itself; channel 3 is free again
    EXPECT_FALSE(first.isActive());
    const PlayId next = mixer->play(3, blip, {.loops = -1});
    sounds.disposeAll();
    // An unchanged id proves that disposing went by the play and not by the channel; stopping
    // channel 3 outright would have cut off the new sound.
    EXPECT_EQ(mixer->playId(3), next);

    Playback hum(mixer, 4, mixer->play(4, blip, {.loops = -1}), blip);
    sounds.add("hum", hum);
    // pauseAll() hands back what it paused, and resumeAll() takes that list, so only those sounds
    // are started again.
    auto paused = sounds.pauseAll();
    EXPECT_EQ(paused.size(), 1u);
    EXPECT_TRUE(mixer->isPaused(4));
    engine::resumeAll(paused);
    sounds.disposeAll();
    EXPECT_FALSE(mixer->isPlaying(4));
}

TEST_F(AudioTest, samplesAreCachedAndReleasedWhenUnused)
{
    SoundPtr a = mixer->loadSound(kAudio + "tone500ms.wav");
    EXPECT_EQ(mixer->loadSound(kAudio + "tone500ms.wav"), a);
    mixer->loadSound(kAudio + "tone500ms.mp3");
    mixer->loadSound(kAudio + "tone2sVbr.mp3");
    mixer->play(3, mixer->loadSound(kAudio + "tone2sVbr.mp3"));
    // Three files, three entries: the wav is held by `a`, the long mp3 by channel 3, and the short
    // mp3 by the cache alone.
    EXPECT_EQ(mixer->cachedCount(), 3);
    EXPECT_TRUE(mixer->releaseOneUnused()); // only tone500ms.mp3 is held by nobody
    EXPECT_FALSE(mixer->releaseOneUnused());
    a.reset();
    // Moving past the 2000 ms sample ends the play, and with `a` reset nothing outside the cache
    // holds either remaining entry, hence 2 released.
    advance(3000); // the channel lets go of the long one
    EXPECT_EQ(mixer->releaseUnused(), 2);
    EXPECT_EQ(mixer->cachedCount(), 0);
}

TEST_F(AudioTest, badInputPrintsOneLineAndPlaysNothing)
{
    EXPECT_EQ(mixer->loadSound(kAudio + "noSuchSound.mp3"), nullptr);
    EXPECT_EQ(mixer->play(33, mixer->loadSound(kAudio + "tone500ms.wav")), 0u);
    // A null sound is refused without a line of its own, which is why only two lines are expected
    // from three bad calls.
    EXPECT_EQ(mixer->play(3, nullptr), 0u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "SOUND: Could not load " + kAudio + "noSuchSound.mp3");
    EXPECT_TRUE(lines[1].starts_with("SOUND: There is no channel 33"));
    EXPECT_EQ(log.errorCount(), 2u);
}

} // namespace

// A device that opens when the test says so; the mixer made for it is the silent one.
struct DeferredAudioTest : AudioTest
{
    std::promise<bool> opens; // true: the device opens; false: it fails
    // A promise can be answered only once, and a second set_value throws; the destructor reads
    // this flag to know whether an answer is still owed.
    bool answered = false;
    std::shared_ptr<Mixer> deferred;

    void open(bool ok)
    {
        answered = true;
        opens.set_value(ok);
    }
    ~DeferredAudioTest() override
    {
        if (!answered) // a test that stopped early: let the opening thread finish
            open(true);
        // Dropping the mixer joins the opening thread, so the answer above must come first, and
        // the clock and log its lambdas use through `this` must still exist.
        deferred.reset();
    }

    DeferredAudioTest()
    {
        // The opener blocks on the promise and then returns a maker that builds the mixer. It
        // takes a shared_future because get() on a plain future is not const and could not be
        // called from this lambda.
        deferred = makeDeferredMixer(
            [this, opened = opens.get_future().share()]() -> MixerMaker {
                if (!opened.get())
                    return [this] {
                        log.error("SOUND: Could not open the audio device (none); the game runs silent");
                        return makeSilentMixer(clock, log);
                    };
                return [this] { return makeSilentMixer(clock, log); };
            },
            log);
    }
};

TEST_F(DeferredAudioTest, whatNeedsNoDeviceAnswersAtOnceAndTheFirstPlayWaitsForIt)
{
    // The device is still opening: none of these may wait for it.
    deferred->setVolume(kMusicChannel, 0.5f);
    deferred->setVolume(0 + kFirstEffectChannel, 0.25f);
    deferred->update();
    deferred->stop(0);
    EXPECT_FALSE(deferred->isPlaying(kMusicChannel));
    // Nothing can be playing before the device is there, so the first effect channel is reported
    // free.
    EXPECT_EQ(deferred->findFreeChannel(), kFirstEffectChannel);
    EXPECT_EQ(deferred->cachedCount(), 0);
    EXPECT_FALSE(deferred->releaseOneUnused());
    EXPECT_FLOAT_EQ(deferred->volume(kMusicChannel), 0.5f);
    deferred->setVolume(99, 1);
    EXPECT_EQ(lines.size(), 1u); // the bad channel, as the mixer itself says it

    open(true);
    // The sound asked for now is played once the device is there, at the volumes set before.
    SoundPtr music = deferred->loadStream(kAudio + "tone2sVbr.mp3");
    ASSERT_TRUE(music);
    EXPECT_NE(deferred->play(kMusicChannel, music, {.loops = 0, .onComplete = {}}), 0u);
    EXPECT_TRUE(deferred->isPlaying(kMusicChannel));
    EXPECT_FLOAT_EQ(deferred->volume(kMusicChannel), 0.5f);
    EXPECT_FLOAT_EQ(deferred->volume(kFirstEffectChannel), 0.25f);
    EXPECT_FLOAT_EQ(deferred->volume(kChannelCount), 1);
    // Still the one line from channel 99: handing the remembered volumes to the real mixer does
    // not repeat the complaint.
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(DeferredAudioTest, aDeviceThatDoesNotOpenLeavesTheSilentMixerAndOneLine)
{
    open(false);
    SoundPtr click = deferred->loadSound(kAudio + "tone500ms.mp3"); // waits, then the silent mixer loads it
    ASSERT_TRUE(click);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("SOUND: ", 0), 0u);
    EXPECT_NE(deferred->play(kFirstEffectChannel, click, {}), 0u);
}

TEST_F(DeferredAudioTest, aMixerDroppedBeforeItsDeviceOpensWaitsForTheOpeningThread)
{
    // Answered before the reset, since the join would otherwise wait for an opener still blocked
    // on the promise.
    open(true);
    deferred.reset(); // joins the thread and closes what it opened
    SUCCEED();
}

// A device that did not open is shut down on the opening thread after its answer is handed over (SDL can
// take a tenth of a second there): the silent mixer is in use while that still runs.
TEST_F(AudioTest, theMainThreadDoesNotWaitForAFailedDeviceToShutDown)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Atomic because the opening thread writes it while the test reads it. It is declared before
    // `deferred`, whose shutdown step holds a reference to it.
    std::atomic<bool> shutDown{false};
    auto deferred = makeDeferredMixer(
        [this, released, &shutDown]() -> DeviceOpened {
            // The answer has two parts: the maker for the mixer to use, and the shutdown step that
            // runs after the maker has been handed over.
            return {[this] { return makeSilentMixer(clock, log); },
                    [released, &shutDown] {
                        released.wait();
                        shutDown = true;
                    }};
        },
        log);
    SoundPtr click = deferred->loadSound(kAudio + "tone500ms.mp3"); // would hang here if it waited
    ASSERT_TRUE(click);
    EXPECT_NE(deferred->play(kFirstEffectChannel, click, {}), 0u);
    // This cannot fail by timing: the shutdown step stays in wait() until the release below, which
    // in turn must come before the reset that joins the thread.
    EXPECT_FALSE(shutDown);
    release.set_value();
    deferred.reset(); // joins the thread once the shutdown is done
    EXPECT_TRUE(shutDown);
}
