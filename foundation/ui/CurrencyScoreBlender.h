#pragma once
// One slot of the currency bar: two counters stacked in place, cycling
// through the slot's currencies every timeInScreen seconds with a cross-fade
// of blendTime. A slot with one currency shows it and stays.

#include <vector>

#include "foundation/data/Currency.h"
#include "foundation/ui/CurrencyScore.h"
#include "platform/core/Component.h"

namespace Korvane {

class CurrencyScoreBlender : public Platform::Component {
public:
    // Set in the layout.
    Platform::Ref<CurrencyScore> currencyScoreA;
    Platform::Ref<CurrencyScore> currencyScoreB;
    float blendTime = 0.5f;
    float timeInScreen = 4.0f;

    void SetCurrenciesToShow(std::vector<Currency> currencies, bool showInstantly);

    const std::vector<Currency>& GetCurrenciesToShow() const { return currenciesToShow; }
    int GetCurrencyIndex() const { return currencyIndex; }
    // The counter shown now.
    const Platform::Ref<CurrencyScore>& GetForeground() const { return currencyInForeground; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowNext(float blend);
    Platform::Routine ShowNextLater();

    std::vector<Currency> currenciesToShow;
    Platform::Ref<CurrencyScore> currencyInBackground;
    Platform::Ref<CurrencyScore> currencyInForeground;
    int currencyIndex = -1;
};

}  // namespace Korvane
