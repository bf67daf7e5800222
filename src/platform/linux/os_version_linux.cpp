#include <sys/utsname.h>

#include <QRegularExpression>

#include "platform/os_version.h"

// Linux answers as the NT family does: a system the program supports. The kernel's
// release ("6.1.0-18-amd64") gives the version numbers, its version text the
// service-pack text.
std::optional<OsVersionInfo> GetVersionEx() {
    utsname name{};
    if (uname(&name) != 0) {
        return std::nullopt;
    }
    OsVersionInfo info;
    info.PlatformId = VER_PLATFORM_WIN32_NT;
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = numbers.match(QString::fromLocal8Bit(name.release));
    info.MajorVersion = match.captured(1).toUInt();
    info.MinorVersion = match.captured(2).toUInt();
    info.BuildNumber = match.captured(3).toUInt();
    info.CSDVersion = QString::fromLocal8Bit(name.version);
    return info;
}
