// Saves alarm files for the tests that must end a process in the middle of a
// save, or give it a full file system.
//   alarm_file_tool loop PATH   saves two and three alarms in turn, a line after each
//   alarm_file_tool save3 PATH  saves three alarms; exit code 0 when saved
#include <QCoreApplication>
#include <cstdio>

#include "alarms/alarm_file.h"

namespace {

AlarmTable Alarms(int count) {
    AlarmTable table{};
    for (int i = 0; i < count; ++i) {
        AlarmRecord& alarm = table[static_cast<std::size_t>(i)];
        alarm.AlarmTime = (7 * 60 + i) / 1440.0;
        alarm.Enabled = 1;
        alarm.Note = QStringLiteral("闹钟 %1").arg(i);
        alarm.Sound = kDefaultAlarmSound;
    }
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        return 2;
    }
    const QString path = args.at(2);
    if (args.at(1) == QLatin1String("save3")) {
        return SaveAlarms(path, Alarms(3), 3) ? 0 : 1;
    }
    const AlarmTable two = Alarms(2), three = Alarms(3);
    for (unsigned long n = 0;; ++n) {
        const bool ok = n % 2 ? SaveAlarms(path, three, 3) : SaveAlarms(path, two, 2);
        std::printf("%d\n", ok ? 1 : 0);
        std::fflush(stdout);
    }
}
