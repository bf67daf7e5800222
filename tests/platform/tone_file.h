/*
 * Gives tests a small mono WAV file made on the spot and reports whether it was opened and written
 * in full.
 */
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
