/*
 * Decides from one read of the store whether a clock's autorun entry is written, deleted or left
 * alone, and reports the state the settings dialog shows. Both paths rebuild the name and data
 * with the same two helpers, so ownership rests on an exact match of the text.
 */
#include "settings/autorun.h"

#include "common/command_line_options.h"
#include "settings/autorun_store.h"

QString AutorunValueName(const QString& clockName) {
    return QStringLiteral("Quorv Clock - ") + clockName;
}

QString AutorunData(const QString& program, const QString& clockName) {
    return program + u' ' + clockName;
}

void UpdateAutorun(AutorunStore& entries, const QString& program, const QString& clockName,
                   std::int32_t Autorun, bool changedByUser) {
    const QString name = AutorunValueName(clockName);
    const QString expected = AutorunData(program, clockName);
    const std::optional<AutorunStore::Entry> entry = entries.ReadEntry(name);
    const bool ours = entry && entry->Data == expected;
    const bool on = ours && !entry->Disabled;
    if (Autorun == 0) {
        // A missing entry is written even without the user's change; one that is disabled or holds
        // other data needs changedByUser.
        if (!on && (!entry || changedByUser)) {
            entries.WriteEntry(name, expected,
                               QStringList{program} + ClockStartArguments(clockName));
        }
        return;
    }
    if (ours && (on || changedByUser)) {
        entries.DeleteEntry(name);
    }
}

std::int32_t AutorunState(AutorunStore& entries, const QString& program, const QString& clockName,
                          std::int32_t Autorun) {
    const std::optional<AutorunStore::Entry> entry = entries.ReadEntry(AutorunValueName(clockName));
    if (!entry) {
        return Autorun == 0 ? 0 : 1;
    }
    return !entry->Disabled && entry->Data == AutorunData(program, clockName) ? 0 : 1;
}
