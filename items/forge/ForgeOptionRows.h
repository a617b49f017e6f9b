#pragma once
// The forge's option rows, filled from the forge data: the fixed rarity
// rows, and the critical-chance and effect rows made from their templates
// (one per option, reused; rows beyond the options are hidden). Each row's
// toggle chooses its option on the forge.

namespace Korvane {

class ForgeManager;

struct ForgeOptionRows {
    static void HookRarities(ForgeManager& forge);
    static void MakeCritChances(ForgeManager& forge);
    static void MakeEffects(ForgeManager& forge);
};

}  // namespace Korvane
