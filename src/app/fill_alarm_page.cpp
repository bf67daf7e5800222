#include <QWidget>
#include <memory>

#include "app/alarm_page_host.h"
#include "app/clock_app.h"
#include "app/hosted_pages.h"
#include "config/alarm_page.h"

// Made in its container at the first fill; every fill sets the lists to their
// first items and shows the table as it is now.
void FillAlarmPage(ClockApp& app, QWidget& page) {
    auto* alarms = page.findChild<AlarmPage*>(QString(), Qt::FindDirectChildrenOnly);
    if (alarms == nullptr) {
        alarms = new AlarmPage(std::make_unique<AlarmPageAppHost>(app), page);
        alarms->show();
    }
    alarms->Fill();
}
