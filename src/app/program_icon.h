#pragma once

#include <QIcon>

// The emblem at every size the program carries, for its windows.
QIcon ProgramIcon();
