#pragma once
// Holder of the coming fight's data and of the last fight's identity and
// result. "s_get_combat_data" replaces the three records (the player's side,
// the opponent's side, the common constants) and empties the fight id; the
// fight report ("c_send_combat_report") reads the server's fight id, the
// winner and the opponent's hit points when the fight ended.
//
// The combat engine reads the records through GetCombatData; the records
// themselves stay in place for the whole run (fighters may keep references),
// only their contents are replaced.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "combat/data/CombatData.h"
#include "combat/data/ECharacterType.h"

namespace Korvane {

class CombatDataManager {
public:
    using Json = nlohmann::ordered_json;

    enum class ECombatDataType : int { PLAYER = 0, ENEMY = 1, COMMON = 2 };

    // The single instance, made on first use; never null.
    static CombatDataManager* GetInstance();

    // Replaces all fight data from the "s_get_combat_data" message: clears
    // everything (the fight id too), then takes the "player", "enemy" and
    // "common" maps of its "data" map. All three are parsed before any is
    // taken: when "data" or one of the three is missing, not a map, or holds
    // a wrong entry (CombatData::Init), nothing is taken, all three records
    // stay empty and the result is false (logged). Writes one "combat_data"
    // trace line either way.
    bool SetData(const Json& message);

    // Empties the three records and the fight id; the winner becomes NONE
    // and the hit points 0.
    void ClearData();

    CombatData& GetCombatData(ECombatDataType type);
    CombatData& PlayerCombatData() { return playerCombatData; }
    CombatData& EnemyCombatData() { return enemyCombatData; }
    CombatData& CommonCombatData() { return commonCombatData; }

    // Set by "s_update_last_fight_id".
    std::string LastFightId;
    // Set by the fight HUD at the end of the fight, before the report.
    ECharacterType LastFightWinner = ECharacterType::NONE;
    // The opponent's hit points at the end, truncated toward zero.
    int EndCombatEnemyHP = 0;
    // Sets EndCombatEnemyHP from the fighter's float hit points: truncated
    // toward zero, saturated to the int range, NaN as 0.
    void SetEndCombatEnemyHP(float hitPoints);

private:
    CombatData playerCombatData;
    CombatData enemyCombatData;
    CombatData commonCombatData;
};

}  // namespace Korvane
