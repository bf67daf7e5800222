/*
 * Runs an external player program for each alarm sound and ends it by killing it. Play first stops
 * the current process, then starts a new one, whose output lines say which of the two files it
 * took. Stop hands a killed process to a holding parent, which keeps it until the event loop or
 * the destructor has reaped it.
 */
#include "platform/linux/alarm_player_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

#include "platform/file_paths.h"

namespace {

Q_LOGGING_CATEGORY(lcSound, "quorv.sound", QtWarningMsg)

const QString kPlayerName = QStringLiteral("quorv-alarm-player");

}  // namespace

QString AlarmPlayerProgram() {
    const QString folder = QFileInfo(ExecutableFilePath()).absolutePath() + u'/';
    for (const QString& place :
         {folder + kPlayerName,
          folder + QStringLiteral(QUORV_PLAYER_FROM_BINDIR "/") + kPlayerName}) {
        if (QFileInfo(place).isExecutable()) {
            return QFileInfo(place).absoluteFilePath();
        }
    }
    return {};
}

AlarmPlayerProcess::AlarmPlayerProcess(QString program) : program_(std::move(program)) {}

AlarmPlayerProcess::~AlarmPlayerProcess() {
    Stop();
    // Killed already: each is gone at once.
    for (QProcess* ending : ending_.findChildren<QProcess*>()) {
        ending->waitForFinished(1000);
    }
}

void AlarmPlayerProcess::Play(const QString& path, const QString& fallback, Chosen chosen) {
    Stop();
    // Looked up again at each Play until it is found, then kept.
    if (program_.isEmpty()) {
        program_ = AlarmPlayerProgram();
    }
    if (program_.isEmpty()) {
        qCDebug(lcSound) << "no" << kPlayerName;
        return;
    }
    player_ = std::make_unique<QProcess>();
    QProcess* player = player_.get();
    player->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player->setStandardInputFile(QProcess::nullDevice());
    const pid_t clock = getpid();
    // Runs in the child between fork and exec; the requested death signal stays in force once the
    // player is loaded.
    player->setChildProcessModifier([clock] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != clock) {
            _exit(127);  // the clock ended before the signal was asked for
        }
    });
    const QStringList files{path, fallback};
    QObject::connect(player, &QProcess::readyReadStandardOutput, player,
                     [player, files, chosen = std::move(chosen)] {
                         while (player->canReadLine()) {
                             // The player counts from 1: "2" becomes index 1, the fallback. Text
                             // that is no number converts to 0, becomes -1 and is dropped.
                             const int index = player->readLine().trimmed().toInt() - 1;
                             if (chosen && index >= 0 && index < files.size()) {
                                 chosen(files.at(index));
                             }
                         }
                     });
    player->start(program_, files);
}

void AlarmPlayerProcess::Stop() {
    if (!player_) {
        return;
    }
    QProcess* ending = player_.release();
    // Cut before the kill, so that no late line reaches the callback. The connection to
    // deleteLater has to be made after this, or it would be removed too.
    ending->disconnect();
    if (ending->state() == QProcess::NotRunning) {
        delete ending;
        return;
    }
    // Reaped from the event loop: waiting here could hold the clock's thread.
    ending->setParent(&ending_);
    QObject::connect(ending, &QProcess::finished, ending, &QObject::deleteLater);
    ending->kill();
}
