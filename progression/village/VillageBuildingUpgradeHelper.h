#pragma once
// The upgrade effect's object, made from its template for one upgrade: a
// progress bar over the building on the village's interface and a burst of
// particles at the building. ShowEffects runs for the effect's duration and
// applies the building's new look the first frame past half of it.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Platform {
class Image;
class ParticleSystem;
}  // namespace Platform

namespace Korvane {

class VillageBuilding;

class VillageBuildingUpgradeHelper : public Platform::Component {
public:
    // Set by the template: the bar is a filled image.
    Platform::Ref<Platform::Image> progressBar;
    Platform::Ref<Platform::ParticleSystem> particles;

    // Registers the template under VillageBuilding::K_UPGRADE_HELPER.
    static void RegisterTemplate();

    Platform::Routine ShowEffects(Platform::Ref<VillageBuilding> building, float duration,
                                  float upgradeParticlesSize);
    // Under the main menu's village screen object, scale 1.
    void SetParent();
};

}  // namespace Korvane
