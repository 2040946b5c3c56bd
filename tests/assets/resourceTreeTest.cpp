// The built resource tree holds every file of the asset manifest, at the sizes the screens use.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kResources = VANTOREL_RESOURCES;

// Pixel size from a PNG or JPEG header.
std::optional<std::pair<int, int>> imageSize(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(64 * 1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    auto byte = [&](size_t i) { return static_cast<int>(static_cast<unsigned char>(head[i])); };
    if (head.size() > 24 && head.compare(1, 3, "PNG") == 0)
        return std::make_pair(byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19),
                              byte(20) << 24 | byte(21) << 16 | byte(22) << 8 | byte(23));
    for (size_t i = 2; i + 9 < head.size();) {
        if (byte(i) != 0xff)
            return std::nullopt;
        int marker = byte(i + 1);
        if (marker >= 0xc0 && marker <= 0xc2)
            return std::make_pair(byte(i + 7) << 8 | byte(i + 8), byte(i + 5) << 8 | byte(i + 6));
        i += 2 + static_cast<size_t>(byte(i + 2) << 8 | byte(i + 3));
    }
    return std::nullopt;
}

std::string at2x(const std::string& path)
{
    size_t dot = path.rfind('.');
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

json manifest()
{
    std::ifstream in(kResources / "manifest.json");
    return json::parse(in, nullptr, false);
}

TEST(ResourceTree, everyManifestImageExistsAtItsSizeAndTwiceThat)
{
    json m = manifest();
    ASSERT_TRUE(m.is_object()) << "no manifest.json in " << kResources;
    ASSERT_GT(m["images"].size(), 500u);
    for (const auto& e : m["images"]) {
        std::string path = e["path"];
        SCOPED_TRACE(path);
        int w = e["size"][0], h = e["size"][1];
        auto one = imageSize(kResources / path);
        ASSERT_TRUE(one.has_value());
        EXPECT_EQ(*one, std::make_pair(w, h));
        auto two = imageSize(kResources / at2x(path));
        ASSERT_TRUE(two.has_value());
        EXPECT_EQ(*two, std::make_pair(2 * w, 2 * h));
        if (e.contains("sheet")) {
            int fw = e["sheet"]["frame"][0], fh = e["sheet"]["frame"][1], count = e["sheet"]["count"];
            EXPECT_EQ(w % fw, 0);
            EXPECT_GE((w / fw) * (h / fh), count);
        }
    }
}

TEST(ResourceTree, sizesTheScreensAskFor)
{
    // path, width, height: a sample straight from the screens' layouts, so a slip in the manifest shows
    const std::tuple<const char*, int, int> cases[] = {
        {"images/Console.png", 700, 136},
        {"images/static.png", 400, 300},
        {"images/buttons/button_ein_cr_up.png", 72, 72},
        {"images/buttons/button_blank_down.png", 72, 72},
        {"images/portraits/ein2.png", 350, 350},
        {"images/pictures/transmission.png", 410, 275},
        {"images/ships/default.png", 750, 275},
        {"images/ships/camp-stars.png", 750, 550},
        {"images/backgrounds/stars.jpg", 750, 88},
        {"images/backgrounds/fullStars.jpg", 750, 275},
        {"images/backgrounds/fire.jpg", 750, 275},
        {"images/bannerSPLAT.png", 236, 180},
        {"images/bannerEINicon1.png", 32, 32},
        {"images/Starfield.jpg", 700, 384},
        {"images/outputBar.png", 451, 41},
        {"images/checkmark_star.png", 16, 16},
        {"images/minigame/clock.png", 704, 64},
        {"images/minigame/zizizOzod/asteroid1.png", 128, 256},
        {"images/minigame/zizizOzod/explosion.png", 64, 512},
        {"images/minigame/zerUdav/vegetables.png", 240, 240},
        {"images/minigame/ruzevuDuze/cans.png", 96, 48},
        {"images/minigame/ruzevuDuze/flames.png", 48, 80},
        {"images/minigame/logo_dark.png", 474, 72},
        {"images/phone-os/status_bar.png", 724, 25},
        {"images/phone-os/rozazidir_3.png", 788, 216},
        {"images/phone-os/icon_rozazidir.png", 76, 96},
        {"images/titleConsole.png", 700, 110},
        {"images/title/title_sarge.png", 92, 148},
        {"images/vantorel.png", 489, 121},
        {"images/endings/classPhoto/background.jpg", 316, 220},
        {"images/menuQuit.png", 32, 27},
    };
    for (const auto& [path, w, h] : cases) {
        SCOPED_TRACE(path);
        auto size = imageSize(kResources / path);
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(*size, std::make_pair(w, h));
    }
}

TEST(ResourceTree, everySoundVoiceTrackAndFontIsThere)
{
    json m = manifest();
    ASSERT_TRUE(m.is_object());
    for (const char* kind : {"sounds", "music"})
        for (const auto& e : m[kind]) {
            SCOPED_TRACE(e["path"].get<std::string>());
            EXPECT_GT(fs::file_size(kResources / e["path"].get<std::string>()), 100u);
        }
    for (const auto& set : m["voices"]["sets"])
        for (int n = 1; n <= 8; ++n) {
            fs::path p = kResources / ("audio/voices/" + set.get<std::string>() + std::to_string(n) + ".wav");
            SCOPED_TRACE(p.string());
            EXPECT_TRUE(fs::exists(p));
        }
    for (const char* name : {"Quicksand Bold", "Quicksand Book", "Vegur Bold", "Coder's Crux"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(m["fonts"].contains(name));
        EXPECT_TRUE(fs::exists(kResources / m["fonts"][name].get<std::string>()));
    }
}

} // namespace

namespace {

// How many pixels of a lamp's glass (the disc of radius 26 at its centre; the steel bezel around it is
// the same on every lamp) show colour, that is change when the console desaturates the dim half of a
// crew button: a channel at least 20 of 255 away from another.
int colouredGlass(const fs::path& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return -1;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    int coloured = 0;
    const int cx = image->w / 2, cy = image->h / 2, r = 26 * image->w / 72;
    for (int y = 0; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r)
                continue;
            const auto* p = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch + x * 4;
            coloured += p[3] > 128 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) >= 20;
        }
    SDL_FreeSurface(image);
    return coloured;
}

// A lit crew button and a dim one are the same picture, in colour and desaturated: each crew lamp needs
// enough colour for a player to see which of the two it is (EIN's glass alone is nearly grey).
TEST(ResourceTree, everyCrewLampLooksDifferentLitAndDim)
{
    for (const char* crew : {"ein", "rosie", "sarge", "lacie", "null"}) {
        SCOPED_TRACE(crew);
        const int coloured =
            colouredGlass(kResources / "images" / "buttons" / (std::string("button_") + crew + "_cr_up.png"));
        EXPECT_GE(coloured, 26 * 26 * 3 / 10); // a tenth of the glass
    }
}

} // namespace
