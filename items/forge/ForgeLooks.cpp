/*
 * Picks from the item catalogue the definitions that the forge's current filter lets through. One
 * pass over s_items applies either the armour or the weapon filter, as isArmorFilter says; the
 * other filter number is ignored. The result keeps the catalogue's iteration order.
 */
#include "items/forge/ForgeLooks.h"

#include "foundation/data/ItemDef.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "items/InventoryEnums.h"

namespace Korvane {

std::vector<std::shared_ptr<ItemDef>> ForgeLooks::Matching(bool isArmorFilter, int armorFilter,
                                                           int weaponFilter, int forgedAbove) {
    std::vector<std::shared_ptr<ItemDef>> definitions;
    // forgedAbove is the highest excelId still accepted: with 1000, definition 1000 stays and 1001
    // is left out.
    for (const auto& [excelId, def] : ItemDefinitionsDatabase::s_items) {
        // A forge-made definition is no look to forge from.
        if (!def || def->excelId > forgedAbove)
            continue;
        if (isArmorFilter) {
            // A definition without a set is left out of the armour list whatever its slot, even
            // when no slot filter applies.
            if (def->setID == -1)
                continue;
            const EWearableObjectType slot = def->ArmorSlotType();
            bool keep = true;
            switch (static_cast<EInventoryArmorFilter>(armorFilter)) {
                case EInventoryArmorFilter::TORSO:
                    keep = slot == EWearableObjectType::CHEST;
                    break;
                case EInventoryArmorFilter::HEAD:
                    keep = slot == EWearableObjectType::HEAD;
                    break;
                case EInventoryArmorFilter::LEGS:
                    // The LEGS filter is met by the FEET slot; the two enums name it differently.
                    keep = slot == EWearableObjectType::FEET;
                    break;
                case EInventoryArmorFilter::HANDS:
                    keep = slot == EWearableObjectType::HANDS;
                    break;
                // Any other number keeps each definition that has a set, and the WEARABLE check
                // below is then skipped too.
                default:
                    break;
            }
            // The slot of a definition that is no armour means nothing.
            if (keep && (armorFilter == static_cast<int>(EInventoryArmorFilter::TORSO) ||
                         armorFilter == static_cast<int>(EInventoryArmorFilter::HEAD) ||
                         armorFilter == static_cast<int>(EInventoryArmorFilter::LEGS) ||
                         armorFilter == static_cast<int>(EInventoryArmorFilter::HANDS)))
                keep = def->ItemType() == EItemType::WEARABLE;
            if (!keep)
                continue;
        } else {
            bool keep = true;
            // The definition answers these tests itself, so no separate item type check follows as
            // it does for armour.
            switch (static_cast<EInventoryWeaponFilter>(weaponFilter)) {
                case EInventoryWeaponFilter::DAGGERS:
                    keep = def->IsShortWeapon();
                    break;
                case EInventoryWeaponFilter::SHIELDS:
                    keep = def->IsShield();
                    break;
                case EInventoryWeaponFilter::ONE_HANDED:
                    keep = def->IsOneHandedWeapon();
                    break;
                case EInventoryWeaponFilter::TWO_HANDED:
                    keep = def->IsTwoHandedWeapon();
                    break;
                // Any other number applies no weapon test and keeps the definition.
                default:
                    break;
            }
            if (!keep)
                continue;
        }
        definitions.push_back(def);
    }
    return definitions;
}

}  // namespace Korvane
