#pragma once
// On a cloth part: which of the fighter's body colliders its cloth collides
// with, one flag per limb. When it starts it takes the fighter of its parent
// and hands the chosen capsules and spheres to the cloth beside it.

#include "combat/FightCharacter.h"
#include "platform/core/Component.h"

namespace Korvane {

class ClothColliders : public Platform::Component {
public:
    Platform::Ref<FightCharacter> m_fightCharacter;
    bool head = false;
    bool pelvis = false;
    bool back = false;
    bool leftArmUp = false;
    bool leftArmDown = false;
    bool rightArmUp = false;
    bool rightArmDown = false;
    bool leftLegUp = false;
    bool leftLegDown = false;
    bool rightLegUp = false;
    bool rightLegDown = false;
    bool ass = false;
    bool leftKnee = false;
    bool rightKnee = false;

    bool IsBodyLimbAllowed(EBodyLimb limb) const;
    void FillClothColliders();

protected:
    void Start() override;
};

}  // namespace Korvane
