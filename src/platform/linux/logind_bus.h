#pragma once

#include <QVariantList>

#include "platform/linux/bus_connection.h"

// logind's manager on the system bus (elogind offers the same).
inline constexpr const char* kLogind = "org.freedesktop.login1";
inline constexpr const char* kLogindPath = "/org/freedesktop/login1";
inline constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";

// How long a question to a bus or to logind may take: they answer at once, and
// one that does not, within this, will not.
inline constexpr int kBusQuestionMs = 3000;

inline BusMethod LogindMethod(const char* name, QVariantList arguments = {}) {
    return {kLogind, kLogindPath, kLogindManager, name, std::move(arguments)};
}

// logind's answer to CanPowerOff or CanReboot: true for "yes", and for
// "challenge", where the user will be asked to authenticate; false for "no",
// "na", an error or no answer.
bool LogindAllows(BusConnection& bus, const char* question);
