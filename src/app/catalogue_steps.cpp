/*
 * Connects the clock catalogue in the store with the processes and windows of the clocks it lists.
 * Loading fills app.Catalogue, and adding a clock reads that table to find a free place before it
 * records and starts the new one. Whether a clock has ended is judged from its window first and
 * its lock file second. Several functions here share a name with the store-level function they
 * call; the argument list, not the name, selects which one runs.
 */
#include "app/catalogue_steps.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <optional>
#include <vector>

#include "app/clock_app.h"
#include "app/clock_lock.h"
#include "common/clock_identity.h"
#include "common/trim_at_null.h"
#include "config/config_dialog.h"
#include "config/find_clock_window.h"
#include "face/face_geometry.h"
#include "platform/clock_starter.h"
#include "platform/instance_lock.h"
#include "settings/catalogue_changes.h"
#include "settings/clock_names.h"
#include "settings/clock_settings.h"
#include "window/display_monitors.h"
#include "window/new_clock_place.h"
#include "window/work_area_rule.h"

void LoadCatalogue(ClockApp& app) {
    LoadCatalogue(app.Reg, app.Catalogue, [&app](const QString& caption) {
        // Without the window service each lookup gives handle 0, the value for no window, so every
        // clock then counts as not running.
        return app.Services.Windows ? FindClockWindow(*app.Services.Windows, app.ClockName, caption)
                                    : WindowHandle{0};
    });
}

namespace {

// Turns pixels back into the stored unit: 100 pixels become 1500 twips.
std::int32_t Twips(std::int32_t pixels) {
    return pixels * 15;
}

// A clock's stored place and face, in pixels; nullopt for a clock that never
// stored a place.
std::optional<ScreenRect> StoredFace(const Registry& registry, const QString& name) {
    const QString key = ClockRegistryPath(name);
    const RegValue left = registry.ReadRegValue(key, QStringLiteral("Left"));
    const RegValue top = registry.ReadRegValue(key, QStringLiteral("Top"));
    if (left.IsEmpty() || top.IsEmpty()) {
        return std::nullopt;
    }
    ClockSettings settings{};
    // Defaults go in first, so a size that is missing from the store or is not a number keeps its
    // default and the face can still be measured.
    ResetSettings(settings, true);
    for (const auto& [value, field] :
         {std::pair{"ClockRadius", &ClockSettings::ClockRadius},
          std::pair{"HourCircleWidth", &ClockSettings::HourCircleWidth},
          std::pair{"MinuteCircleWidth", &ClockSettings::MinuteCircleWidth},
          std::pair{"SecondCircleWidth", &ClockSettings::SecondCircleWidth}}) {
        const RegValue stored = registry.ReadRegValue(key, QString::fromLatin1(value));
        if (stored.IsNumber()) {
            settings.*field = stored.AsNumber();
        }
    }
    const std::int32_t side = FaceSide(ComputeFaceGeometry(settings));
    // Integer division drops the part of a pixel towards zero: a stored 1510 gives pixel 100, and
    // -20 gives -1.
    const std::int32_t x = left.AsNumber() / 15;
    const std::int32_t y = top.AsNumber() / 15;
    // The face is a square given by its edges: x 100 with side 200 reaches from 100 to 300.
    return ScreenRect{x, y, x + side, y + side};
}

// Beside this clock, on its monitor, clear of the other clocks' stored places.
NewClockStoredPlace PlaceForNewClock(const ClockApp& app) {
    const std::int32_t side = FaceSide(app.Geometry);
    // This clock's place comes from the record in memory, which can be newer than what the store
    // holds.
    const std::int32_t x = app.Settings.Left / app.TwipsPerPixelX;
    const std::int32_t y = app.Settings.Top / app.TwipsPerPixelY;
    const ScreenRect adder{x, y, x + side, y + side};
    // The adding clock's own face counts as taken, so the new clock is kept off it as well.
    std::vector<ScreenRect> taken{adder};
    for (std::int32_t k = 0; k < app.Catalogue.CatalogueCount; ++k) {
        const QString name = TrimAtNull(app.Catalogue.Entries[k].Name);
        // This clock is skipped because its face is already in the list, and letter case is
        // ignored as clock names differing only in case are one clock. Names the command line
        // would refuse are skipped too.
        if (name.compare(app.ClockName, Qt::CaseInsensitive) != 0 &&
            !CommandLineNameRefusal(name, true)) {
            if (const std::optional<ScreenRect> face = StoredFace(app.Reg, name)) {
                taken.push_back(*face);
            }
        }
    }
    // The new clock has no settings yet, so its size is worked out from the defaults, not from the
    // size of the clock that adds it.
    ClockSettings fresh{};
    ResetSettings(fresh, true);
    const ScreenRect work =
        WorkAreaOf(app.Monitors, app.Settings.MonitorID, app.Services.Display->PrimaryWorkArea());
    const NewClockPlacement place =
        NewClockPlace(adder, FaceSide(ComputeFaceGeometry(fresh)), work, taken);
    // The place was found in pixels but is stored in twips; the monitor is the adding clock's.
    return {Twips(place.Left), Twips(place.Top), app.Settings.MonitorID};
}

}  // namespace

bool AddClock(ClockApp& app, const QString& typedName, std::int32_t TimeZoneIndex) {
    // A clock added from one on "自动" follows its zone's rules too; the others
    // get no time standard, which reads as standard time.
    std::optional<std::int32_t> timeStandard;
    if (app.Settings.TimeStandard == kTimeStandardAuto) {
        timeStandard = kTimeStandardAuto;
    }
    const AddClockResult result = AddClock(
        app.Reg, app.Catalogue, typedName, TimeZoneIndex,
        [&app](const QString& name) { return StartClockProcess(app.ProgramFile, name); },
        timeStandard, PlaceForNewClock(app));
    if (result.Refusal) {
        // Over the settings dialog, whose manager page adds the clock.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorv Clock Error"), *result.Refusal,
                        QMessageBox::Ok, app.Dialog);
        // Blocks in its own event loop until the user answers, so timers and other events still
        // run meanwhile.
        box.exec();
        return false;
    }
    // A start that failed without a refusal returns false with no message from here.
    return result.Started;
}

void RemoveClock(ClockApp& app, const QString& name) {
    RemoveClock(app.Reg, *app.Services.Autorun, name);
}

bool ClockEnded(ClockApp& app, const QString& name) {
    const QString clock = TrimAtNull(name);
    // A window still on the display settles it at once; without the window service the lock alone
    // decides.
    if (app.Services.Windows &&
        app.Services.Windows->FindWindow(QString::fromUtf16(kClockWindowClass),
                                         ClockCaption(clock)) != 0) {
        return false;
    }
    // Its process holds the lock until it ends, after its exit save.
    const QString path = ClockLockPath(clock);
    // With no lock path there is nothing more to ask, so a clock without a window then counts as
    // ended.
    return path.isEmpty() || !TryLockFile(path).HeldElsewhere;
}

void ReportNotAnswering(ClockApp& app, const QStringList& names) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorv Clock Error"),
                    NotAnsweringMessage(names), QMessageBox::Ok, app.Dialog.data());
    box.exec();
}
