// The music: a small sequencer (notes on beats, a handful of instruments, a room) and the scores.
//
// The three piano pieces of the phone's music app are our own short arrangements of public-domain
// compositions (Beethoven's "Moonlight" sonata, first movement; Debussy's "Clair de lune"; Satie's
// first Gymnopedie). Every other track is composed here by the composer below from a line of mood: a
// key, a tempo and the instruments of its two sections.

#include "audio.hpp"
#include "dsp.hpp"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <sstream>

namespace assetgen {

using namespace dsp;

namespace {

// A sine table keeps the additive instruments cheap: a few seconds for all the music on two cores.
struct SineTable
{
    std::array<float, 4097> v;
    SineTable()
    {
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = std::sin(2 * kPi * static_cast<float>(i) / 4096);
    }
    float operator()(double phase) const
    {
        double p = (phase - std::floor(phase)) * 4096;
        size_t i = static_cast<size_t>(p);
        float f = static_cast<float>(p - i);
        return v[i] + (v[i + 1] - v[i]) * f;
    }
};
const SineTable kSine;

enum class Inst { piano, pad, strings, bass, pluck, bell, chip, chipBass, organ, choir, kick, snare, hat, drone };

struct Note
{
    float beat, len, midi, vel;
};

struct Part
{
    Inst inst;
    std::vector<Note> notes;
    float gain = 1, pan = 0;
};

struct Song
{
    float bpm = 90;
    float beats = 64;
    std::vector<Part> parts;
    float room = 0.6f, wet = 0.25f;
    bool loop = true; // loops end where they began: the tail is folded into the start
};

// Renders one note of an instrument into a stereo buffer.
void renderNote(Audio& out, Inst inst, float t0, float dur, float midi, float vel, float pan, uint64_t seed)
{
    float hz = midiHz(midi);
    float tail = 0.3f;
    switch (inst) {
    case Inst::piano:
        tail = 1.6f;
        break;
    case Inst::bell:
        tail = 2.5f;
        break;
    case Inst::pad:
    case Inst::strings:
    case Inst::choir:
    case Inst::drone:
        tail = 1.2f;
        break;
    case Inst::pluck:
        tail = 0.8f;
        break;
    default:
        break;
    }
    size_t s0 = static_cast<size_t>(t0 * kRate);
    size_t n = static_cast<size_t>((dur + tail) * kRate);
    float gl = std::sqrt(0.5f * (1 - pan)), gr = std::sqrt(0.5f * (1 + pan));
    Rng rng(seed);
    double ph[8] = {0, 0.13, 0.27, 0.41, 0.05, 0.6, 0.33, 0.77};
    float lp = 0;
    for (size_t i = 0; i < n && s0 + i < out.frames(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float rel = t < dur ? 1.f : std::max(0.f, 1 - (t - dur) / tail);
        float v = 0;
        switch (inst) {
        case Inst::piano: {
            float env = std::exp(-t * (1.2f + hz / 900)) * rel;
            float h[] = {1, 0.5f, 0.28f, 0.16f, 0.08f};
            for (int k = 0; k < 5; ++k) {
                ph[k] += hz * (k + 1) * (1 + 0.0004f * k * k) / kRate;
                v += kSine(ph[k]) * h[k] * std::exp(-t * k * 0.9f);
            }
            v *= env * std::min(1.f, t / 0.003f);
            if (t < 0.01f)
                v += (rng.uniform() - 0.5f) * 0.1f * (1 - t / 0.01f);
            break;
        }
        case Inst::pad:
        case Inst::strings:
        case Inst::choir:
        case Inst::drone: {
            float attack = inst == Inst::strings ? 0.25f : (inst == Inst::drone ? 2.f : 0.8f);
            float env = std::min(1.f, t / attack) * rel;
            float vib = inst == Inst::strings ? 1 + 0.004f * kSine(t * 5.5) : 1;
            for (int k = 0; k < 3; ++k) {
                float detune = 1 + (k - 1) * (inst == Inst::choir ? 0.006f : 0.003f);
                ph[k] += hz * detune * vib / kRate;
                double p = ph[k] - std::floor(ph[k]);
                float saw = static_cast<float>(2 * p - 1);
                v += inst == Inst::choir ? kSine(ph[k]) + 0.3f * kSine(ph[k] * 3) : saw * 0.6f;
            }
            // a gentle moving filter gives the pad its breath
            float cut = (inst == Inst::drone ? 300 : 900) + 600 * (0.5f + 0.5f * kSine(t * 0.15 + midi * 0.01));
            lp += (1 - std::exp(-2 * kPi * cut / kRate)) * (v - lp);
            v = lp * env * 0.5f;
            break;
        }
        case Inst::bass: {
            ph[0] += hz / kRate;
            float env = std::min(1.f, t / 0.01f) * std::exp(-t * 1.5f) * rel;
            double p = ph[0] - std::floor(ph[0]);
            v = (kSine(ph[0]) + 0.3f * static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p)) * env;
            break;
        }
        case Inst::pluck: {
            float env = std::exp(-t * 6) * std::min(1.f, t / 0.002f) * rel;
            ph[0] += hz / kRate;
            ph[1] += hz * 2 / kRate;
            ph[2] += hz * 3 / kRate;
            v = (kSine(ph[0]) + 0.4f * kSine(ph[1]) * std::exp(-t * 8) + 0.2f * kSine(ph[2]) * std::exp(-t * 14)) * env;
            break;
        }
        case Inst::bell: {
            float env = std::exp(-t * 1.8f) * std::min(1.f, t / 0.002f) * rel;
            ph[0] += hz / kRate;
            ph[1] += hz * 3.5 / kRate;
            v = kSine(ph[0] + 0.8 * kSine(ph[1]) * std::exp(-t * 3)) * env;
            break;
        }
        case Inst::chip:
        case Inst::chipBass: {
            ph[0] += hz / kRate;
            double p = ph[0] - std::floor(ph[0]);
            float env =
                std::min(1.f, t / 0.003f) * (t < dur ? 1.f : 0.f) * (inst == Inst::chip ? std::exp(-t * 2) : 1.f);
            v = (inst == Inst::chip ? (p < 0.25 ? 1.f : -1.f) : static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p)) *
                env * 0.5f;
            break;
        }
        case Inst::organ: {
            float env = std::min(1.f, t / 0.02f) * rel;
            for (int k = 0; k < 3; ++k) {
                ph[k] += hz * (1 << k) / kRate;
                v += kSine(ph[k]) / (k + 1);
            }
            v *= env * 0.5f;
            break;
        }
        case Inst::kick: {
            float f = 45 + 110 * std::exp(-t * 30);
            ph[0] += f / kRate;
            v = kSine(ph[0]) * std::exp(-t * 9);
            break;
        }
        case Inst::snare: {
            ph[0] += 190.0 / kRate;
            v = ((rng.uniform() * 2 - 1) * 0.7f + kSine(ph[0]) * 0.4f) * std::exp(-t * 22);
            break;
        }
        case Inst::hat: {
            float x = rng.uniform() * 2 - 1;
            v = (x - lp) * std::exp(-t * 60) * 0.5f;
            lp = x;
            break;
        }
        }
        v *= vel;
        out.samples[(s0 + i) * 2] += v * gl;
        out.samples[(s0 + i) * 2 + 1] += v * gr;
    }
}

Audio render(const Song& song)
{
    float spb = 60.f / song.bpm;
    float length = song.beats * spb;
    float tail = song.loop ? 3.f : 4.f;
    Audio out = silence(length + tail, 2);
    uint64_t seed = 1;
    for (const auto& part : song.parts)
        for (const auto& n : part.notes)
            renderNote(out, part.inst, n.beat * spb, n.len * spb, n.midi, n.vel * part.gain, part.pan, seed++);
    reverb(out, song.room, song.wet);
    if (song.loop) {
        // Fold the ringing tail back over the start, so the loop point is seamless.
        size_t len = static_cast<size_t>(length * kRate);
        for (size_t i = len; i < out.frames(); ++i)
            for (int ch = 0; ch < 2; ++ch)
                out.samples[(i - len) * 2 + ch] += out.samples[i * 2 + ch];
        out.samples.resize(len * 2);
    } else {
        fadeEdges(out, 0.005f, 1.5f);
    }
    normalize(out, 0.8f);
    return out;
}

std::vector<std::string> words(const std::string& s)
{
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// A melody line written as "note:beats" tokens, e.g. "F#5:1 A5:1 r:1"; "r" rests.
std::vector<Note> line(const std::string& s, float startBeat = 0, float vel = 0.8f)
{
    static const std::map<char, int> names = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    std::vector<Note> out;
    float beat = startBeat;
    for (const auto& tok : words(s)) {
        size_t colon = tok.find(':');
        std::string pitch = tok.substr(0, colon);
        float len = colon == std::string::npos ? 1 : std::stof(tok.substr(colon + 1));
        if (pitch != "r") {
            int n = names.at(pitch[0]);
            size_t i = 1;
            if (pitch[i] == '#')
                ++n, ++i;
            else if (pitch[i] == 'b')
                --n, ++i;
            int oct = std::stoi(pitch.substr(i));
            out.push_back({beat, len * 0.95f, static_cast<float>(12 * (oct + 1) + n), vel});
        }
        beat += len;
    }
    return out;
}

// --- The classical arrangements -------------------------------------------------------------

Song gymnopedie()
{
    Song s;
    s.bpm = 76;
    Part bass{Inst::piano, {}, 0.55f, -0.2f}, chords{Inst::piano, {}, 0.35f, 0.1f},
        melody{Inst::piano, {}, 0.6f, 0.15f};
    // Left hand: a low note on the first beat, the chord on the second, two bars each of G and D.
    const int bars = 36;
    for (int b = 0; b < bars; ++b) {
        bool g = b % 2 == 0;
        float beat = b * 3.f;
        bass.notes.push_back({beat, 2.8f, g ? 43.f : 38.f, 0.7f});
        for (float m : g ? std::vector<float>{59, 62, 66} : std::vector<float>{57, 61, 66})
            chords.notes.push_back({beat + 1, 1.9f, m, 0.45f});
    }
    std::string phrase1 = "r:1 F#5:1 A5:1 G5:1 F#5:1 C#5:1 B4:1 C#5:1 D5:1 A4:3 F#4:3 F#4:3 F#4:3";
    std::string phrase2 = "r:1 F#5:1 A5:1 G5:1 F#5:1 C#5:1 B4:1 C#5:1 D5:1 A4:3 C#5:3 F#5:3 E5:3";
    std::string phrase3 = "r:1 A4:1 B4:1 C5:1 E5:1 D5:1 B4:1 D5:1 C5:1 B4:3 D5:3 D5:3 D5:3";
    std::string phrase4 = "r:1 F#5:1 A5:1 G5:1 F#5:1 C#5:1 B4:1 C#5:1 D5:1 A4:3 F#4:3 E4:3 D4:6";
    for (auto [p, bar] :
         std::vector<std::pair<std::string, int>>{{phrase1, 4}, {phrase2, 12}, {phrase3, 20}, {phrase4, 28}})
        for (auto n : line(p, bar * 3.f, 0.75f))
            melody.notes.push_back(n);
    s.beats = bars * 3;
    s.parts = {bass, chords, melody};
    s.room = 0.75f;
    s.wet = 0.3f;
    return s;
}

Song moonlight()
{
    Song s;
    s.bpm = 54; // a beat is a quarter; the triplets run three to the beat
    Part bass{Inst::piano, {}, 0.55f, -0.2f}, trip{Inst::piano, {}, 0.3f, 0.05f}, melody{Inst::piano, {}, 0.6f, 0.2f};
    struct Bar
    {
        std::vector<std::vector<float>> triads; // one per beat
        std::vector<float> bass;
    };
    auto T = [](float a, float b, float c) { return std::vector<float>{a, b, c}; };
    std::vector<Bar> bars = {
        {{T(56, 61, 64), T(56, 61, 64), T(56, 61, 64), T(56, 61, 64)}, {37, 49}},
        {{T(56, 61, 64), T(56, 61, 64), T(56, 61, 64), T(56, 61, 64)}, {35, 47}},
        {{T(57, 61, 64), T(57, 61, 64), T(57, 62, 66), T(57, 62, 66)}, {33, 45}},
        {{T(56, 60, 66), T(56, 61, 64), T(56, 61, 63), T(54, 60, 63)}, {32, 44}},
        {{T(56, 61, 64), T(56, 61, 64), T(56, 61, 64), T(56, 61, 64)}, {37, 49}},
        {{T(56, 61, 64), T(56, 61, 64), T(57, 61, 66), T(57, 61, 66)}, {35, 47}},
        {{T(56, 61, 64), T(56, 61, 64), T(56, 60, 63), T(56, 60, 63)}, {33, 45}},
        {{T(56, 61, 64), T(56, 61, 64), T(56, 61, 63), T(54, 60, 63)}, {32, 44}},
        {{T(56, 61, 64), T(56, 61, 64), T(56, 61, 64), T(56, 61, 64)}, {37, 49}},
        {{T(57, 61, 64), T(57, 61, 64), T(57, 62, 66), T(57, 62, 66)}, {33, 45}},
        {{T(56, 60, 66), T(56, 61, 64), T(56, 60, 63), T(56, 60, 63)}, {32, 44}},
        {{T(56, 61, 64), T(56, 61, 64), T(56, 61, 64), T(56, 61, 64)}, {37, 49}},
    };
    for (size_t b = 0; b < bars.size(); ++b) {
        float beat0 = b * 4.f;
        for (float m : bars[b].bass)
            bass.notes.push_back({beat0, 3.9f, m, 0.6f});
        for (int q = 0; q < 4; ++q)
            for (int k = 0; k < 3; ++k)
                trip.notes.push_back({beat0 + q + k / 3.f, 0.45f, bars[b].triads[q][k], k == 0 ? 0.5f : 0.4f});
    }
    // The melody enters on the last beat of the fourth bar: the long-short repeated G sharp.
    std::string m = "G#4:0.75 G#4:0.25 G#4:3 G#4:0.75 G#4:0.25 A4:2 G#4:2 F#4:2 C#5:2 B4:3 "
                    "G#4:0.75 G#4:0.25 G#4:3 G#4:0.75 G#4:0.25 A4:2 G#4:2 F#4:1 E4:1 G#4:4 C#4:4";
    for (auto n : line(m, 15.f, 0.8f))
        melody.notes.push_back(n);
    s.beats = bars.size() * 4.f;
    s.parts = {bass, trip, melody};
    s.room = 0.8f;
    s.wet = 0.32f;
    return s;
}

Song clairDeLune()
{
    Song s;
    s.bpm = 50; // a beat is a dotted quarter; three beats to the bar
    Part upper{Inst::piano, {}, 0.5f, 0.1f}, lower{Inst::piano, {}, 0.4f, 0.15f}, bass{Inst::piano, {}, 0.45f, -0.2f};
    // The opening in thirds, falling through neighbour notes, over soft low D flats.
    struct Dyad
    {
        float beats;
        float top, bottom;
    };
    std::vector<Dyad> dyads = {
        {1, 0, 0},       {2, 77, 80},     {0.34f, 75, 77}, {0.33f, 73, 77}, {0.33f, 75, 77}, {2, 73, 77},
        {0.34f, 72, 75}, {0.33f, 70, 73}, {0.33f, 72, 75}, {2, 70, 73},     {0.5f, 68, 72},  {0.5f, 70, 73},
        {2, 68, 72},     {0.34f, 66, 70}, {0.33f, 65, 68}, {0.33f, 66, 70}, {3, 65, 68},     {1, 0, 0},
        {2, 77, 80},     {0.34f, 75, 77}, {0.33f, 73, 77}, {0.33f, 75, 77}, {2, 73, 77},     {0.34f, 72, 75},
        {0.33f, 70, 73}, {0.33f, 72, 75}, {2, 70, 73},     {0.5f, 68, 72},  {0.5f, 70, 73},  {1.5f, 68, 72},
        {1.5f, 66, 70},  {3, 65, 68},     {3, 61, 65},
    };
    float beat = 0;
    for (const auto& d : dyads) {
        if (d.top > 0) {
            upper.notes.push_back({beat, d.beats * 0.98f, d.bottom, 0.55f});
            lower.notes.push_back({beat, d.beats * 0.98f, d.top, 0.5f});
        }
        beat += d.beats;
    }
    for (float b = 0; b < beat; b += 3)
        bass.notes.push_back({b, 2.9f, (static_cast<int>(b / 3) % 4 == 3) ? 44.f : 49.f, 0.45f});
    s.beats = std::ceil(beat / 3) * 3;
    s.parts = {upper, lower, bass};
    s.room = 0.85f;
    s.wet = 0.35f;
    return s;
}

// --- Composed tracks ------------------------------------------------------------------------
//
// Every cue grows from one leitmotif: the Visitor's three notes, rising through the chord (1, 3, 5) on a
// short-short-long rhythm. Phrases are two bars: a question that opens with the motif and comes to rest on
// the dominant (a half cadence), and an answer that opens with the motif turned (inverted, moved up a step,
// or backwards) and comes home to the tonic over V-I (an authentic cadence). Two periods make a section of
// eight bars. Section A and section B differ in progression, register and instrumentation; a loop strings
// sections together to 90-120 s and comes back to where it began, and a cue that ends has an intro (the
// motif alone, slowly) and an outro (a last cadence and a held tonic). Timing and velocity are humanised by
// a seeded random, so a track is the same on every build.

struct Mood
{
    float bpm;
    int tonic;  // MIDI note of the key's tonic around the middle of the keyboard (60 = C4)
    bool minor; // natural minor with a raised seventh on the dominant
    int beatsPerBar = 4;
    Inst leadA = Inst::piano, leadB = Inst::strings, padA = Inst::pad, padB = Inst::strings;
    bool bass = true, drums = false, arp = false, chip = false;
    bool ends = false;   // a cue that plays once: intro and outro, no loop
    float seconds = 105; // the loop length aimed at (90-120 s)
};

// A chord of the key by degree (0 = I), as scale degrees of its tones.
struct Harmony
{
    int degree;
    bool seventh = false;
};

// One period: four bars, one or two chords a bar, and where its melody comes to rest.
struct Period
{
    std::vector<std::vector<Harmony>> bars;
    bool endsHome; // an authentic cadence on I; otherwise a half cadence on V
};

struct Composer
{
    const Mood& m;
    Rng rng;
    std::deque<Part> parts; // a deque keeps references to its parts while more are added
    float beat = 0;         // where the next bar starts
    std::vector<MusicSection> form;
    float spb;

    Composer(const Mood& mood, uint64_t seed) : m(mood), rng(seed), spb(60.f / mood.bpm) {}

    float pitch(int degree) const
    {
        static const int major[] = {0, 2, 4, 5, 7, 9, 11}, minor[] = {0, 2, 3, 5, 7, 8, 10};
        int oct = static_cast<int>(std::floor(degree / 7.0));
        int d = degree - oct * 7;
        return static_cast<float>(m.tonic + oct * 12 + (m.minor ? minor[d] : major[d]));
    }
    // The chord's tones as pitches; in minor the dominant's third is raised (the leading tone).
    std::vector<float> chordPitches(const Harmony& h, int octaveShift) const
    {
        std::vector<float> out;
        for (int k = 0; k < (h.seventh ? 4 : 3); ++k) {
            float p = pitch(h.degree + 2 * k) + 12.f * octaveShift;
            if (m.minor && h.degree % 7 == 4 && k == 1)
                p += 1;
            out.push_back(p);
        }
        return out;
    }
    bool inChord(int degree, const Harmony& h) const
    {
        int d = ((degree - h.degree) % 7 + 7) % 7;
        return d == 0 || d == 2 || d == 4 || (h.seventh && d == 6);
    }
    // Human hands: a little early or late, a little louder or softer.
    Note human(float at, float len, float midi, float vel, float looseness = 1)
    {
        float jitter = (rng.uniform() + rng.uniform() - 1) * 0.025f / spb * looseness; // about +-12 ms
        float v = vel * (1 + (rng.uniform() - 0.5f) * 0.2f);
        return {std::max(0.f, at + (at > 0 ? jitter : 0)), len, midi, std::clamp(v, 0.05f, 1.f)};
    }
    Part& part(Inst inst, float gain, float pan)
    {
        for (auto& p : parts)
            if (p.inst == inst && p.pan == pan)
                return p;
        parts.push_back({inst, {}, gain, pan});
        return parts.back();
    }

    // A melody phrase of two bars over their chords. It opens with the motif in the given shape from a tone
    // of the first chord, walks by step towards its goal and holds the goal from the second bar's middle.
    void phrase(Part& lead, float at, const std::vector<Harmony>& bar1, const std::vector<Harmony>& bar2, int shape,
                int goal, float vel, int register_)
    {
        const int b = m.beatsPerBar;
        // The motif: 1-3-5 rising, on short-short-long; the shapes turn it.
        std::vector<int> motif = {0, 2, 4};
        if (shape == 1)
            motif = {4, 2, 0}; // backwards: the fall
        else if (shape == 2)
            motif = {0, -2, -4}; // inverted
        else if (shape == 3)
            motif = {1, 3, 5}; // up a step
        std::vector<float> rhythm = b == 3 ? std::vector<float>{0.5f, 0.5f, 2} : std::vector<float>{1, 1, 2};
        int start = bar1.front().degree + register_ + (rng.chance(0.5f) ? 0 : 2);
        while (start - register_ > 4)
            start -= 7;
        float t = at;
        int last = start;
        for (size_t i = 0; i < motif.size(); ++i) {
            last = start + motif[i];
            lead.notes.push_back(human(t, rhythm[i] * 0.92f, pitch(last), vel * (i == 0 ? 1.05f : 0.95f)));
            t += rhythm[i];
        }
        // The rest of bar one and the start of bar two: steps toward the goal, the odd leap back by a third.
        int target = goal + register_;
        while (target - last > 4)
            target -= 7;
        while (last - target > 4)
            target += 7;
        float holdAt = at + b + (b == 3 ? 1.f : 2.f);
        while (t < holdAt - 0.01f) {
            float len = (rng.chance(0.35f) && t + 0.5f <= holdAt - 0.5f) ? 0.5f : 1.f;
            len = std::min(len, holdAt - t);
            int step = last == target ? (rng.chance(0.5f) ? 1 : -1) : (target > last ? 1 : -1);
            if (rng.chance(0.15f))
                step *= 2;
            last += step;
            const Harmony& h = t < at + b ? bar1.back() : bar2.front();
            float v = vel * (inChord(last, h) ? 0.9f : 0.78f);
            lead.notes.push_back(human(t, len * 0.9f, pitch(last), v));
            t += len;
        }
        // The cadence note, a little louder and held.
        lead.notes.push_back(human(holdAt, at + 2 * b - holdAt - 0.1f, pitch(target), vel * 1.05f, 0.5f));
    }

    void accompany(const Period& p, float at, bool sectionB, float energy)
    {
        const int b = m.beatsPerBar;
        Part& pad = part(sectionB ? m.padB : m.padA, 0.3f, sectionB ? 0.1f : -0.05f);
        Part& bass = part(m.chip ? Inst::chipBass : Inst::bass, 0.5f, -0.1f);
        Part& arp = part(m.chip ? Inst::chip : (sectionB ? Inst::bell : Inst::pluck), sectionB ? 0.12f : 0.2f, 0.3f);
        Part &kick = part(Inst::kick, 0.55f, 0), &snare = part(Inst::snare, 0.28f, 0.05f),
             &hat = part(Inst::hat, 0.14f, -0.3f);
        for (size_t bar = 0; bar < p.bars.size(); ++bar) {
            float t0 = at + bar * b;
            const auto& chords = p.bars[bar];
            float each = static_cast<float>(b) / chords.size();
            for (size_t c = 0; c < chords.size(); ++c) {
                float t = t0 + c * each;
                for (float note : chordPitches(chords[c], sectionB ? 0 : -1))
                    pad.notes.push_back(human(t, each, note, 0.45f * energy, 0.3f));
                if (m.bass) {
                    float root = chordPitches(chords[c], -2)[0];
                    if (!sectionB || each < b) { // A: root and fifth
                        bass.notes.push_back(human(t, each / 2, root, 0.7f * energy));
                        bass.notes.push_back(human(t + each / 2, each / 2, root + 7, 0.55f * energy));
                    } else { // B: walking through the chord towards the next bar
                        auto tones = chordPitches(chords[c], -2);
                        for (int k = 0; k < b; ++k)
                            bass.notes.push_back(human(t + k, 0.9f, tones[k % tones.size()] + (k == b - 1 ? 2 : 0),
                                                       (k == 0 ? 0.7f : 0.5f) * energy));
                    }
                }
                if (m.arp) {
                    auto tones = chordPitches(chords[c], 0);
                    int steps = static_cast<int>(each * 2);
                    for (int k = 0; k < steps; ++k) {
                        // A: up the chord; B: up and down, an octave higher on the way up.
                        size_t i = sectionB ? static_cast<size_t>(k % (2 * tones.size() - 2)) : k % tones.size();
                        if (i >= tones.size())
                            i = 2 * tones.size() - 2 - i;
                        arp.notes.push_back(
                            human(t + k * 0.5f, 0.45f, tones[i] + (sectionB && k % 4 < 2 ? 12 : 0), 0.55f * energy));
                    }
                }
            }
            if (m.drums)
                for (int k = 0; k < b; ++k) {
                    if (!sectionB) { // A: a backbeat
                        if (k % 2 == 0)
                            kick.notes.push_back(human(t0 + k, 0.5f, 36, 0.9f * energy, 0.5f));
                        else
                            snare.notes.push_back(human(t0 + k, 0.3f, 38, 0.7f * energy, 0.5f));
                    } else { // B: half time, the snare on three, a pushed kick
                        if (k == 0 || (k == b - 1 && bar % 2 == 1))
                            kick.notes.push_back(human(t0 + k + (k ? 0.5f : 0), 0.5f, 36, 0.9f * energy, 0.5f));
                        if (k == 2)
                            snare.notes.push_back(human(t0 + k, 0.3f, 38, 0.75f * energy, 0.5f));
                    }
                    hat.notes.push_back(human(t0 + k, 0.2f, 42, 0.6f * energy, 0.6f));
                    hat.notes.push_back(human(t0 + k + (sectionB ? 0.5f : 0.55f), 0.2f, 42, 0.35f * energy, 0.6f));
                }
        }
    }

    void period(const Period& p, bool sectionB, int shapeQ, int shapeA, float energy)
    {
        const int b = m.beatsPerBar;
        Part& lead = part(sectionB ? m.leadB : m.leadA, sectionB ? 0.42f : 0.5f, 0.15f);
        int reg = sectionB ? 7 : 0; // B sings an octave up
        // The question rests on the dominant (its 5th degree or the 2nd); the answer on the tonic or, when
        // the period ends open, on the dominant again.
        phrase(lead, beat, p.bars[0], p.bars[1], shapeQ, rng.chance(0.5f) ? 4 : 1, 0.75f * energy, reg);
        phrase(lead, beat + 2 * b, p.bars[2], p.bars[3], shapeA, p.endsHome ? 0 : 4, 0.72f * energy, reg);
        accompany(p, beat, sectionB, energy);
        beat += 4.f * b;
    }

    void section(char name, int variant, int periods = 2)
    {
        // A: I-V | IV-V I (then vi-V | ii-V I); B: IV-V | vi-V I (then ii-V | IV-ii V, open, back to A).
        const Period a1{{{{0}}, {{4}}, {{3}, {4}}, {{0}}}, true};
        const Period a2{{{{5}}, {{4, true}}, {{1}, {4, true}}, {{0}}}, true};
        const Period b1{{{{3}}, {{4}}, {{5}, {4}}, {{0}}}, true};
        const Period b2{{{{1, true}}, {{4}}, {{3}, {1}}, {{4, true}}}, false};
        form.push_back({beat * spb, std::string(1, name) + (variant ? "'" : "")});
        float energy = name == 'B' ? 1.f : (variant ? 0.92f : 0.85f);
        if (name == 'A') {
            period(a1, false, variant ? 3 : 0, 2, energy);
            if (periods > 1)
                period(a2, false, 0, variant ? 1 : 3, energy);
        } else {
            period(b1, true, variant ? 1 : 0, 2, energy);
            period(b2, true, 3, 1, energy);
        }
    }

    // The motif alone, slowly, over a held tonic: the way in of a cue that ends.
    void intro()
    {
        const int b = m.beatsPerBar;
        form.push_back({0, "intro"});
        Part& bell = part(Inst::bell, 0.35f, 0.2f);
        Part& pad = part(m.padA, 0.3f, -0.05f);
        for (float note : chordPitches({0}, -1))
            pad.notes.push_back(human(0, 1.f * b, note, 0.4f, 0.2f));
        float t = 0;
        for (int d : {0, 2, 4}) {
            bell.notes.push_back(human(t, b * 0.5f, pitch(d + 7), 0.55f));
            t += b / 4.f;
        }
        beat += 1.f * b;
    }

    // The way out: IV, V, and a long tonic with the motif falling into it.
    void outro()
    {
        const int b = m.beatsPerBar;
        form.push_back({beat * spb, "outro"});
        Part& lead = part(m.leadA, 0.5f, 0.15f);
        Part& pad = part(m.padA, 0.3f, -0.05f);
        Part& bass = part(m.chip ? Inst::chipBass : Inst::bass, 0.5f, -0.1f);
        const Harmony steps[] = {{3}, {4, true}, {0}};
        float t = beat;
        for (int i = 0; i < 3; ++i) {
            float len = i == 2 ? 2.f * b : b / 2.f;
            for (float note : chordPitches(steps[i], -1))
                pad.notes.push_back(human(t, len, note, 0.4f, 0.3f));
            bass.notes.push_back(human(t, len, chordPitches(steps[i], -2)[0], 0.6f));
            t += len;
        }
        float m0 = beat;
        for (int d : {4, 2, 0}) {
            lead.notes.push_back(human(m0, d == 0 ? 2.f * b : b / 2.f, pitch(d + 7), d == 0 ? 0.6f : 0.7f, 0.5f));
            m0 += b / 2.f;
        }
        beat += 3.f * b;
    }
};

Song composed(const std::string& name, const Mood& m, std::vector<MusicSection>* form = nullptr)
{
    Composer c(m, hashString(name));
    float sectionSeconds = 8 * m.beatsPerBar * c.spb;
    if (m.ends) {
        // A cue that ends: intro, one period, outro (the season's opening pad is under half a minute).
        c.intro();
        c.section('A', 0, 1);
        c.outro();
    } else {
        // A loop of 90-120 s: as many sections as fit, always A first and at least one B.
        int count = std::clamp(static_cast<int>(std::lround(m.seconds / sectionSeconds)), 2, 12);
        while (count * sectionSeconds > 120 && count > 2)
            --count;
        while (count * sectionSeconds < 90)
            ++count;
        const char* order = "ABABAB";
        for (int i = 0; i < count; ++i)
            c.section(order[i % 6], i >= 2 && order[i % 6] == 'A' ? 1 : (i >= 3 ? 1 : 0));
    }
    Song s;
    s.bpm = m.bpm;
    s.loop = !m.ends;
    s.beats = c.beat;
    s.parts.assign(c.parts.begin(), c.parts.end());
    if (m.chip) {
        s.room = 0.3f;
        s.wet = 0.12f;
    }
    if (form)
        *form = c.form;
    return s;
}

Mood moodFor(const std::string& name, const std::string& note)
{
    using I = Inst;
    // bpm, tonic, minor, beats a bar, lead A, lead B, pad A, pad B, bass, drums, arp, chip, ends
    static const std::map<std::string, Mood> moods = {
        {"swan", {66, 62, false, 4, I::piano, I::strings, I::strings, I::pad, true}},
        {"titles", {72, 57, true, 4, I::bell, I::piano, I::pad, I::strings, true, false, true}},
        {"goodbye", {70, 60, false, 4, I::piano, I::strings, I::strings, I::organ, true, true}},
        {"padloop", {60, 62, false, 4, I::bell, I::choir, I::drone, I::pad, false}},
        {"intropad", {66, 62, false, 4, I::bell, I::bell, I::drone, I::pad, true, false, false, false, true}},
        {"vantorelTheme", {92, 62, false, 4, I::strings, I::piano, I::pad, I::strings, true, true, true}},
        {"drift", {64, 64, true, 4, I::bell, I::pluck, I::pad, I::drone, true, false, true}},
        {"bazaarBounce", {118, 65, false, 4, I::pluck, I::organ, I::organ, I::pad, true, true, true}},
        {"danger", {132, 64, true, 4, I::strings, I::organ, I::pad, I::strings, true, true, true}},
        {"heartstrings", {68, 65, false, 4, I::piano, I::strings, I::strings, I::pad, true}},
        {"nullsong", {100, 60, false, 4, I::chip, I::chip, I::organ, I::pad, true, true, true, true}},
        {"handTheme", {60, 60, true, 4, I::choir, I::organ, I::drone, I::organ, true}},
        {"lullaby", {63, 67, false, 3, I::bell, I::piano, I::pad, I::choir, true}},
        {"infinite", {50, 60, false, 4, I::choir, I::bell, I::drone, I::strings, true}},
        {"stress", {128, 57, true, 4, I::chip, I::strings, I::pad, I::organ, true, true, true, true}},
        {"scaryspace", {56, 60, true, 4, I::bell, I::choir, I::drone, I::pad, true}},
        {"reef", {52, 62, false, 4, I::bell, I::choir, I::drone, I::pad, true, false, true}},
        {"otherside", {76, 63, false, 4, I::piano, I::pluck, I::pad, I::strings, true, false, true}},
    };
    auto it = moods.find(name);
    if (it != moods.end())
        return it->second;
    std::string hay = name + " " + note;
    std::transform(hay.begin(), hay.end(), hay.begin(), [](unsigned char c) { return std::tolower(c); });
    auto has = [&](std::initializer_list<const char*> ws) {
        for (const char* w : ws)
            if (hay.find(w) != std::string::npos)
                return true;
        return false;
    };
    if (has({"danger", "battle", "fight", "chase", "alarm", "action", "attack"}))
        return moods.at("danger");
    if (has({"sad", "heart", "loss", "goodbye", "farewell", "letter", "tear"}))
        return moods.at("heartstrings");
    if (has({"lullaby", "sleep", "dream"}))
        return moods.at("lullaby");
    if (has({"hand", "scary", "dark", "dread", "horror"}))
        return moods.at("handTheme");
    if (has({"fun", "bazaar", "market", "party", "dance", "bounce", "show"}))
        return moods.at("bazaarBounce");
    if (has({"tv", "game", "chip", "arcade"}))
        return moods.at("nullsong");
    if (has({"theme", "hero", "triumph", "victory"}))
        return moods.at("vantorelTheme");
    Mood m = moods.at("drift");
    m.bpm = 60 + static_cast<float>(hashString(name) % 30);
    return m;
}

} // namespace

void dsp::reverb(Audio& a, float room, float wet)
{
    // Four combs and two all-passes per channel (Schroeder), slightly different per side for width.
    const int combs[2][4] = {{1557, 1617, 1491, 1422}, {1580, 1640, 1514, 1445}};
    const int alls[2][2] = {{225, 556}, {248, 579}};
    float fb = 0.7f + 0.25f * room;
    size_t n = a.frames();
    for (int ch = 0; ch < a.channels && ch < 2; ++ch) {
        std::vector<float> acc(n, 0.f);
        for (int c = 0; c < 4; ++c) {
            std::vector<float> buf(combs[ch][c], 0.f);
            size_t idx = 0;
            float lp = 0;
            for (size_t i = 0; i < n; ++i) {
                float y = buf[idx];
                lp += 0.4f * (y - lp);
                buf[idx] = a.samples[i * a.channels + ch] + lp * fb;
                idx = (idx + 1) % buf.size();
                acc[i] += y * 0.25f;
            }
        }
        for (int k = 0; k < 2; ++k) {
            std::vector<float> buf(alls[ch][k], 0.f);
            size_t idx = 0;
            for (size_t i = 0; i < n; ++i) {
                float b = buf[idx];
                float x = acc[i];
                buf[idx] = x + b * 0.5f;
                acc[i] = b - x * 0.5f;
                idx = (idx + 1) % buf.size();
            }
        }
        for (size_t i = 0; i < n; ++i)
            a.samples[i * a.channels + ch] = a.samples[i * a.channels + ch] * (1 - wet * 0.5f) + acc[i] * wet;
    }
}

Audio renderMusic(const std::string& name, const std::string& note)
{
    if (name == "gymnopedie")
        return render(gymnopedie());
    if (name == "moonlightsonata")
        return render(moonlight());
    if (name == "clairdelune")
        return render(clairDeLune());
    return render(composed(name, moodFor(name, note)));
}

std::vector<MusicSection> musicForm(const std::string& name, const std::string& note)
{
    std::vector<MusicSection> form;
    if (name != "gymnopedie" && name != "moonlightsonata" && name != "clairdelune")
        composed(name, moodFor(name, note), &form);
    return form;
}

} // namespace assetgen
