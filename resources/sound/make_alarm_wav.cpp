// Makes alarm.wav, the clock's built-in alarm sound: a soft two-tone chime
// ("ding-dong", G5 then E5), 1.4 s, stereo, 44.1 kHz, 16-bit PCM.
//
//   make_alarm_wav resources/sound/alarm.wav
//
// Plain C++ with no dependencies, and deterministic: the same bytes every run, so
// the committed file can be checked against it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr double kSeconds = 1.4;
constexpr double kPi = 3.14159265358979323846;

struct Strike {
    double start;  // seconds
    double pitch;  // Hz
    double left;   // gain of each channel: the two tones sit slightly apart
    double right;
};

// A bell-like partial set: the fundamental, its octave and twelfth, and a slightly
// inharmonic partial that gives the metallic shimmer; higher partials die faster.
struct Partial {
    double ratio;
    double gain;
    double decay;  // seconds for the partial to fall to 1/e
};
constexpr Partial kPartials[] = {
    {1.0, 1.0, 0.42}, {2.0, 0.32, 0.22}, {2.76, 0.14, 0.12}, {3.0, 0.10, 0.10}};

double Envelope(double t, double decay) {
    constexpr double attack = 0.008;  // soft start: no click
    const double rise = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
    return rise * std::exp(-t / decay);
}

void Put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}
void PutTag(std::vector<unsigned char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
        return 2;
    }
    const Strike strikes[] = {{0.0, 783.99, 1.0, 0.8}, {0.42, 659.25, 0.8, 1.0}};
    const int frames = static_cast<int>(kSeconds * kRate);

    std::vector<double> left(frames), right(frames);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        for (const Strike& s : strikes) {
            const double local = t - s.start;
            if (local < 0) {
                continue;
            }
            double v = 0;
            for (const Partial& p : kPartials) {
                v += p.gain * Envelope(local, p.decay) *
                     std::sin(2 * kPi * s.pitch * p.ratio * local);
            }
            left[i] += v * s.left;
            right[i] += v * s.right;
        }
        // The last 60 ms fade to silence, so the sound ends on zero.
        const double tail = (kSeconds - t) / 0.06;
        if (tail < 1) {
            left[i] *= tail;
            right[i] *= tail;
        }
    }
    double peak = 0;
    for (int i = 0; i < frames; ++i) {
        peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
    }
    const double scale = 0.7 * 32767 / peak;  // about -3 dB below full scale

    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * kChannels * 2;
    std::vector<unsigned char> out;
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, kChannels);
    Put32(out, kRate);
    Put32(out, kRate * kChannels * 2);
    Put16(out, kChannels * 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int i = 0; i < frames; ++i) {
        for (double sample : {left[i], right[i]}) {
            const long v = std::lround(sample * scale);
            Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
        }
    }

    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
