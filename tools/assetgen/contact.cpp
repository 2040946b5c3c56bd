// The contact sheet: one picture that tiles a sample of the generated art, to judge the look at a glance.

#include "painters.hpp"

#include <algorithm>
#include <cstdio>

namespace assetgen {

namespace {

// Places a 1x file with its top-left at (x, y); `shrink` 2 shows it at half size.
void place(Canvas& sheet, const std::string& root, const std::string& rel, float x, float y, int shrink = 1)
{
    // A file is loaded at scale 1, so one image pixel covers one sheet unit before any shrinking.
    Canvas c = Canvas::load(root + "/" + rel, 1);
    // A width of one pixel or less counts as missing. It is reported on stderr and drawing goes
    // on, so one absent file does not cost the whole sheet.
    if (c.pixelWidth() <= 1)
        std::fprintf(stderr, "ASSETGEN: contact sheet is missing %s\n", rel.c_str());
    sheet.draw(shrink > 1 ? Canvas::downscale(c, shrink) : c, x, y);
}

void label(Canvas& sheet, const std::string& s, float x, float y)
{
    sheet.text(s, kFontBold, 14, x, y, rgb(0.8f, 0.85f, 0.95f));
}

} // namespace

// Tiles the given pictures in list order, ten to a row, each at a third of its size with its bare
// file name below. The result is that of the save alone.
bool picturesSheet(const std::string& root, const std::vector<std::string>& pictures, const std::string& file)
{
    constexpr int kColumns = 10, kShrink = 3;
    // Cells are sized for 410 x 275 pictures: 144.67 wide and 113.67 high, with 22 units of height
    // left for the name. A larger picture would run into its neighbours.
    constexpr float kCellW = 410.f / kShrink + 8, kCellH = 275.f / kShrink + 22;
    // Rounds up, so 21 pictures give (21 + 9) / 10 = 3 rows. An empty list gives no rows and
    // leaves just the 16 unit margin.
    int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
    Canvas sheet(kColumns * kCellW + 16, rows * kCellH + 16, 1);
    sheet.fill(solid(hex(0x1a1d24)));
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Index 23 lands in column 3 of row 2, at x = 442 and y = 235.33.
        float x = 8 + static_cast<float>(i % kColumns) * kCellW, y = 8 + static_cast<float>(i / kColumns) * kCellH;
        Canvas c = Canvas::load(root + "/" + pictures[i], 1);
        sheet.draw(Canvas::downscale(c, kShrink), x + 4, y);
        // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole string is kept.
        // In the same way a name without a dot stays uncut on the next line.
        std::string name = pictures[i].substr(pictures[i].rfind('/') + 1);
        name = name.substr(0, name.rfind('.'));
        sheet.text(name, kFontBook, 11, x + kCellW / 2, y + 275.f / kShrink + 3, rgb(0.8f, 0.85f, 0.95f), 0.5f);
    }
    return sheet.save(file, 82);
}

