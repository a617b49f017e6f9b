#include "combat/data/CombatActionsLogger.h"

#include <nlohmann/json.hpp>

namespace Korvane {

CombatActionsLogger* CombatActionsLogger::GetInstance() {
    static CombatActionsLogger instance;
    return &instance;
}

CombatActionsLogger::CombatActionsLogger() : logsList(std::make_unique<Json>(Json::array())) {}

CombatActionsLogger::~CombatActionsLogger() = default;

void CombatActionsLogger::ClearAttacksList() {
    *logsList = Json::array();
}

CombatActionsLogger::Json& CombatActionsLogger::GetLogsList() {
    return *logsList;
}

}  // namespace Korvane
