#include "items/InventoryUI.h"

#include <algorithm>

#include "combat/CharacterParser.h"
#include "combat/FightCharacter.h"
#include "connection/ConnectionManager.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterData.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/ScreenTypeInfo.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/util/TextColorUtils.h"
#include "foundation/util/UIUtils.h"
#include "items/IMultiMeltTool.h"
#include "items/InventoryEquippedUI.h"
#include "items/InventoryItemButton.h"
#include "items/InventoryScreens.h"
#include "items/InventoryStatsUI.h"
#include "items/InventoryTabButton.h"
#include "items/ItemIndexCard.h"
#include "items/ItemTemplates.h"
#include "items/ReplaceWeaponPopupUI.h"
#include "items/StackableItemButton.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Prefabs.h"
#include "platform/ui/Tween.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "InventoryUI";

using Platform::Ref;

const InventoryItem* HeldUnder(const FightCharacter& fighter, const char* key) {
    auto found = fighter.EquippedItems.find(key);
    return found == fighter.EquippedItems.end() ? nullptr : found->second.get();
}

const ItemDef* DefUnder(const FightCharacter& fighter, const char* key) {
    const InventoryItem* item = HeldUnder(fighter, key);
    return item && item->ItemDefinition ? item->ItemDefinition.get() : nullptr;
}

// The id a slot map keeps for an item: the shared base items (naked parts,
// the empty object) are no equipment, so they count as an empty slot.
std::string EquipmentId(const InventoryItem* item) {
    return item && !item->IsSharedItem ? item->ItemInfo.MongoId : std::string();
}

void SwitchMultiMeltOff() {
    if (InventoryScreens* screens = InventoryScreens::Instance())
        if (IMultiMeltTool* tool = screens->GetMultiMeltTool())
            tool->EnableMultiMeltTool(false);
}

void SetCurrenciesLayout(EInfoButtonLayout layout) {
    if (SceneReferences* references = SceneReferences::Instance())
        if (CurrenciesUI* bar = references->currenciesUI.Get())
            bar->SetLayout(layout);
}

std::vector<Platform::Ref<Platform::Transform>> TransformsOf(
    const std::vector<Platform::Ref<InventoryItemButton>>& tiles) {
    std::vector<Platform::Ref<Platform::Transform>> out;
    for (const auto& tile : tiles)
        if (tile)
            out.emplace_back(tile->GetTransform());
    return out;
}

// How many active filters name one of the tile's two classifications.
template <class Filter>
int Matches(const std::vector<Filter>& filters, std::string_view first, std::string_view second) {
    int matches = 0;
    for (Filter filter : filters) {
        const std::string_view name = NameOf(filter);
        if (name == first || name == second)
            ++matches;
    }
    return matches;
}

// Both groups active: the tile must match one of each; one group: any one.
template <class Filter>
bool Shows(const std::vector<Filter>& filters, size_t allFilters, bool firstGroupActive,
           bool secondGroupActive, std::string_view first, std::string_view second) {
    if (filters.empty() || filters.size() >= allFilters)
        return true;
    const int matches = Matches(filters, first, second);
    if (firstGroupActive && secondGroupActive)
        return matches >= 2;
    return matches >= 1;
}

}  // namespace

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

bool InventoryUI::ShowsUnderArmorFilters(EInventoryArmor kind, EInventoryItemClass itemClass,
                                         const std::vector<EInventoryArmorFilter>& filters) {
    bool classGroup = false;
    bool slotGroup = false;
    for (EInventoryArmorFilter filter : filters) {
        const int value = static_cast<int>(filter);
        if (value <= static_cast<int>(EInventoryArmorFilter::ASSASSIN))
            classGroup = true;
        else if (value <= static_cast<int>(EInventoryArmorFilter::HANDS))
            slotGroup = true;
    }
    return Shows(filters, 7, classGroup, slotGroup, NameOf(itemClass), NameOf(kind));
}

