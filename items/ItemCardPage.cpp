/*
 * Gives the item card's pages their common ground: showing a page fills it from the card's current
 * item, and the static helpers reach the server, the message boxes and the shop. Pages find their
 * item through itemIndexCard, so that link must be set before a page is shown. A missing
 * connection, box or menu ends the request quietly or with a log line.
 */
#include "items/ItemCardPage.h"

#include "connection/CoreManager.h"
#include "connection/ExistingCoreManager.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/YesNoBoxUI.h"
#include "items/ItemIndexCard.h"
#include "menu/DropDownMenuUI.h"
#include "menu/MainMenuUI.h"
#include "menu/shop/ShopLayout.h"
#include "menu/shop/ShopScreen.h"
#include "platform/core/Log.h"
#include "platform/core/Loose.h"

namespace Korvane {

// The page is switched on before it is filled; hiding leaves its contents alone.
void ItemCardPage::Show(bool show) {
    GetGameObject().SetActive(show);
    if (show)
        Fill();
}

CoreManager* ItemCardPage::Core(std::string_view what) {
    CoreManager* core = ExistingCoreManager();
    if (!core)
        Platform::Log::Error("ItemIndexCard", "no connection; " + std::string(what) + " not sent");
    return core;
}

void ItemCardPage::ShowError(std::string_view textKey) {
    MessageBox::ShowMessageBox(Localized("#ERROR"), Localized(textKey), Localized("#OK"),
                               EColor::BLUE);
}

// Without a box the yes action is dropped, not run, so nothing happens unconfirmed.
void ItemCardPage::Ask(std::string_view questionKey, std::function<void()> yes) {
    SceneReferences* references = SceneReferences::Instance();
    YesNoBoxUI* box = references ? references->yesNoBox.Get() : nullptr;
    if (!box) {
        Platform::Log::Warning("ItemIndexCard", "no yes/no box; nothing asked");
        return;
    }
    box->Show(Localized("#notice"), Localized(questionKey), std::move(yes), nullptr);
}

// Level "5" of "20" gives 0.25. The result is not clamped.
float ItemCardPage::EnhanceFraction(const InventoryItem& item) {
    if (!item.StatsInfo)
        return 1.0f;
    const auto level = Platform::Loose::ParseFloat(item.StatsInfo->EnhanceLevel);
    const auto maximum = Platform::Loose::ParseFloat(item.StatsInfo->MaxEnhanceLevel);
    if (!level || !maximum || *maximum <= 0.0f)
        return 1.0f;
    return *level / *maximum;
}

// The pointer is borrowed from the card. An item shown without an id counts as not owned.
InventoryItem* ItemCardPage::CardItem() const {
    const ItemIndexCard* card = itemIndexCard.Get();
    return card && card->Item && !card->ItemId.empty() ? card->Item.get() : nullptr;
}

const std::string& ItemCardPage::CardItemId() const {
    // A reference is returned, so the empty answer needs a string that outlives the call.
    static const std::string none;
    const ItemIndexCard* card = itemIndexCard.Get();
    return card ? card->ItemId : none;
}

void ItemCardPage::CloseAndOpenShop(ItemIndexCard* card, int tab) {
    if (card)
        card->Hide();
    // The store's button is pressed before the tab is chosen, because opening the store puts it on
    // the gems.
    if (MainMenuUI* menu = MainMenuUI::GetInstance())
        if (DropDownMenuUI* bar = menu->m_dropDownMenuUI.Get())
            if (DropDownMenuButton* store = bar->m_storeButton.Get())
                menu->OnMenuButtonCliked(*store);
    // The store opens on its first tab, the gems.
    if (tab != ShopLayout::K_GEMS_TAB)
        if (SceneReferences* refs = SceneReferences::Instance())
            if (ShopScreen* shop = refs->shopScreen.Get())
                shop->Show(tab);
}

}  // namespace Korvane
