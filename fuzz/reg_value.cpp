// The registry layer reading what another program may have stored: any type number,
// any bytes. The first input byte is the type, the rest the stored data.

#include <QtEndian>

#include "common/trim_at_null.h"
#include "fuzz_input.h"
#include "settings/registry.h"
#include "tools/reg_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const RawValue stored{data[0], FuzzBytes(data + 1, size - 1)};
    const RegValue read = DecodeRegValue(stored);

    const bool textType = stored.type == REG_SZ || stored.type == REG_EXPAND_SZ ||
                          stored.type == REG_BINARY || stored.type == REG_MULTI_SZ;
    if (textType && !stored.data.isEmpty() && stored.data.size() <= 1024) {
        FUZZ_CHECK(read.IsText());
        FUZZ_CHECK(read.AsText() == QString::fromUtf8(stored.data));
    } else if (stored.type == REG_DWORD && !stored.data.isEmpty() && stored.data.size() <= 4) {
        // 1 to 3 bytes are the low bytes of the number, the rest 0.
        QByteArray four = stored.data;
        four.append(4 - four.size(), '\0');
        FUZZ_CHECK(read.IsNumber());
        FUZZ_CHECK(read.AsNumber() == qFromLittleEndian<std::int32_t>(four.constData()));
        FUZZ_CHECK(ReadRegNumber(read.AsText()) == read.AsNumber());
    } else {
        FUZZ_CHECK(read.IsEmpty());
    }

    // What callers do with it: a number, a text cut at its NUL, a line of quorv-reg.
    const QString text = read.AsText();
    const std::int32_t number = read.AsNumber();
    if (read.IsText()) {
        FUZZ_CHECK(number == ReadRegNumber(text).value_or(0));
    }
    const QString trimmed = TrimAtNull(text);
    FUZZ_CHECK(!trimmed.contains(QChar(u'\0')) && trimmed.size() <= text.size());
    FUZZ_CHECK(UnescapeRegText(EscapeRegText(text)) == text);
    // A query line never carries a raw NUL, whatever was stored.
    FUZZ_CHECK(!FormatRegData(stored, read).contains(QChar(u'\0')));
    return 0;
}
