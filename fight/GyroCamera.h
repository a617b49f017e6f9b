#pragma once
// The menu scene's camera: it eases between named points ("main", "vs",
// "face", "torso", ...) and tilts slightly with the device's gyroscope. It
// hangs from a "CameraGyroWrapper" object placed and turned per point; the
// camera itself stands cameraDistance behind it.
//
//   gyro->LerpToPointInfoName("vs", 0.5f);

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "combat/IFightCharacterInputAI.h"
#include "platform/core/Component.h"

namespace Platform {
class Camera;
class GameObject;
class Transform;
}  // namespace Platform

namespace Korvane {

class GyroCamera : public Platform::Component {
public:
    struct TPointInfo {
        std::string name;
        glm::vec3 wrapperPosition{0.0f};
        // Euler angles in degrees.
        glm::vec3 wrapperBaseRotation{0.0f};
        float cameraDistance = 0;
    };
    // Leaving this point is instant.
    static constexpr const char* K_VILLAGE_POINT = "Village";

    std::vector<TPointInfo> pointsInfo;
    float speedFactor = 0.01f;
    float maxXDegrees = 2.0f;
    float maxYDegrees = 2.0f;

    // Run-time.
    Platform::Transform* wrapperTransform = nullptr;
    glm::quat wrapperBaseRotation{1, 0, 0, 0};
    glm::vec2 linearMovement{0.0f};
    bool isGyroActive = false;
    std::map<std::string, int> pointsInfoIndicesByName;
    int currentIndexPoint = 0;
    float maxLerpTime = 0;
    float timeToEndLerp = -1;

    void LerpToPointInfoName(const std::string& name, float time);
    void LerpToPointInfo(int index, float time);

protected:
    void Start() override;
    void Update() override;

private:
    glm::vec3 m_initLerpCameraLocalPosition{0.0f};
    glm::vec3 m_initLerpWrapperPosition{0.0f};
    glm::quat m_initLerpWrapperBaseRotation{1, 0, 0, 0};
    glm::vec3 m_endLerpCameraLocalPosition{0.0f};
    glm::vec3 m_endLerpWrapperPosition{0.0f};
    glm::quat m_endLerpWrapperBaseRotation{1, 0, 0, 0};
};

// Keeps the horizontal view of a 16:9 design on narrower screens.
class ChangeFOVCameraWithAR : public Platform::Component {
public:
    static constexpr float K_ASPECT_16_9 = 1.7777778f;
    float fieldOfViewFor16_9 = 35.0f;

    // The vertical field of view (degrees) for that aspect.
    static float FieldOfViewFor(float fieldOfViewFor16_9, float aspect);

protected:
    void Awake() override;
};

// Switches every camera's colour grading when a scene is about to be seen;
// on a fight stage each takes the stage's look-up texture.
class ModifyArenaCamerasPostprocessing : public Platform::Component {
public:
    bool K_CAMERA_POST_PROCESSING_ENABLED = true;

    void Apply();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int m_listener = 0;
};

// The portrait authoring tool of a fight scene: while it lives (until it is
// disabled) the fight does not start and focus changes do not pause it. Its
// button stages the opponent (background and portrait lights on, turned,
// both AIs off), renders the portrait camera once and writes the picture
// as "Resources/Portraits/enemy_portrait_<last node>.png" in the data folder.
class EnemyPortraitPhotoTaker : public Platform::Component {
public:
    Platform::Ref<Platform::Camera> m_portraitCamera;
    Platform::Ref<Platform::GameObject> m_backgroundGO;
    int m_imageWidth = 760;
    int m_imageHeight = 760;
    float m_enemyRotationX = 0;
    float m_enemyRotationY = 180;
    float m_enemyRotationZ = 0;
    Platform::Ref<IFightCharacterInputAI> m_playerAI;
    Platform::Ref<IFightCharacterInputAI> m_enemyAI;
    std::vector<Platform::Ref<Platform::GameObject>> m_lightsGO;

    static bool IsPortraitModeEnabled();
    // The file written, or nothing (logged) when no picture could be made.
    std::optional<std::filesystem::path> OnTakeScreenshotClicked();

protected:
    void Awake() override;
    void OnDisable() override;
};

}  // namespace Korvane
