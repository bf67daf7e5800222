/*
 * Plain concatenation: the name A gives "Quorv Clock {A}", no arguments an empty text.
 */
#include "common/clock_identity.h"

QString ClockCaption(const QString& clockName) {
    return QStringLiteral("Quorv Clock {") + clockName + u'}';
}

QString ArgumentText(const QStringList& arguments) {
    return arguments.join(u' ');
}
