/*
 * Builds display objects under a parent group, keeps a cache of the pictures they draw, and turns
 * the scene into frames. A picture is looked up by path, sampling and density, then resolved to
 * the densest file present. A PNG with a readable header is only registered with its size, and its
 * pixels come at the first draw or from the decoder's thread. render() records the scene's calls
 * in m_ops, lets the composer draw them, and then hands pictures about to show to the decoder.
 * Scale, density and so the cache keys come from updateMetrics(), which has to run after a resize.
 */
#include "engine/display/display.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "engine/display/fonts.hpp"
#include "engine/display/renderContext.hpp"
#include "engine/log.hpp"
#include "engine/video.hpp"

namespace engine {

namespace {

template <class T> std::shared_ptr<T> attach(Group& parent, std::shared_ptr<T> object)
{
    parent.insert(object);
    return object;
}

// "images/x.png" with density 2 -> "images/x@2x.png".
std::filesystem::path withSuffix(const std::filesystem::path& path, int density)
{
    if (density <= 1)
        return path;
    std::filesystem::path out = path;
    out.replace_filename(path.stem().string() + "@" + std::to_string(density) + "x" + path.extension().string());
    return out;
}

// A PNG's size from its header, without decoding it; false for anything else (decoded at once instead).
bool pngSize(const std::filesystem::path& file, int& width, int& height)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    // The 24 bytes are the signature (8), the first chunk's length and type (8), then width and
    // height (4 each). A shorter file fails the read and is left to the full decoder.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head))
        return false;
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head))
        return false;
    // PNG numbers are big-endian: 00 00 02 80 gives 2 * 256 + 128 = 640. Each byte is widened
    // before its shift, since a high byte of 0x80 or more shifted as an int would reach the sign
    // bit.
    const auto be32 = [&](int at) {
        return (std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) |
               (std::uint32_t(head[at + 2]) << 8) | std::uint32_t(head[at + 3]);
    };
    constexpr std::uint32_t kLargest = 16384; // beyond any texture a renderer makes
    const std::uint32_t w = be32(16), h = be32(20);
    // Also keeps the casts to int below in range. width and height are written only on success, so
    // a false result leaves the caller's values alone.
    if (w == 0 || h == 0 || w > kLargest || h > kLargest)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

SurfacePtr loadPixels(const std::filesystem::path& file)
{
    SurfacePtr loaded{IMG_Load(file.c_str())};
    if (!loaded)
        return nullptr;
    // Every picture read here leaves in one pixel layout whatever the file held. Null comes back
    // both when the file cannot be read and when the conversion fails.
    return SurfacePtr{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
}

} // namespace

// The fonts read m_resourceDir, not the parameter, which has been moved from by then; this relies
// on m_resourceDir being declared before m_fonts.
Display::Display(Video& video, Log& log, std::filesystem::path resourceDir)
    : m_video(video), m_log(log), m_resourceDir(std::move(resourceDir)),
      m_fonts(std::make_shared<Fonts>(log, m_resourceDir)), m_root(std::make_shared<Group>()),
      m_stage(std::make_shared<Group>()), m_overlay(std::make_shared<Group>()),
      m_decoder(std::make_unique<Decoder>(kDecodeAheadBudget))
{
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    m_stage->name = "stage";
    m_overlay->name = "overlay";
    // Insertion order is drawing order: the stage goes in first, so the overlay lands above it.
    m_root->insert(m_stage);
    m_root->insert(m_overlay);
    updateMetrics();
}

Display::~Display()
{
    m_decoder.reset(); // before IMG_Quit: its thread may be reading a file
    // Children may live on in the game's hands; they just stop being drawn.
    m_root->removeAll();
    m_stage->removeAll();
    m_overlay->removeAll();
    // Released here by hand because members are destroyed only after this body, when IMG_Quit has
    // already run.
    m_composer.reset();
    m_textures.clear();
    IMG_Quit();
}

void Display::updateMetrics()
{
    m_metrics = computeMetrics(m_video.pixelWidth(), m_video.pixelHeight());
    m_fonts->setDensity(m_metrics.scale);
    // Copies scaled for the old screen size no longer fit. The textures stay cached; if the image
    // density changed too, the next loadTexture() misses on its key and picks another file, while
    // existing objects keep the texture they hold.
    for (auto& [key, texture] : m_textures)
        texture->dropScaledCopies();
}

float Display::screenOriginX() const
{
    // With a minimum of -85, a raw origin of -120 reads as -85 and one of -60 stays -60. The
    // default minimum is so low that the raw value passes through.
    return std::max(m_metrics.screenOriginX, m_originMinimum);
}

