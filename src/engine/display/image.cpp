/*
 * Draws a texture as a tinted, optionally filtered rectangle, cuts sheets into numbered frames and
 * steps sprites through them over time. A sprite reuses the image drawing: advancing its clock
 * picks a frame, and its sourceRect override turns that frame into the texture area that
 * Image::draw samples. Most filters go to the render context with the picture, while the warps are
 * built here as a mesh with shifted texture coordinates. Playing state has to change through
 * setPlaying, because the parent group counts its animated children.
 */
#include "engine/display/image.hpp"
#include "engine/display/group.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/renderContext.hpp"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kWarpGrid = 24; ///< cells per side of a warp's mesh

bool isWarp(FilterKind kind)
{
    return kind == FilterKind::wobble || kind == FilterKind::swirl || kind == FilterKind::bulge;
}

// Where the warped picture samples the texture for a point (u, v) of the image, both 0..1.
// Warps move the texture coordinates, not the vertices, so the image's outline stays put.
Point warpedSample(const Filter& f, float u, float v, float width, float height, Millis now)
{
    switch (f.kind) {
    case FilterKind::wobble: {
        // The phase covers exactly one turn every 1500 ms, so the wave does not jump when the
        // remainder wraps to 0.
        const float phase = float(std::fmod(now, 1500.0) / 1500.0) * 2 * kPi;
        // An amplitude of 20 moves samples by up to 5 content units sideways and 2.5 up or down;
        // dividing by the size turns that into 0..1 coordinates.
        const float amount = f.amplitude * 0.25f;
        const float du = amount * std::sin(2 * kPi * 1.5f * v + phase) / std::max(1.0f, width);
        const float dv = 0.5f * amount * std::sin(2 * kPi * 1.5f * u + phase) / std::max(1.0f, height);
        return {u + du, v + dv};
    }
    case FilterKind::swirl:
    case FilterKind::bulge: {
        const float px = (u - 0.5f) * width, py = (v - 0.5f) * height;
        const float radius = 0.5f * std::min(width, height);
        const float r = std::sqrt(px * px + py * py);
        // Only the circle inscribed in the box is warped. Leaving here on an empty radius also
        // keeps the divisions below from dividing by zero.
        if (radius <= 0 || r >= radius)
            return {u, v};
        float sx = px, sy = py;
        if (f.kind == FilterKind::swirl) {
            // t runs from 1 at the centre to 0 at the rim, and squaring it lets the turn fade out
            // smoothly. Intensity 2 at half the radius gives 2 * 0.5 * 0.5 = 0.5 radians.
            const float t = 1 - r / radius;
            const float angle = f.intensity * t * t;
            const float cs = std::cos(angle), sn = std::sin(angle);
            sx = cs * px - sn * py;
            sy = sn * px + cs * py;
        } else if (r > 0) {
            // The intensity is an exponent on the relative radius: with 2, a point at 0.5 samples
            // from 0.25, which magnifies the middle, and values below 1 shrink it. The floor of
            // 0.05 keeps the exponent positive, so samples stay within the circle.
            const float sampleR = radius * std::pow(r / radius, std::max(0.05f, f.intensity));
            sx = px * sampleR / r;
            sy = py * sampleR / r;
        }
        return {sx / width + 0.5f, sy / height + 0.5f};
    }
    default:
        return {u, v};
    }
}

} // namespace

Image::Image(std::shared_ptr<Texture> texture) : m_texture(std::move(texture))
{
    if (m_texture) {
        width = m_texture->contentWidth();
        height = m_texture->contentHeight();
    }
}

void Image::setFilter(FilterKind kind)
{
    // Starting from a fresh Filter keeps the previous filter's parameters from carrying over to
    // the new kind.
    filter = Filter{};
    filter.kind = kind;
    if (kind == FilterKind::bulge)
        filter.intensity = 1; // flat
}

float Image::property(Property p) const
{
    switch (p) {
    case Property::width:
        return width;
    case Property::height:
        return height;
    case Property::filter:
        return filter.parameter();
    default:
        return DisplayObject::property(p);
    }
}

void Image::setProperty(Property p, float value)
{
    switch (p) {
    case Property::width:
        width = value;
        break;
    case Property::height:
        height = value;
        break;
    case Property::filter:
        filter.setParameter(value);
        break;
    default:
        DisplayObject::setProperty(p, value);
        break;
    }
}

