// Direct server replies of the sign-in: "s_register" and "s_recover". They
// carry credentials, so only their redacted form reaches the log.

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"

namespace Korvane {

void CoreManager::S_Register(const Json& inputDic) {
    LogDictionary(inputDic, "S_Register");
    UserRegisterDone.Invoke(inputDic);
}

void CoreManager::S_Recover(const Json& inputDic) {
    LogDictionary(inputDic, "S_Recover");
    RecoverDone.Invoke(inputDic);
}

}  // namespace Korvane
