// A clock in this process whose settings dialog's clock manager page runs one
// command as soon as the event loop runs, so that a test can watch this process
// end: clock_manager_driver NAME COMMAND [NAME TO TICK ...]. The record holds a
// radius of 77 only in memory, so the store shows whether it was saved.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "app/shell_commands.h"
#include "common/clock_identity.h"
#include "config/clock_manager_page.h"
#include "support/clock_process.h"
#include "support/running_clock.h"

int main(int argc, char** argv) {
    // The class other clocks find this clock's window by.
    QCoreApplication::setApplicationName(QString::fromUtf16(kClockWindowClass));
    QApplication gui(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3) {
        return 2;
    }
    RunningClock clock(arguments[1]);
    clock.App->ProgramFile = ClockProgram();
    OpenConfigDialog(*clock.App);
    // After the dialog's fill, which puts the theme's radius back into the record.
    clock.App->Settings.ClockRadius = 77;
    auto* page = clock.App->Dialog->PicConfig(kPageClockManager).findChild<ClockManagerPage*>();
    if (page == nullptr) {
        return 3;
    }
    const QStringList ticked = arguments.mid(3);
    for (int i = 0; i < page->ListClock->count(); ++i) {
        QListWidgetItem* item = page->ListClock->item(i);
        if (ticked.contains(item->text().section(QStringLiteral(" -- "), 0, 0))) {
            item->setCheckState(Qt::Checked);
        }
    }
    QPushButton* command = page->CmdTimeZoneButtons.at(arguments[2].toUInt());
    QTimer::singleShot(0, command, &QPushButton::click);
    return QApplication::exec();
}
