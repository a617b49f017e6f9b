// The server's error event "s_send_error".

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "platform/core/Log.h"

namespace Korvane {

// The error path (message box, credentials, restart) is the server-error
// flow's; until it is wired in, the error is logged.
void CoreManager::R_OnErrorReceived(const Json& inputDic) {
    LogDictionary(inputDic, "R_OnErrorReceived");
    Platform::Log::Warning("CoreManager", "server error: " + Platform::Log::RedactedDump(inputDic));
}

}  // namespace Korvane
