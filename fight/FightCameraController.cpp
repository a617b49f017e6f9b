/*
 * Keeps a fight camera behind one fighter and aimed towards its opponent. While enabled, a routine
 * runs StepUpdate after each physics step: it blends a near and a far offset by the distance
 * between the fighters, lags behind the resulting spot, aims, moves in front of walls and adds a
 * roll. The offsets come from the screen's aspect ratio through ComputeOffsets, and
 * SetNewCharacter has to supply the helper transform before StepUpdate can place anything. Shake
 * moves the same transform between steps, and StepUpdate reads that position back as its starting
 * point.
 */
#include "fight/FightCameraController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/TimeController.h"
#include "foundation/sound/MenuAudioListener.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"

namespace Korvane {
namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// Gives 0 at K_ASPECT_4_3 or narrower and 1 once the screen is wider by K_ASPECT_RANGE. A height
// of zero or less counts as wide, which avoids the division.
float FightCameraController::AspectBlend(int width, int height) {
    if (height <= 0)
        return 1.0f;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return Clamp01((aspect - K_ASPECT_4_3) / K_ASPECT_RANGE);
}

void FightCameraController::Awake() {
    currentTransform = &GetTransform();
    if (auto listener = MenuAudioListener::GetAudioListener())
        listener->SetEnabled(false);
    currentCamera = GetGameObject().GetComponent<Platform::Camera>();
}

void FightCameraController::Start() {
    if (FightCharacter* fighter = character.Get())
        SetNewCharacter(*fighter);
    ComputeOffsets();
}

// Overwrites nearOffset and farOffset of each state, so lasting changes belong in the 4_3 and 16_9
// pairs. The screen size is read only here; a later resize needs another call.
void FightCameraController::ComputeOffsets() {
    const float f =
        AspectBlend(Platform::Application::ScreenWidth(), Platform::Application::ScreenHeight());
    for (StateData& state : m_statesData) {
        state.nearOffset = state.nearOffset4_3 + f * (state.nearOffset16_9 - state.nearOffset4_3);
        state.farOffset = state.farOffset4_3 + f * (state.farOffset16_9 - state.farOffset4_3);
    }
}

void FightCameraController::OnEnable() {
    m_follow = StartRoutine(FollowAfterPhysics());
}

void FightCameraController::OnDisable() {
    m_follow.Stop();
}

Platform::Routine FightCameraController::FollowAfterPhysics() {
    while (true) {
        // Waiting comes first, so the fighters have already moved in this physics step when the
        // camera reads them.
        co_await Platform::WaitForFixedUpdate{};
        StepUpdate(GetCurrentStateInertia(), Platform::Time::FixedDeltaTime());
    }
}

void FightCameraController::SetNewCharacter(FightCharacter& fighter) {
    character = Platform::Ref<FightCharacter>(fighter);
    isEnemyCharacter = fighter.m_characterIndex == 1;
    characterTransform = &fighter.GetTransform();
    // The helper is created once, then reparented for later fighters. At local zero it shares the
    // fighter's origin, so turning it to the target gives the axes in which the camera offset is
    // measured.
    if (!cameraDummy) {
        cameraDummy = Platform::GameObject::Create("CameraDummy" + GetGameObject().GetName());
    }
    characterToHelperTransform = &cameraDummy->GetTransform();
    characterToHelperTransform->SetParent(characterTransform, false);
    characterToHelperTransform->SetLocalPosition(glm::vec3(0.0f));
    // Zero inertia makes the camera jump to the new fighter instead of gliding over from the old
    // one.
    StepUpdate(0.0f, Platform::Time::FixedDeltaTime());
}

float FightCameraController::GetCurrentStateInertia() const {
    if (m_currentState < 0 || m_currentState >= static_cast<int>(m_statesData.size()))
        return 0.0f;
    return m_statesData[static_cast<size_t>(m_currentState)].inertia;
}

// Writes into the state's own data, so the value remains when that state is entered again. An
// index out of range is ignored.
void FightCameraController::SetCurrentStateInertia(float inertia) {
    if (m_currentState < 0 || m_currentState >= static_cast<int>(m_statesData.size()))
        return;
    m_statesData[static_cast<size_t>(m_currentState)].inertia = inertia;
}

void FightCameraController::SetLookUpTexture(const std::string& textureKey) {
    if (auto* grading = GetGameObject().GetComponent<Platform::ColorGrading>().Get())
        grading->lookUpTexture = textureKey;
}

void FightCameraController::StepUpdate(float inertia, float stepSeconds) {
    FightCharacter* fighter = character.Get();
    FightCharacter* enemy = fighter ? fighter->m_enemy.Get() : nullptr;

    // Dodge hold: the direction before the dodge, faded out after it.
    const FightCharacterController* controller =
        fighter ? fighter->GetGameObject().GetComponent<FightCharacterController>().Get() : nullptr;
    const bool dodging = controller && controller->IsInDodge();
    // The direction is captured only while the weight is below 1, so it stays frozen for the rest
    // of the dodge. A new dodge during the fade captures it afresh.
    if (dodging && maintainRelativePosAndOrientation < 1.0f) {
        maintainRelativePosAndOrientation = 1.0f;
        if (enemy)
            offsetToMaintainRelativePosAndOrientation =
                enemy->GetTransform().GetPosition() - fighter->GetTransform().GetPosition();
        maintainRelativePosAndOrientationDeactivation = false;
    } else if (!dodging && maintainRelativePosAndOrientation == 1.0f) {
        maintainRelativePosAndOrientationDeactivation = true;
    }
    // At a speed of 2 and a step of 0.02 s the weight drops 0.04 per step, about 25 steps in all.
    // This runs before the early return, so the fade continues even when the camera can't be
    // placed.
    if (maintainRelativePosAndOrientationDeactivation) {
        maintainRelativePosAndOrientation -=
            maintainRelativePosAndOrientationDeactivationSpeed * Platform::Time::FixedDeltaTime();
        if (maintainRelativePosAndOrientation <= 0.0f) {
            maintainRelativePosAndOrientation = 0.0f;
            maintainRelativePosAndOrientationDeactivation = false;
        }
    }

    if (m_currentState < 0 || m_currentState >= static_cast<int>(m_statesData.size()) || !fighter ||
        !characterToHelperTransform)
        return;
    const StateData& state = m_statesData[static_cast<size_t>(m_currentState)];
    Platform::Transform& camera = GetTransform();
    const glm::vec3 fighterPos = fighter->GetTransform().GetPosition();
    // Without an opponent the near offset is taken in the fighter's own axes, with no lag, aiming,
    // wall check or roll.
    if (!enemy) {
        camera.SetPosition(fighterPos +
                           fighter->GetTransform().TransformDirection(state.nearOffset));
        return;
    }

    const float m = maintainRelativePosAndOrientation;
    glm::vec3 target = enemy->GetTransform().GetPosition();
    // At full weight the target travels with the fighter and ignores the enemy's movement; as the
    // weight fades it slides back to the enemy.
    if (m > 0.0f)
        target = (1.0f - m) * target + m * (fighterPos + offsetToMaintainRelativePosAndOrientation);
    characterToHelperTransform->LookAt(target);

    const glm::vec3 v = target - fighterPos;
    const float d = glm::length(v);
    // With near 2 and far 6, a distance of 3 gives 0.25. If far isn't above near, this becomes a
    // plain switch at far and avoids dividing by zero.
    const float k = far > near ? Clamp01((d - near) / (far - near)) : (d >= far ? 1.0f : 0.0f);
    glm::vec3 offset = state.nearOffset + k * (state.farOffset - state.nearOffset);
    if (isEnemyCharacter && flipXForEnemy)
        offset.x = -offset.x;

    const glm::vec3 before = camera.GetPosition();
    const glm::vec3 desired = fighterPos + characterToHelperTransform->TransformDirection(offset);
    // Inertia is the share of the old position that is kept: at 0.9, a gap of 1 unit shrinks to
    // 0.9. The gap is then capped at inertiaMaxDistance, so a fast fighter can't leave the camera
    // behind.
    glm::vec3 placed = (1.0f - inertia) * desired + inertia * before;
    const glm::vec3 lag = placed - desired;
    const float lagLength = glm::length(lag);
    if (lagLength >= state.inertiaMaxDistance && lagLength > 0.0f)
        placed = desired + state.inertiaMaxDistance * (lag / lagLength);
    camera.SetPosition(placed);

    // Fractions of the way from fighter to target: 0 aims at the fighter, 1 at the target. With
    // 0.5 near, 0.7 far and k at 0.25, the aim is at 0.55.
    const float p = state.percentageOfVectorToLookAtNear;
    const float q = state.percentageOfVectorToLookAtFar;
    const glm::vec3 look =
        fighterPos + (p + k * (q - p)) * v + glm::vec3(0.0f, state.enemyLookAtHeightOffset, 0.0f);
    camera.LookAt(look);

    // Kept in front of walls between the look point and the camera.
    const glm::vec3 back = camera.GetPosition() - look;
    const float backLength = glm::length(back);
    // The camera moves along its own line of sight, so the rotation set above stays correct. A
    // zero mask turns the check off.
    if (wallsMask != 0 && backLength > 0.0f) {
        Platform::RaycastHit hit;
        if (Platform::Physics::Raycast(look, back / backLength, backLength, wallsMask, hit))
            camera.SetPosition(hit.point);
    }

    // A slight roll that grows with the camera's speed.
    const float speed =
        stepSeconds > 0.0f ? glm::length(before - camera.GetPosition()) / stepSeconds : 0.0f;
    // Speeds of 1 and 5 as limits turn a speed of 2 into 0.25. Limits that aren't in ascending
    // order leave the full roll amplitude.
    float e = 1.0f;
    if (speedForMinRoll < speedForMaxRoll)
        e = (std::clamp(speed, speedForMinRoll, speedForMaxRoll) - speedForMinRoll) /
            (speedForMaxRoll - speedForMinRoll);
    const float amplitude = minRollAmplitude * (1.0f - e) + e * maxRollAmplitude;
    const float roll =
        amplitude *
        std::sin(static_cast<float>(Platform::Time::TimeSinceLevelLoad()) * rollFrequency);
    // LookAt has rebuilt the rotation in this same step, so the roll doesn't add up over time.
    camera.Rotate(glm::vec3(0.0f, 0.0f, roll));
}

// Jitters the camera once per frame until duration has passed or the combat ends. The shifts
// aren't undone here; with inertia below 1, StepUpdate draws the camera back. Paused frames
// neither shake nor use up time.
Platform::Routine FightCameraController::Shake() {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        const CombatController* fight = CombatController::GetInstance();
        if (fight && fight->m_isCombatEnded)
            co_return;
        if (!TimeController::IsPaused()) {
            elapsed += Platform::Time::DeltaTime();
            // Full strength for the first three quarters, then a linear drop to zero: with a
            // duration of 2, at 1.75 s half the magnitude is left.
            const float strength =
                duration > 0.0f ? (1.0f - Clamp01(4.0f * elapsed / duration - 3.0f)) * magnitude
                                : 0;
            const float u = Platform::Random::Range(0.0f, 1.0f);
            const float w = Platform::Random::Range(0.0f, 1.0f);
            GetTransform().Translate(
                glm::vec3((2.0f * u - 1.0f) * strength, (2.0f * w - 1.0f) * strength, 0.0f));
        }
        co_await Platform::NextFrame{};
    }
}

}  // namespace Korvane