bool InventoryUI::ShowsUnderWeaponFilters(EInventoryWeapon kind, EInventoryWeaponClass hands,
                                          const std::vector<EInventoryWeaponFilter>& filters) {
    bool kindGroup = false;
    bool handGroup = false;
    for (EInventoryWeaponFilter filter : filters) {
        if (filter == EInventoryWeaponFilter::ONE_HANDED ||
            filter == EInventoryWeaponFilter::TWO_HANDED)
            handGroup = true;
        else if (filter != EInventoryWeaponFilter::NONE)
            kindGroup = true;
    }
    return Shows(filters, 8, kindGroup, handGroup, NameOf(kind), NameOf(hands));
}

void InventoryUI::Awake() {
    m_equippedListener = CoreManager::OnCharacterEquippedItemsUpdatedEvent.Add(
        [self = Platform::Ref<InventoryUI>(*this)] {
            if (InventoryUI* inventory = self.Get())
                inventory->DoUpdateEquippedItems();
        });
}

void InventoryUI::OnDestroy() {
    CoreManager::OnCharacterEquippedItemsUpdatedEvent.Remove(m_equippedListener);
    m_equippedListener = 0;
    InventoryItemButton::OnItemSpriteLoadEnded.Remove(m_loadListener);
    m_loadListener = 0;
}

void InventoryUI::OnEnable() {
    if (screenInfo)
        SignalBus<SignalScreenShow>::Fire(SignalScreenShow{screenInfo});
    Ref<InventoryUI> self(*this);
    m_inventoryListener = CoreManager::OnInventoryDataUpdated.Add([self] {
        if (InventoryUI* inventory = self.Get())
            inventory->Initialize();
    });
    m_currencyListener = CoreManager::OnCurrencyUpdated.Add([self](Currency currency) {
        if (InventoryUI* inventory = self.Get())
            inventory->RefreshConsumableItemsIfNeeded(currency);
    });
    SetCurrenciesLayout(EInfoButtonLayout::INVENTORY);
    if (MainMenuUI* menu = MainMenuUI::GetInstance()) {
        menu->SetCurrentSection(EMenuSection::INVENTORY);
        if (FightCharacter* fighter = menu->GetMenuFighter())
            fighter->GetGameObject().SetActive(true);
        if (InventoryStatsUI* stats = menu->m_inventoryStatsUI.Get())
            stats->ShowTalentsButton();
    }
    Initialize();
    if (ReplaceWeaponPopupUI* popup = m_replaceWeaponPopup.Get())
        popup->Close();

    // A slot that can be filled opens the equipped panel first.
    InventoryTabButton* armor = m_tabs[0].Get();
    InventoryTabButton* equipped = m_tabs[2].Get();
    EInventoryTab open = EInventoryTab::ARMOR;
    if (m_equippedUI && m_equippedUI->CanEquipAnyItemInEmptySlot()) {
        open = EInventoryTab::EQUIPPED;
        if (armor && armor->m_startPressed && m_currentTab == EInventoryTab::NONE) {
            armor->SetTabPressed();
            armor->SetTabReleased();
        }
        if (armor)
            armor->m_startPressed = false;
        if (equipped)
            equipped->m_startPressed = true;
    } else {
        if (armor)
            armor->m_startPressed = true;
        if (equipped)
            equipped->m_startPressed = false;
    }
    OnInventoryTabButtonPressed(open);
    ChangeTab(open);
}

void InventoryUI::OnDisable() {
    CoreManager::OnInventoryDataUpdated.Remove(m_inventoryListener);
    CoreManager::OnCurrencyUpdated.Remove(m_currencyListener);
    m_inventoryListener = m_currencyListener = 0;
    SwitchMultiMeltOff();
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        SetShown(menu->m_inventoryStatsUI, false);
    HideAllItems();
    if (!m_changesMade)
        return;
    if (HoldsRightHandObject())
        CommitOnLeaving();
    else
        ShowNoRightHandWeaponPopup();
}

// Leaving with changes and a weapon in the right hand commits them too, so
// the server holds what the player left the fighter wearing.
void InventoryUI::CommitOnLeaving() {
    if (CheckEquipmentChanges(EObjectSlot::UNKNOWN, ""))
        m_changesMade = false;
}

bool InventoryUI::HoldsRightHandObject() const {
    const FightCharacter* fighter = m_fightChar.Get();
    if (!fighter)
        return false;
    const ItemDef* right = DefUnder(*fighter, "rightHand");
    return right && right->ItemType() == EItemType::PICKABLE;
}

