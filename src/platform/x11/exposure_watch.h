#pragma once

#include <QtGui/qwindowdefs.h>

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>
#include <functional>
#include <vector>

// The exposures of native X windows, read from Qt's event stream before Qt sees
// them. For each one, `takes` is asked whether its window's owner answers it
// (it is then kept from Qt) or leaves it to Qt; the rectangles of the exposures
// it took are given to `exposed` once the server's run of exposures for that
// window ends, so that only what was uncovered is put again.
class ExposureWatch : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    // Rectangles in window pixels.
    using Takes = std::function<bool(WId window)>;
    using Exposed = std::function<void(WId window, const std::vector<QRect>& rects)>;

    ExposureWatch(QObject* parent, Takes takes, Exposed exposed);
    ~ExposureWatch() override;

  private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    Takes takes_;
    Exposed exposed_;
    std::vector<QRect> run_;  // the rectangles taken of a run not yet ended
};
