/*
 * Works out the date and time separators from strftime patterns. A pattern is first expanded, then
 * cut into the texts between its fields, and the first of these is taken when it passes the
 * checks. Each pattern is judged by itself, so the date may fall back to its default while the
 * time does not.
 */
#include <QStringList>

#include "timezones/ole_date.h"

namespace {

constexpr qsizetype kLongestSeparator = 4;

// The composite conversions, written out, so that their fields count one by one.
QString Expanded(const QString& pattern) {
    QString out = pattern;
    out.replace(QStringLiteral("%D"), QStringLiteral("%m/%d/%y"));
    out.replace(QStringLiteral("%F"), QStringLiteral("%Y-%m-%d"));
    out.replace(QStringLiteral("%T"), QStringLiteral("%H:%M:%S"));
    out.replace(QStringLiteral("%R"), QStringLiteral("%H:%M"));
    out.replace(QStringLiteral("%r"), QStringLiteral("%I:%M:%S %p"));
    return out;
}

// The texts between the conversions of `pattern`, from the first conversion on.
QStringList TextsBetweenFields(const QString& pattern) {
    QStringList texts;
    QString current;
    bool seenField = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) != u'%') {
            current += pattern.at(i);
            continue;
        }
        // Flags, width and the E and O modifiers belong to the conversion.
        ++i;
        // Stops on the conversion letter, so "%-d" and "%d" both count as one field.
        while (i < pattern.size() &&
               (QStringLiteral("_-0^#EO").contains(pattern.at(i)) || pattern.at(i).isDigit())) {
            ++i;
        }
        // "%%" is a literal percent sign: it joins the current text and ends no field.
        if (i < pattern.size() && pattern.at(i) == u'%') {
            current += u'%';
            continue;
        }
        // Text before the first field is dropped here, and text after the last is never added:
        // "%d.%m.%Y" gives "." twice.
        if (seenField) {
            texts << current;
        }
        seenField = true;
        current.clear();
    }
    return texts;
}

QString SeparatorOf(const QString& pattern, const QString& fallback) {
    const QStringList texts = TextsBetweenFields(Expanded(pattern));
    // Only the first two texts are compared, so the blank before "%p" in "%I:%M:%S %p" does no
    // harm. "%H:%M" has a single text, which is enough.
    if (texts.isEmpty() || (texts.size() >= 2 && texts.at(0) != texts.at(1))) {
        return fallback;
    }
    const QString& text = texts.at(0);
    if (text.isEmpty() || text.size() > kLongestSeparator) {
        return fallback;
    }
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            return fallback;
        }
    }
    return text;
}

}  // namespace

DateTimeSeparators SeparatorsFromPatterns(const QString& datePattern, const QString& timePattern) {
    const DateTimeSeparators defaults;
    return {SeparatorOf(datePattern, defaults.Date), SeparatorOf(timePattern, defaults.Time)};
}