void InventoryUI::Initialize() {
    m_changesMade = false;
    UpdateStats();
    InitializeEquippedItems();
    ClearItemList();
    CreateItems();
    if (SceneReferences* references = SceneReferences::Instance())
        if (ItemIndexCard* card = references->itemIndexCard.Get();
            card && card->GetGameObject().ActiveInHierarchy() && card->IsEnabled())
            card->Hide();
}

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

void InventoryUI::SortInventory() {
    if (FightCharacter* fighter = m_fightChar.Get())
        if (CharacterData* record = fighter->GetCharacterData())
            record->SortedInventoryList = Sorted(std::move(record->SortedInventoryList));
}

void InventoryUI::CreateItems() {
    SortInventory();
    CreateItemsSync();
}

glm::vec3 InventoryUI::CellPosition(int n) const {
    const int perRow = m_itemsPerRow > 0 ? m_itemsPerRow : 1;
    return {m_itemPosX + m_itemSpaceX * static_cast<float>(n % perRow),
            m_itemPosY - m_itemSpaceY * static_cast<float>(n / perRow), 0.0f};
}

void InventoryUI::CreateItemsSync() {
    SwitchMultiMeltOff();
    SetShown(m_updatingText, true);
    SetShown(m_loadingWheel, true);
    FightCharacter* fighter = m_fightChar.Get();
    CharacterData* record = fighter ? fighter->GetCharacterData() : nullptr;
    ++m_creation;
    m_loadsEnded = 0;
    m_itemsShown = false;
    m_loadWait = 0.0f;
    itemsToLoad = 0;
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
            if (tile->PictureRequests() > 0)
                ++itemsToLoad;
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
            tile->GetGameObject().SetActive(false);
        }
    }
    const glm::vec3* last = nullptr;
    glm::vec3 lastPosition{};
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
    if (itemsToLoad == 0)
        m_showPending = true;
}

// Every load that ends counts, also one of a tile an older creation made.
void InventoryUI::ItemLoadEnded() {
    if (m_itemsShown)
        return;
    ++m_loadsEnded;
    if (m_loadsEnded >= itemsToLoad)
        m_showPending = true;
}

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

void InventoryUI::ShowItems() {
    m_showPending = false;
    m_itemsShown = true;
    SetShown(m_loadingWheel, false);
    SetShown(m_updatingText, false);
    UpdateContent(false, EInventoryTab::NONE);
}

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

void InventoryUI::PlaceItem(Platform::Transform& tile, EInventoryTab tab) {
    int* index = tab == EInventoryTab::WEAPONS       ? &m_weaponsIndex
                 : tab == EInventoryTab::CONSUMABLES ? &m_consumablesIndex
                                                     : &m_armorIndex;
    tile.GetGameObject().SetActive(true);
    tile.SetLocalPosition(CellPosition(*index));
    ++*index;
    tile.SetLocalScale(glm::vec3(1.0f));
}

void InventoryUI::HideItem(Platform::Transform& tile) {
    tile.SetLocalPosition(CellPosition(1));
    tile.GetGameObject().SetActive(false);
}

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

void InventoryUI::OnInventoryTabButtonPressed(InventoryTabButton& button) {
    m_currentTab = button.m_tab;
    UpdateTabs();
    UpdateContent(true, EInventoryTab::NONE);
}

void InventoryUI::FireInitialPressedTabEvent() {
    // A copy: the content switch may touch the tab bar.
    const auto tabs = m_tabs;
    for (const auto& tab : tabs)
        if (InventoryTabButton* button = tab.Get();
            button && button->m_startPressed && !button->IsPressed)
            OnInventoryTabButtonPressed(*button);
}

