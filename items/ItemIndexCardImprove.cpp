/*
 * Draws an item's enhancement offers and sends the player's choice to the server. Fill is the hub:
 * it draws the level, requests the offers while they are absent, and runs again through the
 * listener when they arrive. FillSection then writes both offers, and the two buttons work from
 * what it wrote. One level costs tharnite and is requested at once, while the maximum costs gems
 * and passes through a question first. The flag improvePressed carries a press over to the next
 * Fill, which animates the level text.
 */
#include "items/ItemIndexCardImprove.h"

#include "connection/CoreManager.h"
#include "foundation/data/CharacterManager.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/NotEnoughCurrencyBox.h"
#include "foundation/ui/ProgressBar.h"
#include "foundation/ui/SetText.h"
#include "foundation/ui/SignalBus.h"
#include "foundation/ui/Signals.h"
#include "menu/shop/ShopLayout.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"
#include "platform/ui/Tween.h"

namespace Korvane {
namespace {

constexpr const char* kTag = "ItemIndexCardImprove";

// Replaces only the first occurrence of the mark: "Level @" with "7" gives "Level 7". A text
// without the mark comes back unchanged.
std::string Replaced(std::string text, std::string_view mark, const std::string& with) {
    const size_t at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, mark.size(), with);
    return text;
}

// "+gain", shown only above 0.
void SetGain(const Platform::Ref<Platform::Text>& text, const std::string& offered,
             const std::string& current) {
    if (!text)
        return;
    // If either text does not parse, the gain counts as 0 and the label is hidden. Offered "120"
    // against current "100" gives "+20"; equal values give "+0", which is written but not shown.
    const auto a = Platform::Loose::ParseInt64(offered);
    const auto b = Platform::Loose::ParseInt64(current);
    const long long gain = a && b ? *a - *b : 0;
    text->SetText("+" + std::to_string(gain));
    text->GetGameObject().SetActive(gain > 0);
}

}  // namespace

void ItemIndexCardImprove::OnEnable() {
    // The callback holds a Ref and tests it, so a reply that comes after the page is gone does
    // nothing. The id kept here is what OnDisable needs to remove the listener.
    Platform::Ref<ItemIndexCardImprove> self(*this);
    m_listener = CoreManager::EnhanceInfoReceived.Add([self] {
        if (ItemIndexCardImprove* page = self.Get())
            page->Fill();
    });
}

void ItemIndexCardImprove::OnDisable() {
    CoreManager::EnhanceInfoReceived.Remove(m_listener);
    m_listener = 0;
}

void ItemIndexCardImprove::Fill() {
    InventoryItem* item = CardItem();
    // Without StatsInfo there is no current level to draw or compare, so the page stays as it was.
    if (!item || !item->StatsInfo)
        return;
    const StatsInfo& stats = *item->StatsInfo;
    if (levelBar)
        levelBar->SetPercentage(EnhanceFraction(*item));
    SetText(levelValueText, stats.EnhanceLevel + "/" + stats.MaxEnhanceLevel);
    // The flag is cleared before the tween starts, so one press gives one pop: up to 1.25 in 0.3
    // seconds, then back to 1 in 0.15. The second step tests the transform again because the text
    // may be gone by then.
    if (improvePressed && levelValueText) {
        improvePressed = false;
        Platform::Transform& text = levelValueText->GetTransform();
        Platform::Tweens::Scale(text, glm::vec3(1.25f), 0.3f)
            .OnComplete([ref = Platform::Ref<Platform::Transform>(text)] {
                if (Platform::Transform* t = ref.Get())
                    Platform::Tweens::Scale(*t, glm::vec3(1.0f), 0.15f);
            });
    }
    // Both offers stay hidden until the item has its EnhanceInfo, so the prices of an item shown
    // earlier cannot be pressed meanwhile.
    if (!item->EnhanceInfo) {
        SetShown(loading, true);
        SetShown(nextLevelSectionGO, false);
        SetShown(maxLevelSectionGO, false);
        if (CoreManager* core = Core("c_get_enhance_info"))
            core->C_GetEnhanceInfo(CardItemId());
        return;
    }
    SetShown(loading, false);
    SetShown(nextLevelSectionGO, true);
    SetShown(maxLevelSectionGO, true);
    // A comparison of texts: "10" and "10.0" are not the same level.
    if (stats.EnhanceLevel == item->EnhanceInfo->maxLevelValues.Level) {
        SetShown(nextLevelSectionGO, false);
        SetShown(maxLevelSectionGO, false);
        SetShown(fullyUpgraded, true);
        return;
    }
    FillSection(nextLevelSection, item->EnhanceInfo->nextLevelValues, stats);
    FillSection(maxLevelSection, item->EnhanceInfo->maxLevelValues, stats);
    SetShown(fullyUpgraded, false);
}

