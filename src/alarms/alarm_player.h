#pragma once

#include <QString>
#include <functional>

// Plays one alarm sound at a time, in a loop, in the background, and never
// waits for the sound server. A file that cannot be played gives the fallback
// (the built-in sound); neither, or no sound server, gives silence: no message.
class AlarmPlayer {
  public:
    // Which file plays, told on the caller's thread once it is known.
    using Chosen = std::function<void(const QString& file)>;

    virtual ~AlarmPlayer() = default;
    // Replaces the sound playing, if any.
    virtual void Play(const QString& path, const QString& fallback, Chosen chosen = {}) = 0;
    virtual void Stop() = 0;
};
