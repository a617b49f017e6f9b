#pragma once
// Base of the fighter's equipment objects (the held PickableObject and the
// worn WearableObject): what an item definition says about the piece.

#include <string>

#include "foundation/data/EClass.h"
#include "foundation/data/ItemEnums.h"
#include "platform/core/Component.h"

namespace Korvane {

class ItemDef;

class Item : public Platform::Component {
public:
    int m_enhanceLevel = 0;
    int m_id = 0;
    std::string m_instanceId;
    std::string m_nameLiteral;
    EItemRarityType m_rarity = EItemRarityType::COMMON;
    EItemMaterialType m_materialType = EItemMaterialType::METAL;
    EItemType m_itemType = EItemType::PICKABLE;
    bool m_removeHair = false;
    bool m_removeBeard = false;
    int m_setID = 0;
    EClass m_itemClass = EClass::KNIGHT;
    EItemMaterialType m_itemMaterial = EItemMaterialType::METAL;

    // Subclasses call this first.
    virtual void FillItem(const ItemDef& def);
};

}  // namespace Korvane
