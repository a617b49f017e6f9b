/*
 * Shows how far an item is from being fused and starts the fusion. The page's Fill asks the server
 * when the item has no fusion info and shows the loading view; the FusionInfoReceived event then
 * calls Fill again, which picks the view for the state received. The views fill themselves in
 * OnEnable, so switching one on is what refreshes it. From the ready view, Fuse checks the price
 * and asks, and FuseConfirmed sends the command and closes the card.
 */
#include "items/ItemIndexCardFuse.h"

#include "combat/FightCharacter.h"
#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/ui/NotEnoughCurrencyBox.h"
#include "foundation/ui/ProgressBar.h"
#include "foundation/ui/SetShown.h"
#include "foundation/ui/SetText.h"
#include "foundation/ui/TabsSystem.h"
#include "foundation/util/TextReplace.h"
#include "items/FusionLevelCounter.h"
#include "items/FusionScreen.h"
#include "items/InventoryItemButton.h"
#include "menu/shop/ShopLayout.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {
namespace {

// Null when either the page or its card is missing, so callers need only one test.
ItemIndexCard* CardOf(const Platform::Ref<ItemIndexCardFuse>& fuse) {
    return fuse ? fuse->itemIndexCard.Get() : nullptr;
}

void ShowTile(const Platform::Ref<InventoryItemButton>& tile, FightCharacter* fighter,
              const std::string& id) {
    if (InventoryItemButton* button = tile.Get()) {
        button->Initialize(fighter, id, {});
        button->GetGameObject().SetActive(true);
    }
}

// The bar of an item's enhancement; whether it is full.
bool FillBar(const Platform::Ref<ProgressBar>& bar, const InventoryItem& item) {
    // Fullness is worked out even without a bar, since callers choose between the improve button
    // and the fully upgraded label by it.
    const float fraction = ItemCardPage::EnhanceFraction(item);
    if (bar)
        bar->SetPercentage(fraction);
    return fraction >= 1.0f;
}

}  // namespace

void ItemIndexCardFuse::OnEnable() {
    Platform::Ref<ItemIndexCardFuse> self(*this);
    // Listens only while enabled; OnDisable removes the listener by the id kept here.
    m_listener = CoreManager::FusionInfoReceived.Add([self] {
        if (ItemIndexCardFuse* page = self.Get())
            page->Fill();
    });
}

void ItemIndexCardFuse::OnDisable() {
    CoreManager::FusionInfoReceived.Remove(m_listener);
    m_listener = 0;
}

void ItemIndexCardFuse::Show(bool show) {
    GetGameObject().SetActive(show);
    if (!show)
        return;
    // Asked again on every showing; a reached maximum stays.
    if (InventoryItem* item = CardItem();
        item && item->FusionInfo && item->FusionInfo->State != FusionState::MaxFusionAchieved)
        item->FusionInfo.reset();
    Fill();
}

void ItemIndexCardFuse::Fill() {
    InventoryItem* item = CardItem();
    if (!item)
        return;
    // No info yet: show only the loading view and ask. Each call that gets here sends another
    // request, so Fill should not be called repeatedly while waiting.
    if (!item->FusionInfo) {
        SetShown(loading, true);
        SetShown(notReady, false);
        SetShown(ready, false);
        SetShown(maxFusionLevelAchieved, false);
        if (CoreManager* core = Core("c_get_fusion_info"))
            core->C_GetFusionInfo(CardItemId());
        return;
    }
    const FusionState state = item->FusionInfo->State;
    SetShown(loading, false);
    // Off first, so a view that stays shown refills.
    SetShown(notReady, false);
    SetShown(ready, false);
    SetShown(maxFusionLevelAchieved, false);
    SetShown(notReady, state == FusionState::NotReady);
    SetShown(ready, state == FusionState::Ready);
    SetShown(maxFusionLevelAchieved, state == FusionState::MaxFusionAchieved);
}

void ItemIndexCardFuseMaxFusionLevelAchieved::OnEnable() {
    if (ItemIndexCard* card = CardOf(itemIndexCardFuse))
        ShowTile(thisItemInfo, card->m_fightChar.Get(), card->ItemId);
}

void ItemIndexCardFuseNotReady::OnEnable() {
    ItemIndexCard* card = CardOf(itemIndexCardFuse);
    InventoryItem* item = itemIndexCardFuse ? itemIndexCardFuse->Item() : nullptr;
    // A view switched on without the data it needs switches itself off again.
    if (!card || !item || !item->FusionInfo) {
        GetGameObject().SetActive(false);
        return;
    }
    FightCharacter* fighter = card->m_fightChar.Get();
    ShowTile(thisItemInfo, fighter, card->ItemId);
    const bool thisFull = FillBar(thisItemBar, *item);
    SetShown(thisFullyUpgraded, thisFull);
    SetShown(thisImproveButton, !thisFull);

    const std::string& candidateId = item->FusionInfo->BestFusionCandidateItemId;
    // An empty candidate id, or one the fighter does not hold, counts as no candidate and leaves
    // the empty frame showing.
    InventoryItemPtr candidate = fighter && !candidateId.empty()
                                     ? fighter->GetInventoryItemFromMongoID(candidateId)
                                     : nullptr;
    const bool owned = candidate != nullptr;
    if (otherItemInfo)
        otherItemInfo->GetGameObject().SetActive(owned);
    if (otherItemBar)
        otherItemBar->GetGameObject().SetActive(owned);
    // Provisional: with a candidate both are switched on here, and its bar decides below which one
    // stays. Without one both are off and the method ends.
    SetShown(otherImproveButton, owned);
    SetShown(otherFullyUpgraded, owned);
    SetShown(otherEmptyFrame, !owned);
    if (!owned)
        return;
    ShowTile(otherItemInfo, fighter, candidateId);
    const bool otherFull = FillBar(otherItemBar, *candidate);
    SetShown(otherFullyUpgraded, otherFull);
    SetShown(otherImproveButton, !otherFull);
}

