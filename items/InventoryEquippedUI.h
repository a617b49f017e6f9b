#pragma once
// The inventory's equipped-slots tab: six tiles, one per slot, pulsing
// buttons on empty slots the player could fill (only once the tutorial is
// done), and shortcuts to the filtered armour or weapon grids. It follows
// the server's equipped-items update while enabled.

#include <array>

#include "foundation/data/EClass.h"
#include "foundation/data/ItemEnums.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Korvane {

class FightCharacter;
class InventoryItemButton;
class InventoryUI;

class InventoryEquippedUI : public Platform::Component {
public:
    enum EmptySlot : int {
        HELMET = 0,
        TORSO = 1,
        LEFT_HAND = 2,
        RIGHT_HAND = 3,
        HANDS = 4,
        FEET = 5
    };

    Platform::Ref<InventoryUI> _inventoryUI;
    // Helmet, torso, left hand, right hand, hands, feet.
    std::array<Platform::Ref<Platform::GameObject>, 6> _emptySlotsButtons;
    Platform::Ref<InventoryItemButton> m_helm;
    Platform::Ref<InventoryItemButton> m_torso;
    Platform::Ref<InventoryItemButton> m_leftHand;
    Platform::Ref<InventoryItemButton> m_rightHand;
    Platform::Ref<InventoryItemButton> m_hands;
    Platform::Ref<InventoryItemButton> m_legs;
    float _currentEmptySlotButtonScale = 1.0f;
    bool _isEmptySlotButtonEffectScalingUp = false;
    float _minimumEmptySlotButtonScale = 0.9f;
    float _effectSpeedScale = 0.3f;

    void UpdateContent();
    void UpdateButton(InventoryItemButton* tile, const std::string& itemId, FightCharacter* fighter,
                      bool interactable);
    bool CanEquipAnyItemInEmptySlot();
    bool SetInteractiveStateInEmptySlot(int position, bool shown);
    bool CheckIfArmorSlotTypeExistsInInventory(EWearableObjectType type) const;
    bool HasCharacterEquippableWeaponsOfItsClass() const;
    void EmptySlotButtonsEffect();

    void GoToHelmetTab();
    void GoToChestTab();
    void GoToHandsTab();
    void GoToFeetTab();
    void GoToWeaponsTab();
    void GoToArmor();
    void DeactivateAllArmorFilterButtons();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    InventoryUI* Inventory() const;
    int m_equippedListener = 0;
};

}  // namespace Korvane
