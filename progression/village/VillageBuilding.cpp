/*
 * Keeps one village building's model, animation speed and collider in step with the player's data.
 * Data events and Start run UpdateBuildingValue, which reads the level, looks up its catalogue row
 * and, unless a level change is pending, applies the look through UpdateBuildingLook.
 * BuildingUpgraded starts a routine that blocks the collider, plays the helper's effects and then
 * releases the building. OnDisable finishes that work early when the routine is cut short, sharing
 * m_upgrading and m_upgradeHelper with it.
 */
#include "progression/village/VillageBuilding.h"

#include <string>

#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/sound/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Prefabs.h"
#include "progression/village/VillageBuildingUpgradeHelper.h"

namespace Korvane {

namespace {
constexpr std::string_view K_TAG = "VillageBuilding";

void SetColliderEnabled(Platform::BoxCollider* collider, bool enabled) {
    if (collider)
        collider->SetEnabled(enabled);
}
}  // namespace

void VillageBuilding::Start() {
    UpdateBuildingValue();
}

void VillageBuilding::OnEnable() {
    m_dataListener = CoreManager::OnVillageBuildingsDataUpdated.Add([self = Platform::Ref(*this)] {
        if (VillageBuilding* building = self.Get())
            building->UpdateBuildingValue();
    });
    m_collectedListener =
        CoreManager::OnVillageTharniteCollected.Add([self = Platform::Ref(*this)] {
            if (VillageBuilding* building = self.Get())
                building->EnableBuildingAnim();
        });
}

void VillageBuilding::OnDisable() {
    // Leaving the village stops the effect's routines: end it here, with the
    // new look and the building tappable again.
    if (m_upgrading) {
        m_upgrading = false;
        if (m_upgradeHelper)
            Platform::Destroy(m_upgradeHelper);
        m_upgradeHelper = {};
        UpdateBuildingLook();
        // Done after UpdateBuildingLook because that call can switch m_boxCollider to the collider
        // of the newly shown model.
        SetColliderEnabled(BoxCollider(), true);
    }
    CoreManager::OnVillageBuildingsDataUpdated.Remove(m_dataListener);
    CoreManager::OnVillageTharniteCollected.Remove(m_collectedListener);
    m_dataListener = m_collectedListener = 0;
}

void VillageBuilding::Update() {
    // A building without capacity (-1) holds nothing, so nothing can fill it.
    if (!areAnimControllersEnabled || buildingMaxCapacity <= 0)
        return;
    if (CharacterManager::Player.VillageTharnite() >= buildingMaxCapacity)
        DisableBuildingAnim();
}

void VillageBuilding::UpdateBuildingValue() {
    const auto& levels = CharacterManager::Player.VillageBuildingsDictionary();
    const auto found = levels.find(static_cast<int>(buildingType));
    level = found == levels.end() ? 0 : found->second;

    const auto row =
        VillageBuildingsDatabase::GetVillageBuildingData(static_cast<int>(buildingType), level);
    // Set before the early return so that UpdateBuildingLook refuses to run while the current
    // level has no row; capacity and look index then keep their previous values although level has
    // already changed.
    m_rowKnown = row != nullptr;
    if (!row) {
        Platform::Log::Warning(K_TAG, "building " + std::to_string(static_cast<int>(buildingType)) +
                                          " has no catalogue row for level " +
                                          std::to_string(level) + "; its look is kept");
        return;
    }
    buildingMaxCapacity = row->capacity;
    buildingApparence = row->buildingApparence;

    // A first value or an unchanged level is shown at once. With oldLevel 0 and level 2, the look
    // is applied and oldLevel becomes 2; if level then becomes 3, both are left alone here, and
    // the new look waits for a separate UpdateBuildingLook call, as in the upgrade routine's
    // fallback.
    if (level == oldLevel || oldLevel <= 0) {
        oldLevel = level;
        UpdateBuildingLook();
    }
}

void VillageBuilding::UpdateBuildingLook() {
    if (!m_rowKnown)
        return;
    if (buildingApparence < 0 || static_cast<size_t>(buildingApparence) >= buildingsMesh.size()) {
        Platform::Log::Warning(K_TAG, "building " + std::to_string(static_cast<int>(buildingType)) +
                                          " has no model for look " +
                                          std::to_string(buildingApparence) + "; its look is kept");
        return;
    }
    // Speed grows in proportion to the level: a multiplier of 0.5 gives 1.5 at level 3, and level
    // 0 gives 0.
    const float speed = speedMultiplier * static_cast<float>(level);
    for (size_t i = 0; i < buildingsMesh.size(); ++i) {
        Platform::GameObject* model = buildingsMesh[i].Get();
        if (!model)
            continue;
        const bool shown = static_cast<int>(i) == buildingApparence;
        model->SetActive(shown);
        if (shown)
            m_boxCollider = Platform::Ref(model->GetComponent<Platform::BoxCollider>());
    }
    // The animator list is matched to the models by index and may be shorter, so it gets its own
    // bound check; the index is known to be non-negative by now.
    if (static_cast<size_t>(buildingApparence) < buildingsAnimController.size())
        if (Platform::Anim::Animator* animator = buildingsAnimController[buildingApparence].Get())
            animator->SetFloat("speed_multiplier", speed);
    for (const auto& animator : additionalAnimController)
        if (animator)
            animator->SetSpeed(speed);
    if (Platform::ParticleSystem* particles = detailParticles.Get())
        particles->SetSimulationSpeed(speed);
    m_lookApplied = true;
}

void VillageBuilding::ChangeBuildingAnimEnabledState(bool setEnabled) {
    areAnimControllersEnabled = setEnabled;
    for (const auto* list : {&buildingsAnimController, &buildingWheelsAnimController})
        for (const auto& animator : *list)
            if (animator)
                animator->SetEnabled(setEnabled);
}

void VillageBuilding::BuildingUpgraded() {
    StartRoutine(ShowBuildingUpgradeEffects(upgradeDuration));
}

// m_upgrading stays true from the first step to the last, which is how OnDisable knows that the
// routine was interrupted.
Platform::Routine VillageBuilding::ShowBuildingUpgradeEffects(float duration) {
    m_upgrading = true;
    SetColliderEnabled(BoxCollider(), false);
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFX("UI_CONSTRUCTION", false, 1.0f, EVolumeType::GUI);
    Platform::Ref<Platform::GameObject> helperObject =
        Platform::Prefabs::Instantiate(upgradeHelperTemplate);
    // Kept in a member so that OnDisable can destroy the helper if this routine never reaches its
    // own clean-up.
    m_upgradeHelper = helperObject;
    VillageBuildingUpgradeHelper* helper =
        helperObject ? helperObject->GetComponent<VillageBuildingUpgradeHelper>().Get() : nullptr;
    if (helper) {
        Platform::RoutineHandle effects = helper->StartRoutine(
            helper->ShowEffects(Platform::Ref(*this), duration, upgradeParticlesSize));
        // Waits for the helper's routine to finish; destroying the helper object before that would
        // take its running effects away.
        co_await effects;
    } else {
        // No template: the look still changes, at once.
        Platform::Log::Warning(K_TAG,
                               "no upgrade helper template; the new look is applied at once");
        UpdateBuildingLook();
    }
    if (helperObject)
        Platform::Destroy(helperObject);
    m_upgradeHelper = {};
    SetColliderEnabled(BoxCollider(), true);
    m_upgrading = false;
}

}  // namespace Korvane
