#pragma once
// The price button of the shop's tiles and chest slots: an in-game price
// (amount and currency icon, or the free text), a real-money price text, or
// disabled. It also tells the player when a price cannot be paid, and for
// gems and gold offers the matching shop tab.

#include "foundation/data/Currency.h"
#include "foundation/ui/CurrencyAmount.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvane {

class CharacterData;

class BuyButton : public Platform::Component {
public:
    Platform::Ref<Platform::Image> activeFill;
    Platform::Ref<Platform::Image> inactiveFill;
    Platform::Ref<CurrencyAmount> currencyAmount;
    Platform::Ref<Platform::Text> textWhenFree;
    Platform::Ref<Platform::Text> textWhenDisabled;
    Platform::Ref<Platform::Text> textRealMoney;
    Platform::Ref<Platform::Button> ownButton;
    bool isEnabled = true;

    // The amount and currency shown; RealMoney with 0 for a real-money price.
    int Amount() const { return m_amount; }
    Currency PriceCurrency() const { return m_currency; }
    bool IsFree() const { return m_amount <= 0; }

    void SetPrice(int amount, Currency currency);
    void SetRealMoneyPrice(const std::string& text);
    void SetEnabled(bool value);
    // True when the player can pay (always for real money); otherwise the
    // not-enough message and false.
    bool HandleEnoughCurrency(const CharacterData& character) const;
    static void ShowNotEnoughCurrency(Currency currency);
    static void OpenBuyCurrencyIfNeeded(Currency currency);

    // A button with its fills, amount and texts below parent.
    static Platform::Ref<BuyButton> Create(const Platform::Ref<Platform::GameObject>& parent);

protected:
    void Awake() override;

private:
    int m_amount = 0;
    Currency m_currency = Currency::RealMoney;
};

}  // namespace Korvane
