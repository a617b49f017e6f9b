/*
 * Holds the gyroscope camera along with smaller camera helpers for field of view, arena colour
 * grading and enemy portraits. GyroCamera hangs its camera from a wrapper: moves between points
 * change the wrapper's position and base rotation and the camera's distance, while the gyroscope's
 * swing is added to the base rotation at the end of Update. Start must run first, since it creates
 * the wrapper and the name index. The helpers do not depend on GyroCamera; they act on their own
 * object's components, on scene events or on a click.
 */
#include "fight/GyroCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/IArena.h"
#include "combat/PortraitMode.h"
#include "foundation/scenes/LoadingManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/SetShown.h"
#include "platform/core/Application.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Gyroscope.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace Korvane {
namespace {

// Bounces between 0 and length.
float PingPong(float t, float length) {
    // A zero length would make the period zero, and fmod would then return NaN.
    if (length <= 0)
        return 0;
    // With length 10 the period is 20: t = 13 gives 10 - |13 - 10| = 7, and t = -3 is first raised
    // to 17, which gives 3.
    const float period = 2 * length;
    float m = std::fmod(t, period);
    if (m < 0)
        m += period;
    return length - std::abs(m - length);
}

glm::quat FromEuler(const glm::vec3& degrees) {
    return glm::quat(glm::radians(degrees));
}

}  // namespace

void GyroCamera::Start() {
    auto wrapper = Platform::GameObject::Create("CameraGyroWrapper");
    wrapperTransform = &wrapper->GetTransform();
    GetTransform().SetParent(wrapperTransform, true);
    if (Platform::Gyroscope::Supported()) {
        Platform::Gyroscope::SetEnabled(true);
        isGyroActive = true;
    }
    // Update subtracts half the range from the folded value, so starting in the middle means no
    // swing: with a maximum of 10, 5 - 5 = 0.
    linearMovement = {maxXDegrees / 2, maxYDegrees / 2};
    GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    pointsInfoIndicesByName.clear();
    for (size_t i = 0; i < pointsInfo.size(); ++i)
        pointsInfoIndicesByName[pointsInfo[i].name] = static_cast<int>(i);
    if (!pointsInfo.empty())
        LerpToPointInfo(0, 0);
}

void GyroCamera::LerpToPointInfoName(const std::string& name, float time) {
    const auto it = pointsInfoIndicesByName.find(name);
    if (it != pointsInfoIndicesByName.end())
        LerpToPointInfo(it->second, time);
}

// Starts from wherever the camera and wrapper are now, so a call in the middle of a move carries
// on without a jump. A bad index, or a call before Start has made the wrapper, is ignored.
void GyroCamera::LerpToPointInfo(int index, float time) {
    if (index < 0 || index >= static_cast<int>(pointsInfo.size()) || !wrapperTransform)
        return;
    m_initLerpCameraLocalPosition = GetTransform().GetLocalPosition();
    m_initLerpWrapperPosition = wrapperTransform->GetPosition();
    m_initLerpWrapperBaseRotation = wrapperBaseRotation;
    const TPointInfo& point = pointsInfo[static_cast<size_t>(index)];
    // The camera sits on the wrapper's own z axis at cameraDistance, so turning the wrapper swings
    // the camera around the point.
    m_endLerpCameraLocalPosition = {0, 0, -point.cameraDistance};
    m_endLerpWrapperPosition = point.wrapperPosition;
    m_endLerpWrapperBaseRotation = FromEuler(point.wrapperBaseRotation);
    // Leaving the village point is a cut, whatever time was asked for. The old index is
    // range-checked because it may not name a point in the list.
    if (currentIndexPoint >= 0 && currentIndexPoint < static_cast<int>(pointsInfo.size()) &&
        pointsInfo[static_cast<size_t>(currentIndexPoint)].name == K_VILLAGE_POINT)
        time = 0;
    // A time of 0 still passes the >= 0 test in Update, so the jump happens in the next Update and
    // not here.
    maxLerpTime = timeToEndLerp = std::max(0.0f, time);
    currentIndexPoint = index;
}

