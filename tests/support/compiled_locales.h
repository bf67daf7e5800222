#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <utility>
#include <vector>

// Locales compiled into a folder of the test's own, which LOCPATH then points
// the C library at, so that a test needs no locale installed on the machine.
class CompiledLocales {
  public:
    struct Wanted {
        const char* source;   // "de_DE"
        const char* charmap;  // "UTF-8"
        const char* name;     // "de_DE.UTF-8"
    };

    // Empty on success, else what failed.
    QString Compile(const std::vector<Wanted>& wanted) {
        if (!folder_.isValid()) {
            return QStringLiteral("no temporary folder");
        }
        for (const Wanted& w : wanted) {
            // localedef would unpack the character map itself and leave its gzip
            // unreaped; unpack it here instead.
            const QString charmap = folder_.filePath(QString::fromLatin1(w.charmap));
            if (!QFile::exists(charmap)) {
                QProcess gzip;
                gzip.setStandardOutputFile(charmap);
                gzip.start(QStringLiteral("gzip"),
                           {QStringLiteral("-dc"), QStringLiteral("/usr/share/i18n/charmaps/%1.gz")
                                                       .arg(QString::fromLatin1(w.charmap))});
                if (!gzip.waitForFinished(60000) || gzip.exitCode() != 0) {
                    return QStringLiteral("cannot unpack ") + QString::fromLatin1(w.charmap);
                }
            }
            QProcess localedef;
            localedef.start(
                QStringLiteral("localedef"),
                {QStringLiteral("-i"), QString::fromLatin1(w.source), QStringLiteral("-f"), charmap,
                 folder_.filePath(QString::fromLatin1(w.name))});
            if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0) {
                return QStringLiteral("localedef %1: %2")
                    .arg(QString::fromLatin1(w.name),
                         QString::fromLocal8Bit(localedef.readAllStandardError()));
            }
        }
        qputenv("LOCPATH", folder_.path().toLocal8Bit());
        return {};
    }

  private:
    QTemporaryDir folder_;
};
