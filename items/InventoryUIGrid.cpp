// The inventory's grids: the sorted tiles made anew on every Initialize,
// shown once their pictures ended loading or the wait ran out, and the
// consumables' tiles.

#include <algorithm>

#include "combat/FightCharacter.h"
#include "foundation/data/CharacterData.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/ui/SetShown.h"
#include "items/InventoryEquippedUI.h"
#include "items/InventoryItemButton.h"
#include "items/InventoryUI.h"
#include "items/ItemTemplates.h"
#include "items/StackableItemButton.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Prefabs.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "InventoryUI";

using Platform::Ref;

}  // namespace

// Puts the highest first, with each key deciding only when those before it are equal: rarity 3
// with fusion level 1 comes before rarity 2 with fusion level 5. The sort is stable, so entries
// equal in all four keep the order they came in.
std::vector<SortingItemHelper> InventoryUI::Sorted(std::vector<SortingItemHelper> list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const SortingItemHelper& a, const SortingItemHelper& b) {
                         if (a.Rarity != b.Rarity)
                             return a.Rarity > b.Rarity;
                         if (a.FusionLevel != b.FusionLevel)
                             return a.FusionLevel > b.FusionLevel;
                         if (a.EnhanceLevel != b.EnhanceLevel)
                             return a.EnhanceLevel > b.EnhanceLevel;
                         return a.ItemDefinitionExcelId > b.ItemDefinitionExcelId;
                     });
    return list;
}

// Has to run before tiles are made anew, because CreateItemsSync appends to these lists and
// counts. The objects are destroyed while the list still refers to them. Resetting the indices
// makes the next tile start in the first cell; the consumables have their own clearing.
void InventoryUI::ClearItemList() {
    for (const auto& tile : m_items)
        if (tile)
            Platform::Destroy(tile->GetGameObject());
    m_armorIndex = 0;
    m_weaponsIndex = 0;
    m_items.clear();
    m_armorItems.clear();
    m_weaponItems.clear();
    CharacterManager::Player.InventoryArmorCount = 0;
    CharacterManager::Player.InventoryWeaponsCount = 0;
}

// The list is moved out, sorted and moved back into the record, without copying its entries.
void InventoryUI::SortInventory() {
    if (FightCharacter* fighter = m_fightChar.Get())
        if (CharacterData* record = fighter->GetCharacterData())
            record->SortedInventoryList = Sorted(std::move(record->SortedInventoryList));
}

// Sorting comes first, because tiles take their cells in the order of the record's list.
void InventoryUI::CreateItems() {
    SortInventory();
    CreateItemsSync();
}

// Cells count from 0, left to right and then downwards, so y falls with each row. With 4 per row,
// n = 6 gives column 2 of row 1. A row length of 0 or less is treated as 1, which avoids a
// division by zero.
glm::vec3 InventoryUI::CellPosition(int n) const {
    const int perRow = m_itemsPerRow > 0 ? m_itemsPerRow : 1;
    return {m_itemPosX + m_itemSpaceX * static_cast<float>(n % perRow),
            m_itemPosY - m_itemSpaceY * static_cast<float>(n / perRow), 0.0f};
}

