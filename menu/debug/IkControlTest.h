#pragma once
// A developer's test component (debug builds only): in each of its
// animator's inverse-kinematics passes it turns the character's look toward
// one object and reaches its right hand to another, or lets both go.

#ifdef KORVANE_DEBUG

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace Korvane {

class IkControlTest : public Platform::Component, public Platform::Anim::IAnimatorIK {
public:
    bool ikActive = false;
    Platform::Ref<Platform::Transform> rightHandObj;
    Platform::Ref<Platform::Transform> lookObj;
    float w1 = 1.0f;  // look-at weight
    float w2 = 1.0f;  // right hand weight

    void OnAnimatorIK(int layerIndex) override;

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::Anim::Animator> animator;
};

}  // namespace Korvane

#endif  // KORVANE_DEBUG
