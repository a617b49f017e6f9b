// Inventory, items and item operations: the owned and shared inventories,
// one new item, the information attached to one owned item (statistics,
// improvement, melting, fusion), the item catalogues and the results of
// chests and gifts.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "connection/CoreManager.h"
#include "connection/handlers/IObtainedPopUps.h"
#include "connection/handlers/SubcommandReader.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/data/ItemDefinitionsDatabase.h"
#include "foundation/data/ItemEvolutionsDatabase.h"
#include "foundation/data/ItemTypesDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {
namespace {

using Json = CoreManager::Json;

// The owned item the message names, or null (nothing else is done then).
InventoryItem* OwnedItem(const SubcommandReader& in) {
    std::string itemId;
    if (!in.Text("character_item_id", itemId))
        return nullptr;
    auto& inventory = CharacterManager::Player.InventoryDictionary();
    const auto found = inventory.find(itemId);
    if (found == inventory.end() || !found->second) {
        Platform::Log::Debug("CoreManager", "item information for an item not owned; ignored");
        return nullptr;
    }
    return found->second.get();
}

// An owned item (not one of the shared inventory) has a sort key.
bool IsOwned(const CharacterData& character, const std::string& itemId) {
    return std::any_of(character.SortedInventoryList.begin(), character.SortedInventoryList.end(),
                       [&](const SortingItemHelper& key) { return key.MongoId == itemId; });
}

}  // namespace

// The inventory is rebuilt from the list; screens redraw even after a
// partial parse, since the old contents are gone either way.
void CoreManager::r_UpdateCharacterInventory(const Json& inputDic) {
    CharacterManager::LoadCharacterInventoryData(CharacterManager::Player, inputDic);
    OnInventoryDataUpdated.Invoke();
}

void CoreManager::r_UpdateCharacterInventoryMaxCapacity(const Json& inputDic) {
    CharacterManager::UpdateInventoryMaxCapacity(inputDic);
}

void CoreManager::r_UpdateSharedInventory(const Json& inputDic) {
    CharacterManager::LoadCharacterSharedInventoryData(CharacterManager::Player, inputDic);
}

// A definition the catalogue does not know adds the item but counts it as
// neither armour nor weapon; an item already owned is replaced and not
// counted again.
void CoreManager::r_AddItemToInventory(const Json& inputDic) {
    const Json* entry = SubcommandReader(inputDic).Map("character_item");
    if (!entry)
        return;
    const std::optional<ItemInfo> info = CharacterManager::LoadItemInfoData(*entry);
    if (!info || info->MongoId.empty()) {
        Platform::Log::Warning("CoreManager", "s_add_item_to_inventory: no usable item; skipped");
        return;
    }
    const StatsInfo stats = CharacterManager::LoadItemStatsInfoData(*entry);
    CharacterData& player = CharacterManager::Player;
    const bool wasOwned = IsOwned(player, info->MongoId);
    if (!CharacterManager::AddItemToInventory(player, *info, stats,
                                              info->IsForged ? entry : nullptr) ||
        wasOwned || !IsOwned(player, info->MongoId))
        return;
    const std::shared_ptr<ItemDef> definition =
        ItemDefinitionsDatabase::Find(info->DefinitionExcelId);
    if (!definition)
        return;
    if (definition->ItemType() == EItemType::WEARABLE)
        ++player.InventoryArmorCount;
    else if (definition->ItemType() == EItemType::PICKABLE)
        ++player.InventoryWeaponsCount;
}

// New statistics make the known melt value stale: it is asked for again.
void CoreManager::r_UpdateItemStatsInfo(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    const Json* stats = in.Map("item_stats_info");
    if (!stats)
        return;
    InventoryItem* item = OwnedItem(in);
    if (!item)
        return;
    item->StatsInfo = CharacterManager::LoadItemStatsInfoData(*stats);
    item->MeltingInfo.reset();
}

