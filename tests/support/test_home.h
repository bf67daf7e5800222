#pragma once

#include <QDir>

// Empties this test's own config and data folders, which with-test-home.sh made
// under QUORV_TEST_ROOT. false, emptying nothing, when the test was not started
// through it: the folders would then be the user's own, or, unset, the working
// directory.
inline bool EmptyTestHome() {
    const QString root = qEnvironmentVariable("QUORV_TEST_ROOT");
    if (root.isEmpty()) {
        return false;
    }
    const QString inside = QDir::cleanPath(QDir(root).absolutePath()) + u'/';
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        const QString path = qEnvironmentVariable(folder);
        if (path.isEmpty() || !QDir::cleanPath(QDir(path).absolutePath()).startsWith(inside)) {
            return false;
        }
    }
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        QDir dir(qEnvironmentVariable(folder));
        if (!dir.removeRecursively() || !dir.mkpath(QStringLiteral("."))) {
            return false;
        }
    }
    return true;
}