void Display::clampScreenOriginX(float minimum)
{
    // Only stored, and applied at each reading, so the limit still holds after a resize changes
    // the raw origin.
    m_originMinimum = minimum;
}

std::shared_ptr<Group> Display::newGroup(Group& parent)
{
    return attach(parent, std::make_shared<Group>());
}

std::shared_ptr<Container> Display::newContainer(Group& parent, float width, float height)
{
    auto c = std::make_shared<Container>();
    c->width = width;
    c->height = height;
    return attach(parent, c);
}

std::shared_ptr<Rect> Display::newRect(Group& parent, float x, float y, float width, float height)
{
    auto r = std::make_shared<Rect>();
    r->x = x;
    r->y = y;
    r->width = width;
    r->height = height;
    return attach(parent, r);
}

std::shared_ptr<Circle> Display::newCircle(Group& parent, float x, float y, float radius)
{
    auto c = std::make_shared<Circle>();
    c->x = x;
    c->y = y;
    c->radius = radius;
    return attach(parent, c);
}

std::shared_ptr<Image> Display::newImage(Group& parent, const std::string& path)
{
    return attach(parent, std::make_shared<Image>(loadTexture(path)));
}

std::shared_ptr<Image> Display::newImageRect(Group& parent, const std::string& path, float width, float height)
{
    auto image = std::make_shared<Image>(loadTexture(path));
    image->width = width;
    image->height = height;
    return attach(parent, image);
}

std::shared_ptr<ImageSheet> Display::newImageSheet(const std::string& path, const SheetOptions& options)
{
    // A sheet is not a display object, so it has no parent; it shares the cached texture with any
    // image of the same path, sampling and density.
    return std::make_shared<ImageSheet>(loadTexture(path), options);
}

std::shared_ptr<Sprite> Display::newSprite(Group& parent, std::shared_ptr<ImageSheet> sheet,
                                           std::vector<SequenceData> sequences)
{
    return attach(parent, std::make_shared<Sprite>(std::move(sheet), std::move(sequences)));
}

std::shared_ptr<Text> Display::newText(Group& parent, const TextOptions& options)
{
    return attach(parent, std::make_shared<Text>(m_fonts, options));
}

// Unlike loadTexture(), this returns null on failure and does not use the cache: each call reads
// the file again, and the caller's pointer is what keeps the mask.
std::shared_ptr<Texture> Display::newMask(const std::string& path)
{
    float density = 1;
    const std::filesystem::path file = resolve(path, density);
    SurfacePtr pixels = file.empty() ? nullptr : loadPixels(file);
    if (!pixels) {
        m_log.error("ENGINE: Could not load the mask \"" + path + "\"; the object shows unmasked.");
        return nullptr;
    }
    return std::make_shared<Texture>(nullptr, std::weak_ptr<const void>{}, std::move(pixels), density, Sampling::linear,
                                     file.string(), true);
}

std::filesystem::path Display::resolve(const std::string& path, float& density) const
{
    const std::filesystem::path base =
        std::filesystem::path(path).is_absolute() ? std::filesystem::path(path) : m_resourceDir / path;
    // With an error code the file test does not throw; a path that cannot be examined counts as
    // absent and the next density is tried.
    std::error_code ec;
    for (int d = m_metrics.imageDensity(); d >= 1; d /= 2) {
        const auto candidate = withSuffix(base, d);
        if (std::filesystem::is_regular_file(candidate, ec)) {
            density = float(d);
            return candidate;
        }
    }
    density = 1;
    return {};
}

std::shared_ptr<Texture> Display::loadTexture(const std::string& path)
{
    // Sampling is part of the key because a loaded texture keeps its own: the same file asked for
    // as linear and as nearest gives two entries.
    const auto key = std::make_tuple(path, m_sampling, m_metrics.imageDensity());
    if (const auto it = m_textures.find(key); it != m_textures.end()) {
        // m_loads serves as a clock: a larger number means asked for more recently, which is the
        // order releaseUnused() sorts by. A cache hit counts as a use too.
        it->second->lastLoaded = ++m_loads;
        return it->second;
    }
    float density = 1;
    const std::filesystem::path file = resolve(path, density);
    std::shared_ptr<Texture> texture;
    int width = 0, height = 0;
    // Decoding can be put off only when the size is known from the header and there is a renderer
    // to draw with; otherwise the pixels are read now.
    if (!file.empty() && m_video.renderer() && pngSize(file, width, height)) {
        // Decoded when first drawn (see Texture).
        texture = std::make_shared<Texture>(m_video.renderer(), m_video.rendererLife(), file.string(), width, height,
                                            density, m_sampling, m_log);
        texture->lastLoaded = ++m_loads;
        m_textures[key] = texture;
        return texture;
    }
    SurfacePtr pixels = file.empty() ? nullptr : loadPixels(file);
    if (!pixels) {
        m_log.error("ENGINE: Could not load the image \"" + path + "\"; it draws nothing.");
        // The empty texture is cached like a good one, so asking again for a broken picture
        // neither reads the disk nor logs another line while the entry stays.
        texture = std::make_shared<Texture>();
    } else {
        texture = std::make_shared<Texture>(m_video.renderer(), m_video.rendererLife(), std::move(pixels), density,
                                            m_sampling, file.string(), false);
    }
    texture->lastLoaded = ++m_loads;
    m_textures[key] = texture;
    return texture;
}