void InventoryUI::SetGlowColor(bool fullEquip) {
    for (const auto& tile : m_armorItems) {
        if (!tile || !tile->m_isEquipped || !tile->m_rarityFrame)
            continue;
        Platform::Image& frame = *tile->m_rarityFrame;
        if (!fullEquip) {
            frame.SetColor(K_EQUIPPED_GLOW);
            continue;
        }
        if (!tile->ItemDefinition)
            continue;
        const EItemRarityType rarity = tile->ItemDefinition->rarity;
        glm::vec4 color = frame.GetColor();
        TextColorUtils::SetCategoryColor(color, rarity);
        switch (rarity) {
            case EItemRarityType::COMMON:
                color = {1.0f, 1.0f, 1.0f, 1.0f};
                break;
            case EItemRarityType::UNCOMMON:
                color = m_itemNameColors.m_common;
                break;
            case EItemRarityType::RARE:
                color = m_itemNameColors.m_rare;
                break;
            case EItemRarityType::EPIC:
                color = m_itemNameColors.m_epic;
                break;
            case EItemRarityType::LEGENDARY:
                color = m_itemNameColors.m_legendary;
                break;
            default:
                break;
        }
        frame.SetColor(color);
    }
}

void InventoryUI::OnInventoryTabButtonPressed(EInventoryTab tab) {
    SwitchMultiMeltOff();
    m_currentTab = tab;
    UpdateTabs();
    UpdateContent(true, EInventoryTab::NONE);
    SetCurrenciesLayout(tab == EInventoryTab::CONSUMABLES ? EInfoButtonLayout::INVENTORY_CONSUMABLES
                                                          : EInfoButtonLayout::INVENTORY);
}

void InventoryUI::ChangeTab(EInventoryTab tabToOpen) {
    for (const auto& button : m_tabs)
        if (button && button->IsPressed)
            button->SetTabReleased();
    for (const auto& button : m_tabs)
        if (button && button->m_tab == tabToOpen)
            button->SetTabPressed();
}

void InventoryUI::UpdateTabs() {
    SetShown(m_consumablesContent, false);
    SetShown(m_armorContent, false);
    SetShown(m_weaponsContent, false);
    SetShown(m_equippedUI, false);
    SetShown(m_scrollView, false);
    SetShown(m_consumablesScrollView, false);
    SetShown(m_armorFiltersGameobject, false);
    SetShown(m_weaponFiltersGameobject, false);
    SetShown(m_capacityText, true);
    SetShown(m_multiMeltInfoText, true);
    switch (m_currentTab) {
        case EInventoryTab::ARMOR:
            SetShown(m_scrollView, true);
            SetShown(m_armorContent, true);
            SetShown(m_armorFiltersGameobject, true);
            (void)UIUtils::PopEffect(TransformsOf(m_armorItems));
            break;
        case EInventoryTab::WEAPONS:
            SetShown(m_scrollView, true);
            SetShown(m_weaponsContent, true);
            SetShown(m_weaponFiltersGameobject, true);
            (void)UIUtils::PopEffect(TransformsOf(m_weaponItems));
            break;
        case EInventoryTab::EQUIPPED:
            SetShown(m_scrollView, true);
            SetShown(m_equippedUI, true);
            SetShown(m_multiMeltInfoText, false);
            break;
        case EInventoryTab::CONSUMABLES: {
            SetShown(m_consumablesScrollView, true);
            SetShown(m_consumablesContent, true);
            SetShown(m_multiMeltInfoText, false);
            RefreshConsumableItems();
            std::vector<Ref<Platform::Transform>> tiles;
            for (const auto& tile : m_consumables)
                if (tile)
                    tiles.emplace_back(tile->GetTransform());
            (void)UIUtils::PopEffect(std::move(tiles));
            break;
        }
        default:
            break;
    }
}

