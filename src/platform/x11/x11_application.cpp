#include "platform/x11/x11_application.h"

#include <QApplication>
#include <QByteArray>
#include <QLibraryInfo>
#include <QTranslator>
#include <vector>

#include "platform/linux/qt_session_bus.h"
#include "platform/x11/x11_display.h"

namespace {

// What Qt is given instead of the user's arguments, which are the clock's name:
// Qt would take -name, -title, -style, -geometry and others out of them.
// The resource name makes the windows' WM_CLASS instance "quorv-clock"; handed
// over here rather than through the environment, so that programs the clock
// opens do not inherit it. The platform is X11 (XWayland in a Wayland session)
// whatever QT_QPA_PLATFORM says, which some desktops set to wayland: a desktop
// clock must place and shape its window, which a Wayland client cannot. The
// argument outranks the variable, which stays for the programs the clock opens.
class QtArguments {
  public:
    explicit QtArguments(char* programPath) {
        argv_ = {programPath, name_.data(), resource_.data(), platform_.data(), xcb_.data()};
        argc_ = static_cast<int>(argv_.size());
        argv_.push_back(nullptr);
    }
    int& Argc() { return argc_; }
    char** Argv() { return argv_.data(); }

  private:
    QByteArray name_{"-name"}, resource_{"quorv-clock"}, platform_{"-platform"}, xcb_{"xcb"};
    std::vector<char*> argv_;
    int argc_ = 0;
};

// The interface is Chinese whatever the user's locale, and so are Qt's own
// dialogs and buttons (the colour and file dialogs, "确定" and "取消"): Qt's
// translations, installed with Qt, where the system keeps them. Without them
// those stay English.
void LoadQtTranslations(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

std::unique_ptr<QApplication> CreateX11Application(char* programPath, QString& failure) {
    if (const std::optional<QString> reason = CheckX11Display()) {
        failure = *reason;
        return nullptr;
    }
    // Qt keeps reading its arguments while the application lives.
    static QtArguments qtArguments(programPath);
    // Qt's own event loop rather than GLib's: the clock wakes once a second, and
    // each wake through GLib's loop costs about half as much again (measured
    // beside xclock). Qt reads the choice when the application is made; it is
    // taken back at once so programs the clock opens do not inherit it.
    const bool chosen = qEnvironmentVariableIsSet("QT_NO_GLIB");
    if (!chosen) {
        qputenv("QT_NO_GLIB", "1");
    }
    QtSessionBus sessionBus;
    auto application = std::make_unique<QApplication>(qtArguments.Argc(), qtArguments.Argv());
    sessionBus.Settle();
    if (!chosen) {
        qunsetenv("QT_NO_GLIB");
    }
    LoadQtTranslations(*application);
    return application;
}