void Display::prefetch(const std::string& path)
{
    // The returned pointer is dropped at once; the cache entry keeps the texture alive until the
    // decoder is asked for it.
    noteUndecoded(loadTexture(path));
}

void Display::noteUndecoded(const std::shared_ptr<Texture>& texture)
{
    if (!texture->awaitsDecoding())
        return;
    // Without frames (a headless run that does not draw) nothing is decoded ahead, and the list stays short.
    constexpr std::size_t kMostNoted = 256;
    if (m_undecoded.size() >= kMostNoted)
        std::erase_if(m_undecoded, [](const std::weak_ptr<Texture>& t) { return t.expired(); });
    // If 256 live pictures are still noted, the 128 oldest are forgotten. They lose only their
    // head start and are decoded when drawn.
    if (m_undecoded.size() >= kMostNoted)
        m_undecoded.erase(m_undecoded.begin(), m_undecoded.begin() + kMostNoted / 2);
    m_undecoded.push_back(texture);
}

void Display::decodeAhead()
{
    for (const auto& weak : m_undecoded) {
        const auto texture = weak.lock();
        // Skips pictures released since they were noted and those the frame itself has decoded.
        // The size is 4 bytes a pixel, so 1024 x 512 asks for 2097152 bytes; 4ll makes the product
        // 64-bit.
        if (texture && texture->awaitsDecoding())
            texture->decodeAhead(
                m_decoder->request(texture->path(), 4ll * texture->pixelWidth() * texture->pixelHeight()));
    }
    m_undecoded.clear();
}

std::size_t Display::releaseUnusedTextures()
{
    // The cache's own size as the limit means no limit: only the budget stops the release.
    return releaseUnused(m_textures.size());
}

bool Display::releaseOneUnusedTexture()
{
    return releaseUnused(1) == 1;
}

std::size_t Display::releaseUnused(std::size_t most)
{
    using Entry = decltype(m_textures)::iterator;
    std::vector<Entry> unused;
    long long bytes = 0;
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        // A count of 1 means the cache is the sole owner. The weak pointers in m_undecoded do not
        // count, so a prefetched picture that nothing shows yet can be released as well.
        if (it->second.use_count() == 1) {
            unused.push_back(it);
            bytes += it->second->bytes();
        }
    }
    if (bytes <= m_unusedBudget)
        return 0;
    std::sort(unused.begin(), unused.end(),
              [](const Entry& a, const Entry& b) { return a->second->lastLoaded < b->second->lastLoaded; });
    std::size_t gone = 0;
    // With a budget of 24 MB and unused pictures of 10, 8 and 12 MB, oldest first, the total is
    // 30; dropping the first leaves 20 and the loop stops.
    for (const Entry& it : unused) {
        if (bytes <= m_unusedBudget || gone >= most)
            break;
        // The size is read before the erase, which destroys the texture. Erasing from a map leaves
        // the other stored iterators valid.
        bytes -= it->second->bytes();
        m_textures.erase(it);
        ++gone;
    }
    return gone;
}

// Draws the stage alone, without the overlay, for a capture. It passes no m_ops and does not ask
// for looks to be kept, as both belong to the window's frame.
void Display::renderScene(SDL_Renderer* renderer, const Affine& contentToPixels, int width, int height)
{
    RenderContext context(renderer, m_video.rendererLife(), m_log, width, height, m_metrics.scale, m_now);
    context.setWholeMasks(m_wholeMasks);
    m_stage->render(context, contentToPixels, 1);
}

