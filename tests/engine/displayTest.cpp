#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/display/fonts.hpp"
#include "engineFixture.hpp"

using namespace engine;
using enginetest::blue;
using enginetest::green;
using enginetest::HeadlessEngine;
using enginetest::red;

namespace {

constexpr Uint32 kBrown = 0xffc86432; // 200, 100, 50

// A 512 x 384 screen: one pixel per content unit.
struct Scene : HeadlessEngine
{
    Scene() : HeadlessEngine(512, 384) {}
};

const char* kFontFile = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

} // namespace

TEST(DisplayObject, transformsNestAndBoundsFollow)
{
    Scene s;
    auto group = s.display().newGroup(s.stage());
    group->x = 100;
    group->y = 100;
    group->xScale = group->yScale = 2;
    auto r = s.display().newRect(*group, 5, 0, 10, 10);
    const Bounds b = r->contentBounds();
    EXPECT_FLOAT_EQ(b.xMin, 100);
    EXPECT_FLOAT_EQ(b.xMax, 120);
    EXPECT_FLOAT_EQ(b.yMin, 90);
    EXPECT_FLOAT_EQ(b.yMax, 110);
    group->rotation = 90; // clockwise: local +x points down the screen
    const Point p = r->localToContent({0, 0});
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 110, 1e-4);
    EXPECT_NEAR(r->contentToLocal(p).x, 0, 1e-4);

    // A container's children sit on its centre, and move with its anchors.
    auto box = s.display().newContainer(s.stage(), 100, 50);
    box->x = 300;
    box->y = 300;
    auto inside = s.display().newRect(*box, 0, 0, 10, 10);
    EXPECT_FLOAT_EQ(inside->contentBounds().centre().x, 300);
    box->anchorX = 0;
    EXPECT_FLOAT_EQ(inside->contentBounds().centre().x, 350);
    EXPECT_FLOAT_EQ(box->contentBounds().xMin, 300);
}

TEST(DisplayObject, orderRemovalAndOwnership)
{
    Scene s;
    Group& stage = s.stage();
    auto a = s.display().newRect(stage, 100, 100, 50, 50);
    auto b = s.display().newRect(stage, 100, 100, 50, 50);
    a->setFillColor(1, 0, 0);
    b->setFillColor(0, 0, 1);
    s.grab();
    EXPECT_EQ(s.at(100, 100), 0x0000ffu); // the later one in front
    a->toFront();
    s.grab();
    EXPECT_EQ(s.at(100, 100), 0xff0000u);
    EXPECT_EQ(stage.indexOf(*a), 1u);
    a->toBack();
    EXPECT_EQ(stage.indexOf(*a), 0u);

    std::weak_ptr<Rect> weak = b;
    b.reset(); // the stage still holds it
    ASSERT_FALSE(weak.expired());
    weak.lock()->removeSelf();
    EXPECT_TRUE(weak.expired());
    a->removeSelf();
    a->removeSelf(); // a second call does nothing
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(stage.numChildren(), 0u);

    // Moving a child to another group takes it out of the first.
    auto g1 = s.display().newGroup(stage), g2 = s.display().newGroup(stage);
    auto c = s.display().newRect(*g1, 0, 0, 1, 1);
    g2->insert(c);
    EXPECT_EQ(g1->numChildren(), 0u);
    EXPECT_EQ(c->parent(), g2.get());
    // A group cannot hold itself or an ancestor: debug builds stop, release builds leave the tree.
    auto inner = s.display().newGroup(*g2);
    EXPECT_DEBUG_DEATH(g2->insert(g2), "programmer error");
    EXPECT_DEBUG_DEATH(inner->insert(g2), "programmer error");
    EXPECT_EQ(g2->numChildren(), 2u);
    EXPECT_EQ(g2->parent(), &stage);
}

TEST(Display, containersClipTheirChildren)
{
    Scene s;
    auto box = s.display().newContainer(s.stage(), 40, 40); // 80..120 around (100, 100)
    box->x = 100;
    box->y = 100;
    auto wide = s.display().newRect(*box, 0, 0, 200, 10);
    wide->setFillColor(1, 1, 1);
    s.grab();
    EXPECT_EQ(s.at(85, 100), 0xffffffu);
    EXPECT_EQ(s.at(119, 100), 0xffffffu);
    EXPECT_EQ(s.at(121, 100), 0u);
    EXPECT_EQ(s.at(60, 100), 0u);
}

