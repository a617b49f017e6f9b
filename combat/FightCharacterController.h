#pragma once
// A fighter's motion and animator driver, on the fighter's object.
//
// For now the cover and last-attack state the damage rules read and the
// reactions they ask for (injured, rejected attack, broken cover), stored
// and recorded; the motion, the animator parameters and the state
// behaviours come with the animator driver.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "combat/EAttackType.h"
#include "platform/core/Component.h"

namespace Platform {
class Collider;
}

namespace Korvane {

class FightCharacterController : public Platform::Component {
public:
    bool m_cover = false;
    bool m_coverBroken = false;
    bool m_canBeOnCoverAgain = true;
    // The attack state most recently entered.
    EAttackType m_lastAttackDirection = EAttackType::CENTER;
    bool m_lastAttackBreakCover = false;

    bool m_persistentInputInjured = false;
    bool m_persistentInputAttackRejected = false;
    int m_rejectedAttackSide = 0;
    glm::vec3 m_lastInjuredDirection{0.0f};
    Platform::Collider* m_lastInjuredCollider = nullptr;

    bool IsInCover() const { return m_cover; }
    EAttackType GetLastAttackDirection() const { return m_lastAttackDirection; }
    bool GetLastAttackBreakCover() const { return m_lastAttackBreakCover; }

    // A blow broke the cover: it cannot be raised again until pressed anew.
    void BreakCover();
    // The injured input only.
    void SetInjured(bool value);
    // The injured reaction from a direction; the collider may be null.
    void SetInjured(bool value, glm::vec3 damageDirection, Platform::Collider* injuredCollider);
    void SetAttackRejected(bool value, int rejectedAttackSide);

    // Calls made on the parts still to come, in order.
    std::vector<std::string> m_recordedCalls;
};

}  // namespace Korvane
