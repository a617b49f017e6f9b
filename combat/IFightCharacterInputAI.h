#pragma once
// A fighter's AI input as the fight controller calls it: the AI component
// derives from this, on the fighter's object, and the controller tests for
// presence before the call.

#include "platform/core/Component.h"

namespace Korvane {

class IFightCharacterInputAI : public Platform::Component {
public:
    // Strike back now: the player's blows reached the counter-attack threshold.
    virtual void ForceCounterAttack() = 0;
};

}  // namespace Korvane
