#pragma once
// The fight HUD as the fight engine calls it. The HUD implements it and
// registers itself while it lives (set when it wakes, cleared when it goes);
// callers test for presence, since the HUD exists only in the fight scene.
// Calls a HUD does not override do nothing.

#include "combat/ICombatPlayerInfoUI.h"
#include "platform/core/Task.h"

namespace Korvane {

class FightCharacter;
class TalentTree;

class ICombatUI {
public:
    // The registered instance, or null.
    static ICombatUI* GetInstance() { return s_instance; }
    static void SetInstance(ICombatUI* instance) { s_instance = instance; }

    // The panel of the player (index 0) or of the opponent (any other index); may be null.
    virtual ICombatPlayerInfoUI* GetPlayerInfo(int characterIndex) = 0;

    // The fight canvas on or off.
    virtual void SetCombatCanvasEnabled(bool /*enabled*/) {}
    // The start banner on or off.
    virtual void ShowStartBanner(bool /*show*/) {}
    // Start banner hidden, fight canvas faded in over blendTime seconds.
    virtual void InitializeForCombat(float /*blendTime*/) {}
    // One button per special attack of the player's class, each bound to
    // the fighter's special attack of that name (or locked); completes when
    // they exist.
    virtual Platform::Task<void> CreateSkillButtons(FightCharacter& /*fighter*/,
                                                    FightCharacter& /*opponent*/) {
        co_return;
    }
    // Empties the talents' SkillButtons and hides the buttons.
    virtual void ClearSkillButtons(TalentTree& /*talents*/) {}
    // Results screen on; it reports the fight to the server where the rules say so.
    virtual void EndCombat(bool /*playerWins*/, bool /*leftTheFight*/) {}
    // Game seconds between the winner camera and the results.
    virtual float CombatEndWaitTime() const { return 0; }
    // The results screen's main-menu button.
    virtual void SetMainMenuButtonInteractable(bool /*interactable*/) {}

protected:
    ~ICombatUI() = default;

private:
    static inline ICombatUI* s_instance = nullptr;
};

}  // namespace Korvane
