/*
 * Ticks about 3 ms after each second boundary of the time source. The single-shot align_ waits for
 * the boundary, ticks and starts repeat_, which then ticks by itself. A repeat landing outside 1
 * to 100 ms into the second still ticks, but hands the next one back to align_.
 */
#include "window/second_timer.h"

#include <cstdint>

#include "window/local_time.h"

namespace {

constexpr int kAfterSecondBoundaryMs = 3;
constexpr int kLatestInSecondMs = 100;
constexpr int kSecondMs = 1000;

}  // namespace

SecondTimer::SecondTimer(LocalTimeSource& time, QObject* parent) : QObject(parent), time_(time) {
    repeat_.setInterval(kSecondMs);
    repeat_.setTimerType(Qt::PreciseTimer);
    connect(&repeat_, &QTimer::timeout, this, [this] {
        const int into = MillisecondsIntoSecond();
        if (into < 1 || into > kLatestInSecondMs) {
            AlignToNextSecond();
        }
        Q_EMIT Second();
    });
    align_.setSingleShot(true);
    align_.setTimerType(Qt::PreciseTimer);
    connect(&align_, &QTimer::timeout, this, [this] {
        repeat_.start();
        Q_EMIT Second();
    });
}

void SecondTimer::Start() {
    AlignToNextSecond();
}

void SecondTimer::Stop() {
    repeat_.stop();
    align_.stop();
}

int SecondTimer::MillisecondsIntoSecond() const {
    const std::int64_t into = time_.EpochMilliseconds() % kSecondMs;
    // The remainder keeps a negative sign: -250 becomes 750.
    return static_cast<int>(into < 0 ? into + kSecondMs : into);
}

void SecondTimer::AlignToNextSecond() {
    repeat_.stop();
    // At 250 ms into the second this waits 753 ms.
    align_.start(kSecondMs - MillisecondsIntoSecond() + kAfterSecondBoundaryMs);
}
