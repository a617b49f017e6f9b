#include "combat/data/CombatDataManager.h"

namespace Korvane {

CombatDataManager* CombatDataManager::GetInstance() {
    static CombatDataManager instance;
    return &instance;
}

void CombatDataManager::ClearData() {
    LastFightId.clear();
    LastFightWinner = ECharacterType::NONE;
    EndCombatEnemyHP = 0;
}

}  // namespace Korvane