TEST(Display, tintAlphaGradientAndRotation)
{
    Scene s;
    auto r = s.display().newRect(s.stage(), 100, 100, 40, 40);
    r->setFillColor(1, 1, 1);
    r->alpha = 0.5f;
    auto g = s.display().newRect(s.stage(), 300, 100, 40, 100); // 50..150
    g->setFillGradient({1, 0, 0, 1}, {0, 0, 1, 1});
    auto turned = s.display().newRect(s.stage(), 100, 300, 60, 10);
    turned->setFillColor(0, 1, 0);
    turned->rotation = 90;
    s.grab();
    EXPECT_NEAR(red(s.at(100, 100)), 128, 2);
    const Uint32 top = s.at(300, 52), bottom = s.at(300, 148);
    EXPECT_GT(red(top), 240);
    EXPECT_LT(blue(top), 15);
    EXPECT_GT(blue(bottom), 240);
    EXPECT_EQ(s.at(100, 280), 0x00ff00u); // stands upright now
    EXPECT_EQ(s.at(120, 300), 0u);
}

TEST(Display, imagesPickTheDensityOfTheScreen)
{
    // pixel size -> which file is drawn (red 1x, green @2x, blue @4x), always 10 x 10 units
    for (auto [width, height, colour] :
         {std::tuple{512, 384, 0xff0000u}, std::tuple{1024, 768, 0x00ff00u}, std::tuple{1536, 1152, 0x0000ffu}}) {
        SCOPED_TRACE(width);
        HeadlessEngine h(width, height);
        h.writeImage("images/pic.png", 10, 10, [](int, int) { return 0xffff0000u; });
        h.writeImage("images/pic@2x.png", 20, 20, [](int, int) { return 0xff00ff00u; });
        h.writeImage("images/pic@4x.png", 40, 40, [](int, int) { return 0xff0000ffu; });
        auto image = h.display().newImage(h.stage(), "images/pic.png");
        image->x = image->y = 50;
        EXPECT_FLOAT_EQ(image->width, 10);
        EXPECT_EQ(h.at(50, 50), colour);
    }
    // Without an @4x file, a dense screen takes the @2x one.
    HeadlessEngine h(1536, 1152);
    h.writeImage("images/pic.png", 10, 10, [](int, int) { return 0xffff0000u; });
    h.writeImage("images/pic@2x.png", 20, 20, [](int, int) { return 0xff00ff00u; });
    auto image = h.display().newImage(h.stage(), "images/pic.png");
    image->x = image->y = 50;
    EXPECT_EQ(h.at(50, 50), 0x00ff00u);
}

TEST(Display, missingOrCorruptFilesGiveEmptyObjectsAndOneLine)
{
    Scene s;
    std::ofstream(s.dir.path / "resources/images/corrupt.png") << "not a picture";
    auto missing = s.display().newImageRect(s.stage(), "images/none.png", 20, 20);
    auto corrupt = s.display().newImage(s.stage(), "images/corrupt.png");
    auto again = s.display().newImage(s.stage(), "images/none.png"); // cached: no second line
    auto sheet = s.display().newImageSheet("images/none.png", {.frameWidth = 8, .frameHeight = 8, .numFrames = 3});
    auto sprite = s.display().newSprite(s.stage(), sheet, {{.name = "a", .start = 1, .count = 3, .time = 100}});
    sprite->play();
    auto mask = s.display().newMask("images/none.png");
    auto text = s.display().newText(s.stage(), {.text = "hello", .font = "No Such Font", .fontSize = 12});
    // A picture whose header is whole but whose data is cut short fails when it is first drawn.
    s.writeImage("images/cut.png", 40, 40, [](int x, int) { return 0xff000000u | Uint32(x * 6); });
    std::filesystem::resize_file(s.dir.path / "resources/images/cut.png", 60);
    auto cut = s.display().newImage(s.stage(), "images/cut.png");
    EXPECT_EQ(s.lines.size(), 3u);
    s.engine->advance(200);
    s.grab();
    s.grab(); // said once
    EXPECT_EQ(missing->width, 20);
    EXPECT_EQ(corrupt->width, 0);
    EXPECT_EQ(mask, nullptr);
    EXPECT_EQ(text->width(), 0);
    EXPECT_EQ(s.at(256, 192), 0u);
    EXPECT_FALSE(cut->texture()->isValid());
    ASSERT_EQ(s.lines.size(), 5u);
    for (const auto& line : s.lines)
        EXPECT_EQ(line.rfind("ENGINE: ", 0), 0u) << line;
}

