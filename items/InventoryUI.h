#pragma once
// The inventory section of the main menu: four tabs (ARMOR and WEAPONS show
// the owned items as tiles in a sorted, filtered grid; EQUIPPED the
// equipped-slots panel; CONSUMABLES one tile per consumable owned), the
// capacity and no-items texts, the loading wheel while the tiles' pictures
// arrive, the equipped marks after each server update, and the deferred
// commit of changes made on the preview fighter (slot maps, changes flag,
// the no-right-weapon pop-up).
//
// Every Initialize destroys the tiles and makes them anew from the sorted
// inventory; tiles are never reused. The grid is shown once every picture
// of the creation has ended loading (failed or not) or after a time-out, so
// a picture that never arrives cannot hide the grid for good.
//
// Changes made on the fighter are committed with one "c_change_equipped_items"
// when the screen is left while the fighter holds a right-hand weapon
// (leaving without one opens the pop-up instead), and by the main menu when
// the application loses focus or pauses in the inventory section.
//
// Its operations, by file:
//   InventoryUI.cpp          the section's life, Initialize, the tabs, the
//                            content of a tab, the stats and texts
//   InventoryUIGrid.cpp      the tiles' creation, sorting, placing and
//                            showing; the consumables' tiles
//   InventoryUIFilters.cpp   the armour and weapon filters
//   InventoryUIEquipment.cpp the slot maps, the equipped marks, the commit
//                            and the replace-weapon pop-up

#include <array>
#include <map>
#include <string>
#include <vector>

#include "foundation/data/Currency.h"
#include "foundation/data/ItemEnums.h"
#include "foundation/ui/UI.h"
#include "items/InventoryEnums.h"
#include "items/InventoryFilterButton.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace Korvane {

class InventoryEquippedUI;
class ScreenTypeInfo;
class InventoryItemButton;
class InventoryTabButton;
class ReplaceWeaponPopupUI;
class SortingItemHelper;
class StackableItemButton;

class InventoryUI : public UI, public IInventoryFilterReceiver {
public:
    using EInventoryTab = Korvane::EInventoryTab;
    using EInventoryArmor = Korvane::EInventoryArmor;
    using EInventoryItemClass = Korvane::EInventoryItemClass;
    using EInventoryWeapon = Korvane::EInventoryWeapon;
    using EInventoryWeaponClass = Korvane::EInventoryWeaponClass;
    using EInventoryArmorFilter = Korvane::EInventoryArmorFilter;
    using EInventoryWeaponFilter = Korvane::EInventoryWeaponFilter;
    using SlotMap = std::map<EObjectSlot, std::string>;

    // Raised after every tile creation (the fusion result waits for it).
    static inline Platform::Event<> OnCreateItemsSync;
    // How long the grid waits for its pictures before it shows anyway.
    static constexpr float K_ITEMS_LOAD_TIMEOUT = 5.0f;

    static constexpr const char* K_NO_RIGHT_WEAPON_TITLE = "WARNING";
    static constexpr const char* K_NO_RIGHT_WEAPON_TEXT =
        "You have no right hand weapon equipped. You must have one equipped.";

    Platform::Ref<InventoryEquippedUI> m_equippedUI;
    EInventoryTab m_currentTab = EInventoryTab::NONE;
    bool m_changesMade = false;
    SlotMap m_initialEquippedItems;
    SlotMap m_finalEquippedItems;
    Platform::Ref<ReplaceWeaponPopupUI> m_replaceWeaponPopup;
    std::array<Platform::Ref<InventoryTabButton>, 4> m_tabs;
    Platform::Ref<Platform::GameObject> m_armorFiltersGameobject;
    Platform::Ref<Platform::GameObject> m_weaponFiltersGameobject;
    Platform::Ref<Platform::Transform> m_armorContent;
    Platform::Ref<Platform::Transform> m_weaponsContent;
    Platform::Ref<Platform::RectTransform> m_content;
    Platform::Ref<Platform::RectTransform> m_consumablesContent;
    Platform::Ref<Platform::Text> m_capacityText;
    Platform::Ref<Platform::GameObject> m_scrollView;
    Platform::Ref<Platform::GameObject> m_consumablesScrollView;
    Platform::Ref<Platform::ScrollRect> m_scrollRect;
    // The rarity frames of a full set of equipped armour (SetGlowColor).
    struct TItemNameColorCategory {
        Platform::Color m_junk{0.86f, 0.86f, 0.86f, 1.0f};
        Platform::Color m_common{0.24f, 1.0f, 0.34f, 1.0f};
        Platform::Color m_rare{0.2f, 0.66f, 1.0f, 1.0f};
        Platform::Color m_epic{0.89f, 0.38f, 1.0f, 1.0f};
        Platform::Color m_legendary{1.0f, 0.6f, 0.18f, 1.0f};
    };
    TItemNameColorCategory m_itemNameColors;
    Platform::Ref<Platform::Text> _noItemsAvailableText;
    Platform::Ref<Platform::Text> m_updatingText;
    Platform::Ref<Platform::Transform> m_loadingWheel;
    // The multi-melt hint, hidden on the EQUIPPED and CONSUMABLES tabs.
    Platform::Ref<Platform::GameObject> m_multiMeltInfoText;
    bool m_itemsCreated = false;
    // Every tile in creation order.
    std::vector<Platform::Ref<InventoryItemButton>> m_items;
    int m_armorIndex = 0;
    std::vector<Platform::Ref<InventoryItemButton>> m_armorItems;
    int m_weaponsIndex = 0;
    std::vector<Platform::Ref<InventoryItemButton>> m_weaponItems;
    std::vector<Platform::Ref<StackableItemButton>> m_consumables;
    int m_consumablesIndex = 0;
    std::vector<EInventoryArmorFilter> m_currentArmorFilters;
    std::vector<EInventoryWeaponFilter> m_currentWeaponFilters;
    float m_itemPosX = 120;
    float m_itemPosY = -120;
    float m_itemSpaceX = 225;
    float m_itemSpaceY = 225;
    int m_itemsPerRow = 4;
    int itemsToLoad = 0;
    // The screen's marker for the screen stack.
    Platform::Ref<ScreenTypeInfo> screenInfo;
    std::vector<Currency> currenciesToShowInConsumablesTab{
        Currency::EnergyPack1,     Currency::EnergyPack2,     Currency::EnergyPack3,
        Currency::ManaPack1,       Currency::ManaPack2,       Currency::ManaPack3,
        Currency::ProtectionTime1, Currency::ProtectionTime2, Currency::ProtectionTime3,
        Currency::ScrollName,      Currency::ScrollTalent,    Currency::ScrollClass,
        Currency::CloneTool};

