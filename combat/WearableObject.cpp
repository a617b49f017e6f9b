/*
 * Copies an item definition's material and armour slot after the base class's filling.
 */
#include "combat/WearableObject.h"

#include "foundation/data/ItemDef.h"

namespace Korvane {

void WearableObject::FillItem(const ItemDef& def) {
    Item::FillItem(def);
    m_armorMaterialType = def.materialType;
    m_armorType = def.ArmorSlotType();
}

}  // namespace Korvane
