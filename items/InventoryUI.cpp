/*
 * Runs the inventory section from opening to leaving: it rebuilds the tiles, chooses the first
 * tab, lays out the chosen tab's content and, on leaving, commits equipment changes or asks for a
 * right-hand weapon. A tab press sets m_currentTab, then UpdateTabs switches the containers and
 * UpdateContent places the tiles that pass the filters; m_currentTab has to be set first, because
 * both read it. ChangeTab alters the buttons' look separately. Server updates come in through
 * CoreManager listeners, and an inventory update while the screen is open runs Initialize again.
 */
#include "items/InventoryUI.h"

#include "combat/FightCharacter.h"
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
#include "items/ReplaceWeaponPopupUI.h"
#include "items/StackableItemButton.h"
#include "menu/MainMenuUI.h"

namespace Korvane {
namespace {

using Platform::Ref;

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

}  // namespace

void InventoryUI::SwitchMultiMeltOff() {
    if (InventoryScreens* screens = InventoryScreens::Instance())
        if (IMultiMeltTool* tool = screens->GetMultiMeltTool())
            tool->EnableMultiMeltTool(false);
}

void InventoryUI::Awake() {
    // Added here and removed in OnDestroy, this listener outlasts OnDisable, so equipped-item
    // updates reach DoUpdateEquippedItems while the screen is closed too. The inventory and
    // currency listeners live just from OnEnable to OnDisable.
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
    // OnDisable opens this pop-up when the screen is left with changes and no right-hand weapon,
    // so opening the screen again closes it.
    if (ReplaceWeaponPopupUI* popup = m_replaceWeaponPopup.Get())
        popup->Close();

    // A slot that can be filled opens the equipped panel first.
    InventoryTabButton* armor = m_tabs[0].Get();
    InventoryTabButton* equipped = m_tabs[2].Get();
    EInventoryTab open = EInventoryTab::ARMOR;
    if (m_equippedUI && m_equippedUI->CanEquipAnyItemInEmptySlot()) {
        open = EInventoryTab::EQUIPPED;
        // On the first opening m_currentTab is still NONE. Pressing and then releasing the armour
        // tab gives it the released look at its old height, up 12 and down 12 with the default
        // offset; SetTabReleased alone would sink it by 12.
        if (armor && armor->m_startPressed && m_currentTab == EInventoryTab::NONE) {
            armor->SetTabPressed();
            armor->SetTabReleased();
        }
        // m_startPressed makes a tab button fire its event when it is enabled, so of these two
        // tabs just the one that opens carries it; otherwise the armour tab could press itself
        // while the equipped panel is open.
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
    // The flag is cleared only when a command went out; otherwise the changes still count as open
    // until Initialize clears it.
    if (CheckEquipmentChanges(EObjectSlot::UNKNOWN, ""))
        m_changesMade = false;
}

void InventoryUI::Initialize() {
    m_changesMade = false;
    UpdateStats();
    InitializeEquippedItems();
    // The old tiles have to go before CreateItems fills the lists again, or items would be listed
    // twice.
    ClearItemList();
    CreateItems();
    // An open item card may describe a tile that was just destroyed, so it is hidden; a card that
    // is inactive or disabled is left alone.
    if (SceneReferences* references = SceneReferences::Instance())
        if (ItemIndexCard* card = references->itemIndexCard.Get();
            card && card->GetGameObject().ActiveInHierarchy() && card->IsEnabled())
            card->Hide();
}

void InventoryUI::OnInventoryTabButtonPressed(InventoryTabButton& button) {
    m_currentTab = button.m_tab;
    UpdateTabs();
    UpdateContent(true, EInventoryTab::NONE);
}

void InventoryUI::FireInitialPressedTabEvent() {
    // A copy: the content switch may touch the tab bar.
    const auto tabs = m_tabs;
    // IsPressed is not changed here, just the content. If several buttons qualify, each is shown
    // in turn and the last one's tab stays current.
    for (const auto& tab : tabs)
        if (InventoryTabButton* button = tab.Get();
            button && button->m_startPressed && !button->IsPressed)
            OnInventoryTabButtonPressed(*button);
}

void InventoryUI::SetGlowColor(bool fullEquip) {
    for (const auto& tile : m_armorItems) {
        // Only equipped tiles with a frame are touched, so a tile taken off keeps the colour it
        // had.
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
            // The palette's names do not match the rarities one for one: COMMON gets plain white,
            // UNCOMMON gets m_common, the green one, and m_junk is not used here.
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
    // Releasing first matters even for a tab that is already pressed: with an offset of 12 it goes
    // 12 down and 12 up again, where a second press alone would leave it 12 too high.
    for (const auto& button : m_tabs)
        if (button && button->IsPressed)
            button->SetTabReleased();
    for (const auto& button : m_tabs)
        if (button && button->m_tab == tabToOpen)
            button->SetTabPressed();
}

void InventoryUI::UpdateTabs() {
    // Everything is hidden first and each case shows just what it needs, so nothing of the former
    // tab stays and NONE leaves all content hidden. The two texts go the other way: shown by
    // default and hidden where they do not apply, the capacity text later in
    // UpdateInventoryItemTabCount.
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
            // The consumable tiles are brought up to date before their transforms are gathered, so
            // the pop effect runs on the tiles now in the list.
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
    // A call that comes before the tiles are made changes nothing here, neither the texts nor the
    // scroll position.
    if (!m_itemsCreated)
        return;
    const EInventoryTab shown = tab == EInventoryTab::NONE ? m_currentTab : tab;
    Platform::RectTransform* content = m_content.Get();
    bool anyShown = false;
    glm::vec3 last{};
    // Tiles that pass the filter are placed in list order and have their button enabled; the
    // others are hidden, not removed, so a filter change needs another layout but no new tiles.
    // The variable last keeps the position of the final placed tile for the content height.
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
        // The index starts again at 0 for each layout, and UpdateInventoryItemTabCount prints it
        // afterwards as the number before the slash. Without the reset the count would carry over
        // from the layout before.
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
    // A null position stands for an empty grid. EQUIPPED shares the scroll view with these tabs
    // but leaves the height alone.
    if (shown == EInventoryTab::ARMOR || shown == EInventoryTab::WEAPONS)
        SetContentHeight(content, 0.75f, anyShown ? &last : nullptr);
    switch (shown) {
        case EInventoryTab::ARMOR:
        case EInventoryTab::WEAPONS:
            // The text also shows when the player owns items but the filters let none through;
            // CONSUMABLES looks at its list instead.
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
        // Back to the start of the list. The ScrollRect sits on the content's grandparent, and
        // stopping it keeps a scroll still under way from carrying the content off again.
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
            // With 12 in m_armorIndex and a capacity of 100 this reads 12/100.
            text->SetText(std::to_string(m_armorIndex) + "/" +
                          std::to_string(player.InventoryMaxCapacityArmor));
            break;
        case EInventoryTab::WEAPONS:
            text->SetText(std::to_string(m_weaponsIndex) + "/" +
                          std::to_string(player.InventoryMaxCapacityWeapons));
            break;
        case EInventoryTab::EQUIPPED:
        case EInventoryTab::CONSUMABLES:
            // UpdateTabs shows the text again on each switch, which is why the ARMOR and WEAPONS
            // cases set only its words.
            text->GetGameObject().SetActive(false);
            break;
        default:
            break;
    }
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
        // An instance id is taken to name one tile, so the search ends at the first match; an
        // unknown id changes nothing.
        if (tile && tile->ItemInstanceId == itemInstanceId) {
            tile->UpdateEnhanceText();
            return;
        }
    }
}

}  // namespace Korvane
