#pragma once

#include <functional>
#include <memory>

// The requests to end that arrive as signals (SIGTERM, SIGHUP, SIGINT: the end of
// the desktop session, a closed terminal, Ctrl+C), handed to `onSignal` from the
// event loop rather than from the signal handler, so it may do anything.
class TerminationSignals {
  public:
    virtual ~TerminationSignals() = default;
};

// Needs a QCoreApplication. nullptr when the signals cannot be caught.
std::unique_ptr<TerminationSignals> CatchTerminationSignals(std::function<void(int)> onSignal);
