#pragma once
// The player's input: thumbs on the fight scene's touch controls, or a game
// pad. Gestures read in one frame are acted on in the next: each frame first
// reports and sends what it stored, then reads anew. A press held more than
// half a second makes the release a heavy blow.
//
// The same component drives the menu model: with no fight active it reads
// nothing and sends zero input each frame.

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "combat/IFightCharacterInputAI.h"
#include "platform/core/Event.h"

namespace Korvane {

class TouchInput;

enum class ETouchOrPad : int { TOUCH = 0, PAD = 1, PAD2 = 2 };

class FightCharacterInputUser : public IFightCharacterInputUser {
public:
    // A press pending longer than this is a heavy blow.
    static constexpr float K_HEAVY_ATTACK_SECONDS = 0.5f;
    // A pad dodge with a smaller squared stick goes backwards.
    static constexpr float K_PAD_DODGE_MIN_SQR = 0.1f;
    static constexpr float K_OFF_AXIS = -0.1f;

    bool m_tapDown = false;
    bool m_lastAttackIsHeavy = false;
    bool m_releaseAttack = false;
    glm::vec2 m_attackMovement{0.0f};
    bool m_dodge = false;
    float m_dodgeYaw = 0;
    bool m_cover = false;
    ETouchOrPad touchOrPad = ETouchOrPad::TOUCH;
    Platform::Ref<TouchInput> touchInput;
    float lastAttackTapDownTime = -1;
    bool lastAttackIsHeavy = false;
    glm::vec2 lastAttackDirection{0.0f};
    bool enableMovement = true;
    // Raised when a dodge gesture is acted on.
    Platform::Event<> OnDodgeDone;

    void EnableMovement(bool value) { enableMovement = value; }
    std::string AppendP2IfNeeded(std::string_view name) const;

    // The action a dodge of this yaw reports; IDLE for none.
    static CharacterInputAction DodgeActionOfYaw(float yaw);
    // A direction lying exactly on an axis moved off it.
    static glm::vec2 MoveOffAxis(glm::vec2 direction);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Act();
    void ReadGestures();
    void SetDodge(glm::vec3 direction);
    float Now() const;
};

}  // namespace Korvane
