#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/display/texture.hpp"

namespace engine {

struct DecoderState;

/// True when every pixel of an ARGB8888 surface is fully opaque (false for other formats).
bool everyPixelOpaque(SDL_Surface* surface);

/// One picture file asked of the Decoder. The texture that asked holds it; dropping it drops the request
/// or the pixels decoded for it.
class DecodeJob
{
  public:
    DecodeJob(std::shared_ptr<DecoderState> state, std::string path, long long bytes);
    ~DecodeJob();
    DecodeJob(const DecodeJob&) = delete;
    DecodeJob& operator=(const DecodeJob&) = delete;
    /// The pixels: at once when the thread has them, once it is done when it is decoding them, decoded
    /// here when it has not begun. Null when the file cannot be decoded, and on every later call.
    SurfacePtr take(bool* opaque = nullptr);
    /// The decoded pixels waiting to be taken, in bytes (0 before and after).
    long long heldBytes() const;

  private:
    friend class Decoder;
    enum class Stage { queued, decoding, done, taken };
    std::shared_ptr<DecoderState> m_state;
    std::string m_path;
    long long m_bytes;
    Stage m_stage = Stage::queued;
    SurfacePtr m_pixels;
    bool m_opaque = false;
};

/// Decodes picture files into ARGB8888 pixels on a thread of its own, ahead of their first draw: a
/// picture loaded a few frames before it shows (a title's crew fading in, the next line's portrait) is
/// ready when it is drawn, and that frame does not stall on the file. Pixels decoded and not yet taken
/// stay within a budget; past it the thread waits, and a picture drawn meanwhile is decoded where it is
/// drawn, as without the decoder. Engine use: the display owns one.
class Decoder
{
  public:
    explicit Decoder(long long budgetBytes);
    /// Stops the thread after the file it is decoding; what is still queued is decoded where it is drawn.
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    /// Queues a file of `bytes` decoded pixels; the thread starts with the first request.
    std::shared_ptr<DecodeJob> request(const std::string& path, long long bytes);
    /// Decoded pixels not yet taken, in bytes.
    long long heldBytes() const;
    /// Waits until the thread has nothing it may decode now (all done, or the budget is full).
    void waitUntilIdle();

    /// Reads a picture file into ARGB8888 pixels; null when it cannot be. `opaque`, when given, tells
    /// whether every pixel is fully opaque.
    static SurfacePtr decodeFile(const std::string& path, bool* opaque = nullptr);

  private:
    void run();

    std::shared_ptr<DecoderState> m_state;
    std::thread m_thread;
};

/// What the decoder's thread and its jobs share.
struct DecoderState
{
    std::mutex mutex;
    std::condition_variable wake; ///< a request came, pixels were decoded or taken, or the thread is to stop
    std::deque<std::weak_ptr<DecodeJob>> queue;
    long long held = 0;
    long long budget = 0;
    bool idle = true; ///< the thread found nothing it may decode and waits for a change
    bool stopping = false;
};

} // namespace engine
