#include "platform/linux/weekday_names_linux.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <QByteArray>
#include <QLoggingCategory>
#include <cstdlib>
#include <cstring>

Q_LOGGING_CATEGORY(lcWeekday, "quorv.face.weekday", QtWarningMsg)

namespace {

// The C library's texts are in the locale's own character set (a GBK locale
// gives GBK bytes); the face wants Unicode.
QString Decode(const char* text, const char* codeset) {
    if (codeset == nullptr || std::strcmp(codeset, "UTF-8") == 0 ||
        std::strcmp(codeset, "ANSI_X3.4-1968") == 0) {
        return QString::fromUtf8(text);
    }
    iconv_t cd = iconv_open("UTF-8", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return QString::fromLocal8Bit(text);
    }
    QByteArray in(text);
    QByteArray out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = static_cast<size_t>(in.size());
    char* outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    const size_t converted = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (converted == static_cast<size_t>(-1)) {
        return QString::fromLocal8Bit(text);
    }
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return QString::fromUtf8(out);
}

// The name of the LC_TIME locale by the POSIX order of the variables.
const char* TimeLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

}  // namespace

LinuxWeekdayNames::LinuxWeekdayNames() {
    // The character set comes with the same locale, since the names are stored in it.
    const char* name = TimeLocaleName();
    locale_t locale = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        qCDebug(lcWeekday) << "locale" << name << "cannot be loaded, using C";
        locale = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    }
    // nl_langinfo counts from Sunday; these names from Monday.
    static constexpr nl_item kDays[7] = {DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7, DAY_1};
    const char* codeset = nl_langinfo_l(CODESET, locale);
    for (int i = 0; i < 7; ++i) {
        names_[i] = Decode(nl_langinfo_l(kDays[i], locale), codeset);
    }
    freelocale(locale);
}

QString LinuxWeekdayNames::FullName(int dayOfWeek) const {
    if (dayOfWeek < 1 || dayOfWeek > 7) {
        return {};
    }
    return names_[dayOfWeek - 1];
}
