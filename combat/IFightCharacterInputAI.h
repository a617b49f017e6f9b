#pragma once
// A fighter's inputs as the fight controller switches them: the AI and the
// user input derive from these, on the fighter's object, and the controller
// tests for presence before each call. It gives a fighter its user input or
// its AI by enabling one component and disabling the other.

#include "combat/FightCharacterInput.h"

namespace Korvane {

class CombatData;

class IFightCharacterInputAI : public FightCharacterInput {
public:
    // Strike back now: the player's blows reached the counter-attack threshold.
    virtual void ForceCounterAttack() = 0;
    // The side's AI tuning from its fight data.
    virtual void SetAICombatValues(const CombatData& /*data*/) {}
    void Enable(bool value) { isAIEnabled = value; }

    // The AI decides only while set.
    bool isAIEnabled = false;
};

// A fighter's user input (touch or pad) as the controller switches it.
class IFightCharacterInputUser : public FightCharacterInput {};

}  // namespace Korvane
