#pragma once

#include <QString>
#include <cstdint>

class AutorunStore;

// "Quorv Clock - " + the clock's name: the clock's value in the Run key.
QString AutorunValueName(const QString& clockName);
// What the clock's entry holds: the program, one blank, the clock's name.
QString AutorunData(const QString& program, const QString& clockName);

// Writes (Autorun 0) or removes (any other value) the entry that starts the clock
// `clockName` with `program` when the desktop session starts. An entry that holds
// other data (another installation's, or the user's own) is never removed, and an
// entry the user turned off in the desktop's settings counts as absent; neither is
// replaced unless `changedByUser`: the user has just changed Autorun in the
// settings dialog. The exit procedure calls it with false.
void UpdateAutorun(AutorunStore& entries, const QString& program, const QString& clockName,
                   std::int32_t Autorun, bool changedByUser = false);

// What the settings dialog shows (0 as "是", 1 as "否"): 0 when the clock's entry
// exists, holds exactly the expected data and is turned on; the stored `Autorun`
// when there is no entry yet (a clock writes its entry when it first ends); 1 for
// an entry turned off in the desktop's settings or one that holds other data.
std::int32_t AutorunState(AutorunStore& entries, const QString& program, const QString& clockName,
                          std::int32_t Autorun);
