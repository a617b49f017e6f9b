#pragma once
// The over-the-shoulder follow camera of a fight: it stands behind one
// fighter and frames the opponent, with offsets authored for 4:3 and 16:9
// screens blended by the screen's aspect, eased by inertia (with a cap on
// the lag), kept out of walls, slightly rolled with its speed, holding its
// direction during a dodge, and shaken on heavy blows. It runs once per
// physics step, after the step.
//
// The fight camera and each special-attack camera carry one; the fight
// engine points a special-attack camera at its attacker with SetNewCharacter.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "combat/IFightCameraController.h"
#include "fight/BaseCamera.h"

namespace Platform {
class Camera;
class GameObject;
class Transform;
}  // namespace Platform

namespace Korvane {

class FightCameraController : public IFightCameraController, public BaseCamera {
public:
    static constexpr float K_ASPECT_4_3 = 1.3333f;
    static constexpr float K_ASPECT_RANGE = 0.44439995f;

    struct StateData {
        glm::vec3 nearOffset4_3{0.9f, 1.3f, -0.98f};
        glm::vec3 nearOffset16_9{1.03f, 1.3f, -0.46f};
        glm::vec3 nearOffset{0.0f};
        glm::vec3 farOffset4_3{0.82f, 1.31f, -1.27f};
        glm::vec3 farOffset16_9{1.1f, 1.31f, -1.01f};
        glm::vec3 farOffset{0.0f};
        float enemyLookAtHeightOffset = 1.0f;
        float percentageOfVectorToLookAtNear = 1.0f;
        float percentageOfVectorToLookAtFar = 0.3f;
        float inertia = 0.95f;
        float inertiaMaxDistance = 0.1f;
    };

    Platform::Ref<FightCharacter> character;
    std::vector<StateData> m_statesData{StateData{}};
    int m_currentState = 0;
    float near = 1.0f;
    float far = 5.0f;
    int wallsMask = 0;
    float speedForMinRoll = 0.1f;
    float speedForMaxRoll = 3.0f;
    float minRollAmplitude = 0.0f;
    float maxRollAmplitude = 0.4f;
    float rollFrequency = 10.0f;
    float maintainRelativePosAndOrientationDeactivationSpeed = 2.5f;
    bool flipXForEnemy = true;
    float duration = 1.0f;
    float magnitude = 1.0f;

    // Run-time.
    Platform::Transform* characterTransform = nullptr;
    Platform::Ref<Platform::GameObject> cameraDummy;
    Platform::Transform* characterToHelperTransform = nullptr;
    Platform::Ref<Platform::Camera> currentCamera;
    bool isEnemyCharacter = false;
    float maintainRelativePosAndOrientation = 0.0f;
    glm::vec3 offsetToMaintainRelativePosAndOrientation{0.0f};
    bool maintainRelativePosAndOrientationDeactivation = false;

    // The aspect blend of the two authored offsets: 0 at 4:3 and below, 1 at
    // 16:9 and above.
    static float AspectBlend(int width, int height);

    Platform::Routine Shake() override;
    void SetNewCharacter(FightCharacter& fighter) override;
    float GetCurrentStateInertia() const override;
    void SetCurrentStateInertia(float inertia) override;
    void SetLookUpTexture(const std::string& textureKey) override;
    void SetState(int state) { m_currentState = state; }
    // Blends every state's offsets for the screen now.
    void ComputeOffsets();
    // One step update; inertia 0 places the camera at once.
    void StepUpdate(float inertia, float stepSeconds);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine FollowAfterPhysics();
    Platform::RoutineHandle m_follow;
};

}  // namespace Korvane