void GyroCamera::Update() {
    if (!wrapperTransform)
        return;
    if (timeToEndLerp >= 0) {
        timeToEndLerp -= Platform::Time::DeltaTime();
        // A quarter sine makes the move start fast and settle slowly: with 1 s left of 2 s the
        // angle is 45 degrees and about 71% of the way is done. A zero duration goes straight to
        // the end, avoiding a division by zero.
        const float angle = maxLerpTime > 0 ? (1.0f - std::max(0.0f, timeToEndLerp) / maxLerpTime) *
                                                  glm::half_pi<float>()
                                            : glm::half_pi<float>();
        const float a = std::sin(angle);
        const float c = std::clamp(a, 0.0f, 1.0f);
        GetTransform().SetLocalPosition(
            m_initLerpCameraLocalPosition +
            c * (m_endLerpCameraLocalPosition - m_initLerpCameraLocalPosition));
        wrapperTransform->SetPosition(m_initLerpWrapperPosition +
                                      c * (m_endLerpWrapperPosition - m_initLerpWrapperPosition));
        wrapperBaseRotation =
            glm::slerp(m_initLerpWrapperBaseRotation, m_endLerpWrapperBaseRotation, c);
        // The time left goes below zero on the last step, which also keeps later frames out of
        // this block.
        if (timeToEndLerp < 0) {
            // Lands exactly on the point.
            GetTransform().SetLocalPosition(m_endLerpCameraLocalPosition);
            wrapperTransform->SetPosition(m_endLerpWrapperPosition);
            wrapperBaseRotation = m_endLerpWrapperBaseRotation;
        }
    }
    if (!isGyroActive) {
        wrapperTransform->SetRotation(wrapperBaseRotation);
        return;
    }
    const glm::vec3 rate = Platform::Gyroscope::RotationRateUnbiased();
    linearMovement.x += rate.x * speedFactor;
    linearMovement.y += rate.z * speedFactor;
    // The running sum is folded, not clamped, so the view turns back at the limit. With a maximum
    // of 10 the folded value runs from 0 to 10 and the swing from -5 to 5 degrees around the base
    // rotation.
    const float tx = PingPong(linearMovement.x, maxXDegrees);
    const float ty = PingPong(linearMovement.y, maxYDegrees);
    wrapperTransform->SetRotation(wrapperBaseRotation *
                                  FromEuler({tx - maxXDegrees / 2, ty - maxYDegrees / 2, 0}));
}

// Keeps the horizontal view of a 16:9 screen on narrower ones by widening the vertical angle: 60
// degrees at 16:9 becomes about 75 at 4:3. Wider screens are capped at 16:9 and keep the given
// angle.
float ChangeFOVCameraWithAR::FieldOfViewFor(float fieldOfViewFor16_9, float aspect) {
    const float v = glm::radians(fieldOfViewFor16_9);
    const float h = 2 * std::atan(std::tan(v / 2) * K_ASPECT_16_9);
    const float r = std::min(aspect, K_ASPECT_16_9);
    // Written as a negation so that a NaN aspect is caught together with zero and negative ones.
    if (!(r > 0))
        return fieldOfViewFor16_9;
    return glm::degrees(2 * std::atan(std::tan(h / 2) / r));
}

void ChangeFOVCameraWithAR::Awake() {
    Platform::Camera* camera = GetGameObject().GetComponent<Platform::Camera>().Get();
    const int height = Platform::Application::ScreenHeight();
    if (!camera || height <= 0)
        return;
    camera->SetFieldOfView(FieldOfViewFor(
        fieldOfViewFor16_9,
        static_cast<float>(Platform::Application::ScreenWidth()) / static_cast<float>(height)));
}

void ModifyArenaCamerasPostprocessing::Awake() {
    // The listener holds a Ref and tests it before use, and OnDestroy removes the listener. Apply
    // waits for the scene event instead of running here.
    const Platform::Ref<ModifyArenaCamerasPostprocessing> self(*this);
    m_listener = LoadingManager::OnScenePreLoaded.Add([self] {
        if (auto* modifier = self.Get())
            modifier->Apply();
    });
}

void ModifyArenaCamerasPostprocessing::OnDestroy() {
    if (m_listener)
        LoadingManager::OnScenePreLoaded.Remove(m_listener);
    m_listener = 0;
}

// Acts on the ColorGrading components found across the scenes, not just this object's, but takes
// the look-up texture from the IArena beside it. Without an arena the components are still
// switched and keep the texture they had.
void ModifyArenaCamerasPostprocessing::Apply() {
    const IArena* stage = GetGameObject().GetComponent<IArena>().Get();
    for (const auto& grading : Platform::FindObjectsOfType<Platform::ColorGrading>(true)) {
        grading->SetEnabled(K_CAMERA_POST_PROCESSING_ENABLED);
        if (K_CAMERA_POST_PROCESSING_ENABLED && stage)
            grading->lookUpTexture = stage->m_fighterCameraCustomLutTexture;
    }
}