void CoreManager::r_UpdateItemEnhanceInfo(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    const Json* enhance = in.Map("item_enhance_info");
    if (!enhance)
        return;
    InventoryItem* item = OwnedItem(in);
    if (!item)
        return;
    EnhanceInfo info;
    if (!info.Fill(*enhance))
        return;
    item->EnhanceInfo = std::move(info);
    EnhanceInfoReceived.Invoke();
}

void CoreManager::r_UpdateItemMeltingInfo(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    std::string amount;
    if (!in.Text("amount", amount))
        return;
    InventoryItem* item = OwnedItem(in);
    if (!item)
        return;
    item->MeltingInfo = MeltingInfo{std::move(amount)};
    MeltingInfoReceived.Invoke();
}

void CoreManager::r_UpdateMultiItemMeltingInfo(const Json& inputDic) {
    std::string amount;
    if (!SubcommandReader(inputDic).Text("amount", amount))
        return;
    MultiMeltingInfoReceived.Invoke(amount);
}

void CoreManager::r_UpdateItemFusionInfo(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    const Json* fusion = in.Map("fusion_info");
    if (!fusion)
        return;
    InventoryItem* item = OwnedItem(in);
    if (!item)
        return;
    FusionInfo info;
    if (!info.Fill(*fusion))
        return;
    item->FusionInfo = std::move(info);
    FusionInfoReceived.Invoke();
}

void CoreManager::r_ItemFusedOk(const Json& inputDic) {
    std::string itemId;
    if (!SubcommandReader(inputDic).Text("fused_character_item_id", itemId))
        return;
    FusionDone.Invoke(itemId);
}

void CoreManager::r_UpdateItemsTypes(const Json& inputDic) {
    if (const Json* list = SubcommandReader(inputDic).List("items_types"))
        ItemTypesDatabase::AddTypes(*list);
}

void CoreManager::r_UpdateItemsDefinition(const Json& inputDic) {
    if (const Json* list = SubcommandReader(inputDic).List("items_definition"))
        ItemDefinitionsDatabase::AddDefinitions(*list);
}

void CoreManager::r_UpdateItemsEvolution(const Json& inputDic) {
    if (const Json* list = SubcommandReader(inputDic).List("items_evolutions"))
        ItemEvolutionsDatabase::AddEvolutions(*list);
}

// An unreadable chest look falls back to the first one.
void CoreManager::r_ChestOpen(const Json& inputDic) {
    const SubcommandReader in(inputDic);
    const Json* appearance = in.Value("chest_appearance");
    const Json* evolutions = appearance ? in.List("item_evolutions_achieved") : nullptr;
    const Json* contents = evolutions ? in.List("chest_contents") : nullptr;
    if (!contents)
        return;
    const int chestAppearance = Platform::Loose::AsInt(*appearance, 0);
    ChestOpenItemsAchieved.Invoke(*evolutions, *contents, chestAppearance);
}

// The pop-ups belong to the scene's shared screens; a scene without them
// (a fight, the connection screen) drops the list.
void CoreManager::r_ItemsGiven(const Json& inputDic) {
    const Json* items = SubcommandReader(inputDic).List("items");
    if (!items)
        return;
    if (IItemObtained* popUp = IItemObtained::GetInstance())
        popUp->ShowListOneByOne(*items);
    else
        Platform::Log::Debug("CoreManager", "s_items_given: no item pop-up in this scene");
}

void CoreManager::r_ConsumablesGiven(const Json& inputDic) {
    const Json* consumables = SubcommandReader(inputDic).List("consumables_and_quantity");
    if (!consumables)
        return;
    if (ICurrencyObtained* popUp = ICurrencyObtained::GetInstance())
        popUp->ShowListOneByOne(*consumables);
    else
        Platform::Log::Debug("CoreManager",
                             "s_consumables_given: no currency pop-up in this scene");
}

}  // namespace Korvane
