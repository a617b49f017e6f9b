// The server's error event "s_send_error": logged (redacted), handed to the
// wait whose request it answers, then the error path of Utils shows it and,
// when asked, restarts the client.

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "foundation/ui/ServerWait.h"
#include "foundation/util/Utils.h"

namespace Korvane {

void CoreManager::R_OnErrorReceived(const Json& inputDic) {
    LogDictionary(inputDic, "R_OnErrorReceived");
    ServerWait::TakeServerError();
    ServerErrorReceived.Invoke(inputDic);
    Utils::Error(inputDic);
}

}  // namespace Korvane
