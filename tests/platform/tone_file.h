#pragma once

#include <sndfile.h>

#include <QFile>
#include <QString>
#include <cmath>
#include <vector>

// A second of a 880 Hz tone in the given WAV encoding, written by libsndfile.
inline bool WriteTone(const QString& path, int format) {
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    // The caller passes only the sample encoding; the container is added here.
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    std::vector<short> samples(8000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The peak of 12000 fits a short, whose limit is 32767.
        samples[i] = static_cast<short>(12000 * std::sin(2 * M_PI * 880 * double(i) / 8000));
    }
    const bool ok = sf_write_short(file, samples.data(), sf_count_t(samples.size())) ==
                    sf_count_t(samples.size());
    sf_close(file);
    return ok;
}

// A 16-bit PCM WAV file of these header fields and a second of silence at 8 kHz
// mono, made byte by byte: libsndfile would refuse to write what a hostile file says.
inline QByteArray WavBytes(quint32 rate, quint16 channels) {
    const QByteArray data(16000, '\0');
    QByteArray bytes;
    const auto put32 = [&bytes](quint32 value) {
        for (int i = 0; i < 4; ++i) {
            bytes += char((value >> (8 * i)) & 0xff);
        }
    };
    const auto put16 = [&bytes](quint16 value) {
        bytes += char(value & 0xff);
        bytes += char(value >> 8);
    };
    bytes += "RIFF";
    put32(quint32(36 + data.size()));
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(channels);
    put32(rate);
    put32(rate * channels * 2);
    put16(quint16(channels * 2));
    put16(16);
    bytes += "data";
    put32(quint32(data.size()));
    return bytes + data;
}
