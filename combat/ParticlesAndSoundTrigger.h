#pragma once
// A scene trigger that plays a sound and shows a particle object where the
// first collider of a listed layer enters it; later entries do nothing.

#include <string>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsReceiver.h"

namespace Korvane {

class SoundManager;

class ParticlesAndSoundTrigger : public Platform::Component, public Platform::PhysicsReceiver {
public:
    bool activated = false;
    int layersToCollide = 0;
    // "" for none.
    std::string sound;
    // May be absent.
    Platform::Ref<Platform::GameObject> particles;
    Platform::Ref<SoundManager> soundManager;

    void OnTriggerEnter(Platform::Collider& other) override;

protected:
    void Start() override;
};

}  // namespace Korvane
