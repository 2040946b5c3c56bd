#pragma once
// Sound for the resource tree: a small synthesizer for the effects and voice blips, a sequencer for
// the music, and the writers (WAV, and MP3 through libmp3lame).

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace assetgen {

constexpr int kRate = 44100;

// Mono or stereo float samples in [-1, 1].
struct Audio
{
    int channels = 1;
    std::vector<float> samples; // interleaved
    size_t frames() const { return samples.size() / channels; }
};

bool writeWav(const std::string& path, const Audio& a, int rate = kRate);
bool writeMp3(const std::string& path, const Audio& a, int rate = kRate, int quality = 4);

// Effects: recipe name from the manifest's "synth" (or a keyword guess for names the content made up).
Audio synthSound(const std::string& recipe, const std::string& name, const nlohmann::json& args);
bool knownRecipe(const std::string& recipe);
std::string guessRecipe(const std::string& name, const std::string& note);

// Voice blip n (1 to 8) of a voice set.
Audio voiceBlip(const std::string& set, int n);

// A music track by score name; unknown names get a generated piece in a mood guessed from the name.
Audio renderMusic(const std::string& name, const std::string& note);

// Where a composed track's sections begin (seconds; "intro", "A", "B", "A'", ..., "outro"). Empty for the
// arrangements of older pieces.
struct MusicSection
{
    double at;
    std::string label;
};
std::vector<MusicSection> musicForm(const std::string& name, const std::string& note);

} // namespace assetgen
