#pragma once

#include <QString>
#include <QStringList>

// What identifies a running clock to every other clock process: the window class
// and the caption built from the clock's name.
inline constexpr char16_t kClockWindowClass[] = u"ThunderRT6FormDC";

// "Quorv Clock {" + name + "}", no blank inside the braces.
QString ClockCaption(const QString& clockName);

// The command line's argument text: every argument after the program's path,
// joined by single blanks, exactly as given (quotes and inner blanks stay).
QString ArgumentText(const QStringList& arguments);
