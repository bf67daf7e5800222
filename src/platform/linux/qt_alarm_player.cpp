/*
 * Turns a sound file into 16-bit samples in memory and feeds them endlessly to an audio sink. Play
 * decodes, picks the default output, then wraps the samples in a LoopingPcm from which the sink
 * pulls. The sink has only a raw pointer to it, so the sink must go first.
 */
#include "platform/linux/qt_alarm_player.h"

#include <sndfile.h>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QIODevice>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <algorithm>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcSound, "quorv.sound", QtWarningMsg)

// An alarm sound is seconds long; this keeps a huge file from filling memory.
constexpr sf_count_t kMaxSamples = 64 * 1024 * 1024 / sizeof(qint16);

struct Pcm {
    QByteArray Samples;  // interleaved signed 16-bit
    int Rate = 0;
    int Channels = 0;
};

std::optional<Pcm> Decode(const QString& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (file == nullptr) {
        qCDebug(lcSound) << "cannot decode" << path << sf_strerror(nullptr);
        return std::nullopt;
    }
    Pcm pcm;
    pcm.Rate = info.samplerate;
    pcm.Channels = info.channels;
    const sf_count_t samples =
        info.channels > 0 ? std::min<sf_count_t>(info.frames * info.channels, kMaxSamples) : 0;
    // Whole frames only, or each pass of the loop would shift the channels. With 6 channels the
    // cap of 33554432 samples becomes 33554430.
    const sf_count_t whole = info.channels > 0 ? samples - samples % info.channels : 0;
    pcm.Samples.resize(static_cast<qsizetype>(whole * sizeof(qint16)));
    const sf_count_t read =
        sf_read_short(file, reinterpret_cast<short*>(pcm.Samples.data()), whole);
    sf_close(file);
    // Fewer samples may arrive than the header announced; the unread tail is cut off.
    pcm.Samples.resize(static_cast<qsizetype>(std::max<sf_count_t>(read, 0) * sizeof(qint16)));
    // LoopingPcm takes its position modulo the size, so empty samples must not get past here.
    if (pcm.Samples.isEmpty() || pcm.Rate <= 0) {
        return std::nullopt;
    }
    return pcm;
}

}  // namespace

// The decoded sound, read over and over.
class LoopingPcm : public QIODevice {
  public:
    explicit LoopingPcm(QByteArray samples) : samples_(std::move(samples)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // The loop has no end, so this does not shrink as at_ advances.
    qint64 bytesAvailable() const override { return samples_.size() + QIODevice::bytesAvailable(); }

  protected:
    qint64 readData(char* data, qint64 size) override {
        qint64 done = 0;
        // Wraps as often as needed: with 10 bytes, at_ 8 and size 5, it copies 2, returns to 0,
        // copies 3 and leaves at_ at 3.
        while (done < size) {
            const qint64 chunk = std::min<qint64>(size - done, samples_.size() - at_);
            std::copy_n(samples_.constData() + at_, chunk, data + done);
            done += chunk;
            at_ = (at_ + chunk) % samples_.size();
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArray samples_;
    qint64 at_ = 0;
};

QtAlarmPlayer::QtAlarmPlayer() = default;

// Default member destruction would free pcm_ before sink_, as it is declared later; Stop reverses
// that.
QtAlarmPlayer::~QtAlarmPlayer() {
    Stop();
}

void QtAlarmPlayer::Play(const QString& path) {
    // Comes before decoding, so a file that fails to decode leaves silence, not the previous
    // sound.
    Stop();
    std::optional<Pcm> pcm = Decode(path);
    if (!pcm) {
        return;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        qCDebug(lcSound) << "no sound output";
        return;
    }
    QAudioFormat format;
    format.setSampleRate(pcm->Rate);
    format.setChannelCount(pcm->Channels);
    format.setSampleFormat(QAudioFormat::Int16);
    pcm_ = std::make_unique<LoopingPcm>(std::move(pcm->Samples));
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->start(pcm_.get());
    qCDebug(lcSound) << "playing" << path << sink_->state() << sink_->error();
}

void QtAlarmPlayer::Stop() {
    if (sink_) {
        sink_->stop();
        sink_.reset();
    }
    pcm_.reset();
}
