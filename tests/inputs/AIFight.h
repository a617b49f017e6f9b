/*
 * Builds two fighters in code, links them to each other and to a combat controller, and steps the
 * engine in fixed frames until one has no health left. SetUp seeds the random generator and clears
 * the shared records, then loads the data, and makes the objects only when all of it was accepted.
 * RunUntilWinner drives the fight; the result is read from the fighters' health. The fighters
 * belong to the engine's objects, so the raw pointers hold only while those live, and TearDown
 * clears the shared records but destroys no object.
 */
#pragma once
// A whole fight of two AI-driven fighters, headless: the local game server's
// fight-data fixture, the shipped fight controller, the motion drivers with
// capsules and kinematic bodies, the fight controller settling the blows
// and the fight log. Shared by the AI fight test and the AI fight benchmark.
//
//   AIFight fight;  if (!fight.SetUp(seed)) ...;  fight.RunUntilWinner(180);
//
// The engine must be running (on a manual clock) before SetUp.

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterInputAI.h"
#include "combat/FightCharacterParticlesController.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "combat/ICharacterComposer.h"
#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "foundation/data/CharacterManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace Korvane::Testing {

// The hand objects go in and out of use; nothing is dressed.
class NoComposer : public ICharacterComposer {
public:
    void SetBloodDecals(float) override {}
    // A constant instead of a bone: the same point for both fighters wherever they stand, as high
    // as their capsules.
    glm::vec3 GetHeadBonePosition() const override { return {0, 1.8f, 0}; }
    void SetPickableObjectInUse(bool, bool, bool, bool) override {}
};

struct AIFight {
    // A fixed step, not measured time, is what lets a seed replay a fight frame for frame.
    static constexpr double K_STEP = 1.0 / 60.0;

    // These stay null when SetUp refuses, because it returns before making objects; a caller can
    // test player to see whether there is a fight to run.
    CombatController* combat = nullptr;
    FightCharacter* player = nullptr;
    FightCharacter* enemy = nullptr;
    // Why SetUp returned false; empty after a success.
    std::string refusal;

    // The fixture's "tutorial" variant, both sides on auto control.
    bool SetUp(uint32_t seed) {
        // Seeded before anything else here can draw a number, so the whole fight depends on the
        // seed.
        Platform::Random::InitState(seed);
        CharacterManager::ResetForTesting();
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        const std::filesystem::path root(KORVANE_SOURCE_DIR);
        auto text = Platform::Files::ReadAll(root / "tools/game-server/fixtures/fight_data.json");
        if (!text) {
            refusal = "no fight-data fixture";
            return false;
        }
        // Parsing with exceptions off turns malformed text into a discarded value, which the
        // is_object check below rejects.
        auto fixture = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (!fixture.is_object() || !fixture.contains("variants")) {
            refusal = "fight-data fixture unreadable";
            return false;
        }
        nlohmann::ordered_json message = {{"data", fixture["variants"]["tutorial"]}};
        if (!CombatDataManager::GetInstance()->SetData(message)) {
            refusal = "fight data refused";
            return false;
        }
        auto controller = Platform::Anim::AnimatorController::Load("Animators/FightSet0");
        if (!controller) {
            refusal = "Animators/FightSet0 did not load";
            return false;
        }
        combat = Platform::GameObject::Create("CombatController")
                     ->AddComponent<CombatController>()
                     .Get();
        player = MakeFighter("Player", 0, CharacterManager::Player, controller);
        enemy = MakeFighter("Enemy", 1, CharacterManager::Enemy, controller);
        // The links need both fighters, so they are set only after both are made.
        player->m_enemy = Platform::Ref<FightCharacter>(enemy);
        enemy->m_enemy = Platform::Ref<FightCharacter>(player);
        // Six units ahead of the player, which stays where it was created, and turned half round
        // to face it.
        enemy->GetTransform().SetPosition({0, 0, 6});
        enemy->GetTransform().SetEulerAngles({0, 180, 0});
        for (FightCharacter* f : {player, enemy}) {
            FightCharacter* other = f == player ? enemy : player;
            f->GetComponent<FightCharacterController>()->SetEnemy(&other->GetTransform());
        }
        combat->m_player = Platform::Ref<FightCharacter>(player);
        combat->m_enemy = Platform::Ref<FightCharacter>(enemy);
        combat->aiMaxAttacksReceivedToForceAttack = 4;
        player->Init(true);
        enemy->Init(true);
        // The listeners are in place before combat is switched on and the AIs are enabled, so the
        // first blow is already heard.
        combat->SubscribeFighterEvents();
        combat->SetCombatActive(true);
        for (FightCharacter* f : {player, enemy}) {
            auto ai = f->GetComponent<FightCharacterInputAI>();
            ai->SetAICombatValues(f->GetCombatData());
            ai->Enable(true);
        }
        return true;
    }

    bool HasWinner() const { return player->HealthPoints <= 0 || enemy->HealthPoints <= 0; }
    // 0 the player, 1 the opponent, -1 none yet.
    int Winner() const {
        // The opponent is looked at first: if both have fallen in the same frame, the player wins.
        if (enemy->HealthPoints <= 0)
            return 0;
        if (player->HealthPoints <= 0)
            return 1;
        return -1;
    }

    // Frames of 1/60 s until a fighter falls or maxSeconds pass; the seconds run.
    double RunUntilWinner(double maxSeconds) {
        double t = 0;
        // The winner is checked between frames, so the frame of the last blow is counted in full.
        // A limit of 180 s is about 10800 frames.
        while (t < maxSeconds && !HasWinner()) {
            Platform::Engine::Step(K_STEP);
            t += K_STEP;
        }
        // On a timeout combat stays active, and the caller sees -1 from Winner.
        if (HasWinner())
            combat->SetCombatActive(false);
        return t;
    }

    static void TearDown() {
        CombatActionsLogger::GetInstance()->ClearAttacksList();
        CombatDataManager::GetInstance()->ClearData();
        CharacterManager::ResetForTesting();
    }

private:
    static FightCharacter* MakeFighter(
        const char* name, int index, CharacterData& record,
        const std::shared_ptr<const Platform::Anim::AnimatorController>& controller) {
        auto object = Platform::GameObject::Create(name);
        auto animator = object->AddComponent<Platform::Anim::Animator>(controller);
        // The fighter's movement comes from its animation clips, even though nothing is drawn.
        animator->SetApplyRootMotion(true);
        animator->SetBool("entrySkipped", true);
        object->AddComponent<Platform::CapsuleCollider>()->SetHeight(1.8f);
        // Kinematic, so that forces and collisions do not push the fighter; only code and
        // animation move it.
        object->AddComponent<Platform::Rigidbody>()->SetIsKinematic(true);
        auto* fighter = object->AddComponent<FightCharacter>().Get();
        object->AddComponent<FightCharacterController>();
        object->AddComponent<FightCharacterSoundsPlayer>();
        object->AddComponent<FightCharacterParticlesController>();
        object->AddComponent<NoComposer>();
        object->AddComponent<FightCharacterInputAI>();
        fighter->m_characterIndex = index;
        // Passes the address of the shared record, not a copy made here, so the record must
        // outlive the fighter.
        fighter->SetCharacterData(&record);
        return fighter;
    }
};

}  // namespace Korvane::Testing
