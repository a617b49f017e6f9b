/*
 * Places the camera off one fighter's look-at point, aims it at the other, and repeats this each
 * frame once a first placement has succeeded. A wrapper object gives the offset its direction, and
 * lookAtPlayer remembers which side Update must ask for again.
 */
#include "fight/FixedCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Korvane {

void FixedCamera::Awake() {
    currentTransform = &GetTransform();
}

void FixedCamera::SetPositionAndLookAtForCharacter(bool isPlayer,
                                                   bool /*updateFightersPositions*/) {
    // Covers a call that comes before Awake.
    if (!currentTransform)
        currentTransform = &GetTransform();
    lookAtPlayer = isPlayer;
    Platform::Transform* watched = isPlayer ? transformToLookAtPlayer : transformToLookAtEnemy;
    Platform::Transform* other = isPlayer ? transformToLookAtEnemy : transformToLookAtPlayer;
    if (!watched || !other)
        return;
    const std::string wrapperName = GetGameObject().GetName() + "Wrapper";
    Platform::Transform* parent = currentTransform->GetParent();
    // The wrapper is recognised by its name, so repeated calls from Update reuse it instead of
    // creating one per frame.
    if (!parent || parent->GetGameObject().GetName() != wrapperName) {
        auto wrapper = Platform::GameObject::Create(wrapperName);
        wrapper->GetTransform().SetParent(other, false);
        wrapper->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        currentTransform->SetParent(&wrapper->GetTransform(), false);
        parent = &wrapper->GetTransform();
    }
    // The wrapper turns first because the offset is local to it: its z runs along the line between
    // the fighters and its x across it.
    parent->LookAt(watched->GetPosition());
    currentTransform->SetLocalPosition(isPlayer ? enemyPerpendicularVectorXZ
                                                : playerPerpendicularVectorXZ);
    glm::vec3 position = currentTransform->GetPosition();
    // The height is fixed in world space after the offset, which changes the angle to the target,
    // so the aim is taken last.
    position.y = fixedHeight;
    currentTransform->SetPosition(position);
    currentTransform->LookAt(watched->GetPosition());
    m_placed = true;
}

void FixedCamera::Update() {
    if (m_placed)
        SetPositionAndLookAtForCharacter(lookAtPlayer, true);
}

}  // namespace Korvane
