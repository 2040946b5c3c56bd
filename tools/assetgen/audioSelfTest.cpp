// Planted faults for the mix: the meter against known signals, and an over-loud effect the check refuses.

#include "audio.hpp"
#include "dsp.hpp"
#include "loudness.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace assetgen {

namespace {

int expect(bool ok, const char* what, double got)
{
    std::printf("%s %s (%.2f)\n", ok ? "ok:  " : "FAIL:", what, got);
    return ok ? 0 : 1;
}

Audio sine(float hz, float amp, float seconds, int channels, float phase = 0)
{
    Audio a = dsp::silence(seconds, channels);
    for (size_t i = 0; i < a.frames(); ++i)
        for (int ch = 0; ch < channels; ++ch)
            a.samples[i * channels + ch] = amp * std::sin(2 * dsp::kPi * hz * i / kRate + phase);
    return a;
}

} // namespace

int audioSelfTest()
{
    int failed = 0;
    // A full-scale 997 Hz tone on both speakers is 0 LUFS; a mono file is heard on both, so it reads the same.
    double stereo = integratedLoudness(sine(997, 1, 3, 2));
    failed += expect(std::fabs(stereo) < 0.2, "a full-scale tone on two speakers reads 0 LUFS", stereo);
    double mono = integratedLoudness(sine(997, 0.1f, 3, 1));
    failed += expect(std::fabs(mono + 20) < 0.2, "a mono tone 20 dB down reads -20 LUFS", mono);
    // Silence after a tone is gated out; the K-weighting lifts the highs and cuts the deep lows.
    Audio gated = sine(997, 0.1f, 3, 1);
    gated.samples.resize(gated.samples.size() * 2, 0.f);
    double withGap = integratedLoudness(gated);
    failed += expect(std::fabs(withGap + 20) < 0.3, "silence is gated out of the loudness", withGap);
    double low = integratedLoudness(sine(30, 0.1f, 3, 1)), high = integratedLoudness(sine(4000, 0.1f, 3, 1));
    failed += expect(low < -21.5 && high > -19.6, "30 Hz reads quieter and 4 kHz louder than 1 kHz", high - low);
    // A tone at a quarter of the rate sampled 45 degrees off its crest: samples peak at -3 dB, the wave at 0.
    Audio offCrest = sine(kRate / 4.f, 1, 1, 1, dsp::kPi / 4);
    double tp = truePeak(offCrest);
    failed += expect(std::fabs(tp) < 0.3, "the true peak between samples is found", tp);

    // A planted over-loud effect fails the check; the same effect mastered to its category passes, also after
    // the round trip through the MP3 encoder.
    Audio knock = synthSound("knock", "knock", nlohmann::json::object());
    for (float& s : knock.samples)
        s = std::clamp(s * 4.f, -1.f, 1.f);
    Level loud = measure(knock);
    failed += expect(levelFault(loud, "story").has_value(), "an over-loud effect is out of the mix", loud.lufs);
    Level quietTail = loud;
    quietTail.lufs = -16;
    failed += expect(levelFault(quietTail, "story").has_value(), "a peak over the ceiling is out of the mix",
                     quietTail.truePeak);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("assetgen-mix-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "plantedKnock.mp3").string();
    auto written = writeMastered(file, knock, *mixLoudness("audio/knock.mp3", nlohmann::json::object()), kRate, 4);
    failed += expect(written && !levelFault(*written, "story"), "mastered, it is in the mix after the encoder",
                     written ? written->truePeak : 99);
    int rate = 0;
    auto back = readAudio(file, &rate);
    failed += expect(back && rate == kRate &&
                         std::fabs(back->frames() / double(kRate) - knock.frames() / double(kRate)) < 0.1,
                     "the MP3 reads back at its rate and length", back ? back->frames() / double(kRate) : 0);
    std::filesystem::remove_all(dir);

    // Loops close without a click: the step across the loop point is no bigger than the largest step inside.
    auto seamless = [](const Audio& a) {
        float inside = 0, across = 0;
        for (int ch = 0; ch < a.channels; ++ch) {
            for (size_t i = 1; i < a.frames(); ++i)
                inside =
                    std::max(inside, std::fabs(a.samples[i * a.channels + ch] - a.samples[(i - 1) * a.channels + ch]));
            across = std::max(across, std::fabs(a.samples[ch] - a.samples[(a.frames() - 1) * a.channels + ch]));
        }
        return across <= inside;
    };
    bool loopsClose = true;
    for (const char* loop : {"shipHum", "visitorHum", "engineHum", "fuelIntake"})
        loopsClose = loopsClose && seamless(synthSound(loop, loop, nlohmann::json::object()));
    failed += expect(loopsClose, "the ship's loops close without a click", 0);

    // A composed cue: 90-120 s, sections A and B, the same on every build, and a seamless loop.
    Audio cue = renderMusic("danger", ""), again = renderMusic("danger", "");
    double seconds = cue.frames() / double(kRate);
    auto form = musicForm("danger", "");
    bool sections = std::any_of(form.begin(), form.end(), [](const MusicSection& s) { return s.label == "A"; }) &&
                    std::any_of(form.begin(), form.end(), [](const MusicSection& s) { return s.label == "B"; });
    failed +=
        expect(seconds >= 90 && seconds <= 120 && sections, "a loop runs 90-120 s through sections A and B", seconds);
    failed +=
        expect(cue.samples == again.samples && seamless(cue), "a cue is the same on every build and loops clean", 0);
    auto ending = musicForm("intropad", "");
    failed += expect(!ending.empty() && ending.front().label == "intro" && ending.back().label == "outro",
                     "a cue that ends has an intro and an outro", static_cast<double>(ending.size()));
    return failed;
}

} // namespace assetgen
