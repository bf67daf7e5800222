#pragma once

#include <memory>

#include "platform/alarm_player.h"

class QAudioSink;
class LoopingPcm;

// Decodes the whole file with libsndfile (plain PCM, ADPCM, mu-law, A-law and
// float WAV alike, which Qt's own WAV reading refuses in part) and plays it in a
// loop on the desktop's sound server through Qt Multimedia. Qt Multimedia is
// first touched by the first Play: a process that touched it while no server
// ran would stay mute for good.
class QtAlarmPlayer : public AlarmPlayer {
  public:
    QtAlarmPlayer();
    ~QtAlarmPlayer() override;
    void Play(const QString& path) override;
    void Stop() override;

  private:
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<LoopingPcm> pcm_;
};
