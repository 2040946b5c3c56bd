#pragma once
// Painters draw one manifest image each. They are registered by the name the manifest's "draw" field
// uses; every painter receives a canvas sized to the image in content units (at 1x or @2x) and the
// expanded manifest entry.

#include "canvas.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

namespace assetgen {

struct Sheet
{
    int frameW = 0, frameH = 0, count = 0;
    int columns(float sheetW) const { return frameW > 0 ? static_cast<int>(sheetW) / frameW : 1; }
};

struct ImageJob
{
    std::string path;
    float w = 0, h = 0;
    std::string draw;
    nlohmann::json args;
    Sheet sheet;
    bool pixel = false;
    const nlohmann::json* words = nullptr; // the story words rendered into pictures (art-text files)
    std::string arg(const char* key, const std::string& fallback = "") const
    {
        auto it = args.find(key);
        return it != args.end() && it->is_string() ? it->get<std::string>() : fallback;
    }
    bool flag(const char* key) const
    {
        auto it = args.find(key);
        return it != args.end() && it->is_boolean() && it->get<bool>();
    }
};

using Painter = std::function<void(Canvas&, const ImageJob&)>;
std::map<std::string, Painter>& painters();

// Called once before painting: every painter file registers its painters here.
void registerShellPainters();
void registerScenePainters();
void registerPortraitPainters();
void registerPhonePainters();
void registerTvPainters();

// The story's key pictures, each with a composition of its own, by picture name; drawn into the big
// screen's glass (the canvas is the area inside the frame).
using StoryPainter = void (*)(Canvas&, uint32_t seed);
const std::map<std::string, StoryPainter>& storyPictures();
// A picture with no painter of its own: drawn from the keywords of its name and note, a stand-in until it has one.
bool drawnFromKeywords(const std::string& picture);
// The documents, charts and read-outs shown on the big screen, and the things, creatures and places.
void addRecordPictures(std::map<std::string, StoryPainter>& table);
void addThingPictures(std::map<std::string, StoryPainter>& table);
// The ships of the Graveyard and the Drift, and what was pulled out of them.
void addWreckPictures(std::map<std::string, StoryPainter>& table);
// The maps the plot turns on.
void addChartPictures(std::map<std::string, StoryPainter>& table);
// The Visitor, the micrometeors and the nano swarm aboard.
void addSwarmPictures(std::map<std::string, StoryPainter>& table);
// What the television puts on the big screen: the ident, Yooski's show, the adverts, APEX's card.
void addBroadcastPictures(std::map<std::string, StoryPainter>& table);
// The Vantorel waking: her schematic, her shield, her turret, her first sky.
void addVantorelPictures(std::map<std::string, StoryPainter>& table);

// Composes a contact sheet of a sample of the generated art from a resource tree into one PNG.
bool contactSheet(const std::string& resources, const std::string& file);
// Every big-screen picture of the tree at a third of its size, named, in one JPEG: the pictures at a glance.
bool picturesSheet(const std::string& resources, const std::vector<std::string>& pictures, const std::string& file);

// Writes text centred on cx into a box `width` wide: shrunk down to two thirds of its size, then broken into
// two lines at the space nearest its middle, shrunk again; what still does not fit is told as an overflow.
void fitText(Canvas& c, const std::string& s, const char* font, float size, float cx, float y, float width, Color col);

// Shared palette and helpers of the one look.
Color crewColor(const std::string& key); // the constant colour table of the game
struct Frame
{
    float x, y;
};
Frame frameOrigin(const ImageJob& job, int index); // top-left of sheet frame index (0-based), row-major

// Font files in the resource tree's fonts folder.
inline const char* kFontBold = "QuicksandBold.ttf";
inline const char* kFontBook = "QuicksandBook.ttf";
inline const char* kFontVegur = "VegurBold.otf";
inline const char* kFontPixel = "CodersCrux.ttf";

// A speaker's bust drawn into a square of `size` units at (x, y): as drawn, as a big-screen hologram, or as an
// ink sketch with a wash of colour (the final credits).
enum class BustStyle { plain, hologram, sketch };
void portraitInto(Canvas& c, const std::string& name, const std::string& variant, float x, float y, float size,
                  BustStyle style = BustStyle::plain);

// A starfield of pixel stars, tiling every `period` units along x (0: no tiling).
void starfield(Canvas& c, uint32_t seed, float density, float period, float brightness = 1);
// A soft nebula of fractal noise in two colours, tiling like the starfield.
void nebula(Canvas& c, uint32_t seed, Color a, Color b, float scale, float strength, float period);

} // namespace assetgen
