#pragma once

#include <optional>

#include "common/windows_version.h"

// The running system's version record; nullopt when it cannot be read.
std::optional<OsVersionInfo> GetVersionEx();
