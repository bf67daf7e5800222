// Saves the record of the clock "Killed" again and again, every field and the
// zone index set to the round's number, and says so before each save; the test
// kills it in the middle.
#include <cstdio>

#include "platform/linux/sqlite_store.h"
#include "settings/clock_settings.h"
#include "settings/registry.h"

// Takes the path of the SQLite file as its only argument and returns 2 for any other count. The
// loop has no exit, so the process runs until it is killed.
int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    SqliteStore store(QString::fromLocal8Bit(argv[1]));
    Registry registry(store);
    for (std::int32_t round = 1;; ++round) {
        ClockSettings record;
        // One number goes into every field, so a record read back later with unequal fields would
        // be a mix of two saves.
        for (std::int32_t* field : {&record.ClockRadius,
                                    &record.HourCircleWidth,
                                    &record.MinuteCircleWidth,
                                    &record.SecondCircleWidth,
                                    &record.AM24HourCircleColor,
                                    &record.PMHourCircleColor,
                                    &record.MinuteCircleColor,
                                    &record.SecondCircleColor,
                                    &record.TimeFontColor,
                                    &record.DateFontColor,
                                    &record.ClockScaleColor,
                                    &record.ClockTheme,
                                    &record.Left,
                                    &record.Top,
                                    &record.MonitorID,
                                    &record.BackgroundOpacity,
                                    &record.BackgroundColor,
                                    &record.AlwaysOnTop,
                                    &record.DisplayScale,
                                    &record.TimeFormat,
                                    &record.DateFormat,
                                    &record.TimeStandard,
                                    &record.Autorun}) {
            *field = round;
        }
        std::printf("saving %d\n", round);
        // Output to a pipe is buffered in blocks, so without the flush a line could reach the
        // reader late or be lost with the kill. A reader that has seen "saving 5" knows that the
        // saves of rounds 1 to 4 have returned and that the fifth may be under way.
        std::fflush(stdout);
        SaveSettings(registry, QStringLiteral("Killed"), record, round);
    }
}
