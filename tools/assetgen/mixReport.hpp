#pragma once
// Reports on the built tree's audio: the mix table and spectrograms.

#include <string>

namespace assetgen {

// Prints the loudness and true peak of every audio file of a built tree, per category, as Markdown.
int printMixReport(const std::string& resources, const std::string& sourceManifest);

// Draws one audio file's spectrogram into a PNG; with a score name, its sections are marked on it.
int writeSpectrogram(const std::string& audioFile, const std::string& png, const std::string& title,
                     const std::string& score = "");

} // namespace assetgen
