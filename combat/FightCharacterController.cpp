#include "combat/FightCharacterController.h"

namespace Korvane {
namespace {

const char* Bool(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void FightCharacterController::BreakCover() {
    m_coverBroken = true;
    m_canBeOnCoverAgain = false;
    m_recordedCalls.push_back("BreakCover");
}

void FightCharacterController::SetInjured(bool value) {
    m_persistentInputInjured = value;
    m_recordedCalls.push_back(std::string("SetInjured(") + Bool(value) + ")");
}

void FightCharacterController::SetInjured(bool value, glm::vec3 damageDirection,
                                          Platform::Collider* injuredCollider) {
    m_persistentInputInjured = value;
    if (value) {
        m_lastInjuredDirection = damageDirection;
        m_lastInjuredCollider = injuredCollider;
    }
    m_recordedCalls.push_back(std::string("SetInjured(") + Bool(value) + ", direction)");
}

void FightCharacterController::SetAttackRejected(bool value, int rejectedAttackSide) {
    m_persistentInputAttackRejected = value;
    m_rejectedAttackSide = rejectedAttackSide;
    m_recordedCalls.push_back(std::string("SetAttackRejected(") + Bool(value) + ", " +
                              std::to_string(rejectedAttackSide) + ")");
}

}  // namespace Korvane
