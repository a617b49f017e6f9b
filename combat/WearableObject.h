#pragma once
// A worn armour piece; the composer adds one to the first sub-object of an
// armour part and lists the part's other meshes in m_clothSubObjects.

#include <vector>

#include "combat/Item.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace Korvane {

class WearableObject : public Item {
public:
    EItemMaterialType m_armorMaterialType = EItemMaterialType::METAL;
    EWearableObjectType m_armorType = EWearableObjectType::CHEST;
    std::vector<Platform::Ref<Platform::SkinnedMeshRenderer>> m_clothSubObjects;

    void FillItem(const ItemDef& def) override;
};

}  // namespace Korvane