// Builds one tile per entry of the sorted list, then keeps the loading signs up until Update shows
// the grid. Without a character record no tiles are made, but the stats, tabs and listeners are
// still brought up to date.
void InventoryUI::CreateItemsSync() {
    SwitchMultiMeltOff();
    SetShown(m_updatingText, true);
    SetShown(m_loadingWheel, true);
    FightCharacter* fighter = m_fightChar.Get();
    CharacterData* record = fighter ? fighter->GetCharacterData() : nullptr;
    // The counts and the wait start over before the first tile is initialised, as that is when
    // tiles ask for their pictures.
    ++m_creation;
    m_loadsEnded = 0;
    m_itemsShown = false;
    m_loadWait = 0.0f;
    itemsToLoad = 0;
    // Added once and kept for later creations; a second listener would count each load twice. The
    // Ref lets the callback notice that the inventory is gone.
    if (!m_loadListener) {
        Ref<InventoryUI> self(*this);
        m_loadListener = InventoryItemButton::OnItemSpriteLoadEnded.Add([self] {
            if (InventoryUI* inventory = self.Get())
                inventory->ItemLoadEnded();
        });
    }
    if (record) {
        CharacterData& player = CharacterManager::Player;
        for (const SortingItemHelper& entry : record->SortedInventoryList) {
            // Tiles start under the armour content, since their kind is known only after
            // Initialize; weapons are moved to their own content below.
            Platform::Transform* parent = m_armorContent ? m_armorContent.Get() : nullptr;
            auto object = Platform::Prefabs::Instantiate(ItemTemplates::K_ITEM_TILE, parent);
            auto tile =
                object ? object->GetComponent<InventoryItemButton>() : Ref<InventoryItemButton>();
            if (!tile)
                continue;
            tile->Initialize(fighter, entry.ItemDefinitionExcelId, entry.MongoId, m_scrollRect,
                             nullptr, EInventoryItemOptions::ALL, nullptr);
            // Named by the item's id, so a control path reaches one tile.
            object->SetName(entry.MongoId);
            // Counts the tile, not its requests; one with no picture to load is not waited for.
            if (tile->PictureRequests() > 0)
                ++itemsToLoad;
            // An item that is neither armour nor weapon is kept in m_items alone and takes no
            // cell.
            if (tile->IsArmor()) {
                m_armorItems.push_back(tile);
                ++player.InventoryArmorCount;
                PlaceItem(tile->GetTransform(), EInventoryTab::ARMOR);
            } else if (tile->IsWeapon()) {
                if (Platform::Transform* weapons = m_weaponsContent.Get())
                    tile->GetTransform().SetParent(weapons, false);
                m_weaponItems.push_back(tile);
                ++player.InventoryWeaponsCount;
                PlaceItem(tile->GetTransform(), EInventoryTab::WEAPONS);
            }
            m_items.push_back(tile);
            // PlaceItem has just switched the tile on, so it is hidden again here.
            tile->GetGameObject().SetActive(false);
        }
    }
    const glm::vec3* last = nullptr;
    glm::vec3 lastPosition{};
    // The last armour tile sets the height of the content. With no armour the pointer stays null
    // and SetContentHeight collapses the content to zero.
    if (!m_armorItems.empty() && m_armorItems.back()) {
        lastPosition = m_armorItems.back()->GetTransform().GetLocalPosition();
        last = &lastPosition;
    }
    SetContentHeight(m_content.Get(), 0.5f, last);
    UpdateStats();
    UpdateTabs();
    UpdateContent(false, EInventoryTab::NONE);
    m_itemsCreated = true;
    OnCreateItemsSync.Invoke();
    // With no picture to wait for, no load event would come to end the wait, so showing is
    // requested here and done by the next Update.
    if (itemsToLoad == 0)
        m_showPending = true;
}

// Every load that ends counts, also one of a tile an older creation made.
void InventoryUI::ItemLoadEnded() {
    // Loads that end after the grid is shown, such as those left over from a timeout, no longer
    // matter.
    if (m_itemsShown)
        return;
    ++m_loadsEnded;
    if (m_loadsEnded >= itemsToLoad)
        m_showPending = true;
}

// Counts the wait in unscaled time, so it also runs out while the game's time is stopped. Both
// ways out, loads finished and time run out, set m_showPending, and the grid is shown in this one
// place.
void InventoryUI::Update() {
    if (!m_itemsShown) {
        m_loadWait += Platform::Time::UnscaledDeltaTime();
        if (m_loadWait >= K_ITEMS_LOAD_TIMEOUT && !m_showPending) {
            Platform::Log::Warning(kTag, std::to_string(itemsToLoad - m_loadsEnded) +
                                             " item pictures still loading; grid shown");
            m_showPending = true;
        }
        if (m_showPending)
            ShowItems();
    }
    if (m_updatingText && m_updatingText->GetGameObject().ActiveInHierarchy() && m_loadingWheel)
        m_loadingWheel->SetLocalEulerAngles(
            m_loadingWheel->GetLocalEulerAngles() +
            glm::vec3(0.0f, 0.0f, 500.0f * Platform::Time::FixedDeltaTime()));
}

// Setting m_itemsShown stops the timer in Update and the counting in ItemLoadEnded until the next
// creation resets it.
void InventoryUI::ShowItems() {
    m_showPending = false;
    m_itemsShown = true;
    SetShown(m_loadingWheel, false);
    SetShown(m_updatingText, false);
    UpdateContent(false, EInventoryTab::NONE);
}

