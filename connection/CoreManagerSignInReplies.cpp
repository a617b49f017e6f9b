// Direct server replies of the sign-in: "s_register" and "s_recover".
// The sign-in flow raises its events from here; until then they are logged.

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"

namespace Korvane {

void CoreManager::S_Register(const Json& inputDic) {
    LogDictionary(inputDic, "S_Register");
}

void CoreManager::S_Recover(const Json& inputDic) {
    LogDictionary(inputDic, "S_Recover");
}

}  // namespace Korvane
