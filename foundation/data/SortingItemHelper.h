#pragma once
// The sort key of one owned item in CharacterData::SortedInventoryList. It
// takes the name and rarity from the item's own definition, so a forged item
// sorts by its own name and rarity.

#include <string>

#include "foundation/data/ItemEnums.h"

namespace Korvane {

class SortingItemHelper {
public:
    std::string MongoId;
    int ItemExcelId = 0;
    int ItemDefinitionExcelId = 0;
    EItemRarityType Rarity{};
    int EnhanceLevel = -1;
    int FusionLevel = -1;
    std::string NameLiteral;
};

}  // namespace Korvane
