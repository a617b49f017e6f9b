#include "combat/data/CombatDataManager.h"

#include <array>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "CombatDataManager";

}  // namespace

CombatDataManager* CombatDataManager::GetInstance() {
    static CombatDataManager instance;
    return &instance;
}

bool CombatDataManager::SetData(const Json& message) {
    ClearData();
    const Json* data = Platform::Loose::Find(message, "data");
    if (!data || !data->is_object()) {
        Platform::Log::Warning(K_TAG, "fight data without a \"data\" map; nothing taken");
        return false;
    }
    // All three are checked before any is taken: a fight never starts with
    // one side from the new data and the others empty.
    static constexpr std::array<const char*, 3> kSides = {"player", "enemy", "common"};
    std::array<const Json*, 3> sides{};
    for (size_t i = 0; i < kSides.size(); ++i) {
        sides[i] = Platform::Loose::Find(*data, kSides[i]);
        if (!sides[i] || !sides[i]->is_object()) {
            Platform::Log::Warning(K_TAG, std::string("fight data without a \"") + kSides[i] +
                                              "\" map; nothing taken");
            return false;
        }
    }
    playerCombatData.Init(*sides[0]);
    enemyCombatData.Init(*sides[1]);
    commonCombatData.Init(*sides[2]);
    return true;
}

void CombatDataManager::ClearData() {
    playerCombatData.ClearData();
    enemyCombatData.ClearData();
    commonCombatData.ClearData();
    LastFightId.clear();
    LastFightWinner = ECharacterType::NONE;
    EndCombatEnemyHP = 0;
}

CombatData& CombatDataManager::GetCombatData(ECombatDataType type) {
    switch (type) {
        case ECombatDataType::PLAYER:
            return playerCombatData;
        case ECombatDataType::ENEMY:
            return enemyCombatData;
        case ECombatDataType::COMMON:
            break;
    }
    return commonCombatData;
}

}  // namespace Korvane
