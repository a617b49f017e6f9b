// Fights: the fight data, the opponent and tutorial characters, rewards, the
// fight's ids and end time, and the player's combat statistics.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "connection/CoreManager.h"
#include "connection/handlers/SubcommandReader.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/GlobalInfo.h"
#include "platform/core/Trace.h"

namespace Korvane {

// Every fight starts from fresh fight data and an empty fight log, even when
// the last fight's log was never sent; the fight id comes after this. Fight
// data that cannot be taken leaves the records empty and the log as it was,
// and the fight loader, still waiting, is not told.
void CoreManager::r_GetCombatData(const Json& inputDic) {
    if (!CombatDataManager::GetInstance()->SetData(inputDic))
        return;
    CombatActionsLogger::GetInstance()->ClearAttacksList();
    OnGetCombatDataDoneEvent.Invoke();
}

void CoreManager::r_LoadEnemyCharacter(const Json& inputDic) {
    LoadEnemyCharacterCommandReceived.Invoke(inputDic);
}

void CoreManager::r_LoadTutorialCharacters(const Json& inputDic) {
    LoadTutorialCharactersReceived.Invoke(inputDic);
}

void CoreManager::r_FightRewardsReceived(const Json& inputDic) {
    FightRewardsReceived.Invoke(inputDic);
}

// Counts only after the fight data of the same fight ("s_get_combat_data"
// clears it).
void CoreManager::r_UpdateLastFightId(const Json& inputDic) {
    std::string fightId;
    if (!SubcommandReader(inputDic).Text("fight_id", fightId))
        return;
    Platform::Trace::Emit("combat_fight_id", {{"fight_id", fightId}});
    CombatDataManager::GetInstance()->LastFightId = std::move(fightId);
}

void CoreManager::r_UpdateLogFightId(const Json& inputDic) {
    std::string fightId;
    if (!SubcommandReader(inputDic).Text("log_fight_id", fightId))
        return;
    OnUpdateLogFightId.Invoke(fightId);
}

void CoreManager::r_UpdateCombatResult(const Json& inputDic) {
    LogDictionary(inputDic, "r_UpdateCombatResult");
}

// The fight's timer ends that many seconds from now on the local wall clock.
void CoreManager::r_UpdateCombatExpireDate(const Json& inputDic) {
    if (const std::optional<int> seconds =
            SubcommandReader(inputDic).OptionalInt("expire_date_seconds"))
        GlobalInfo::GetInstance().CombatEndTime = HandlerMath::WallClockIn(*seconds);
}

void CoreManager::r_TriggerCombatCheat(const Json&) {
    TriggerCombatCheat.Invoke();
}

void CoreManager::r_TryToUpdateAILearnerValuesResponse(const Json& inputDic) {
    LogDictionary(inputDic, "r_TryToUpdateAILearnerValuesResponse");
}

void CoreManager::r_UpdateCharacterCombatStats(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    float attack = 0;
    float defense = 0;
    float criticalChance = 0;
    if (!in.Float("attack", attack) || !in.Float("defense", defense) ||
        !in.Float("critical_chance", criticalChance))
        return;
    CharacterData& player = CharacterManager::Player;
    player.Attack = attack;
    player.Defense = defense;
    player.CriticalChance = criticalChance;
    OnCombatStatsUpdated.Invoke();
}

void CoreManager::r_UpdateCharacterAutoCombatAI(const Json& inputDic) {
    float autoCombat = 0;
    if (!SubcommandReader(inputDic).Float("auto_combat_AI", autoCombat))
        return;
    CharacterManager::Player.CharacterAutoCombatAI = autoCombat;
}

}  // namespace Korvane
