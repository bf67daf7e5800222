#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A sound decoded whole, ready for the sound server.
struct Pcm {
    QByteArray Samples;  // interleaved signed 16-bit, whole frames
    int Rate = 0;
    int Channels = 0;
};

// The sound in `path` when it is a regular file (opened without blocking, so a
// FIFO or a device never holds the player) that libsndfile decodes to at least
// one frame in a format the sound server plays: 1,000 to 384,000 Hz, 1 to 8
// channels. Headers outside that made Qt Multimedia divide by zero.
std::optional<Pcm> ReadPlayableSound(const QString& path);
