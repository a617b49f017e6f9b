// Direct server replies of the e-mail recovery: "s_send_password_by_email"
// and "s_get_user". The first also arrives as a subcommand, bound to the
// same handler by the dispatcher. Both maps are logged redacted: the second
// carries the account's password.

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"

namespace Korvane {

void CoreManager::S_SendPasswordByEmail(const Json& inputDic) {
    LogDictionary(inputDic, "S_SendPasswordByEmail");
    SendPasswordByEmailDone.Invoke(inputDic);
}

void CoreManager::S_GetUser(const Json& inputDic) {
    LogDictionary(inputDic, "S_GetUser");
    GetUserDone.Invoke(inputDic);
}

}  // namespace Korvane
