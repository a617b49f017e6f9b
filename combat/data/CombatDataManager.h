#pragma once
// Holder of the last fight's identity and result, read by the fight report
// ("c_send_combat_report"): the server's fight id, the winner and the
// opponent's hit points when the fight ended.
//
// Only what the protocol layer reads and writes today; the fight data
// records themselves (player, enemy, common) and SetData come with the
// combat engine.

#include <string>

#include "combat/data/ECharacterType.h"

namespace Korvane {

class CombatDataManager {
public:
    // The single instance, made on first use; never null.
    static CombatDataManager* GetInstance();

    // Empties the fight id, the winner becomes NONE and the hit points 0.
    void ClearData();

    // Set by "s_update_last_fight_id".
    std::string LastFightId;
    // Set by the fight HUD at the end of the fight, before the report.
    ECharacterType LastFightWinner = ECharacterType::NONE;
    // The opponent's hit points at the end, truncated toward zero.
    int EndCombatEnemyHP = 0;
};

}  // namespace Korvane
