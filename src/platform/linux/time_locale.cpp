#include "platform/linux/time_locale.h"

#include <iconv.h>

#include <QByteArray>
#include <QLoggingCategory>
#include <cstdlib>
#include <cstring>

Q_LOGGING_CATEGORY(lcTimeLocale, "quorv.platform.locale", QtWarningMsg)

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

TimeLocale::TimeLocale() {
    // The character set comes with the same locale, since the texts are stored in it.
    const char* name = TimeLocaleName();
    locale_ = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
    if (locale_ == static_cast<locale_t>(nullptr)) {
        qCDebug(lcTimeLocale) << "locale" << name << "cannot be loaded, using C";
        locale_ = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
    }
}

TimeLocale::~TimeLocale() {
    if (locale_ != static_cast<locale_t>(nullptr)) {
        freelocale(locale_);
    }
}

QString TimeLocale::Text(nl_item item) const {
    if (locale_ == static_cast<locale_t>(nullptr)) {
        return {};
    }
    return Decode(nl_langinfo_l(item, locale_), nl_langinfo_l(CODESET, locale_));
}
