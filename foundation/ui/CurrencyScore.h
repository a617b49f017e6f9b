#pragma once
// One counter of the currency bar: a currency's icon and amount on its own
// background, with the regeneration timer for Energy and Mana. It refreshes
// itself when the protocol reports the currency changed (while enabled),
// cross-fades in and out as its slot cycles, and a tap opens the shop on the
// currency's tab or explains how to obtain it.

#include <string>
#include <vector>

#include "foundation/data/Currency.h"
#include "foundation/ui/CurrencyAmount.h"
#include "foundation/ui/CurrencyTimer.h"
#include "platform/core/Component.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Korvane {

class CurrencyScore : public Platform::Component {
public:
    // Set in the layout.
    Platform::Ref<Platform::CanvasGroup> canvasGroup;
    Platform::Ref<CurrencyAmount> currencyAmount;
    Platform::Ref<CurrencyTimer> currencyTimer;
    Platform::Ref<Platform::Image> backgroundImage;
    // One background sprite per Currency number.
    std::vector<std::string> backgroundsByCurrency;

    void Show(Currency currency, float blendTime);
    void Hide(float time);
    void UpdateCurrencyText(Currency updatedCurrency, bool updateTimer, bool scaleAndSound);
    // For its own currency, without sound.
    void UpdateCurrencyText(bool updateTimer);
    // Bound to the counter's button.
    void OnButtonPressed();
    Currency GetCurrency() const { return currency; }

    // The shop tab a tap on the currency opens, or -1.
    static int ShopTabOf(Currency currency);
    // The localization key of the information a tap shows, or "".
    static const char* InformationOf(Currency currency);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine Fade(float target, float time, bool deactivate);
    Platform::Routine HideAfterHalf(float time);
    void SetOpacity(float alpha);
    float GetOpacity() const;

    Currency currency = Currency::None;
    int m_currencyListener = 0;
};

}  // namespace Korvane
