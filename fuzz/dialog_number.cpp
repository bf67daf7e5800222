// The settings dialog's boxes as the user may fill them: any UTF-16 text.

#include <QStringView>
#include <cmath>

#include "config/color_conversions.h"
#include "config/number_reading.h"
#include "fuzz_input.h"

namespace {

QString WithoutBlanks(QString text) {
    text.remove(u' ');
    text.remove(u'\t');
    text.remove(u'\n');
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = FuzzUtf16(FuzzBytes(data, size));
    const std::optional<std::int32_t> read = ReadNumber(text);

    // Blanks count for nothing, wherever they stand.
    const QString bare = WithoutBlanks(text);
    FUZZ_CHECK(ReadNumber(bare) == read);

    // A whole decimal number reads as C reads it, rounded halves to even.
    bool isDouble = false;
    const double value = bare.toDouble(&isDouble);
    if (isDouble && std::isfinite(value) && bare == bare.trimmed()) {
        const double whole = std::nearbyint(value);
        if (whole >= -2147483648.0 && whole <= 2147483647.0) {
            FUZZ_CHECK(read == static_cast<std::int32_t>(whole));
        } else {
            FUZZ_CHECK(!read);
        }
    }

    if (read) {
        // What the dialog shows for a value reads back as that value.
        FUZZ_CHECK(ReadNumber(ArgbText(*read)) == read);
        FUZZ_CHECK(ReadNumber(QString::number(*read)) == read);
        FUZZ_CHECK(ReadNumber(ArgbText(*read).toLower()) == read);
    }
    return 0;
}
