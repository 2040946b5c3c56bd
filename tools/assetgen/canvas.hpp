#pragma once
// Canvas: an RGBA picture addressed in content units, drawn with signed-distance shapes.
//
// Every painter works in the units the game shows the picture at (a portrait is 350 x 350 units);
// the canvas maps them to pixels with its scale (1 for the plain file, 2 for "@2x"), so the same
// painter draws both densities and the @2x file is genuinely sharper. Shapes are signed distance
// functions; edges get one pixel of antialiasing, or none in pixel mode (the television's sprites).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Color
{
    float r = 0, g = 0, b = 0, a = 1;
};

Color rgb(float r, float g, float b, float a = 1);
Color hex(uint32_t rrggbb, float a = 1);
Color mix(Color x, Color y, float t);
Color shade(Color c, float factor); // multiply the colour channels
Color withAlpha(Color c, float a);
Color lighten(Color c, float t); // towards white
Color desaturate(Color c, float t);

enum class Blend { normal, add, multiply, erase };

// A paint gives the colour at a point (units); solid colours and gradients are the common ones.
using Paint = std::function<Color(float x, float y)>;
Paint solid(Color c);
Paint linear(float x0, float y0, Color c0, float x1, float y1, Color c1);
Paint radial(float cx, float cy, float r, Color inner, Color outer);

// Signed distance in units: negative inside.
using Sdf = std::function<float(float x, float y)>;

struct Box
{
    float x0, y0, x1, y1;
};

class Canvas
{
  public:
    Canvas(float widthUnits, float heightUnits, float scale);

    int pixelWidth() const { return m_w; }
    int pixelHeight() const { return m_h; }
    float width() const { return m_uw; }
    float height() const { return m_uh; }
    float scale() const { return m_scale; }

    bool pixelMode = false; // hard edges, for pixel art
    // Units along every edge that the game covers when it shows the picture (a frame's stroke drawn over it,
    // a rounded corner): text inked there is cut as surely as text past the edge, and is told as an overflow.
    float textMargin = 0;
    Blend blend = Blend::normal;

    void clear(Color c = {0, 0, 0, 0});
    void fill(const Paint& p);

    // The generic shape: every pixel of the box whose centre lies inside the distance field.
    void shape(const Sdf& sdf, Box bounds, const Paint& paint, float opacity = 1);

    void rect(float x, float y, float w, float h, Color c);
    void rect(float x, float y, float w, float h, const Paint& p);
    void roundRect(float x, float y, float w, float h, float r, Color c);
    void roundRect(float x, float y, float w, float h, float r, const Paint& p);
    void circle(float cx, float cy, float r, Color c);
    void circle(float cx, float cy, float r, const Paint& p);
    void ellipse(float cx, float cy, float rx, float ry, Color c);
    void ellipse(float cx, float cy, float rx, float ry, const Paint& p);
    void ring(float cx, float cy, float r, float thickness, Color c);
    void line(float x0, float y0, float x1, float y1, float width, Color c);
    void polygon(const std::vector<float>& xy, Color c);
    void polygon(const std::vector<float>& xy, const Paint& p);
    // A soft additive light: full at the centre, gone at r.
    void glow(float cx, float cy, float r, Color c, float strength = 1);
    // Any paint over the whole canvas through a per-pixel function (units in, colour out).
    void each(const std::function<Color(float x, float y, Color under)>& f);

    // Text in a TrueType face, size in units (the font's pixel size at 1x). align: 0 left, 0.5 centre, 1 right.
    // Returns the text's width in units.
    float text(const std::string& utf8, const std::string& font, float size, float x, float y, Color c, float align = 0,
               float opacity = 1);
    static float textWidth(const std::string& utf8, const std::string& font, float size);
    static float textHeight(const std::string& font, float size); // the face's line height, units
    // The rows (in units below the text's top) of the first and one past the last pixel a 1x pixel-mode
    // rendering inks; {0, 0} for nothing inked.
    static std::pair<int, int> textInkRows(const std::string& utf8, const std::string& font, float size);

    // Text that does not fit where it was drawn: its glyphs ran past the canvas's edge (found by text()), or a
    // painter could not fit it into its box (told with reportOverflow). Placing a canvas in another passes its
    // reports on, so a picture's report covers everything drawn into it.
    const std::vector<std::string>& overflows() const { return m_overflows; }
    void reportOverflow(const std::string& what) { m_overflows.push_back(what); }

    // Places another canvas of the same scale with its top-left at (x, y) units.
    void draw(const Canvas& src, float x, float y, float opacity = 1);
    // Copies a region of another canvas, resampled by nearest neighbour (for pixel-art upscales).
    static Canvas upscale(const Canvas& src, int factor);
    // A smaller copy, averaging factor x factor pixels into one (the contact sheet's thumbnails).
    static Canvas downscale(const Canvas& src, int factor);

    Color at(int px, int py) const;
    void set(int px, int py, Color c);

    void flipVertical();
    void dither(float amount, uint32_t seed); // a little ordered grain, keeps flat fills from banding

    // Reads a PNG or JPEG; its pixels become units at the given scale. An empty 1 x 1 canvas on failure.
    static Canvas load(const std::string& path, float scale = 1);

    // Writes PNG or JPEG by the path's extension. Returns false with a printed line on failure.
    bool save(const std::string& path, int jpegQuality = 88) const;

  private:
    void blendPixel(int i, Color c, float coverage);

    int m_w, m_h;
    float m_uw, m_uh, m_scale;
    std::vector<float> m_px; // straight RGBA
    std::vector<std::string> m_overflows;
};

// Distance fields for painters that combine shapes themselves.
float sdCircle(float x, float y, float cx, float cy, float r);
float sdBox(float x, float y, float cx, float cy, float hw, float hh, float r = 0);
float sdEllipse(float x, float y, float cx, float cy, float rx, float ry);
float sdSegment(float x, float y, float x0, float y0, float x1, float y1);
float sdPolygon(float x, float y, const std::vector<float>& xy);

void setFontDirectory(const std::string& dir);
void closeFonts(); // before TTF_Quit

} // namespace assetgen
