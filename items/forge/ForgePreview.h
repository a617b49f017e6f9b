#pragma once
// The forge's preview of the item being designed: the chosen look's picture
// and rim mask, the rarity frame, the stats at the chosen rarity and each
// rarity row's stats for the look.

#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace Korvane {

class ForgeManager;

struct ForgePreview {
    // The rim mask's opacity over the look's picture (the preview and the
    // effect rows).
    static constexpr float K_MASK_ALPHA = 0.5f;

    // Redraws the whole preview; the pictures load after it returns. A
    // refresh whose picture arrives after a newer one began leaves the
    // picture alone.
    static Platform::Task<void> Refresh(Platform::Ref<ForgeManager> self);
    // The four stats of the chosen look at the chosen rarity ("0" while
    // either is missing; unchanged while the look's stats are unknown).
    static void FillStats(ForgeManager& forge);
    // Each rarity row's stats for the chosen look, or "-" where none.
    static void FillRarityRows(ForgeManager& forge);
};

}  // namespace Korvane
