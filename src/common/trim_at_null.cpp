/*
 * Moves two positions inward over the text and copies what lies between them once.
 */
#include "common/trim_at_null.h"

QString TrimAtNull(const QString& text) {
    qsizetype end = text.indexOf(QChar(u'\0'));
    if (end < 0) {
        end = text.size();
    }
    qsizetype begin = 0;
    while (begin < end && text.at(begin) == u' ') {
        ++begin;
    }
    // On an all-blank text begin has already reached end, so this loop stops at once.
    while (end > begin && text.at(end - 1) == u' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}
