#include "engine/display/decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

namespace engine {

DecodeJob::DecodeJob(std::shared_ptr<DecoderState> state, std::string path, long long bytes)
    : m_state(std::move(state)), m_path(std::move(path)), m_bytes(bytes)
{
}

DecodeJob::~DecodeJob()
{
    std::lock_guard lock(m_state->mutex);
    if (m_stage == Stage::done) {
        m_state->held -= m_bytes;
        m_state->idle = false;
        m_state->wake.notify_all();
    }
}

SurfacePtr DecodeJob::take(bool* opaque)
{
    std::unique_lock lock(m_state->mutex);
    m_state->wake.wait(lock, [&] { return m_stage != Stage::decoding; });
    const Stage was = m_stage;
    m_stage = Stage::taken;
    if (was == Stage::done) {
        m_state->held -= m_bytes;
        m_state->idle = false;
        SurfacePtr pixels = std::move(m_pixels);
        if (opaque)
            *opaque = m_opaque;
        lock.unlock();
        m_state->wake.notify_all();
        return pixels;
    }
    lock.unlock();
    return was == Stage::queued ? Decoder::decodeFile(m_path, opaque) : nullptr;
}

long long DecodeJob::heldBytes() const
{
    std::lock_guard lock(m_state->mutex);
    return m_stage == Stage::done ? m_bytes : 0;
}

Decoder::Decoder(long long budgetBytes) : m_state(std::make_shared<DecoderState>())
{
    m_state->budget = budgetBytes;
}

Decoder::~Decoder()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

std::shared_ptr<DecodeJob> Decoder::request(const std::string& path, long long bytes)
{
    auto job = std::make_shared<DecodeJob>(m_state, path, bytes);
    {
        std::lock_guard lock(m_state->mutex);
        m_state->queue.push_back(job);
        m_state->idle = false;
    }
    m_state->wake.notify_all();
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    return job;
}

void Decoder::waitUntilIdle()
{
    std::unique_lock lock(m_state->mutex);
    if (!m_thread.joinable())
        return;
    m_state->wake.wait(lock, [&] { return m_state->idle || m_state->stopping; });
}

long long Decoder::heldBytes() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->held;
}

bool everyPixelOpaque(SDL_Surface* s)
{
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) != 255) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

namespace {

// A PNG with alpha comes out of the loader in ABGR order: the same bytes with red and blue swapped.
// They are swapped where they are and handed to an ARGB8888 surface that takes over their memory, rather
// than converted into a second picture-sized buffer. Null (and `raw` untouched) where that cannot be.
SurfacePtr swappedToArgb(SurfacePtr& raw)
{
    if (raw->format->format != SDL_PIXELFORMAT_ABGR8888 || (raw->flags & (SDL_PREALLOC | SDL_RLEACCEL)) ||
        raw->refcount != 1 || !raw->pixels)
        return nullptr;
    SurfacePtr argb{
        SDL_CreateRGBSurfaceWithFormatFrom(raw->pixels, raw->w, raw->h, 32, raw->pitch, SDL_PIXELFORMAT_ARGB8888)};
    if (!argb)
        return nullptr;
    for (int y = 0; y < raw->h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(raw->pixels) + static_cast<std::size_t>(y) * raw->pitch);
        for (int x = 0; x < raw->w; ++x) {
            const Uint32 p = row[x];
            row[x] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
        }
    }
    // The memory changes hands: the new surface frees it as the loader's would have, the old one not.
    argb->flags = (argb->flags & ~Uint32(SDL_PREALLOC)) | (raw->flags & SDL_SIMD_ALIGNED);
    raw->flags |= SDL_PREALLOC;
    raw.reset();
    return argb;
}

} // namespace

SurfacePtr Decoder::decodeFile(const std::string& path, bool* opaque)
{
    SurfacePtr raw{IMG_Load(path.c_str())};
    if (raw && raw->format->format != SDL_PIXELFORMAT_ARGB8888) {
        if (SurfacePtr swapped = swappedToArgb(raw))
            raw = std::move(swapped);
        else
            raw.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    if (opaque)
        *opaque = everyPixelOpaque(raw.get());
    return raw;
}

void Decoder::run()
{
    // SDL keeps its error text in storage of its own per thread and frees it only on threads it made:
    // this one hands it back when it ends.
    struct ThreadStorage
    {
        ~ThreadStorage() { SDL_TLSCleanup(); }
    } storage;
    DecoderState& state = *m_state;
    for (;;) {
        std::shared_ptr<DecodeJob> job;
        // Jobs looked at under the lock are let go after it: the last hold on one ends it, which locks.
        std::vector<std::shared_ptr<DecodeJob>> passed;
        {
            std::unique_lock lock(state.mutex);
            for (;;) {
                if (state.stopping)
                    return;
                while (!state.queue.empty()) {
                    auto next = state.queue.front().lock();
                    if (next && next->m_stage == DecodeJob::Stage::queued && state.held > 0 &&
                        state.held + next->m_bytes > state.budget)
                        break; // over budget: wait until pixels are taken
                    state.queue.pop_front();
                    if (next && next->m_stage == DecodeJob::Stage::queued) {
                        next->m_stage = DecodeJob::Stage::decoding;
                        job = std::move(next);
                        break;
                    }
                    passed.push_back(std::move(next));
                }
                if (job)
                    break;
                state.idle = true;
                state.wake.notify_all();
                state.wake.wait(lock);
            }
        }
        passed.clear();
        bool opaque = false;
        SurfacePtr pixels = decodeFile(job->m_path, &opaque);
        {
            std::lock_guard lock(state.mutex);
            job->m_opaque = opaque;
            if (!pixels)
                job->m_bytes = 0; // a file that fails holds nothing
            job->m_pixels = std::move(pixels);
            job->m_stage = DecodeJob::Stage::done;
            state.held += job->m_bytes;
        }
        state.wake.notify_all();
    }
}

} // namespace engine
