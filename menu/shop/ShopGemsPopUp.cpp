/*
 * Shows the gem packs above the current screen and puts the currency bar back when it is closed.
 * Open finds the pop-up through the scene registry and merely activates it; OnEnable then does the
 * work: it announces the screen, notes the bar's layout and resets the list. Close uses the noted
 * layout, so it belongs after an OnEnable.
 */
#include "menu/shop/ShopGemsPopUp.h"

#include "foundation/ui/CurrenciesUI.h"
#include "foundation/ui/PopUpUI.h"
#include "foundation/ui/SceneReferences.h"
#include "items/TreasureCryptUI.h"
#include "menu/shop/ShopSectionConsumables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {

namespace {

CurrenciesUI* CurrencyBar() {
    SceneReferences* refs = SceneReferences::Instance();
    return refs ? refs->currenciesUI.Get() : nullptr;
}

}  // namespace

// The listener lives as long as the component, not as long as it is visible, so an inactive pop-up
// can still answer the crypt.
ShopGemsPopUp::ShopGemsPopUp() {
    // The crypt's shortfall opens this pop-up; the crypt knows nothing of it.
    m_cryptListener = TreasureCryptUI::OnOpenBuyGems.Add([] { Open(); });
}

ShopGemsPopUp::~ShopGemsPopUp() {
    TreasureCryptUI::OnOpenBuyGems.Remove(m_cryptListener);
}

bool ShopGemsPopUp::Open() {
    SceneReferences* refs = SceneReferences::Instance();
    ShopGemsPopUp* popUp = refs ? refs->shopGemsPopUp.Get() : nullptr;
    if (!popUp) {
        Platform::Log::Warning("ShopGemsPopUp", "no gems pop-up in this scene");
        return false;
    }
    popUp->GetGameObject().SetActive(true);
    return true;
}

void ShopGemsPopUp::OnEnable() {
    ScreenContract::AnnounceShown(screenInfo);
    if (CurrenciesUI* bar = CurrencyBar())
        _lastLayout = bar->GetCurrentLayout();
    if (ShopSectionConsumables* list = shopSectionConsumables.Get())
        list->ResetAndShow();
}

void ShopGemsPopUp::Close() {
    ScreenContract::RequestClose();
    // A scene without a currency bar skips this; the close request has already been made.
    if (CurrenciesUI* bar = CurrencyBar())
        bar->SetLayout(_lastLayout);
}

Platform::Ref<ShopGemsPopUp> ShopGemsPopUp::Create(
    const Platform::Ref<Platform::GameObject>& parent) {
    using namespace Platform;
    auto root = UIFactory::CreateRect("ShopGemsPopUp", parent, {1000, 900});
    // Inactive from the start, because OnEnable reads screenInfo and the list, which are filled in
    // further down.
    root->SetActive(false);
    auto popUp = root->AddComponent<ShopGemsPopUp>();
    auto info = root->AddComponent<ScreenTypeInfo>();
    info->screenType = EScreenType::POP_UP;
    popUp->screenInfo = info;
    UIFactory::CreateText("Title", root, "#gems", 44, {800, 80});
    auto listObject = UIFactory::CreateRect("Gems", root, {1000, 800});
    auto list = listObject->AddComponent<ShopSectionConsumables>();
    // The same tag as on the shop's Gems page, so both lists ask for the same packs.
    list->currenciesTagToAskServer = "gems";
    list->transformToAddItems = UIFactory::CreateRect("Items", listObject, {1000, 700});
    list->transformToAddItems->AddComponent<HorizontalLayoutGroup>()->spacing = 20;
    popUp->shopSectionConsumables = list;
    auto close = UIFactory::CreateButton("CloseButton", root, "GUI/ButtonClose", "", {90, 90});
    close->onClick.AddPersistentListener([popUp] {
        if (popUp)
            popUp->Close();
    });
    return popUp;
}

}  // namespace Korvane