bool Display::render()
{
    SDL_Renderer* renderer = m_video.renderer();
    if (!renderer)
        return false;
    const int width = m_video.pixelWidth(), height = m_video.pixelHeight();
    const Uint32 format = m_video.outputFormat();
    const Affine toPixels = m_metrics.contentToPixels();
    const RendererLife* life = m_video.life();
    // Nothing to draw when the last pass was final (no picture waited for its copy at its size), no texture
    // went since (a call may name a new one at the old address), the window is as it was and no object's
    // look changed: this frame's calls would be the last's.
    const bool texturesKept = !life || (life->destroyed.empty() && !life->overflowed);
    const bool unchanged = m_settled && texturesKept && m_composer.isCurrent(width, height, format) &&
                           toPixels == m_drawnTransform && m_root->drawsAsLastFrame(1);
    if (unchanged) {
        // In checking mode the frame is counted as unchanged but drawn all the same, so that the
        // composer's verdict can be compared with the prediction below.
        ++m_framesUnchanged;
        if (!m_checkUnchanged) {
            m_composer.skip();
            return false;
        }
    }
    SDL_SetRenderTarget(renderer, nullptr);
    bool provisional = false;
    {
        RenderContext context(renderer, m_video.rendererLife(), m_log, width, height, m_metrics.scale, m_now, m_ops);
        context.setWholeMasks(m_wholeMasks);
        context.setUpcoming(&m_undecoded);
        context.setKeepsLooks(true);
        m_root->render(context, toPixels, 1);
        provisional = context.drewProvisionally();
    }
    const bool drawn =
        m_composer.compose(renderer, m_video.life(), m_ops, width, height, format, m_video.outputKeepsPixels());
    if (unchanged && drawn) {
        ++m_missedChanges;
        m_log.error("ENGINE: A frame taken for unchanged was drawn differently.");
    }
    m_settled = !provisional;
    m_drawnTransform = toPixels;
    m_ops.clear(); // the frame before's calls, and the textures only they held
    if (!m_undecoded.empty())
        decodeAhead();
    return drawn;
}

std::shared_ptr<Image> Display::captureBounds(Group& parent, const Bounds& bounds)
{
    const float s = m_metrics.scale;
    // Rounded to whole pixels: 100.3 units at scale 2 are 200.6, so 201. At least 1, since a
    // texture cannot have a zero side.
    const int w = std::max(1, static_cast<int>(std::lround(bounds.width() * s)));
    const int h = std::max(1, static_cast<int>(std::lround(bounds.height() * s)));
    SDL_Renderer* renderer = m_video.renderer();
    SurfacePtr pixels;
    if (renderer && !bounds.isEmpty()) {
        TexturePtr target{SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)};
        if (target) {
            SDL_Texture* previous = SDL_GetRenderTarget(renderer);
            SDL_SetRenderTarget(renderer, target.get());
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            // Moves the bounds' corner to the target's origin: with xMin 50 and scale 2, content x
            // 50 lands at 50 * 2 - 100 = 0.
            renderScene(renderer, Affine{s, 0, 0, s, -bounds.xMin * s, -bounds.yMin * s}, w, h);
            pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
            if (pixels)
                SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch);
            // The pixels are read back while the target is still bound; only then does the earlier
            // target return.
            SDL_SetRenderTarget(renderer, previous);
        }
    }
    if (!pixels)
        m_log.error("ENGINE: Could not capture the screen; the capture draws nothing.");
    // The scale serves as density, so 200 captured pixels at scale 2 stand for 100 content units.
    // The texture is not cached and lives as long as its users.
    auto texture = std::make_shared<Texture>(renderer, m_video.rendererLife(), std::move(pixels), s, m_sampling,
                                             std::string{}, true);
    auto image = std::make_shared<Image>(texture);
    const Point c = bounds.centre();
    image->x = c.x;
    image->y = c.y;
    image->width = bounds.width();
    image->height = bounds.height();
    return attach(parent, image);
}

bool Display::saveFrame(const std::filesystem::path& file)
{
    // The result is ignored: false may only mean that nothing changed, and the composer can still
    // hold the frame.
    render();
    SurfacePtr pixels = m_composer.readPixels(m_video.renderer());
    if (!pixels)
        pixels = m_video.readPixels();
    // The window shows no alpha, but a kept frame can hold some where layers were copied in unblended:
    // the file gets the opaque picture the player saw.
    if (pixels)
        pixels.reset(SDL_ConvertSurfaceFormat(pixels.get(), SDL_PIXELFORMAT_RGB24, 0));
    // A directory that cannot be made is not reported here; the save below then fails and logs the
    // line.
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    if (!pixels || IMG_SavePNG(pixels.get(), file.c_str()) != 0) {
        m_log.error("ENGINE: Could not save the screenshot \"" + file.string() + "\": " + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
