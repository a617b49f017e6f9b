#pragma once
// One owned or shared item: its definition, identity and statistics, and the
// improve, melt and fuse information its card fetches on demand.
//
// Items are shared by pointer: the inventory map, the shared-item lists of
// both characters and the screens refer to the same object. They are made
// only through Create / CreateShared, which look the definition up in the
// item catalogue and give null (logged) when it is unknown, so every item
// that exists has a definition.

#include <memory>
#include <optional>

#include "foundation/data/EnhanceInfo.h"
#include "foundation/data/FusionInfo.h"
#include "foundation/data/ItemDef.h"
#include "foundation/data/ItemInfo.h"

namespace Korvane {

class InventoryItem {
public:
    // An owned item.
    static std::shared_ptr<InventoryItem> Create(const class ItemInfo& info,
                                                 const class StatsInfo& stats);
    // An item of the shared inventory: no statistics of its own.
    static std::shared_ptr<InventoryItem> CreateShared(const class ItemInfo& info);

    // Never null for an item made by the factories; a forged item holds its own copy.
    std::shared_ptr<ItemDef> ItemDefinition;
    class ItemInfo ItemInfo;
    std::optional<class StatsInfo> StatsInfo;  // none for shared items
    std::optional<class EnhanceInfo> EnhanceInfo;
    std::optional<class MeltingInfo> MeltingInfo;
    std::optional<class FusionInfo> FusionInfo;
    bool CanBeCollected = false;
    bool IsSharedItem = false;
    // Forge effect shown on a forged item's model; -1 means none.
    int EffectId = 0;
};

using InventoryItemPtr = std::shared_ptr<InventoryItem>;

}  // namespace Korvane
