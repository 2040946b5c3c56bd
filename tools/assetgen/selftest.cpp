/*
 * Runs the asset build's checks by painting small known pictures and comparing what the detectors
 * report with what was planted. Pictures come from the painter registry, so the font directory is
 * set and the painters are registered before the first one is drawn. Their thumbnails feed the
 * duplicate search, and their recorded overflows feed the text checks. Banner names and the audio
 * checks follow, and the failures of the separate checks are summed into the return value.
 */
#include "selftest.hpp"

#include "likeness.hpp"
#include "loudness.hpp"
#include "manifest.hpp"
#include "painters.hpp"

#include <cstdio>
#include <filesystem>
#include <tuple>
#include <vector>

namespace assetgen {

namespace {

// Paints one picture through the registry the way a manifest entry would, at 410 by 275 units and
// 1x. The lookup uses at(), so it throws if no painter is registered as "picture".
Canvas bigScreen(const std::string& name, const std::string& note)
{
    ImageJob job;
    job.path = "images/pictures/" + name + ".png";
    job.w = 410;
    job.h = 275;
    job.draw = "picture";
    job.args = {{"name", name}, {"note", note}};
    Canvas c(job.w, job.h, 1);
    painters().at("picture")(c, job);
    return c;
}

// Returns 1 on failure so that callers can add the result straight to their count.
int expect(bool ok, const char* what)
{
    std::printf("%s %s\n", ok ? "ok:  " : "FAIL:", what);
    return ok ? 0 : 1;
}

} // namespace

int selfTest(const std::string& resources)
{
    // An empty path leaves the font directory as it was.
    if (!resources.empty())
        setFontDirectory((std::filesystem::path(resources) / "fonts").string());
    registerScenePainters();
    registerPortraitPainters();
    registerTvPainters();
    registerPhonePainters();
    int failed = 0;

    // Two names whose notes fall on the same motif: the keyword painter draws one picture twice.
    Canvas lens = bigScreen("plantedOne", "Illi's face close up on the big screen");
    Canvas chart = bigScreen("plantedTwo", "Illi's face close up on the big screen, a little sadder");
    Canvas blast = bigScreen("explosion", "");
    std::vector<std::pair<std::string, Thumb>> set = {{"plantedOne", thumbnail(lens, 8)},
                                                      {"plantedTwo", thumbnail(chart, 8)},
                                                      {"explosion", thumbnail(blast, 8)},
                                                      {"plantedCopy", thumbnail(lens, 8)}};
    auto pairs = nearDuplicates(set);
    // Accepts a pair in either order, so the checks do not depend on how the search orders its
    // names.
    auto flagged = [&](const std::string& a, const std::string& b) {
        for (const auto& l : pairs)
            if ((l.a == a && l.b == b) || (l.a == b && l.b == a))
                return true;
        return false;
    };
    failed +=
        expect(flagged("plantedOne", "plantedCopy"), "a byte-identical copy under another name is a near-duplicate");
    failed += expect(flagged("plantedOne", "plantedTwo"), "one motif under two names is a near-duplicate");
    failed += expect(!flagged("plantedOne", "explosion"), "a different composition is not a near-duplicate");
    // The copy shares its source canvas with plantedOne, so it matches plantedTwo as well:
    // One-Two, One-Copy and Two-Copy make three. A fourth pair would mean that the explosion was
    // matched wrongly.
    failed += expect(pairs.size() == 3, "exactly the three planted pairs are flagged");

    // Text: a line run off the canvas's foot, a quote too long for its mug, and one that fits by wrapping.
    Canvas strip(80, 16, 1);
    // Size 16 set at y = 4 reaches down to 20 on a canvas 16 units high.
    strip.text("COMBO", kFontPixel, 16, 0, 4, rgb(1, 1, 1));
    failed += expect(!strip.overflows().empty(), "glyphs cut at a picture's edge are an overflow");
    Canvas held(410, 275, 1);
    // The strip itself fits inside the larger canvas, so an overflow reported here can come just
    // from the strip's own record.
    held.draw(strip, 0, 0);
    failed += expect(!held.overflows().empty(), "an overflow inside a placed canvas is the picture's overflow");
    Canvas mug =
        bigScreen("plantedMug", "a mug printed 'THE GALAXY'S MOST ADEQUATE AND LEAST DECORATED COMMANDER OF ALL TIME'");
    failed += expect(!mug.overflows().empty(), "a quote too long for its box is an overflow");
    Canvas okay = bigScreen("plantedMug", "a mug printed 'WORLD'S OKAYEST COMMANDER'");
    failed += expect(okay.overflows().empty(), "a quote that fits on two lines is not");
    Canvas framed(100, 100, 1);
    // The label ends at 84 + 16 = 100, inside the canvas but past the 96 that a margin of 4
    // allows.
    framed.textMargin = 4;
    framed.text("LABEL", kFontPixel, 16, 50, 84, rgb(1, 1, 1), 0.5f);
    failed += expect(!framed.overflows().empty(), "a label inside the picture but under its frame is an overflow");
    // The labels the game frames or rounds: the selection screen's previews, the cola logo, the alarm.
    bool clear = true;
    for (const auto& [draw, part, name, w, h] :
         std::vector<std::tuple<const char*, const char*, const char*, float, float>>{
             {"tv", "preview", "zizizOzod", 100, 100},
             {"tv", "preview", "zerUdav", 100, 100},
             {"tv", "preview", "ruzevuDuze", 100, 100},
             {"tv", "ruzevu", "logo", 700, 256},
             {"phone", "alarmRozazidir", "", 240, 44}}) {
        ImageJob job;
        job.w = w;
        job.h = h;
        job.args = {{"part", part}, {"name", name}};
        Canvas c(w, h, 2);
        painters().at(draw)(c, job);
        // Printing comes before the result is folded in, so a failure in one label does not hide
        // the overflows of the next.
        for (const auto& what : c.overflows())
            std::printf("      %s %s: %s\n", part, name, what.c_str());
        clear = clear && c.overflows().empty();
    }
    failed += expect(clear, "the framed labels keep clear of their frames");
    Canvas lab = bigScreen("plantedJar", "EIN's lab shelf: a jar labelled 'DUST'");
    failed += expect(lab.overflows().empty() && blast.overflows().empty(), "an apostrophe opens no quote");

    // Banner names: a banner shows the character whose key it is or who claims it; an unclaimed key is no name.
    auto cast = nlohmann::json::parse(R"({"ein": {"portrait": "ein"}, "boson": {"banners": ["NANO1"]},
                                          "apex": {"banners": ["APEXA", "APEXP"]}})");
    // Lower-case "ein" must give no name although it equals the cast key: the match is on the
    // upper-case form.
    const std::pair<const char*, const char*> banners[] = {{"EIN", "EIN"}, {"NANO1", "BOSON"}, {"APEXP", "APEX"},
                                                           {"NANO2", ""},  {"ein", ""},        {"", ""}};
    bool named = true;
    for (const auto& [stem, name] : banners)
        named = named && bannerName(cast, stem) == name;
    failed += expect(named, "a banner shows its character's name, and a key no character claims has none");
    failed += audioSelfTest();
    return failed;
}

} // namespace assetgen
