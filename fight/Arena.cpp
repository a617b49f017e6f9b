/*
 * Dresses the stage when the scene starts and picks the camera sequence that plays in it.
 * StartStage sets the looks first, then either waits briefly for the fight logic and shows the
 * intro sequencer, or shows the creation sequencer and loads the creation scene beside the arena.
 * The two getters choose by the creation scene's registered presence instead, so their answer can
 * change once that scene has loaded.
 */
#include "fight/Arena.h"

#include <memory>
#include <string>

#include "combat/CombatController.h"
#include "combat/ICreationScenePresence.h"
#include "fight/CameraSequencer.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/SetShown.h"
#include "foundation/util/Constants.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "progression/data/TowerEventLevelsDatabase.h"

namespace Korvane {
namespace {

constexpr const char* K_TAG = "Arena";
constexpr double K_FIGHT_SCENE_WAIT_SECONDS = 2.0;

Platform::GameObject* ObjectOf(CameraSequencer* sequencer) {
    return sequencer ? &sequencer->GetGameObject() : nullptr;
}

}  // namespace

bool Arena::CreationSceneExists() {
    return ICreationScenePresence::GetInstance() != nullptr;
}

// The chosen reference may be empty, so callers have to expect null.
Platform::GameObject* Arena::GetIntroCamera() {
    return CreationSceneExists() ? m_tutorialCam.Get() : m_introCam.Get();
}

ICameraSequencer* Arena::GetSequencer() {
    return CreationSceneExists() ? static_cast<ICameraSequencer*>(m_tutorialSequencer.Get())
                                 : static_cast<ICameraSequencer*>(m_introSequencer.Get());
}

void Arena::Awake() {
    GetGameObject().SetTag(K_TAG);
}

void Arena::Start() {
    StartRoutine(StartStage());
}

Platform::Routine Arena::StartStage() {
    // These are the looks for combat modes other than the tower event, which overrides them below.
    SetShown(m_quadGodRay.Get(), true);
    SetShown(m_cellingBlock.Get(), false);

    if (GameState::GetLastCombatMode() == ECombatMode::TOWER_EVENT) {
        const bool top =
            TowerEventLevelsDatabase::Instance().IsLastLevel(GameState::GetLastTowerEventFloor());
        if (!m_quadGodRay.Get() || !m_cellingBlock.Get())
            Platform::Log::Warning(K_TAG, "the tower's light shaft or ceiling is missing");
        // On the last tower level the shaft is shown and the ceiling hidden; on another floor it
        // is the other way round.
        SetShown(m_quadGodRay.Get(), top);
        SetShown(m_cellingBlock.Get(), !top);
    }

    const bool creationArena = Platform::SceneManager::ActiveSceneName() ==
                               std::string(Constants::K_TUTORIAL_ARENA_SCENE_NAME);
    if (!creationArena || GameState::GetIsCharacterCustomized()) {
        // "combatLogic" is added a few frames after the arena: the intro binds
        // to its fight controller when it starts.
        const double until = Platform::Time::RealtimeSinceStartup() + K_FIGHT_SCENE_WAIT_SECONDS;
        // The deadline ends the wait even when neither scene has registered, so a missing
        // controller delays the intro by two seconds at most instead of blocking it.
        while (!CombatController::GetInstance() && !CreationSceneExists() &&
               Platform::Time::RealtimeSinceStartup() < until)
            co_await Platform::WaitForEndOfFrame{};
        SetShown(ObjectOf(m_introSequencer.Get()), true);
        SetShown(ObjectOf(m_tutorialSequencer.Get()), false);
        co_return;
    }
    SetShown(ObjectOf(m_introSequencer.Get()), false);
    SetShown(ObjectOf(m_tutorialSequencer.Get()), true);
    // A null load skips the wait below.
    const std::shared_ptr<Platform::AsyncOperation> load = Platform::SceneManager::LoadSceneAsync(
        Constants::K_TUTORIAL_SCENE_NAME, Platform::ELoadSceneMode::ADDITIVE);
    while (load && !load->IsDone()) co_await Platform::WaitForEndOfFrame{};
}

}  // namespace Korvane
