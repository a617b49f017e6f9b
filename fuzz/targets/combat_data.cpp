// The fight data of "s_get_combat_data": the whole message map, the three
// sides parsed and taken, then read the way the fight reads them (every
// value and list, lists walked past their end, and each special attack's
// settings built into its skill as the fighter's set-up does).

#include <cstring>

#include "combat/CombatSkillsController.h"
#include "combat/data/CombatDataManager.h"
#include "fuzz/FuzzClient.h"
#include "fuzz/FuzzTarget.h"

using namespace Korvane;

namespace {

void ReadSide(CombatData& side) {
    for (int v = 0; v <= static_cast<int>(EValueType::CHEAT_DEATH_ROLL); ++v) {
        if (side.ExistsDataInDictionary(static_cast<EValueType>(v)))
            (void)side.GetDataFromDictionary(static_cast<EValueType>(v));
    }
    for (int d = 0; d <= static_cast<int>(EDictionaryType::HEMORRHAGE_SKILL_DATA); ++d) {
        const auto type = static_cast<EDictionaryType>(d);
        if (!side.ExistsDataInDictionary(type))
            continue;
        const auto& settings = side.GetDataFromDictionary(type);
        for (int n = 0; n <= static_cast<int>(ESkillName::HEMORRHAGE); ++n) {
            const auto name = static_cast<ESkillName>(n);
            if (std::strcmp(CombatSkillsController::KeyOf(name), CombatData::KeyOf(type)) != 0)
                continue;
            (void)CombatSkillsController::ReadSkill(name, settings);
            (void)CombatSkillsController::CreateStatsModification(name, settings);
        }
    }
    for (int l = 0; l <= static_cast<int>(EListType::MISS_CHANCE_ROLLS); ++l) {
        const auto type = static_cast<EListType>(l);
        if (!side.ExistsDataInDictionary(type))
            continue;
        (void)side.GetFirstValueFromList(type);
        const size_t length = side.GetListFromDictionary(type).size();
        for (size_t i = 0; i <= length && i < 64; ++i) {
            (void)side.GetCurrentValueFromList(type);
            (void)side.GetNextValueFromList(type);
            (void)side.GetNextNonZeroValueFromList(type);
            side.IncrementIndexFromList(type);
        }
    }
    (void)side.GetFurthestAttackDistance();
    (void)side.Describe();
}

}  // namespace

KORVANE_FUZZ_TARGET(combat_data) {
    Fuzz::Client& client = Fuzz::Client::Get();
    if (auto value = Fuzz::ParseJson(Fuzz::AsText(data, size))) {
        CombatDataManager& manager = *CombatDataManager::GetInstance();
        if (manager.SetData(*value)) {
            ReadSide(manager.PlayerCombatData());
            ReadSide(manager.EnemyCombatData());
            ReadSide(manager.CommonCombatData());
        }
    }
    client.Reset();
    return 0;
}
