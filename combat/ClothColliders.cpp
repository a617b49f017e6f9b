/*
 * Gives a cloth the body colliders it should collide with. On start the component finds the
 * fighter on its parent object, filters that fighter's body colliders by the limb flags and hands
 * the result to the cloth on its own object. The lists are built once per call, so a flag changed
 * later needs another FillClothColliders.
 */
#include "combat/ClothColliders.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Cloth.h"

namespace Korvane {

void ClothColliders::Start() {
    // Replaces any fighter set beforehand; without a parent the reference ends up empty and the
    // cloth is left as it was.
    Platform::Transform* parent = GetTransform().GetParent();
    m_fightCharacter = parent ? parent->GetGameObject().GetComponent<FightCharacter>()
                              : Platform::Ref<FightCharacter>{};
    FillClothColliders();
}

bool ClothColliders::IsBodyLimbAllowed(EBodyLimb limb) const {
    switch (limb) {
        case EBodyLimb::HEAD:
            return head;
        case EBodyLimb::BACK:
            return back;
        case EBodyLimb::PELVIS:
            return pelvis;
        case EBodyLimb::LEFT_ARM_UP:
            return leftArmUp;
        case EBodyLimb::LEFT_ARM_DOWN:
            return leftArmDown;
        case EBodyLimb::RIGHT_ARM_UP:
            return rightArmUp;
        case EBodyLimb::RIGHT_ARM_DOWN:
            return rightArmDown;
        case EBodyLimb::LEFT_LEG_UP:
            return leftLegUp;
        case EBodyLimb::LEFT_LEG_DOWN:
            return leftLegDown;
        case EBodyLimb::RIGHT_LEG_UP:
            return rightLegUp;
        case EBodyLimb::RIGHT_LEG_DOWN:
            return rightLegDown;
        case EBodyLimb::ASS:
            return ass;
        case EBodyLimb::LEFT_KNEE:
            return leftKnee;
        case EBodyLimb::RIGHT_KNEE:
            return rightKnee;
    }
    // A limb value not listed above is refused.
    return false;
}

void ClothColliders::FillClothColliders() {
    FightCharacter* fighter = m_fightCharacter.Get();
    if (!fighter)
        return;
    std::vector<Platform::Ref<Platform::Component>> capsules;
    std::vector<Platform::ClothSphereColliderPair> spheres;
    for (const TBodyCollider& entry : fighter->m_bodyColliders) {
        Platform::Collider* collider = entry.collider.Get();
        // Skips entries whose collider is unset or gone.
        if (!collider || !IsBodyLimbAllowed(entry.limb))
            continue;
        // Colliders of other shapes are passed over. Each sphere takes a pair of its own, with the
        // second half left empty.
        if (auto* capsule = dynamic_cast<Platform::CapsuleCollider*>(collider))
            capsules.emplace_back(capsule);
        else if (auto* sphere = dynamic_cast<Platform::SphereCollider*>(collider))
            spheres.push_back({Platform::Ref<Platform::Component>(sphere), {}});
    }
    if (auto cloth = GetComponent<Platform::Cloth>()) {
        // Both lists are set even when empty, so with every flag off the cloth is given no
        // colliders.
        cloth->SetCapsuleColliders(std::move(capsules));
        cloth->SetSphereColliders(std::move(spheres));
    }
}

}  // namespace Korvane
