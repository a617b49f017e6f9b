/*
 * Copies an item definition onto the component; both material fields take the definition's single
 * material type, while the enhance level and instance id keep their values.
 */
#include "combat/Item.h"

#include "foundation/data/ItemDef.h"

namespace Korvane {

void Item::FillItem(const ItemDef& def) {
    m_id = def.excelId;
    m_nameLiteral = def.nameLiteral;
    m_rarity = def.rarity;
    m_materialType = def.materialType;
    m_itemType = def.ItemType();
    m_removeHair = def.removeHair;
    m_removeBeard = def.removeBeard;
    m_setID = def.setID;
    m_itemClass = def.itemClass;
    m_itemMaterial = def.materialType;
}

}  // namespace Korvane
