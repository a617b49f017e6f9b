/*
 * Each pass resolves both targets anew, hands their places to the animator and then sets the
 * weights; ikActive switches both targets together.
 */
#ifdef KORVANE_DEBUG

#include "menu/debug/IkControlTest.h"

#include "platform/core/GameObject.h"

namespace Korvane {

using Platform::Anim::EAvatarIKGoal;

void IkControlTest::Awake() {
    animator = GetGameObject().GetComponent<Platform::Anim::Animator>();
}

void IkControlTest::OnAnimatorIK(int /*layerIndex*/) {
    // Tried again here, as Awake may have found no animator yet.
    if (!animator)
        animator = GetGameObject().GetComponent<Platform::Anim::Animator>();
    Platform::Anim::Animator* a = animator.Get();
    if (!a)
        return;
    // A target that is missing (or gone) is let go rather than held at its
    // last place.
    Platform::Transform* look = ikActive ? lookObj.Get() : nullptr;
    if (look)
        a->SetLookAtPosition(look->GetPosition());
    // The weight is set in every pass, with or without a target, so switching ikActive off takes
    // effect in the next one.
    a->SetLookAtWeight(look ? w1 : 0.0f);
    Platform::Transform* hand = ikActive ? rightHandObj.Get() : nullptr;
    if (hand) {
        a->SetIKPosition(EAvatarIKGoal::RIGHT_HAND, hand->GetPosition());
        a->SetIKRotation(EAvatarIKGoal::RIGHT_HAND, hand->GetRotation());
    }
    a->SetIKPositionWeight(EAvatarIKGoal::RIGHT_HAND, hand ? w2 : 0.0f);
    a->SetIKRotationWeight(EAvatarIKGoal::RIGHT_HAND, hand ? w2 : 0.0f);
}

}  // namespace Korvane

#endif  // KORVANE_DEBUG