    // A new inventory: flag cleared, maps rebuilt, every tile made anew.
    void Initialize();
    void OnInventoryTabButtonPressed(EInventoryTab tab);
    // The content of the button's tab, without the multi-melt and currency
    // bar changes of a tab press.
    void OnInventoryTabButtonPressed(InventoryTabButton& button);
    // Every tab button that starts pressed but is not shows its content.
    void FireInitialPressedTabEvent();
    // The rarity frames of the equipped armour tiles: a gold glow, or with a
    // full set each rarity's own colour.
    void SetGlowColor(bool fullEquip);
    static constexpr Platform::Color K_EQUIPPED_GLOW{1.0f, 0.85f, 0.3f, 1.0f};
    // The tab buttons' look only: the content stays.
    void ChangeTab(EInventoryTab tabToOpen);
    void UpdateContent(bool updateScroll, EInventoryTab tab = EInventoryTab::NONE);
    void UpdateStats();
    void SetButtonLetters();
    void UpdateInventoryItemLevelText(const std::string& itemInstanceId);
    const std::vector<Platform::Ref<InventoryItemButton>>& GetItemsList() const { return m_items; }

    void AddArmorFilter(EInventoryArmorFilter filter);
    void RemoveArmorFilter(EInventoryArmorFilter filter);
    void AddWeaponFilter(EInventoryWeaponFilter filter);
    void RemoveWeaponFilter(EInventoryWeaponFilter filter);
    bool ReceiveFilterMessage(std::string_view name, int filter) override;
    void AddAllArmorFilters();
    void RemoveAllArmorFilters();

    void RefreshConsumableItemsIfNeeded(Currency currency);
    void RefreshConsumableItems();
    void ClearConsumableItemList();
    void ClearItemList();
    void CreateItems();
    void CreateItemsSync();
    void UpdateTabs();
    void UpdateInventoryItemTabCount(EInventoryTab tab);
    void HideAllItems();
    // Where grid cell n lies.
    glm::vec3 CellPosition(int n) const;

    // The stable order of the sorted inventory: rarity, fusion, enhance and
    // definition id, all descending.
    static std::vector<SortingItemHelper> Sorted(std::vector<SortingItemHelper> list);
    void SortInventory();
    // Whether a tile of this kind and class shows under the active filters.
    static bool ShowsUnderArmorFilters(EInventoryArmor kind, EInventoryItemClass itemClass,
                                       const std::vector<EInventoryArmorFilter>& filters);
    static bool ShowsUnderWeaponFilters(EInventoryWeapon kind, EInventoryWeaponClass hands,
                                        const std::vector<EInventoryWeaponFilter>& filters);

    // The server's equipped-items update.
    void DoUpdateEquippedItems();
    void InitializeEquippedItems();
    void RemoveEquippedItem(InventoryItemButton& tile);
    void RemoveEquippedItem(int slot);
    void FillEquippedItem(InventoryItemButton& tile);
    void SetEquippedItems(InventoryItemButton& tile);
    // The final map after a tile's direct toggle: its slot takes its id or "",
    // the left hand "" when the toggle emptied it.
    void NoteDirectToggle(InventoryItemButton& tile, EObjectSlot slot, bool leftHandEmptied);
    // The commit; true when a command was sent.
    bool CheckEquipmentChanges(EObjectSlot slot, const std::string& instanceId);

    void ShowNoRightHandWeaponPopup();
    void OnPickARightHandWeaponButtonPressed();
    void OnSwitchWeaponFromLeftToRightButtonPressed();
    void CloseReplacePopupAndBack();

    static constexpr std::array<EObjectSlot, 6> K_EQUIPMENT_SLOTS{
        EObjectSlot::TORSO,  EObjectSlot::HANDS,     EObjectSlot::LEGS,
        EObjectSlot::HELMET, EObjectSlot::LEFT_HAND, EObjectSlot::RIGHT_HAND};

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlaceItem(Platform::Transform& tile, EInventoryTab tab);
    void HideItem(Platform::Transform& tile);
    void ItemLoadEnded();
    void ShowItems();
    void SetContentHeight(Platform::RectTransform* content, float factor, const glm::vec3* last);
    void ShowNoItemsText(bool show);

    static void SwitchMultiMeltOff();
    bool HoldsRightHandObject() const;
    void CommitOnLeaving();
    Platform::Task<void> SwapAndClose();

    int m_equippedListener = 0;
    int m_inventoryListener = 0;
    int m_currencyListener = 0;
    int m_loadListener = 0;
    // Each creation has a number; pictures and time-outs of an older one
    // count for the newest.
    int m_creation = 0;
    int m_loadsEnded = 0;
    bool m_itemsShown = true;
    bool m_showPending = false;
    float m_loadWait = 0.0f;
};

}  // namespace Korvane
