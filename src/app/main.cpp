#include <QApplication>
#include <cstdio>

#include "platform/x11/x11_display.h"
#include "window/frm_clock.h"

int main(int argc, char** argv) {
    if (auto reason = PrepareX11Display()) {
        std::fprintf(stderr, "Load GDI+ Error!\n%s\n", qPrintable(*reason));
        return 1;
    }
    int qtArgc = 1;
    QApplication::setApplicationName(QStringLiteral("ThunderRT6FormDC"));
    QApplication app(qtArgc, argv);
    (void)argc;
    FrmClock clock(QStringLiteral("Default"));
    clock.resize(246, 246);
    clock.show();
    return app.exec();
}
