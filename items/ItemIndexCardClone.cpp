/*
 * Offers cloning while the player holds a clone tool and sends the command once the player agrees.
 * Clone checks for room and asks; CloneConfirmed plays the sound, sends the item's id and closes
 * the card.
 */
#include "items/ItemIndexCardClone.h"

#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"

namespace Korvane {

void ItemIndexCardClone::Fill() {
    SetShown(loading, false);
    SetShown(infoGO, true);
    const bool hasTool = CharacterManager::Player.GetCurrencyQuantity(Currency::CloneTool) > 0;
    SetShown(cloneButton, hasTool);
    SetShown(noCloneToolText, !hasTool);
}

void ItemIndexCardClone::Clone() {
    const InventoryItem* item = CardItem();
    const EItemType type =
        item && item->ItemDefinition ? item->ItemDefinition->ItemType() : EItemType::NONE;
    // An item without a definition is checked as type NONE.
    if (CharacterManager::Player.CheckIfEnoughEquipInventorySpace(1, type)) {
        // The answer may come after the page is gone, so the callback looks it up again.
        Platform::Ref<ItemIndexCardClone> self(*this);
        Ask("#clone_warning", [self] {
            if (ItemIndexCardClone* page = self.Get())
                page->CloneConfirmed();
        });
    } else {
        ShowError("#not_enough_equip_inventory_space");
    }
    // Fires on both branches, without waiting for the answer.
    SignalBus<SignalTutorialClick>::Fire(SignalTutorialClick{});
}

void ItemIndexCardClone::CloneConfirmed() {
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlayFX(K_CLONE_SOUND, false, 1.0f, EVolumeType::GUI);
    if (CoreManager* core = Core("c_clone_item"))
        core->C_CloneItem(CardItemId());
    if (ItemIndexCard* card = itemIndexCard.Get())
        card->Hide();
}

}  // namespace Korvane