void InventoryUI::UpdateContent(bool updateScroll, EInventoryTab tab) {
    if (!m_itemsCreated)
        return;
    const EInventoryTab shown = tab == EInventoryTab::NONE ? m_currentTab : tab;
    Platform::RectTransform* content = m_content.Get();
    bool anyShown = false;
    glm::vec3 last{};
    auto layOut = [&](const std::vector<Ref<InventoryItemButton>>& tiles, EInventoryTab gridTab,
                      auto shows) {
        for (const auto& tile : tiles) {
            if (!tile)
                continue;
            if (shows(*tile)) {
                PlaceItem(tile->GetTransform(), gridTab);
                tile->EnableButton();
                last = tile->GetTransform().GetLocalPosition();
                anyShown = true;
            } else {
                HideItem(tile->GetTransform());
            }
        }
    };
    if (shown == EInventoryTab::ARMOR) {
        m_armorIndex = 0;
        layOut(m_armorItems, EInventoryTab::ARMOR, [&](const InventoryItemButton& tile) {
            return ShowsUnderArmorFilters(tile.m_armorType, tile.m_armorClass,
                                          m_currentArmorFilters);
        });
        SetShown(m_armorContent, true);
    } else if (shown == EInventoryTab::WEAPONS) {
        m_weaponsIndex = 0;
        layOut(m_weaponItems, EInventoryTab::WEAPONS, [&](const InventoryItemButton& tile) {
            return ShowsUnderWeaponFilters(tile.m_weaponType, tile.m_weaponClass,
                                           m_currentWeaponFilters);
        });
        SetShown(m_weaponsContent, true);
    }
    if (shown == EInventoryTab::ARMOR || shown == EInventoryTab::WEAPONS)
        SetContentHeight(content, 0.75f, anyShown ? &last : nullptr);
    switch (shown) {
        case EInventoryTab::ARMOR:
        case EInventoryTab::WEAPONS:
            ShowNoItemsText(!anyShown);
            break;
        case EInventoryTab::EQUIPPED:
            ShowNoItemsText(false);
            break;
        case EInventoryTab::CONSUMABLES:
            ShowNoItemsText(m_consumables.empty());
            break;
        default:
            ShowNoItemsText(true);
            break;
    }
    if (updateScroll && content) {
        content->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        if (Platform::Transform* parent = content->GetTransform().GetParent())
            if (Platform::Transform* view = parent->GetParent())
                if (auto scroll = view->GetGameObject().GetComponent<Platform::ScrollRect>())
                    scroll->StopMovement();
    }
    UpdateInventoryItemTabCount(shown);
}

void InventoryUI::ShowNoItemsText(bool show) {
    SetShown(_noItemsAvailableText, show);
}

void InventoryUI::UpdateInventoryItemTabCount(EInventoryTab tab) {
    Platform::Text* text = m_capacityText.Get();
    if (!text)
        return;
    const CharacterData& player = CharacterManager::Player;
    switch (tab) {
        case EInventoryTab::ARMOR:
            text->SetText(std::to_string(m_armorIndex) + "/" +
                          std::to_string(player.InventoryMaxCapacityArmor));
            break;
        case EInventoryTab::WEAPONS:
            text->SetText(std::to_string(m_weaponsIndex) + "/" +
                          std::to_string(player.InventoryMaxCapacityWeapons));
            break;
        case EInventoryTab::EQUIPPED:
        case EInventoryTab::CONSUMABLES:
            text->GetGameObject().SetActive(false);
            break;
        default:
            break;
    }
}

void InventoryUI::AddArmorFilter(EInventoryArmorFilter filter) {
    if (std::find(m_currentArmorFilters.begin(), m_currentArmorFilters.end(), filter) !=
        m_currentArmorFilters.end())
        return;
    m_currentArmorFilters.push_back(filter);
    UpdateContent(false, EInventoryTab::NONE);
}

void InventoryUI::RemoveArmorFilter(EInventoryArmorFilter filter) {
    auto found = std::find(m_currentArmorFilters.begin(), m_currentArmorFilters.end(), filter);
    if (found == m_currentArmorFilters.end())
        return;
    m_currentArmorFilters.erase(found);
    UpdateContent(false, EInventoryTab::NONE);
}

// Hammers are filtered with the swords' button: no tile is of kind HAMMERS,
// so it only changes how many filters are active.
void InventoryUI::AddWeaponFilter(EInventoryWeaponFilter filter) {
    if (std::find(m_currentWeaponFilters.begin(), m_currentWeaponFilters.end(), filter) ==
        m_currentWeaponFilters.end()) {
        m_currentWeaponFilters.push_back(filter);
        UpdateContent(false, EInventoryTab::NONE);
    }
    if (filter == EInventoryWeaponFilter::SWORDS)
        AddWeaponFilter(EInventoryWeaponFilter::HAMMERS);
}

