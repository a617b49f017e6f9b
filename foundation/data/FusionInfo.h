#pragma once
// The fuse information of one owned item, fetched when its card asks
// ("s_update_item_fusion_info"): whether it can fuse, with which of the
// player's items, and what the result would be.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/data/ItemEnums.h"

namespace Korvane {

class FusionInfo {
public:
    FusionState State = FusionState::NotReady;
    std::string BestFusionCandidateItemId;
    std::string MaxLevelOfResultItem;
    std::string ResultItemFirstLevelAttack;
    std::string ResultItemFirstLevelDefense;
    std::string ResultItemFirstLevelCriticalChance;
    std::string ResultItemMaxLevelAttack;
    std::string ResultItemMaxLevelDefense;
    std::string ResultItemMaxLevelCriticalChance;
    std::string FusionPrice;

    // Reads "fusion_info". Ready only when the proposed candidate is one of the
    // player's items and "fusion_is_ready" is exactly "1". A missing key it
    // needs stops it there (logged, false); what was read stays.
    bool Fill(const nlohmann::ordered_json& fusionInfo);
};

}  // namespace Korvane
