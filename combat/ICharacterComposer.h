#pragma once
// The fighter model's composer as the fight engine calls it: the composer
// (the fighter's look) derives its component from this, on the fighter's
// object, and the fighter tests for presence before each call.

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace Korvane {

class FightCharacter;

class ICharacterComposer : public Platform::Component {
public:
    // The blood decal stage for the share of hit points left (0 to 1).
    virtual void SetBloodDecals(float lifeLeft) = 0;
    // World position of the dressed model's head bone.
    virtual glm::vec3 GetHeadBonePosition() const = 0;
    // A hand's held object goes into use (attack or parry) or leaves it.
    virtual void SetPickableObjectInUse(bool rightHand, bool inUse, bool isAttack,
                                        bool isLastBlow) = 0;
    // Lets a hand's held object fall, launched at that world velocity; a
    // composer without held objects ignores it.
    virtual void DropPickableObject(bool /*rightHand*/, glm::vec3 /*launchVelocity*/) {}
    // Writes the emission colour on every worn and naked material of the
    // model (the blind-rage glow); black switches it off.
    virtual void SetEmissionColor(Platform::Color /*colour*/) {}
    // Binds each held object to the fighter for a fight.
    virtual void InitPickableObjects(FightCharacter& /*fighter*/) {}
};

}  // namespace Korvane
