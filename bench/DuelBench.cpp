// One 60 Hz frame of a duel: two fighters on the shipped fight controller,
// their motion drivers fed by scripted sticks, closing in and trading blows
// that the fight controller settles and the fight log records.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/FightCharacterParticlesController.h"
#include "combat/FightCharacterSoundsPlayer.h"
#include "combat/data/CombatActionsLogger.h"
#include "combat/data/CombatDataManager.h"
#include "foundation/data/CharacterManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "tests/blows/ScriptedStick.h"

using namespace Korvane;
using Json = nlohmann::ordered_json;
using Korvane::Testing::ScriptedStick;

namespace {

Json Side() {
    return Json{{"normal_damage", {1}},
                {"blocked_damage", {1}},
                {"reflected_damage_chance_rolls", {0}},
                {"critical_chance_rolls", {0}},
                {"bleeding_chance_rolls", {0}},
                {"miss_chance_rolls", {0}},
                {"hitpoints", 1000000},
                {"init_hitpoints", 1000000},
                {"normal_hit_value", 1},
                {"blocked_hit_value", 0.5},
                {"center", 1.6},
                {"roll_cooldown", 3}};
}

FightCharacter* MakeFighter(const char* name, int index, CharacterData& record,
                            const std::shared_ptr<const Platform::Anim::AnimatorController>& c) {
    auto object = Platform::GameObject::Create(name);
    auto animator = object->AddComponent<Platform::Anim::Animator>(c);
    animator->SetApplyRootMotion(true);
    animator->SetBool("entrySkipped", true);
    auto* fighter = object->AddComponent<FightCharacter>().Get();
    object->AddComponent<FightCharacterController>();
    object->AddComponent<FightCharacterSoundsPlayer>();
    object->AddComponent<FightCharacterParticlesController>();
    fighter->m_characterIndex = index;
    fighter->SetCharacterData(&record);
    return fighter;
}

// Two fighters on the shipped fight controller, 4 m apart, each driven by a
// scripted stick, in a running fight.
bool SetUpDuel(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    Platform::Engine::Init({std::make_unique<Platform::ManualClock>()});
    Platform::Random::InitState(7);
    auto controller = Platform::Anim::AnimatorController::Load("Animators/FightSet0");
    if (!controller) {
        state.SkipWithError("Animators/FightSet0 did not load");
        Platform::Engine::Shutdown();
        return false;
    }
    Json message = {
        {"data", {{"player", Side()}, {"enemy", Side()}, {"common", {{"max_fov_angle", 60}}}}}};
    if (!CombatDataManager::GetInstance()->SetData(message)) {
        state.SkipWithError("fight data refused");
        Platform::Engine::Shutdown();
        return false;
    }
    auto combatObject = Platform::GameObject::Create("CombatController");
    auto* combat = combatObject->AddComponent<CombatController>().Get();
    FightCharacter* player = MakeFighter("Player", 0, CharacterManager::Player, controller);
    FightCharacter* enemy = MakeFighter("Enemy", 1, CharacterManager::Enemy, controller);
    player->m_enemy = Platform::Ref<FightCharacter>(enemy);
    enemy->m_enemy = Platform::Ref<FightCharacter>(player);
    enemy->GetTransform().SetPosition({0, 0, 4});
    enemy->GetTransform().SetEulerAngles({0, 180, 0});
    for (FightCharacter* f : {player, enemy}) {
        FightCharacter* other = f == player ? enemy : player;
        f->GetComponent<FightCharacterController>()->SetEnemy(&other->GetTransform());
        f->GetGameObject().AddComponent<ScriptedStick>()->opponent =
            Platform::Ref<FightCharacter>(other);
    }
    combat->m_player = Platform::Ref<FightCharacter>(player);
    combat->m_enemy = Platform::Ref<FightCharacter>(enemy);
    combat->aiMaxAttacksReceivedToForceAttack = 1 << 30;
    combat->SetCombatActive(true);
    player->Init(true);
    enemy->Init(true);
    combat->SubscribeFighterEvents();

    return true;
}

void TearDownDuel() {
    CombatActionsLogger::GetInstance()->ClearAttacksList();
    CombatDataManager::GetInstance()->ClearData();
    Platform::Engine::Shutdown();
}

void FrameOfADuel(benchmark::State& state) {
    if (!SetUpDuel(state))
        return;
    auto* log = CombatActionsLogger::GetInstance();
    long frames = 0;
    long entries = 0;
    for (auto _ : state) {
        Platform::Engine::Step(1.0 / 60.0);
        ++frames;
        // Keeps the log small, as a fight's report would.
        if (frames % 600 == 0) {
            entries += static_cast<long>(log->GetLogsList().size());
            log->ClearAttacksList();
        }
    }
    entries += static_cast<long>(log->GetLogsList().size());
    state.counters["logEntriesPerSecondOfFight"] =
        frames ? static_cast<double>(entries) * 60.0 / static_cast<double>(frames) : 0.0;
    TearDownDuel();
}

// A whole 90 s fight simulated at full speed, set-up excluded.
void NinetySecondDuel(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = SetUpDuel(state);
        state.ResumeTiming();
        if (!ready)
            return;
        for (int frame = 0; frame < 90 * 60; ++frame) Platform::Engine::Step(1.0 / 60.0);
        state.PauseTiming();
        TearDownDuel();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(FrameOfADuel)->Unit(benchmark::kMicrosecond);
BENCHMARK(NinetySecondDuel)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
