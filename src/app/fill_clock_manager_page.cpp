#include "app/hosted_pages.h"

#include <QWidget>
#include <memory>

#include "app/clock_app.h"
#include "app/clock_manager_host.h"
#include "config/clock_manager_page.h"

// Made in its container at the first fill; every fill selects the clock's zone
// and shows a fresh catalogue.
void FillClockManagerPage(ClockApp& app, QWidget& page) {
    auto* manager = page.findChild<ClockManagerPage*>(QString(), Qt::FindDirectChildrenOnly);
    if (manager == nullptr) {
        manager = new ClockManagerPage(std::make_unique<ClockManagerAppHost>(app), page);
        manager->show();
    }
    manager->Fill(app.TimeZoneTable, app.TimeZoneIndex);
}
