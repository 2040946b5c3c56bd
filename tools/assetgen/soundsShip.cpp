// The ship's own sounds: its hum, its engine, the fuel intake, a knock on the hull, a cough of the old
// drive, and the Visitor's hum that comes through the hull in s1e2; and a few sounds the later seasons name
// that no keyword guess fits (the drill count under a jingle, the long-range ping, the swarm's chorus, the bin and
// the drawer going over, the pup's chirp). Loops are rendered over two periods
// of strictly periodic parts (whole cycles, repeated noise) and the second period kept, so every filter has settled and
// the loop point is seamless.

#include "soundsShip.hpp"
#include "audio.hpp"
#include "dsp.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

using namespace dsp;

namespace {

float at(float t, float period)
{
    return t - period * std::floor(t / period);
}

// Noise that repeats every `frames` samples.
std::vector<float> loopNoise(size_t frames, uint64_t seed)
{
    Rng rng(seed);
    std::vector<float> n(frames);
    for (float& v : n)
        v = rng.uniform() * 2 - 1;
    return n;
}

// A two-pole resonant low-pass (state variable), cutoff and resonance per sample.
struct Svf
{
    float low = 0, band = 0;
    float operator()(float x, float hz, float q)
    {
        float f = 2 * std::sin(kPi * std::min(hz, kRate / 6.f) / kRate);
        low += f * band;
        float high = x - low - band / q;
        band += f * high;
        return low;
    }
    float bandOut(float x, float hz, float q)
    {
        (*this)(x, hz, q);
        return band;
    }
};

// Keeps the second of two periods.
Audio secondPeriod(const Audio& twice)
{
    Audio a;
    a.channels = twice.channels;
    size_t half = twice.frames() / 2;
    a.samples.assign(twice.samples.begin() + static_cast<long>(half * twice.channels), twice.samples.end());
    return a;
}

// A struck resonance: a decaying sine.
void mode(Audio& a, float start, float hz, float amp, float decay, float phase = 0)
{
    size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(decay * 7 * kRate);
    for (size_t i = 0; i < n && s0 + i < a.frames(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = std::exp(-t / decay) * std::min(1.f, t / 0.0008f);
        a.samples[(s0 + i) * a.channels] += amp * env * std::sin(2 * kPi * hz * t + phase);
    }
}

void burst(Audio& a, float start, float dur, float amp, float decay, uint64_t seed, float lowHz = 0)
{
    Rng rng(seed);
    size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
    float y = 0, k = lowHz > 0 ? 1 - std::exp(-2 * kPi * lowHz / kRate) : 1;
    for (size_t i = 0; i < n && s0 + i < a.frames(); ++i) {
        float t = static_cast<float>(i) / kRate;
        y += k * ((rng.uniform() * 2 - 1) - y);
        a.samples[(s0 + i) * a.channels] += y * amp * std::exp(-t / decay) * std::min(1.f, t / 0.002f);
    }
}

// The ship at rest: a low drone of the life-support plant, its filter opening and closing over half a
// minute, with a breath of air in the ducts. Nothing in it ticks or pulses, so it sits under a whole scene.
Audio shipHum(uint64_t seed)
{
    const float period = 24;
    const size_t frames = static_cast<size_t>(period * kRate);
    Audio a = silence(period * 2);
    std::vector<float> air = loopNoise(frames, seed);
    Svf drone, duct;
    float airLow = 0;
    for (size_t i = 0; i < a.frames(); ++i) {
        float t = static_cast<float>(i) / kRate, p = at(t, period);
        float v = 0;
        // 48 Hz and its harmonics, each drifting in level on its own slow cycle (whole cycles per period).
        for (int k = 1; k <= 9; ++k) {
            float drift = 0.75f + 0.25f * std::sin(2 * kPi * p * (k % 3 + 1) / period + k);
            v += std::sin(2 * kPi * 48.f * k * p + k * 0.7f) * drift / std::pow(static_cast<float>(k), 1.1f);
        }
        float cutoff = 130 + 330 * std::pow(0.5f + 0.5f * std::sin(2 * kPi * p / period), 2.f) +
                       50 * std::sin(2 * kPi * p * 3 / period + 1.3f);
        float hum = drone(v, cutoff, 1.6f);
        float n = air[i % frames];
        airLow += 0.02f * (n - airLow);
        float breath = 0.55f + 0.45f * std::sin(2 * kPi * p * 2 / period + 0.4f);
        float whisper = duct.bandOut(n, 420 + 120 * std::sin(2 * kPi * p / period), 0.9f);
        a.samples[i] = hum * 0.5f + airLow * 0.9f * breath + whisper * 0.06f * breath;
    }
    return secondPeriod(a);
}

// The Visitor's hum, heard through the hull: a slow voice-like tone that rises, rises and falls (the three
// notes Lacie keeps humming), doubled a fifth up with a slow beat, sung into the hull's own resonances.
Audio visitorHum(uint64_t seed)
{
    const float period = 16;
    Audio a = silence(period * 2);
    // The contour over one period, in semitones over G2: rise to B2, rise to D3, fall home, rest.
    auto contour = [](float p) {
        auto glide = [](float from, float to, float x) { return from + (to - from) * 0.5f * (1 - std::cos(kPi * x)); };
        if (p < 3)
            return glide(0, 4, p / 3);
        if (p < 4.5f)
            return 4.f;
        if (p < 7)
            return glide(4, 7, (p - 4.5f) / 2.5f);
        if (p < 9)
            return 7.f;
        if (p < 12.5f)
            return glide(7, 0, (p - 9) / 3.5f);
        return 0.f;
    };
    // Tune the base so one period holds whole cycles: then the tone itself repeats exactly.
    double cycles = 0;
    for (int i = 0; i < static_cast<int>(period * 1000); ++i)
        cycles += 98.0 * std::pow(2.0, contour(i / 1000.f) / 12) / 1000;
    const double base = 98.0 * std::round(cycles) / cycles;
    std::vector<float> breath = loopNoise(static_cast<size_t>(period * kRate), seed);
    double phase = 0, phase5 = 0;
    Svf f1, f2, f3, hull1, hull2, hull3, hull4;
    for (size_t i = 0; i < a.frames(); ++i) {
        float t = static_cast<float>(i) / kRate, p = at(t, period);
        float vib = 1 + 0.004f * std::sin(2 * kPi * 4.5f * p) * (0.5f + 0.5f * std::sin(2 * kPi * p / period));
        double hz = base * std::pow(2.0, contour(p) / 12) * vib;
        phase += hz / kRate;
        phase5 += hz * 1.5 * (1 + 0.75 / (hz * 1.5) * std::sin(2 * kPi * p / period)) / kRate; // beats slowly
        float src = 0, src5 = 0;
        for (int k = 1; k <= 16; ++k) {
            float g = 1 / std::pow(static_cast<float>(k), 1.3f);
            src += g * static_cast<float>(std::sin(2 * kPi * k * phase));
            if (k <= 6)
                src5 += g * static_cast<float>(std::sin(2 * kPi * k * phase5));
        }
        src += breath[i % breath.size()] * 0.05f;
        // A closed-mouth vowel: formants near 280 and 850 Hz, a little 2.4 kHz edge.
        float voice =
            f1.bandOut(src, 280, 3) * 1.0f + f2.bandOut(src, 850, 5) * 0.45f + f3.bandOut(src, 2400, 8) * 0.1f;
        voice += src5 * 0.12f * (0.5f + 0.5f * std::sin(2 * kPi * p * 2 / period));
        // The hull rings along: plate modes excited by the voice.
        float hull = hull1.bandOut(voice, 212, 18) + hull2.bandOut(voice, 337, 22) + hull3.bandOut(voice, 563, 25) +
                     hull4.bandOut(voice, 781, 25);
        float swell = 0.7f + 0.3f * std::sin(2 * kPi * p / period - 1.2f);
        a.samples[i] = (voice * 0.6f + hull * 0.5f) * swell;
    }
    lowpass(a, 1800);
    return secondPeriod(a);
}

// A healthy engine idling: a warm thrum of firing pulses, the coolant pump's small wobble in it, and the
// drive's low sung note.
Audio engineHum(uint64_t seed)
{
    const float period = 8;
    Audio a = silence(period * 2);
    std::vector<float> grit = loopNoise(static_cast<size_t>(period * kRate), seed);
    Svf body, grime;
    for (size_t i = 0; i < a.frames(); ++i) {
        float t = static_cast<float>(i) / kRate, p = at(t, period);
        float wobble = std::sin(2 * kPi * 1.5f * p);
        float fire = 0;
        for (int k = 1; k <= 12; ++k)
            fire += std::sin(2 * kPi * 36.f * k * p + 0.003f * k * 36 * wobble) / k;
        float pulse = body(fire, 380 + 60 * wobble, 2.2f) * (0.85f + 0.15f * wobble);
        float sung = std::sin(2 * kPi * 110.f * p + 0.4f * std::sin(2 * kPi * 0.5f * p)) * 0.12f +
                     std::sin(2 * kPi * 220.f * p) * 0.04f;
        float rasp = grime.bandOut(grit[i % grit.size()], 900, 1.2f) * 0.04f * (0.6f + 0.4f * wobble);
        a.samples[i] = pulse * 0.6f + sung + rasp;
    }
    return secondPeriod(a);
}

// The fuel intake drinking sea water: a pump heaving twice a second, water rushing in the pipe, and gulps
// of bubbles at uneven times, rising in pitch as bubbles do.
Audio fuelIntake(uint64_t seed)
{
    const float period = 6;
    Audio twice = silence(period * 2);
    Rng rng(seed);
    std::vector<float> rush = loopNoise(static_cast<size_t>(period * kRate), seed + 1);
    Svf pipe;
    for (size_t i = 0; i < twice.frames(); ++i) {
        float t = static_cast<float>(i) / kRate, p = at(t, period);
        float heave = 0.5f + 0.5f * std::sin(2 * kPi * 2 * p);
        float water = pipe.bandOut(rush[i % rush.size()], 520 + 260 * heave, 1.1f);
        float thump = std::sin(2 * kPi * 52 * p) * std::pow(heave, 6.f);
        twice.samples[i] = water * 0.35f * (0.4f + 0.6f * heave) + thump * 0.35f;
    }
    // Gulps: a low swallow and a few bubbles each, placed in both periods so the second is whole.
    for (int g = 0; g < 16; ++g) {
        float when = rng.range(0, period), size = rng.range(0.5f, 1.f);
        int bubbles = rng.integer(2, 5);
        std::vector<std::pair<float, float>> pops;
        for (int b = 0; b < bubbles; ++b)
            pops.push_back({rng.range(0, 0.12f), rng.range(260, 620)});
        for (float copy : {0.f, period}) {
            float t0 = when + copy;
            burst(twice, t0, 0.22f, 0.5f * size, 0.07f, seed + g * 7, 180);
            for (const auto& [dt, hz] : pops) {
                size_t s0 = static_cast<size_t>((t0 + dt) * kRate);
                double ph = 0;
                for (size_t i = 0; i < static_cast<size_t>(0.06f * kRate) && s0 + i < twice.frames(); ++i) {
                    float t = static_cast<float>(i) / kRate;
                    ph += hz * (1 + 6 * t) / kRate;
                    twice.samples[s0 + i] +=
                        0.3f * size * std::exp(-t / 0.018f) * static_cast<float>(std::sin(2 * kPi * ph));
                }
            }
        }
    }
    return secondPeriod(twice);
}

// An old drive failing to catch: the starter grinding, coughs that come unevenly and unequal (each its
// own pitch, weight and length), a spit of sputter, and a wheeze as it gives up.
Audio engineCough(uint64_t seed)
{
    Audio a = silence(1.9f);
    Rng rng(seed);
    // The starter: a whine under a compression rhythm that slows as the battery sags.
    {
        Svf f;
        double ph = 0, crank = 0;
        for (size_t i = 0; i < static_cast<size_t>(0.55f * kRate); ++i) {
            float t = static_cast<float>(i) / kRate;
            ph += (170 + 60 * t) / kRate;
            crank += (9.5f - 4 * t) / kRate;
            float stroke = std::pow(0.5f + 0.5f * static_cast<float>(std::sin(2 * kPi * crank)), 3.f);
            float saw = static_cast<float>(2 * (ph - std::floor(ph)) - 1);
            a.samples[i] += f(saw, 900, 1.2f) * 0.25f * stroke * std::min(1.f, t / 0.03f) * (1 - t / 0.6f);
        }
    }
    struct Cough
    {
        float at, weight, pitch, length;
    };
    const Cough coughs[] = {
        {0.38f, 0.6f, 64, 0.10f}, {0.63f, 1.0f, 52, 0.16f}, {0.79f, 0.45f, 71, 0.07f}, {1.12f, 0.85f, 47, 0.20f}};
    for (int c = 0; c < 4; ++c) {
        const Cough& k = coughs[c];
        float at = k.at + rng.range(-0.02f, 0.02f);
        tone(a, {.start = at,
                 .dur = k.length * 2,
                 .f0 = k.pitch * 1.4f,
                 .f1 = k.pitch * 0.7f,
                 .amp = 0.9f * k.weight,
                 .attack = 0.003f,
                 .expDecay = true});
        burst(a, at, k.length * 3, 0.9f * k.weight, k.length * 0.6f, seed + c, 900 + c * 250);
        burst(a, at + 0.004f, 0.02f, 0.5f * k.weight, 0.004f, seed + 10 + c); // the crack of the cylinder
    }
    // Sputter: small uneven pops, fading.
    float t = 1.36f;
    for (int s = 0; s < 7; ++s) {
        float w = 0.5f * (1 - s / 8.f) * rng.range(0.5f, 1.f);
        burst(a, t, 0.05f, w, 0.012f, seed + 20 + s, 1400);
        tone(a, {.start = t, .dur = 0.05f, .f0 = rng.range(60, 90), .amp = w * 0.6f, .expDecay = true});
        t += rng.range(0.025f, 0.07f);
    }
    // The wheeze: breath through a narrowing throat.
    {
        Svf f;
        Rng n(seed + 40);
        size_t s0 = static_cast<size_t>(1.25f * kRate);
        for (size_t i = 0; s0 + i < a.frames(); ++i) {
            float u = static_cast<float>(i) / (a.frames() - s0);
            float v = f.bandOut(n.uniform() * 2 - 1, 1700 - 1000 * u, 4);
            a.samples[s0 + i] += v * 0.35f * std::sin(kPi * u);
        }
    }
    Svf body;
    for (float& s : a.samples)
        s = s * 0.7f + body.bandOut(s, 180, 1.5f) * 0.6f; // the engine block's boom
    fadeEdges(a, 0.002f, 0.15f);
    return a;
}

// One slow, heavy knock on the hull from outside: the knuckle's crack, the thud of the plate and its ringing
// modes, then the same knock coming back from the ship's inner walls.
Audio hullKnock(uint64_t seed)
{
    Audio a = silence(1.35f);
    Rng rng(seed);
    burst(a, 0, 0.012f, 0.7f, 0.0025f, seed);
    bandpass(a, 2600, 1.4f);
    tone(a, {.dur = 0.22f, .f0 = 68, .f1 = 46, .amp = 0.9f, .attack = 0.001f, .expDecay = true});
    const float modes[][3] = {{118, 0.5f, 0.42f},  {191, 0.42f, 0.33f}, {263, 0.3f, 0.26f}, {347, 0.22f, 0.2f},
                              {462, 0.16f, 0.14f}, {611, 0.1f, 0.1f},   {797, 0.06f, 0.07f}};
    for (const auto& m : modes)
        mode(a, 0, m[0] * rng.range(0.99f, 1.01f), m[1], m[2], rng.range(0, 2 * kPi));
    // Inside the ship: three reflections, each darker and later.
    Audio dry = a;
    const float taps[][2] = {{0.071f, 0.32f}, {0.133f, 0.22f}, {0.204f, 0.14f}};
    for (const auto& tap : taps) {
        Audio echoOf = dry;
        lowpass(echoOf, 900);
        size_t d = static_cast<size_t>(tap[0] * kRate);
        for (size_t i = 0; i + d < a.frames(); ++i)
            a.samples[i + d] += echoOf.samples[i] * tap[1];
    }
    echo(a, 0.29f, 0.35f, 0.5f);
    fadeEdges(a, 0, 0.25f);
    return a;
}

// A drum heard through the deck: a kick with a short skin slap, all under 400 Hz.
void mutedBeat(Audio& a, float at, float weight, float length, uint64_t seed)
{
    Audio beat = silence(length + 0.1f);
    tone(beat, {.dur = length, .f0 = 95, .f1 = 42, .amp = weight, .attack = 0.002f, .expDecay = true});
    burst(beat, 0, 0.05f, 0.4f * weight, 0.015f, seed, 800);
    Svf deck;
    size_t s0 = static_cast<size_t>(at * kRate);
    for (size_t i = 0; i < beat.frames() && s0 + i < a.frames(); ++i)
        a.samples[s0 + i] += deck(beat.samples[i], 400, 0.7f);
}

// Four muffled drumbeats under a bright little jingle, the first heavy and long: a drill count.
Audio fourBeat(uint64_t seed)
{
    Audio a = silence(2.3f);
    const float weights[] = {1.f, 0.6f, 0.6f, 0.65f}, lengths[] = {0.6f, 0.25f, 0.25f, 0.3f};
    for (int i = 0; i < 4; ++i)
        mutedBeat(a, i * 0.45f, weights[i], lengths[i], seed + i);
    const float melody[] = {76, 79, 84, 83, 84};
    for (int i = 0; i < 5; ++i)
        tone(a, {.start = 0.1f + i * 0.3f,
                 .dur = i == 4 ? 0.6f : 0.22f,
                 .f0 = midiHz(melody[i]),
                 .wave = Wave::pulse25,
                 .amp = 0.1f,
                 .release = 0.08f});
    return a;
}

// The same four beats, a gap, and a fifth single soft one.
Audio fiveBeat(uint64_t seed)
{
    Audio a = silence(3.2f);
    const float weights[] = {1.f, 0.6f, 0.6f, 0.65f};
    for (int i = 0; i < 4; ++i)
        mutedBeat(a, i * 0.45f, weights[i], i == 0 ? 0.6f : 0.25f, seed + i);
    mutedBeat(a, 2.6f, 0.35f, 0.3f, seed + 9);
    return a;
}

// A long-range sensor ping: a deep, slow sonar tone and its echoes coming back darker.
Audio longRange(uint64_t)
{
    Audio a = silence(3.4f);
    tone(a, {.dur = 1.6f, .f0 = 330, .amp = 0.6f, .attack = 0.03f, .expDecay = true});
    tone(a, {.dur = 1.6f, .f0 = 660, .amp = 0.12f, .attack = 0.03f, .expDecay = true});
    Audio dry = a;
    lowpass(dry, 700);
    for (const auto& [delay, gain] : {std::pair{0.7f, 0.35f}, std::pair{1.4f, 0.15f}}) {
        size_t d = static_cast<size_t>(delay * kRate);
        for (size_t i = 0; i + d < a.frames(); ++i)
            a.samples[i + d] += dry.samples[i] * gain;
    }
    fadeEdges(a, 0, 0.4f);
    return a;
}

// ---------------------------------------------------------------------------------------------------------
// Sounds the scenes name for one moment each: the swarm's chorus, the bin and the drawer going over, the pup's
// chirp, and the rest a writer described that no keyword fits.

// A small metal thing landing: a cluster of high inharmonic modes, bright and short.
void clink(Audio& a, float start, float hz, float amp, float decay)
{
    for (float ratio : {1.f, 2.76f, 5.4f})
        mode(a, start, hz * ratio, amp / ratio, decay / std::sqrt(ratio));
}

// The nano swarm aboard: thousands of tiny voices humming one soft bright chord, heard through a bulkhead;
// the chord's voices swell and fade on their own slow cycles, and small tinkling clicks come and go.
Audio swarmHum(uint64_t seed)
{
    const float period = 12;
    Audio a = silence(period * 2);
    Rng rng(seed);
    struct Voice
    {
        float hz, depth, rate, phase, vibrato; // vibrato: whole cycles a period, a little over 5 a second
    };
    std::vector<Voice> voices;
    const float chord[] = {440, 554.37f, 659.26f, 880, 1108.7f};
    for (int v = 0; v < 40; ++v) {
        float hz = chord[v % 5] * (1 + rng.range(-0.006f, 0.006f));
        hz = std::round(hz * period) / period; // whole cycles in a period, so the loop closes
        voices.push_back({hz, rng.range(0.3f, 0.9f), static_cast<float>(rng.integer(1, 3)), rng.range(0, 2 * kPi),
                          static_cast<float>(rng.integer(56, 70))});
    }
    const size_t frames = static_cast<size_t>(period * kRate);
    std::vector<float> breath = loopNoise(frames, seed + 1);
    Svf aah, ooh;
    for (size_t i = 0; i < a.frames(); ++i) {
        float t = static_cast<float>(i) / kRate, p = at(t, period);
        float v = 0;
        for (const auto& voice : voices) {
            float swell = 1 - voice.depth * (0.5f + 0.5f * std::sin(2 * kPi * voice.rate * p / period + voice.phase));
            float wobble = 0.0025f * voice.hz / (voice.vibrato / period) *
                           std::sin(2 * kPi * voice.vibrato * p / period + voice.phase);
            float ph = 2 * kPi * voice.hz * p + voice.phase + wobble;
            v += swell * (std::sin(ph) + 0.3f * std::sin(2 * ph) + 0.1f * std::sin(3 * ph));
        }
        // the breath of so many singers: noise through an 'ah' and an 'oo'
        float b = breath[i % frames];
        v = v / 40 + (aah.bandOut(b, 900, 4) + ooh.bandOut(b, 350, 4)) * 0.05f;
        a.samples[i] = v;
    }
    lowpass(a, 1400); // the wall between
    // The clicks: the same ones in both periods, so the kept period loops.
    std::vector<std::pair<float, float>> ticks;
    for (int k = 0; k < 70; ++k)
        ticks.push_back({rng.range(0, period - 0.2f), rng.range(2800, 6200)});
    for (int rep = 0; rep < 2; ++rep)
        for (auto [when, hz] : ticks)
            mode(a, rep * period + when, hz, 0.02f, 0.012f);
    return secondPeriod(a);
}

// A big metal bin toppling: a scrape as it tips, the clang as it lands, two smaller bounces as it rolls on
// its rim, and the coins it held spilling and rolling, one spinning down to rest.
Audio binCrash(uint64_t seed)
{
    Audio a = silence(2.8f);
    Rng rng(seed);
    burst(a, 0, 0.22f, 0.25f, 0.12f, seed, 1800); // the tip: foot scraping the floor
    auto clang = [&](float when, float amp) {
        for (auto [hz, decay] : {std::pair{176.f, 0.5f}, {419, 0.4f}, {702, 0.33f}, {1051, 0.25f}, {1634, 0.18f}})
            mode(a, when, hz * rng.range(0.98f, 1.02f), amp / std::sqrt(hz / 176), decay);
        mode(a, when, 70, amp * 0.8f, 0.08f); // the floor's thud
        burst(a, when, 0.05f, amp * 0.7f, 0.015f, seed + static_cast<uint64_t>(when * 1000));
    };
    clang(0.22f, 0.7f);
    clang(0.52f, 0.35f);
    clang(0.71f, 0.18f);
    for (float t = 0.8f, step = 0.11f; t < 1.6f; t += step, step *= 0.9f) // the rim rattling as it settles
        clang(t, 0.05f * (1.6f - t));
    for (int k = 0; k < 26; ++k) // coins landing
        clink(a, rng.range(0.25f, 1.4f), rng.range(2600, 4200), rng.range(0.04f, 0.1f), 0.05f);
    for (float t = 1.2f, gap = 0.09f; gap > 0.012f && t < 2.6f; t += gap, gap *= 0.88f) // one coin spinning down
        clink(a, t, 3300 + (0.09f - gap) * 6000, 0.05f, 0.02f);
    return a;
}

// A drawer of cutlery crashing open: the runners' rattle, the drawer hitting its stop, then forks and spoons
// spilling over the lip and ringing on a metal floor, thick at first, then the last few.
Audio cutleryDrawer(uint64_t seed)
{
    Audio a = silence(2.4f);
    Rng rng(seed);
    for (float t = 0; t < 0.22f; t += rng.range(0.012f, 0.025f)) // the runners, faster as it flies out
        clink(a, t, rng.range(1800, 2600), 0.06f, 0.02f);
    burst(a, 0, 0.24f, 0.12f, 0.2f, seed, 2500);
    mode(a, 0.24f, 130, 0.6f, 0.07f); // the stop
    mode(a, 0.24f, 310, 0.3f, 0.05f);
    for (int k = 0; k < 70; ++k) {
        float t = 0.26f + 1.6f * std::pow(rng.uniform(), 1.8f);
        clink(a, t, rng.range(2200, 5200), rng.range(0.04f, 0.1f), rng.range(0.03f, 0.08f));
        if (rng.chance(0.25f)) // landing on the deck: its plate rings a little under the cutlery
            for (float hz : {520.f, 870.f})
                mode(a, t, hz * rng.range(0.97f, 1.03f), 0.04f, 0.12f);
    }
    return a;
}

// A void-whale pup's chirp: a small bright rising 'mip', a breath, and a second one higher, asking.
Audio pupChirp(uint64_t)
{
    Audio a = silence(0.7f);
    auto mip = [&](float start, float from, float to, float dur, float amp) {
        size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
        float phase = 0;
        for (size_t i = 0; i < n && s0 + i < a.frames(); ++i) {
            float x = static_cast<float>(i) / n;
            float hz = from * std::pow(to / from, x * x * (3 - 2 * x)) * (1 + 0.02f * std::sin(2 * kPi * 30 * x * dur));
            phase += hz / kRate;
            float env = std::sin(kPi * std::min(1.f, x * 1.4f)) * (x < 0.05f ? x / 0.05f : 1);
            float v = std::sin(2 * kPi * phase) + 0.35f * std::sin(4 * kPi * phase) + 0.12f * std::sin(6 * kPi * phase);
            a.samples[s0 + i] += amp * env * v;
        }
    };
    mip(0.02f, 620, 1500, 0.13f, 0.6f);
    mip(0.26f, 760, 2100, 0.16f, 0.55f);
    echo(a, 0.09f, 0.25f, 0.4f); // the hold's hollow, once
    return a;
}

// A tall stack of wrapped snacks toppling: the packets' crinkle as the stack leans, soft papery thumps as it
// hits, and packets skidding and crackling away.
Audio snackClatter(uint64_t seed)
{
    Audio a = silence(2.2f);
    Rng rng(seed);
    auto crinkle = [&](float start, float dur, float amp) {
        for (float t = start; t < start + dur; t += rng.range(0.004f, 0.02f))
            mode(a, t, rng.range(3000, 8000), amp * rng.range(0.3f, 1), 0.003f);
    };
    crinkle(0, 0.4f, 0.08f);
    for (int k = 0; k < 9; ++k) {
        float t = 0.4f + k * rng.range(0.05f, 0.12f);
        mode(a, t, rng.range(140, 220), 0.35f, 0.04f); // a box landing
        burst(a, t, 0.06f, 0.2f, 0.02f, seed + k, 3000);
        crinkle(t, 0.15f, 0.06f);
    }
    crinkle(1.1f, 0.9f, 0.04f);
    return a;
}

// A cheerful metallic crunch, like a fork bitten in half: two grinding bites, the snap, a tinkle of pieces.
Audio forkCrunch(uint64_t seed)
{
    Audio a = silence(1.f);
    Rng rng(seed);
    for (float bite : {0.f, 0.22f}) {
        for (float t = bite; t < bite + 0.1f; t += rng.range(0.003f, 0.008f))
            clink(a, t, rng.range(1500, 3800), 0.05f, 0.01f);
        burst(a, bite, 0.12f, 0.35f, 0.05f, seed + static_cast<uint64_t>(bite * 100), 2500);
    }
    clink(a, 0.34f, 2900, 0.4f, 0.09f); // the snap
    for (int k = 0; k < 5; ++k)
        clink(a, 0.45f + k * rng.range(0.04f, 0.09f), rng.range(3500, 5200), 0.08f, 0.05f);
    return a;
}

// A very deep rumble from under the sea floor: a swell of sub-bass noise, cracking once in the middle.
Audio deepRumble(uint64_t seed)
{
    Audio a = silence(4.5f);
    Rng rng(seed);
    float y1 = 0, y2 = 0;
    for (size_t i = 0; i < a.frames(); ++i) {
        float t = static_cast<float>(i) / kRate;
        y1 += 0.004f * ((rng.uniform() * 2 - 1) - y1);
        y2 += 0.004f * (y1 - y2);
        float env = std::sin(kPi * std::min(1.f, t / 4.5f)) * (0.8f + 0.2f * std::sin(2 * kPi * 0.7f * t));
        a.samples[i] = y2 * 40 * env + 0.2f * env * std::sin(2 * kPi * 31 * t);
    }
    burst(a, 2.1f, 0.4f, 0.25f, 0.15f, seed + 1, 220); // the crack
    return a;
}

// A ship's sliding door: a soft hiss of the seal letting go, the motor's short whirr, a muffled stop.
Audio doorSlide(uint64_t seed)
{
    Audio a = silence(0.9f);
    Rng rng(seed);
    Svf hiss;
    for (size_t i = 0; i < a.frames(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = std::min(1.f, t / 0.03f) * std::exp(-t / 0.25f);
        float whirr = t < 0.55f ? std::sin(2 * kPi * (110 + 90 * t) * t) * 0.15f * std::sin(kPi * t / 0.55f) : 0;
        a.samples[i] = hiss.bandOut(rng.uniform() * 2 - 1, 4200, 1.2f) * env * 0.5f + whirr;
    }
    mode(a, 0.56f, 95, 0.35f, 0.05f);
    mode(a, 0.56f, 240, 0.12f, 0.04f);
    return a;
}

// A dead ship's black box waking: faint electrical crackle, then a tired hum rising and wavering, not quite
// reaching its note.
Audio memoryWake(uint64_t seed)
{
    Audio a = silence(3.2f);
    Rng rng(seed);
    for (int k = 0; k < 40; ++k)
        burst(a, 0.1f + 2.8f * std::pow(rng.uniform(), 1.5f), 0.01f, rng.range(0.05f, 0.2f), 0.002f, seed + k, 5000);
    float phase = 0;
    Svf body;
    for (size_t i = 0; i < a.frames(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float rise = std::min(1.f, std::max(0.f, (t - 0.5f) / 2.2f));
        float hz = 55 + 80 * rise * rise + 3 * std::sin(2 * kPi * 0.8f * t);
        phase += hz / kRate;
        float saw = 2 * (phase - std::floor(phase)) - 1;
        a.samples[i] += body(saw, 300 + 900 * rise, 1.5f) * 0.4f * rise * (t > 3 ? (3.2f - t) / 0.2f : 1);
    }
    return a;
}

// The Sparrow's beacon: a lonely clean beep every four seconds, thin and far, with soft static between.
Audio sparrowBeacon(uint64_t seed)
{
    const float period = 8;
    const size_t frames = static_cast<size_t>(period * kRate);
    Audio a = silence(period * 2);
    std::vector<float> hiss = loopNoise(frames, seed);
    Svf band;
    for (size_t i = 0; i < a.frames(); ++i) {
        float t = static_cast<float>(i) / kRate, p = at(t, 4);
        float beep = p < 0.22f
                         ? std::sin(2 * kPi * 1568 * p) * std::min(1.f, p / 0.01f) * std::min(1.f, (0.22f - p) / 0.03f)
                         : 0;
        float staticBed = band.bandOut(hiss[i % frames], 1900, 0.8f);
        a.samples[i] = beep * 0.5f + staticBed * 0.025f;
    }
    echo(a, 0.3f, 0.3f, 0.5f); // far away: it comes back once off something
    return secondPeriod(a);
}

// Something small skittering through a metal duct: quick claw taps in bursts, the duct ringing hollow with
// each, and at the end one small hollow clonk.
Audio ventScuttle(uint64_t seed)
{
    Audio a = silence(1.8f);
    Rng rng(seed);
    float t = 0.02f;
    for (int run = 0; run < 3; ++run) {
        for (int k = 0; k < 9; ++k, t += rng.range(0.025f, 0.05f)) {
            mode(a, t, rng.range(2000, 3200), 0.12f, 0.006f);
            mode(a, t, 430, 0.06f, 0.022f); // the duct's hollow
            mode(a, t, 960, 0.03f, 0.018f);
        }
        t += rng.range(0.1f, 0.2f);
    }
    mode(a, t + 0.05f, 260, 0.5f, 0.12f);
    mode(a, t + 0.05f, 610, 0.25f, 0.09f);
    return a;
}

// Void-whales singing far off: vast slow groans under high calls that sweep up and fall, the whole song
// wide with the distance.
Audio whaleSong(uint64_t seed)
{
    const float period = 20;
    Audio a = silence(period * 2);
    Rng rng(seed);
    struct Call
    {
        float start, dur, from, peak, to;
        bool groan;
    };
    std::vector<Call> calls = {{0.5f, 5, 48, 62, 40, true},
                               {4, 2.5f, 420, 1150, 600, false},
                               {8.5f, 6, 55, 70, 44, true},
                               {11, 3, 520, 1300, 480, false},
                               {15.5f, 1.8f, 700, 980, 820, false}};
    for (int rep = 0; rep < 2; ++rep)
        for (const auto& c : calls) {
            size_t s0 = static_cast<size_t>((rep * period + c.start) * kRate), n = static_cast<size_t>(c.dur * kRate);
            float phase = 0;
            Svf mouth;
            for (size_t i = 0; i < n && s0 + i < a.frames(); ++i) {
                float x = static_cast<float>(i) / n;
                float hz = x < 0.5f ? c.from + (c.peak - c.from) * std::sin(kPi * x)
                                    : c.to + (c.peak - c.to) * std::sin(kPi * x);
                hz *= 1 + 0.01f * std::sin(2 * kPi * 5 * x * c.dur);
                phase += hz / kRate;
                float env = std::pow(std::sin(kPi * x), 1.5f);
                float v = c.groan ? mouth(2 * (phase - std::floor(phase)) - 1, 180 + 140 * std::sin(kPi * x), 3) * 0.8f
                                  : std::sin(2 * kPi * phase) * 0.3f;
                a.samples[s0 + i] += v * env;
            }
        }
    for (float d : {0.37f, 0.61f, 0.89f}) // the distance: the song coming back off nothing in particular
        echo(a, d, 0.45f, 0.5f);
    lowpass(a, 2500);
    (void)rng;
    return secondPeriod(a);
}

} // namespace

const std::map<std::string, std::function<Audio(uint64_t)>>& shipRecipes()
{
    static const std::map<std::string, std::function<Audio(uint64_t)>> table = {
        {"shipHum", shipHum},
        {"visitorHum", visitorHum},
        {"engineHum", engineHum},
        {"fuelIntake", fuelIntake},
        {"engineCough", engineCough},
        {"knock", hullKnock},
        {"fourBeat", fourBeat},
        {"fiveBeat", fiveBeat},
        {"longRange", longRange},
        {"swarmHum", swarmHum},
        {"crash", binCrash},
        {"cutlery", cutleryDrawer},
        {"chirp", pupChirp},
        {"clatter", snackClatter},
        {"crunch", forkCrunch},
        {"deepRumble", deepRumble},
        {"doorSlide", doorSlide},
        {"memoryWake", memoryWake},
        {"sparrowBeacon", sparrowBeacon},
        {"ventScuttle", ventScuttle},
        {"whaleSong", whaleSong},
    };
    return table;
}

} // namespace assetgen
