#pragma once

#include <QString>

// Cuts the text before its first NUL, then removes spaces (only U+0020) at both ends.
QString TrimAtNull(const QString& text);