TEST(Display, unusedTexturesCanBeReleased)
{
    Scene s;
    s.display().setUnusedTextureBudget(0);
    s.writeImage("images/a.png", 4, 4, [](int, int) { return kBrown; });
    s.writeImage("images/b.png", 4, 4, [](int, int) { return kBrown; });
    auto a = s.display().newImage(s.stage(), "images/a.png");
    auto b = s.display().newImage(s.stage(), "images/b.png");
    s.grab(); // pictures are decoded when first drawn
    EXPECT_EQ(s.display().cachedTextureCount(), 2u);
    EXPECT_EQ(s.display().releaseUnusedTextures(), 0u);
    a->removeSelf();
    a.reset();
    EXPECT_TRUE(s.display().releaseOneUnusedTexture());
    EXPECT_FALSE(s.display().releaseOneUnusedTexture());
    EXPECT_EQ(s.display().cachedTextureCount(), 1u);
}

TEST(Display, unusedPicturesStayDecodedWithinTheBudgetTheOldestGoFirst)
{
    Scene s;
    // Three unused 16 x 16 pictures (1 KiB each) against a budget of two of them.
    s.display().setUnusedTextureBudget(2048);
    for (const char* name : {"images/a.png", "images/b.png", "images/c.png"})
        s.writeImage(name, 16, 16, [](int, int) { return kBrown; });
    for (const char* name : {"images/a.png", "images/b.png", "images/c.png"})
        s.display().newImage(s.stage(), name);
    s.grab();                                // pictures are decoded when first drawn
    s.display().loadTexture("images/a.png"); // used again: now the most recent
    s.stage().removeAll();
    EXPECT_EQ(s.display().releaseUnusedTextures(), 1u);
    EXPECT_EQ(s.display().cachedTextureCount(), 2u);
    EXPECT_FALSE(s.display().releaseOneUnusedTexture());
    // b went (the oldest); a and c come back without being read again.
    const auto a = s.display().loadTexture("images/a.png");
    std::filesystem::remove(s.dir.path / "resources" / "images" / "c.png");
    EXPECT_TRUE(s.display().loadTexture("images/c.png")->isValid());
    EXPECT_EQ(a->pixelWidth(), 16);
}

TEST(Filter, colourFiltersChangeThePixels)
{
    struct Row
    {
        const char* what;
        Filter filter;
        Uint32 expected; // at the image's centre
    };
    // 200, 100, 50 -> expected colour
    const Row rows[] = {
        {"none", {}, 0xc86432},
        {"desaturate 1", {.kind = FilterKind::desaturate, .intensity = 1}, 0x7c7c7c},
        {"desaturate 0.5", {.kind = FilterKind::desaturate, .intensity = 0.5f}, 0xa27057},
        {"desaturate 0 is the picture", {.kind = FilterKind::desaturate, .intensity = 0}, 0xc86432},
        {"exposure +1 doubles", {.kind = FilterKind::exposure, .exposure = 1}, 0xffc864},
        {"exposure -1 halves", {.kind = FilterKind::exposure, .exposure = -1}, 0x643219},
        {"hue 360 is the picture", {.kind = FilterKind::hue, .angle = 360}, 0xc86432},
        {"bulge 1 is flat", {.kind = FilterKind::bulge, .intensity = 1}, 0xc86432},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Scene s;
        s.writeImage("images/brown.png", 64, 64, [](int, int) { return kBrown; });
        auto image = s.display().newImage(s.stage(), "images/brown.png");
        image->x = image->y = 100;
        image->setFilter(row.filter);
        const Uint32 c = s.at(100, 100);
        EXPECT_NEAR(red(c), red(row.expected), 2);
        EXPECT_NEAR(green(c), green(row.expected), 2);
        EXPECT_NEAR(blue(c), blue(row.expected), 2);
    }
}

TEST(Filter, animatedParameterGoesThroughTheTransition)
{
    Scene s;
    s.writeImage("images/red.png", 64, 64, [](int, int) { return 0xffff0000u; });
    auto image = s.display().newImage(s.stage(), "images/red.png");
    image->x = image->y = 100;
    image->setFilter(FilterKind::hue);
    s.engine->transitions().to(image, {.time = 1000, .filter = 120.0f});
    s.engine->advance(1000);
    EXPECT_FLOAT_EQ(image->filter.angle, 120);
    s.grab();
    const Uint32 c = s.at(100, 100);
    EXPECT_GT(green(c), 90); // red turned a third of the way round the wheel (keeping its brightness)
    EXPECT_LT(red(c), 20);
    EXPECT_LT(blue(c), 20);
}

