#pragma once
// Loudness and peaks of the game's audio, and the mix that holds every file to its category's level.
//
// Loudness is integrated loudness in LUFS: K-weighting (a high shelf for the head, a high-pass for the
// ear), mean square over 400 ms blocks stepped by 100 ms, an absolute gate at -70 LUFS and a relative gate
// 10 LU under the ungated level. A file shorter than one block is one block: its energy over 400 ms, so a
// click reads as loud as it sounds next to a longer sound, whatever silence the encoder pads it with. A mono file is
// measured as it is heard: on both speakers. True peak is the highest sample after 4x oversampling, in dB of full scale
// (dBTP).

#include "audio.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct Level
{
    double lufs = -120;     // integrated loudness; -120 for silence
    double truePeak = -120; // dBTP
    double seconds = 0;
};

Level measure(const Audio& a, int rate = kRate);
double integratedLoudness(const Audio& a, int rate = kRate);
double truePeak(const Audio& a, int rate = kRate);

// Reads back what the tree ships: a 16-bit PCM WAV or an MP3 (decoded with LAME's decoder).
// The rate of the file is written to *rate. Nothing on a file that cannot be read.
std::optional<Audio> readAudio(const std::string& path, int* rate);

// The mix's categories and their targets (see docs/mix.md for why).
struct MixTarget
{
    const char* category;
    double lufs;      // target integrated loudness of the file
    double tolerance; // LU either side
};
constexpr double kTruePeakCeiling = -1.0; // dBTP, for every file
const MixTarget* mixTarget(const std::string& category);

// The category of a file of the tree: its manifest entry's "category", else by folder and use.
std::string mixCategory(const std::string& path, const nlohmann::json& entry);

// Gain to the target loudness, then a look-ahead true-peak limiter where the gain would push a peak over
// `ceiling`; repeated until the level settles. Returns the largest gain reduction the limiter applied (dB).
double master(Audio& a, double targetLufs, double ceiling);

// Whether a measured level passes its category, moved by the entry's "trim" (LU); the reason on failure.
std::optional<std::string> levelFault(const Level& l, const std::string& category, double trim = 0);

// The loudness a file of the tree is made to: its category's target plus its entry's "trim". Nothing for
// files outside the mix (silence).
std::optional<double> mixLoudness(const std::string& path, const nlohmann::json& entry);

// Masters a made sound to its level, writes it (WAV or MP3 by the path's extension, at `rate`), reads it back
// and measures it; where the encoder pushed a peak over the ceiling, it is written again a little lower.
// Returns the file's level, or nothing if it could not be written.
std::optional<Level> writeMastered(const std::string& dst, Audio a, double targetLufs, int rate, int mp3Quality);

// A spectrogram of a file as a PNG (time across, log frequency up, 60 dB of range), with a title.
// Markers (seconds, label) are drawn as lines across it: a track's sections.
bool spectrogram(const Audio& a, int rate, const std::string& title, const std::string& png,
                 const std::vector<std::pair<double, std::string>>& markers = {});

// The planted faults of the mix, run by --self-test; the number that failed.
int audioSelfTest();

} // namespace assetgen
