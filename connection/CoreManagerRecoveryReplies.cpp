// Direct server replies of the e-mail recovery: "s_send_password_by_email"
// and "s_get_user". The recovery flow raises its events from here; until
// then they are logged.

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"

namespace Korvane {

void CoreManager::S_SendPasswordByEmail(const Json& inputDic) {
    LogDictionary(inputDic, "S_SendPasswordByEmail");
}

void CoreManager::S_GetUser(const Json& inputDic) {
    LogDictionary(inputDic, "S_GetUser");
}

}  // namespace Korvane
