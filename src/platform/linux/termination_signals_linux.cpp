/*
 * Turns SIGTERM, SIGHUP and SIGINT into calls made from the Qt event loop. The handler writes the
 * signal number as one byte into a pipe; the notifier sees the read end become readable, and its
 * slot drains the pipe and passes the numbers on. The write end is stored before the handlers are
 * installed, and the destructor goes the other way: default actions first, descriptors last, so no
 * handler is left to write into a closed pipe.
 */
#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "platform/termination_signals.h"

namespace {

// A signal handler gets no context, so the write end of the pipe has to be where
// it can find it. Set once, before the handlers are installed.
std::atomic<int> signalPipeWriteEnd{-1};

extern "C" void OnTerminationSignal(int signo) {
    // write() may change errno, and the interrupted code may be just about to read its own.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] const ssize_t written = write(signalPipeWriteEnd.load(), &byte, 1);
    errno = saved;
}

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

class PipeSignals : public TerminationSignals {
  public:
    PipeSignals(int readEnd, int writeEnd, std::function<void(int)> onSignal)
        : readEnd_(readEnd), writeEnd_(writeEnd), notifier_(readEnd, QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this, onSignal] {
            unsigned char byte = 0;
            while (read(readEnd_, &byte, 1) == 1) {
                onSignal(byte);
            }
        });
    }
    ~PipeSignals() override {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        for (int signo : kSignals) {
            sigaction(signo, &action, nullptr);
        }
        signalPipeWriteEnd.store(-1);
        close(readEnd_);
        close(writeEnd_);
    }
    PipeSignals(const PipeSignals&) = delete;
    PipeSignals& operator=(const PipeSignals&) = delete;

  private:
    int readEnd_;
    int writeEnd_;
    QSocketNotifier notifier_;
};

}  // namespace

std::unique_ptr<TerminationSignals> CatchTerminationSignals(std::function<void(int)> onSignal) {
    int ends[2];
    // Non-blocking at both ends: the slot's read loop ends on an empty pipe instead of freezing
    // the event loop, and a full pipe cannot hang the handler.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return nullptr;
    }
    auto signals = std::make_unique<PipeSignals>(ends[0], ends[1], std::move(onSignal));
    signalPipeWriteEnd.store(ends[1]);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signo : kSignals) {
        sigaction(signo, &action, nullptr);
    }
    return signals;
}
