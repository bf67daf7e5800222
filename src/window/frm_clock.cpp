#include "window/frm_clock.h"

#include <QCloseEvent>

#include "app/clock_identity.h"
#include "platform/x11/x11_window_states.h"

namespace {

// The face's surface is released here once the window draws one.
void DeleteGraphic(FrmClock&) {}

}  // namespace

FrmClock::FrmClock(const QString& clockName, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    // A Qt::Tool window does not end the application when closed unless told to.
    setAttribute(Qt::WA_QuitOnClose, true);
    setWindowTitle(ClockCaption(clockName));
    resize(246, 246);
}

bool FrmClock::event(QEvent* event) {
    // The native window is new (first creation, or Qt made it again): it has to
    // be marked before the window manager sees it mapped.
    if (event->type() == QEvent::WinIdChange && windowHandle() != nullptr) {
        ApplyDesktopWindowStates(windowHandle());
    }
    return QWidget::event(event);
}

void FrmClock::closeEvent(QCloseEvent* event) {
    DeleteGraphic(*this);
    Q_EMIT Unloading();
    event->accept();
}
