/*
 * Keeps six equipment tiles and the buttons of the empty slots in step with the player's record.
 * Enabling the panel and each equipped-items event it hears run UpdateContent, which fills or
 * hides the tiles and then decides which empty slots get a button; Update separately animates the
 * scale of those buttons every frame. Worn ids come from CharacterManager::Player, while the
 * fighter handed to the tiles comes from the inventory screen and may be null. The GoTo methods
 * switch that screen's tab.
 */
#include "items/InventoryEquippedUI.h"

#include <algorithm>

#include "combat/FightCharacter.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterData.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/settings/GameState.h"
#include "foundation/ui/ButtonLongPress.h"
#include "items/InventoryItemButton.h"
#include "items/InventoryScreens.h"
#include "items/InventoryUI.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Korvane {

// Prefers the reference set on this component and falls back to the one InventoryScreens holds.
// Both can be missing, so callers have to check for null.
InventoryUI* InventoryEquippedUI::Inventory() const {
    if (InventoryUI* own = _inventoryUI.Get())
        return own;
    InventoryScreens* screens = InventoryScreens::Instance();
    return screens ? screens->inventoryUI.Get() : nullptr;
}

void InventoryEquippedUI::OnEnable() {
    // Nothing is heard while the panel is disabled, so changes made in that time are picked up
    // here.
    UpdateContent();
    // The lambda keeps a Ref and resolves it at call time, so an event that finds the panel gone
    // does nothing.
    m_equippedListener = CoreManager::OnCharacterEquippedItemsUpdatedEvent.Add(
        [self = Platform::Ref<InventoryEquippedUI>(*this)] {
            if (InventoryEquippedUI* panel = self.Get())
                panel->UpdateContent();
        });
}

void InventoryEquippedUI::OnDisable() {
    CoreManager::OnCharacterEquippedItemsUpdatedEvent.Remove(m_equippedListener);
    m_equippedListener = 0;
}

void InventoryEquippedUI::Update() {
    EmptySlotButtonsEffect();
}

void InventoryEquippedUI::UpdateContent() {
    InventoryUI* inventory = Inventory();
    FightCharacter* fighter = inventory ? inventory->m_fightChar.Get() : nullptr;
    const CharacterData& record = CharacterManager::Player;
    UpdateButton(m_helm.Get(), record.HelmEqObj, fighter, true);
    UpdateButton(m_torso.Get(), record.ChestEqObj, fighter, true);
    UpdateButton(m_leftHand.Get(), record.LHandEqObj, fighter, true);
    UpdateButton(m_rightHand.Get(), record.RHandEqObj, fighter, true);
    UpdateButton(m_hands.Get(), record.HandsEqObj, fighter, true);
    UpdateButton(m_legs.Get(), record.FeetEqObj, fighter, true);
    CanEquipAnyItemInEmptySlot();
    // A warrior's two-handed weapon fills both hands: the left tile shows the right-hand item with
    // its button not interactable. This has to follow the general pass above, which hides the left
    // tile when LHandEqObj is empty.
    if (record.CharacterClass == EClass::WARRIOR && fighter) {
        auto right = fighter->EquippedItems.find("rightHand");
        if (right != fighter->EquippedItems.end() && right->second &&
            right->second->ItemDefinition && right->second->ItemDefinition->IsTwoHandedWeapon())
            UpdateButton(m_leftHand.Get(), right->second->ItemInfo.MongoId, fighter, false);
    }
}

void InventoryEquippedUI::UpdateButton(InventoryItemButton* tile, const std::string& itemId,
                                       FightCharacter* fighter, bool interactable) {
    if (!tile)
        return;
    // An empty id skips Initialize, so the tile keeps its former content and is merely hidden at
    // the end.
    if (!itemId.empty())
        tile->Initialize(fighter, itemId, {});
    if (tile->m_normalButton)
        tile->m_normalButton->SetInteractable(interactable);
    tile->GetGameObject().SetActive(!itemId.empty());
}

// Tells whether some empty slot could be filled, and sets the slot buttons on the way. Before the
// tutorial is done it returns early and leaves the buttons in whatever state they had.
bool InventoryEquippedUI::CanEquipAnyItemInEmptySlot() {
    if (!GameState::GetIsTutorialDone())
        return false;
    const CharacterData& r = CharacterManager::Player;
    bool any = false;
    // The operator |= evaluates its right side even when the flag is already true, so each slot's
    // button gets its state. A short-circuiting || would stop updating buttons after the first
    // match.
    any |= SetInteractiveStateInEmptySlot(
        HELMET,
        r.HelmEqObj.empty() && CheckIfArmorSlotTypeExistsInInventory(EWearableObjectType::HEAD));
    any |= SetInteractiveStateInEmptySlot(
        TORSO,
        r.ChestEqObj.empty() && CheckIfArmorSlotTypeExistsInInventory(EWearableObjectType::CHEST));
    // The left hand asks for more than the others: no warrior, at least two weapons in the count,
    // and a shield for a knight or a spare dagger for an assassin. A knight with a count of 1 gets
    // no button; with 2 and a shield in the inventory he does.
    any |= SetInteractiveStateInEmptySlot(
        LEFT_HAND, r.LHandEqObj.empty() && r.CharacterClass != EClass::WARRIOR &&
                       r.InventoryWeaponsCount >= 2 && HasCharacterEquippableWeaponsOfItsClass());
    any |= SetInteractiveStateInEmptySlot(RIGHT_HAND,
                                          r.RHandEqObj.empty() && r.InventoryWeaponsCount >= 1);
    any |= SetInteractiveStateInEmptySlot(
        HANDS,
        r.HandsEqObj.empty() && CheckIfArmorSlotTypeExistsInInventory(EWearableObjectType::HANDS));
    any |= SetInteractiveStateInEmptySlot(
        FEET,
        r.FeetEqObj.empty() && CheckIfArmorSlotTypeExistsInInventory(EWearableObjectType::FEET));
    return any;
}

