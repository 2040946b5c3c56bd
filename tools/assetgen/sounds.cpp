// The sound effects and the voice blips, each a short recipe over the dsp blocks.

#include "audio.hpp"
#include "dsp.hpp"
#include "soundsShip.hpp"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

namespace assetgen {

using namespace dsp;

namespace {

// Adds seeded white noise from `start` seconds on, at a level that falls as exp(-t / decay), so
// 37% is left after `decay` seconds. A decay of 0.003 makes a tick; 10 or 100 keeps a burst of a
// few seconds close to flat and leaves its shape to the filters and fades that follow. It mixes
// into what the buffer holds and writes the first channel alone. `start` must not be negative,
// because it is cast to an unsigned index.
void noiseBurst(Audio& a, float start, float dur, float amp, float decay, uint64_t seed)
{
    Rng rng(seed);
    size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
    // A burst that outlasts the buffer is cut at the end; the buffer does not grow.
    for (size_t i = 0; i < n && s0 + i < a.frames(); ++i) {
        float t = static_cast<float>(i) / kRate;
        a.samples[(s0 + i) * a.channels] += (rng.uniform() * 2 - 1) * amp * std::exp(-t / decay);
    }
}

// Plays MIDI notes `step` seconds apart. A value of 0 is a rest: nothing sounds, yet the clock
// still moves on. `len` is independent of `step`, so uiConfirm's 0.14 s notes at 0.07 s steps
// overlap, while pointsUp's 0.045 s notes at 0.06 s steps leave gaps of 15 ms.
void notes(Audio& a, float start, float step, std::initializer_list<float> midi, Wave w, float amp, float len)
{
    float t = start;
    for (float m : midi) {
        if (m > 0)
            tone(a, {.start = t, .dur = len, .f0 = midiHz(m), .wave = w, .amp = amp, .release = len * 0.4f});
        t += step;
    }
}

// A struck bell: inharmonic partials with exponential decay.
void bell(Audio& a, float start, float hz, float dur, float amp)
{
    // The higher a partial, the quieter and shorter it is. A 620 Hz strike of 0.18 s gets further
    // partials at about 1711, 3348 and 5537 Hz, lasting roughly 0.11, 0.08 and 0.06 s.
    const float ratios[] = {1, 2.76f, 5.4f, 8.93f};
    const float gains[] = {1, 0.5f, 0.25f, 0.12f};
    for (int i = 0; i < 4; ++i)
        tone(a, {.start = start,
                 .dur = dur / (1 + i * 0.6f),
                 .f0 = hz * ratios[i],
                 .amp = amp * gains[i],
                 .attack = 0.001f,
                 .expDecay = true});
}

// The shared base of the bangs: filtered noise with a falling thump under it. Noise decay, filter
// sweep and thump length all scale with `dur`, so a short blast is a compressed long one. `low` is
// the floor of the filter sweep, and a higher floor keeps more hiss in the tail.
Audio explosionSound(float dur, float low, uint64_t seed)
{
    Audio a = silence(dur);
    noiseBurst(a, 0, dur, 0.9f, dur / 4, seed);
    // For a 1.8 s blast with a floor of 60, the cutoff starts at 2560 Hz and ends near 184 Hz,
    // because exp(-3) leaves about 5% of the 2500.
    sweepLowpass(a, [&](float t) { return 2500 * std::exp(-t * 3 / dur) + low; });
    // The thump is added after the sweep so that the filter does not touch it; the drive then
    // distorts both layers together.
    tone(a, {.start = 0, .dur = dur * 0.8f, .f0 = 90, .f1 = 30, .amp = 0.8f, .expDecay = true});
    drive(a, 2);
    return a;
}

using Recipe = std::function<Audio(const std::string& name)>;

// The table is built once, on first use, and each recipe returns a new buffer. Recipes that use
// noise or random pitches seed them from the sound's name, so two names sharing a recipe differ in
// detail, while recipes that ignore the name give the same sound for any name. Amplitudes set the
// balance between layers, since synthSound brings the result to a common level afterwards.
const std::map<std::string, Recipe>& recipes()
{
    // Filters and effects work on the whole buffer as it stands at that moment. Where a layer is
    // added after a filter it is meant to stay unfiltered, so moving a line within a recipe
    // changes the sound.
    static const std::map<std::string, Recipe> table = {
        {"silence", [](const std::string&) { return silence(0.5f); }},
        {"click",
         [](const std::string& n) {
             Audio a = silence(0.05f);
             // With a 3 ms decay, the noise has dropped to about 0.1% when the 20 ms burst ends,
             // so its cut-off makes no second click.
             noiseBurst(a, 0, 0.02f, 0.5f, 0.003f, hashString(n));
             tone(a, {.dur = 0.03f, .f0 = 2200, .f1 = 1400, .amp = 0.4f, .expDecay = true});
             return a;
         }},
        {"clickOn",
         [](const std::string& n) {
             Audio a = silence(0.07f);
             noiseBurst(a, 0, 0.03f, 0.6f, 0.004f, hashString(n));
             tone(a, {.dur = 0.05f, .f0 = 900, .f1 = 500, .wave = Wave::triangle, .amp = 0.6f, .expDecay = true});
             lowpass(a, 5000);
             return a;
         }},
        {"clickOff",
         [](const std::string& n) {
             Audio a = silence(0.06f);
             noiseBurst(a, 0, 0.025f, 0.4f, 0.003f, hashString(n));
             tone(a, {.dur = 0.04f, .f0 = 1500, .f1 = 1100, .wave = Wave::triangle, .amp = 0.45f, .expDecay = true});
             return a;
         }},
        {"uiConfirm",
         [](const std::string&) {
             Audio a = silence(0.25f);
             notes(a, 0, 0.07f, {81, 88}, Wave::triangle, 0.5f, 0.14f);
             return a;
         }},
        {"checkmark",
         [](const std::string&) {
             Audio a = silence(0.5f);
             bell(a, 0, 1568, 0.45f, 0.5f);
             // 3136 Hz is exactly one octave above the bell.
             tone(a, {.dur = 0.06f, .f0 = 3136, .wave = Wave::square, .amp = 0.08f, .expDecay = true});
             return a;
         }},
        {"beep1",
         [](const std::string&) {
             Audio a = silence(0.07f);
             tone(a, {.dur = 0.06f, .f0 = 1046, .wave = Wave::square, .amp = 0.25f, .release = 0.01f});
             lowpass(a, 6000);
             return a;
         }},
        {"ping",
         [](const std::string&) {
             Audio a = silence(0.8f);
             bell(a, 0, 1760, 0.75f, 0.6f);
             return a;
         }},
        {"ping2",
         [](const std::string&) {
             Audio a = silence(1.2f);
             // Two tones 5 Hz apart beat five times a second. The second is weaker, so the level
             // swings between about 0.8 and 0.4 instead of vanishing.
             tone(a, {.dur = 0.9f, .f0 = 1175, .amp = 0.6f, .attack = 0.004f, .expDecay = true});
             tone(a, {.dur = 0.9f, .f0 = 1180, .amp = 0.2f, .attack = 0.004f, .expDecay = true});
             echo(a, 0.23f, 0.45f, 1);
             // The opening edge has length 0, which leaves the attack alone; the closing fade
             // takes the echoes down before the buffer ends.
             fadeEdges(a, 0, 0.2f);
             return a;
         }},
        {"error",
         [](const std::string&) {
             Audio a = silence(0.42f);
             // The two buzzes fall by a fourth, from 196 to 147 Hz, with 40 ms of silence between
             // them.
             tone(a, {.dur = 0.16f, .f0 = 196, .wave = Wave::square, .amp = 0.35f, .release = 0.02f});
             tone(a, {.start = 0.2f, .dur = 0.2f, .f0 = 147, .wave = Wave::square, .amp = 0.35f, .release = 0.03f});
             lowpass(a, 2500);
             return a;
         }},
        {"kaching",
         [](const std::string& n) {
             Audio a = silence(0.9f);
             noiseBurst(a, 0, 0.08f, 0.5f, 0.02f, hashString(n));
             // The band-pass shapes the noise of the drawer and has to run before the bells, or it
             // would colour them too.
             bandpass(a, 3000, 2);
             bell(a, 0.07f, 2637, 0.8f, 0.4f);
             bell(a, 0.07f, 3136, 0.8f, 0.3f);
             return a;
         }},
        {"shopBell",
         [](const std::string&) {
             Audio a = silence(1.4f);
             bell(a, 0, 1318, 1.2f, 0.5f);
             bell(a, 0.16f, 1760, 1.2f, 0.45f);
             return a;
         }},
        {"apex",
         [](const std::string&) {
             Audio a = silence(0.9f);
             // The fifth note starts at 0.4 s and ends at 0.52 s, so the falling sweep at 0.5 s
             // takes over without a gap. That sweep drops four octaves, from 1760 to 110 Hz.
             notes(a, 0, 0.1f, {69, 76, 81, 88, 93}, Wave::square, 0.3f, 0.12f);
             tone(a, {.start = 0.5f, .dur = 0.4f, .f0 = 1760, .f1 = 110, .wave = Wave::saw, .amp = 0.15f});
             crush(a, 12, 3);
             lowpass(a, 7000);
             return a;
         }},
        {"fileUnlock",
         [](const std::string&) {
             Audio a = silence(0.9f);
             notes(a, 0, 0.08f, {72, 76, 79, 84}, Wave::pulse25, 0.25f, 0.16f);
             // The bell falls on 0.32 s, where a fifth note would come at 0.08 s steps, and sounds
             // an octave above the last one.
             bell(a, 0.32f, 2093, 0.55f, 0.35f);
             lowpass(a, 8000);
             return a;
         }},
        {"lightsOn",
         [](const std::string& n) {
             Audio a = silence(1.0f);
             noiseBurst(a, 0, 0.06f, 0.6f, 0.01f, hashString(n));
             // This first filter dulls the switch noise alone. The second one, further down, is
             // milder and covers the tones as well.
             lowpass(a, 1500);
             tone(a, {.start = 0.03f, .dur = 0.9f, .f0 = 110, .f1 = 440, .wave = Wave::saw, .amp = 0.2f});
             tone(a, {.start = 0.35f, .dur = 0.6f, .f0 = 880, .amp = 0.2f, .attack = 0.1f, .release = 0.3f});
             lowpass(a, 4000);
             return a;
         }},
        {"powerDown",
         [](const std::string&) {
             Audio a = silence(1.3f);
             tone(a, {.dur = 1.25f, .f0 = 700, .f1 = 45, .wave = Wave::saw, .amp = 0.4f, .release = 0.3f});
             tone(a, {.dur = 1.25f, .f0 = 350, .f1 = 30, .wave = Wave::square, .amp = 0.15f, .release = 0.3f});
             // The filter closes along with the pitch: its cutoff goes from 3080 Hz to about 212
             // Hz at 1.25 s. The added 80 keeps it from reaching zero.
             sweepLowpass(a, [](float t) { return 3000 * std::exp(-t * 2.5f) + 80; });
             return a;
         }},
        {"explosion", [](const std::string& n) { return explosionSound(1.8f, 60, hashString(n)); }},
        {"laserHit",
         [](const std::string& n) {
             Audio a = silence(0.5f);
             tone(a, {.dur = 0.35f, .f0 = 2400, .f1 = 180, .wave = Wave::saw, .amp = 0.4f, .expDecay = true});
             // The noise begins 80 ms into the falling tone, so the shot is heard before the
             // impact. The drive comes last and roughens both.
             noiseBurst(a, 0.08f, 0.35f, 0.5f, 0.08f, hashString(n));
             lowpass(a, 5000);
             drive(a, 1.5f);
             return a;
         }},
        {"bigscreen",
         [](const std::string&) {
             Audio a = silence(0.45f);
             tone(a, {.dur = 0.25f, .f0 = 300, .f1 = 1400, .wave = Wave::triangle, .amp = 0.4f});
             tone(a, {.start = 0.05f, .dur = 0.4f, .f0 = 15600, .amp = 0.03f, .release = 0.2f});
             // The steady 1400 Hz tone starts 50 ms before the rising sweep arrives at that pitch,
             // so the two join up.
             tone(a, {.start = 0.2f, .dur = 0.2f, .f0 = 1400, .amp = 0.2f, .expDecay = true});
             return a;
         }},
        {"bigscreenOff",
         [](const std::string& n) {
             Audio a = silence(0.4f);
             tone(a, {.dur = 0.28f, .f0 = 1400, .f1 = 90, .wave = Wave::triangle, .amp = 0.45f, .expDecay = true});
             // The noise tick at 0.26 s overlaps the last 20 ms of the falling tone.
             noiseBurst(a, 0.26f, 0.06f, 0.4f, 0.01f, hashString(n));
             return a;
         }},
        {"flicker",
         [](const std::string& n) {
             Audio a = silence(1.0f);
             Rng rng(hashString(n));
             tone(a, {.dur = 1.0f, .f0 = 100, .wave = Wave::saw, .amp = 0.3f});
             for (size_t i = 0; i < a.frames(); ++i) {
                 float t = static_cast<float>(i) / kRate;
                 // While `on` holds, the buzz is turned down to a fifth. In the gaps, from 0.1 to
                 // 0.2 s and from 0.5 to 0.8 s, it plays at full level with noise of up to 0.15
                 // either way.
                 bool on = (t < 0.1f) || (t > 0.2f && t < 0.5f) || (t > 0.8f);
                 // Indexing samples by frame number is right just for a buffer with one channel.
                 // The other recipes that write samples directly rely on the same thing.
                 a.samples[i] = a.samples[i] * (on ? 0.2f : 1.f) + (on ? 0 : (rng.uniform() - 0.5f) * 0.3f);
             }
             lowpass(a, 3000);
             fadeEdges(a, 0.005f, 0.1f);
             return a;
         }},
        {"selectScreen3",
         [](const std::string&) {
             Audio a = silence(2.6f);
             // Each chord note is played twice, the second time sharper by a factor of 1.004,
             // about 7 cents. At 440 Hz that is 441.76 Hz, a slow beat of under two a second that
             // thickens the chord.
             auto chord = [&](float t, float len, std::initializer_list<float> ns) {
                 for (float m : ns) {
                     tone(a, {.start = t,
                              .dur = len,
                              .f0 = midiHz(m),
                              .wave = Wave::saw,
                              .amp = 0.12f,
                              .attack = 0.01f,
                              .release = len * 0.5f});
                     tone(a, {.start = t,
                              .dur = len,
                              .f0 = midiHz(m) * 1.004f,
                              .wave = Wave::saw,
                              .amp = 0.08f,
                              .attack = 0.01f,
                              .release = len * 0.5f});
                 }
             };
             chord(0, 0.16f, {60, 64, 67});
             chord(0.18f, 0.16f, {62, 65, 69});
             chord(0.36f, 0.16f, {64, 67, 71});
             chord(0.6f, 1.9f, {65, 69, 72, 77});
             // The bass is two octaves below the root of the held chord and shares its start and
             // length.
             tone(a, {.start = 0.6f, .dur = 1.9f, .f0 = midiHz(41), .wave = Wave::triangle, .amp = 0.4f, .release = 1});
             notes(a, 0.62f, 0.09f, {84, 89, 93, 96}, Wave::pulse25, 0.08f, 0.3f);
             lowpass(a, 5000);
             echo(a, 0.18f, 0.3f, 0.6f);
             return a;
         }},
        {"woosh",
         [](const std::string& n) {
             Audio a = silence(0.7f);
             // A decay of 10 s over 0.7 s leaves the noise at 93% of its level, so the swell comes
             // from the sweep and the fades below.
             noiseBurst(a, 0, 0.7f, 0.8f, 10, hashString(n));
             bandpass(a, 900, 0.8f);
             // The cutoff rises from 300 Hz to 4300 Hz at 0.35 s and returns. The min() stops the
             // sine from turning negative, which would push the cutoff below 300, should the time
             // pass 0.7 s.
             sweepLowpass(a, [](float t) { return 300 + 4000 * std::sin(kPi * std::min(1.f, t / 0.7f)); });
             fadeEdges(a, 0.25f, 0.35f);
             return a;
         }},
        {"transmission",
         [](const std::string& n) {
             Audio a = silence(1.6f);
             noiseBurst(a, 0, 1.6f, 0.12f, 10, hashString(n));
             // The filter comes before the bleeps, so it narrows the background hiss and leaves
             // them alone.
             bandpass(a, 1800, 1.2f);
             float t = 0.1f;
             for (int i = 0; i < 7; ++i) {
                 // The second and fifth bleeps are long, which gives the row its code-like rhythm.
                 // The seven start at 0.1, 0.25, 0.52, 0.67, 0.82, 1.09 and 1.24 s, so the closing
                 // sweep at 1.2 s runs over the last of them.
                 float len = (i % 3 == 1) ? 0.2f : 0.08f;
                 tone(a, {.start = t, .dur = len, .f0 = 1320, .wave = Wave::sine, .amp = 0.35f, .release = 0.01f});
                 t += len + 0.07f;
             }
             tone(a, {.start = 1.2f, .dur = 0.35f, .f0 = 660, .f1 = 1980, .wave = Wave::triangle, .amp = 0.3f});
             return a;
         }},
        {"static",
         [](const std::string& n) {
             Audio a = silence(3.2f);
             Rng rng(hashString(n));
             for (size_t i = 0; i < a.frames(); ++i) {
                 // About one sample in 500 gets an extra spike of up to full scale on top of the
                 // steady hiss. A peak can thus reach 1.5 before synthSound scales the result.
                 float crackle = rng.chance(0.002f) ? rng.range(-1, 1) : 0;
                 a.samples[i] = (rng.uniform() * 2 - 1) * 0.5f + crackle;
             }
             highpass(a, 300);
             lowpass(a, 7000);
             fadeEdges(a, 0.01f, 0.15f);
             return a;
         }},
        {"alarm",
         [](const std::string&) {
             // Two tones of 0.35 s; whole cycles, so the loop point is silent and seamless.
             Audio a = silence(1.4f);
             // The cycles come out whole: 880 x 0.35 = 308 and 660 x 0.35 = 231. Changing a pitch
             // or the length means checking both products again.
             for (int i = 0; i < 4; ++i)
                 tone(a, {.start = i * 0.35f,
                          .dur = 0.35f,
                          .f0 = i % 2 ? 660.f : 880.f,
                          .wave = Wave::square,
                          .amp = 0.25f,
                          .attack = 0.01f,
                          .release = 0.03f});
             lowpass(a, 3000);
             return a;
         }},
        {"pointsUp",
         [](const std::string&) {
             Audio a = silence(0.48f);
             // The last of the eight notes starts at 0.42 s and ends at 0.465 s, just inside the
             // buffer.
             notes(a, 0, 0.06f, {72, 74, 76, 79, 81, 84, 86, 88}, Wave::pulse25, 0.18f, 0.045f);
             return a;
         }},
        {"pointsDown",
         [](const std::string&) {
             Audio a = silence(0.48f);
             notes(a, 0, 0.06f, {76, 74, 72, 69, 67, 64, 62, 60}, Wave::pulse25, 0.18f, 0.045f);
             return a;
         }},
        {"campWind",
         [](const std::string& n) {
             Audio a = silence(14.f);
             Rng rng(hashString(n));
             float y = 0, y2 = 0;
             for (size_t i = 0; i < a.frames(); ++i) {
                 float t = static_cast<float>(i) / kRate;
                 // The product of two slow sines with unrelated rates keeps the gusts from
                 // sounding regular. `gust` stays between 0.1 and 1, which puts the cutoff below
                 // between 300 and 750 Hz.
                 float gust = 0.55f + 0.45f * std::sin(t * 0.9f) * std::sin(t * 0.37f + 1);
                 float cut = 250 + 500 * gust;
                 // This is the coefficient of a one-pole low-pass, worked out again for each
                 // sample because the cutoff moves. Running it twice, through `y` and `y2`, gives
                 // a steeper slope than a single pass.
                 float k = 1 - std::exp(-2 * kPi * cut / kRate);
                 y += k * ((rng.uniform() * 2 - 1) - y);
                 y2 += k * (y - y2);
                 // The gust drives both level and cutoff, so stronger wind is louder and brighter
                 // at once. The random noise does not meet itself at the ends, hence the makeLoop
                 // step.
                 a.samples[i] = y2 * 2.5f * gust;
             }
             makeLoop(a, 2.f);
             normalize(a, 0.6f);
             return a;
         }},
        {"hum",
         [](const std::string&) {
             Audio a = silence(4.f);
             // Both tones fit whole cycles into the 4 s, 220 and 440 of them, and the attack and
             // release last 1 ms. The end therefore meets the start in phase, and no makeLoop is
             // needed.
             tone(a, {.dur = 4.f, .f0 = 55, .wave = Wave::saw, .amp = 0.3f, .attack = 0.001f, .release = 0.001f});
             tone(a, {.dur = 4.f, .f0 = 110, .amp = 0.2f, .attack = 0.001f, .release = 0.001f});
             lowpass(a, 600);
             return a;
         }},
        {"rumble",
         [](const std::string& n) {
             Audio a = silence(2.5f);
             noiseBurst(a, 0, 2.5f, 0.9f, 10, hashString(n));
             lowpass(a, 120);
             // A second pass with the same cutoff steepens the slope, which removes more of the
             // hiss above 120 Hz.
             lowpass(a, 120);
             fadeEdges(a, 0.3f, 0.8f);
             normalize(a, 0.8f);
             return a;
         }},
        {"ocean",
         [](const std::string& n) {
             Audio a = silence(10.f);
             Rng rng(hashString(n));
             float y = 0;
             for (size_t i = 0; i < a.frames(); ++i) {
                 float t = static_cast<float>(i) / kRate;
                 // One swell takes 5 s, so the buffer holds two. At its low point the cutoff is
                 // 200 Hz and the gain 0.3; at its crest they are 1700 Hz and 1.3.
                 float swell = 0.5f + 0.5f * std::sin(t * 2 * kPi / 5.f);
                 float k = 1 - std::exp(-2 * kPi * (200 + 1500 * swell) / kRate);
                 y += k * ((rng.uniform() * 2 - 1) - y);
                 a.samples[i] = y * (0.3f + swell);
             }
             makeLoop(a, 1.f);
             normalize(a, 0.6f);
             return a;
         }},
        {"heartbeat",
         [](const std::string&) {
             Audio a = silence(1.0f);
             tone(a, {.dur = 0.12f, .f0 = 60, .f1 = 40, .amp = 0.9f, .expDecay = true});
             // The second thump is softer and a little lower, 0.22 s after the first. The silence
             // that follows fills the buffer up to one second, so played end to end it beats once
             // a second.
             tone(a, {.start = 0.22f, .dur = 0.12f, .f0 = 55, .f1 = 38, .amp = 0.7f, .expDecay = true});
             return a;
         }},
        {"blip",
         [](const std::string& n) {
             Audio a = silence(0.3f);
             // The name picks one of 24 starting pitches, from 60 to 83, and the second note is a
             // fifth higher. A remainder of 10 gives 70 and then 77. guessRecipe falls back to
             // this recipe, so made-up names still tend to differ.
             float base = 60 + static_cast<float>(hashString(n) % 24);
             notes(a, 0, 0.07f, {base, base + 7}, Wave::triangle, 0.45f, 0.12f);
             return a;
         }},
        {"glitch",
         [](const std::string& n) {
             Audio a = silence(0.6f);
             Rng rng(hashString(n));
             // Eight short tones, 70 ms apart, each at its own random pitch; the last ends at 0.55
             // s, before the buffer does.
             for (int i = 0; i < 8; ++i)
                 tone(a, {.start = i * 0.07f,
                          .dur = 0.06f,
                          .f0 = rng.range(200, 2000),
                          .wave = Wave::square,
                          .amp = 0.25f,
                          .release = 0.005f});
             crush(a, 6, 4);
             return a;
         }},
        // Sounds the episodes name: ship machinery, the sea, the crowd, the Key.
        {"creak",
         [](const std::string& n) {
             Audio a = silence(2.2f);
             tone(a, {.dur = 2.1f,
                      .f0 = 70,
                      .f1 = 52,
                      .wave = Wave::saw,
                      .amp = 0.5f,
                      .attack = 0.3f,
                      .release = 0.6f,
                      .vibrato = 0.03f,
                      .vibratoHz = 3});
             noiseBurst(a, 0, 2.2f, 0.15f, 10, hashString(n));
             // A band around 220 Hz weakens the 70 Hz fundamental and lets the saw's upper
             // harmonics through, together with noise at the same pitch.
             bandpass(a, 220, 1.5f);
             drive(a, 2);
             return a;
         }},
        {"engineBang", [](const std::string& n) { return explosionSound(0.9f, 90, hashString(n)); }},
        {"engineStart",
         [](const std::string& n) {
             Audio a = silence(2.5f);
             tone(a,
                  {.dur = 2.5f, .f0 = 30, .f1 = 110, .wave = Wave::saw, .amp = 0.5f, .attack = 0.2f, .release = 0.4f});
             tone(a, {.dur = 2.5f,
                      .f0 = 60,
                      .f1 = 220,
                      .wave = Wave::square,
                      .amp = 0.15f,
                      .attack = 0.4f,
                      .release = 0.4f});
             noiseBurst(a, 0, 2.5f, 0.2f, 10, hashString(n));
             // The filter opens from 200 to 1400 Hz during the first 2 s and then holds, while
             // both pitches go on climbing.
             sweepLowpass(a, [](float t) { return 200 + 1200 * std::min(1.f, t / 2); });
             return a;
         }},
        {"shieldHum",
         [](const std::string&) {
             Audio a = silence(1.8f);
             // The two layers climb by the same factor of three, so the second stays an octave
             // above the first the whole way. Just this one wavers.
             tone(a, {.dur = 1.8f,
                      .f0 = 110,
                      .f1 = 330,
                      .wave = Wave::saw,
                      .amp = 0.3f,
                      .attack = 0.2f,
                      .release = 0.4f,
                      .vibrato = 0.02f,
                      .vibratoHz = 9});
             tone(a, {.dur = 1.8f, .f0 = 220, .f1 = 660, .amp = 0.2f, .attack = 0.3f, .release = 0.4f});
             lowpass(a, 2500);
             return a;
         }},
        {"sparks",
         [](const std::string& n) {
             Audio a = silence(1.0f);
             Rng rng(hashString(n));
             // Each spark takes its own seed, the name's hash plus its index. With one shared seed
             // the same noise would repeat forty times and sound like a rattle.
             for (int i = 0; i < 40; ++i)
                 noiseBurst(a, rng.range(0, 0.9f), 0.03f, rng.range(0.3f, 0.9f), 0.006f, hashString(n) + i);
             highpass(a, 1500);
             return a;
         }},
        {"jingle",
         [](const std::string&) {
             Audio a = silence(1.6f);
             // Three short major chords at 0, 0.16 and 0.32 s lead into the longer chord at 0.5 s.
             for (float t : {0.f, 0.16f, 0.32f})
                 for (float m : {60.f, 64.f, 67.f})
                     tone(a, {.start = t,
                              .dur = 0.14f,
                              .f0 = midiHz(m),
                              .wave = Wave::saw,
                              .amp = 0.12f,
                              .release = 0.05f});
             for (float m : {65.f, 69.f, 72.f, 77.f})
                 tone(a,
                      {.start = 0.5f, .dur = 0.8f, .f0 = midiHz(m), .wave = Wave::saw, .amp = 0.1f, .release = 0.4f});
             // The seed is a constant because this recipe ignores its name; the noise is the same
             // for whatever sound uses it.
             noiseBurst(a, 0.55f, 1.0f, 0.15f, 0.4f, 5);
             lowpass(a, 4500);
             return a;
         }},
        {"staticHiss",
         [](const std::string& n) {
             Audio a = silence(6.f);
             Rng rng(hashString(n));
             for (size_t i = 0; i < a.frames(); ++i)
                 a.samples[i] = (rng.uniform() * 2 - 1) * 0.3f;
             bandpass(a, 2000, 0.7f);
             // Six faint wavering tones, a second apart, rise from 300 to 500 Hz. They are added
             // after the band-pass, so it does not thin them, and the last ends at 5.8 s.
             for (int i = 0; i < 6; ++i)
                 tone(a, {.start = i * 1.f + 0.2f,
                          .dur = 0.6f,
                          .f0 = 300.f + i * 40,
                          .wave = Wave::triangle,
                          .amp = 0.04f,
                          .attack = 0.1f,
                          .release = 0.2f,
                          .vibrato = 0.05f});
             makeLoop(a, 1.f);
             return a;
         }},
        {"thrusters",
         [](const std::string& n) {
             Audio a = silence(6.f);
             noiseBurst(a, 0, 6.f, 0.9f, 100, hashString(n));
             // The noise is cut at 180 Hz before the saw is added, and the later cut at 400 Hz
             // covers both. The saw thus keeps harmonics that the noise has already lost.
             lowpass(a, 180);
             tone(a, {.dur = 6.f, .f0 = 41, .wave = Wave::saw, .amp = 0.2f, .attack = 0.001f, .release = 0.001f});
             lowpass(a, 400);
             makeLoop(a, 1.f);
             return a;
         }},
        {"humPhrase",
         [](const std::string&) {
             Audio a = silence(3.2f);
             tone(a, {.dur = 3.f,
                      .f0 = 98,
                      .wave = Wave::triangle,
                      .amp = 0.4f,
                      .attack = 0.4f,
                      .release = 0.5f,
                      .vibrato = 0.01f});
             // The second tone enters at the same pitch while the first is still fading, so the
             // two sound like one voice. It then slides up a fifth, from 98 to 147 Hz.
             tone(a, {.start = 2.f,
                      .dur = 1.1f,
                      .f0 = 98,
                      .f1 = 147,
                      .wave = Wave::triangle,
                      .amp = 0.4f,
                      .attack = 0.1f,
                      .release = 0.4f});
             lowpass(a, 800);
             return a;
         }},
        {"lacieHum",
         [](const std::string&) {
             Audio a = silence(3.2f);
             tone(a, {.dur = 1.5f, .f0 = midiHz(69), .amp = 0.35f, .attack = 0.2f, .release = 0.3f, .vibrato = 0.012f});
             // This tone overlaps the first by 0.1 s at the same pitch, then falls seven
             // semitones, from 440 to about 294 Hz.
             tone(a, {.start = 1.4f,
                      .dur = 1.7f,
                      .f0 = midiHz(69),
                      .f1 = midiHz(62),
                      .amp = 0.35f,
                      .attack = 0.1f,
                      .release = 0.6f,
                      .vibrato = 0.012f});
             bandpass(a, 900, 0.8f);
             return a;
         }},
        {"visitorReply",
         [](const std::string&) {
             Audio a = silence(3.4f);
             // The three bells spell a major chord from the bottom up. They start 0.8 s apart and
             // ring for at least 1.6 s, so the chord builds; the last one ends exactly with the
             // buffer.
             bell(a, 0, midiHz(74), 1.6f, 0.5f);
             bell(a, 0.8f, midiHz(78), 1.6f, 0.5f);
             bell(a, 1.6f, midiHz(81), 1.8f, 0.5f);
             echo(a, 0.31f, 0.4f, 0.8f);
             return a;
         }},
        {"tink",
         [](const std::string&) {
             Audio a = silence(0.4f);
             bell(a, 0, 3520, 0.35f, 0.5f);
             return a;
         }},
        {"drill",
         [](const std::string& n) {
             Audio a = silence(3.f);
             tone(a, {.dur = 3.f,
                      .f0 = 180,
                      .wave = Wave::square,
                      .amp = 0.3f,
                      .attack = 0.001f,
                      .release = 0.001f,
                      .vibrato = 0.06f,
                      .vibratoHz = 20});
             noiseBurst(a, 0, 3.f, 0.4f, 100, hashString(n));
             bandpass(a, 900, 0.8f);
             // The pitch and its 20 Hz wobble would repeat cleanly after 3 s, but the noise would
             // not, so the join still needs smoothing.
             makeLoop(a, 0.5f);
             return a;
         }},
        {"laserFire",
         [](const std::string&) {
             Audio a = silence(0.7f);
             // Four shots, 0.14 s apart and 0.12 s long, leave 20 ms of silence between them.
             for (int i = 0; i < 4; ++i)
                 tone(a, {.start = i * 0.14f,
                          .dur = 0.12f,
                          .f0 = 2600,
                          .f1 = 600,
                          .wave = Wave::square,
                          .amp = 0.3f,
                          .expDecay = true});
             lowpass(a, 6000);
             return a;
         }},
        {"pebbleHits",
         [](const std::string& n) {
             Audio a = silence(3.f);
             Rng rng(hashString(n));
             for (int i = 0; i < 90; ++i) {
                 // The latest start, 2.95 s, plus a length of 0.03 s keeps a hit inside the
                 // buffer.
                 float t = rng.range(0, 2.95f);
                 tone(a, {.start = t,
                          .dur = 0.03f,
                          .f0 = rng.range(1500, 4000),
                          .wave = Wave::triangle,
                          .amp = rng.range(0.1f, 0.4f),
                          .expDecay = true});
             }
             makeLoop(a, 0.2f);
             return a;
         }},
        {"bazaarCrowd",
         [](const std::string& n) {
             Audio a = silence(8.f);
             Rng rng(hashString(n));
             for (int i = 0; i < 120; ++i) {
                 float t = rng.range(0, 7.7f), f = rng.range(140, 420);
                 // Each murmur slides by a factor between 0.8 and 1.25, which is about four
                 // semitones down or up. A 200 Hz voice ends somewhere between 160 and 250 Hz, and
                 // that movement suggests speech.
                 tone(a, {.start = t,
                          .dur = rng.range(0.1f, 0.35f),
                          .f0 = f,
                          .f1 = f * rng.range(0.8f, 1.25f),
                          .wave = Wave::saw,
                          .amp = rng.range(0.03f, 0.08f),
                          .attack = 0.02f,
                          .release = 0.05f});
             }
             bandpass(a, 800, 0.6f);
             // The bells come after the band-pass so that they stay clear above the crowd.
             for (int i = 0; i < 10; ++i)
                 bell(a, rng.range(0, 7.5f), rng.range(600, 1500), 0.3f, 0.06f);
             makeLoop(a, 1.f);
             return a;
         }},
        {"fanfare",
         [](const std::string&) {
             Audio a = silence(1.8f);
             float t = 0;
             for (float m : {67.f, 72.f, 76.f, 79.f}) {
                 // The top note is held and wavers; the others are short. Comparing floats with ==
                 // works here because `m` is a copy of the literal 79, which a float holds
                 // exactly.
                 tone(a, {.start = t,
                          .dur = m == 79 ? 0.9f : 0.16f,
                          .f0 = midiHz(m),
                          .wave = Wave::saw,
                          .amp = 0.25f,
                          .release = 0.1f,
                          .vibrato = m == 79 ? 0.01f : 0});
                 t += 0.18f;
             }
             lowpass(a, 4000);
             return a;
         }},
        {"applause",
         [](const std::string& n) {
             Audio a = silence(3.f);
             Rng rng(hashString(n));
             // Some 200 claps a second, each dying away within milliseconds, merge into a texture.
             // The index in the seed keeps them from being copies of one clap.
             for (int i = 0; i < 600; ++i)
                 noiseBurst(a, rng.range(0, 2.9f), 0.02f, rng.range(0.2f, 0.6f), 0.004f, hashString(n) + i);
             bandpass(a, 2000, 0.7f);
             fadeEdges(a, 0.3f, 1.f);
             return a;
         }},
        {"laughter",
         [](const std::string& n) {
             Audio a = silence(2.5f);
             Rng rng(hashString(n));
             for (int v = 0; v < 12; ++v) {
                 float f = rng.range(160, 380), t = rng.range(0, 0.4f);
                 for (int k = 0; k < 6; ++k)
                     tone(a, {.start = t + k * 0.17f,
                              .dur = 0.1f,
                              .f0 = f * (1 - k * 0.03f),
                              .wave = Wave::saw,
                              .amp = 0.06f,
                              .attack = 0.01f,
                              .release = 0.04f});
             }
             bandpass(a, 900, 0.8f);
             fadeEdges(a, 0.05f, 0.8f);
             return a;
         }},
        {"drones",
         [](const std::string& n) {
             Audio a = silence(4.f);
             Rng rng(hashString(n));
             tone(a, {.dur = 4.f,
                      .f0 = 240,
                      .wave = Wave::saw,
                      .amp = 0.1f,
                      .attack = 0.001f,
                      .release = 0.001f,
                      .vibrato = 0.03f,
                      .vibratoHz = 7});
             // Fourteen clicks are scattered over the steady drone. They are random, so the join
             // goes through makeLoop even though 240 Hz fits whole cycles into the 4 s.
             for (int i = 0; i < 14; ++i)
                 noiseBurst(a, rng.range(0, 3.9f), 0.02f, 0.4f, 0.004f, hashString(n) + i);
             lowpass(a, 3000);
             makeLoop(a, 0.5f);
             return a;
         }},
        {"trackerBeep",
         [](const std::string&) {
             Audio a = silence(0.35f);
             tone(a, {.dur = 0.06f, .f0 = 2400, .wave = Wave::square, .amp = 0.2f, .release = 0.01f});
             tone(a, {.start = 0.12f, .dur = 0.06f, .f0 = 2400, .wave = Wave::square, .amp = 0.2f, .release = 0.01f});
             return a;
         }},
        {"tapeStart",
         [](const std::string& n) {
             Audio a = silence(1.2f);
             noiseBurst(a, 0, 0.02f, 0.8f, 0.004f, hashString(n));
             // The hiss gets a buffer of its own so that the high-pass does not thin the click.
             // The two buffers must be equally long, because the loop below reads both with one
             // index.
             Audio hiss = silence(1.2f);
             noiseBurst(hiss, 0.05f, 1.15f, 0.15f, 100, hashString(n) + 1);
             highpass(hiss, 3000);
             for (size_t i = 0; i < a.samples.size(); ++i)
                 a.samples[i] += hiss.samples[i];
             fadeEdges(a, 0, 0.3f);
             return a;
         }},
        {"tapeStop",
         [](const std::string& n) {
             Audio a = silence(0.8f);
             noiseBurst(a, 0, 0.7f, 0.15f, 100, hashString(n));
             highpass(a, 3000);
             // The tail is cleared after filtering, so the hiss stops dead at 0.7 s with no filter
             // ringing. The click of the stop key is added afterwards and stays unfiltered.
             for (size_t i = static_cast<size_t>(0.7f * kRate); i < a.frames(); ++i)
                 a.samples[i] = 0;
             noiseBurst(a, 0.7f, 0.02f, 0.8f, 0.004f, hashString(n) + 2);
             return a;
         }},
        {"dataHum",
         [](const std::string& n) {
             Audio a = silence(4.f);
             Rng rng(hashString(n));
             for (int i = 0; i < 60; ++i)
                 tone(a, {.start = rng.range(0, 3.9f),
                          .dur = 0.04f,
                          .f0 = rng.range(1200, 3000),
                          .wave = Wave::square,
                          .amp = 0.05f,
                          .release = 0.01f});
             // At 120 Hz the bed makes 480 whole cycles in 4 s; the random blips above it are what
             // needs makeLoop.
             tone(a, {.dur = 4.f, .f0 = 120, .amp = 0.15f, .attack = 0.001f, .release = 0.001f});
             makeLoop(a, 0.3f);
             return a;
         }},
        {"splash",
         [](const std::string& n) {
             Audio a = silence(1.8f);
             noiseBurst(a, 0, 1.8f, 0.9f, 0.35f, hashString(n));
             // The cutoff drops from 5300 Hz to about 320 Hz by the end, so the spray dulls as it
             // settles. The low thud is added afterwards and escapes the filter.
             sweepLowpass(a, [](float t) { return 300 + 5000 * std::exp(-t * 3); });
             tone(a, {.dur = 0.3f, .f0 = 70, .f1 = 40, .amp = 0.6f, .expDecay = true});
             return a;
         }},
        {"shimmer",
         [](const std::string&) {
             Audio a = silence(2.f);
             for (int i = 0; i < 8; ++i)
                 bell(a, i * 0.12f, midiHz(84 + (i * 5) % 12), 1.2f, 0.15f);
             echo(a, 0.2f, 0.4f, 0.7f);
             return a;
         }},
        {"airlock",
         [](const std::string& n) {
             Audio a = silence(2.2f);
             noiseBurst(a, 0, 0.9f, 0.6f, 0.5f, hashString(n));
             // The high-pass must run while the buffer holds the hiss alone; it would remove the
             // 80 Hz thump added next.
             highpass(a, 1500);
             tone(a, {.start = 1.f, .dur = 0.25f, .f0 = 80, .f1 = 50, .amp = 0.8f, .expDecay = true});
             // The slide needs a low-pass, unlike the hiss, so it is made in a separate buffer of
             // the same length and then summed in.
             Audio slide = silence(2.2f);
             noiseBurst(slide, 1.3f, 0.8f, 0.3f, 100, hashString(n) + 1);
             lowpass(slide, 500);
             for (size_t i = 0; i < a.samples.size(); ++i)
                 a.samples[i] += slide.samples[i];
             fadeEdges(a, 0.02f, 0.2f);
             return a;
         }},
        {"keyHum",
         [](const std::string&) {
             Audio a = silence(6.f);
             // The three pitches fit 294, 441 and 591 whole cycles into 6 s, so the end meets the
             // start without makeLoop. A new pitch here should also give a whole number when
             // multiplied by 6.
             tone(a, {.dur = 6.f, .f0 = 49, .amp = 0.5f, .attack = 0.001f, .release = 0.001f});
             tone(a, {.dur = 6.f, .f0 = 73.5f, .amp = 0.2f, .attack = 0.001f, .release = 0.001f});
             tone(a,
                  {.dur = 6.f, .f0 = 98.5f, .wave = Wave::triangle, .amp = 0.1f, .attack = 0.001f, .release = 0.001f});
             return a;
         }},
        {"keyRise",
         [](const std::string&) {
             Audio a = silence(3.f);
             // Four voices glide up one octave each and keep their spacing, so the chord rises as
             // a block. The bell at 2 s sounds an octave above the third voice's goal.
             for (float m : {62.f, 69.f, 74.f, 78.f})
                 tone(a, {.dur = 2.8f,
                          .f0 = midiHz(m - 12),
                          .f1 = midiHz(m),
                          .amp = 0.15f,
                          .attack = 1.5f,
                          .release = 0.8f});
             bell(a, 2.f, midiHz(86), 1.f, 0.3f);
             return a;
         }},
        {"keySpeak",
         [](const std::string&) {
             Audio a = silence(2.5f);
             // The four bells are struck at the same moment, so this is a chord where visitorReply
             // is a melody.
             for (float m : {62.f, 66.f, 69.f, 74.f})
                 bell(a, 0, midiHz(m), 2.3f, 0.25f);
             return a;
         }},
        {"liftOff",
         [](const std::string& n) {
             Audio a = silence(3.5f);
             noiseBurst(a, 0, 3.5f, 0.8f, 100, hashString(n));
             // The cutoff opens from 100 to 1000 Hz during the first 3 s and holds for the last
             // half second.
             sweepLowpass(a, [](float t) { return 100 + 900 * std::min(1.f, t / 3); });
             tone(a, {.dur = 3.5f, .f0 = 40, .f1 = 90, .wave = Wave::saw, .amp = 0.3f, .attack = 1.f, .release = 0.5f});
             fadeEdges(a, 0.5f, 0.5f);
             return a;
         }},
        {"dustHiss",
         [](const std::string& n) {
             Audio a = silence(5.f);
             Rng rng(hashString(n));
             for (size_t i = 0; i < a.frames(); ++i)
                 a.samples[i] = (rng.uniform() * 2 - 1) * 0.25f + (rng.chance(0.003f) ? rng.range(-0.8f, 0.8f) : 0);
             highpass(a, 2500);
             makeLoop(a, 0.5f);
             return a;
         }},
        {"dustHit",
         [](const std::string& n) {
             Audio a = silence(1.2f);
             Rng rng(hashString(n));
             for (int i = 0; i < 200; ++i)
                 noiseBurst(a, rng.range(0, 0.8f), 0.02f, rng.range(0.2f, 0.7f), 0.005f, hashString(n) + i);
             tone(a, {.dur = 0.4f, .f0 = 90, .f1 = 50, .amp = 0.5f, .expDecay = true});
             fadeEdges(a, 0, 0.3f);
             return a;
         }},
        {"doorSlam",
         [](const std::string& n) {
             Audio a = silence(1.2f);
             noiseBurst(a, 0, 0.3f, 0.9f, 0.05f, hashString(n));
             // The noise is dulled before the thump joins it; the echo then repeats both together.
             lowpass(a, 1200);
             tone(a, {.dur = 0.5f, .f0 = 65, .f1 = 45, .amp = 0.9f, .expDecay = true});
             echo(a, 0.11f, 0.4f, 0.7f);
             return a;
         }},
        {"pen",
         [](const std::string& n) {
             // A nib scratching three quick strokes of a signature, then the cap clicking home.
             Audio a = silence(1.1f);
             Rng rng(hashString(n));
             for (size_t i = 0; i < static_cast<size_t>(0.75f * kRate); ++i) {
                 float t = static_cast<float>(i) / kRate;
                 float stroke = std::max(0.f, std::sin(kPi * t / 0.25f)) * (0.6f + 0.4f * std::sin(t * 53));
                 a.samples[i] = (rng.uniform() * 2 - 1) * 0.4f * stroke;
             }
             bandpass(a, 3200, 1.2f);
             // The cap click comes after the band-pass, which narrows the scratching alone. Its
             // seed is offset by 1 so that it does not reuse the scratch's noise.
             noiseBurst(a, 0.9f, 0.02f, 0.9f, 0.003f, hashString(n) + 1);
             tone(a, {.start = 0.9f, .dur = 0.04f, .f0 = 2600, .f1 = 1800, .amp = 0.4f, .expDecay = true});
             return a;
         }},
        {"bootUp",
         [](const std::string&) {
             Audio a = silence(1.6f);
             tone(
                 a,
                 {.dur = 1.0f, .f0 = 120, .f1 = 1800, .wave = Wave::saw, .amp = 0.2f, .attack = 0.1f, .release = 0.2f});
             // Just the rising sweep is filtered. The two beeps, a fourth apart, are added later
             // and keep their hard edges.
             lowpass(a, 3000);
             tone(a, {.start = 1.05f, .dur = 0.1f, .f0 = 1760, .wave = Wave::square, .amp = 0.15f, .release = 0.02f});
             tone(a, {.start = 1.25f, .dur = 0.14f, .f0 = 2349, .wave = Wave::square, .amp = 0.15f, .release = 0.03f});
             return a;
         }},
        // The television and its games: short chiptune pieces.
        {"tvBootup",
         [](const std::string&) {
             Audio a = silence(1.0f);
             tone(a, {.dur = 0.08f, .f0 = 60, .f1 = 40, .amp = 0.8f, .expDecay = true});
             tone(a, {.start = 0.05f, .dur = 0.9f, .f0 = 200, .f1 = 15700, .amp = 0.06f, .release = 0.4f});
             tone(a, {.start = 0.05f, .dur = 0.7f, .f0 = 60, .wave = Wave::saw, .amp = 0.1f, .release = 0.4f});
             lowpass(a, 9000);
             return a;
         }},
        {"tvJingle",
         [](const std::string&) {
             Audio a = silence(1.3f);
             // The 0 is a rest in the fourth slot. Six slots of 0.12 s end at 0.72 s, exactly
             // where the held top note below begins.
             notes(a, 0, 0.12f, {76, 79, 84, 0, 83, 84}, Wave::pulse25, 0.22f, 0.11f);
             notes(a, 0, 0.24f, {48, 55, 52, 60}, Wave::triangle, 0.35f, 0.22f);
             tone(a, {.start = 0.72f,
                      .dur = 0.5f,
                      .f0 = midiHz(88),
                      .wave = Wave::square,
                      .amp = 0.12f,
                      .release = 0.3f,
                      .vibrato = 0.01f});
             return a;
         }},
        {"tvSwitchOff",
         [](const std::string& n) {
             Audio a = silence(0.6f);
             tone(a, {.dur = 0.3f, .f0 = 15000, .f1 = 800, .amp = 0.1f, .expDecay = true});
             tone(a, {.dur = 0.2f, .f0 = 300, .f1 = 40, .wave = Wave::triangle, .amp = 0.5f, .expDecay = true});
             noiseBurst(a, 0.0f, 0.1f, 0.3f, 0.02f, hashString(n));
             return a;
         }},
        {"vegetable",
         [](const std::string&) {
             Audio a = silence(0.15f);
             tone(a, {.dur = 0.12f, .f0 = 500, .f1 = 1300, .wave = Wave::triangle, .amp = 0.5f, .expDecay = true});
             return a;
         }},
        {"kitchenJingle",
         [](const std::string&) {
             Audio a = silence(1.6f);
             // The melody moves in 0.1 s slots and the bass in 0.2 s slots, so nine notes and five
             // notes both start their last one at 0.8 s. The rest before it sets the ending apart.
             // zJingle and rJingle use the same layout.
             notes(a, 0, 0.1f, {72, 76, 79, 76, 81, 79, 84, 0, 84}, Wave::pulse25, 0.2f, 0.09f);
             notes(a, 0, 0.2f, {48, 55, 53, 55, 48}, Wave::triangle, 0.35f, 0.18f);
             return a;
         }},
        {"zBullet",
         [](const std::string&) {
             Audio a = silence(0.14f);
             tone(a, {.dur = 0.12f, .f0 = 1800, .f1 = 400, .wave = Wave::square, .amp = 0.25f, .expDecay = true});
             return a;
         }},
        {"zExplosion",
         [](const std::string& n) {
             // A floor of 200 keeps this short blast bright: the cutoff runs from 2700 Hz down to
             // about 324 Hz before the crush coarsens it.
             Audio a = explosionSound(0.5f, 200, hashString(n));
             crush(a, 8, 4);
             return a;
         }},
        {"zPowerup",
         [](const std::string&) {
             Audio a = silence(0.6f);
             notes(a, 0, 0.05f, {60, 64, 67, 72, 76, 79, 84, 88}, Wave::square, 0.18f, 0.06f);
             return a;
         }},
        {"zPowerdown",
         [](const std::string&) {
             Audio a = silence(0.6f);
             notes(a, 0, 0.06f, {84, 79, 76, 72, 67, 64, 60, 55}, Wave::square, 0.18f, 0.07f);
             return a;
         }},
        {"zUfo",
         [](const std::string&) {
             Audio a = silence(1.0f);
             // Both the 220 Hz tone and its 6 Hz wobble complete whole cycles in one second, so
             // the sound can repeat without a join.
             tone(a, {.dur = 1.0f,
                      .f0 = 220,
                      .wave = Wave::triangle,
                      .amp = 0.3f,
                      .attack = 0.001f,
                      .release = 0.001f,
                      .vibrato = 0.08f,
                      .vibratoHz = 6});
             return a;
         }},
        {"zJingle",
         [](const std::string&) {
             Audio a = silence(1.6f);
             notes(a, 0, 0.1f, {69, 72, 76, 81, 79, 76, 79, 0, 81}, Wave::square, 0.18f, 0.09f);
             notes(a, 0, 0.2f, {45, 52, 48, 52, 45}, Wave::triangle, 0.35f, 0.18f);
             return a;
         }},
        {"rPaddle",
         [](const std::string&) {
             Audio a = silence(0.09f);
             tone(a, {.dur = 0.07f, .f0 = 523, .wave = Wave::square, .amp = 0.22f, .release = 0.02f});
             return a;
         }},
        {"rCan",
         [](const std::string&) {
             Audio a = silence(0.25f);
             bell(a, 0, 1900, 0.2f, 0.35f);
             tone(a, {.dur = 0.05f, .f0 = 784, .wave = Wave::square, .amp = 0.15f, .expDecay = true});
             return a;
         }},
        {"rSpecial",
         [](const std::string&) {
             Audio a = silence(0.5f);
             notes(a, 0, 0.05f, {84, 88, 91, 96, 91, 96}, Wave::pulse25, 0.18f, 0.06f);
             return a;
         }},
        {"rFail",
         [](const std::string&) {
             Audio a = silence(0.6f);
             tone(a, {.dur = 0.55f, .f0 = 330, .f1 = 80, .wave = Wave::square, .amp = 0.25f, .release = 0.1f});
             return a;
         }},
        {"rJingle",
         [](const std::string&) {
             Audio a = silence(1.6f);
             notes(a, 0, 0.1f, {67, 71, 74, 79, 78, 74, 76, 0, 79}, Wave::pulse25, 0.2f, 0.09f);
             notes(a, 0, 0.2f, {43, 50, 47, 50, 43}, Wave::triangle, 0.35f, 0.18f);
             return a;
         }},
        {"rLevelUp",
         [](const std::string&) {
             Audio a = silence(1.1f);
             notes(a, 0, 0.09f, {72, 76, 79, 84, 0, 84, 88}, Wave::square, 0.18f, 0.1f);
             // The last note of the run is still sounding until 0.64 s when this higher one enters
             // at 0.6 s.
             tone(
                 a,
                 {.start = 0.6f, .dur = 0.45f, .f0 = midiHz(91), .wave = Wave::pulse25, .amp = 0.15f, .release = 0.3f});
             return a;
         }},
        {"kPot",
         [](const std::string&) {
             Audio a = silence(0.2f);
             bell(a, 0, 620, 0.18f, 0.4f);
             return a;
         }},
        {"kCheese",
         [](const std::string&) {
             Audio a = silence(0.45f);
             notes(a, 0, 0.06f, {84, 88, 91}, Wave::pulse25, 0.2f, 0.08f);
             bell(a, 0.15f, 2093, 0.3f, 0.3f);
             return a;
         }},
        {"kBomb",
         [](const std::string& n) {
             Audio a = explosionSound(0.8f, 150, hashString(n));
             crush(a, 10, 3);
             return a;
         }},
        {"kLevelUp",
         [](const std::string&) {
             Audio a = silence(1.1f);
             notes(a, 0, 0.1f, {67, 72, 76, 79, 0, 79, 84}, Wave::pulse25, 0.2f, 0.1f);
             notes(a, 0, 0.2f, {43, 48, 52, 55}, Wave::triangle, 0.3f, 0.18f);
             return a;
         }},
        {"kGameOver",
         [](const std::string&) {
             Audio a = silence(1.9f);
             // Four notes step down by semitones and end at 0.99 s. The long last note follows at
             // 1.0 s and sags one more semitone while it fades.
             notes(a, 0, 0.25f, {72, 71, 70, 69}, Wave::square, 0.2f, 0.24f);
             tone(a, {.start = 1.0f,
                      .dur = 0.85f,
                      .f0 = midiHz(60),
                      .f1 = midiHz(59),
                      .wave = Wave::square,
                      .amp = 0.2f,
                      .release = 0.4f,
                      .vibrato = 0.015f});
             lowpass(a, 4000);
             return a;
         }},
    };
    return table;
}

// Keywords a made-up sound name may contain, and the recipe that fits it.
const std::pair<const char*, const char*> kKeywords[] = {
    {"alarm", "alarm"},
    {"siren", "alarm"},
    {"explo", "explosion"},
    {"boom", "explosion"},
    {"blast", "explosion"},
    {"laser", "laserHit"},
    {"shot", "laserHit"},
    {"zap", "laserHit"},
    {"knock", "knock"},
    {"bell", "shopBell"},
    {"chime", "ping"},
    {"ping", "ping"},
    {"beep", "beep1"},
    {"click", "click"},
    {"error", "error"},
    {"static", "static"},
    {"radio", "transmission"},
    {"signal", "transmission"},
    {"hum", "hum"},
    {"engine", "hum"},
    {"drone", "hum"},
    {"rumble", "rumble"},
    {"quake", "rumble"},
    {"wind", "campWind"},
    {"ocean", "ocean"},
    {"wave", "ocean"},
    {"sea", "ocean"},
    {"water", "ocean"},
    {"heart", "heartbeat"},
    {"glitch", "glitch"},
    {"whoosh", "woosh"},
    {"woosh", "woosh"},
    {"door", "doorSlam"},
    {"slam", "doorSlam"},
    {"creak", "creak"},
    {"groan", "creak"},
    {"cough", "engineCough"},
    {"sputter", "engineCough"},
    {"bang", "engineBang"},
    {"backfire", "engineBang"},
    {"spark", "sparks"},
    {"crackl", "sparks"},
    {"shield", "shieldHum"},
    {"jingle", "jingle"},
    {"thruster", "thrusters"},
    {"drive", "thrusters"},
    {"roar", "thrusters"},
    {"tink", "tink"},
    {"glass", "tink"},
    {"drill", "drill"},
    {"grind", "drill"},
    {"pebble", "pebbleHits"},
    {"hail", "dustHit"},
    {"crowd", "bazaarCrowd"},
    {"market", "bazaarCrowd"},
    {"fanfare", "fanfare"},
    {"applau", "applause"},
    {"cheer", "applause"},
    {"laugh", "laughter"},
    {"drones", "drones"},
    {"buzz", "drones"},
    {"tracker", "trackerBeep"},
    {"tape", "tapeStart"},
    {"whirr", "dataHum"},
    {"copy", "dataHum"},
    {"splash", "splash"},
    {"shimmer", "shimmer"},
    {"airlock", "airlock"},
    {"hiss", "dustHiss"},
    {"lift", "liftOff"},
    {"boot", "bootUp"},
    {"sing", "visitorReply"},
    {"hum", "hum"},
    {"scoop", "ocean"},
    {"gulp", "ocean"},
    {"swell", "keyRise"},
    {"chord", "keySpeak"},
    {"voice", "lacieHum"},
    {"power", "powerDown"},
    {"light", "lightsOn"},
    {"coin", "kaching"},
    {"cash", "kaching"},
    {"unlock", "fileUnlock"},
    {"screen", "bigscreen"},
    {"flicker", "flicker"},
};

} // namespace

// True for a name in either table, which are the two places synthSound looks in.
bool knownRecipe(const std::string& r)
{
    return recipes().count(r) > 0 || shipRecipes().count(r) > 0;
}

// Picks a recipe for a sound without a usable one. A name that is itself a recipe wins at once and
// the note is not read. Otherwise the first keyword in table order decides, not the first in the
// text: "doorBell" gives shopBell, because "bell" stands above "door" in the table. A recipe named
// in kKeywords must exist in one of the two tables, since synthSound's lookup throws on an unknown
// one; "knock" and "engineCough" are not in this file's table and rely on shipRecipes().
std::string guessRecipe(const std::string& name, const std::string& note)
{
    if (knownRecipe(name))
        return name;
    // Keywords match at the start of a word ("ping" is not in "gulping"); a camel-case name is words too.
    std::string hay;
    // Each capital starts a new word, so "bigBang" becomes "big bang". A word in full capitals
    // falls apart into single letters and so matches no keyword. The casts to unsigned char are
    // needed because the character functions are undefined for negative values.
    for (char c : name + " " + note) {
        if (std::isupper(static_cast<unsigned char>(c)))
            hay += ' ';
        hay += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The inner loop goes on past matches inside a word until it finds one that starts a word.
    // Just the start is tested, so "explo" catches "explosion"; a digit or a hyphen before the
    // word counts as a boundary.
    for (const auto& [word, recipe] : kKeywords)
        for (size_t at = hay.find(word); at != std::string::npos; at = hay.find(word, at + 1))
            if (at == 0 || !std::isalpha(static_cast<unsigned char>(hay[at - 1])))
                return recipe;
    return "blip";
}

// Makes one finished sound. The given recipe is used if it is known; otherwise one is guessed from
// the name and the note in `args`. The sound's name, not the recipe's, seeds the randomness, so
// several sounds can share a recipe without being identical.
Audio synthSound(const std::string& recipe, const std::string& name, const nlohmann::json& args)
{
    // `args` is read just when a guess is needed; at that point it must be a JSON object, because
    // value() throws on other types.
    std::string r = knownRecipe(recipe) ? recipe : guessRecipe(name, args.value("note", ""));
    auto ship = shipRecipes().find(r);
    // The ship table is asked first, so its entry wins if both tables hold the name. Its recipes
    // take the hash of the name, while those above take the name itself.
    Audio a = ship != shipRecipes().end() ? ship->second(hashString(name)) : recipes().at(r)(name);
    // Silence has no peak to scale up, so it is left out.
    if (r != "silence")
        normalize(a, 0.8f);
    return a;
}

// Voice blips: each set has a pitch, a timbre and a mouth (formant); radio sets go through a
// narrow band with hiss, so a speaker on the big screen sounds far away.
namespace {

// The table below fills these fields by position, so their order matters. A style with a glide
// must also spell out `radio`, which stands before it.
struct VoiceStyle
{
    float midi; // base pitch
    Wave wave;
    float formant; // band-pass centre, Hz
    float length;  // seconds
    bool radio = false;
    float glide = 0; // pitch bend over the blip, in semitones
};

// Finds the style of a voice set, where the ending "Radio" means the same speaker over a radio:
// "einRadio" is ein's style with the flag set. A set without a style gets a triangle voice with a
// pitch from 60 to 77 taken from its name, so it stays the same from run to run.
VoiceStyle voiceStyle(const std::string& set)
{
    static const std::map<std::string, VoiceStyle> styles = {
        {"ein", {64, Wave::triangle, 1400, 0.06f}},
        {"rosie", {72, Wave::pulse25, 2000, 0.05f}},
        {"sarge", {52, Wave::square, 900, 0.06f}},
        {"lacie", {76, Wave::sine, 2400, 0.055f}},
        {"null", {60, Wave::square, 1200, 0.045f, false, -2}},
        {"kaching", {67, Wave::saw, 1800, 0.05f, false, 3}},
        {"sabish", {79, Wave::sine, 2600, 0.05f}},
        {"rez", {57, Wave::saw, 1100, 0.06f}},
        {"human", {58, Wave::triangle, 1000, 0.06f}},
        {"girl", {77, Wave::triangle, 2200, 0.055f}},
        {"artifact", {84, Wave::sine, 3000, 0.09f, false, 0.5f}},
        {"bara", {45, Wave::saw, 700, 0.07f}},
        {"nano", {91, Wave::pulse25, 3500, 0.03f}},
        {"radio", {62, Wave::square, 1500, 0.05f, true}},
        {"god", {40, Wave::sine, 500, 0.12f, false, -1}},
        {"hand", {48, Wave::saw, 800, 0.08f, false, -1}},
        {"junker", {55, Wave::square, 1300, 0.035f}},
        {"mahobi", {36, Wave::triangle, 400, 0.14f}},
        {"wagoo", {53, Wave::triangle, 800, 0.07f, false, 2}},
        {"xazanda", {86, Wave::sine, 2800, 0.07f, false, 5}},
        {"yooski", {74, Wave::pulse25, 2200, 0.04f, false, 2}},
    };
    std::string base = set;
    bool radio = false;
    // The size test keeps the bare word "Radio" from being cut down to an empty name.
    if (base.size() > 5 && base.compare(base.size() - 5, 5, "Radio") == 0) {
        base = base.substr(0, base.size() - 5);
        radio = true;
    }
    auto it = styles.find(base);
    // The hash covers the full set name, ending included, so an unlisted speaker and its radio
    // twin can differ in pitch.
    VoiceStyle s = it != styles.end()
                       ? it->second
                       : VoiceStyle{60 + static_cast<float>(hashString(set) % 18), Wave::triangle, 1500, 0.055f};
    // The flag is set by the ending or by the style, so the "radio" set needs no ending.
    s.radio = s.radio || radio;
    return s;
}

} // namespace

// Builds syllable `n` of a voice set, counted from 1: a main tone, a weak overtone and a copy
// filtered around the mouth's resonance, then the radio treatment if the style asks for it.
Audio voiceBlip(const std::string& set, int n)
{
    VoiceStyle s = voiceStyle(set);
    // Eight syllables around the base pitch: a pentatonic spread, so random picks sound like speech.
    static const float kSteps[8] = {0, 2, 4, 7, -3, 9, 5, -1};
    // For ein, syllable 3 adds 4 to 64 and gives 68. The mask wraps the index, so 9 has the pitch
    // of 1 again, and it keeps 0 or a negative `n` inside the array.
    float midi = s.midi + kSteps[(n - 1) & 7];
    // The extra 20 ms after the tones give the filters room to ring out.
    Audio a = silence(s.length + 0.02f);
    // With a glide the pitch bends over the blip: null's first syllable slides from MIDI 60 to 58,
    // about 262 to 233 Hz. Without one, the end frequency passed is 0.
    tone(a, {.dur = s.length,
             .f0 = midiHz(midi),
             .f1 = s.glide != 0 ? midiHz(midi + s.glide) : 0,
             .wave = s.wave,
             .amp = 0.6f,
             .attack = 0.004f,
             .release = s.length * 0.5f});
    // The factor 2.01 puts the overtone slightly off the octave, 884.4 Hz above a 440 Hz tone, so
    // the two do not fuse completely. It keeps its pitch when the main tone glides.
    tone(a, {.dur = s.length,
             .f0 = midiHz(midi) * 2.01f,
             .wave = Wave::sine,
             .amp = 0.15f,
             .attack = 0.004f,
             .release = s.length * 0.5f});
    // The filter works on a copy so that some of the plain tone survives: 0.4 of it is mixed with
    // 1.2 of the filtered one. The centre moves up 40 Hz per syllable, so ein's third sits at 1520
    // Hz and the vowel changes along with the pitch.
    Audio formant = a;
    bandpass(formant, s.formant + n * 40, 1.5f);
    for (size_t i = 0; i < a.samples.size(); ++i)
        a.samples[i] = a.samples[i] * 0.4f + formant.samples[i] * 1.2f;
    if (s.radio) {
        // Adding `n` to the seed gives each syllable its own hiss. The hiss goes in before the
        // band-pass so that voice and noise pass through the same narrow band; the crush roughens
        // them last.
        Rng rng(hashString(set) + n);
        for (float& v : a.samples)
            v += (rng.uniform() * 2 - 1) * 0.05f;
        bandpass(a, 1700, 1.1f);
        crush(a, 24, 2);
    }
    // Brings the voices to 0.7, a little under the 0.8 that synthSound uses for the effects.
    normalize(a, 0.7f);
    return a;
}

} // namespace assetgen
