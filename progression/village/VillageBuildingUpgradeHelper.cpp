/*
 * Builds the upgrade helper's prefab and plays the upgrade effect over a building: particles at
 * its place in the world, a progress bar at its place on the screen, and the change of look
 * half-way. RegisterTemplate must have run before a helper can be made from the prefab key.
 * ShowEffects is a routine that spans many frames, so it looks up the building, bar and particles
 * again through their Refs instead of keeping pointers across a wait.
 */
#include "progression/village/VillageBuildingUpgradeHelper.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/UIFactory.h"
#include "progression/village/VillageBuilding.h"
#include "progression/village/VillageUI.h"

namespace Korvane {

// The key is the default of VillageBuilding's upgradeHelperTemplate; a building given another key
// needs a prefab registered under that one.
void VillageBuildingUpgradeHelper::RegisterTemplate() {
    Platform::Prefabs::Register(
        std::string(VillageBuilding::K_UPGRADE_HELPER), [](Platform::GameObject& root) {
            auto helper = root.AddComponent<VillageBuildingUpgradeHelper>();
            Platform::Ref<Platform::GameObject> self(root);
            auto bar =
                Platform::UIFactory::CreateImage("ProgressBar", self, "GUI/ProgressBar", {200, 30});
            bar->SetFillAmount(0.0f);
            helper->progressBar = bar;
            auto particles = Platform::GameObject::Create("Particles", self);
            helper->particles = particles->AddComponent<Platform::ParticleSystem>();
            // Playback is left to ShowEffects, which first sets the size and the position.
            helper->particles->SetPlayOnAwake(false);
        });
}

void VillageBuildingUpgradeHelper::SetParent() {
    Platform::Transform& transform = GetGameObject().GetTransform();
    if (VillageUI* village = VillageUI::GetInstance())
        transform.SetParent(&village->GetGameObject().GetTransform(), true);
    // Set after the change of parent, so that the helper ends at scale 1 relative to its new
    // parent.
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
}

Platform::Routine VillageBuildingUpgradeHelper::ShowEffects(Platform::Ref<VillageBuilding> building,
                                                            float duration,
                                                            float upgradeParticlesSize) {
    SetParent();
    if (Platform::ParticleSystem* system = particles.Get()) {
        system->SetStartSize(upgradeParticlesSize);
        if (building)
            system->GetGameObject().GetTransform().SetPosition(
                building->GetGameObject().GetTransform().GetPosition());
        system->Play(true);
    }
    if (Platform::Image* bar = progressBar.Get()) {
        bar->GetGameObject().SetActive(true);
        if (VillageUI* village = VillageUI::GetInstance(); village && building)
            bar->GetGameObject().GetTransform().SetPosition(
                village->SetUIFromWorldToScreenPos(building->GetGameObject()));
    }

    float t = 0.0f;
    // Taken before the look changes, because the building may have another collider afterwards.
    Platform::Ref<Platform::BoxCollider> initial(building ? building->BoxCollider() : nullptr);
    bool lookApplied = false;
    // With a duration of 0 or less the body never runs, so the look is not changed here.
    while (t < duration) {
        if (Platform::Image* bar = progressBar.Get())
            bar->SetFillAmount(duration > 0.0f ? t / duration : 1.0f);
        t += Platform::Time::DeltaTime();
        // With 3.5 seconds the look changes on the first frame past 1.75. The test follows the
        // time step inside the same pass, so even one long frame that jumps from 1 to 4 seconds
        // still applies the look before the loop ends. The flag keeps it to a single time.
        if (!lookApplied && t > duration * 0.5f) {
            lookApplied = true;
            if (VillageBuilding* b = building.Get()) {
                b->UpdateBuildingLook();
                Platform::BoxCollider* now = b->BoxCollider();
                if (now != initial.Get()) {
                    if (Platform::BoxCollider* old = initial.Get())
                        old->SetEnabled(false);
                    if (now)
                        now->SetEnabled(false);
                }
            }
        }
        co_await Platform::NextFrame{};
    }

    if (Platform::Image* bar = progressBar.Get())
        bar->GetGameObject().SetActive(false);
    if (Platform::ParticleSystem* system = particles.Get()) {
        system->GetGameObject().SetActive(false);
        system->Stop(true);
    }
    if (Platform::BoxCollider* old = initial.Get())
        old->SetEnabled(true);
    // The helper is only detached from the village here, not destroyed.
    GetGameObject().GetTransform().SetParent(nullptr, true);
}

}  // namespace Korvane