void InventoryUI::RemoveWeaponFilter(EInventoryWeaponFilter filter) {
    auto found = std::find(m_currentWeaponFilters.begin(), m_currentWeaponFilters.end(), filter);
    if (found != m_currentWeaponFilters.end()) {
        m_currentWeaponFilters.erase(found);
        UpdateContent(false, EInventoryTab::NONE);
    }
    if (filter == EInventoryWeaponFilter::SWORDS)
        RemoveWeaponFilter(EInventoryWeaponFilter::HAMMERS);
}

bool InventoryUI::ReceiveFilterMessage(std::string_view name, int filter) {
    const auto armor = static_cast<EInventoryArmorFilter>(filter);
    const auto weapon = static_cast<EInventoryWeaponFilter>(filter);
    if (name == "AddArmorFilter")
        AddArmorFilter(armor);
    else if (name == "RemoveArmorFilter")
        RemoveArmorFilter(armor);
    else if (name == "AddWeaponFilter")
        AddWeaponFilter(weapon);
    else if (name == "RemoveWeaponFilter")
        RemoveWeaponFilter(weapon);
    else
        return false;
    return true;
}

void InventoryUI::AddAllArmorFilters() {
    for (EInventoryArmorFilter filter :
         {EInventoryArmorFilter::KNIGHT, EInventoryArmorFilter::WARRIOR,
          EInventoryArmorFilter::ASSASSIN, EInventoryArmorFilter::HANDS,
          EInventoryArmorFilter::HEAD, EInventoryArmorFilter::LEGS, EInventoryArmorFilter::TORSO})
        AddArmorFilter(filter);
}

void InventoryUI::RemoveAllArmorFilters() {
    for (EInventoryArmorFilter filter :
         {EInventoryArmorFilter::KNIGHT, EInventoryArmorFilter::WARRIOR,
          EInventoryArmorFilter::ASSASSIN, EInventoryArmorFilter::HANDS,
          EInventoryArmorFilter::HEAD, EInventoryArmorFilter::LEGS, EInventoryArmorFilter::TORSO})
        RemoveArmorFilter(filter);
}

void InventoryUI::ClearConsumableItemList() {
    for (const auto& tile : m_consumables)
        if (tile)
            Platform::Destroy(tile->GetGameObject());
    m_consumables.clear();
    m_consumablesIndex = 0;
}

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

void InventoryUI::RefreshConsumableItemsIfNeeded(Currency currency) {
    if (std::find(currenciesToShowInConsumablesTab.begin(), currenciesToShowInConsumablesTab.end(),
                  currency) != currenciesToShowInConsumablesTab.end())
        RefreshConsumableItems();
}

void InventoryUI::UpdateStats() {
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        if (InventoryStatsUI* stats = menu->m_inventoryStatsUI.Get())
            stats->UpdateStats();
}

void InventoryUI::SetButtonLetters() {
    for (const auto& tile : m_items)
        if (tile && tile->ItemDefinition)
            tile->Reclassify();
}

void InventoryUI::UpdateInventoryItemLevelText(const std::string& itemInstanceId) {
    for (const auto& tile : m_items) {
        if (tile && tile->ItemInstanceId == itemInstanceId) {
            tile->UpdateEnhanceText();
            return;
        }
    }
}

void InventoryUI::DoUpdateEquippedItems() {
    InitializeEquippedItems();
    const CharacterData& record = CharacterManager::Player;
    const std::array<const std::string*, 6> worn{&record.ChestEqObj, &record.HandsEqObj,
                                                 &record.FeetEqObj,  &record.HelmEqObj,
                                                 &record.LHandEqObj, &record.RHandEqObj};
    for (const auto& ref : m_items) {
        InventoryItemButton* tile = ref.Get();
        if (!tile)
            continue;
        const bool equipped = !tile->ItemInstanceId.empty() &&
                              std::any_of(worn.begin(), worn.end(), [&](const std::string* id) {
                                  return *id == tile->ItemInstanceId;
                              });
        tile->m_isEquipped = equipped;
        tile->EnableEquippedButton(equipped);
        if (!equipped)
            if (InventoryItemButton* linked = tile->m_linkedItem.Get())
                linked->m_isEquipped = false;
    }
    if (FightCharacter* fighter = m_fightChar.Get()) {
        auto hook = std::make_shared<int>(0);
        *hook = fighter->OnCharacterInit.Add(*this, [this, fighter, hook] {
            fighter->OnCharacterInit.Remove(*hook);
            UpdateStats();
        });
        fighter->Init(true);
    }
    UpdateContent(false, EInventoryTab::NONE);
}

