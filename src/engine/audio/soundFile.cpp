// Lengths of sound files from their headers, without decoding: what the silent mixer needs to end a
// play when a real one would.
//  - WAV: the data chunk's size over the format's byte rate.
//  - MP3: every MPEG audio frame counted (layers I-III, MPEG 1, 2 and 2.5), ID3v2 tags skipped, and the
//    Xing/Info frame of VBR and LAME files left out and the encoder's delay and padding it records taken
//    off, as gapless decoders do.
//  - OGG Vorbis: the last page's granule position over the identification header's sample rate.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/audio/mixer.hpp"
#include "engine/platform/files.hpp"

namespace engine::audio {

namespace {

std::uint32_t le32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

Millis wavDuration(std::string_view data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    std::uint32_t byteRate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= data.size()) {
        const std::uint32_t size = le32(bytes + pos + 4);
        if (data.compare(pos, 4, "fmt ") == 0 && pos + 8 + 12 <= data.size())
            byteRate = le32(bytes + pos + 8 + 8);
        if (data.compare(pos, 4, "data") == 0) {
            const std::size_t available = data.size() - pos - 8;
            const std::size_t length = size > available ? available : size; // a truncated file plays what it has
            return byteRate ? 1000.0 * static_cast<double>(length) / byteRate : 0;
        }
        pos += 8 + size + (size & 1);
    }
    return 0;
}

struct MpegFrame
{
    std::size_t length = 0;
    int samples = 0;
    int sampleRate = 0;
    std::size_t sideInfo = 0; ///< bytes between the header and where a Xing tag would stand
};

bool parseMpegHeader(const unsigned char* h, MpegFrame& frame)
{
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return false;
    const int version = (h[1] >> 3) & 3; // 0: 2.5, 2: 2, 3: 1
    const int layer = (h[1] >> 1) & 3;   // 1: III, 2: II, 3: I
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    static const int kBitrates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // MPEG 1, layer I
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // layer II
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},    // layer III
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // MPEG 2/2.5, layer I
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // layers II and III
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int layerIndex = 3 - layer; // 0: I, 1: II, 2: III
    const int bitrate = kBitrates[mpeg1 ? 0 : 1][layerIndex][bitrateIndex] * 1000;
    const int rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int padding = (h[2] >> 1) & 1;
    const bool mono = (h[3] >> 6) == 3;
    frame.sampleRate = rate;
    if (layerIndex == 0) {
        frame.samples = 384;
        frame.length = static_cast<std::size_t>((12 * bitrate / rate + padding) * 4);
    } else {
        frame.samples = layerIndex == 2 && !mpeg1 ? 576 : 1152;
        frame.length = static_cast<std::size_t>(frame.samples / 8 * bitrate / rate + padding);
    }
    frame.sideInfo = layerIndex != 2 ? 0 : mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return frame.length >= 4;
}

Millis mp3Duration(std::string_view data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    std::size_t pos = 0;
    if (data.size() >= 10 && data.compare(0, 3, "ID3") == 0) {
        const std::size_t size =
            (bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 | (bytes[8] & 0x7F) << 7 | (bytes[9] & 0x7F);
        pos = 10 + size + ((bytes[5] & 0x10) ? 10 : 0);
    }
    double seconds = 0;
    double trimmed = 0; ///< samples of encoder delay and padding, in seconds
    bool first = true;
    while (pos + 4 <= data.size()) {
        MpegFrame frame;
        if (!parseMpegHeader(bytes + pos, frame)) {
            ++pos; // junk between frames: look for the next sync
            continue;
        }
        const std::size_t tag = pos + 4 + frame.sideInfo;
        const bool infoFrame =
            first && tag + 4 <= data.size() && (data.compare(tag, 4, "Xing") == 0 || data.compare(tag, 4, "Info") == 0);
        if (!infoFrame)
            seconds += static_cast<double>(frame.samples) / frame.sampleRate;
        // The LAME tag follows the 120 bytes of the Info tag; delay and padding are 12 bits each.
        const std::size_t lame = tag + 120;
        if (infoFrame && lame + 24 <= data.size() && lame + 24 <= pos + frame.length &&
            (data.compare(lame, 4, "LAME") == 0 || data.compare(lame, 4, "Lavc") == 0 ||
             data.compare(lame, 4, "Lavf") == 0)) {
            const unsigned char* d = bytes + lame + 21;
            const int delay = d[0] << 4 | d[1] >> 4;
            const int padding = (d[1] & 0x0F) << 8 | d[2];
            trimmed = static_cast<double>(delay + padding) / frame.sampleRate;
        }
        first = false;
        pos += frame.length;
    }
    return (seconds > trimmed ? seconds - trimmed : seconds) * 1000;
}

Millis oggDuration(std::string_view data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const std::size_t id = data.find("\x01vorbis");
    if (id == std::string_view::npos || id + 16 > data.size())
        return 0;
    const std::uint32_t rate = le32(bytes + id + 12);
    const std::size_t last = data.rfind("OggS");
    if (rate == 0 || last == std::string_view::npos || last + 14 > data.size())
        return 0;
    std::uint64_t granule = 0;
    for (int i = 7; i >= 0; --i)
        granule = granule << 8 | bytes[last + 6 + i];
    return 1000.0 * static_cast<double>(granule) / rate;
}

} // namespace

Millis soundFileDuration(const std::string& path)
{
    const auto data = platform::readFile(path);
    if (!data || data->size() < 12)
        return 0;
    const std::string_view bytes(*data);
    if (bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
        return wavDuration(bytes);
    if (bytes.compare(0, 4, "OggS") == 0)
        return oggDuration(bytes);
    return mp3Duration(bytes);
}

} // namespace engine::audio