// Given in pixels because draw divides by the texture's pixel size, which makes a plain image span
// 0..1.
void Image::sourceRect(float& u0, float& v0, float& u1, float& v1) const
{
    u0 = 0;
    v0 = 0;
    u1 = float(m_texture ? m_texture->pixelWidth() : 0);
    v1 = float(m_texture ? m_texture->pixelHeight() : 0);
}

void Image::prepare(RenderContext& context)
{
    if (m_texture && m_texture->awaitsDecoding())
        context.noteUpcoming(m_texture);
}

void Image::addLook(Look& look) const
{
    look.add(width);
    look.add(height);
    look.add(static_cast<const void*>(m_texture.get()));
    // The pointer stays the same when a texture's validity changes, so validity is recorded beside
    // it.
    look.add(m_texture && m_texture->isValid());
    look.add(static_cast<int>(filter.kind));
    for (float v : {filter.intensity, filter.exposure, filter.angle, filter.amplitude, filter.progress,
                    filter.smoothness, filter.directionX, filter.directionY})
        look.add(v);
}

// The look holds nothing of the clock, so a wobble has to be reported as changing here; swirl and
// bulge depend only on values that addLook records.
bool Image::drawsContentAsLastFrame(float alpha) const
{
    (void)alpha;
    return filter.kind != FilterKind::wobble; // its waves run with the clock
}

void Image::draw(RenderContext& context, const Affine& toPixels, float alpha)
{
    if (!m_texture || !m_texture->isValid() || width == 0 || height == 0)
        return;
    float u0, v0, u1, v1;
    sourceRect(u0, v0, u1, v1);
    const float tw = float(m_texture->pixelWidth()), th = float(m_texture->pixelHeight());
    u0 /= tw;
    u1 /= tw;
    v0 /= th;
    v1 /= th;
    const Color tint{fill.r, fill.g, fill.b, fill.a * alpha};
    const Bounds box = localBounds();
    // Only warps need the mesh; any other kind is handed to the context as one rectangle with its
    // filter.
    if (!isWarp(filter.kind)) {
        context.drawImage(*m_texture, filter, u0, v0, u1, v1, box, toPixels, tint);
        return;
    }
    std::vector<RenderContext::Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve((kWarpGrid + 1) * (kWarpGrid + 1));
    for (int j = 0; j <= kWarpGrid; ++j) {
        for (int i = 0; i <= kWarpGrid; ++i) {
            const float u = float(i) / kWarpGrid, v = float(j) / kWarpGrid;
            Point s = warpedSample(filter, u, v, width, height, context.now());
            // Keeps samples inside the part being shown. Without it a warped sprite would pick up
            // neighbouring frames of its sheet.
            s.x = std::clamp(s.x, 0.0f, 1.0f);
            s.y = std::clamp(s.y, 0.0f, 1.0f);
            // Positions stay on the even grid; only the texture coordinates carry the warp.
            vertices.push_back({{box.xMin + u * box.width(), box.yMin + v * box.height()},
                                {u0 + s.x * (u1 - u0), v0 + s.y * (v1 - v0)},
                                tint});
        }
    }
    // Upper triangles first, then lower ones: SDL's software renderer turns a pair of triangles that makes
    // an axis-aligned box into a rounded rectangle copy, and those leave one-pixel seams between cells.
    for (int half = 0; half < 2; ++half) {
        for (int j = 0; j < kWarpGrid; ++j) {
            for (int i = 0; i < kWarpGrid; ++i) {
                // Corners of a cell, where a and d share the diagonal both triangles use. Rows
                // hold 25 vertices, so cell i = 0, j = 1 has a = 25, b = 26, c = 50 and d = 51.
                const int a = j * (kWarpGrid + 1) + i, b = a + 1, c = a + kWarpGrid + 1, d = c + 1;
                if (half == 0)
                    indices.insert(indices.end(), {a, b, d});
                else
                    indices.insert(indices.end(), {a, d, c});
            }
        }
    }
    context.drawTriangles(m_texture->sdl(), vertices, indices, toPixels);
}

