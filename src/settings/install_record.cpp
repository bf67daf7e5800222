/*
 * Offers the FAQ page on a first run, then stores the program's path and version under one key.
 * Everything passes through Registry, so its path and number rules decide what is read and stored.
 */
#include "settings/install_record.h"

#include "common/product_links.h"
#include "settings/registry.h"

QString ProgramVersionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(QUORV_VERSION_MAJOR)
        .arg(QUORV_VERSION_MINOR)
        .arg(QUORV_VERSION_PATCH);
}

QString ProgramBuildText() {
    return QString::number(QUORV_VERSION_PATCH);
}

void WriteInstallRecord(Registry& registry, const std::function<void(const QString&)>& openPage,
                        const QString& appPath) {
    const QString key = QString::fromUtf16(kSystemKeyPath);
    if (registry.ReadRegValue(key, QStringLiteral("First_Run")).AsNumber() == 0) {
        // Whether the page opened or not, the record is written.
        openPage(QString::fromUtf16(kFaqPageAddress));
    }
    const struct {
        const char* name;
        QString value;
        int type;
    } writes[] = {
        {"APP_PATH", appPath, REG_SZ},
        {"APP_BUILD", ProgramBuildText(), REG_SZ},
        {"APP_VER", ProgramVersionText(), REG_SZ},
        {"First_Run", QStringLiteral(" 1"), REG_DWORD},
    };
    // First_Run goes last: if an earlier write fails it stays as it was, so a first run is offered
    // the page again next time. Its " 1" is stored as 1, since blanks are skipped.
    for (const auto& write : writes) {
        if (registry.WriteRegValue(key, QString::fromLatin1(write.name), write.value, write.type) !=
            0) {
            return;
        }
    }
}
