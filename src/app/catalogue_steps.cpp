#include "app/catalogue_steps.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "app/clock_app.h"
#include "app/clock_lock.h"
#include "app/find_clock_window.h"
#include "common/clock_identity.h"
#include "common/trim_at_null.h"
#include "config/frm_config.h"
#include "platform/clock_starter.h"
#include "platform/instance_lock.h"
#include "settings/catalogue_changes.h"
#include "settings/clock_names.h"


void LoadCatalogue(ClockApp& app) {
    LoadCatalogue(app.Registry, app.ClockCatalogue, [&app](const QString& caption) {
        return app.Services.Windows ? FindClockWindow(*app.Services.Windows, app.ClockName, caption)
                                    : WindowHandle{0};
    });
}

bool AddClock(ClockApp& app, const QString& typedName, std::int32_t TimeZoneIndex) {
    const AddClockResult result =
        AddClock(app.Registry, app.ClockCatalogue, typedName, TimeZoneIndex,
                 [&app](const QString& name) { return StartClockProcess(app.ProgramFile, name); });
    if (result.Refusal) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorv Clock Error"), *result.Refusal,
                        QMessageBox::Ok);
        box.exec();
        return false;
    }
    return result.Started;
}

void RemoveClock(ClockApp& app, const QString& name) {
    RemoveClock(app.Registry, *app.Services.Autorun, name);
}

bool ClockEnded(ClockApp& app, const QString& name) {
    const QString clock = TrimAtNull(name);
    if (app.Services.Windows &&
        app.Services.Windows->FindWindow(QString::fromUtf16(kClockWindowClass),
                                         ClockCaption(clock)) != 0) {
        return false;
    }
    // Its process holds the lock until it ends, after its exit save.
    const QString path = ClockLockPath(clock);
    return path.isEmpty() || !TryLockFile(path).HeldElsewhere;
}

void ReportNotAnswering(ClockApp& app, const QStringList& names) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorv Clock Error"),
                    NotAnsweringMessage(names), QMessageBox::Ok, app.FrmConfig.data());
    box.exec();
}
