/*
 * Shows the server's offers for one tag as a list of pooled tiles. While enabled it listens for
 * consumables answers and hands them to InfoUpdated; FillInfo ignores those with another tag.
 * Tiles move between two lists: TakeTile draws from the pool for currentItems, and
 * ClearPreviousData hides them and puts them back.
 */
#include "menu/shop/ShopSectionConsumables.h"

#include <nlohmann/json.hpp>

#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/SceneReferences.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Korvane {
namespace {
constexpr const char* kTag = "ShopSectionConsumables";
}

void ShopSectionConsumables::Awake() {
    // Makes Tile0 to Tile2. m_made keeps counting, so the first tile TakeTile has to create is
    // Tile3 and no name repeats.
    for (int i = 0; i < K_POOL_AHEAD; ++i) {
        auto tile = ShopConsumableItem::Create(Platform::Ref<Platform::GameObject>(GetGameObject()),
                                               "Tile" + std::to_string(m_made++));
        shopConsumableItemPool.push_back(tile);
    }
}

void ShopSectionConsumables::OnEnable() {
    m_listener = CoreManager::ShopConsumablesInfoReceived.Add(
        [self = Platform::Ref<ShopSectionConsumables>(*this)](const Json& info,
                                                              const std::string& tag) {
            if (self)
                self->InfoUpdated(info, tag);
        });
    SceneReferences* refs = SceneReferences::Instance();
    CurrenciesUI* bar = refs ? refs->currenciesUI.Get() : nullptr;
    // Without a currencies bar just the layout change is skipped; the listener above is already in
    // place, so offers still arrive.
    if (!bar)
        return;
    // Gems and gold share the main menu's layout. A tag outside these three leaves the bar as it
    // was.
    if (currenciesTagToAskServer == "gems" || currenciesTagToAskServer == "gold")
        bar->SetLayout(EInfoButtonLayout::MAIN_MENU);
    else if (currenciesTagToAskServer == "other")
        bar->SetLayout(EInfoButtonLayout::SHOP_CONSUMABLES);
}

void ShopSectionConsumables::OnDisable() {
    CoreManager::ShopConsumablesInfoReceived.Remove(m_listener);
    m_listener = 0;
}

void ShopSectionConsumables::AskServerForInfo() {
    ConnectionManager* manager = ConnectionManager::Instance();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    if (!core) {
        Platform::Log::Warning(kTag, "no connection; the offers are not asked for");
        return;
    }
    core->C_GetShopConsumablesInfo(currenciesTagToAskServer);
}

Platform::Ref<ShopConsumableItem> ShopSectionConsumables::TakeTile() {
    // Entries whose tile no longer exists are dropped on the way, so a new tile is made only when
    // the pool holds no live one.
    while (!shopConsumableItemPool.empty()) {
        // Oldest first, so the first offer keeps the first tile's name.
        auto tile = shopConsumableItemPool.front();
        shopConsumableItemPool.erase(shopConsumableItemPool.begin());
        if (tile)
            return tile;
    }
    return ShopConsumableItem::Create(Platform::Ref<Platform::GameObject>(GetGameObject()),
                                      "Tile" + std::to_string(m_made++));
}

void ShopSectionConsumables::FillInfo(const Json& replyInfo, const std::string& tag) {
    if (tag != currenciesTagToAskServer)
        return;
    // Clearing comes before the type check, so a malformed answer leaves an empty list instead of
    // stale offers. It also refills the pool first: with three tiles shown, none spare and five
    // new offers, three tiles are reused and two made.
    ClearPreviousData();
    if (!replyInfo.is_array()) {
        Platform::Log::Warning(kTag, "the offers are not a list; none shown");
        return;
    }
    Platform::GameObject* parent =
        transformToAddItems ? transformToAddItems.Get() : &GetGameObject();
    for (const auto& record : replyInfo) {
        auto tile = TakeTile();
        // Values and parent are set while a pooled tile is still inactive, so it does not appear
        // with its previous offer.
        tile->SetValues(record);
        SetTransformValues(tile->GetGameObject().GetTransform(), parent->GetTransform());
        tile->GetGameObject().SetActive(true);
        currentItems.push_back(tile);
    }
}

void ShopSectionConsumables::ClearPreviousData() {
    for (auto& tile : currentItems) {
        if (!tile)
            continue;
        tile->GetGameObject().SetActive(false);
        // Parked under this object, the tile no longer takes a place among the children of
        // transformToAddItems.
        tile->GetGameObject().GetTransform().SetParent(&GetGameObject().GetTransform(), false);
        shopConsumableItemPool.push_back(tile);
    }
    // Emptied so that a second call cannot put the same tile into the pool twice.
    currentItems.clear();
}

}  // namespace Korvane
