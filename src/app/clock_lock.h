#pragma once

#include <QString>

// The lock file a running clock holds for its life, named after its name with
// letter case folded, as window titles compare ("Beijing" and "beijing" are one
// clock); empty when there is no safe folder for it.
QString ClockLockPath(const QString& clockName);
