#pragma once
// Two fighters under a running fight controller, 2 apart and facing each
// other along z, with the fight records emptied before and after; the
// controller has run its start (Init, no intro) on the empty fight data. A
// suite builds each fighter with its own fakes in MakeFighter.

#include <string>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "foundation/data/CharacterManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace Korvane::Testing {

class FightPairTest : public Platform::Testing::EngineTest {
protected:
    virtual FightCharacter* MakeFighter(const std::string& name, int index,
                                        CharacterData& record) = 0;

    void SetUp() override {
        EngineTest::SetUp();
        Platform::Random::InitState(20261227);
        CharacterManager::ResetForTesting();
        CombatDataManager::GetInstance()->ClearData();
        CombatActionsLogger::GetInstance()->ClearAttacksList();

        auto controllerObject = Platform::GameObject::Create("CombatController");
        combat = controllerObject->AddComponent<CombatController>().Get();
        player = MakeFighter("Player", 0, CharacterManager::Player);
        enemy = MakeFighter("Enemy", 1, CharacterManager::Enemy);
        player->m_enemy = Platform::Ref<FightCharacter>(enemy);
        enemy->m_enemy = Platform::Ref<FightCharacter>(player);
        player->GetTransform().SetPosition({0, 0, 0});
        enemy->GetTransform().SetPosition({0, 0, 2});
        enemy->GetTransform().SetEulerAngles({0, 180, 0});
        combat->m_player = Platform::Ref<FightCharacter>(player);
        combat->m_enemy = Platform::Ref<FightCharacter>(enemy);
        combat->SetCombatActive(true);
        Step();
        // The controller's own start: Init, then the intro ends at once.
        for (int frame = 0; frame < 120 && !combat->SkippedEntry(); ++frame) Step();
    }

    void TearDown() override {
        CombatDataManager::GetInstance()->ClearData();
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        CharacterManager::ResetForTesting();
        EngineTest::TearDown();
    }

    CombatController* combat = nullptr;
    FightCharacter* player = nullptr;
    FightCharacter* enemy = nullptr;
};

}  // namespace Korvane::Testing
