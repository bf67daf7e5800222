/*
 * Refuses a system by its platform id alone and composes the message for it. The minor version
 * only chooses the name shown.
 */
#include "common/windows_version.h"

#include "common/trim_at_null.h"

namespace {

QString SystemName(std::uint32_t minorVersion) {
    switch (minorVersion) {
        case 0:
            return QStringLiteral("Microsoft Windows 95 ");
        case 10:
            return QStringLiteral("Microsoft Windows 98 ");
        case 90:
            return QStringLiteral("Microsoft Windows Mellinnium ");
        default:
            return {};
    }
}

}  // namespace

std::optional<QString> VersionRefusalText(const OsVersionInfo& version) {
    if (version.PlatformId != VER_PLATFORM_WIN32_WINDOWS) {
        return std::nullopt;
    }
    QString description = SystemName(version.MinorVersion);
    // An unlisted minor version has no name; service pack and build are then left out as well.
    if (!description.isEmpty()) {
        // Minor version 10, service pack " A " and build 2222 give "Microsoft Windows 98 A (Build
        // 2222)".
        description += TrimAtNull(version.CSDVersion) + QStringLiteral(" (Build ") +
                       QString::number(version.BuildNumber) + u')';
    }
    return QStringLiteral("Sorry! Quorv Clock can't support ") + description;
}
