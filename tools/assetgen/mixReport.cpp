// The mix report: every audio file of a built tree measured, per category, as Markdown (docs/mix.md).

#include "mixReport.hpp"
#include "loudness.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;
using nlohmann::json;

namespace assetgen {

// Collects paths first, then measures them, then prints two tables. Only a missing or invalid
// built manifest returns 1; an unreadable audio file is reported on stderr and left out of the
// tables.
int printMixReport(const std::string& resources, const std::string& sourceManifest)
{
    // Keyed by path, so a file listed twice is measured once, with the later entry kept.
    std::map<std::string, json> entries; // path -> entry, for the category
    auto add = [&](const json& list) {
        for (const auto& e : list)
            if (e.is_object() && e.contains("path"))
                entries[e["path"].get<std::string>()] = e;
    };
    std::ifstream flatIn(fs::path(resources) / "manifest.json");
    json flat = json::parse(flatIn, nullptr, false);
    // A missing file also ends up here, because its failed parse is not an object.
    if (!flat.is_object()) {
        std::fprintf(stderr, "ASSETGEN: no manifest.json in %s\n", resources.c_str());
        return 1;
    }
    add(flat.value("sounds", json::array()));
    add(flat.value("music", json::array()));
    // Only the category is taken from the source manifest; the other fields of a built entry stay
    // as they were.
    if (!sourceManifest.empty()) {
        std::ifstream in(sourceManifest);
        json src = json::parse(in, nullptr, false);
        if (src.is_object())
            for (const char* kind : {"sounds", "music"})
                for (const auto& e : src.value(kind, json::array()))
                    if (e.contains("path") && e.contains("category"))
                        entries[e["path"].get<std::string>()]["category"] = e["category"];
    }
    std::error_code ec;
    // Voices are found by listing their folder. Their entries are empty, so mixCategory has just
    // the path to go by.
    for (const auto& f : fs::directory_iterator(fs::path(resources) / "audio/voices", ec))
        entries["audio/voices/" + f.path().filename().string()] = json::object();

    struct Row
    {
        std::string path;
        Level level;
    };
    std::map<std::string, std::vector<Row>> byCategory;
    for (const auto& [path, e] : entries) {
        // The rate is passed by pointer, and measure must get the value it holds after the read.
        int rate = kRate;
        auto a = readAudio((fs::path(resources) / path).string(), &rate);
        if (!a) {
            std::fprintf(stderr, "ASSETGEN: cannot read %s\n", path.c_str());
            continue;
        }
        byCategory[mixCategory(path, e)].push_back({path, measure(*a, rate)});
    }
    std::printf("| category | files | LUFS min | median | max | spread LU | highest dBTP | over -1 dBTP |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (auto& [cat, rows] : byCategory) {
        // The order gives minimum, median and maximum by position, and the second table relies on
        // it too. With four rows the median is index 2, the upper of the middle pair. A category
        // exists only once a row is added, so front and back are valid.
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.level.lufs < b.level.lufs; });
        double peak = -120;
        int over = 0;
        for (const auto& r : rows) {
            peak = std::max(peak, r.level.truePeak);
            // The comparison adds 0 or 1; a peak exactly at the ceiling is not counted.
            over += r.level.truePeak > kTruePeakCeiling;
        }
        std::printf("| %s | %zu | %.1f | %.1f | %.1f | %.1f | %.1f | %d |\n", cat.c_str(), rows.size(),
                    rows.front().level.lufs, rows[rows.size() / 2].level.lufs, rows.back().level.lufs,
                    rows.back().level.lufs - rows.front().level.lufs, peak, over);
    }
    std::printf("\n| file | category | seconds | LUFS | dBTP |\n|---|---|---:|---:|---:|\n");
    for (const auto& [cat, rows] : byCategory) {
        if (cat == "voice")
            continue; // 200-odd blips: the summary says enough
        // Dropping six characters removes "audio/", so "audio/voices/a.wav" would show as
        // "voices/a.wav". A path shorter than that would make substr throw.
        for (const auto& r : rows)
            std::printf("| %s | %s | %.2f | %.1f | %.1f |\n", r.path.substr(6).c_str(), cat.c_str(), r.level.seconds,
                        r.level.lufs, r.level.truePeak);
    }
    return 0;
}

// Returns 0 on success and 1 when the audio can't be read or the drawing fails, ready to use as an
// exit code.
int writeSpectrogram(const std::string& audioFile, const std::string& png, const std::string& title,
                     const std::string& score)
{
    int rate = kRate;
    auto a = readAudio(audioFile, &rate);
    if (!a) {
        std::fprintf(stderr, "ASSETGEN: cannot read %s\n", audioFile.c_str());
        return 1;
    }
    Level l = measure(*a, rate);
    char info[96];
    std::snprintf(info, sizeof info, "  (%.0f s, %.1f LUFS, %.1f dBTP)", l.seconds, l.lufs, l.truePeak);
    std::vector<std::pair<double, std::string>> markers;
    // Section times come from musicForm in seconds. The three piano arrangements have no sections
    // there, so they get no markers.
    if (!score.empty())
        for (const auto& section : musicForm(score, ""))
            markers.emplace_back(section.at, section.label);
    // Without a title, the audio file's name without its extension is used; the measured figures
    // follow in either case.
    return spectrogram(*a, rate, (title.empty() ? fs::path(audioFile).stem().string() : title) + info, png, markers)
               ? 0
               : 1;
}

} // namespace assetgen
