/*
 * Builds inventory items from a server entry. Both factories go through Make, which resolves the
 * definition id in the catalogue, and then add what sets an owned item apart from a shared one.
 * The catalogue must be filled first, as an id it lacks at that moment yields no item.
 */
#include "foundation/data/InventoryItem.h"

#include <string>

#include "foundation/data/ItemDefinitionsDatabase.h"
#include "platform/core/Log.h"

namespace Korvane {

namespace {

std::shared_ptr<InventoryItem> Make(const ItemInfo& info) {
    auto definition = ItemDefinitionsDatabase::Find(info.DefinitionExcelId);
    if (!definition) {
        Platform::Log::Warning("InventoryItem",
                               "item " + info.MongoId + " names unknown definition " +
                                   std::to_string(info.DefinitionExcelId) + "; skipped");
        return nullptr;
    }
    auto item = std::make_shared<InventoryItem>();
    item->ItemDefinition = std::move(definition);
    item->ItemInfo = info;
    return item;
}

}  // namespace

std::shared_ptr<InventoryItem> InventoryItem::Create(const class ItemInfo& info,
                                                     const class StatsInfo& stats) {
    auto item = Make(info);
    // Null from Make passes on to the caller, so callers must test the result.
    if (item)
        item->StatsInfo = stats;
    return item;
}

std::shared_ptr<InventoryItem> InventoryItem::CreateShared(const class ItemInfo& info) {
    auto item = Make(info);
    if (item)
        item->IsSharedItem = true;
    return item;
}

}  // namespace Korvane
