// quorv-alarm-player FILE [FALLBACK]: plays the first of its files that is
// playable, in a loop, until it is killed. It tells which on its output ("1" or
// "2", and a newline) before it connects to the sound server; it ends with status
// 1 when neither file plays and 2 when no sound output is there.
//
// The clock starts one for each sound, so the clock itself never loads Qt
// Multimedia or libsndfile and never waits for the sound server: a frozen server
// freezes this process only, and the clock kills it. A fresh process also finds
// a server that started after the clock.
#include <unistd.h>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMediaDevices>

#include "platform/linux/player/looping_pcm.h"
#include "platform/linux/player/playable_sound.h"

namespace {

Q_LOGGING_CATEGORY(lcPlayer, "quorv.sound", QtWarningMsg)

void TellChosen(qsizetype argument) {
    const QByteArray line = QByteArray::number(argument) + '\n';
    (void)!write(STDOUT_FILENO, line.constData(), static_cast<size_t>(line.size()));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList files = QCoreApplication::arguments().mid(1);
    std::optional<Pcm> pcm;
    qsizetype chosen = 0;
    while (!pcm && chosen < files.size()) {
        pcm = ReadPlayableSound(files.at(chosen++));
    }
    if (!pcm) {
        return 1;
    }
    TellChosen(chosen);

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        qCDebug(lcPlayer) << "no sound output";
        return 2;
    }
    QAudioFormat format;
    format.setSampleRate(pcm->Rate);
    format.setChannelCount(pcm->Channels);
    format.setSampleFormat(QAudioFormat::Int16);
    LoopingPcm samples(std::move(pcm->Samples));
    QAudioSink sink(device, format);
    sink.start(&samples);
    qCDebug(lcPlayer) << "playing" << files.at(chosen - 1) << sink.state() << sink.error();
    return QCoreApplication::exec();
}
