#pragma once

#include <QString>
#include <functional>

class Registry;

// The key that holds the install record and the catalogue of clocks.
inline constexpr char16_t kSystemKeyPath[] = u"HKEY_CURRENT_USER\\Software\\Quorv Clock\\System";

// The program's version as the install record gives it: "1.3.68" and "68".
QString ProgramVersionText();
QString ProgramBuildText();

// Offers the FAQ page on the first run (when "First_Run" is missing or 0) through
// `openPage` (the shell's open, whose failure is not reported), then
// writes "APP_PATH" (`appPath`, the running program), "APP_BUILD" and "APP_VER"
// as texts and "First_Run" as the number 1. A write that fails ends it there;
// nothing is shown.
void WriteInstallRecord(Registry& registry, const std::function<void(const QString&)>& openPage,
                        const QString& appPath);