void InventoryUI::InitializeEquippedItems() {
    m_initialEquippedItems.clear();
    m_finalEquippedItems.clear();
    if (const FightCharacter* fighter = m_fightChar.Get()) {
        const InventoryItem* left = HeldUnder(*fighter, "leftHand");
        for (const auto& [key, item] : fighter->EquippedItems) {
            if (!item || !item->ItemDefinition)
                continue;
            EObjectSlot slot = CharacterParser::GetItemSlot(*item->ItemDefinition);
            if (slot == EObjectSlot::UNKNOWN)
                continue;
            if (slot == EObjectSlot::RIGHT_HAND && left &&
                left->ItemInfo.MongoId == item->ItemInfo.MongoId)
                slot = EObjectSlot::LEFT_HAND;
            if (std::find(K_EQUIPMENT_SLOTS.begin(), K_EQUIPMENT_SLOTS.end(), slot) ==
                K_EQUIPMENT_SLOTS.end())
                continue;
            const std::string id = EquipmentId(item.get());
            m_initialEquippedItems[slot] = id;
            m_finalEquippedItems[slot] = id;
        }
    }
    for (EObjectSlot slot : K_EQUIPMENT_SLOTS) {
        m_initialEquippedItems.try_emplace(slot, "");
        m_finalEquippedItems.try_emplace(slot, "");
    }
}

void InventoryUI::RemoveEquippedItem(InventoryItemButton& /*tile*/) {
    m_changesMade = true;
}

void InventoryUI::RemoveEquippedItem(int /*slot*/) {
    m_changesMade = true;
}

void InventoryUI::FillEquippedItem(InventoryItemButton& /*tile*/) {
    m_changesMade = true;
}

void InventoryUI::SetEquippedItems(InventoryItemButton& tile) {
    const FightCharacter* fighter = m_fightChar.Get();
    if (!fighter || !tile.ItemDefinition)
        return;
    EObjectSlot slot = CharacterParser::GetItemSlot(*tile.ItemDefinition);
    if (slot == EObjectSlot::RIGHT_HAND) {
        const InventoryItem* left = HeldUnder(*fighter, "leftHand");
        const InventoryItem* right = HeldUnder(*fighter, "rightHand");
        const bool isLeft = left && left->ItemInfo.MongoId == tile.ItemInstanceId;
        const bool isRight = right && right->ItemInfo.MongoId == tile.ItemInstanceId;
        if (isLeft || !isRight) {
            slot = EObjectSlot::LEFT_HAND;
            if (!tile.m_isEquipped)
                CharacterManager::m_lastLeftHandPlayerItem = "";
        } else if (tile.ItemDefinition->IsTwoHandedWeapon()) {
            m_finalEquippedItems[EObjectSlot::LEFT_HAND] = "";
        }
    }
    if (std::find(K_EQUIPMENT_SLOTS.begin(), K_EQUIPMENT_SLOTS.end(), slot) ==
        K_EQUIPMENT_SLOTS.end())
        return;
    m_finalEquippedItems[slot] = tile.m_isEquipped ? tile.ItemInstanceId : "";
}

void InventoryUI::NoteDirectToggle(InventoryItemButton& tile, EObjectSlot slot,
                                   bool leftHandEmptied) {
    if (std::find(K_EQUIPMENT_SLOTS.begin(), K_EQUIPMENT_SLOTS.end(), slot) ==
        K_EQUIPMENT_SLOTS.end())
        return;
    m_finalEquippedItems[slot] = tile.m_isEquipped ? tile.ItemInstanceId : "";
    if (leftHandEmptied)
        m_finalEquippedItems[EObjectSlot::LEFT_HAND] = "";
}

