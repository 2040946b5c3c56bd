// assetgen: writes the game's resource tree of pictures, sounds, music and fonts.
//
//   assetgen --manifest manifest.json --content DIR --out RESOURCES [--jobs N] [--contact-sheet FILE] [--force]
//
// DIR is the repository's content folder: data/ (scanned for the names scripts use), art/ (hand-made
// files that replace generated ones of the same path), art-notes/ (writers' one-line descriptions of
// the pictures, sounds and music they named) and art-text/ (the words drawn into the phone screens).
// Output is deterministic. Every file is keyed by the generator binary, its manifest entry and its
// inputs; a file whose key is unchanged since the last run is not made again (RESOURCES/.assetgen.json).
// The expanded manifest is written to RESOURCES/manifest.json for the content checker.

#include "audio.hpp"
#include "canvas.hpp"
#include "likeness.hpp"
#include "loudness.hpp"
#include "manifest.hpp"
#include "mixReport.hpp"
#include "painters.hpp"
#include "rng.hpp"
#include "selftest.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using nlohmann::json;
using namespace assetgen;

namespace {

constexpr const char* kStampName = ".assetgen.json";

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string hexKey(uint64_t h)
{
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

struct Options
{
    std::string manifest, content, out, contactSheet, known, picturesSheet;
    std::vector<std::string> only; // a preview: make just the files whose path holds one of these
    int jobs = 0;
    bool force = false, selfTest = false, mixReport = false;
    std::string spectrogramOf, spectrogramPng, title, score;
};

bool parseArgs(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--manifest")
            o.manifest = value();
        else if (a == "--content")
            o.content = value();
        else if (a == "--out")
            o.out = value();
        else if (a == "--contact-sheet")
            o.contactSheet = value();
        else if (a == "--jobs")
            o.jobs = std::atoi(value().c_str());
        else if (a == "--force")
            o.force = true;
        else if (a == "--pictures-sheet")
            o.picturesSheet = value();
        else if (a == "--only") {
            std::stringstream names(value());
            for (std::string name; std::getline(names, name, ',');)
                if (!name.empty())
                    o.only.push_back(name);
        } else if (a == "--known-likeness")
            o.known = value();
        else if (a == "--self-test")
            o.selfTest = true;
        else if (a == "--mix-report")
            o.mixReport = true;
        else if (a == "--spectrogram") {
            o.spectrogramOf = value();
            o.spectrogramPng = value();
        } else if (a == "--title")
            o.title = value();
        else if (a == "--score")
            o.score = value();
        else {
            std::fprintf(stderr, "ASSETGEN: unknown option %s\n", a.c_str());
            return false;
        }
    }
    if (!o.spectrogramOf.empty() || (o.mixReport && !o.out.empty()))
        return true;
    if (!o.selfTest && (o.manifest.empty() || o.out.empty())) {
        std::fprintf(stderr, "usage: assetgen --manifest FILE --content DIR --out DIR [--jobs N] "
                             "[--contact-sheet FILE] [--pictures-sheet FILE] [--known-likeness FILE] [--force] "
                             "[--only NAME,NAME...] | "
                             "--self-test [--out DIR] | --mix-report --out DIR [--manifest FILE] | "
                             "--spectrogram AUDIO PNG [--title TEXT] [--score NAME]\n");
        return false;
    }
    return true;
}

// One file to make: an image at one density, a sound, a voice blip, a music track or a font copy.
struct Task
{
    enum class Kind { image, sound, voice, music, font, copy } kind;
    std::string path; // relative to the resource tree
    json entry;       // the manifest entry it comes from
    float scale = 1;  // images
    std::string from; // copy and font source
    std::string key;
};

// Draws one image at a scale. Pixel-art images are drawn once at 1x and enlarged without smoothing.
Canvas paint(const ImageJob& job, float scale)
{
    auto it = painters().find(job.draw);
    float drawScale = job.pixel ? 1.f : scale;
    Canvas c(job.w, job.h, drawScale);
    c.pixelMode = job.pixel;
    if (it == painters().end())
        std::fprintf(stderr, "ASSETGEN: no painter \"%s\" for %s; left blank\n", job.draw.c_str(), job.path.c_str());
    else
        it->second(c, job);
    if (job.pixel && scale > 1)
        return Canvas::upscale(c, static_cast<int>(scale));
    return c;
}

ImageJob imageJob(const json& e, const json* words)
{
    ImageJob j;
    j.path = e["path"];
    j.w = e["size"][0];
    j.h = e["size"][1];
    j.draw = e.value("draw", "");
    j.args = e.value("args", json::object());
    j.pixel = e.value("pixel", false);
    j.words = words;
    if (e.contains("sheet")) {
        j.sheet.frameW = e["sheet"]["frame"][0];
        j.sheet.frameH = e["sheet"]["frame"][1];
        j.sheet.count = e["sheet"]["count"];
    }
    return j;
}

std::string densityPath(const std::string& path, float scale)
{
    if (scale == 1)
        return path;
    size_t dot = path.rfind('.');
    return path.substr(0, dot) + "@" + std::to_string(static_cast<int>(scale)) + "x" + path.substr(dot);
}

// Pictures a player tells apart by what they show: every big-screen picture and phone photo. The big-screen
// frame is left out of the comparison, since every picture shares it.
bool comparedForLikeness(const std::string& path)
{
    return path.rfind("images/pictures/", 0) == 0 || path.find("/photo_") != std::string::npos;
}

// Finds near-duplicate pictures in the tree; a pair the known list does not hold fails the build.
int checkLikeness(const fs::path& out, const std::vector<json>& images, const std::string& knownFile)
{
    std::set<std::pair<std::string, std::string>> known;
    if (!knownFile.empty()) {
        std::ifstream in(knownFile);
        json k = json::parse(in, nullptr, false);
        if (k.is_object())
            for (const auto& pair : k.value("pairs", json::array()))
                known.insert({pair[0].get<std::string>(), pair[1].get<std::string>()});
        else
            std::fprintf(stderr, "ASSETGEN: %s is not valid JSON; no pair is known\n", knownFile.c_str());
    }
    std::vector<std::pair<std::string, Thumb>> thumbs;
    for (const auto& e : images) {
        std::string path = e["path"];
        if (!comparedForLikeness(path))
            continue;
        Canvas c = Canvas::load((out / path).string());
        if (c.pixelWidth() > 1) {
            bool bigScreen = path.rfind("images/pictures/", 0) == 0;
            std::string label =
                bigScreen ? fs::path(path).stem().string() : fs::path(path).replace_extension().string().substr(7);
            thumbs.emplace_back(label, thumbnail(c, bigScreen ? 8 : 0));
        }
    }
    int fresh = 0, stillKnown = 0;
    for (const auto& l : nearDuplicates(thumbs)) {
        auto key = std::minmax(l.a, l.b);
        if (known.count({key.first, key.second})) {
            ++stillKnown;
            continue;
        }
        std::fprintf(stderr,
                     "ASSETGEN: pictures %s and %s are near-duplicates (difference %.3f, under %.2f); give one a "
                     "painter of its own (tools/assetgen)\n",
                     l.a.c_str(), l.b.c_str(), l.distance, kNearDuplicate);
        ++fresh;
    }
    std::printf("assetgen: %zu pictures compared, %d near-duplicate pairs known from before, %d new\n", thumbs.size(),
                stillKnown, fresh);
    return fresh;
}

// Holds every sound of the tree to the mix: its category's loudness and the true-peak ceiling. Files made on
// this run were measured as they were written; the others are measured once and remembered by their key
// (an artist's file in content/art is measured too, so an over-loud one fails the build like a made one).
int checkMix(const fs::path& out, const std::vector<Task>& tasks, const std::map<std::string, Level>& made,
             const std::set<std::string>& failed)
{
    const char* cacheName = ".assetgen-levels.json";
    json cache = json::object();
    {
        std::ifstream in(out / cacheName);
        cache = json::parse(in, nullptr, false);
        if (!cache.is_object())
            cache = json::object();
    }
    json next = json::object();
    int checked = 0, faults = 0;
    for (const auto& t : tasks) {
        bool audio = t.kind == Task::Kind::sound || t.kind == Task::Kind::music || t.kind == Task::Kind::voice ||
                     (t.kind == Task::Kind::copy && t.path.rfind("audio/", 0) == 0);
        if (!audio || failed.count(t.path) || !mixLoudness(t.path, t.entry))
            continue;
        Level l;
        if (auto it = made.find(t.path); it != made.end())
            l = it->second;
        else if (cache.contains(t.path) && cache[t.path].value("key", "") == t.key)
            l = {cache[t.path]["lufs"], cache[t.path]["truePeak"], cache[t.path]["seconds"]};
        else {
            int rate = kRate;
            auto a = readAudio((out / t.path).string(), &rate);
            if (!a) {
                std::fprintf(stderr, "ASSETGEN: cannot read %s back to measure it\n", t.path.c_str());
                ++faults;
                continue;
            }
            l = measure(*a, rate);
        }
        ++checked;
        std::string category = mixCategory(t.path, t.entry);
        if (auto fault = levelFault(l, category, t.entry.value("trim", 0.0))) {
            std::fprintf(stderr, "ASSETGEN: %s is out of the mix: %s\n", t.path.c_str(), fault->c_str());
            ++faults;
            continue;
        }
        next[t.path] = {{"key", t.key}, {"lufs", l.lufs}, {"truePeak", l.truePeak}, {"seconds", l.seconds}};
    }
    std::ofstream(out / cacheName) << next.dump(1) << "\n";
    std::printf("assetgen: %d sounds held to the mix, %d out of it\n", checked, faults);
    return faults;
}

} // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (!parseArgs(argc, argv, opt))
        return 2;
    if (opt.selfTest)
        return selfTest(opt.out);
    if (opt.mixReport)
        return printMixReport(opt.out, opt.manifest);
    if (!opt.spectrogramOf.empty()) {
        TTF_Init();
        setFontDirectory((fs::path(opt.out.empty() ? "resources" : opt.out) / "fonts").string());
        int rc = writeSpectrogram(opt.spectrogramOf, opt.spectrogramPng, opt.title, opt.score);
        closeFonts();
        TTF_Quit();
        return rc;
    }
    auto started = std::chrono::steady_clock::now();

    std::ifstream mf(opt.manifest);
    json manifest = json::parse(mf, nullptr, false);
    if (manifest.is_discarded()) {
        std::fprintf(stderr, "ASSETGEN: %s is not valid JSON\n", opt.manifest.c_str());
        return 1;
    }
    fs::path out = opt.out, content = opt.content;
    fs::create_directories(out);

    // The words drawn into pictures, and the writers' notes that describe what they named.
    json words = json::object();
    for (const auto& [file, doc] : readJsonFolder((content / "art-text").string()))
        words[fs::path(file).stem().string()] = doc;
    json notes = loadNotes((content / "art-notes").string());
    ContentNames used = scanContent((content / "data").string());

    // The full list: the manifest, then what the characters table and the content add.
    std::vector<json> images = expand(manifest["images"]);
    std::vector<json> sounds = expand(manifest["sounds"]);
    std::vector<json> music = expand(manifest["music"]);
    std::set<std::string> known;
    for (const auto* list : {&images, &sounds, &music})
        for (const auto& e : *list)
            known.insert(e["path"].get<std::string>());
    auto addImage = [&](json e) {
        if (known.insert(e["path"].get<std::string>()).second)
            images.push_back(std::move(e));
    };
    auto note = [&](const char* kind, const std::string& name) {
        return notes[kind].contains(name) ? notes[kind][name].get<std::string>() : std::string();
    };

    const json& characters = manifest["characters"];
    std::vector<std::string> variants = manifest["portraitVariants"];
    std::set<std::string> portraitBases;
    for (auto it = characters.begin(); it != characters.end(); ++it)
        if (it.value().contains("portrait"))
            portraitBases.insert(it.value()["portrait"].get<std::string>());
    std::set<std::string> portraits;
    for (const auto& base : portraitBases)
        for (const auto& v : variants)
            portraits.insert(base + v);
    for (const auto& [key, variant] : used.tags)
        if (characters.contains(key) && characters[key].contains("portrait") && !variant.empty())
            portraits.insert(characters[key]["portrait"].get<std::string>() + variant);
    for (const auto& p : used.portraits)
        portraits.insert(p);
    for (const auto& p : portraits) {
        std::string base = p;
        while (!base.empty() && !std::isalpha(static_cast<unsigned char>(base.back())))
            base.pop_back();
        addImage({{"path", "images/portraits/" + p + ".png"},
                  {"size", {350, 350}},
                  {"draw", "portrait"},
                  {"args", {{"name", base}, {"variant", p.substr(base.size())}}}});
    }
    std::set<std::string> pictures = used.pictures;
    for (auto it = characters.begin(); it != characters.end(); ++it)
        if (it.value().contains("picture"))
            pictures.insert(it.value()["picture"].get<std::string>());
    pictures.insert("explosion");
    // A picture a writer names before it has a painter is drawn from keywords: say so, so it is not forgotten.
    std::string standIns;
    for (const auto& p : pictures)
        if (drawnFromKeywords(p))
            standIns += (standIns.empty() ? "" : ", ") + p;
    if (!standIns.empty())
        std::printf("assetgen: pictures drawn from keywords until they have a painter of their own: %s\n",
                    standIns.c_str());
    for (const auto& p : pictures)
        addImage({{"path", "images/pictures/" + p + ".png"},
                  {"size", {410, 275}},
                  {"draw", "picture"},
                  {"args", {{"name", p}, {"note", note("pictures", p)}}}});
    for (const auto& icon : used.logIcons)
        addImage({{"path", "images/log" + icon + ".png"},
                  {"size", {48, 48}},
                  {"draw", "logIcon"},
                  {"args", {{"name", icon}}}});
    for (const auto* set : {&used.sounds, &used.loops})
        for (const auto& s : *set) {
            std::string path = "audio/" + s + ".mp3";
            if (known.insert(path).second)
                sounds.push_back({{"path", path},
                                  {"synth", guessRecipe(s, note("sounds", s))},
                                  {"loop", set == &used.loops},
                                  {"args", {{"note", note("sounds", s)}}}});
        }
    for (const auto& m : used.music) {
        std::string path = "audio/music/" + m + ".mp3";
        if (known.insert(path).second)
            music.push_back({{"path", path}, {"score", m}, {"args", {{"note", note("music", m)}}}});
    }

    // The selection banners' name plates show the character's name from the table, never the banner's key.
    int unnamedBanners = 0;
    for (auto& e : images) {
        json& args = e["args"];
        if (e.value("draw", "") != "banner" || !args.is_object() || args.value("part", "") != "name")
            continue;
        std::string stem = args.value("name", ""), label = bannerName(characters, stem);
        if (label.empty()) {
            std::fprintf(stderr,
                         "ASSETGEN: banner %s names no character of the characters table, so its plate would show "
                         "the key; add it to a character's \"banners\" (tools/assetgen/manifest.json)\n",
                         stem.c_str());
            ++unnamedBanners;
        }
        args["label"] = label.empty() ? stem : label;
    }

    // Tasks and their keys.
    std::string tool = readFile("/proc/self/exe");
    uint64_t toolHash = hashString(tool);
    uint64_t wordsHash = hashString(words.dump());
    std::vector<Task> tasks;
    auto overridePath = [&](const std::string& rel) -> fs::path {
        if (opt.content.empty())
            return {};
        fs::path p = content / "art" / rel;
        return fs::is_regular_file(p) ? p : fs::path();
    };
    for (const auto& e : images) {
        std::string base = e["path"];
        bool baseOverridden = !overridePath(base).empty();
        for (float scale : {1.f, 2.f}) {
            std::string rel = densityPath(base, scale);
            fs::path art = overridePath(rel);
            if (!art.empty()) {
                tasks.push_back({Task::Kind::copy, rel, e, scale, art.string(), ""});
                continue;
            }
            // An artist's 1x file without its @2x: leave the @2x out, so the game shows the artist's.
            if (scale > 1 && baseOverridden) {
                std::error_code ec;
                fs::remove(out / rel, ec);
                continue;
            }
            tasks.push_back({Task::Kind::image, rel, e, scale, "", ""});
        }
    }
    // The desktop's icon theme wants the window icon at these sizes; its painter draws each one afresh.
    for (const auto& e : images)
        if (e.value("draw", "") == "appIcon")
            for (int px : {16, 24, 32, 48, 64, 128, 256, 512}) {
                const std::string size = std::to_string(px) + "x" + std::to_string(px);
                tasks.push_back({Task::Kind::image, "icons/hicolor/" + size + "/apps/vantorel.png", e,
                                 px / e["size"][0].get<float>(), "", ""});
            }
    for (const auto& e : sounds)
        tasks.push_back({Task::Kind::sound, e["path"], e, 1, "", ""});
    for (const auto& e : music)
        tasks.push_back({Task::Kind::music, e["path"], e, 1, "", ""});
    int blips = manifest["voices"].value("count", 8);
    for (const auto& set : manifest["voices"]["sets"])
        for (int n = 1; n <= blips; ++n)
            tasks.push_back({Task::Kind::voice,
                             "audio/voices/" + set.get<std::string>() + std::to_string(n) + ".wav",
                             {{"set", set}, {"n", n}},
                             1,
                             "",
                             ""});
    for (const auto& f : manifest["fonts"]) {
        std::string from;
        for (const auto& candidate : f["from"])
            if (fs::is_regular_file(candidate.get<std::string>())) {
                from = candidate;
                break;
            }
        if (from.empty()) {
            std::fprintf(stderr, "ASSETGEN: no source found for the font %s\n", f["name"].get<std::string>().c_str());
            continue;
        }
        tasks.push_back({Task::Kind::font, f["path"], f, 1, from, ""});
    }
    // Audio overrides too: an artist's sound replaces the synthesized one.
    for (auto& t : tasks)
        if (t.kind == Task::Kind::sound || t.kind == Task::Kind::music || t.kind == Task::Kind::voice) {
            fs::path art = overridePath(t.path);
            if (!art.empty()) {
                t.kind = Task::Kind::copy;
                t.from = art.string();
            }
        }
    for (auto& t : tasks) {
        uint64_t h = hashString(t.entry.dump(), toolHash);
        h = hashString(t.path + "|" + std::to_string(t.scale), h);
        if (t.kind == Task::Kind::copy || t.kind == Task::Kind::font)
            h = hashString(readFile(t.from), h);
        if (t.kind == Task::Kind::image)
            h ^= wordsHash * 31;
        t.key = hexKey(h);
    }

    // What is already up to date.
    json stamp = json::object();
    {
        std::ifstream sf(out / kStampName);
        stamp = json::parse(sf, nullptr, false);
        if (!stamp.is_object())
            stamp = json::object();
    }
    std::vector<Task*> todo;
    for (auto& t : tasks)
        if (opt.force || !(stamp.contains(t.path) && stamp[t.path] == t.key && fs::exists(out / t.path)))
            todo.push_back(&t);
    // A preview for whoever is drawing one picture or sound: those files only, into a tree of their own (the
    // stamp and the checks belong to a whole tree, so they are left alone).
    if (!opt.only.empty()) {
        todo.clear();
        for (auto& t : tasks)
            if (std::any_of(opt.only.begin(), opt.only.end(),
                            [&](const std::string& name) { return t.path.find(name) != std::string::npos; }))
                todo.push_back(&t);
    }

    registerShellPainters();
    registerScenePainters();
    registerPortraitPainters();
    registerPhonePainters();
    registerTvPainters();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    TTF_Init();
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // Painters set text in the fonts the tree ships; copy those first.
    for (auto& t : tasks)
        if (t.kind == Task::Kind::font) {
            fs::create_directories((out / t.path).parent_path());
            fs::copy_file(t.from, out / t.path, fs::copy_options::overwrite_existing);
        }
    setFontDirectory((out / "fonts").string());

    // Heavy files first, so the last worker is not left with a long one.
    std::stable_sort(todo.begin(), todo.end(), [](const Task* a, const Task* b) {
        auto weight = [](const Task* t) { return t->kind == Task::Kind::music ? 0 : (t->scale > 1 ? 1 : 2); };
        return weight(a) < weight(b);
    });
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::set<std::string> failed; // made again next time, so a failure is reported until it is fixed
    std::mutex logLock;
    std::map<std::string, Level> levels; // audio measured as it was made
    auto work = [&]() {
        for (size_t i = next++; i < todo.size(); i = next++) {
            Task& t = *todo[i];
            fs::path dst = out / t.path;
            std::error_code ec;
            fs::create_directories(dst.parent_path(), ec);
            bool ok = true;
            switch (t.kind) {
            case Task::Kind::image: {
                ImageJob job = imageJob(t.entry, &words);
                Canvas c = paint(job, t.scale);
                ok = c.save(dst.string());
                if (t.scale == 1)
                    for (const auto& what : c.overflows()) {
                        std::lock_guard<std::mutex> lock(logLock);
                        std::fprintf(stderr, "ASSETGEN: text in %s does not fit: %s\n", t.path.c_str(), what.c_str());
                        ok = false;
                    }
                break;
            }
            case Task::Kind::sound:
            case Task::Kind::music:
            case Task::Kind::voice: {
                // Every sound is mastered to its category's loudness and read back to check it.
                Audio a;
                int rate = kRate, quality = 4;
                if (t.kind == Task::Kind::sound)
                    a = synthSound(t.entry.value("synth", ""), fs::path(t.path).stem().string(),
                                   t.entry.value("args", json::object()));
                else if (t.kind == Task::Kind::music) {
                    a = renderMusic(t.entry["score"], t.entry.value("args", json::object()).value("note", ""));
                    quality = 6; // the loops are long: V6 keeps the tree's size near what it was
                } else {
                    a = voiceBlip(t.entry["set"], t.entry["n"]);
                    rate = 22050;
                }
                std::optional<Level> level;
                if (auto target = mixLoudness(t.path, t.entry))
                    level = writeMastered(dst.string(), std::move(a), *target, rate, quality);
                else if (dst.extension() == ".wav" ? writeWav(dst.string(), a, rate) : writeMp3(dst.string(), a, rate))
                    level = Level{};
                ok = level.has_value();
                if (ok) {
                    std::lock_guard<std::mutex> lock(logLock);
                    levels[t.path] = *level;
                }
                break;
            }
            case Task::Kind::font:
                break; // copied above
            case Task::Kind::copy:
                fs::copy_file(t.from, dst, fs::copy_options::overwrite_existing, ec);
                ok = !ec;
                break;
            }
            if (!ok) {
                std::lock_guard<std::mutex> lock(logLock);
                std::fprintf(stderr, "ASSETGEN: failed to make %s\n", t.path.c_str());
                failed.insert(t.path);
                ++failures;
            }
        }
    };
    int n = opt.jobs > 0 ? opt.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    n = std::min<int>(n, std::max<size_t>(1, todo.size()));
    std::vector<std::thread> workers;
    for (int i = 1; i < n; ++i)
        workers.emplace_back(work);
    work();
    for (auto& w : workers)
        w.join();

    if (!opt.only.empty()) {
        std::printf("assetgen: previewed %zu files, %d failed\n", todo.size(), failures.load());
        closeFonts();
        TTF_Quit();
        IMG_Quit();
        return failures > 0 ? 1 : 0;
    }

    // The stamp and the expanded manifest. A file the last run made that is no longer wanted (a name the
    // content dropped, an @2x file an artist's 1x override now stands for) is removed, so nothing stale stays.
    json newStamp = json::object();
    for (const auto& t : tasks)
        if (!failed.count(t.path))
            newStamp[t.path] = t.key;
    for (auto it = stamp.begin(); it != stamp.end(); ++it)
        if (!newStamp.contains(it.key())) {
            std::error_code ec;
            fs::remove(out / it.key(), ec);
        }
    std::ofstream(out / kStampName) << newStamp.dump(1) << "\n";

    json flat = {{"schema", "vantorel-resources/1"}, {"images", json::array()},      {"sounds", json::array()},
                 {"music", json::array()},           {"voices", manifest["voices"]}, {"fonts", json::object()},
                 {"characters", characters},         {"portraitVariants", variants}, {"ships", manifest["ships"]}};
    for (const auto& e : images) {
        json i = {{"path", e["path"]}, {"size", e["size"]}};
        if (e.contains("sheet"))
            i["sheet"] = e["sheet"];
        flat["images"].push_back(i);
    }
    for (const auto& e : sounds) {
        json s = {{"path", e["path"]}, {"loop", e.value("loop", false)}};
        for (const char* key : {"category", "trim"})
            if (e.contains(key))
                s[key] = e[key];
        flat["sounds"].push_back(s);
    }
    for (const auto& e : music)
        flat["music"].push_back({{"path", e["path"]}});
    for (const auto& f : manifest["fonts"])
        flat["fonts"][f["name"].get<std::string>()] = f["path"];
    std::ofstream(out / "manifest.json") << flat.dump(1) << "\n";

    if (!opt.contactSheet.empty())
        contactSheet(out.string(), opt.contactSheet);
    if (!opt.picturesSheet.empty()) {
        std::vector<std::string> shown;
        for (const auto& e : images)
            if (e["path"].get<std::string>().rfind("images/pictures/", 0) == 0)
                shown.push_back(e["path"]);
        std::sort(shown.begin(), shown.end());
        picturesSheet(out.string(), shown, opt.picturesSheet);
    }
    failures += checkLikeness(out, images, opt.known);
    failures += checkMix(out, tasks, levels, failed);
    failures += unnamedBanners;

    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: %zu files, %zu made, %d failed, %.1f s on %d threads\n", tasks.size(), todo.size(),
                failures.load(), secs, n);
    closeFonts();
    TTF_Quit();
    IMG_Quit();
    return failures > 0 ? 1 : 0;
}
