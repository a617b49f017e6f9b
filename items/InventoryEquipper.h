#pragma once
// The equipment rules of the menu's preview fighter and the one command that
// changes equipment: every change sends all six slots (TORSO, HANDS, LEGS,
// HELMET, LEFT_HAND, RIGHT_HAND; "" for an empty slot) as
// "c_change_equipped_items", and the server's update decides. While parts
// change the fighter is hidden (its layers left out of the preview camera)
// and an indicator shown; the last finished render shows it again and plays
// the equip animation of the last change.
//
// One instance in the menu scene; the item card, the class and talent resets
// and the menu's render sequence reach it through InventoryScreens.

#include <array>
#include <string>
#include <vector>

#include "foundation/data/ItemEnums.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {
class Camera;
}

namespace Korvane {

class CharacterData;
class FightCharacter;
class InventoryItem;

class InventoryEquipper : public Platform::Component {
public:
    static constexpr std::array<int, 6> K_SLOT_NUMBERS{1, 2, 3, 4, 6, 7};
    static constexpr const char* K_PICKABLE_LAYER = "PickableObject";
    static constexpr const char* K_CHARACTER_LAYER = "CharacterMesh";
    // A change whose render never comes (a refused or lost command) shows
    // the fighter again after this long.
    static constexpr float K_RENDER_TIMEOUT_SECONDS = 15.0f;

    Platform::Ref<FightCharacter> fighterCharacter;
    EObjectSlot lastSlotChanged = EObjectSlot::UNKNOWN;
    bool lastChangeWasToABetterItem = false;
    Platform::Ref<Platform::GameObject> updatingCharacterIndicator;
    Platform::Ref<Platform::Camera> cameraRendering;
    int countChangingParts = 0;

    // Sets fighterCharacter; the end of each of its re-dresses ends one
    // pending change.
    void BindFighter(FightCharacter& fighter);

    bool CanBeEquipped(const std::string& itemId) const;
    bool CanBeUnequipped(const std::string& itemId) const;
    bool IsEquipped(const std::string& itemId) const;
    bool DoWeHaveToAskAboutWhatHandSideToEquip(const std::string& itemId) const;
    bool IsLeftHandEmpty() const;
    bool IsItAShortWeaponInTheInventory(const std::string& inventoryObjectId) const;
    EObjectSlot GetSlotWhereEquip(const std::string& itemId,
                                  bool isLeftHandInCaseOfTwoEquippedDaggers) const;
    bool HasToUnequipLeftHand(const std::string& itemToEquipId, EObjectSlot slot) const;
    bool IsABetterThanB(const std::string& aItemId, const std::string& bItemId) const;
    void FillListsOfCurrentEquippedItems(std::vector<std::string>& ids,
                                         std::vector<int>& slots) const;
    static EObjectSlot GetSlotOfIdListIndex(int idListIndex);
    static int GetIdListIndexOfSlot(EObjectSlot slot);

    // False (nothing sent) for an item the rules place nowhere.
    bool Equip(const std::string& itemId, bool isLeftHandInCaseOfTwoEquippedDaggers);
    // False (nothing sent) for an item not worn.
    bool Unequip(const std::string& itemId);

    void StartChangingCharacterParts();
    void ShowCharacterAndEquipItemAnimation();
    // The pending changes given up (refused, or no render in time): the
    // fighter shown, no animation.
    void ShowFighterWithoutAnimation();
    // The trigger of a change, or "" for none.
    static const char* EquipTrigger(EObjectSlot slot, bool better);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    const CharacterData* Record() const;
    const InventoryItem* Held(const std::string& itemId) const;
    void SetFighterLayersShown(bool shown);
    void Send(const std::vector<std::string>& ids, const std::vector<int>& slots);

    Platform::Routine WatchRender();

    int m_errorListener = 0;
    const FightCharacter* m_boundFighter = nullptr;
    Platform::RoutineHandle m_watch;
};

}  // namespace Korvane
