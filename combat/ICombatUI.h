#pragma once
// The fight HUD as the fight engine calls it. The HUD implements it and
// registers itself while it lives (set when it wakes, cleared when it goes);
// callers test for presence, since the HUD exists only in the fight scene.

#include "combat/ICombatPlayerInfoUI.h"

namespace Korvane {

class ICombatUI {
public:
    // The registered instance, or null.
    static ICombatUI* GetInstance() { return s_instance; }
    static void SetInstance(ICombatUI* instance) { s_instance = instance; }

    // The panel of the player (index 0) or of the opponent (any other index); may be null.
    virtual ICombatPlayerInfoUI* GetPlayerInfo(int characterIndex) = 0;

protected:
    ~ICombatUI() = default;

private:
    static inline ICombatUI* s_instance = nullptr;
};

}  // namespace Korvane