bool EnemyPortraitPhotoTaker::IsPortraitModeEnabled() {
    return PortraitMode::IsPortraitModeEnabled;
}

void EnemyPortraitPhotoTaker::Awake() {
    PortraitMode::IsPortraitModeEnabled = true;
}

// The flag is static and outlives this component, so it is lowered here.
void EnemyPortraitPhotoTaker::OnDisable() {
    PortraitMode::IsPortraitModeEnabled = false;
}

// Poses the scene, renders the portrait camera off screen, reads the pixels back and writes a PNG,
// returning its path or nullopt on failure. The camera and size checks come first, so a refused
// call leaves the scene untouched.
std::optional<std::filesystem::path> EnemyPortraitPhotoTaker::OnTakeScreenshotClicked() {
    constexpr const char* K_TAG = "EnemyPortraitPhotoTaker";
    // Past this a picture is not a portrait but a memory exhaustion.
    constexpr int K_MAX_SIDE = 4096;
    Platform::Camera* camera = m_portraitCamera.Get();
    if (!camera) {
        Platform::Log::Warning(K_TAG, "no portrait camera; no portrait");
        return std::nullopt;
    }
    if (m_imageWidth <= 0 || m_imageHeight <= 0 || m_imageWidth > K_MAX_SIDE ||
        m_imageHeight > K_MAX_SIDE) {
        Platform::Log::Warning(K_TAG, "portrait size " + std::to_string(m_imageWidth) + " x " +
                                          std::to_string(m_imageHeight) + " refused");
        return std::nullopt;
    }
    SetShown(m_backgroundGO, true);
    camera->SetEnabled(true);
    if (CombatController* fight = CombatController::GetInstance())
        if (FightCharacter* enemy = fight->m_enemy.Get())
            enemy->GetTransform().SetEulerAngles(
                {m_enemyRotationX, m_enemyRotationY, m_enemyRotationZ});
    // The platform has no light components: only the portrait's own lights
    // are switched on.
    for (auto& light : m_lightsGO) SetShown(light, true);
    // Switched off before the render; either reference may be empty.
    for (auto* ai : {m_playerAI.Get(), m_enemyAI.Get()})
        if (ai)
            ai->SetEnabled(false);

    auto target = std::make_shared<Platform::RenderTexture>(m_imageWidth, m_imageHeight, 24);
    // The camera's own target is put back right after the single render, so its later frames do
    // not go into the portrait texture.
    const std::shared_ptr<Platform::RenderTexture> previous = camera->GetTargetTexture();
    camera->SetTargetTexture(target);
    camera->Render();
    camera->SetTargetTexture(previous);
    Platform::Texture2D picture(m_imageWidth, m_imageHeight, Platform::TextureFormat::RGB24, false);
    // ReadPixels takes its pixels from the active render texture, so the target is made active for
    // the read. The former one is restored before the result is tested, which covers a failed read
    // too.
    const std::shared_ptr<Platform::RenderTexture> active = Platform::RenderTexture::GetActive();
    Platform::RenderTexture::SetActive(target);
    const bool read = picture.ReadPixels(
        {0, 0, static_cast<float>(m_imageWidth), static_cast<float>(m_imageHeight)}, 0, 0, false);
    Platform::RenderTexture::SetActive(active);
    // A failed read yields an empty vector, so one test catches both a failed read and a failed
    // encoding.
    const std::vector<uint8_t> png = read ? picture.EncodeToPNG() : std::vector<uint8_t>{};
    if (png.empty()) {
        Platform::Log::Error(K_TAG, "the portrait could not be read back; nothing written");
        return std::nullopt;
    }
    const std::filesystem::path folder = Platform::DataFolder::Get() / "Resources" / "Portraits";
    std::error_code error;
    // The error_code overload does not throw; a folder that could not be made shows up as a failed
    // write below.
    std::filesystem::create_directories(folder, error);
    // Named after the last node played, so node 12 gives enemy_portrait_12.png and another picture
    // for that node goes to the same path.
    const std::filesystem::path file =
        folder / ("enemy_portrait_" + std::to_string(GameState::GetLastNodePlayed()) + ".png");
    if (!Platform::Files::WriteAtomically(
            file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
        return std::nullopt;
    Platform::Log::Info(K_TAG, "portrait written to " + file.string());
    return file;
}

}  // namespace Korvane
