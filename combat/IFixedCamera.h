#pragma once
// The fixed camera of the fight's end (the loser camera) as the fight
// controller calls it; the camera object carries a component derived from this.

#include "platform/core/Component.h"

namespace Korvane {

class IFixedCamera : public Platform::Component {
public:
    // Aims at the player's fighter (isPlayer) or the opponent, re-reading
    // both fighters' places when asked.
    virtual void SetPositionAndLookAtForCharacter(bool isPlayer, bool updateFightersPositions) = 0;
};

}  // namespace Korvane
