// The fight controller's special-attack cameras, and each frame's check
// that switches off those a finished special attack left on (after the back
// key's pause).

#include "combat/CombatController.h"
#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "combat/ICameraSequencer.h"
#include "combat/IFightCameraController.h"
#include "combat/SkillNames.h"
#include "foundation/data/GlobalInfo.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SetShown.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"

namespace Korvane {
namespace {

// Every loop over the special-attack cameras runs through this list. The tremor is in it although
// it has no camera: ActionCameraOf gives null for it, so each user of the list must accept a null
// camera.
constexpr ESkillName K_ALL_SKILLS[] = {
    ESkillName::TREMOR,          ESkillName::DEVASTATING_ATTACK,
    ESkillName::INTERCEPT,       ESkillName::DEMORALIZING_HOWL,
    ESkillName::BLEEDING_STRIKE, ESkillName::BLIND_RAGE,
    ESkillName::HEMORRHAGE,
};

IFightCameraController* CameraControllerOf(Platform::GameObject* camera) {
    return camera ? camera->GetComponent<IFightCameraController>().Get() : nullptr;
}

}  // namespace

// ---- Each frame

void CombatController::Update() {
    // The back key pauses only once the intro is over, since EntryEnded sets m_skippedEntry, and
    // while no message box is open. The fight camera must be showing as well, so a press during a
    // special attack's own camera does nothing.
    if (Platform::Input::GetKeyDown(Platform::EKeyCode::ESCAPE) &&
        !MessageBox::s_isMessageBoxActive && m_skippedEntry) {
        const GlobalInfo& info = GlobalInfo::GetInstance();
        const Platform::GameObject* camera = m_combatCamera.Get();
        if (!info.IsTutorialInProcess && !info.IsTutorialControlOpen && !info.BlockBack && camera &&
            camera->ActiveInHierarchy())
            TogglePauseCombat();
    }

    // A running special attack still needs its camera, so the sweep below waits until neither
    // fighter is performing one.
    if (CombatSpecialAttackInUse())
        return;
    // The sweep runs only when a camera was really left on. Switching an action camera off also
    // shows the fight camera, so an unconditional sweep would bring it up in every frame, over the
    // intro and the end cameras too.
    bool anyActive = false;
    for (ESkillName skill : K_ALL_SKILLS) {
        const Platform::GameObject* camera = ActionCameraOf(skill);
        if (camera && camera->ActiveSelf())
            anyActive = true;
    }
    if (!anyActive)
        return;
    // Both fighters are passed because ToggleActionCamera also clears marks kept on the fighter.
    // For the cameras the second pass changes nothing.
    for (FightCharacter* fighter : {m_player.Get(), m_enemy.Get()}) {
        if (!fighter)
            continue;
        for (ESkillName skill : K_ALL_SKILLS) ToggleActionCamera(skill, *fighter, false, 0);
    }
}

// ---- Special-attack cameras

Platform::GameObject* CombatController::ActionCameraOf(ESkillName skill) const {
    switch (skill) {
        case ESkillName::DEVASTATING_ATTACK:
            return m_devastatingAttackCamera.Get();
        case ESkillName::INTERCEPT:
            return m_interceptCamera.Get();
        case ESkillName::DEMORALIZING_HOWL:
            return m_demoralizingHowlCamera.Get();
        case ESkillName::BLEEDING_STRIKE:
            return m_bleedingStrikeCamera.Get();
        case ESkillName::BLIND_RAGE:
            return m_blindRageCamera.Get();
        case ESkillName::HEMORRHAGE:
            return m_hemorrhageCamera.Get();
        default:
            return nullptr;
    }
}

void CombatController::ToggleActionCamera(ESkillName skill, FightCharacter& fighter, bool active,
                                          float waitTime) {
    if (skill == ESkillName::TREMOR)
        return;
    // The failed marks are cleared on switching on and on switching off, and before the camera is
    // looked up, so a scene without that camera still resets them.
    if (auto controller = fighter.GetComponent<FightCharacterController>()) {
        if (skill == ESkillName::BLEEDING_STRIKE)
            controller->m_bleedingStrikeFailed = false;
        if (skill == ESkillName::HEMORRHAGE)
            controller->m_hemorrhageFailed = false;
    }
    Platform::GameObject* camera = ActionCameraOf(skill);
    if (!camera)
        return;
    // The camera gets its fighter now, not after the wait, so it already follows the right one
    // when it comes on.
    if (active) {
        if (auto* follow = CameraControllerOf(camera))
            follow->SetNewCharacter(fighter);
    }
    // A wait of 0 or less takes effect within this call. A longer one runs as a routine and the
    // caller goes on at once.
    if (waitTime > 0)
        StartRoutine(
            SwitchActionCamera(Platform::Ref<Platform::GameObject>(*camera), active, waitTime));
    else
        ApplyActionCamera(camera, active);
}

// The camera travels as a Ref and is read again after the wait; ApplyActionCamera ignores it if it
// is null by then.
Platform::Routine CombatController::SwitchActionCamera(Platform::Ref<Platform::GameObject> camera,
                                                       bool active, float waitTime) {
    co_await Platform::WaitForSeconds(waitTime);
    ApplyActionCamera(camera.Get(), active);
}

void CombatController::ApplyActionCamera(Platform::GameObject* camera, bool active) {
    if (!camera)
        return;
    // The fight camera and the action camera change places, so one shows while the other is off.
    // With action cameras unavailable only switching off is carried out, and the fight camera is
    // left as it is.
    if (m_actionCamerAvailable) {
        SetShown(m_combatCamera, !active);
        camera->SetActive(active);
    } else if (!active) {
        camera->SetActive(false);
    }
}

// Calls go in pairs: raising saves the current inertia in m_oldInertia and restoring writes it
// back. A second raise before the restore would save the raised value as the old one.
void CombatController::SetCameraInertiaEffect(FightCharacter& fighter, bool high) {
    auto* camera = CameraControllerOf(m_interceptCamera.Get());
    if (!camera)
        return;
    if (high) {
        m_oldInertia = camera->GetCurrentStateInertia();
        camera->SetCurrentStateInertia(fighter.m_interceptInertia);
    } else {
        camera->SetCurrentStateInertia(m_oldInertia);
    }
}

void CombatController::SwitchAllCamerasOff() {
    for (auto& camera : m_cameras) SetShown(camera, false);
}

// Counts objects active in the hierarchy: the fight camera, the intro sequencer and the
// special-attack cameras. The end cameras are not part of the count.
int CombatController::GetActiveCameraCount() const {
    int count = 0;
    auto active = [&](const Platform::GameObject* object) {
        if (object && object->ActiveInHierarchy())
            ++count;
    };
    active(m_combatCamera.Get());
    if (const ICameraSequencer* sequencer = m_introSequencer.Get())
        active(&sequencer->GetGameObject());
    for (ESkillName skill : K_ALL_SKILLS) active(ActionCameraOf(skill));
    return count;
}

}  // namespace Korvane
