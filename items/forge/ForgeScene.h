#pragma once
// The forge as the menu scene lays it out, put in place by the scene's
// builder after the item screens: the forge's canvas (filters, base looks,
// rarity, critical-chance and effect rows, the name, the preview, the totals
// and the forge button), its confirmation box, the hammering game on a
// canvas above, and the row templates; the shop's forge shortcut opens it.
//
//   "ShopCanvas/Forge/ForgeButton"                  opens the forge (the shop
//                                                   shows it from level 15,
//                                                   no cool-down running)
//   "Forge/Main/Filters/HEAD" (TORSO, HANDS, LEGS, DAGGERS, SHIELDS,
//        ONE_HANDED, TWO_HANDED)                    filter the looks
//   "Forge/Main/Looks/Look1000"                     a base look (by excel id)
//   "Forge/Main/Rarities/Rarity3"                   a rarity row (by number)
//   "Forge/Main/CritChances/Crit5", "Forge/Main/Effects/Effect2"
//   "Forge/Main/NameInput"                          the name
//   "Forge/Main/ForgeButton" ("ForgeButtonGreyed")  forge (asks first:
//   "ForgeConfirmBox/Panel/YesButton")
//   "Forge/Main/Preview/Name", ".../Attack", "Forge/Main/RunesTotal", ...
//   "Forge/BackButton"                              leaves the forge
//   "ForgeMinigame/Game/TapButton"                  a hammer blow
//   "ForgeMinigame/Game/Name", "ForgeMinigame/Game/Results/Result0".."7"
//   "ForgeMinigame/Game/GoBackButton"               back to the forge

#include "platform/core/Object.h"

namespace Korvane {

class ForgeManager;

class ForgeScene {
public:
    static constexpr const char* K_LOOK_BUTTON = "Forge/LookButton";
    static constexpr const char* K_CRIT_CHANCE_ROW = "Forge/CritChanceRow";
    static constexpr const char* K_EFFECT_ROW = "Forge/EffectRow";
    static constexpr const char* K_ANIMATOR = "Animators/Items/Forge";
    static constexpr int K_RARITY_ROWS = 6;

    // Registers the three row templates (again: replaces them).
    static void RegisterTemplates();
    // The forge page (its canvas "Forge" stays closed until opened).
    static Platform::Ref<ForgeManager> Build();
};

}  // namespace Korvane
