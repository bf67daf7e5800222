// quorv-reg's command line: the arguments (the input's pieces between NUL bytes)
// through the option parser, the key through the path parser, and /t and /d into the
// stored value, read back as the clock reads it and shown as query shows it.

#include "fuzz_input.h"
#include "settings/registry.h"
#include "tools/reg_data.h"
#include "tools/reg_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QStringList args;
    for (const QByteArray& piece : FuzzArguments(FuzzBytes(data, size))) {
        args << FuzzUtf8(piece);
    }
    const std::optional<RegOptions> options = ParseRegOptions(args);
    if (!options) {
        return 0;
    }
    FUZZ_CHECK(options->operation == QLatin1String("query") ||
               options->operation == QLatin1String("add") ||
               options->operation == QLatin1String("delete"));
    FUZZ_CHECK(options->values.contains(u'v') || options->values.size() == 0);
    const ParsedRegistryPath path = ParseRegistryPath(options->key);
    FUZZ_CHECK(path.keyPath.size() < options->key.size() || path.keyPath.isEmpty());

    const QString typeName = options->values.value(u't', QStringLiteral("REG_SZ"));
    const std::optional<std::uint32_t> type = RegTypeFromName(typeName);
    if (!type) {
        return 0;
    }
    FUZZ_CHECK(RegTypeName(*type).compare(typeName, Qt::CaseInsensitive) == 0);
    const QString given = options->values.value(u'd');
    const RegDataResult encoded = EncodeRegData(*type, given);
    FUZZ_CHECK(encoded.value.has_value() != !encoded.error.isEmpty());
    if (!encoded.value) {
        return 0;
    }
    FUZZ_CHECK(encoded.value->type == *type);
    const RegValue read = DecodeRegValue(*encoded.value);
    const QString shown = FormatRegData(*encoded.value, read);

    // What was planted reads back as given, within the layer's 1024-byte limit.
    const qsizetype bytes = encoded.value->data.size();
    if ((*type == REG_SZ || *type == REG_EXPAND_SZ) && bytes > 0 && bytes <= 1024) {
        FUZZ_CHECK(read.AsText() == UnescapeRegText(given));
        FUZZ_CHECK(UnescapeRegText(shown) == UnescapeRegText(given));
    }
    if (*type == REG_DWORD) {
        FUZZ_CHECK(read.IsNumber());
        const RegDataResult again = EncodeRegData(REG_DWORD, shown);
        FUZZ_CHECK(again.value && again.value->data == encoded.value->data);
    }
    if (*type == REG_BINARY) {
        FUZZ_CHECK(shown.compare(given, Qt::CaseInsensitive) == 0);
    }
    return 0;
}
