/*
 * Translates touch gestures or pad buttons into stored flags, and those into action reports and a
 * Move call to the controller. Act must run before ReadGestures: it uses up the flags of the
 * previous read and clears them before new ones are stored. The time of a press is kept in
 * lastAttackTapDownTime, where -1 means that none is pending, and its age at release separates
 * heavy blows from directed ones.
 */
#include "combat/FightCharacterInputUser.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "combat/FightCharacter.h"
#include "combat/FightCharacterController.h"
#include "foundation/input/TouchInput.h"
#include "foundation/util/MathUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"

namespace Korvane {

namespace Input = Platform::Input;

std::string FightCharacterInputUser::AppendP2IfNeeded(std::string_view name) const {
    std::string out(name);
    if (touchOrPad == ETouchOrPad::PAD2)
        out += "P2";
    return out;
}

CharacterInputAction FightCharacterInputUser::DodgeActionOfYaw(float yaw) {
    // A quarter turn, 1.57, gives DODGE_LEFT; the PI that SetDodge stores for a zero direction
    // exceeds 2.5 and gives DODGE_BACKWARD.
    if (yaw > 2.5f)
        return CharacterInputAction::DODGE_BACKWARD;
    if (yaw > 1.25f && yaw < 2.5f)
        return CharacterInputAction::DODGE_LEFT;
    if (yaw > -2.5f && yaw < -1.25f)
        return CharacterInputAction::DODGE_RIGHT;
    if (yaw > -1.25f && yaw < 1.25f)
        return CharacterInputAction::DODGE_FORWARD;
    return CharacterInputAction::IDLE;
}

glm::vec2 FightCharacterInputUser::MoveOffAxis(glm::vec2 d) {
    // (0, 1) becomes (-0.1, 1) and (1, 0) becomes (1, -0.1), while (0, 0) is left alone so that a
    // centre blow stays one.
    if (d.x == 0 && d.y != 0)
        d.x = K_OFF_AXIS;
    else if (d.x != 0 && d.y == 0)
        d.y = K_OFF_AXIS;
    return d;
}

void FightCharacterInputUser::Awake() {
    FightCharacterInput::Awake();
    touchInput = Platform::FindObjectOfType<TouchInput>();
}

void FightCharacterInputUser::Start() {
    // The scene may have made its touch reader after the fighters.
    if (!touchInput)
        touchInput = Platform::FindObjectOfType<TouchInput>();
}

float FightCharacterInputUser::Now() const {
    return static_cast<float>(Platform::Time::TimeSinceStart());
}

void FightCharacterInputUser::Update() {
    Act();
    if (!IsFightActive())
        return;
    ReadGestures();
}

void FightCharacterInputUser::Act() {
    const bool fightActive = IsFightActive();
    glm::vec2 stick{0.0f};
    if (fightActive && enableMovement) {
        if (touchOrPad == ETouchOrPad::TOUCH && touchInput)
            stick = touchInput->GetLeftJoystick();
        else
            stick = {Input::GetAxis(AppendP2IfNeeded("Horizontal")),
                     Input::GetAxis(AppendP2IfNeeded("Vertical"))};
    }

    const float now = Now();
    // Stamped before the release is judged, so a press and release read in the same frame are 0 s
    // apart and count as a light blow.
    if (m_tapDown)
        lastAttackTapDownTime = now;

    FightCharacterController* controller = fightCharacterController.Get();
    // At most one action is reported per call, with attack before dodge, cover and movement; the
    // Move call below can still carry several flags together.
    if (m_releaseAttack) {
        // A release 0.3 s after the press is light. One after 0.8 s is heavy, whether the time was
        // already reset to -1 by the expiry check below or the difference is measured here.
        const bool heavy =
            lastAttackTapDownTime < 0 || now - lastAttackTapDownTime > K_HEAVY_ATTACK_SECONDS;
        m_lastAttackIsHeavy = heavy;
        lastAttackIsHeavy = heavy;
        lastAttackDirection = heavy ? glm::vec2(0.0f) : m_attackMovement;
        ActionDone(CharacterInputAction::ATTACK, lastAttackDirection);
        lastAttackTapDownTime = -1;
    } else if (m_dodge) {
        OnDodgeDone.Invoke();
        const CharacterInputAction action = DodgeActionOfYaw(m_dodgeYaw);
        if (action != CharacterInputAction::IDLE)
            ActionDone(action, glm::vec2(0.0f));
    } else if (m_cover) {
        ActionDone(CharacterInputAction::COVER, glm::vec2(0.0f));
    } else if (controller && controller->m_shouldMove) {
        ActionDone(controller->m_isForwardMovement ? CharacterInputAction::FORWARD
                                                   : CharacterInputAction::BACKWARD,
                   glm::vec2(0.0f));
    }

    if (lastAttackTapDownTime >= 0 && now - lastAttackTapDownTime > K_HEAVY_ATTACK_SECONDS)
        lastAttackTapDownTime = -1;

    if (controller) {
        const FightCharacter* fighter = fightCharacter.Get();
        // Outside an active fight (intro, end, menu) the model gets zero input.
        const bool able = fightActive && fighter && CanMove(*fighter) && !fighter->IsStunned();
        if (able)
            controller->Move(stick, m_tapDown, m_releaseAttack, m_attackMovement, m_dodge,
                             m_dodgeYaw, m_cover);
        else
            controller->Move(glm::vec2(0.0f), false, false, glm::vec2(0.0f), false, 0, false);
    }

    // Gestures last for one call. With no fight active ReadGestures does not run, so a flag left
    // set would be reported again each frame. m_cover is not reset here because each read assigns
    // it anew.
    m_tapDown = false;
    m_releaseAttack = false;
    m_dodge = false;
    m_dodgeYaw = 0;
}

void FightCharacterInputUser::SetDodge(glm::vec3 direction) {
    m_dodge = true;
    // The roll is requested as soon as the gesture is read, while the report and the Move call
    // wait for Act on the next Update.
    if (FightCharacter* fighter = fightCharacter.Get())
        fighter->RollCharacterIfPossible();
    if (glm::dot(direction, direction) == 0)
        m_dodgeYaw = MathUtils::PI;
    else
        m_dodgeYaw = MathUtils::AngleBetweenVectors(direction, glm::vec3(0.0f, 0.0f, 1.0f),
                                                    MathUtils::E3DAxisDirection::Y);
}

void FightCharacterInputUser::ReadGestures() {
    // Touch mode without a touch reader leaves touch null and pad false, so no gesture is read and
    // m_cover becomes false.
    TouchInput* touch = touchOrPad == ETouchOrPad::TOUCH ? touchInput.Get() : nullptr;
    const bool pad = touchOrPad != ETouchOrPad::TOUCH;
    const std::string fire1 = AppendP2IfNeeded("Fire1");
    const std::string horizontal = AppendP2IfNeeded("Horizontal");
    const std::string vertical = AppendP2IfNeeded("Vertical");

    if (touch)
        m_tapDown = touch->GetTapDown();
    else if (pad)
        m_tapDown = Input::GetButtonDown(fire1);

    if (touch) {
        if (touch->GetTapUp()) {
            m_releaseAttack = true;
            m_attackMovement = glm::vec2(0.0f);
        } else if (touch->GetSlideUp()) {
            const glm::vec3 slide = touch->GetSlideNormalizedVector();
            m_releaseAttack = true;
            m_attackMovement = {slide.x, slide.z};
        }
    } else if (pad && Input::GetButtonUp(fire1)) {
        m_releaseAttack = true;
        m_attackMovement = {Input::GetAxis(horizontal), Input::GetAxis(vertical)};
    }
    if (m_releaseAttack)
        m_attackMovement = MoveOffAxis(m_attackMovement);

    if (touch) {
        if (touch->GetLeftJoystickSlideUp())
            SetDodge(touch->GetLeftJoystickSlideNormalizedVector());
    } else if (pad && Input::GetButtonDown(AppendP2IfNeeded("Fire2"))) {
        glm::vec3 direction{Input::GetAxis(horizontal), 0.0f, Input::GetAxis(vertical)};
        const float sqr = glm::dot(direction, direction);
        // The threshold also keeps the division away from zero. A stick at (0.3, 0) has a square
        // of 0.09 and becomes a zero direction; (0.3, 0.4) has 0.25 and is scaled to (0.6, 0.8).
        direction = sqr < K_PAD_DODGE_MIN_SQR ? glm::vec3(0.0f) : direction / std::sqrt(sqr);
        SetDodge(direction);
    }

    bool cover = false;
    if (touch)
        cover = touch->IsLeftJoystickInDoubleTap();
    else if (pad)
        cover = Input::GetButton(AppendP2IfNeeded("Fire3"));
    const FightCharacter* fighter = fightCharacter.Get();
    // Judged on every read, so cover ends once the gesture stops or the fighter has neither a
    // two-handed weapon nor a shield.
    m_cover = cover && fighter && CanBeCovered(*fighter);
}

}  // namespace Korvane