TEST(Filter, linearWipeShowsTheDoneShare)
{
    Scene s;
    s.writeImage("images/white.png", 100, 20, [](int, int) { return 0xffffffffu; });
    auto image = s.display().newImage(s.stage(), "images/white.png"); // 50..150
    image->x = 100;
    image->y = 100;
    image->setFilter({.kind = FilterKind::linearWipe, .progress = 0});
    EXPECT_EQ(s.at(55, 100), 0u); // hidden
    image->filter.progress = 0.5f;
    s.grab();
    EXPECT_EQ(s.at(90, 100), 0xffffffu);
    EXPECT_EQ(s.at(110, 100), 0u);
    image->filter.progress = 1;
    s.grab();
    EXPECT_EQ(s.at(148, 100), 0xffffffu);
    // A soft edge runs over the smoothness share.
    image->filter = {.kind = FilterKind::linearWipe, .progress = 0.5f, .smoothness = 0.5f};
    s.grab();
    EXPECT_EQ(s.at(60, 100), 0xffffffu);
    const int middle = red(s.at(100, 100));
    EXPECT_GT(middle, 60);
    EXPECT_LT(middle, 200);
    EXPECT_EQ(s.at(140, 100), 0u);
}

TEST(Filter, warpsMoveThePictureButKeepItsOutline)
{
    // Left half red, right half blue, 64 x 64 at (100, 100).
    auto halves = [](int x, int) { return x < 32 ? 0xffff0000u : 0xff0000ffu; };
    Scene s;
    s.writeImage("images/halves.png", 64, 64, halves);
    auto image = s.display().newImage(s.stage(), "images/halves.png");
    image->x = image->y = 100;
    s.grab();
    const Uint32 plainLeft = s.at(96, 88), plainRight = s.at(104, 112);
    EXPECT_EQ(plainLeft, 0xff0000u);
    EXPECT_EQ(plainRight, 0x0000ffu);

    image->setFilter({.kind = FilterKind::swirl, .intensity = 3});
    s.grab();
    EXPECT_GT(blue(s.at(96, 88)), 200); // above the middle, the right half has turned over to the left
    EXPECT_GT(red(s.at(104, 112)), 200);
    EXPECT_EQ(s.at(69, 69), 0xff0000u); // corners stay where they were
    EXPECT_EQ(s.at(131, 131), 0x0000ffu);

    image->setFilter({.kind = FilterKind::bulge, .intensity = 2});
    s.grab();
    EXPECT_EQ(s.at(94, 100), 0xff0000u); // swollen middle: the seam stays at the centre
    EXPECT_EQ(s.at(106, 100), 0x0000ffu);

    image->setFilter({.kind = FilterKind::wobble, .amplitude = 40});
    int changed = 0;
    s.grab();
    for (int y = 70; y < 130; y += 4)
        changed += s.at(98, float(y)) != 0xff0000u;
    EXPECT_GT(changed, 0); // the seam waves across x = 98
    EXPECT_EQ(s.at(69, 100), 0xff0000u);
}

TEST(Mask, brightnessOfTheMaskBecomesOpacity)
{
    Scene s;
    // 50 x 50: left half white, right half black
    s.writeImage("images/mask.png", 50, 50, [](int x, int) { return x < 25 ? 0xffffffffu : 0xff000000u; });
    auto r = s.display().newRect(s.stage(), 100, 100, 100, 100); // 50..150
    r->setFillColor(1, 1, 1);
    r->mask = s.display().newMask("images/mask.png"); // over 75..125
    s.grab();
    EXPECT_EQ(s.at(80, 100), 0xffffffu);
    EXPECT_EQ(s.at(110, 100), 0u); // black in the mask
    EXPECT_EQ(s.at(60, 100), 0u);  // beyond the mask
    r->maskX = 25;                 // the mask now covers 100..150
    s.grab();
    EXPECT_EQ(s.at(110, 100), 0xffffffu);
    EXPECT_EQ(s.at(80, 100), 0u);

    // A masked container hides its children the same way.
    r->removeSelf();
    auto box = s.display().newContainer(s.stage(), 200, 200);
    box->x = box->y = 100;
    auto child = s.display().newRect(*box, 0, 0, 100, 100);
    child->setFillColor(0, 1, 0);
    box->mask = s.display().newMask("images/mask.png");
    s.grab();
    EXPECT_EQ(s.at(80, 100), 0x00ff00u);
    EXPECT_EQ(s.at(110, 100), 0u);
    // The masked layer is kept while nothing in it changes, and made again as soon as something does.
    s.grab();
    EXPECT_EQ(s.at(80, 100), 0x00ff00u);
    child->setFillColor(0, 0, 1);
    s.grab();
    EXPECT_EQ(s.at(80, 100), 0x0000ffu);
    child->x = 40; // now 90..190, in a box that stays put
    s.grab();
    EXPECT_EQ(s.at(80, 100), 0u);
    EXPECT_EQ(s.at(95, 100), 0x0000ffu);
    box->alpha = 0.5f; // the layer's opacity alone
    s.grab();
    EXPECT_NEAR(blue(s.at(95, 100)), 128, 2);
}

