/*
 * Fills a grid with one tile per listed currency the player holds, then adds a tile that leads to
 * the shop. Show(true) builds the tiles before the object is switched on, and the currency
 * listener, held between OnEnable and OnDisable, has them built again when a listed currency
 * changes. Both ways end in ShowConsumables, which first destroys what consumables and
 * shopButtonList hold, so a tile put in the grid must also be put in one of them. The loot chips
 * are set separately, on enabling.
 */
#include "progression/arena/ArenaProtector.h"

#include <algorithm>

#include "combat/FightCharacter.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterData.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/util/UIUtils.h"
#include "items/ItemTemplates.h"
#include "items/StackableItemButton.h"
#include "menu/MainMenuUI.h"
#include "menu/shop/ProtectorWindowShopButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Prefabs.h"
#include "progression/arena/LootIndicator.h"

namespace Korvane {
namespace {

void PlaceTile(Platform::Transform& tile, Platform::Transform* grid) {
    if (grid)
        tile.SetParent(grid, false);
    const glm::vec3 local = tile.GetLocalPosition();
    tile.SetLocalPosition({local.x, local.y, 0.0f});
    tile.SetLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace

void ArenaProtector::OnEnable() {
    // The listener captures a Ref and looks it up at each call, so a call that finds the tab gone
    // does nothing.
    Platform::Ref<ArenaProtector> self(*this);
    m_listener = CoreManager::OnCurrencyUpdated.Add([self](Currency currency) {
        if (ArenaProtector* tab = self.Get())
            tab->RefreshConsumableItemsIfNeeded(currency);
    });
    UpdateLootIndicator();
}

void ArenaProtector::OnDisable() {
    CoreManager::OnCurrencyUpdated.Remove(m_listener);
    m_listener = 0;
}

void ArenaProtector::Show(bool value) {
    if (value)
        ShowConsumables();
    GetGameObject().SetActive(value);
}

void ArenaProtector::UpdateLootIndicator() {
    if (LootIndicator* loot = lootIndicator.Get())
        loot->SetValues(CharacterManager::Player.LootChips);
}

void ArenaProtector::ShowConsumables() {
    for (const auto& tile : consumables)
        if (tile)
            Platform::Destroy(tile->GetGameObject());
    consumables.clear();
    for (const auto& tile : shopButtonList)
        if (tile)
            Platform::Destroy(tile->GetGameObject());
    shopButtonList.clear();

    // The menu fighter's record is preferred; if the menu, its fighter or the fighter's data is
    // absent, the player's stored record steps in, so record is not null below.
    MainMenuUI* menu = MainMenuUI::GetInstance();
    FightCharacter* fighter = menu ? menu->GetMenuFighter() : nullptr;
    const CharacterData* record = fighter ? fighter->GetCharacterData() : nullptr;
    if (!record)
        record = &CharacterManager::Player;
    Platform::Transform* grid = consumablesGrid.Get();
    const std::string tileKey =
        tileTemplate.empty() ? std::string(ItemTemplates::K_STACKABLE_TILE) : tileTemplate;
    std::vector<Platform::Ref<Platform::Transform>> popped;
    // Tiles follow the order of currenciesToShow, and a currency with a quantity of zero or less
    // gets none.
    for (Currency currency : currenciesToShow) {
        const int quantity = record->GetCurrencyQuantity(currency);
        if (quantity <= 0)
            continue;
        Platform::Ref<Platform::GameObject> object = Platform::Prefabs::Instantiate(tileKey);
        auto tile = object ? object->GetComponent<StackableItemButton>() : nullptr;
        // An instance without the expected component is destroyed here, because no vector would
        // list it and the next rebuild could not remove it.
        if (!tile) {
            if (object)
                Platform::Destroy(object);
            continue;
        }
        tile->SetValues(currency, quantity, true, false, std::nullopt, false);
        PlaceTile(object->GetTransform(), grid);
        consumables.push_back(tile);
        popped.emplace_back(object->GetTransform());
    }
    // Added last and whatever the quantities are, so a player who holds nothing still gets the way
    // to the shop. It stays out of the pop effect.
    Platform::Ref<Platform::GameObject> shop = Platform::Prefabs::Instantiate(shopTileTemplate);
    if (auto button = shop ? shop->GetComponent<ProtectorWindowShopButton>() : nullptr) {
        PlaceTile(shop->GetTransform(), grid);
        shopButtonList.push_back(button);
    } else if (shop) {
        Platform::Destroy(shop);
    }
    (void)UIUtils::PopEffect(std::move(popped));
}

void ArenaProtector::RefreshConsumableItemsIfNeeded(Currency currency) {
    if (std::find(currenciesToShow.begin(), currenciesToShow.end(), currency) !=
        currenciesToShow.end())
        ShowConsumables();
}

}  // namespace Korvane
