/*
 * Shows what melting an item yields and carries the melt out after a confirmation. Fill requests
 * the yield while it is missing, and the listener calls Fill again when melting info arrives. Melt
 * only checks and asks; MeltConfirmed sends the request.
 */
#include "items/ItemIndexCardMelt.h"

#include "connection/CoreManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"

namespace Korvane {

void ItemIndexCardMelt::OnEnable() {
    Platform::Ref<ItemIndexCardMelt> self(*this);
    m_listener = CoreManager::MeltingInfoReceived.Add([self] {
        if (ItemIndexCardMelt* page = self.Get())
            page->Fill();
    });
}

void ItemIndexCardMelt::OnDisable() {
    CoreManager::MeltingInfoReceived.Remove(m_listener);
    m_listener = 0;
}

void ItemIndexCardMelt::Fill() {
    InventoryItem* item = CardItem();
    if (!item)
        return;
    if (!item->MeltingInfo) {
        SetShown(loading, true);
        SetShown(infoGO, false);
        if (CoreManager* core = Core("c_get_melting_info"))
            core->C_GetMeltingInfo(CardItemId());
        return;
    }
    SetShown(loading, false);
    SetShown(infoGO, true);
    if (valueText)
        valueText->SetText(item->MeltingInfo->Amount);
}

void ItemIndexCardMelt::Melt() {
    const ItemIndexCard* card = itemIndexCard.Get();
    // Worn items are turned away before any question is asked, so MeltConfirmed is not reached
    // from here for them.
    if (card && card->IsItemEquipped()) {
        ShowError("#cannot_melt_equipped");
    } else {
        const InventoryItem* item = CardItem();
        const bool forged = item && item->ItemInfo.IsForged;
        Platform::Ref<ItemIndexCardMelt> self(*this);
        Ask(forged ? "#forged_items_melt_warning" : "#melt_warning", [self] {
            if (ItemIndexCardMelt* page = self.Get())
                page->MeltConfirmed();
        });
    }
    // Fired on both paths: a refused press counts as a tutorial click too, and so does one whose
    // question is still unanswered.
    SignalBus<SignalTutorialClick>::Fire(SignalTutorialClick{});
}

void ItemIndexCardMelt::MeltConfirmed() {
    if (SoundManager* sound = SoundManager::GetInstance())
        sound->PlayFX(K_MELT_SOUND, false, 1.0f, EVolumeType::GUI);
    if (CoreManager* core = Core("c_melt_item"))
        core->C_MeltItem(CardItemId());
    // The card closes right after the request, without waiting for the server's answer.
    if (ItemIndexCard* card = itemIndexCard.Get())
        card->Hide();
}

}  // namespace Korvane