// Paints a fixed layout from back to front, so the order of the calls decides what covers what.
// Missing art is reported by place but does not change the result, which is that of the save.
bool contactSheet(const std::string& root, const std::string& file)
{
    // 1x files at 1 px per unit; the sheet is 1400 x 1080.
    Canvas sheet(1400, 1080, 1);
    sheet.fill(solid(hex(0x1a1d24)));
    // The console with lit buttons over a scene: backdrop, ship, a portrait and a picture.
    label(sheet, "scene: stars backdrop, default ship, picture ein, portrait rosie2, console with lamps", 20, 8);
    place(sheet, root, "images/backgrounds/stars.jpg", 20, 30);
    place(sheet, root, "images/ships/default.png", 20, 20);
    place(sheet, root, "images/pictures/lacie.png", 20 + 375 - 256 + 150 - 205, 30 + 128 - 137.5f + 9.5f);
    place(sheet, root, "images/portraits/rosie2.png", 20 + 375 + 256 + 64 - 350 - 60, 30 + 164 - 175);
    // The console comes after the scene so that it lies over it, and the lamps follow so that they
    // lie over the console.
    place(sheet, root, "images/Console.png", 45, 280);
    const char* lamps[] = {"ein", "rosie", "sarge", "lacie", "menu"};
    // Seat 2, rosie, is the one lamp shown pressed, to go with her line of speech below. Her lamp
    // lands at x = 279, y = 334, and the others sit 80 units apart.
    for (int s = 1; s <= 5; ++s)
        place(sheet, root,
              std::string("images/buttons/button_") + lamps[s - 1] + "_cr_" + (s == 2 ? "down" : "up") + ".png",
              45 + 350 + 80 * s - 240 - 36, 280 + 90 - 36);
    sheet.text("ROSIE: Right. Engines first, love.", kFontBold, 17, 45 + 368 - 220, 280 + 14, crewColor("rosie"));
    // Portraits: two speakers in several moods.
    label(sheet, "portraits: ein, sarge 4, null 2, lacie 5, kaking, ebuishi 3", 800, 8);
    const char* ps[] = {"ein", "sarge4", "null2", "lacie5", "kaking", "ebuishi3"};
    // Three half-size portraits to a row: i = 4 goes to column 1 of row 1, at (940, 210).
    for (int i = 0; i < 6; ++i)
        place(sheet, root, std::string("images/portraits/") + ps[i] + ".png", 760 + (i % 3) * 180.f,
              30 + (i / 3) * 180.f, 2);
    // A banner, the phone home screen and a minigame sheet.
    label(sheet, "selection banner (SARGE)", 20, 440);
    sheet.rect(20, 460, 700, 256, crewColor("sarge"));
    // The icon number steps by one along each row and column, so equal icons form diagonals:
    // column 1, row 1 shows icon 3.
    for (int c = 0; c < 17; ++c)
        for (int r = 0; r < 6; ++r)
            place(sheet, root, "images/bannerSARGEicon" + std::to_string((c + r) % 3 + 1) + ".png", 20 + c * 42.f,
                  460 + r * 42.f);
    place(sheet, root, "images/bannerSPLAT.png", 20 + 350 - 96 - 118, 460 + 128 - 90);
    place(sheet, root, "images/bannerSARGE.png", 20 + 350 - 96 - 116, 460 + 128 - 15 - 30);
    place(sheet, root, "images/bannerSARGEtext.png", 20 + 350 - 96 - 150, 460 + 128 + 40 - 15);
    label(sheet, "phone home screen", 760, 440);
    place(sheet, root, "images/Starfield.jpg", 740, 460);
    place(sheet, root, "images/phone-os/status_bar.png", 728, 458);
    for (int i = 1; i <= 6; ++i) {
        const char* icons[] = {"settings", "messages", "photos", "clock", "music", "rozazidir"};
        // i / 5 is 0 for the first four icons and 1 for the last two. Taking off 352, four steps
        // of 88, brings the second row back to the left: icon 6 gets x = 88, y = 110.
        float x = (i - 1) * 88.f - (i / 5) * 352.f, y = 110.f * (i / 5);
        place(sheet, root, std::string("images/phone-os/icon_") + icons[i - 1] + ".png", 740 + 350 - 170 + x,
              460 + 60 + y);
    }
    place(sheet, root, "images/titleConsole.png", 740, 460 + 384 + 24 - 110);
    place(sheet, root, "images/button_HOME_up.png", 740 + 350 - 34, 460 + 384 - 70);
    label(sheet, "minigame sheets: asteroid1, ufo, explosion, vegetables, cans; clock digits", 20, 860);
    float x = 20;
    for (const char* s : {"images/minigame/zizizOzod/asteroid1.png", "images/minigame/zizizOzod/ufo.png",
                          "images/minigame/zizizOzod/explosion.png", "images/minigame/zerUdav/vegetables.png",
                          "images/minigame/ruzevuDuze/cans.png"}) {
        Canvas c = Canvas::load(root + "/" + s, 1);
        // Tall sheets show just their top 190 units, which ends at 1070 and so stays on the 1080
        // high canvas. The smaller canvas below does the cutting.
        float shown = std::min(c.height(), 190.f);
        sheet.rect(x - 2, 878, c.width() + 4, shown + 4, rgb(0.24f, 0.25f, 0.19f));
        Canvas part(c.width(), shown, 1);
        part.draw(c, 0, 0);
        sheet.draw(part, x, 880);
        // The next sheet starts 24 units after this one's full width, so the row adapts to the
        // art.
        x += c.width() + 24;
    }
    place(sheet, root, "images/minigame/clock.png", 700, 900);
    return sheet.save(file);
}

} // namespace assetgen
