// File names made from clock names, which are the user's free text from the command
// line, the catalogue or the dialog. The first input byte picks how the rest is read:
// even as UTF-8, odd as UTF-16 code units (unpaired surrogates too).

#include "alarms/clock_file_name.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArray rest = FuzzBytes(data + 1, size - 1);
    const QString name = (data[0] & 1) != 0 ? FuzzUtf16(rest) : FuzzUtf8(rest);

    for (const QString& suffix : {QStringLiteral(".cfg"), QStringLiteral(".lock")}) {
        const QString file = ClockFileName(name, suffix);
        // Stays in its folder, is not hidden, fits a file name, is the same every time.
        FUZZ_CHECK(file.endsWith(suffix));
        FUZZ_CHECK(!file.contains(u'/') && !file.contains(QChar(u'\0')));
        FUZZ_CHECK(name.isEmpty() || !file.startsWith(u'.'));
        FUZZ_CHECK(file.toUtf8().size() <= 255);
        FUZZ_CHECK(file == ClockFileName(name, suffix));
        FUZZ_CHECK(MatchFileNameIgnoringCase({file.toUpper(), file}, file) == file);
        const QString matched = MatchFileNameIgnoringCase({file.toUpper(), file.toLower()}, file);
        FUZZ_CHECK(matched.compare(file, Qt::CaseInsensitive) == 0);
    }
    return 0;
}
