/*
 * Shows one item's details and offers the single action that fits its state. Fill draws the tile,
 * rarity, level and stats, then picks the button: collect when the card has no item id, otherwise
 * equip or unequip depending on whether the item is worn. The button handlers pass the action to
 * the card and hide it. Equipping may first need a choice of hand; in that case the handler only
 * opens the question, and the two replace methods do the equipping.
 */
#include "items/ItemIndexCardInfo.h"

#include "foundation/data/CharacterManager.h"
#include "foundation/ui/ButtonDisabler.h"
#include "foundation/ui/ProgressBar.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "foundation/ui/TwoOptionsUI.h"
#include "foundation/util/Utils.h"
#include "items/InventoryItemButton.h"
#include "items/ItemTypeIcon.h"

namespace Korvane {
namespace {

template <class T>
void Shown(const Platform::Ref<T>& component, bool shown) {
    if (component)
        component->GetGameObject().SetActive(shown);
}

}  // namespace

void ItemIndexCardInfo::Fill() {
    ItemIndexCard* card = itemIndexCard.Get();
    if (!card || !card->Item || !card->Item->ItemDefinition)
        return;
    const InventoryItem& item = *card->Item;
    const ItemDef& def = *item.ItemDefinition;
    if (InventoryItemButton* tile = inventoryItemMainInfo.Get()) {
        tile->EnableButtonClick(false);
        // A card without an id has only the item object to give to the tile. With an id, the tile
        // is set up from the fighter, the definition id and the item id instead.
        if (card->ItemId.empty())
            tile->Initialize(card->Item, EInventoryItemOptions::ALL, nullptr);
        else
            tile->Initialize(card->m_fightChar.Get(), item.ItemInfo.DefinitionExcelId, card->ItemId,
                             {}, nullptr, EInventoryItemOptions::ALL, nullptr);
        tile->GetGameObject().SetActive(true);
    }
    if (itemTypeIcon)
        itemTypeIcon->Fill(def.rawItemType, true);
    // The enum's number forms the text key and also picks the colour: a rarity of value 2 reads
    // "#rarity_2". Reordering the enum would therefore change both.
    const int rarity = static_cast<int>(def.rarity);
    if (Platform::Text* text = rarityText.Get()) {
        text->SetText(Localized("#rarity_" + std::to_string(rarity)));
        text->SetColor(ItemIndexCard::RarityColor(rarity));
    }
    if (levelBar)
        levelBar->SetPercentage(EnhanceFraction(item));
    // An item without StatsInfo gets a default one, so the page is still filled to the end instead
    // of keeping the texts of an earlier item.
    const StatsInfo stats = item.StatsInfo.value_or(StatsInfo{});
    if (attackText)
        attackText->SetText("+" + stats.Attack + " " + Localized("#ATTACK"));
    if (defenseText)
        defenseText->SetText("+" + stats.Defense + " " + Localized("#DEFENSE"));
    if (criticalChangeText)
        criticalChangeText->SetText("+" + stats.CriticalChance + "% " +
                                    Localized("#critical_chance"));

    // Everything the branches below may show is hidden first. Each branch then turns on only its
    // own parts, and nothing remains from the item shown before.
    Shown(equipButtonDisabler, false);
    Shown(unequipButtonDisabler, false);
    Shown(cantEquipText, false);
    Shown(cantCollectText, false);
    Shown(collectButtonDisabler, false);
    if (card->ItemId.empty()) {
        const bool collectable = card->CanItemBeCollected();
        Shown(collectButtonDisabler, true);
        // Disable takes the opposite of the permission: an item that cannot be collected keeps its
        // button visible but disabled, next to the text that says so.
        if (collectButtonDisabler)
            collectButtonDisabler->Disable(!collectable);
        Shown(cantCollectText, !collectable);
        return;
    }
    SetShown(bottomInfo, canEquipUnequip);
    if (!canEquipUnequip)
        return;
    const bool equippable = card->IsItemEquippable();
    // This text depends only on whether the item can be equipped, so it can also appear beside the
    // unequip button of an item already worn.
    Shown(cantEquipText, !equippable);
    if (!card->IsItemEquipped()) {
        Shown(equipButtonDisabler, true);
        if (equipButtonDisabler)
            equipButtonDisabler->Disable(!equippable);
    } else {
        Shown(unequipButtonDisabler, true);
        if (unequipButtonDisabler)
            unequipButtonDisabler->Disable(!card->IsItemUnequippable());
    }
}

void ItemIndexCardInfo::OnEquipButtonPressed() {
    ItemIndexCard* card = itemIndexCard.Get();
    if (!card)
        return;
    // Nothing is equipped on this path, and the tutorial click is not fired either. The choice
    // travels through the two button events, while the card is hidden below in both cases.
    if (card->DoWeHaveToAskAboutWhatHandSideToEquip()) {
        if (TwoOptionsUI* question = TwoOptionsUI::Instance())
            question->Show(Localized("#CUSTOMIZATION"), Localized("#EQUIP"),
                           ButtonConfig("#REPLACE_LEFT_HAND_ITEM", ButtonConfig::K_BLUE,
                                        replaceLeftHandButtonEvent),
                           ButtonConfig("#REPLACE_RIGHT_HAND_ITEM", ButtonConfig::K_BLUE,
                                        replaceRightHandButtonEvent));
    } else {
        card->Equip(false);
        SignalBus<SignalTutorialClick>::Fire(SignalTutorialClick{});
    }
    card->Hide();
}

void ItemIndexCardInfo::OnUnequipButtonPressed() {
    if (ItemIndexCard* card = itemIndexCard.Get()) {
        card->Unequip();
        card->Hide();
    }
}

void ItemIndexCardInfo::OnCollectButtonPressed() {
    ItemIndexCard* card = itemIndexCard.Get();
    if (!card || !card->Item || !card->Item->ItemDefinition)
        return;
    // Room for one more item of this type is required. When the check fails, nothing is collected
    // and the card stays open.
    if (!Utils::HandleEnoughEquipInventorySpace(CharacterManager::Player, 1,
                                                card->Item->ItemDefinition->ItemType()))
        return;
    card->Collect();
    card->Hide();
}

// The card was hidden when the question opened: the answer's own close
// finds it closed and reaches nothing else.
void ItemIndexCardInfo::ReplaceLeftHandItem() {
    if (TwoOptionsUI* question = TwoOptionsUI::Instance())
        question->Hide();
    if (ItemIndexCard* card = itemIndexCard.Get()) {
        // True selects the left hand. The right-hand answer passes false, the same value as
        // equipping without a question.
        card->Equip(true);
        card->Hide();
    }
}

void ItemIndexCardInfo::ReplaceRightHandItem() {
    if (TwoOptionsUI* question = TwoOptionsUI::Instance())
        question->Hide();
    if (ItemIndexCard* card = itemIndexCard.Get()) {
        card->Equip(false);
        card->Hide();
    }
}

}  // namespace Korvane
