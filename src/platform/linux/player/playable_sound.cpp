/*
 * Turns a sound file into raw 16-bit samples in memory. The path is opened and checked to be a
 * regular file, libsndfile reads the header through that descriptor, and the format is checked
 * before any sample is decoded. A failure at any of these steps gives nullopt.
 */
#include "platform/linux/player/playable_sound.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLoggingCategory>
#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcSound, "quorv.sound", QtWarningMsg)

// An alarm sound is seconds long; this keeps a huge file from filling memory.
constexpr sf_count_t kMaxSamples = 64 * 1024 * 1024 / sizeof(qint16);
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;  // PulseAudio's highest
constexpr int kMaxChannels = 8;

bool Playable(const SF_INFO& info) {
    return info.samplerate >= kMinRate && info.samplerate <= kMaxRate && info.channels >= 1 &&
           info.channels <= kMaxChannels && info.frames >= 1;
}

int OpenRegularFile(const QString& path) {
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    // Asking the descriptor, not the path, makes the answer hold for the very file that was
    // opened, even if the path is replaced meanwhile.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<Pcm> ReadPlayableSound(const QString& path) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) {
        qCDebug(lcSound) << "not a regular file:" << path;
        return std::nullopt;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (file == nullptr) {
        qCDebug(lcSound) << "cannot decode" << path << sf_strerror(nullptr);
        return std::nullopt;
    }
    // Must come before the arithmetic below, which divides by the channel count.
    if (!Playable(info)) {
        qCDebug(lcSound) << "cannot play" << path << info.samplerate << "Hz" << info.channels
                         << "channels" << info.frames << "frames";
        sf_close(file);
        return std::nullopt;
    }
    Pcm pcm;
    pcm.Rate = info.samplerate;
    pcm.Channels = info.channels;
    const sf_count_t samples = std::min<sf_count_t>(info.frames * info.channels, kMaxSamples);
    // Rounds down to whole frames, since libsndfile wants a multiple of the channel count:
    // 33,554,432 samples in 3 channels become 33,554,430.
    const sf_count_t whole = samples - samples % info.channels;
    pcm.Samples.resize(static_cast<qsizetype>(whole * sizeof(qint16)));
    const sf_count_t read =
        sf_read_short(file, reinterpret_cast<short*>(pcm.Samples.data()), whole);
    sf_close(file);
    const sf_count_t frames = std::max<sf_count_t>(read, 0) / info.channels;
    if (frames < 1) {
        return std::nullopt;
    }
    // The header may promise more than could be read; the unfilled tail is cut off so that it is
    // not played.
    pcm.Samples.resize(static_cast<qsizetype>(frames * info.channels * sizeof(qint16)));
    return pcm;
}
