#pragma once

#include <QtGui/qwindowdefs.h>

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <functional>

// The exposures of native X windows, read from Qt's event stream before Qt sees
// them. For each one, `takes` is asked whether its window's owner answers it
// (it is then kept from Qt) or leaves it to Qt; the rows of the exposures it
// took are joined, and `exposed` is given them once the server's run of
// exposures for that window ends.
class ExposureWatch : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    // Rows are window pixels, `bottom` one past the last.
    using Takes = std::function<bool(WId window)>;
    using Exposed = std::function<void(WId window, int top, int bottom)>;

    ExposureWatch(QObject* parent, Takes takes, Exposed exposed);
    ~ExposureWatch() override;

  private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    Takes m_takes;
    Exposed m_exposed;
    // The rows taken of a run not yet ended; none while m_bottom <= m_top.
    int m_top = 0;
    int m_bottom = 0;
};
