#pragma once
// Whether a fight controller exists and its fight is running, readable below
// the fight: the waiting overlay ignores show requests meanwhile. The fight
// controller sets it when its fight starts and clears it when the fight ends
// or the controller goes.

namespace Korvane {

class CombatStatus {
public:
    static bool IsCombatActive() { return s_isCombatActive; }
    static void SetCombatActive(bool active) { s_isCombatActive = active; }

private:
    static inline bool s_isCombatActive = false;
};

}  // namespace Korvane
