/*
 * Decides whether a clock name may run or be added, and edits catalogue text without touching the
 * store. Each check returns the first message that applies, so the order of the tests decides what
 * the user reads. CommandLineNameRefusal also keeps RemoveClock from building a key out of a name
 * no clock can run under.
 */
#include "settings/clock_names.h"

#include "settings/clock_catalogue.h"
#include "settings/registry.h"

namespace {

bool HasControl(const QString& name) {
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsReservedClockName(const QString& name) {
    return name.compare(u"System", Qt::CaseInsensitive) == 0;
}

std::optional<QString> CommandLineNameRefusal(const QString& name, bool decoded) {
    if (!decoded) {
        return QString::fromUtf16(kUndecodableNameMessage);
    }
    // Braces pass here but not in NewClockNameRefusal, because they break only the catalogue text.
    if (name.contains(u'\\') || HasControl(name)) {
        return QString::fromUtf16(kCommandLineCharactersMessage);
    }
    if (IsReservedClockName(name)) {
        return QString::fromUtf16(kReservedNameMessage);
    }
    return std::nullopt;
}

std::optional<QString> NewClockNameRefusal(const ClockCatalogue& catalogue, const QString& stored,
                                           const QString& name) {
    if (name.isEmpty()) {
        return QString::fromUtf16(kNoNameMessage);
    }
    const auto used = [&](Qt::CaseSensitivity cs) {
        for (std::int32_t k = 0; k < catalogue.CatalogueCount; ++k) {
            if (catalogue.Entries[k].Name.compare(name, cs) == 0) {
                return true;
            }
        }
        return false;
    };
    if (used(Qt::CaseSensitive)) {
        return QString::fromUtf16(kNameExistsMessage);
    }
    if (name.contains(u'\\') || name.contains(u'{') || name.contains(u'}') || HasControl(name)) {
        return QString::fromUtf16(kNameCharactersMessage);
    }
    if (IsReservedClockName(name)) {
        return QString::fromUtf16(kReservedNameMessage);
    }
    if (used(Qt::CaseInsensitive)) {
        return QString::fromUtf16(kNameCaseMessage);
    }
    // The count includes "Default" in slot 0, so 127 stored names fill the catalogue.
    if (catalogue.CatalogueCount >= kCatalogueSlots) {
        return QString::fromUtf16(kCatalogueFullMessage);
    }
    if (!CatalogueWith(stored, name)) {
        return QString::fromUtf16(kCatalogueTooLongMessage);
    }
    return std::nullopt;
}

std::optional<QString> CatalogueWith(const QString& stored, const QString& name) {
    QString text = stored + u'{' + name + u'}';
    // The limit counts UTF-8 bytes, not characters: "{北京}" takes 8.
    if (text.toUtf8().size() > kRegTextReadLimit) {
        return std::nullopt;
    }
    return text;
}

QString CatalogueWithout(const QString& stored, const QString& name) {
    QString text;
    qsizetype kept = 0;
    ForEachStoredEntry(stored, [&](qsizetype open, qsizetype close) {
        // Text since the last removed entry is copied only when the next match is found. Removing
        // "A" from "{A}{B}{A}": the first match copies nothing and sets kept to 3, the second
        // copies "{B}" and sets kept to 9, which leaves nothing for the tail.
        if (StoredEntryName(stored, open, close) == name) {
            text += stored.mid(kept, open - kept);
            kept = close + 1;
        }
    });
    return text + stored.mid(kept);
}

QString NotAnsweringMessage(const QStringList& names) {
    return QString::fromUtf16(kNotAnsweringMessage).arg(names.join(u"”、“"));
}
