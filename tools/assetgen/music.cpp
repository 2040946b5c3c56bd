// The music: a small sequencer (notes on beats, a handful of instruments, a room) and the scores.
//
// The three piano pieces of the phone's music app are our own short arrangements of public-domain
// compositions (Beethoven's "Moonlight" sonata, first movement; Debussy's "Clair de lune"; Satie's
// first Gymnopedie). Every other track is composed here from a few lines of score: a progression,
// a tempo, a mood and a melody, the melody grown from a seed motif so each track has its own tune.

#include "audio.hpp"
#include "dsp.hpp"

#include <algorithm>
#include <array>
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

// Chords by name: root letter, optional #/b, then m, 7, maj7, m7, sus4, dim, add9.
std::vector<float> chord(const std::string& name, int octave = 4)
{
    static const std::map<char, int> roots = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    int root = roots.at(name[0]);
    size_t i = 1;
    if (i < name.size() && name[i] == '#')
        ++root, ++i;
    else if (i < name.size() && name[i] == 'b')
        --root, ++i;
    std::string q = name.substr(i);
    std::vector<int> iv;
    if (q == "m")
        iv = {0, 3, 7};
    else if (q == "7")
        iv = {0, 4, 7, 10};
    else if (q == "maj7")
        iv = {0, 4, 7, 11};
    else if (q == "m7")
        iv = {0, 3, 7, 10};
    else if (q == "sus4")
        iv = {0, 5, 7};
    else if (q == "sus2")
        iv = {0, 2, 7};
    else if (q == "dim")
        iv = {0, 3, 6};
    else if (q == "add9")
        iv = {0, 4, 7, 14};
    else if (q == "m9")
        iv = {0, 3, 7, 10, 14};
    else
        iv = {0, 4, 7};
    std::vector<float> out;
    for (int v : iv)
        out.push_back(static_cast<float>(12 * (octave + 1) + root + v));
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

struct Mood
{
    float bpm;
    std::vector<std::string> progression; // one chord per bar
    int beatsPerBar = 4;
    int repeats = 2;
    Inst lead = Inst::piano, harmony = Inst::pad;
    bool bass = true, drums = false, arp = false, chip = false;
    float leadOctave = 5;
    float density = 0.5f; // how many beats carry a melody note
    bool loop = true;
};

// Grows a melody: a seed motif of chord tones and steps, repeated and varied over the progression.
std::vector<Note> compose(const Mood& m, uint64_t seed)
{
    Rng rng(seed);
    std::vector<Note> out;
    int bars = static_cast<int>(m.progression.size());
    // The motif: rhythm and contour of one bar, reused on every bar with the bar's chord.
    std::vector<std::pair<float, float>> rhythm; // beat, length
    for (float b = 0; b < m.beatsPerBar;) {
        float len = rng.chance(0.3f) ? 0.5f : (rng.chance(0.25f) ? 2.f : 1.f);
        len = std::min(len, m.beatsPerBar - b);
        if (rng.uniform() < m.density || b == 0)
            rhythm.push_back({b, len});
        b += len;
    }
    std::vector<int> contour;
    for (size_t i = 0; i < rhythm.size(); ++i)
        contour.push_back(rng.integer(-2, 2));
    for (int rep = 0; rep < m.repeats; ++rep)
        for (int bar = 0; bar < bars; ++bar) {
            auto tones = chord(m.progression[bar], static_cast<int>(m.leadOctave));
            int idx = rng.integer(0, static_cast<int>(tones.size()) - 1);
            bool vary = (bar % 4 == 3) || (rep == 1 && bar % 2 == 1);
            for (size_t i = 0; i < rhythm.size(); ++i) {
                idx = std::clamp(idx + contour[i] + (vary ? rng.integer(-1, 1) : 0), 0,
                                 static_cast<int>(tones.size()) + 1);
                float note = idx < static_cast<int>(tones.size()) ? tones[idx] : tones[idx - tones.size()] + 12;
                float beat = (rep * bars + bar) * m.beatsPerBar + rhythm[i].first;
                out.push_back({beat, rhythm[i].second * 0.9f, note, 0.7f + 0.2f * (i == 0)});
            }
        }
    return out;
}

Song composed(const std::string& name, const Mood& m)
{
    Song s;
    s.bpm = m.bpm;
    s.loop = m.loop;
    int bars = static_cast<int>(m.progression.size()) * m.repeats;
    s.beats = static_cast<float>(bars * m.beatsPerBar);
    Part harmony{m.harmony, {}, 0.35f, 0}, bassPart{m.chip ? Inst::chipBass : Inst::bass, {}, 0.5f, -0.1f};
    Part arp{m.chip ? Inst::chip : Inst::pluck, {}, 0.22f, 0.3f}, lead{m.lead, {}, 0.5f, 0.15f};
    Part kick{Inst::kick, {}, 0.6f, 0}, snare{Inst::snare, {}, 0.3f, 0.05f}, hat{Inst::hat, {}, 0.15f, -0.3f};
    for (int b = 0; b < bars; ++b) {
        const std::string& c = m.progression[b % m.progression.size()];
        float beat = static_cast<float>(b * m.beatsPerBar);
        for (float note : chord(c, 3))
            harmony.notes.push_back({beat, static_cast<float>(m.beatsPerBar), note + 12, 0.5f});
        if (m.bass) {
            float root = chord(c, 1)[0] + 12;
            bassPart.notes.push_back({beat, m.beatsPerBar / 2.f, root, 0.7f});
            bassPart.notes.push_back({beat + m.beatsPerBar / 2.f, m.beatsPerBar / 2.f, root + (b % 2 ? 7 : 0), 0.6f});
        }
        if (m.arp) {
            auto tones = chord(c, 4);
            for (int k = 0; k < m.beatsPerBar * 2; ++k)
                arp.notes.push_back(
                    {beat + k * 0.5f, 0.45f, tones[(k * 2 + b) % tones.size()] + (k % 4 == 3 ? 12 : 0), 0.6f});
        }
        if (m.drums)
            for (int k = 0; k < m.beatsPerBar; ++k) {
                if (k % 2 == 0)
                    kick.notes.push_back({beat + k, 0.5f, 36, 0.9f});
                else
                    snare.notes.push_back({beat + k, 0.3f, 38, 0.7f});
                hat.notes.push_back({beat + k, 0.2f, 42, 0.6f});
                hat.notes.push_back({beat + k + 0.5f, 0.2f, 42, 0.4f});
            }
    }
    if (m.lead != Inst::drone)
        lead.notes = compose(m, hashString(name));
    s.parts = {harmony, bassPart, arp, lead, kick, snare, hat};
    if (m.chip) {
        s.room = 0.3f;
        s.wet = 0.12f;
    }
    return s;
}

Mood moodFor(const std::string& name, const std::string& note)
{
    static const std::map<std::string, Mood> moods = {
        {"swan",
         {66, {"Dmaj7", "Bm7", "Gmaj7", "A", "Dmaj7", "F#m", "Gmaj7", "Asus4"}, 4, 2, Inst::piano, Inst::strings}},
        {"titles", {72, {"Am", "F", "C", "G", "Am", "F", "Dm", "E"}, 4, 1, Inst::bell, Inst::pad, true, false, true}},
        {"goodbye", {70, {"C", "G", "Am", "F", "C", "G", "F", "G"}, 4, 2, Inst::piano, Inst::strings}},
        {"padloop", {60, {"Dmaj7", "Gmaj7"}, 4, 2, Inst::drone, Inst::pad, false}},
        {"intropad",
         {56,
          {"Dsus2", "Gmaj7", "Bm7", "Asus4"},
          4,
          1,
          Inst::drone,
          Inst::pad,
          true,
          false,
          false,
          false,
          5,
          0.5f,
          false}},
        {"vantorelTheme",
         {92, {"D", "A", "Bm", "G", "D", "A", "G", "A"}, 4, 2, Inst::strings, Inst::pad, true, true, true}},
        {"drift", {64, {"Em7", "Cmaj7", "Gmaj7", "D"}, 4, 3, Inst::bell, Inst::pad, true, false, true}},
        {"bazaarBounce",
         {118, {"F", "Dm", "Bb", "C", "F", "Dm", "Gm", "C"}, 4, 2, Inst::pluck, Inst::organ, true, true, true}},
        {"danger",
         {132, {"Em", "Em", "C", "D", "Em", "Em", "C", "B"}, 4, 2, Inst::strings, Inst::pad, true, true, true}},
        {"heartstrings", {68, {"F", "C", "Dm", "Bb", "F", "C", "Bb", "C"}, 4, 2, Inst::piano, Inst::strings}},
        {"nullsong", {100, {"C", "Am", "F", "G"}, 4, 3, Inst::chip, Inst::organ, true, true, true, true}},
        {"handTheme", {60, {"Cm", "Ab", "Fm", "G", "Cm", "Ab", "Db", "G"}, 4, 2, Inst::choir, Inst::drone}},
        {"lullaby",
         {63,
          {"G", "Em", "C", "D", "G", "Em", "Am", "D"},
          3,
          2,
          Inst::bell,
          Inst::pad,
          true,
          false,
          false,
          false,
          5,
          0.8f}},
        {"infinite", {50, {"Cmaj7", "Fmaj7", "Cmaj7", "Bbmaj7"}, 4, 2, Inst::choir, Inst::drone}},
        {"stress",
         {128, {"Am", "Am", "Bb", "Am", "Am", "Am", "F", "E"}, 4, 2, Inst::chip, Inst::pad, true, true, true, true}},
        {"scaryspace", {56, {"Cm", "Dbmaj7", "Cm", "Bdim"}, 4, 2, Inst::bell, Inst::drone}},
        {"reef", {52, {"Dmaj7", "Bm7", "Gmaj7", "Em7"}, 4, 2, Inst::bell, Inst::drone, true, false, true}},
        {"otherside", {76, {"Ebmaj7", "Cm7", "Abmaj7", "Bb"}, 4, 3, Inst::piano, Inst::pad, true, false, true}},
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

} // namespace assetgen
