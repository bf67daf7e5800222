/*
 * Works out where the clock's program, data, sound and alarm files lie and copies built-in
 * resources out to disk. InitPaths builds each path on the one before and leaves at the first
 * failure, so WriteResourceFile may later be handed an empty path.
 */
#include "app/init_paths.h"

#include <QFile>
#include <QFileInfo>

#include "alarms/clock_file_name.h"
#include "app/clock_app.h"
#include "platform/file_paths.h"

namespace {

bool EnsureFolder(const QString& folder) {
    return PathExists(folder) || CreateFolderPath(folder);
}

}  // namespace

void InitPaths(ClockApp& app) {
    const QString program = ExecutableFilePath();
    if (program.isEmpty()) {
        return;
    }
    app.AppFolder = QFileInfo(program).absolutePath();
    // Qt gives a folder without a closing slash, except for the root "/" itself. Later code
    // appends file names directly, so exactly one slash has to end the text.
    if (!app.AppFolder.endsWith(u'/')) {
        app.AppFolder += u'/';
    }

    const QString appData = GetSpecialFolder(CSIDL_APPDATA);
    if (appData.isEmpty()) {
        return;
    }
    app.DataFolder = appData + QStringLiteral("QuorvSoft/");
    if (!EnsureFolder(app.DataFolder)) {
        return;
    }
    app.DataFolder += QStringLiteral("Quorv Clock/");
    if (!EnsureFolder(app.DataFolder)) {
        return;
    }
    // Reached only when both folder levels exist, so a path set from here on lies in a folder that
    // was there at start.
    app.AlarmSoundPath = app.DataFolder + QStringLiteral("alarm.wav");
    // An alarm file made under another spelling of the name still belongs to
    // this clock, as it would where file names ignore letter case.
    const QString fileName = MatchFileNameIgnoringCase(
        FolderEntries(app.DataFolder), ClockFileName(app.ClockName, QStringLiteral(".cfg")));
    app.AlarmFilePath = app.DataFolder + fileName;
}

bool WriteResourceFile(const QString& path, const QString& resourceName) {
    if (path.isEmpty()) {
        return false;
    }
    QFile resource(QStringLiteral(":/") + resourceName);
    if (!resource.open(QIODevice::ReadOnly)) {
        return false;
    }
    return WriteFileUnlessReadOnly(path, resource.readAll());
}
