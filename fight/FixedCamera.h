#pragma once
// The camera of a fight's end: at a fixed height beside the fighters,
// looking at one of them (the loser). It hangs from a wrapper object on the
// other fighter's look-at point, turned toward the watched one.

#include <glm/vec3.hpp>

#include "combat/IFixedCamera.h"
#include "fight/BaseCamera.h"

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Korvane {

class FixedCamera : public IFixedCamera, public BaseCamera {
public:
    Platform::Transform* transformToLookAtPlayer = nullptr;
    Platform::Transform* transformToLookAtEnemy = nullptr;
    bool lookAtPlayer = false;
    float fixedHeight = 1.5f;
    glm::vec3 enemyPerpendicularVectorXZ{2.0f, 0.0f, -1.5f};
    glm::vec3 playerPerpendicularVectorXZ{2.0f, 0.0f, -1.5f};

    void SetPositionAndLookAtForCharacter(bool isPlayer, bool updateFightersPositions) override;

protected:
    void Awake() override;
    void Update() override;

private:
    bool m_placed = false;
};

}  // namespace Korvane
