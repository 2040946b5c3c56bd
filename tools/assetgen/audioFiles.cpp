// WAV and MP3 writers.

#include "audio.hpp"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>

namespace assetgen {

namespace {

// Low byte first, as WAV requires, whatever the host's byte order: 0x1234 is written as 34 12.
void put16(std::ofstream& o, uint16_t v)
{
    o.put(static_cast<char>(v & 255)).put(static_cast<char>(v >> 8));
}
void put32(std::ofstream& o, uint32_t v)
{
    put16(o, static_cast<uint16_t>(v & 0xffff));
    put16(o, static_cast<uint16_t>(v >> 16));
}

// Lets unique_ptr close the encoder on every return path of writeMp3.
struct LameDeleter
{
    void operator()(lame_global_flags* l) const { lame_close(l); }
};

} // namespace

// The samples are taken to be at kRate, and rate is what the file should have; it must not be
// zero. Returns false if the file cannot be opened or a write has failed.
bool writeWav(const std::string& path, const Audio& a, int rate)
{
    std::vector<float> resampled;
    const std::vector<float>* src = &a.samples;
    if (rate != kRate) {
        // Voices are written at a lower rate: average each source span into one sample.
        double step = static_cast<double>(kRate) / rate;
        // Rounds down, so a partial span at the end is dropped. At 22050 the step is 2, and each
        // output frame averages two input frames.
        size_t frames = static_cast<size_t>(a.frames() / step);
        resampled.resize(frames * a.channels);
        for (size_t f = 0; f < frames; ++f)
            for (int ch = 0; ch < a.channels; ++ch) {
                // Neighbouring spans share a boundary, so no frame is used twice. At 16000 the
                // step is 2.75625: frame 0 takes inputs 0 and 1, frame 1 takes 2 to 4.
                size_t i0 = static_cast<size_t>(f * step),
                       i1 = std::min(a.frames(), static_cast<size_t>((f + 1) * step));
                float sum = 0;
                for (size_t i = i0; i < i1; ++i)
                    sum += a.samples[i * a.channels + ch];
                resampled[f * a.channels + ch] = sum / std::max<size_t>(1, i1 - i0);
            }
        src = &resampled;
    }
    std::ofstream o(path, std::ios::binary);
    if (!o)
        return false;
    uint32_t bytes = static_cast<uint32_t>(src->size() * 2);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data header make 36.
    put32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);
    put16(o, static_cast<uint16_t>(a.channels));
    put32(o, static_cast<uint32_t>(rate));
    put32(o, static_cast<uint32_t>(rate * a.channels * 2));
    put16(o, static_cast<uint16_t>(a.channels * 2));
    put16(o, 16);
    o.write("data", 4);
    put32(o, bytes);
    // Clamping comes first, because a value beyond full scale would wrap round in 16 bits. 0.5
    // becomes 16384 and -1 becomes -32767.
    for (float s : *src)
        put16(o, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767))));
    return static_cast<bool>(o);
}

// Unlike writeWav, this does not resample: the samples must already be at rate. The whole MP3 is
// built in memory, because its start is rewritten at the end.
bool writeMp3(const std::string& path, const Audio& a, int rate, int quality)
{
    std::unique_ptr<lame_global_flags, LameDeleter> l(lame_init());
    if (!l)
        return false;
    lame_set_in_samplerate(l.get(), rate);
    lame_set_out_samplerate(l.get(), rate);
    lame_set_num_channels(l.get(), a.channels);
    lame_set_mode(l.get(), a.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(l.get(), vbr_default);
    lame_set_VBR_quality(l.get(), static_cast<float>(quality));
    lame_set_quality(l.get(), 5);
    lame_set_bWriteVbrTag(l.get(), 1); // the LAME tag carries the encoder delay for gapless loops
    if (lame_init_params(l.get()) < 0)
        return false;
    size_t frames = a.frames();
    std::vector<float> left(frames), right(frames);
    for (size_t i = 0; i < frames; ++i) {
        left[i] = std::clamp(a.samples[i * a.channels], -1.f, 1.f);
        right[i] = a.channels > 1 ? std::clamp(a.samples[i * a.channels + 1], -1.f, 1.f) : left[i];
    }
    // LAME's worst case is 1.25 bytes per sample plus 7200, so even empty audio leaves room for
    // the flush.
    std::vector<unsigned char> buf(frames * 5 / 4 + 7200 + 16384);
    std::vector<unsigned char> data;
    constexpr size_t kChunk = 8192;
    for (size_t at = 0; at < frames; at += kChunk) {
        int n = static_cast<int>(std::min(kChunk, frames - at));
        int got = lame_encode_buffer_ieee_float(l.get(), left.data() + at, right.data() + at, n, buf.data(),
                                                static_cast<int>(buf.size()));
        if (got < 0)
            return false;
        data.insert(data.end(), buf.begin(), buf.begin() + got);
    }
    // Drains the frames LAME still holds; the tag below is complete only after this.
    int got = lame_encode_flush(l.get(), buf.data(), static_cast<int>(buf.size()));
    if (got < 0)
        return false;
    data.insert(data.end(), buf.begin(), buf.begin() + got);
    // The finished tag replaces the placeholder frame at the start of the stream, so the length
    // stays the same.
    size_t tag = lame_get_lametag_frame(l.get(), buf.data(), buf.size());
    if (tag > 0 && tag <= data.size())
        std::copy(buf.begin(), buf.begin() + static_cast<long>(tag), data.begin());
    std::ofstream o(path, std::ios::binary);
    o.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(o);
}

} // namespace assetgen
