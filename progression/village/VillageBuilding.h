#pragma once
// One building of the village scene: it shows the model of its level's look,
// animates faster at higher levels, stops its animations while the mine's
// stock is full, and plays the upgrade effect when the server reports an
// upgrade (the new look appears half-way through, the building cannot be
// tapped meanwhile).
//
// A level with no catalogue row, or a look outside the models, keeps the
// look shown (logged): the village expects a row for every level it shows.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "progression/data/VillageBuildingsDatabase.h"

namespace Platform::Anim {
class Animator;
}
namespace Platform {
class BoxCollider;
class ParticleSystem;
}  // namespace Platform

namespace Korvane {

class VillageBuilding : public Platform::Component {
public:
    static constexpr std::string_view K_UPGRADE_HELPER = "Village/UpgradeHelper";

    // Set by the scene.
    std::vector<Platform::Ref<Platform::GameObject>> buildingsMesh;
    std::vector<Platform::Ref<Platform::Anim::Animator>> buildingsAnimController;
    std::vector<Platform::Ref<Platform::Anim::Animator>> buildingWheelsAnimController;
    std::vector<Platform::Ref<Platform::Anim::Animator>> additionalAnimController;
    Platform::Ref<Platform::ParticleSystem> detailParticles;
    // Prefab key of the upgrade helper.
    std::string upgradeHelperTemplate{K_UPGRADE_HELPER};
    float upgradeParticlesSize = 12.0f;
    float upgradeDuration = 3.5f;
    EVillageBuildingType buildingType = EVillageBuildingType::THARNITE_MINE;

    int level = 0;
    int oldLevel = 0;
    int buildingApparence = 0;
    int buildingMaxCapacity = -1;
    float speedMultiplier = 0.3f;
    bool areAnimControllersEnabled = true;

    Platform::BoxCollider* BoxCollider() const { return m_boxCollider.Get(); }
    // Whether the look of the current level has been applied.
    bool HasLook() const { return m_lookApplied; }
    // Whether the upgrade effect is running.
    bool IsUpgrading() const { return m_upgrading; }

    void UpdateBuildingValue();
    void UpdateBuildingLook();
    void BuildingUpgraded();
    Platform::Routine ShowBuildingUpgradeEffects(float duration);
    void EnableBuildingAnim() { ChangeBuildingAnimEnabledState(true); }
    void DisableBuildingAnim() { ChangeBuildingAnimEnabledState(false); }
    void ChangeBuildingAnimEnabledState(bool setEnabled);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Platform::Ref<Platform::BoxCollider> m_boxCollider;
    Platform::Ref<Platform::GameObject> m_upgradeHelper;
    // The row of the current level was found (the look may follow it).
    bool m_rowKnown = false;
    bool m_lookApplied = false;
    bool m_upgrading = false;
    int m_dataListener = 0;
    int m_collectedListener = 0;
};

}  // namespace Korvane
