#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "alarms/alarm_player.h"

class QProcess;

// Each sound plays in a quorv-alarm-player process of its own, started by Play
// and killed by Stop, so Qt Multimedia and libsndfile are never loaded into the
// clock, a bad file can crash only the player, and a frozen sound server never
// holds the clock's thread. The player dies with the clock (a parent-death
// signal), however the clock ends.
class AlarmPlayerProcess : public AlarmPlayer {
  public:
    // `program` empty: the one installed with the clock (AlarmPlayerProgram).
    explicit AlarmPlayerProcess(QString program = {});
    ~AlarmPlayerProcess() override;
    void Play(const QString& path, const QString& fallback, Chosen chosen = {}) override;
    void Stop() override;

  private:
    QString program_;
    std::unique_ptr<QProcess> player_;
    QObject ending_;  // the parent of killed players until they are reaped
};

// quorv-alarm-player beside the running program (the build tree), else where the
// install rules put it relative to the program's folder; empty when neither is there.
QString AlarmPlayerProgram();
