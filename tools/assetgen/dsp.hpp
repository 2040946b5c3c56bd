/*
 * Builds sounds by adding tones to a buffer, then reshaping that buffer in place. A buffer from
 * silence must be long enough first, since tone drops whatever falls past its end. Samples are
 * interleaved by frame, and the filters run over each channel separately, starting from rest on
 * every call. Layered tones and echoes add up and can pass full scale, so normalize belongs after
 * them.
 */
#pragma once
// A few building blocks for synthesized sound: oscillators, envelopes, filters and effects.
// Everything works on mono buffers at kRate; time in seconds.

#include "audio.hpp"
#include "rng.hpp"

#include <cmath>

namespace assetgen::dsp {

constexpr float kPi = 3.14159265358979f;

enum class Wave { sine, square, saw, triangle, pulse25, noise };

inline Audio silence(float seconds, int channels = 1)
{
    Audio a;
    a.channels = channels;
    // The cast rounds down to whole frames before the channels are multiplied in, so a stereo
    // buffer cannot end on half a frame.
    a.samples.assign(static_cast<size_t>(seconds * kRate) * channels, 0.f);
    return a;
}

inline float midiHz(float note)
{
    // Note 69 is 440 Hz and every 12 notes double it, so 81 gives 880. Fractions of a note work
    // too.
    return 440.f * std::pow(2.f, (note - 69.f) / 12.f);
}

// Phase counts cycles, not radians, and just its fraction matters. The generator is drawn from for
// noise alone, so the other waves do not advance it.
inline float waveAt(Wave w, float phase, Rng& rng)
{
    float p = phase - std::floor(phase);
    switch (w) {
    case Wave::sine:
        return std::sin(2 * kPi * p);
    case Wave::square:
        return p < 0.5f ? 1.f : -1.f;
    case Wave::pulse25:
        return p < 0.25f ? 1.f : -1.f;
    case Wave::saw:
        return 2 * p - 1;
    case Wave::triangle:
        return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
    case Wave::noise:
        return rng.uniform() * 2 - 1;
    }
    return 0;
}

struct Tone
{
    float start = 0, dur = 0.1f;
    // The sweep divides by f0, so f0 must be above 0 when f1 is set.
    float f0 = 440, f1 = 0; // f1 0: no sweep
    Wave wave = Wave::sine;
    float amp = 0.5f;
    float attack = 0.002f, release = 0.05f;
    bool expDecay = false; // exponential decay over the whole duration instead of a flat sustain
    // Vibrato is a share of the frequency: 0.02 swings the pitch 2% either way.
    float vibrato = 0, vibratoHz = 5;
    float pan = 0; // stereo buffers only, -1 left .. 1 right
};

// Adds a tone to a buffer (mono or stereo).
inline void tone(Audio& a, const Tone& t, uint64_t seed = 7)
{
    // A fixed seed makes noise repeatable. Layered noise tones need different seeds, or they add
    // the same samples.
    Rng rng(seed);
    size_t s0 = static_cast<size_t>(t.start * kRate), n = static_cast<size_t>(t.dur * kRate);
    double phase = 0;
    // Equal-power panning: the squares of both gains sum to 1, so the centre gives each side
    // 0.707. Mono takes the tone at full level.
    float gl = a.channels == 2 ? std::sqrt(0.5f * (1 - t.pan)) : 1, gr = std::sqrt(0.5f * (1 + t.pan));
    for (size_t i = 0; i < n && s0 + i < a.frames(); ++i) {
        float time = static_cast<float>(i) / kRate, k = static_cast<float>(i) / std::max<size_t>(1, n);
        // The sweep is even in pitch, not in Hz: from 440 to 880 it passes 622 halfway.
        float f = t.f1 > 0 ? t.f0 * std::pow(t.f1 / t.f0, k) : t.f0;
        if (t.vibrato > 0)
            f *= 1 + t.vibrato * std::sin(2 * kPi * t.vibratoHz * time);
        // Summing the phase step by step keeps the wave continuous while the frequency changes;
        // frequency times time would jump.
        phase += f / kRate;
        float env = std::min(1.f, time / std::max(t.attack, 1e-4f));
        // With expDecay the level falls to exp(-5), about 0.007, and release is ignored. Otherwise
        // the last release seconds fall in a line; a tone of 0.02 s with a release of 0.05 s
        // starts at 0.4 of its level at most.
        float left = t.dur - time;
        if (t.expDecay)
            env *= std::exp(-5.f * k);
        else if (left < t.release)
            env *= left / t.release;
        float v = waveAt(t.wave, static_cast<float>(phase), rng) * env * t.amp;
        if (a.channels == 2) {
            a.samples[(s0 + i) * 2] += v * gl;
            a.samples[(s0 + i) * 2 + 1] += v * gr;
        } else {
            a.samples[s0 + i] += v;
        }
    }
}

// One-pole filters over a whole mono buffer, or a span of it.
inline void lowpass(Audio& a, float hz, size_t from = 0, size_t to = ~size_t(0))
{
    // k is the share of the gap to the input closed per sample: near 1 for a high cutoff, and 0 at
    // 0 Hz, which gives silence.
    float k = 1 - std::exp(-2 * kPi * hz / kRate);
    for (int ch = 0; ch < a.channels; ++ch) {
        float y = 0;
        for (size_t i = from; i < std::min(to, a.frames()); ++i) {
            float& s = a.samples[i * a.channels + ch];
            y += k * (s - y);
            s = y;
        }
    }
}
inline void highpass(Audio& a, float hz)
{
    // Runs the same low-pass but subtracts its output, so a constant offset fades away and fast
    // changes stay.
    float k = 1 - std::exp(-2 * kPi * hz / kRate);
    for (int ch = 0; ch < a.channels; ++ch) {
        float y = 0;
        for (size_t i = 0; i < a.frames(); ++i) {
            float& s = a.samples[i * a.channels + ch];
            y += k * (s - y);
            s -= y;
        }
    }
}
// Biquad band-pass (constant peak gain).
inline void bandpass(Audio& a, float hz, float q)
{
    // A larger q narrows the band; q must not be 0. The middle input coefficient is 0, so x1 is
    // kept just to become x2.
    float w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    float b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
    for (int ch = 0; ch < a.channels; ++ch) {
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (size_t i = 0; i < a.frames(); ++i) {
            float& s = a.samples[i * a.channels + ch];
            float y = (b0 * s + b2 * x2 - a1 * y1 - a2 * y2) / a0;
            x2 = x1;
            x1 = s;
            y2 = y1;
            y1 = y;
            s = y;
        }
    }
}
// A time-varying one-pole low-pass: cutoff(t) in Hz.
template <class F> void sweepLowpass(Audio& a, F cutoff)
{
    for (int ch = 0; ch < a.channels; ++ch) {
        float y = 0;
        for (size_t i = 0; i < a.frames(); ++i) {
            // The cutoff is asked anew for each sample and again for each channel, so it should
            // depend on the time alone.
            float k = 1 - std::exp(-2 * kPi * cutoff(static_cast<float>(i) / kRate) / kRate);
            float& s = a.samples[i * a.channels + ch];
            y += k * (s - y);
            s = y;
        }
    }
}
inline void crush(Audio& a, int levels, int hold)
{
    for (size_t i = 0; i < a.samples.size(); ++i) {
        // Each sample takes the value of its channel in the first frame of its group of hold
        // frames. In stereo with hold 4, index 13 reads 13 - 5 + 1 = 9. That one is already
        // rounded, and rounding it again changes nothing. Both hold and levels must be at least 1.
        size_t src = i - i % static_cast<size_t>(hold * a.channels) + i % a.channels;
        a.samples[i] = std::round(a.samples[src] * levels) / levels;
    }
}
inline void echo(Audio& a, float delay, float feedback, float mix = 0.5f)
{
    // A delay of whole frames keeps the channels apart. The loop reads samples that already hold
    // echoes, so repeats shrink by feedback * mix: 0.6 and 0.5 give 0.3, then 0.09.
    size_t d = static_cast<size_t>(delay * kRate) * a.channels;
    for (size_t i = d; i < a.samples.size(); ++i)
        a.samples[i] += a.samples[i - d] * feedback * mix;
}
inline void drive(Audio& a, float gain)
{
    for (float& s : a.samples)
        s = std::tanh(s * gain) / std::tanh(gain);
}
inline void normalize(Audio& a, float peak = 0.85f)
{
    float m = 0;
    for (float s : a.samples)
        m = std::max(m, std::fabs(s));
    // Near silence is left alone rather than blown up to the peak.
    if (m > 1e-6f)
        for (float& s : a.samples)
            s *= peak / m;
}
inline void fadeEdges(Audio& a, float in, float out)
{
    size_t fi = static_cast<size_t>(in * kRate), fo = static_cast<size_t>(out * kRate), n = a.frames();
    for (size_t i = 0; i < n; ++i) {
        float g = 1;
        if (i < fi)
            g = static_cast<float>(i) / fi;
        // Where the two fades overlap the lower gain wins. The last frame keeps 1 / fo of its
        // level, not 0.
        if (i + fo > n)
            g = std::min(g, static_cast<float>(n - i) / std::max<size_t>(1, fo));
        for (int ch = 0; ch < a.channels; ++ch)
            a.samples[i * a.channels + ch] *= g;
    }
}
// Makes a buffer loop without a click: its last `overlap` seconds are faded into its start, then cut.
inline void makeLoop(Audio& a, float overlap)
{
    size_t o = static_cast<size_t>(overlap * kRate), n = a.frames();
    if (o * 2 >= n)
        return;
    // With 100 frames and an overlap of 10, 90 are kept. New frame 0 is all old frame 90, which
    // naturally follows frame 89, the new end; by frame 10 the start is itself again.
    size_t keep = n - o;
    for (size_t i = 0; i < o; ++i) {
        float g = static_cast<float>(i) / o;
        for (int ch = 0; ch < a.channels; ++ch)
            a.samples[i * a.channels + ch] =
                a.samples[i * a.channels + ch] * g + a.samples[(keep + i) * a.channels + ch] * (1 - g);
    }
    a.samples.resize(keep * a.channels);
}

// A small Schroeder reverb for the music's sense of space (stereo in, stereo out).
void reverb(Audio& a, float room, float wet);

} // namespace assetgen::dsp