ImageSheet::ImageSheet(std::shared_ptr<Texture> texture, const SheetOptions& options) : m_texture(std::move(texture))
{
    if (!options.frames.empty()) {
        m_frames = options.frames;
        return;
    }
    if (!m_texture || options.frameWidth <= 0 || options.frameHeight <= 0)
        return;
    // The small tolerance saves a column or row that rounding would lose: a quotient of 2.9997
    // still counts as 3.
    const int columns = static_cast<int>(std::floor(m_texture->contentWidth() / options.frameWidth + 1e-3f));
    const int rows = static_cast<int>(std::floor(m_texture->contentHeight() / options.frameHeight + 1e-3f));
    const int fit = columns * rows;
    const int count = options.numFrames > 0 ? options.numFrames : fit;
    for (int n = 0; n < count; ++n) {
        // Frames past what fits (a sheet that failed to load) stay empty boxes of the frame size.
        const int column = columns > 0 ? n % columns : 0, row = columns > 0 ? n / columns : 0;
        m_frames.push_back(
            {column * options.frameWidth, row * options.frameHeight, options.frameWidth, options.frameHeight});
    }
}

SheetFrame ImageSheet::frame(int n) const
{
    if (n < 1 || n > frameCount())
        return {};
    return m_frames[static_cast<std::size_t>(n - 1)];
}

// The base is initialised before the members, so the texture is read from the sheet before the
// sheet is moved from.
Sprite::Sprite(std::shared_ptr<ImageSheet> sheet, std::vector<SequenceData> sequences)
    : Image(sheet ? sheet->texture() : nullptr), m_sheet(std::move(sheet)), m_sequences(std::move(sequences))
{
    // Without sequences the whole sheet becomes one run. An empty sheet gives a count of 0, which
    // play and setFrame ignore.
    if (m_sequences.empty() && m_sheet)
        m_sequences.push_back({.name = "default", .start = 1, .count = m_sheet->frameCount(), .frames = {}});
    // Image's constructor took the size of the whole sheet; the first frame's size replaces it.
    const SheetFrame f = m_sheet ? m_sheet->frame(sheetFrame()) : SheetFrame{};
    width = f.width;
    height = f.height;
}

const SequenceData* Sprite::current() const
{
    return m_sequence < m_sequences.size() ? &m_sequences[m_sequence] : nullptr;
}

int Sprite::numFrames() const
{
    const SequenceData* s = current();
    if (!s)
        return 0;
    return s->frames.empty() ? std::max(0, s->count) : static_cast<int>(s->frames.size());
}

int Sprite::sheetFrame() const
{
    const SequenceData* s = current();
    if (!s)
        return 1;
    // A list maps the position to its entry, so {5, 7} at position 2 shows sheet frame 7. A run
    // counts on from its start: start 4 at position 3 shows 6.
    if (!s->frames.empty())
        return s->frames[static_cast<std::size_t>(std::clamp(m_frame, 1, numFrames()) - 1)];
    return s->start + m_frame - 1;
}

const std::string& Sprite::sequence() const
{
    // Static, so the returned reference stays valid when there is no sequence.
    static const std::string none;
    const SequenceData* s = current();
    return s ? s->name : none;
}

void Sprite::setSequence(const std::string& sequenceName)
{
    for (std::size_t i = 0; i < m_sequences.size(); ++i) {
        // When several sequences share a name, the first one is used.
        if (m_sequences[i].name == sequenceName) {
            m_sequence = i;
            setPlaying(false);
            m_elapsed = 0;
            m_loops = 0;
            showFrame(1);
            return;
        }
    }
}

void Sprite::play()
{
    if (m_playing || numFrames() == 0)
        return;
    setPlaying(true);
    // Zero elapsed time marks a start from the beginning. After a pause partway through, the time
    // is kept, so playing resumes without another began.
    if (m_elapsed == 0) {
        m_loops = 0;
        emit(SpritePhase::began);
    }
}

void Sprite::pause()
{
    setPlaying(false);
}

void Sprite::setPlaying(bool playing)
{
    // Reporting only real changes keeps the group's count of animated children balanced; a
    // repeated stop would otherwise be counted twice.
    if (playing == m_playing)
        return;
    m_playing = playing;
    if (Group* group = parent())
        group->childAnimationChanged(playing);
}