void ItemIndexCardImprove::FillSection(const ImproveSection& section,
                                       const EnhanceInfo::EnhanceValues& values,
                                       const StatsInfo& current) {
    SetText(section.level, Replaced(Localized("#upgrade_to_level_x"), "@", values.Level));
    SetText(section.attackValue, values.Attack + " " + Localized("#attack"));
    SetText(section.defenseValue, values.Defense + " " + Localized("#defense"));
    SetText(section.criticalChanceValue,
            values.CriticalChance + " " + Localized("#critical_chance"));
    SetGain(section.attackImprove, values.Attack, current.Attack);
    SetGain(section.defenseImprove, values.Defense, current.Defense);
    SetGain(section.criticalChanceImprove, values.CriticalChance, current.CriticalChance);
    // The price is written bare, unlike the stats above, because ReadPrice later parses this very
    // text; a unit added here could make it refuse the purchase.
    SetText(section.price, values.Price);
}

std::optional<long long> ItemIndexCardImprove::ReadPrice(
    const Platform::Ref<Platform::Text>& price) {
    if (!price)
        return std::nullopt;
    const auto amount = Platform::Loose::ParseInt64(price->GetText());
    if (!amount)
        Platform::Log::Warning(kTag, "price \"" + price->GetText() + "\" is no number; refused");
    return amount;
}

void ItemIndexCardImprove::ImproveToNextLevel() {
    const auto price = ReadPrice(nextLevelSection.price);
    if (!price)
        return;
    if (CharacterManager::Player.Tharnite() < *price) {
        MessageBox::ShowMessageBox(
            Localized("#ERROR"),
            Localized("#not_enough_tharnite") + "\n" + Localized("#melt_obtain_tharnite"),
            Localized("#OK"), EColor::BLUE);
        return;
    }
    improvePressed = true;
    if (CoreManager* core = Core("c_improve_item_to_next_level"))
        core->C_ImproveItemToNextLevel(CardItemId());
    SignalBus<SignalTutorialClick>::Fire(SignalTutorialClick{});
}

void ItemIndexCardImprove::ImproveToMaxLevel() {
    const auto price = ReadPrice(maxLevelSection.price);
    if (!price)
        return;
    if (CharacterManager::Player.Gems() < *price) {
        ShowNotEnoughCurrencyBox(Currency::Gems, [card = itemIndexCard] {
            ItemCardPage::CloseAndOpenShop(card.Get(), ShopLayout::K_GEMS_TAB);
        });
        return;
    }
    Platform::Ref<ItemIndexCardImprove> self(*this);
    Ask("#item_max_improve_warning", [self] {
        if (ItemIndexCardImprove* page = self.Get())
            page->ImproveToMaxLevelConfirmed();
    });
}

// The gem balance was compared before the question, so only the flag and the request are left to
// do here.
void ItemIndexCardImprove::ImproveToMaxLevelConfirmed() {
    improvePressed = true;
    if (CoreManager* core = Core("c_improve_item_to_max_level"))
        core->C_ImproveItemToMaxLevel(CardItemId());
}

}  // namespace Korvane
