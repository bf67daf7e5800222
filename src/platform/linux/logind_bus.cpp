/*
 * Puts a permission question to logind over the caller's bus and reduces the reply to a bool.
 */
#include "platform/linux/logind_bus.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPower, "quorv.power", QtWarningMsg)

}  // namespace

bool LogindAllows(BusConnection& bus, const char* question) {
    // Blocks for up to kBusQuestionMs, so call it on a worker thread.
    const BusReply reply = bus.Call(LogindMethod(question), kBusQuestionMs);
    qCDebug(lcPower) << question << reply.What << reply.FirstText << reply.Message;
    return reply.What == BusReply::Answer && (reply.FirstText == QLatin1String("yes") ||
                                              reply.FirstText == QLatin1String("challenge"));
}
