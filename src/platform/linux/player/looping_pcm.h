/*
 * Serves one fixed sample buffer as an endless read-only stream, with at_ carrying the position
 * from one read to the next.
 */
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <algorithm>

// The decoded sound, read over and over.
class LoopingPcm : public QIODevice {
  public:
    explicit LoopingPcm(QByteArray samples) : samples_(std::move(samples)) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // The full buffer size is reported wherever at_ stands, because the data never runs out.
    qint64 bytesAvailable() const override { return samples_.size() + QIODevice::bytesAvailable(); }

  protected:
    qint64 readData(char* data, qint64 size) override {
        qint64 done = 0;
        while (done < size) {
            const qint64 chunk = std::min<qint64>(size - done, samples_.size() - at_);
            std::copy_n(samples_.constData() + at_, chunk, data + done);
            done += chunk;
            // With 10 bytes and at_ at 8, a read of 5 copies 2, wraps to 0, copies 3 and leaves
            // at_ at 3.
            at_ = (at_ + chunk) % samples_.size();
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArray samples_;
    qint64 at_ = 0;
};
