#pragma once
// The inventory section of the main menu, as far as equipment goes: the
// current tab, the equipped-slots panel, the equipped marks of the grid's
// tiles after each server update, and the deferred commit of changes made
// on the preview fighter (slot maps, changes flag, the no-right-weapon
// pop-up). The grid itself, its sorting and filters build on this screen.
//
// Changes made on the fighter are committed with one "c_change_equipped_items"
// when the application loses focus or pauses while the screen is open, and
// when the screen is left while the fighter holds a right-hand weapon;
// leaving without one opens the pop-up instead.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "foundation/data/ItemEnums.h"
#include "foundation/ui/UI.h"
#include "items/InventoryEnums.h"
#include "platform/core/Task.h"

namespace Korvane {

class InventoryEquippedUI;
class InventoryItemButton;
class ReplaceWeaponPopupUI;

class InventoryUI : public UI {
public:
    using EInventoryTab = Korvane::EInventoryTab;
    using EInventoryArmor = Korvane::EInventoryArmor;
    using EInventoryItemClass = Korvane::EInventoryItemClass;
    using EInventoryWeapon = Korvane::EInventoryWeapon;
    using EInventoryWeaponClass = Korvane::EInventoryWeaponClass;
    using SlotMap = std::map<EObjectSlot, std::string>;

    static constexpr const char* K_NO_RIGHT_WEAPON_TITLE = "WARNING";
    static constexpr const char* K_NO_RIGHT_WEAPON_TEXT =
        "You have no right hand weapon equipped. You must have one equipped.";

    Platform::Ref<InventoryEquippedUI> m_equippedUI;
    EInventoryTab m_currentTab = EInventoryTab::NONE;
    bool m_changesMade = false;
    SlotMap m_initialEquippedItems;
    SlotMap m_finalEquippedItems;
    Platform::Ref<ReplaceWeaponPopupUI> m_replaceWeaponPopup;
    // The grid's tiles (the grid fills it).
    std::vector<Platform::Ref<InventoryItemButton>> m_inventoryItems;

    // A new inventory: flag cleared, maps rebuilt.
    void Initialize();
    // Switches the content to a tab (the equipped panel on EQUIPPED).
    void OnInventoryTabButtonPressed(EInventoryTab tab);
    // The tab buttons' look; the grid's buttons live with the grid.
    void ChangeTab(EInventoryTab tabToOpen);
    void UpdateContent(bool updateScroll, EInventoryTab tab = EInventoryTab::NONE);
    void UpdateStats();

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
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    bool HoldsRightHandObject() const;
    void CommitOnLeaving();
    Platform::Task<void> SwapAndClose();

    int m_equippedListener = 0;
};

}  // namespace Korvane
