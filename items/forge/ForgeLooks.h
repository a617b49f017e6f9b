#pragma once
// The base looks the forge offers under the chosen object filter: the
// catalogue's definitions minus the forge-made ones, kept by armour slot or
// weapon kind.

#include <memory>
#include <vector>

namespace Korvane {

class ItemDef;

struct ForgeLooks {
    // armorFilter / weaponFilter hold an EInventoryArmorFilter /
    // EInventoryWeaponFilter value, -1 for none; forgedAbove is the first
    // definition id that is forge-made minus one.
    static std::vector<std::shared_ptr<ItemDef>> Matching(bool isArmorFilter, int armorFilter,
                                                          int weaponFilter, int forgedAbove);
};

}  // namespace Korvane