TEST(Capture, keepsWhatTheScreenShowsInsideTheBounds)
{
    HeadlessEngine h(1024, 768); // 2 pixels a unit
    Display& d = h.display();
    auto left = d.newRect(h.stage(), 128, 192, 256, 384);
    left->setFillColor(1, 0, 0);
    auto right = d.newRect(h.stage(), 384, 192, 256, 384);
    right->setFillColor(0, 0, 1);
    auto capture = d.captureBounds(h.stage(), {206, 100, 306, 200});
    EXPECT_FLOAT_EQ(capture->width, 100);
    EXPECT_FLOAT_EQ(capture->x, 256);
    EXPECT_EQ(capture->texture()->pixelWidth(), 200); // at the screen's density
    left->removeSelf();
    right->removeSelf();
    capture->x = 100;
    capture->y = 300;
    h.grab();
    EXPECT_EQ(h.at(60, 300), 0xff0000u);
    EXPECT_EQ(h.at(140, 300), 0x0000ffu);
    EXPECT_EQ(h.at(160, 300), 0u);
    // A capture takes filters like any image.
    capture->setFilter({.kind = FilterKind::desaturate, .intensity = 1});
    h.grab();
    const Uint32 grey = h.at(60, 300);
    EXPECT_EQ(red(grey), green(grey));
    EXPECT_EQ(green(grey), blue(grey));
}

TEST(Text, drawsInANamedFontWithAlignmentWrapAndGradient)
{
    Scene s;
    s.display().fonts().registerFont("Quicksand Bold", kFontFile);
    auto text =
        s.display().newText(s.stage(), {.text = "MMMM", .x = 256, .y = 100, .font = "Quicksand Bold", .fontSize = 40});
    text->setFillGradient({1, 0, 0, 1}, {0, 0, 1, 1});
    EXPECT_GT(text->width(), 80);
    EXPECT_GT(text->height(), 30);
    s.grab();
    // Sample the glyphs' pixels: the top rows lean red, the bottom ones blue.
    const Bounds b = text->contentBounds();
    long topRed = 0, topBlue = 0, bottomRed = 0, bottomBlue = 0;
    for (float y = b.yMin; y < b.yMax; y += 1) {
        for (float x = b.xMin; x < b.xMax; x += 1) {
            const Uint32 c = s.at(x, y);
            const bool top = y < b.centre().y;
            (top ? topRed : bottomRed) += red(c);
            (top ? topBlue : bottomBlue) += blue(c);
        }
    }
    EXPECT_GT(topRed, topBlue);
    EXPECT_GT(bottomBlue, bottomRed);

    // Wrapped at a width, the box is that wide and grows in height; right alignment hugs the right edge.
    const float oneLine = text->height();
    text->setText("MMMM MMMM MMMM");
    text->setWrapWidth(150);
    text->setAlign(Align::right);
    text->gradient.reset();
    EXPECT_FLOAT_EQ(text->width(), 150);
    EXPECT_GT(text->height(), 2 * oneLine);
    s.grab();
    const Bounds w = text->contentBounds();
    long leftInk = 0, rightInk = 0;
    for (float y = w.yMin; y < w.yMax; y += 1)
        for (float x = 0; x < 20; x += 1) {
            leftInk += red(s.at(w.xMin + x, y));
            rightInk += red(s.at(w.xMax - 20 + x, y));
        }
    EXPECT_GT(rightInk, leftInk);

    // Fonts are also found by their file name under fonts/.
    std::filesystem::create_directories(s.dir.path / "resources/fonts");
    std::filesystem::copy_file(kFontFile, s.dir.path / "resources/fonts/Quicksand-Bold.ttf");
    Fonts fonts(s.engine->log(), s.dir.path / "resources");
    EXPECT_NE(fonts.face("quicksand bold", 20), nullptr);
    EXPECT_TRUE(s.lines.empty());
    // An unknown name says so once and falls back to a font that is there, so texts never go blank.
    EXPECT_NE(fonts.face("No Such Font", 20), nullptr);
    EXPECT_NE(fonts.face("No Such Font", 30), nullptr);
    EXPECT_EQ(s.lines.size(), 1u);
}
