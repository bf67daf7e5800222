#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The platform's version record, as the version query reports it.
inline constexpr std::uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;  // the 9x family
inline constexpr std::uint32_t VER_PLATFORM_WIN32_NT = 2;

struct OsVersionInfo {
    std::uint32_t MajorVersion = 0;
    std::uint32_t MinorVersion = 0;
    std::uint32_t BuildNumber = 0;
    std::uint32_t PlatformId = 0;
    QString CSDVersion;  // service-pack text, as the platform buffer holds it
};

// The refusal shown on the 9x family ("Sorry! Quorv Clock can't support " and the
// system's description); nullopt for every other family, which is accepted.
std::optional<QString> VersionRefusalText(const OsVersionInfo& version);
