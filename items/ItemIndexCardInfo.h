#pragma once
// The item card's information page: the big tile, type, rarity, level bar
// and stats, and the equip, unequip or collect button. Equipping a second
// dagger asks which hand first ("#CUSTOMIZATION" / "#EQUIP").

#include "foundation/ui/ButtonConfig.h"
#include "items/ItemCardPage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace Korvane {

class ButtonDisabler;
class InventoryItemButton;
class ItemSetPart;
class ItemTypeIcon;
class ProgressBar;

class ItemIndexCardInfo : public ItemCardPage {
public:
    bool canEquipUnequip = true;
    Platform::Ref<ButtonDisabler> equipButtonDisabler;
    Platform::Ref<ButtonDisabler> unequipButtonDisabler;
    Platform::Ref<ButtonDisabler> collectButtonDisabler;
    Platform::Ref<Platform::GameObject> bottomInfo;
    Platform::UIEvent<> replaceLeftHandButtonEvent;
    Platform::UIEvent<> replaceRightHandButtonEvent;
    Platform::Ref<InventoryItemButton> inventoryItemMainInfo;
    Platform::Ref<ItemTypeIcon> itemTypeIcon;
    Platform::Ref<Platform::Text> rarityText;
    Platform::Ref<ProgressBar> levelBar;
    Platform::Ref<Platform::Text> attackText;
    Platform::Ref<Platform::Text> defenseText;
    Platform::Ref<Platform::Text> criticalChangeText;
    Platform::Ref<Platform::Text> cantEquipText;
    Platform::Ref<Platform::Text> cantCollectText;
    // The armour set's four pieces and texts: kept as the scene gives them
    // (no operation of the card fills them).
    Platform::Ref<Platform::GameObject> setGroup;
    Platform::Ref<ItemSetPart> helmetSetPart;
    Platform::Ref<ItemSetPart> torsoSetPart;
    Platform::Ref<ItemSetPart> legsSetPart;
    Platform::Ref<ItemSetPart> handsSetPart;
    Platform::Ref<Platform::Text> setPartsEquippedText;
    Platform::Ref<Platform::Text> setAttackText;
    Platform::Ref<Platform::Text> setDefenseText;
    Platform::Ref<Platform::Text> setCriticalChanceText;

    void OnEquipButtonPressed();
    void OnUnequipButtonPressed();
    void OnCollectButtonPressed();
    void ReplaceLeftHandItem();
    void ReplaceRightHandItem();

protected:
    void Fill() override;
};

}  // namespace Korvane
