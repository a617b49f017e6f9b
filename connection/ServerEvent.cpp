/*
 * Builds one error-log line for a listener that threw, with "?" for a null event name and "unknown
 * exception" for a null what.
 */
#include "connection/ServerEvent.h"

#include <string>

#include "platform/core/Log.h"

namespace Korvane::ServerEventDetail {

void ReportListenerFault(const char* eventName, const char* what) {
    std::string message = "listener of ";
    message += eventName ? eventName : "?";
    message += " failed: ";
    message += what ? what : "unknown exception";
    Platform::Log::Error("CoreManager", message);
}

}  // namespace Korvane::ServerEventDetail