void Sprite::setFrame(int n)
{
    const int count = numFrames();
    if (count == 0)
        return;
    n = std::clamp(n, 1, count);
    const SequenceData* s = current();
    const Millis duration = s->time > 0 ? s->time / count : 1000.0 / 60;
    // Puts the clock at the start of frame n, so advanceAnimations goes on from there: with 10
    // frames in 500 ms, frame 4 starts at 150 ms. No event is sent.
    m_elapsed = (n - 1) * duration;
    m_loops = 0;
    showFrame(n);
}

void Sprite::showFrame(int n)
{
    // Has to be read before m_frame changes, since sheetFrame() depends on it.
    const SheetFrame before = m_sheet ? m_sheet->frame(sheetFrame()) : SheetFrame{};
    m_frame = n;
    const SheetFrame after = m_sheet ? m_sheet->frame(sheetFrame()) : SheetFrame{};
    // Follow the frame's size unless the game sized the sprite itself.
    if (width == before.width && height == before.height) {
        width = after.width;
        height = after.height;
    }
}

void Sprite::advanceAnimations(Millis ms)
{
    const SequenceData* s = current();
    const int count = numFrames();
    if (!m_playing || !s || count == 0 || ms <= 0 || timeScale <= 0)
        return;
    const Millis duration = s->time > 0 ? s->time / count : 1000.0 / 60;
    const bool bounce = s->loopDirection == LoopDirection::bounce;
    // A bounce does not repeat its end frames: 4 frames play as 1 2 3 4 3 2, a cycle of 6. A
    // single frame is left out because the formula would give a cycle of 0 and the division below
    // would fail.
    const long cycle = bounce && count > 1 ? 2L * count - 2 : count;
    m_elapsed += ms * timeScale;
    // The position comes from the total elapsed time, so a long step skips frames instead of
    // falling behind. The tiny addition keeps a time that rounds just under a frame boundary from
    // showing the previous frame.
    const long position = static_cast<long>(std::floor(m_elapsed / duration + 1e-9));
    const int loops = static_cast<int>(position / cycle);
    if (s->loopCount > 0 && loops >= s->loopCount) {
        // Playback is stopped and the clock reset before ended is sent, so a listener can call
        // play() at once and start a new run.
        setPlaying(false);
        m_elapsed = 0;
        const int last = bounce ? 1 : count;
        if (last != m_frame)
            showFrame(last);
        emit(SpritePhase::ended);
        return;
    }
    const long index = position % cycle;
    // Past the last frame the index counts back down: with 4 frames, index 4 gives 8 - 1 - 4 = 3
    // and index 5 gives 2.
    const int next = static_cast<int>(index < count ? index + 1 : 2L * count - 1 - index);
    const bool looped = loops > m_loops;
    // State is settled before any event goes out, so a listener that calls setFrame or setSequence
    // is not overwritten afterwards.
    m_loops = loops;
    if (next != m_frame) {
        showFrame(next);
        emit(looped ? SpritePhase::loop : SpritePhase::next);
    } else if (looped) {
        // A cycle can end on the frame already shown, as with a single-frame sequence, and still
        // counts as a loop.
        emit(SpritePhase::loop);
    }
}

void Sprite::emit(SpritePhase phase)
{
    if (!onEvent)
        return;
    // Holds the sprite alive while the listener runs, even if the listener removes it from its
    // group. A sprite with a listener must therefore be owned by a shared_ptr.
    auto self = std::static_pointer_cast<Sprite>(shared_from_this());
    auto listener = onEvent; // the listener may replace itself
    listener(SpriteEvent{phase, self});
}

void Sprite::sourceRect(float& u0, float& v0, float& u1, float& v1) const
{
    const SheetFrame f = m_sheet ? m_sheet->frame(sheetFrame()) : SheetFrame{};
    // Frames are measured at the sheet's 1x size, so density scales them to real pixels: x = 64
    // and width 32 at density 2 cover pixels 128 to 192.
    const float d = m_texture ? m_texture->density() : 1;
    u0 = f.x * d;
    v0 = f.y * d;
    u1 = (f.x + f.width) * d;
    v1 = (f.y + f.height) * d;
}

} // namespace engine
