/*
 * Decides whether an item can fuse by passing a series of gates, each of which may end the read
 * early. The player's inventory must be loaded beforehand, since the candidate is looked up in it.
 */
#include "foundation/data/FusionInfo.h"

#include <nlohmann/json.hpp>

#include "foundation/data/CharacterManager.h"
#include "foundation/data/MapReader.h"

namespace Korvane {

bool FusionInfo::Fill(const nlohmann::ordered_json& fusionInfo) {
    MapReader r(fusionInfo, "FusionInfo", "fusion_info");
    // Reset first so that every early return below leaves NotReady, even when this object was
    // Ready from an earlier fill.
    State = FusionState::NotReady;

    std::string maxAchieved;
    if (!r.Text("max_fusion_level_achieved", maxAchieved))
        return false;
    // At the maximum the candidate and result texts are not read and keep their earlier contents.
    if (maxAchieved == "1") {
        State = FusionState::MaxFusionAchieved;
        return true;
    }

    if (!r.Text("other_item_id", BestFusionCandidateItemId))
        return false;
    const auto& inventory = CharacterManager::Player.InventoryDictionary();
    // A candidate the player does not hold is no error: the result is true with State still
    // NotReady.
    if (!inventory.contains(BestFusionCandidateItemId))
        return true;
    std::string ready;
    if (!r.Text("fusion_is_ready", ready))
        return false;
    if (ready != "1")
        return true;

    // Ready only once every result text is there, so a card never offers a
    // fusion without its price.
    if (!r.Text("result_item_max_level", MaxLevelOfResultItem) ||
        !r.Text("result_item_first_level_attack", ResultItemFirstLevelAttack) ||
        !r.Text("result_item_first_level_defense", ResultItemFirstLevelDefense) ||
        !r.Text("result_item_first_level_critical_chance", ResultItemFirstLevelCriticalChance) ||
        !r.Text("result_item_max_level_attack", ResultItemMaxLevelAttack) ||
        !r.Text("result_item_max_level_defense", ResultItemMaxLevelDefense) ||
        !r.Text("result_item_max_level_critical_chance", ResultItemMaxLevelCriticalChance) ||
        !r.Text("fusion_price", FusionPrice))
        return false;
    State = FusionState::Ready;
    return true;
}

}  // namespace Korvane
