#pragma once
// The stage at the root of every arena scene (its object is tagged "Arena"):
// the intro and creation-arena sequencers and cameras, the key light, the
// fight camera's colour-grading texture, the objects switched at the end of
// a fight, the billboard, and the tower's top-floor looks. When it starts it
// sets the looks and starts the intro sequence, or, in the creation arena of
// a character not yet customised, the creation cinematic with
// "tutorialLogic" loaded beside it.

#include "combat/IArena.h"
#include "platform/core/Routine.h"

namespace Platform {
class Transform;
}

namespace Korvane {

class CameraFacingBillboard;
class CameraSequencer;

class Arena : public IArena {
public:
    Platform::Ref<CameraSequencer> m_introSequencer;
    Platform::Ref<CameraSequencer> m_tutorialSequencer;
    Platform::Ref<Platform::GameObject> m_introCam;
    Platform::Ref<Platform::GameObject> m_tutorialCam;
    Platform::Transform* m_lightTransform = nullptr;
    Platform::Ref<CameraFacingBillboard> m_billboard;
    Platform::Ref<Platform::GameObject> m_quadGodRay;
    Platform::Ref<Platform::GameObject> m_cellingBlock;

    Platform::GameObject* GetIntroCamera() override;
    ICameraSequencer* GetSequencer() override;

    // The creation scene is open (its presence is registered).
    static bool CreationSceneExists();

protected:
    void Awake() override;
    void Start() override;

private:
    Platform::Routine StartStage();
};

}  // namespace Korvane