// Hands back shown unchanged even when the position is out of range or has no button, so the
// caller's result depends on the items and not on the scene's wiring.
bool InventoryEquippedUI::SetInteractiveStateInEmptySlot(int position, bool shown) {
    if (position >= 0 && position < static_cast<int>(_emptySlotsButtons.size()))
        if (Platform::GameObject* button = _emptySlotsButtons[static_cast<size_t>(position)].Get())
            button->SetActive(shown);
    return shown;
}

// Looks for a wearable of the asked slot that matches the player's class and has a setID other
// than -1. Entries without an item or definition are passed over; a knight whose only helmet is a
// warrior's gets false for HEAD.
bool InventoryEquippedUI::CheckIfArmorSlotTypeExistsInInventory(EWearableObjectType type) const {
    const CharacterData& r = CharacterManager::Player;
    return std::any_of(
        r.InventoryDictionary().begin(), r.InventoryDictionary().end(), [&](const auto& entry) {
            const ItemDef* def = entry.second ? entry.second->ItemDefinition.get() : nullptr;
            return def && def->ItemType() == EItemType::WEARABLE && def->ArmorSlotType() == type &&
                   def->setID != -1 && def->itemClass == r.CharacterClass;
        });
}

// Each class looks for one kind of left-hand item, a shield for the knight and a dagger for the
// assassin. Other classes get false without a scan.
bool InventoryEquippedUI::HasCharacterEquippableWeaponsOfItsClass() const {
    const CharacterData& r = CharacterManager::Player;
    ERawItemType wanted;
    if (r.CharacterClass == EClass::KNIGHT)
        wanted = ERawItemType::SHIELD;
    else if (r.CharacterClass == EClass::ASSASSIN)
        wanted = ERawItemType::DAGGER;
    else
        return false;
    return std::any_of(
        r.InventoryDictionary().begin(), r.InventoryDictionary().end(), [&](const auto& entry) {
            const ItemDef* def = entry.second ? entry.second->ItemDefinition.get() : nullptr;
            // The dagger already in the right hand does not count: an assassin who owns just that
            // one has nothing for the left hand, while one with a second dagger does.
            return def && def->rawItemType == wanted &&
                   !(wanted == ERawItemType::DAGGER && entry.first == r.RHandEqObj);
        });
}

// Moves a shared scale up and down and turns it around by the first button's actual scale. With
// the default speed of 0.3 per second and bounds of 0.9 and 1.0, one sweep takes about a third of
// a second. Without a first button no button pulses.
void InventoryEquippedUI::EmptySlotButtonsEffect() {
    Platform::GameObject* first = _emptySlotsButtons[0].Get();
    if (!first)
        return;
    const float step = static_cast<float>(Platform::Time::DeltaTime()) * _effectSpeedScale;
    // Read before this frame's value is written, so it is still the scale from the frame before;
    // the turn therefore comes slightly past the bound.
    const float firstScale = first->GetTransform().GetLocalScale().x;
    if (_isEmptySlotButtonEffectScalingUp) {
        _currentEmptySlotButtonScale += step;
        if (firstScale >= 1.0f)
            _isEmptySlotButtonEffectScalingUp = false;
    } else {
        _currentEmptySlotButtonScale -= step;
        if (firstScale <= _minimumEmptySlotButtonScale)
            _isEmptySlotButtonEffectScalingUp = true;
    }
    const float s = _currentEmptySlotButtonScale;
    for (const auto& button : _emptySlotsButtons)
        if (button)
            button->GetTransform().SetLocalScale({s, s, 0.0f});
}

void InventoryEquippedUI::GoToArmor() {
    if (InventoryUI* inventory = Inventory()) {
        inventory->OnInventoryTabButtonPressed(EInventoryTab::ARMOR);
        inventory->ChangeTab(EInventoryTab::ARMOR);
    }
    DeactivateAllArmorFilterButtons();
}

// The filter buttons belong to the inventory's filter bar.
void InventoryEquippedUI::DeactivateAllArmorFilterButtons() {}

void InventoryEquippedUI::GoToHelmetTab() {
    GoToArmor();
}
void InventoryEquippedUI::GoToChestTab() {
    GoToArmor();
}
void InventoryEquippedUI::GoToHandsTab() {
    GoToArmor();
}
void InventoryEquippedUI::GoToFeetTab() {
    GoToArmor();
}

void InventoryEquippedUI::GoToWeaponsTab() {
    if (InventoryUI* inventory = Inventory()) {
        inventory->OnInventoryTabButtonPressed(EInventoryTab::WEAPONS);
        inventory->ChangeTab(EInventoryTab::WEAPONS);
    }
}

}  // namespace Korvane
