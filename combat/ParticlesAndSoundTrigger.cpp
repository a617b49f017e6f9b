/*
 * Reacts once to a collider of a chosen layer by playing a sound and showing a particle object at
 * that collider's position. Start requests the sound in advance and keeps the manager for the
 * later entry; an empty sound name skips both.
 */
#include "combat/ParticlesAndSoundTrigger.h"

#include "foundation/sound/SoundManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace Korvane {

void ParticlesAndSoundTrigger::Start() {
    if (sound.empty())
        return;
    SoundManager* manager = SoundManager::GetInstance();
    soundManager = Platform::Ref<SoundManager>(manager);
    // Not awaited: the first entry is expected well after the load.
    if (manager)
        (void)manager->LoadSound(sound);
}

void ParticlesAndSoundTrigger::OnTriggerEnter(Platform::Collider& other) {
    if (activated)
        return;
    const int layer = other.GetGameObject().GetLayer();
    // The range is tested before the shift, which is undefined for a negative or too large count.
    // Layer 3 tests bit value 8 in the mask.
    if (layer < 0 || layer >= Platform::LayerMask::kLayerCount ||
        (layersToCollide & (1 << layer)) == 0)
        return;
    // Nothing here clears the flag, so the trigger is spent even when it has no sound or
    // particles.
    activated = true;
    const glm::vec3 position = other.GetTransform().GetPosition();
    if (!sound.empty()) {
        if (SoundManager* manager = soundManager.Get())
            manager->Play3DFX(sound, position, false, 1.0f, EVolumeType::GUI);
    }
    if (auto* shown = particles.Get()) {
        shown->GetTransform().SetPosition(position);
        shown->SetActive(true);
    }
}

}  // namespace Korvane