void ItemIndexCardFuseNotReady::GoToImproveThisObject() {
    // The item stays the same, so changing the tab is enough; the other item needs a full Show of
    // the card.
    if (ItemIndexCard* card = CardOf(itemIndexCardFuse))
        if (TabsSystem* tabs = card->tabsSystem.Get())
            tabs->SetButtonAsSelected(ItemIndexCard::K_IMPROVE_PAGE);
}

void ItemIndexCardFuseNotReady::GoToImproveOtherObject() {
    ItemIndexCard* card = CardOf(itemIndexCardFuse);
    InventoryItem* item = itemIndexCardFuse ? itemIndexCardFuse->Item() : nullptr;
    if (card && item && item->FusionInfo)
        card->Show(item->FusionInfo->BestFusionCandidateItemId, ItemIndexCard::K_IMPROVE_PAGE,
                   nullptr, nullptr);
}

void ItemIndexCardFuseReady::OnEnable() {
    ItemIndexCard* card = CardOf(itemIndexCardFuse);
    InventoryItem* item = itemIndexCardFuse ? itemIndexCardFuse->Item() : nullptr;
    // Stricter than the not ready view: a candidate id is required too, because a tile is filled
    // from it.
    if (!card || !item || !item->FusionInfo ||
        item->FusionInfo->BestFusionCandidateItemId.empty()) {
        GetGameObject().SetActive(false);
        return;
    }
    const FusionInfo& info = *item->FusionInfo;
    FightCharacter* fighter = card->m_fightChar.Get();
    ShowTile(thisItemInfo, fighter, card->ItemId);
    ShowTile(otherItemInfo, fighter, info.BestFusionCandidateItemId);
    // The result does not exist yet, so this item stands in for it with its fusion level raised by
    // one: "2" shows as 3. A level that is no number leaves the counter alone.
    ShowTile(resultItemInfo, fighter, card->ItemId);
    if (item->StatsInfo)
        if (const auto level = Platform::Loose::ParseInt(item->StatsInfo->FusionLevel))
            if (resultItemFusionLevelCounter)
                resultItemFusionLevelCounter->SetFusionLevel(*level + 1);
    // The "@" in the localized text is the place for the number: a text such as "Level @" becomes
    // "Level 1".
    const std::string levelKey = Localized("#level_x");
    SetText(firstLevelText, Replaced(levelKey, "@", "1"));
    SetText(maxLevelText, Replaced(levelKey, "@", info.MaxLevelOfResultItem));
    const std::string attack = " " + Localized("#ATTACK");
    const std::string defense = " " + Localized("#DEFENSE");
    // The percent sign belongs to the suffix, so a chance of "5" reads "+5% " and then the
    // localized words. The figures are pasted in as text, without parsing.
    const std::string critical = "% " + Localized("#critical_chance");
    SetText(firstLevelAttack, "+" + info.ResultItemFirstLevelAttack + attack);
    SetText(firstLevelDefense, "+" + info.ResultItemFirstLevelDefense + defense);
    SetText(firstLevelCriticalChance, "+" + info.ResultItemFirstLevelCriticalChance + critical);
    SetText(maxLevelAttack, "+" + info.ResultItemMaxLevelAttack + attack);
    SetText(maxLevelDefense, "+" + info.ResultItemMaxLevelDefense + defense);
    SetText(maxLevelCriticalChance, "+" + info.ResultItemMaxLevelCriticalChance + critical);
    SetText(price, info.FusionPrice);
}

void ItemIndexCardFuseReady::Fuse() {
    InventoryItem* item = itemIndexCardFuse ? itemIndexCardFuse->Item() : nullptr;
    if (!item || !item->FusionInfo)
        return;
    // The price arrives as text. One that does not parse stops the fusion here instead of being
    // taken as zero.
    const auto cost = Platform::Loose::ParseInt64(item->FusionInfo->FusionPrice);
    if (!cost) {
        Platform::Log::Warning(
            "ItemIndexCardFuse",
            "fusion price \"" + item->FusionInfo->FusionPrice + "\" is no number; refused");
        return;
    }
    // Gold equal to the price is enough: at a price of 500, 500 goes on to the question and 499
    // opens the box that can lead to the shop's gold tab.
    if (CharacterManager::Player.Gold() < *cost) {
        ShowNotEnoughCurrencyBox(
            Currency::Gold, [self = Platform::Ref<ItemIndexCardFuseReady>(*this)] {
                if (ItemIndexCardFuseReady* view = self.Get())
                    ItemCardPage::CloseAndOpenShop(CardOf(view->itemIndexCardFuse),
                                                   ShopLayout::K_GOLD_TAB);
            });
        return;
    }
    Platform::Ref<ItemIndexCardFuseReady> self(*this);
    // Gold is checked before the question and not again after it.
    ItemCardPage::Ask("#fuse_items_warning", [self] {
        if (ItemIndexCardFuseReady* view = self.Get())
            view->FuseConfirmed();
    });
}

void ItemIndexCardFuseReady::FuseConfirmed() {
    // The result screen is reset and set waiting before the command goes out, so that neither step
    // can disturb a reply.
    FusionScreen::ResetReadyValues();
    if (FusionScreen* screen = FusionScreen::Instance())
        screen->StartWaiting();
    if (itemIndexCardFuse)
        if (CoreManager* core = ItemCardPage::Core("c_fuse_item"))
            core->C_FuseItem(itemIndexCardFuse->ItemId());
    if (ItemIndexCard* card = CardOf(itemIndexCardFuse))
        card->Hide();
}

}  // namespace Korvane
