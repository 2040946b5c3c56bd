// Loudness (K-weighted, gated), true peak (4x oversampled), the mix's limiter, file readers and spectrograms.

#include "loudness.hpp"

#include "canvas.hpp"
#include "dsp.hpp"
#include "painters.hpp"

#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

namespace assetgen {

namespace {

constexpr double kPiD = 3.14159265358979323846;

struct Biquad
{
    double b0, b1, b2, a1, a2; // a0 normalised to 1
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of K-weighting at any rate: the bilinear transform of the shelf and the high-pass the
// weighting is defined by (at 48 kHz these are the published coefficients to the last digit).
std::array<Biquad, 2> kWeighting(int rate)
{
    double K = std::tan(kPiD * 1681.974450955533 / rate), Q = 0.7071752369554196;
    double Vh = std::pow(10.0, 3.999843853973347 / 20), Vb = std::pow(Vh, 0.4996667741545416);
    double a0 = 1 + K / Q + K * K;
    Biquad shelf{(Vh + Vb * K / Q + K * K) / a0, 2 * (K * K - Vh) / a0, (Vh - Vb * K / Q + K * K) / a0,
                 2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
    K = std::tan(kPiD * 38.13547087602444 / rate);
    Q = 0.5003270373238773;
    a0 = 1 + K / Q + K * K;
    Biquad pass{1, -2, 1, 2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
    return {shelf, pass};
}

// The 4x interpolator: a 48-tap Kaiser-windowed sinc, four phases of 12 taps.
constexpr int kOver = 4, kTaps = 12;
const std::array<std::array<float, kTaps>, kOver>& interpolator()
{
    static const auto table = [] {
        std::array<std::array<float, kTaps>, kOver> h{};
        const int n = kOver * kTaps;
        auto bessel0 = [](double x) {
            double sum = 1, term = 1;
            for (int k = 1; k < 25; ++k) {
                term *= (x / (2 * k)) * (x / (2 * k));
                sum += term;
            }
            return sum;
        };
        const double beta = 6.0;
        for (int p = 0; p < kOver; ++p) {
            double sum = 0;
            for (int j = 0; j < kTaps; ++j) {
                int k = j * kOver + p;
                double t = (k - (n - 1) / 2.0) / kOver;
                double sinc = std::abs(t) < 1e-9 ? 1 : std::sin(kPiD * t) / (kPiD * t);
                double r = 2.0 * k / (n - 1) - 1;
                double win = bessel0(beta * std::sqrt(std::max(0.0, 1 - r * r))) / bessel0(beta);
                h[p][j] = static_cast<float>(sinc * win);
                sum += h[p][j];
            }
            for (auto& v : h[p])
                v = static_cast<float>(v / sum);
        }
        return h;
    }();
    return table;
}

// The highest oversampled magnitude near each frame, over every channel.
std::vector<float> peakEnvelope(const Audio& a)
{
    const auto& h = interpolator();
    size_t n = a.frames();
    std::vector<float> env(n, 0.f);
    const int delay = (kOver * kTaps - 1) / 2 / kOver; // frames the filter lags by
    for (int ch = 0; ch < a.channels; ++ch)
        for (size_t m = 0; m < n + kTaps; ++m) {
            float peak = 0;
            for (int p = 0; p < kOver; ++p) {
                float y = 0;
                for (int j = 0; j < kTaps; ++j)
                    if (m >= static_cast<size_t>(j) && m - j < n)
                        y += a.samples[(m - j) * a.channels + ch] * h[p][j];
                peak = std::max(peak, std::fabs(y));
            }
            size_t at = m >= static_cast<size_t>(delay) ? m - delay : 0;
            if (at < n)
                env[at] = std::max(env[at], peak);
        }
    for (size_t i = 0; i < a.samples.size(); ++i) // the samples themselves are peaks too
        env[i / a.channels] = std::max(env[i / a.channels], std::fabs(a.samples[i]));
    return env;
}

double toDb(double gain)
{
    return gain > 1e-6 ? 20 * std::log10(gain) : -120;
}

void scale(Audio& a, double db)
{
    float g = static_cast<float>(std::pow(10.0, db / 20));
    for (float& s : a.samples)
        s *= g;
}

} // namespace

double integratedLoudness(const Audio& a, int rate)
{
    size_t n = a.frames();
    if (n == 0)
        return -120;
    // Mean square per 100 ms step of each channel after K-weighting; a mono file counts on both speakers.
    size_t step = static_cast<size_t>(rate / 10);
    std::vector<double> power(n, 0.0);
    for (int ch = 0; ch < a.channels; ++ch) {
        auto k = kWeighting(rate);
        for (size_t i = 0; i < n; ++i) {
            double y = k[1](k[0](a.samples[i * a.channels + ch]));
            power[i] += y * y * (a.channels == 1 ? 2 : 1);
        }
    }
    std::vector<double> blocks;
    size_t block = 4 * step;
    if (n < block) {
        double sum = 0;
        for (double p : power)
            sum += p;
        blocks.push_back(sum / block); // a short sound is one block, the silence after it included
    } else {
        std::vector<double> stepSum((n + step - 1) / step, 0.0);
        for (size_t i = 0; i < n; ++i)
            stepSum[i / step] += power[i];
        for (size_t s = 0; (s + 4) * step <= n; ++s)
            blocks.push_back((stepSum[s] + stepSum[s + 1] + stepSum[s + 2] + stepSum[s + 3]) / block);
    }
    auto lufs = [](double ms) { return ms > 0 ? -0.691 + 10 * std::log10(ms) : -120.0; };
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int count = 0;
        for (double b : blocks)
            if (lufs(b) > gate) {
                sum += b;
                ++count;
            }
        return count ? sum / count : 0.0;
    };
    double ungated = gatedMean(-70);
    if (ungated <= 0)
        return -120;
    return lufs(gatedMean(lufs(ungated) - 10));
}

double truePeak(const Audio& a, int)
{
    float peak = 0;
    for (float v : peakEnvelope(a))
        peak = std::max(peak, v);
    return toDb(peak);
}

Level measure(const Audio& a, int rate)
{
    return {integratedLoudness(a, rate), truePeak(a, rate), static_cast<double>(a.frames()) / rate};
}

namespace {

// A look-ahead limiter: the gain each frame needs to keep its oversampled peak under `limit`, held over a
// window either side and averaged over it, so the gain is already down when the peak arrives and moves
// without clicks; then a slow release. Returns the largest reduction in dB.
double limitPeaks(Audio& a, float limit)
{
    std::vector<float> env = peakEnvelope(a);
    size_t n = env.size(), look = static_cast<size_t>(0.0015 * kRate);
    if (n == 0 || *std::max_element(env.begin(), env.end()) <= limit)
        return 0;
    std::vector<float> need(n), held(n);
    for (size_t i = 0; i < n; ++i)
        need[i] = env[i] > limit ? limit / env[i] * 0.995f : 1.f;
    for (size_t i = 0; i < n; ++i) {
        float m = 1;
        for (size_t j = i >= look ? i - look : 0; j <= std::min(n - 1, i + look); ++j)
            m = std::min(m, need[j]);
        held[i] = m;
    }
    std::vector<double> prefix(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + held[i];
    const float release = 1 - std::exp(-1.f / (0.08f * kRate));
    float g = 1, lowest = 1;
    for (size_t i = 0; i < n; ++i) {
        size_t lo = i >= look ? i - look : 0, hi = std::min(n, i + look + 1);
        float avg = static_cast<float>((prefix[hi] - prefix[lo]) / (hi - lo));
        g = std::min(avg, g + (1 - g) * release);
        lowest = std::min(lowest, g);
        for (int ch = 0; ch < a.channels; ++ch)
            a.samples[i * a.channels + ch] *= g;
    }
    return -toDb(lowest);
}

} // namespace

double master(Audio& a, double targetLufs, double ceiling)
{
    const Audio dry = a;
    double now = integratedLoudness(dry);
    if (now <= -119)
        return 0;
    const float limit = static_cast<float>(std::pow(10.0, ceiling / 20));
    // The gain before the limiter that lands on the target after it: the limiter takes some of every dB
    // added, so the gain is found by secant steps on (gain, loudness after limiting).
    // A sound that would need more than kMostCut of limiting stays under its target (and the check says so):
    // squeezed harder it would be a different sound.
    constexpr double kMostCut = 12;
    double gain = targetLufs - now, prevGain = 0, prevLoud = 0, reduction = 0;
    for (int step = 0; step < 10; ++step) {
        a = dry;
        scale(a, gain);
        reduction = limitPeaks(a, limit);
        if (reduction == 0)
            return 0; // no peak reached the ceiling: the gain alone is exact
        if (reduction > kMostCut + 0.5) {
            gain -= reduction - kMostCut;
            continue;
        }
        double loud = integratedLoudness(a), miss = targetLufs - loud;
        if (std::fabs(miss) < 0.05 || (miss > 0 && reduction > kMostCut - 0.5))
            break;
        double slope = step > 0 && gain != prevGain ? (loud - prevLoud) / (gain - prevGain) : 0.7;
        prevGain = gain;
        prevLoud = loud;
        gain += miss / std::clamp(slope, 0.2, 1.0);
    }
    return reduction;
}

// Targets, as the file's own loudness. The game plays music at 0.5, voices at 0.3 and effects and loops at
// 0.8 of full scale, so what the player hears is 6, 10.5 and 1.9 dB under these.
const MixTarget* mixTarget(const std::string& category)
{
    static const MixTarget targets[] = {
        {"interface", -20, 1}, {"story", -16, 1}, {"loop", -28, 1}, {"music", -18, 1}, {"voice", -20, 1.5},
    };
    for (const auto& t : targets)
        if (category == t.category)
            return &t;
    return nullptr;
}

std::string mixCategory(const std::string& path, const nlohmann::json& entry)
{
    if (entry.is_object() && entry.contains("category"))
        return entry["category"].get<std::string>();
    if (path.find("audio/music/") == 0)
        return "music";
    if (path.find("audio/voices/") == 0)
        return "voice";
    if (path.find("audio/minigame/") == 0)
        return "interface";
    if ((entry.is_object() && entry.value("synth", "") == "silence") || path.find("/silence.") != std::string::npos)
        return "silence";
    return entry.is_object() && entry.value("loop", false) ? "loop" : "story";
}

std::optional<std::string> levelFault(const Level& l, const std::string& category, double trim)
{
    const MixTarget* t = mixTarget(category);
    if (!t)
        return std::nullopt;
    double target = t->lufs + trim;
    char buf[160];
    if (l.truePeak > kTruePeakCeiling + 1e-3) {
        std::snprintf(buf, sizeof buf, "true peak %.1f dBTP, over %.1f", l.truePeak, kTruePeakCeiling);
        return std::string(buf);
    }
    if (std::fabs(l.lufs - target) > t->tolerance) {
        std::snprintf(buf, sizeof buf, "%.1f LUFS where it should be %.0f +- %.1f (%s%s)", l.lufs, target, t->tolerance,
                      t->category, trim != 0 ? ", trimmed" : "");
        return std::string(buf);
    }
    return std::nullopt;
}

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t le(const std::string& s, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

std::optional<Audio> readWav(const std::string& data, int* rate)
{
    if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    int channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= data.size();) {
        std::string id = data.substr(at, 4);
        size_t size = le(data, at + 4, 4);
        if (id == "fmt " && at + 24 <= data.size()) {
            channels = static_cast<int>(le(data, at + 10, 2));
            *rate = static_cast<int>(le(data, at + 12, 4));
            bits = static_cast<int>(le(data, at + 22, 2));
        } else if (id == "data" && channels > 0 && bits == 16) {
            Audio a;
            a.channels = channels;
            size = std::min(size, data.size() - at - 8);
            for (size_t i = 0; i + 1 < size; i += 2)
                a.samples.push_back(static_cast<int16_t>(le(data, at + 8 + i, 2)) / 32768.f);
            a.samples.resize(a.samples.size() - a.samples.size() % channels);
            return a;
        }
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

struct HipDeleter
{
    void operator()(hip_global_flags* h) const { hip_decode_exit(h); }
};

std::optional<Audio> readMp3(const std::string& data, int* rate)
{
    // LAME's decoder fills shared tables on first use and is not safe to run on two threads at once.
    static std::mutex decoding;
    std::lock_guard<std::mutex> lock(decoding);
    std::unique_ptr<hip_global_flags, HipDeleter> hip(hip_decode_init());
    if (!hip)
        return std::nullopt;
    std::vector<short> left(kRate * 4), right(kRate * 4);
    std::vector<float> l, r;
    int channels = 0;
    constexpr size_t kChunk = 4096;
    for (size_t at = 0; at < data.size(); at += kChunk) {
        size_t len = std::min(kChunk, data.size() - at);
        // Empty calls after each chunk drain what the decoder holds; it can answer nothing twice before it does.
        for (int call = 0, idle = 0; idle < 3; ++call) {
            mp3data_struct info{};
            unsigned char* in =
                call == 0 ? reinterpret_cast<unsigned char*>(const_cast<char*>(data.data() + at)) : nullptr;
            int got = hip_decode_headers(hip.get(), in, call == 0 ? len : 0, left.data(), right.data(), &info);
            if (info.header_parsed) {
                channels = info.stereo;
                *rate = info.samplerate;
            }
            if (got < 0)
                return std::nullopt;
            idle = got == 0 ? idle + 1 : 0;
            l.insert(l.end(), left.begin(), left.begin() + got);
            r.insert(r.end(), right.begin(), right.begin() + got);
        }
    }
    if (channels == 0 || l.empty())
        return std::nullopt;
    Audio a;
    a.channels = channels;
    a.samples.reserve(l.size() * channels);
    for (size_t i = 0; i < l.size(); ++i) {
        a.samples.push_back(l[i] / 32768.f);
        if (channels == 2)
            a.samples.push_back(r[i] / 32768.f);
    }
    return a;
}

} // namespace

std::optional<Audio> readAudio(const std::string& path, int* rate)
{
    std::string data = slurp(path);
    if (data.empty())
        return std::nullopt;
    *rate = kRate;
    if (data.compare(0, 4, "RIFF") == 0)
        return readWav(data, rate);
    return readMp3(data, rate);
}

bool spectrogram(const Audio& a, int rate, const std::string& title, const std::string& png,
                 const std::vector<std::pair<double, std::string>>& markers)
{
    const int width = 1200, height = 320, top = 28;
    const double fLow = 30, fHigh = 16000;
    Canvas c(width, height + top, 1);
    c.clear(hex(0x0b0d14));
    size_t n = a.frames();
    const int window = 4096;
    std::vector<float> mono(n);
    for (size_t i = 0; i < n; ++i) {
        float s = 0;
        for (int ch = 0; ch < a.channels; ++ch)
            s += a.samples[i * a.channels + ch];
        mono[i] = s / a.channels;
    }
    // One column per pixel: a radix-2 FFT of a Hann window centred on it; each row takes the strongest bin
    // of the band it covers.
    std::vector<double> re(window), im(window);
    auto fft = [&]() {
        for (int i = 1, j = 0; i < window; ++i) {
            int bit = window >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j) {
                std::swap(re[i], re[j]);
                std::swap(im[i], im[j]);
            }
        }
        for (int len = 2; len <= window; len <<= 1) {
            double ang = -2 * kPiD / len;
            for (int i = 0; i < window; i += len)
                for (int k = 0; k < len / 2; ++k) {
                    double wr = std::cos(ang * k), wi = std::sin(ang * k);
                    double xr = re[i + k + len / 2] * wr - im[i + k + len / 2] * wi;
                    double xi = re[i + k + len / 2] * wi + im[i + k + len / 2] * wr;
                    re[i + k + len / 2] = re[i + k] - xr;
                    im[i + k + len / 2] = im[i + k] - xi;
                    re[i + k] += xr;
                    im[i + k] += xi;
                }
        }
    };
    auto colour = [](double v) { // 0..1: night blue, violet, orange, pale yellow
        const Color stops[] = {hex(0x0b0d14), hex(0x2a1b5e), hex(0x8a2a7a), hex(0xe0603a), hex(0xffe9a0)};
        v = std::clamp(v, 0.0, 1.0) * 4;
        int i = std::min(3, static_cast<int>(v));
        return mix(stops[i], stops[i + 1], static_cast<float>(v - i));
    };
    for (int x = 0; x < width; ++x) {
        double centre = (x + 0.5) / width * n;
        for (int i = 0; i < window; ++i) {
            long at = static_cast<long>(centre) - window / 2 + i;
            double hann = 0.5 - 0.5 * std::cos(2 * kPiD * i / (window - 1));
            re[i] = at >= 0 && at < static_cast<long>(n) ? mono[at] * hann : 0;
            im[i] = 0;
        }
        fft();
        for (int y = 0; y < height; ++y) {
            double f0 = fLow * std::pow(fHigh / fLow, static_cast<double>(height - 1 - y) / height);
            double f1 = fLow * std::pow(fHigh / fLow, static_cast<double>(height - y) / height);
            int b0 = std::max(1, static_cast<int>(f0 * window / rate)),
                b1 = std::max(b0, static_cast<int>(f1 * window / rate));
            double p = 0;
            for (int b = b0; b <= b1 && b < window / 2; ++b)
                p = std::max(p, re[b] * re[b] + im[b] * im[b]);
            double db = 10 * std::log10(p / (window * window / 16.0) + 1e-12);
            c.set(x, y + top, colour((db + 80) / 70));
        }
    }
    // Octave lines and the title.
    for (double f = 62.5; f < fHigh; f *= 2) {
        int y = top + static_cast<int>(height - 1 - std::log(f / fLow) / std::log(fHigh / fLow) * height);
        for (int x = 0; x < width; x += 3)
            c.set(x, y, hex(0x9aa4c0, 0.5f));
        char label[16];
        std::snprintf(label, sizeof label, f >= 1000 ? "%.0fk" : "%.0f", f >= 1000 ? f / 1000 : f);
        c.text(label, kFontBook, 11, 4, y - 13, hex(0x9aa4c0));
    }
    for (size_t s = 0; s < n / rate; s += 10) {
        int x = static_cast<int>(static_cast<double>(s) * rate / n * width);
        for (int y = top; y < top + height; y += 3)
            c.set(x, y, hex(0x9aa4c0, 0.35f));
    }
    for (const auto& [seconds, label] : markers) {
        int x = static_cast<int>(seconds * rate / n * width);
        for (int y = top; y < top + height; ++y)
            c.set(x, y, hex(0xffffff, 0.85f));
        c.text(label, kFontBold, 14, x + 4, top + 4, hex(0xffffff));
    }
    c.text(title, kFontBold, 16, 8, 4, hex(0xe8ecf8));
    return c.save(png);
}

} // namespace assetgen

namespace assetgen {

std::optional<double> mixLoudness(const std::string& path, const nlohmann::json& entry)
{
    const MixTarget* t = mixTarget(mixCategory(path, entry));
    if (!t)
        return std::nullopt;
    return t->lufs + (entry.is_object() ? entry.value("trim", 0.0) : 0.0);
}

std::optional<Level> writeMastered(const std::string& dst, Audio a, double targetLufs, int rate, int mp3Quality)
{
    bool wav = dst.size() > 4 && dst.compare(dst.size() - 4, 4, ".wav") == 0;
    // Mastered half a dB under the ceiling, then measured as written: the encoder and the voices' lower rate
    // move the level and the peaks a little, and the next attempt makes up for what they moved.
    const Audio dry = a;
    double aim = targetLufs, ceiling = kTruePeakCeiling - 0.5;
    std::optional<Level> l;
    for (int attempt = 0; attempt < 4; ++attempt) {
        a = dry;
        master(a, aim, ceiling);
        if (!(wav ? writeWav(dst, a, rate) : writeMp3(dst, a, rate, mp3Quality)))
            return std::nullopt;
        int fileRate = rate;
        auto back = readAudio(dst, &fileRate);
        if (!back)
            return std::nullopt;
        l = measure(*back, fileRate);
        bool peakOk = l->truePeak <= kTruePeakCeiling - 0.05, levelOk = std::fabs(l->lufs - targetLufs) < 0.4;
        if (peakOk && levelOk)
            break;
        if (!peakOk)
            ceiling -= l->truePeak - kTruePeakCeiling + 0.2;
        if (!levelOk)
            aim += targetLufs - l->lufs;
    }
    return l;
}

} // namespace assetgen