bool InventoryUI::CheckEquipmentChanges(EObjectSlot /*slot*/, const std::string& /*instanceId*/) {
    std::vector<std::string> ids;
    std::vector<int> slots;
    const FightCharacter* fighter = m_fightChar.Get();
    for (EObjectSlot slot : K_EQUIPMENT_SLOTS) {
        if (!m_initialEquippedItems.contains(slot) || !m_finalEquippedItems.contains(slot))
            continue;
        if (slot == EObjectSlot::LEFT_HAND && fighter) {
            const ItemDef* right = DefUnder(*fighter, "rightHand");
            const InventoryItem* leftItem = HeldUnder(*fighter, "leftHand");
            const ItemDef* left =
                leftItem && leftItem->ItemDefinition ? leftItem->ItemDefinition.get() : nullptr;
            const bool rightIsTwoHanded = right && right->IsTwoHandedWeapon();
            const bool rightIsDagger = right && right->IsShortWeapon();
            const bool leftIsShield = left && left->IsShield();
            if (rightIsTwoHanded ||
                (!rightIsDagger && !leftIsShield && !EquipmentId(leftItem).empty()))
                m_finalEquippedItems[EObjectSlot::LEFT_HAND] = "";
        }
        ids.push_back(m_finalEquippedItems[slot]);
        slots.push_back(static_cast<int>(slot));
    }
    if (ids.empty())
        return false;
    ConnectionManager* manager = ConnectionManager::Instance();
    CoreManager* core = manager ? manager->GetCoreManager() : nullptr;
    if (!core) {
        Platform::Log::Error(kTag, "no connection; equipment changes not sent");
        return false;
    }
    core->C_ChangeEquippedItems(ids, slots);
    return true;
}

void InventoryUI::ShowNoRightHandWeaponPopup() {
    ReplaceWeaponPopupUI* popup = m_replaceWeaponPopup.Get();
    if (!popup)
        return;
    const FightCharacter* fighter = m_fightChar.Get();
    const ItemDef* left = fighter ? DefUnder(*fighter, "leftHand") : nullptr;
    const bool leftHolds = left && left->ItemType() == EItemType::PICKABLE;
    popup->GetGameObject().SetActive(true);
    popup->Initialize(K_NO_RIGHT_WEAPON_TITLE, K_NO_RIGHT_WEAPON_TEXT,
                      leftHolds && !left->IsShield() ? 2 : 1);
    Platform::Transform& transform = popup->GetTransform();
    transform.SetLocalScale(glm::vec3(0.85f));
    Platform::Tweens::Scale(transform, glm::vec3(0.85f * 1.17f), 0.5f)
        .SetEase(Platform::Ease::OutBounce);
    // The menu stays on the inventory until a right hand is held.
    if (MainMenuUI* menu = MainMenuUI::GetInstance()) {
        if (DropDownMenuUI* bar = menu->m_dropDownMenuUI.Get()) {
            if (DropDownMenuButton* inventory = bar->m_inventoryButton.Get())
                bar->MoveHighlight(*inventory);
        }
    }
}

void InventoryUI::OnPickARightHandWeaponButtonPressed() {
    if (m_replaceWeaponPopup)
        m_replaceWeaponPopup->Close();
}

void InventoryUI::OnSwitchWeaponFromLeftToRightButtonPressed() {
    FightCharacter* fighter = m_fightChar.Get();
    if (!fighter)
        return;
    auto left = fighter->EquippedItems.find("leftHand");
    if (left == fighter->EquippedItems.end() || !left->second) {
        OnPickARightHandWeaponButtonPressed();
        return;
    }
    InventoryItemPtr item = left->second;
    fighter->RemoveItem("leftHand", EObjectSlot::LEFT_HAND, false, true);
    fighter->SetItem(item, "rightHand", EObjectSlot::RIGHT_HAND);
    (void)SwapAndClose();
}

// The pop-up closes once the fighter is dressed with the swapped hands.
Platform::Task<void> InventoryUI::SwapAndClose() {
    if (FightCharacter* fighter = m_fightChar.Get())
        co_await fighter->UpdateCharacter(true);
    CloseReplacePopupAndBack();
}

void InventoryUI::CloseReplacePopupAndBack() {
    if (m_replaceWeaponPopup)
        m_replaceWeaponPopup->Close();
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        if (DropDownMenuUI* bar = menu->m_dropDownMenuUI.Get())
            if (DropDownMenuButton* home = bar->m_homeButton.Get())
                menu->OnMenuButtonCliked(*home);
}

}  // namespace Korvane
