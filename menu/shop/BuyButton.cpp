/*
 * Keeps a price button's stored amount and currency in step with its labels, and checks that price
 * against a character's funds. SetPrice and SetRealMoneyPrice each store a price and leave one
 * label visible for it. SetEnabled(false) hides all the price labels and SetEnabled(true) does not
 * bring them back, so a price has to be set again after enabling. A failed funds check leads
 * through the not-enough box to the matching shop tab.
 */
#include "menu/shop/BuyButton.h"

#include "foundation/data/CharacterData.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/NotEnoughCurrencyBox.h"
#include "foundation/ui/SceneReferences.h"
#include "foundation/ui/SetShown.h"
#include "menu/shop/ShopScreen.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIFactory.h"

namespace Korvane {

using Localization::LocalizationManager;

void BuyButton::Awake() {
    // A button assigned beforehand is kept; otherwise the one on the same object is used.
    if (!ownButton)
        ownButton = GetGameObject().GetComponent<Platform::Button>();
}

void BuyButton::SetPrice(int amount, Currency currency) {
    m_amount = amount;
    m_currency = currency;
    if (CurrencyAmount* shown = currencyAmount.Get())
        shown->SetValue(amount, currency, false);
    // Zero or less counts as free: 50 shows the amount, 0 shows the free text.
    SetShown(currencyAmount.Get(), amount > 0);
    SetShown(textWhenFree.Get(), amount <= 0);
    SetShown(textRealMoney.Get(), false);
}

void BuyButton::SetRealMoneyPrice(const std::string& text) {
    // With the amount at 0, IsFree() is true here too, so PriceCurrency() has to be looked at to
    // tell a real-money price from a free one.
    m_amount = 0;
    m_currency = Currency::RealMoney;
    if (CurrencyAmount* shown = currencyAmount.Get())
        shown->SetValue(0, Currency::RealMoney, false);
    SetShown(currencyAmount.Get(), false);
    SetShown(textWhenFree.Get(), false);
    if (Platform::Text* price = textRealMoney.Get())
        price->SetText(text);
    SetShown(textRealMoney.Get(), true);
}

void BuyButton::SetEnabled(bool value) {
    SetShown(activeFill.Get(), value);
    SetShown(inactiveFill.Get(), !value);
    SetShown(textWhenDisabled.Get(), !value);
    if (Platform::Button* button = ownButton.Get())
        button->SetInteractable(value);
    isEnabled = value;
    if (!value) {
        SetShown(currencyAmount.Get(), false);
        SetShown(textWhenFree.Get(), false);
        SetShown(textRealMoney.Get(), false);
    }
}

bool BuyButton::HandleEnoughCurrency(const CharacterData& character) const {
    // Real money is paid in the store, so there is no balance on the character to compare with.
    if (m_currency == Currency::RealMoney || character.CheckIfEnoughCurrency(m_amount, m_currency))
        return true;
    ShowNotEnoughCurrency(m_currency);
    return false;
}

void BuyButton::ShowNotEnoughCurrency(Currency currency) {
    // The currency is captured by value, because the box may call back after this function has
    // returned.
    ShowNotEnoughCurrencyBox(currency, [currency] { OpenBuyCurrencyIfNeeded(currency); });
}

void BuyButton::OpenBuyCurrencyIfNeeded(Currency currency) {
    SceneReferences* refs = SceneReferences::Instance();
    ShopScreen* shop = refs ? refs->shopScreen.Get() : nullptr;
    if (!shop)
        return;
    // Gems open the shop at index 0 and gold at index 1; for another currency nothing opens.
    if (currency == Currency::Gems)
        shop->Show(0);
    else if (currency == Currency::Gold)
        shop->Show(1);
}

// The new button starts in the state that isEnabled = true promises: the grey fill and the
// disabled text are switched off, and so is the real-money text. The amount and the free text are
// both left on until the first price call chooses between them.
Platform::Ref<BuyButton> BuyButton::Create(const Platform::Ref<Platform::GameObject>& parent) {
    using namespace Platform;
    auto button = UIFactory::CreateButton("BuyButton", parent, "GUI/ButtonGreen", "", {260, 90});
    Ref<GameObject> object(button->GetGameObject());
    auto buy = object->AddComponent<BuyButton>();
    buy->ownButton = button;
    buy->activeFill = UIFactory::CreateImage("ActiveFill", object, "GUI/ButtonGreen", {260, 90});
    buy->inactiveFill = UIFactory::CreateImage("InactiveFill", object, "GUI/ButtonGrey", {260, 90});
    buy->inactiveFill->GetGameObject().SetActive(false);
    auto amount = UIFactory::CreateRect("CurrencyAmount", object, {200, 60});
    buy->currencyAmount = amount->AddComponent<CurrencyAmount>();
    buy->currencyAmount->amountText = UIFactory::CreateText("Amount", amount, "0", 36);
    buy->currencyAmount->currencyImage = UIFactory::CreateImage("Icon", amount, "", {50, 50});
    buy->textWhenFree = UIFactory::CreateText("Free", object, "#FREE", 36);
    buy->textWhenDisabled = UIFactory::CreateText("Disabled", object, "#not_available", 30);
    buy->textWhenDisabled->GetGameObject().SetActive(false);
    buy->textRealMoney = UIFactory::CreateText("RealMoneyPrice", object, "", 36);
    buy->textRealMoney->GetGameObject().SetActive(false);
    // The labels show the price; the button takes the tap.
    for (Graphic* label : {static_cast<Graphic*>(buy->textWhenFree.Get()),
                           static_cast<Graphic*>(buy->textWhenDisabled.Get()),
                           static_cast<Graphic*>(buy->textRealMoney.Get()),
                           static_cast<Graphic*>(buy->activeFill.Get()),
                           static_cast<Graphic*>(buy->inactiveFill.Get()),
                           static_cast<Graphic*>(buy->currencyAmount->amountText.Get()),
                           static_cast<Graphic*>(buy->currencyAmount->currencyImage.Get())})
        label->SetRaycastTarget(false);
    return buy;
}

}  // namespace Korvane
