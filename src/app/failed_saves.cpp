/*
 * Builds the failed-save message: one line per failure, joined by CR LF, with none before the
 * first.
 */
#include "app/failed_saves.h"

std::string FailedSavesMessage(const WriteResult& result) {
    std::string message;
    for (const WriteFailure& failure : result.failures) {
        if (!message.empty()) message += "\r\n";
        message += kCouldNotSave + failure.target + ": " + failure.reason;
    }
    return message;
}
