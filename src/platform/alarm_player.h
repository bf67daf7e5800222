#pragma once

#include <QString>

// Plays one alarm sound at a time, in a loop, in the background. A file that
// cannot be played, or no sound server, gives silence: no message, no wait.
class AlarmPlayer {
  public:
    virtual ~AlarmPlayer() = default;
    // Replaces the sound playing, if any.
    virtual void Play(const QString& path) = 0;
    virtual void Stop() = 0;
};