// Stretches the content down to the last tile plus a part of one row's spacing. With spacing 200,
// factor 0.5 and the last tile at y = -700, the height is 100 + 700 = 800. The width is kept,
// except that no last tile sets both to 0.
void InventoryUI::SetContentHeight(Platform::RectTransform* content, float factor,
                                   const glm::vec3* last) {
    if (!content)
        return;
    if (!last) {
        content->SetSizeDelta({0.0f, 0.0f});
        return;
    }
    content->SetSizeDelta({content->GetSizeDelta().x, m_itemSpaceY * factor - last->y});
}

// Gives the tile the next free cell of its tab and moves that tab's index on, so call order is
// display order. A tab other than weapons or consumables uses the armour index.
void InventoryUI::PlaceItem(Platform::Transform& tile, EInventoryTab tab) {
    int* index = tab == EInventoryTab::WEAPONS       ? &m_weaponsIndex
                 : tab == EInventoryTab::CONSUMABLES ? &m_consumablesIndex
                                                     : &m_armorIndex;
    tile.GetGameObject().SetActive(true);
    tile.SetLocalPosition(CellPosition(*index));
    ++*index;
    tile.SetLocalScale(glm::vec3(1.0f));
}

// Parks the tile at the second cell and switches it off. The index is not moved back, so hiding
// frees no cell; PlaceItem gives the tile its next position.
void InventoryUI::HideItem(Platform::Transform& tile) {
    tile.SetLocalPosition(CellPosition(1));
    tile.GetGameObject().SetActive(false);
}

// Picks the tiles to hide by m_currentTab, so it must run while that still names the tab being
// left. The two contents and the equipped view are hidden whatever the tab.
void InventoryUI::HideAllItems() {
    if (m_currentTab == EInventoryTab::ARMOR)
        for (const auto& tile : m_armorItems)
            if (tile)
                HideItem(tile->GetTransform());
    if (m_currentTab == EInventoryTab::WEAPONS)
        for (const auto& tile : m_weaponItems)
            if (tile)
                HideItem(tile->GetTransform());
    SetShown(m_armorContent, false);
    SetShown(m_weaponsContent, false);
    SetShown(m_equippedUI, false);
}

// Resets the index with the list, so a rebuilt tab starts at the first cell again.
void InventoryUI::ClearConsumableItemList() {
    for (const auto& tile : m_consumables)
        if (tile)
            Platform::Destroy(tile->GetGameObject());
    m_consumables.clear();
    m_consumablesIndex = 0;
}

// Rebuilds the whole tab rather than adjusting single tiles. Without a fighter's record the
// quantities come from the player's own record.
void InventoryUI::RefreshConsumableItems() {
    ClearConsumableItemList();
    const FightCharacter* fighter = m_fightChar.Get();
    const CharacterData* record = fighter ? fighter->GetCharacterData() : nullptr;
    if (!record)
        record = &CharacterManager::Player;
    Platform::Transform* parent =
        m_consumablesContent ? &m_consumablesContent->GetTransform() : nullptr;
    glm::vec3 last{};
    for (Currency currency : currenciesToShowInConsumablesTab) {
        // A currency the player has none of gets no tile and takes no cell, so the grid has no
        // gaps.
        const int quantity = record->GetCurrencyQuantity(currency);
        if (quantity <= 0)
            continue;
        auto object = Platform::Prefabs::Instantiate(ItemTemplates::K_STACKABLE_TILE, parent);
        auto tile =
            object ? object->GetComponent<StackableItemButton>() : Ref<StackableItemButton>();
        if (!tile)
            continue;
        tile->SetValues(currency, quantity, true, false, std::nullopt, false);
        PlaceItem(tile->GetTransform(), EInventoryTab::CONSUMABLES);
        // Copied as a value, so the height below does not depend on a tile's transform.
        last = tile->GetTransform().GetLocalPosition();
        m_consumables.push_back(tile);
    }
    SetContentHeight(m_consumablesContent.Get(), 0.5f, m_consumables.empty() ? nullptr : &last);
    // A currency update comes whatever tab is shown; the labels are that tab's.
    if (m_currentTab != EInventoryTab::CONSUMABLES)
        return;
    ShowNoItemsText(m_consumables.empty());
    SetShown(m_capacityText, false);
}

// Currencies that the tab does not list are ignored, which saves a rebuild.
void InventoryUI::RefreshConsumableItemsIfNeeded(Currency currency) {
    if (std::find(currenciesToShowInConsumablesTab.begin(), currenciesToShowInConsumablesTab.end(),
                  currency) != currenciesToShowInConsumablesTab.end())
        RefreshConsumableItems();
}

}  // namespace Korvane
