#include "window/frm_clock.h"

FrmClock::FrmClock(const QString& clockName, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    // A Qt::Tool window does not quit the application when closed unless told to.
    setAttribute(Qt::WA_QuitOnClose, true);
    setWindowTitle(CaptionFor(clockName));
}

QString FrmClock::CaptionFor(const QString& clockName) {
    return QStringLiteral("Quorv Clock {") + clockName + u'}';
}
